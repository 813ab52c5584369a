/*
 * Reads a binary model file into a tree of nodes and caches the result by file name. LoadBytes
 * checks the header, the tree reads its time range, and ReadNode and CQ7Node::Read then call each
 * other down the hierarchy, with the data of each kind stored between a node's tracks and its
 * children. One reader is passed through it all and carries the byte position, depth, counts and
 * world bounds, which the tree copies at the end. The read calls follow the stored layout, so
 * their order must not change.
 */
#include "quillon/scene/ZrmReader.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>

#include "quillon/render/Shader.h"
#include "quillon/render/ShaderManager.h"
#include "quillon/scene/BenchBox.h"
#include "quillon/scene/BenchQuat.h"
#include "engine/files/Q7ResFile.h"
#include "engine/gl/Q7VertexBuffer.h"

namespace {

constexpr float kPi = 3.14159265f;
// Smallest stored sizes of the records whose counts are checked.
constexpr size_t kBoxBytes = 96, kPointBytes = 24, kTriangleBytes = 12, kVertexBytes = 32;
// Sums of the fields that are always stored: a position key is type 4 + time 4 + value 12 = 20
// bytes, a rotation key 8 + 16 = 24, a visibility key 8 + 4 = 12. They only bound counts, so a
// record may be longer.
constexpr size_t kPosKeyBytes = 20, kRotKeyBytes = 24, kScaleKeyBytes = 68, kVisKeyBytes = 12, kNodeBytes = 10;
// Engine vertex formats of the submeshes: billboard points, plain, tangent space.
constexpr int kFormatPoints = 7, kFormatPlain = Q7VF_POS_NORMAL_TEX, kFormatTangent = Q7VF_TANGENT_SPACE;

// Owns the cached files; the pointers handed out stay valid until Q7ModelFile_Free removes the
// entry.
std::list<std::unique_ptr<CQ7ModelFile>> g_files;

bool Finite(float v) { return std::isfinite(v); }

// The range must start inverted (low above high) or already hold a point, else the starting values
// would count as part of the bounds.
void Widen(float lo[3], float hi[3], const Vec3& p) {
    const float v[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], v[k]);
        hi[k] = std::max(hi[k], v[k]);
    }
}

float Diagonal(const float lo[3], const float hi[3], bool horizontal) {
    const float dx = hi[0] - lo[0], dy = horizontal ? 0.0f : hi[1] - lo[1], dz = hi[2] - lo[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

template <typename Key, typename ReadOne>
void ReadTrack(CQ7ZrmReader& r, size_t minimum, std::vector<Key>* keys, ReadOne readOne) {
    // The count is cut to what the remaining bytes can hold before memory is reserved for it.
    const uint32_t count = r.Fit(r.bytes.U32(), minimum);
    keys->reserve(count);
    for (uint32_t i = 0; i < count && !r.bytes.Failed(); ++i) {
        Key k;
        k.type = r.bytes.U32();
        k.time = r.bytes.F32();
        readOne(&k);
        // A key cut off by the end of the data is dropped, and the complete ones before it stay.
        if (r.bytes.Failed()) break;
        keys->push_back(k);
    }
}

void ReadTracks(CQ7ZrmReader& r, CQ7Node* n) {
    ReadTrack(r, kPosKeyBytes, &n->positionKeys, [&](CQ7PosKey* k) {
        k->value = r.Position();
        // The type decides the stored length: 20 bytes above type 1, 44 with the tangents of type
        // 1, 52 with the ease values of type 0. Reading too much or too little would shift
        // everything that follows.
        if (k->type > 1) return;
        k->inTangent = r.Position();
        k->outTangent = r.Position();
        if (k->type == 1) return;
        k->easeIn = r.bytes.F32();
        k->easeOut = r.bytes.F32();
    });
    ReadTrack(r, kRotKeyBytes, &n->rotationKeys, [&](CQ7RotKey* k) {
        k->value = r.Rotation(true);
        // Same scheme as the position keys, with lengths of 24, 56 and 64 bytes.
        if (k->type > 1) return;
        k->in = r.Rotation(true);
        k->out = r.Rotation(true);
        if (k->type == 1) return;
        k->easeIn = r.bytes.F32();
        k->easeOut = r.bytes.F32();
    });
    ReadTrack(r, kScaleKeyBytes, &n->scaleKeys, [&](CQ7ScaleKey* k) {
        k->value = r.Position();
        k->rotation = r.Rotation();
        k->values[0] = r.bytes.F32();
        k->values[1] = r.bytes.F32();
        k->vectors[0] = r.Position();
        k->vectors[1] = r.Position();
    });
    ReadTrack(r, kVisKeyBytes, &n->visibilityKeys, [&](CQ7VisKey* k) {
        k->value = r.bytes.F32();
        // The extra floats must be consumed even where only the value is wanted, to reach the next
        // key.
        const int extra = k->type == 0 ? 5 : k->type == 1 ? 2 : 0;
        for (int e = 0; e < extra; ++e) k->extra[e] = r.bytes.F32();
    });
    for (const CQ7PosKey& k : n->positionKeys) r.NoteKeyTime(k.time);
    for (const CQ7RotKey& k : n->rotationKeys) r.NoteKeyTime(k.time);
    // Scale and visibility keys do not make a tree count as animated, nor are their times noted.
    r.animated = r.animated || !n->positionKeys.empty() || !n->rotationKeys.empty();
}

// One vertex as the file holds it, converted.
struct FileVertex {
    Vec3 position, normal;
    float u, v;
};

// The (centre, radius) records of a billboard submesh: one per group of six
// indices, at most V / 4 and T / 2.
void BuildBillboard(const std::vector<FileVertex>& vertices, const std::vector<uint16_t>& indices, CQ7SubMesh* sub) {
    sub->Create(true, 0, kFormatPoints);
    // Both lists limit the number: 8 vertices but only 9 indices give min(2, 1) = 1 record.
    const size_t quads = vertices.size() < 4 ? 0 : std::min(vertices.size() / 4, indices.size() / 6);
    if (quads == 0) return;
    std::vector<float> records(quads * 4);
    for (size_t q = 0; q < quads; ++q) {
        Vec3 centre;
        // With indices 0 1 2 0 2 3 two opposite corners count twice, which leaves the mean in the
        // middle. A square from (0,0) to (2,2) sums to 6 on each axis, giving centre (1,1) and
        // radius 1.41.
        for (int k = 0; k < 6; ++k) centre = centre + vertices[indices[q * 6 + static_cast<size_t>(k)]].position;
        centre = centre * (1.0f / 6.0f);
        const float radius = (centre - vertices[indices[q * 6]].position).Length();
        const float record[4] = {centre.x, centre.y, centre.z, radius};
        std::memcpy(&records[q * 4], record, sizeof record);
    }
    sub->vertices.SetData(static_cast<int>(records.size() * sizeof(float)), records.data());
    sub->vertices.count = static_cast<int32_t>(quads);
}

// Vertex bytes of the plain (40-byte) or tangent-space (72-byte) format.
std::vector<uint8_t> VertexBytes(const std::vector<FileVertex>& vertices, bool tangent) {
    // Position and normal take 16 bytes each in both formats. The longer one puts tangent and
    // binormal before the texture coordinates, and those slots stay zero until ComputeTangents
    // fills them.
    const size_t stride = tangent ? 72 : 40, uv = tangent ? 64 : 32;
    std::vector<uint8_t> out(vertices.size() * stride, 0);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const FileVertex& f = vertices[i];
        const float position[4] = {f.position.x, f.position.y, f.position.z, 1.0f};
        const float normal[3] = {f.normal.x, f.normal.y, f.normal.z};
        const float texture[2] = {f.u, f.v};
        uint8_t* v = &out[i * stride];
        std::memcpy(v, position, sizeof position);
        std::memcpy(v + 16, normal, sizeof normal);
        std::memcpy(v + uv, texture, sizeof texture);
    }
    return out;
}

// One submesh geometry; false rejects the file (an index past the vertices).
bool ReadSubMesh(CQ7ZrmReader& r, const CQ7Matrix& nodeMatrix, const CQ7Shader* shader, CQ7MeshNode* node,
                 CQ7SubMesh* sub) {
    const uint32_t v = r.Fit(r.bytes.U16(), kVertexBytes);
    std::vector<FileVertex> vertices(v);
    for (FileVertex& f : vertices) {
        f.position = r.Position();
        f.normal = r.Position();
        f.u = r.bytes.F32();
        // Turns the texture's vertical axis over: 0.25 in the file becomes 0.75.
        f.v = 1.0f - r.bytes.F32();
        // The node's own box stays in local space, while the tree's bounds take the point moved by
        // the node's matrix at time 0.
        Widen(node->boxMin, node->boxMax, f.position);
        Vec3 world;
        nodeMatrix.TransformPoint(f.position, &world);
        r.WidenWorld(world);
    }
    const uint32_t t = r.Fit(r.bytes.U16(), 6);
    std::vector<uint16_t> indices(static_cast<size_t>(t) * 3);
    for (uint16_t& i : indices) {
        i = r.bytes.U16();
        // Checked once here, because the billboard and tangent code look vertices up by these
        // indices. With no vertices even index 0 rejects the file.
        if (i >= v) return false;
    }
    if (shader && shader->billboard) {
        BuildBillboard(vertices, indices, sub);
        return true;
    }
    // The shader picks the vertex format, so the shaders must be looked up before the geometry is
    // read. Without a shader the plain format is used.
    const bool tangent = shader && shader->shaderMaterial;
    sub->Create(false, 0, tangent ? kFormatTangent : kFormatPlain);
    std::vector<uint8_t> bytes = VertexBytes(vertices, tangent);
    const int indexBytes = static_cast<int>(indices.size() * sizeof(uint16_t));
    if (!tangent || t != 0) {
        if (tangent) CQ7SubMesh::ComputeTangents(bytes.data(), static_cast<int>(v), indices.data(), static_cast<int>(indices.size()));
        sub->vertices.SetData(static_cast<int>(bytes.size()), bytes.data());
    }
    sub->vertices.count = static_cast<int32_t>(v);
    sub->indices.SetData(indexBytes, indices.data());
    sub->indices.count = static_cast<int32_t>(indices.size());
    return true;
}

}  // namespace

// Past the end this gives 0, which looks like a stored 0; callers that must tell them apart ask
// bytes.Failed().
uint8_t CQ7ZrmReader::U8() {
    const uint8_t* p = bytes.Take(1);
    return p ? *p : 0;
}

Vec3 CQ7ZrmReader::Position() {
    // Read into named values first, since the evaluation order of constructor arguments is not
    // fixed. The file's (1, 2, 3) becomes (1, 3, -2), which makes its third axis the vertical one.
    const float a = bytes.F32(), b = bytes.F32(), c = bytes.F32();
    return Vec3(a, c, -b);
}

// Non-finite or nearly zero rotations become the default quaternion, as normalizing them would
// give noise or NaN. Key rotations are passed on at their stored length; rest rotations are
// normalized.
CQ7Quat CQ7ZrmReader::Rotation(bool key) {
    const float x = bytes.F32(), y = bytes.F32(), z = bytes.F32(), w = bytes.F32();
    if (!Finite(x) || !Finite(y) || !Finite(z) || !Finite(w)) return CQ7Quat();
    if (std::fabs(x) < 0.001f && std::fabs(y) < 0.001f && std::fabs(z) < 0.001f && std::fabs(w) < 0.001f)
        return CQ7Quat();
    CQ7Quat q = CQ7Quat(x, y, z, w);
    if (!key) Q7Quat_Normalize(&q);
    q = Q7Quat_FromFileFrame(q);
    // Tested again because the normalizing and the change of frame can still produce non-finite
    // values.
    if (!Finite(q.x) || !Finite(q.y) || !Finite(q.z) || !Finite(q.w)) return CQ7Quat();
    return q;
}

// A length byte, then that many characters without a terminator. On failure the output keeps its
// old value.
bool CQ7ZrmReader::Name(std::string* out) {
    const uint8_t length = U8();
    const uint8_t* p = bytes.Take(length);
    if (!p) return false;
    out->assign(reinterpret_cast<const char*>(p), length);
    return true;
}

// A count of 100 for 32-byte records with 320 bytes left is cut to 10, so a damaged count cannot
// cause a huge allocation.
uint32_t CQ7ZrmReader::Fit(uint64_t count, size_t size) const {
    const uint64_t room = size ? bytes.Remaining() / size : 0;
    return static_cast<uint32_t>(std::min<uint64_t>(count, room));
}

// Collects distinct times in the order met, not sorted: 0.5 and 0.5005 count as one. Once the
// table is full, further times are ignored.
void CQ7ZrmReader::NoteKeyTime(float time) {
    if (keyTimes.size() >= Q7_ZRM_KEY_TIMES) return;
    for (float t : keyTimes)
        if (std::fabs(t - time) <= 0.001f) return;
    keyTimes.push_back(time);
}

void CQ7ZrmReader::WidenWorld(const Vec3& p) { Widen(worldMin, worldMax, p); }

std::unique_ptr<CQ7Node> CQ7ZrmReader::ReadNode(const CQ7Matrix& parent) {
    // Bounds the recursion, since children and light targets both come through here.
    if (depth >= Q7_ZRM_MAX_DEPTH) return nullptr;
    if (bytes.U32() != 1 || bytes.Failed()) return nullptr;
    // Counted before the body is read. Light targets are included too, although Walk does not
    // visit them.
    ++nodeCount;
    const int kind = U8();
    std::unique_ptr<CQ7Node> node = bytes.Failed() ? nullptr : Q7Node_Make(kind);
    // An unknown kind ends the load, because the length of its data is not known and it cannot be
    // skipped.
    if (!node) return nullptr;
    meshCount += kind == Q7NODE_MESH;
    lightCount += kind == Q7NODE_LIGHT;
    particleCount += kind == Q7NODE_PARTICLE;
    soundCount += kind == Q7NODE_SOUND;
    ++depth;
    const bool read = node->Read(*this, parent);
    --depth;
    return read ? std::move(node) : nullptr;
}

bool CQ7Node::Read(CQ7ZrmReader& r, const CQ7Matrix& parent) {
    r.Name(&name);
    position = r.Position();
    rotation = r.Rotation();
    boxes.resize(r.Fit(r.bytes.U32(), kBoxBytes));
    for (CQ7BBox& box : boxes) {
        for (float* corner : box.corners) {
            const Vec3 p = r.Position();
            corner[0] = p.x;
            corner[1] = p.y;
            corner[2] = p.z;
        }
        box.ComputePlanes();
        // Corners stored in the opposite winding are mirrored, so that later tests can rely on one
        // orientation.
        if (Q7BBox_IsInsideOut(box)) Q7BBox_Mirror(&box);
    }
    r.boxTotal += static_cast<uint32_t>(boxes.size());
    points.resize(r.Fit(r.bytes.U16(), kPointBytes));
    for (CQ7Point16& p : points) {
        const Vec3 v = r.Position();
        p = {v.x, v.y, v.z, 0.0f};
        // A stored point takes 24 bytes, of which the second 12 are not kept.
        r.bytes.Skip(12);
    }
    r.pointTotal += static_cast<uint32_t>(points.size());
    const uint32_t triangleCount = r.Fit(r.bytes.U16(), kTriangleBytes);
    triangles.resize(static_cast<size_t>(triangleCount) * 3);
    for (uint32_t& i : triangles) i = r.bytes.U32();
    triangleRecords.resize(triangleCount);
    r.indexTotal += static_cast<uint32_t>(triangles.size());
    ReadTracks(r, this);
    // Must come after the tracks and before the kind data and children, which use this matrix for
    // world bounds and as their parent. It also leaves the node posed at time 0.
    ComputeMatrix(0.0f, parent, &world);
    if (!ReadKindData(r, world)) return false;
    const uint32_t childCount = r.Fit(r.bytes.U32(), kNodeBytes);
    // Data that ends between two children is accepted with the children read so far, but a child
    // that starts and fails rejects the whole file.
    for (uint32_t i = 0; i < childCount && r.bytes.Remaining() > 0; ++i) {
        std::unique_ptr<CQ7Node> child = r.ReadNode(world);
        if (!child) return false;
        children.push_back(std::move(child));
    }
    return true;
}

bool CQ7Node::ReadKindData(CQ7ZrmReader&, const CQ7Matrix&) { return true; }

bool CQ7MeshNode::ReadKindData(CQ7ZrmReader& r, const CQ7Matrix& nodeMatrix) {
    const int n = r.U8();
    // A mesh without submeshes keeps its zero box and radius.
    if (n == 0) return true;
    shaders.assign(static_cast<size_t>(n), nullptr);
    for (CQ7Shader*& shader : shaders) {
        std::string shaderName;
        if (!r.Name(&shaderName)) break;
        shader = Q7Shader_Find(shaderName.c_str(), true);
        // Textures are loaded along with the model, not at the first draw.
        if (shader && shader->chosen) shader->chosen->LoadTextures();
    }
    for (int k = 0; k < 3; ++k) {
        // Starts inverted so that the first vertex sets both ends.
        boxMin[k] = 99999.0f;
        boxMax[k] = -99999.0f;
    }
    submeshes = std::make_unique<CQ7SubMesh[]>(static_cast<size_t>(n));
    for (int i = 0; i < n && r.bytes.Remaining() >= 2; ++i) {
        if (!ReadSubMesh(r, nodeMatrix, shaders[static_cast<size_t>(i)], this, &submeshes[i])) return false;
        // Raised after each success, as the destructor releases this many submeshes. A rejected
        // one fails before its buffers are created, so it leaves nothing to release.
        submeshCount = i + 1;
    }
    // Extents of 2, 3 and 6 have a diagonal of 7 and so a radius of 3.5. The horizontal one leaves
    // out the height: half of the root of 40, about 3.16.
    radius = Diagonal(boxMin, boxMax, false) * 0.5f;
    horizontalRadius = Diagonal(boxMin, boxMax, true) * 0.5f;
    return true;
}

bool CQ7LightNode::ReadKindData(CQ7ZrmReader& r, const CQ7Matrix&) {
    for (int k = 0; k < 3; ++k) colour[k] = r.bytes.F32();
    colour[3] = 1.0f;
    range = r.bytes.F32();
    cone = r.bytes.F32();
    if (cone > 3.1f) cone = kPi;
    // The type comes from the node's name, which is read before the kind data: a name starting
    // with 2 gives type 3, and one without a leading digit gives 1.
    type = !name.empty() && name[0] >= '0' && name[0] <= '9' ? static_cast<uint32_t>(name[0] - '0') + 1 : 1;
    if (r.U8() == 0) return true;
    // The target is read as a full node below the light's matrix, but owned separately from the
    // children.
    target = r.ReadNode(world);
    return target != nullptr;
}

bool CQ7PolylineNode::ReadKindData(CQ7ZrmReader& r, const CQ7Matrix& nodeMatrix) {
    std::string shaderName;
    r.Name(&shaderName);
    shader = Q7Shader_Find(shaderName.c_str(), true);
    const int count = r.U8();
    for (int l = 0; l < count && !r.bytes.Failed(); ++l) {
        std::vector<CQ7Point16> list(r.Fit(r.bytes.U16(), 12));
        for (CQ7Point16& p : list) {
            const float a = r.bytes.F32(), b = r.bytes.F32(), c = r.bytes.F32();
            // Not the mapping of Position(): (1, 2, 3) becomes (-1, 3, 2) here and (1, 3, -2)
            // there, half a turn about the vertical axis.
            p = {-a, c, b, 0.0f};
            Vec3 moved;
            nodeMatrix.TransformPoint(Vec3(p.x, p.y, p.z), &moved);
            r.WidenWorld(moved);
        }
        lists.push_back(std::move(list));
    }
    return true;
}

bool CQ7EmitterNode::ReadKindData(CQ7ZrmReader& r, const CQ7Matrix&) {
    offset = r.Position();
    direction = r.Position();
    // Scaled to unit length, so the stored length is lost.
    direction.Normalize();
    return true;
}

bool CQ7AxisNode::ReadKindData(CQ7ZrmReader& r, const CQ7Matrix&) {
    for (Vec3& v : vectors) v = r.Position();
    for (float& v : values) v = r.bytes.F32();
    return true;
}

bool CQ7NodeTree::Read(CQ7ZrmReader& r) {
    animationStart = r.bytes.F32();
    animationEnd = r.bytes.F32();
    timeScale = r.bytes.F32();
    if (r.bytes.Failed()) return false;
    root = r.ReadNode(CQ7Matrix());
    if (!root) return false;
    // The totals are copied only after the root has been read, so they cover the whole tree.
    nodeCount = r.nodeCount;
    meshCount = r.meshCount;
    lightCount = r.lightCount;
    particleCount = r.particleCount;
    soundCount = r.soundCount;
    animated = r.animated;
    boxTotal = r.boxTotal;
    pointTotal = r.pointTotal;
    indexTotal = r.indexTotal;
    keyTimes = r.keyTimes;
    std::memcpy(worldMin, r.worldMin, sizeof worldMin);
    std::memcpy(worldMax, r.worldMax, sizeof worldMax);
    worldBox.Set(worldMin[0], worldMin[1], worldMin[2], worldMax[0], worldMax[1], worldMax[2]);
    BuildNodeTable();
    return true;
}

// Lists the nodes in pre-order as raw pointers into the tree, so it must be rebuilt when nodes
// change and cleared when the root goes.
void CQ7NodeTree::BuildNodeTable() {
    nodeTable.clear();
    if (!root) return;
    root->Walk([this](CQ7Node& n) {
        if (nodeTable.size() < nodeCount) nodeTable.push_back(&n);
    });
}

void CQ7NodeTree::Free() {
    root.reset();
    nodeTable.clear();
    keyTimes.clear();
    name.clear();
}

// With start 10, end 30 and scale 2, a time of 25 scales to 50, wraps at length 20 to 10 and
// returns 20; with noLoop it returns 60. An empty or non-finite range stays at the start, which
// avoids fmod by zero.
float CQ7NodeTree::TreeTime(float time, bool noLoop) const {
    float t = time * timeScale;
    if (!noLoop) {
        const float length = animationEnd - animationStart;
        t = length != 0.0f && std::isfinite(length) ? std::fmod(t, length) : 0.0f;
    }
    return t + animationStart;
}

void CQ7NodeTree::Update(const CQ7Matrix& instance, CQ7Shader* overrideShader, float treeTime,
                         CQ7InstanceState* state) {
    if (root) root->Update(instance, overrideShader, treeTime, state);
}

bool CQ7ModelFile::LoadBytes(const uint8_t* data, size_t size) {
    // The old tree goes first, so a failed load leaves an empty tree and not the previous model.
    tree.Free();
    CQ7ZrmReader r(data, size);
    const uint8_t* magic = r.bytes.Take(4);
    if (!magic || std::memcmp(magic, "ZRMF", 4) != 0) return false;
    const uint32_t version = r.bytes.U32();
    if (r.bytes.Failed() || version < 4) return false;
    // Versions above 4 carry an extra 16-bit value before the tree, and 0 there rejects the file.
    if (version > 4 && r.bytes.U16() == 0) return false;
    if (!tree.Read(r)) {
        tree.Free();
        return false;
    }
    // Set last, because Free clears the tree's name.
    tree.SetName(name.c_str());
    return true;
}

bool CQ7ModelFile::Load(const char* archive, const char* fileName) {
    name = fileName ? fileName : "";
    std::vector<uint8_t> bytes;
    if (!Q7Res_ReadWhole(archive, fileName, kQ7ZrmMaxBytes, &bytes)) return false;
    return LoadBytes(bytes.data(), bytes.size());
}

CQ7ModelFile* Q7ModelFile_Find(const char* name) {
    for (const std::unique_ptr<CQ7ModelFile>& f : g_files)
        if (name && strcasecmp(f->name.c_str(), name) == 0) return f.get();
    return nullptr;
}

CQ7ModelFile* Q7ModelFile_Get(const char* archive, const char* name) {
    // The archive is not part of the key: a name already cached is returned whichever archive is
    // asked for.
    if (CQ7ModelFile* cached = Q7ModelFile_Find(name)) return cached;
    std::unique_ptr<CQ7ModelFile> file = std::make_unique<CQ7ModelFile>();
    // Failed files are not cached, so the next request tries to read them again.
    if (!file->Load(archive, name)) return nullptr;
    g_files.push_back(std::move(file));
    return g_files.back().get();
}

// There is no reference count here: the file goes at once for all its users, and a pointer not in
// the cache does nothing.
void Q7ModelFile_Free(CQ7ModelFile* file) {
    g_files.remove_if([file](const std::unique_ptr<CQ7ModelFile>& f) { return f.get() == file; });
}

int Q7ModelFile_CacheSize() { return static_cast<int>(g_files.size()); }
