#pragma once
// ZRM model files: "ZRMF", a version (4: one tree; above 4: a tree count,
// of which the first tree is read), and a node tree stored Z-up, converted
// to the engine's Y-up frame while read: positions (a, b, c) -> (a, c, -b),
// polyline points -> (-a, c, b), texture v -> 1 - v, rotations -> (-x, -z,
// y, w). Damaged files never read past their bytes: counts are checked
// against the bytes left (a short list keeps what was read), and a node of
// unknown tag or kind, an index past its vertices or nesting over 64 levels
// rejects the file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quillon/scene/Nodes.h"
#include "engine/files/Q7ByteReader.h"

enum { Q7_ZRM_MAX_DEPTH = 64, Q7_ZRM_KEY_TIMES = 255 };
// Larger model files are not read.
constexpr size_t kQ7ZrmMaxBytes = 64u << 20;

class CQ7NodeTree {
public:
    CQ7NodeTree() = default;
    CQ7NodeTree(const CQ7NodeTree&) = delete;
    CQ7NodeTree& operator=(const CQ7NodeTree&) = delete;

    // The tree record and its nodes; false rejects the file.
    bool Read(CQ7ZrmReader& reader);
    void SetName(const char* text) { name = text ? text : ""; }
    void BuildNodeTable();
    void Free();
    // The tree time of an instance time: scaled, wrapped by the animation's
    // length unless `noLoop` (a length of 0 gives the start), plus the start.
    float TreeTime(float time, bool noLoop) const;
    // Walks the tree at the tree time below the instance matrix.
    void Update(const CQ7Matrix& instance, CQ7Shader* overrideShader, float treeTime, CQ7InstanceState* state);

    std::string name;
    std::unique_ptr<CQ7Node> root;
    float animationStart = 0.0f, animationEnd = 0.0f, timeScale = 1.0f;
    uint32_t nodeCount = 0, meshCount = 0, lightCount = 0, particleCount = 0, soundCount = 0;
    bool animated = false;
    uint32_t boxTotal = 0, pointTotal = 0, indexTotal = 0;
    std::vector<float> keyTimes;
    std::vector<CQ7Node*> nodeTable;
    float worldMin[3] = {0, 0, 0}, worldMax[3] = {0, 0, 0};
    CQ7BBox worldBox;
};

// The reading context of one tree: the bytes, the depth and the statistics.
class CQ7ZrmReader {
public:
    CQ7ZrmReader(const uint8_t* data, size_t size) : bytes(data, size) {}

    uint8_t U8();
    // (a, b, c) read as (a, c, -b).
    Vec3 Position();
    // A file rotation in the engine's frame: identity for components all
    // below 0.001 (and for anything not finite), else converted, normalised.
    // A node's rotation is taken as a whole quaternion; a key's keeps its
    // angle (from w) about its normalised axis.
    CQ7Quat Rotation(bool key = false);
    // A name of u8 length; false when cut short.
    bool Name(std::string* out);
    // How many records of `size` bytes the file still holds, at most `count`.
    uint32_t Fit(uint64_t count, size_t size) const;
    // The node factory: tag, kind, body; null rejects the file.
    std::unique_ptr<CQ7Node> ReadNode(const CQ7Matrix& parent);
    // A key time of a position or rotation track into the distinct times.
    void NoteKeyTime(float time);
    // Widens the world box by a point.
    void WidenWorld(const Vec3& p);

    CQ7ByteReader bytes;
    int depth = 0;
    uint32_t nodeCount = 0, meshCount = 0, lightCount = 0, particleCount = 0, soundCount = 0;
    uint32_t boxTotal = 0, pointTotal = 0, indexTotal = 0;
    bool animated = false;
    std::vector<float> keyTimes;
    float worldMin[3] = {9999, 9999, 9999}, worldMax[3] = {-9999, -9999, -9999};
};

class CQ7ModelFile {
public:
    // Reads and checks the file under `name` (loose beside the archive,
    // loose, then the archive member); false when missing, larger than
    // kQ7ZrmMaxBytes or rejected.
    bool Load(const char* archive, const char* name);
    // The same over bytes in memory.
    bool LoadBytes(const uint8_t* data, size_t size);

    std::string name;
    CQ7NodeTree tree;
};

// The cached file of that name (without case), else a new one loaded and
// cached; null (nothing cached) when it does not load.
CQ7ModelFile* Q7ModelFile_Get(const char* archive, const char* name);
CQ7ModelFile* Q7ModelFile_Find(const char* name);
// Removes a file from the cache and deletes it.
void Q7ModelFile_Free(CQ7ModelFile* file);
int Q7ModelFile_CacheSize();
