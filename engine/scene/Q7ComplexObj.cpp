/*
 * Copies a sub-object's geometry out of file bytes into arrays it owns, converting vertices one by
 * one and keeping faces in their file layout.
 */
#include "engine/scene/Q7ComplexObj.h"

#include <cstring>

CComplexObj::~CComplexObj() {
    delete[] vertices;
    delete[] faces;
}

void CComplexObj::SetVertices(const uint8_t* source, int32_t count, int32_t flags) {
    // On an object already filled, this keeps the old vertices, count and flags.
    if (count <= 0) return;
    objectFlags = flags;
    vertexCount = count;
    delete[] vertices;
    vertices = new Q7Vertex[static_cast<size_t>(count)];
    for (int32_t i = 0; i < count; ++i)
        Q7O3D_ConvertVertex(source + static_cast<size_t>(i) * kO3DVertexSize, &vertices[i]);
}

void CComplexObj::SetFaces(const uint8_t* source, int32_t count) {
    if (count <= 0) return;
    faceCount = count;
    delete[] faces;
    faces = new uint8_t[static_cast<size_t>(count) * kO3DFaceSize];
    std::memcpy(faces, source, static_cast<size_t>(count) * kO3DFaceSize);
}
