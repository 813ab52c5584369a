#pragma once
// One sub-object of an animated model: its rest vertices, its faces and the
// world matrix the pose update writes.
#include <cstdint>
#include <string>

#include "engine/math/Q7Matrix.h"
#include "engine/scene/Q7O3D.h"

class CComplexObj {
public:
    CComplexObj() = default;
    ~CComplexObj();
    CComplexObj(const CComplexObj&) = delete;
    CComplexObj& operator=(const CComplexObj&) = delete;

    // Converts count 44-byte file vertices (count 0 leaves none).
    void SetVertices(const uint8_t* source, int32_t count, int32_t objectFlags);
    // Keeps a copy of count 28-byte faces (count 0 leaves none).
    void SetFaces(const uint8_t* source, int32_t count);

    CQ7Matrix matrix;  // world transform of the current pose
    std::string name;
    int32_t objectFlags = 0;
    int32_t firstVertex = 0;  // index in the model's combined vertex array
    Q7Vertex* vertices = nullptr;
    int32_t vertexCount = 0;
    uint8_t* faces = nullptr;
    int32_t faceCount = 0;
};
