#pragma once
// One drawable piece of a model: a vertex buffer and its index buffer
// (engine/gl/Q7VertexBuffer.h; the benchmark uses the engine's vertex
// formats). An index buffer of format 0 holds 16-bit indices, any other
// format 32-bit ones.
#include <cstdint>

#include "engine/gl/Q7VertexBuffer.h"

class CQ7SubMesh {
public:
    // A plain submesh lives in buffer objects where UseARBVBO allows, a
    // billboard one in memory; the index buffer takes format 0.
    void Create(bool billboard, int dynamic, int format);
    // The index buffer's `count` indices as triangles, 16- or 32-bit by its
    // format, over the vertex arrays set by the caller.
    void Draw() const;
    void Release();

    // Tangents and binormals of mapped vertices in the tangent-space format
    // (Q7VF_TANGENT_SPACE) from mapped 16-bit indices, per triangle in index
    // order; a vertex shared by triangles keeps the last one's values. A
    // triangle naming a vertex past `vertexCount` is skipped.
    static void ComputeTangents(void* vertices, int vertexCount, const uint16_t* indices, int indexCount);

    CQ7VertexBuffer vertices;
    CQ7IndexBuffer indices;
    uint32_t reserved = 0;
};
