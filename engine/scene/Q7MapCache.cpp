/*
 * Reads and writes the compiled map format and reads the source format it is made from. Both
 * parsers clear their output, then walk the bytes in file order; after a false result the output
 * may be partly filled and must not be used. Q7MapCache_Write emits the fields in the order
 * Q7MapCache_Parse expects, so a change to one needs the same change in the other.
 */
#include "engine/scene/Q7MapCache.h"

#include <cstring>

#include "engine/files/Q7ByteReader.h"

namespace {

const size_t kVertexBytes = 40;
// Name length, six box floats and index count: 30 bytes for a material with no name and no
// indices.
const size_t kMinMaterialBytes = 2 + 24 + 4;

bool ReadMaterial(CQ7ByteReader& r, size_t vertexCount, Q7MapCacheMaterial* m) {
    uint16_t len = r.U16();
    const uint8_t* name = r.Take(len);
    if (r.Failed()) return false;
    // The reader has passed the whole name, so cutting the kept part does not disturb the fields
    // that follow.
    size_t keep = len < kMapNameMax ? len : kMapNameMax;
    m->texture.assign(reinterpret_cast<const char*>(name), keep);
    m->texture.resize(std::strlen(m->texture.c_str()));  // stop at an embedded zero
    for (float& f : m->box) f = r.F32();
    uint32_t count = r.U32();
    // Indices come in whole triangles. With 100 bytes left at most 50 indices fit, so 48 is the
    // largest count accepted.
    if (r.Failed() || count % 3 != 0 || count > r.Remaining() / 2) return false;
    m->indices.resize(count);
    for (uint16_t& i : m->indices) {
        i = r.U16();
        // Keeps drawing from reaching past the vertex buffer.
        if (i >= vertexCount) return false;
    }
    return !r.Failed();
}

}  // namespace

bool Q7MapCache_Parse(const uint8_t* data, size_t size, Q7MapCacheFile* out) {
    *out = Q7MapCacheFile();
    CQ7ByteReader r(data, size);
    uint32_t vertices = r.U32();
    // Dividing the bytes left avoids a product that could overflow: 85 bytes allow 2 vertices, and
    // the resize below never exceeds what the data can fill.
    if (r.Failed() || vertices > r.Remaining() / kVertexBytes) return false;
    const uint8_t* block = r.Take(static_cast<size_t>(vertices) * kVertexBytes);
    out->vertices.resize(vertices);
    // A raw copy, so Q7Vertex must be 40 bytes with its floats in the order Q7MapCache_Write emits
    // them.
    if (vertices) std::memcpy(out->vertices.data(), block, vertices * kVertexBytes);
    uint32_t materials = r.U32();
    if (r.Failed() || materials > r.Remaining() / kMinMaterialBytes) return false;
    out->materials.resize(materials);
    for (Q7MapCacheMaterial& m : out->materials)
        if (!ReadMaterial(r, vertices, &m)) return false;
    return true;
}

std::vector<uint8_t> Q7MapCache_Write(const Q7MapCacheFile& map) {
    std::vector<uint8_t> out;
    auto u32 = [&out](uint32_t v) {
        // Low byte first, whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto f32 = [&u32](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        u32(bits);
    };
    u32(static_cast<uint32_t>(map.vertices.size()));
    for (const Q7Vertex& v : map.vertices) {
        for (float f : {v.px, v.py, v.pz, 0.0f, v.nx, v.ny, v.nz, 0.0f, v.u, v.v}) f32(f);
    }
    u32(static_cast<uint32_t>(map.materials.size()));
    for (const Q7MapCacheMaterial& m : map.materials) {
        u16(static_cast<uint16_t>(m.texture.size()));
        out.insert(out.end(), m.texture.begin(), m.texture.end());
        for (float f : m.box) f32(f);
        u32(static_cast<uint32_t>(m.indices.size()));
        for (uint16_t i : m.indices) u16(i);
    }
    return out;
}

namespace {

const size_t kSourceHeader = 14;
const size_t kSourceVertex = 92;
const size_t kSourceFace = 54;

// Bytes FF FF give -1, which is why the parser tests its counts and corners for negative values.
int16_t I16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

// Nodes vary in length, so each must be walked to reach the materials behind them. A node with n =
// 5 takes 72 + 4 + 10 = 86 bytes.
bool SkipNodes(CQ7ByteReader& r, int nodes) {
    for (int i = 0; i < nodes; ++i) {
        r.Skip(24 + 16 + 32);
        int32_t n = r.I32();
        if (r.Failed() || n < 0 || static_cast<size_t>(n) > r.Remaining() / 2) return false;
        r.Skip(static_cast<size_t>(n) * 2);
    }
    return !r.Failed();
}

}  // namespace

bool Q7SourceMap_Parse(const uint8_t* data, size_t size, Q7SourceMap* out) {
    *out = Q7SourceMap();
    CQ7ByteReader r(data, size);
    const uint8_t* h = r.Take(kSourceHeader);
    if (!h || std::memcmp(h, "MAP\0", 4) != 0 || I16(h + 4) != 100) return false;
    const int vertices = I16(h + 6), faces = I16(h + 8), nodes = I16(h + 10), mats = I16(h + 12);
    if (vertices < 0 || faces < 0 || nodes < 0 || mats < 0) return false;
    if (static_cast<size_t>(vertices) > r.Remaining() / kSourceVertex) return false;
    for (int i = 0; i < vertices; ++i) {
        const uint8_t* v = r.Take(kSourceVertex);
        // Positions are stored flat: vertex i occupies elements 3i to 3i + 2.
        for (int k = 0; k < 3; ++k) out->positions.push_back(Q7Bytes_F32(v + 40 + 4 * k));
    }
    if (static_cast<size_t>(faces) > r.Remaining() / kSourceFace) return false;
    for (int i = 0; i < faces; ++i) {
        const uint8_t* f = r.Take(kSourceFace);
        Q7SourceMapFace face;
        for (int c = 0; c < 3; ++c) {
            // The corners start at bytes 4, 14 and 24, each a 16-bit vertex index followed by two
            // floats.
            const uint8_t* corner = f + 4 + 10 * c;
            face.corner[c] = I16(corner);
            face.u[c] = Q7Bytes_F32(corner + 2);
            face.v[c] = Q7Bytes_F32(corner + 6);
            if (face.corner[c] < 0 || face.corner[c] >= vertices) return false;
        }
        face.material = static_cast<int32_t>(Q7Bytes_U32(f + 46));
        out->faces.push_back(face);
    }
    if (!SkipNodes(r, nodes)) return false;
    for (int i = 0; i < mats; ++i) {
        const uint8_t* name = r.Take(32);
        if (!name) return false;
        size_t n = 0;
        while (n < 31 && name[n]) ++n;
        // Names of one or two characters become empty, but still take their place so that material
        // numbers match.
        out->materials.push_back(n <= 2 ? std::string() : std::string(reinterpret_cast<const char*>(name), n));
    }
    return true;
}
