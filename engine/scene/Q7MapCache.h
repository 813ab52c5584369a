#pragma once
// The compiled level map "%s%s.2" (welded vertices, per-material texture
// name, culling box and 16-bit triangle indices), read as plain bytes, and
// the source "MAP" format the compiler reads. All numbers little-endian.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Q7O3D.h"

const size_t kMapNameMax = 63;
// Largest compiled map read (a full 16-bit vertex set is 2.6 MB).
const size_t kMapCacheMaxBytes = 64u << 20;  // longer texture names are cut, the rest skipped

struct Q7MapCacheMaterial {
    std::string texture;  // empty: no texture
    float box[6] = {0, 0, 0, 0, 0, 0};  // min x, y, -z; max x, y, -z
    std::vector<uint16_t> indices;
};

struct Q7MapCacheFile {
    std::vector<Q7Vertex> vertices;
    std::vector<Q7MapCacheMaterial> materials;
};

// False for a truncated file, an index count that is not a multiple of 3 or
// an index at or beyond the vertex count.
bool Q7MapCache_Parse(const uint8_t* data, size_t size, Q7MapCacheFile* out);
// The file bytes of a compiled map.
std::vector<uint8_t> Q7MapCache_Write(const Q7MapCacheFile& map);

// Source map "MAP" (version 100).
struct Q7SourceMapFace {
    int16_t corner[3];
    float u[3], v[3];
    int32_t material;
};

struct Q7SourceMap {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<Q7SourceMapFace> faces;
    std::vector<std::string> materials;  // "" when a name of 2 characters or fewer
};

// False for a bad magic or version, a truncated file or a corner outside the
// vertices.
bool Q7SourceMap_Parse(const uint8_t* data, size_t size, Q7SourceMap* out);

// Compiler steps: welds every face's corners (face normal (p2 - p0) x (p1 - p0)
// for all three), groups the triangles by material in face order (faces of
// an unknown material are dropped) and computes each material's box with z
// negated. False when the welded vertices do not fit 16-bit indices.
bool Q7Map_BuildCache(const Q7SourceMap& source, Q7MapCacheFile* out);
