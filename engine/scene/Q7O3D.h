#pragma once
// The O3D layout (models, animations and point paths) read as plain bytes,
// and the in-memory records built from it. All numbers little-endian.
//   header (24) | objects | materials (48 each) | parent table (CPX_BONES)
//   | link groups (CPX_AUTOLINK)
// The parser checks every count against the bytes actually present and
// refuses what cannot be stored (more than 256 objects); it never trusts a
// count for an allocation before the bytes behind it were seen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

const int CPX_BONES = 1;
const int CPX_AUTOLINK = 2;
constexpr int kO3DMaxObjects = 256;
// Frame counts are kept as floats: above 2^24 they would no longer be exact.
constexpr int32_t kO3DMaxFrames = 1 << 24;
const size_t kO3DHeaderSize = 24;
const size_t kO3DObjectHeaderSize = 68;
const size_t kO3DNameSize = 56;
const size_t kO3DVertexSize = 44;
const size_t kO3DFaceSize = 28;
const size_t kO3DKeySize = 44;
const size_t kO3DMaterialSize = 48;
const float kO3DFrameTime = 0.033333335f;

// One key of an object's animation (time in seconds).
struct CAnimKey {
    float time = 0.0f;
    float tx = 0.0f, ty = 0.0f, tz = 0.0f, unused0 = 0.0f;
    float qx = 0.0f, qy = 0.0f, qz = 0.0f, qw = 1.0f;
    float sx = 1.0f, sy = 1.0f, sz = 1.0f, unused1 = 0.0f;

    // Converts one 44-byte file key; the unused slots keep their values.
    void Set(const uint8_t* fileKey);
};

// Memory vertex: vertex format 0 (40 bytes).
struct Q7Vertex {
    float px, py, pz, unused0;
    float nx, ny, nz, unused1;
    float u, v;
};
static_assert(sizeof(Q7Vertex) == 40, "memory vertex is 40 bytes");

// Converts one 44-byte file vertex: the stored normal (a, b, c) becomes
// (a, c, b), normalised.
void Q7O3D_ConvertVertex(const uint8_t* fileVertex, Q7Vertex* out);

struct Q7O3DObject {
    std::string name;      // at most 55 characters
    int32_t flags = 0;
    int32_t vertexCount = 0;
    int32_t faceCount = 0;
    const uint8_t* vertices = nullptr;  // vertexCount x 44 bytes in the source
    const uint8_t* faces = nullptr;     // faceCount x 28 bytes
    const uint8_t* keys = nullptr;      // frameCount x 44 bytes
};

struct Q7O3DMaterial {
    float colour[4] = {0, 0, 0, 0};
    std::string texture;  // at most 31 characters
};

struct Q7O3DLinkMember {
    uint16_t object;
    uint16_t vertex;
};

// How far to read: animations stop after the parent table.
enum Q7O3DExtent { O3D_OBJECTS, O3D_MATERIALS, O3D_PARENTS, O3D_ALL };

enum Q7O3DStatus { O3D_OK, O3D_BAD_MAGIC, O3D_TRUNCATED, O3D_BAD_COUNT, O3D_BAD_INDEX };

// A parsed file; its pointers point into the source bytes.
struct Q7O3DFile {
    int32_t version = 0;
    int32_t flags = 0;
    int32_t frameCount = 0;
    std::vector<Q7O3DObject> objects;
    std::vector<Q7O3DMaterial> materials;
    std::vector<int32_t> parents;  // empty without CPX_BONES
    std::vector<std::vector<Q7O3DLinkMember>> links;
};

// Parses up to `extent`. Besides the layout, checks: counts not negative, at
// most 256 objects, a frame count the file can hold (a key of 44 bytes per
// frame, even without objects; at most kO3DMaxFrames), parents -1 or an
// object index, link members inside their objects. Face contents are
// checked by Q7O3D_CheckFaces.
Q7O3DStatus Q7O3D_Parse(const uint8_t* data, size_t size, Q7O3DExtent extent, Q7O3DFile* out);
// Every face's vertex indices inside its object and material below the count.
bool Q7O3D_CheckFaces(const Q7O3DFile& file);
