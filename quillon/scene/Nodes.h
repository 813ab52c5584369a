#pragma once
// Scene nodes of a ZRM model tree: a rest transform, four key tracks and
// kind data per node, children owned. Each drawn frame the chosen tree is
// walked at the model's time: every node evaluates its tracks and stores its
// world matrix; a mesh queues a render instance, a light with a target turns
// toward it. The reader (ZrmReader.h) fills the nodes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quillon/scene/SubMesh.h"
#include "engine/math/Q7BBox.h"
#include "engine/math/Q7Matrix.h"
#include "engine/math/Q7Quat.h"

class CQ7Shader;
class CQ7ZrmReader;
struct CQ7InstanceState;

// Key records. Position and rotation keys of type 0 interpolate with ease
// and tangents, other types linearly; scale keys are kept, never used.
struct CQ7PosKey {
    uint32_t type = 0;
    float time = 0.0f;
    Vec3 value;
    float easeIn = 0.0f, easeOut = 0.0f;
    Vec3 inTangent, outTangent;
};
struct CQ7RotKey {
    uint32_t type = 0;
    float time = 0.0f;
    CQ7Quat value;
    float easeIn = 0.0f, easeOut = 0.0f;
    CQ7Quat in, out;
};
struct CQ7ScaleKey {
    uint32_t type = 0;
    float time = 0.0f;
    Vec3 value;
    CQ7Quat rotation;
    float values[2] = {};
    Vec3 vectors[2];
};
struct CQ7VisKey {
    uint32_t type = 0;
    float time = 0.0f;
    float value = 0.0f;
    float extra[5] = {};
};

// A 16-byte point.
struct alignas(16) CQ7Point16 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

enum Q7NodeKind {
    Q7NODE_PLAIN = 0,
    Q7NODE_MESH = 1,
    Q7NODE_LIGHT = 2,
    Q7NODE_POLYLINE = 3,
    Q7NODE_PARTICLE = 4,
    Q7NODE_AXIS = 5,
    Q7NODE_SOUND = 6,
};

class CQ7Node {
public:
    virtual ~CQ7Node() = default;
    CQ7Node() = default;
    CQ7Node(const CQ7Node&) = delete;
    CQ7Node& operator=(const CQ7Node&) = delete;

    virtual int Kind() const { return Q7NODE_PLAIN; }
    // The kind's data from the file; false rejects the file.
    virtual bool ReadKindData(CQ7ZrmReader& reader, const CQ7Matrix& nodeMatrix);
    // One step of the frame's walk: the world matrix at `time` below
    // `parent`, the kind's work, the running box index, the children.
    virtual void Update(const CQ7Matrix& parent, CQ7Shader* overrideShader, float time, CQ7InstanceState* state);

    // The common body, then the kind data and the children; false rejects
    // the file.
    bool Read(CQ7ZrmReader& reader, const CQ7Matrix& parent);
    // Position, rotation and visibility at `time`; an empty track leaves its
    // value (visibility 1).
    void Animate(float time);
    // Animate, then out = parent x the local matrix.
    void ComputeMatrix(float time, const CQ7Matrix& parent, CQ7Matrix* out);
    // Each oriented box moved by the node's matrix at `time` into
    // boxes[*index], in pre-order; stops at `capacity`.
    void CollectBoxes(CQ7BBox* boxes, uint32_t* index, uint32_t capacity, const CQ7Matrix& parent, float time);
    // Calls f on this node and every descendant in pre-order (light targets
    // are not children).
    void Walk(const std::function<void(CQ7Node&)>& f);

    std::string name;
    Vec3 position;
    CQ7Quat rotation;
    float boxMin[3] = {0, 0, 0}, boxMax[3] = {0, 0, 0};
    float radius = 0.0f, horizontalRadius = 0.0f;
    std::vector<CQ7BBox> boxes;
    std::vector<CQ7Point16> points;
    std::vector<uint32_t> triangles;
    std::vector<CQ7Point16> triangleRecords;
    std::vector<CQ7PosKey> positionKeys;
    std::vector<CQ7RotKey> rotationKeys;
    std::vector<CQ7ScaleKey> scaleKeys;
    std::vector<CQ7VisKey> visibilityKeys;
    CQ7Matrix world;
    float visibility = 1.0f;
    std::vector<std::unique_ptr<CQ7Node>> children;

protected:
    // The plain walk after the node's world matrix is known.
    void UpdateChildren(CQ7Shader* overrideShader, float time, CQ7InstanceState* state);
};

class CQ7MeshNode : public CQ7Node {
public:
    ~CQ7MeshNode() override;
    int Kind() const override { return Q7NODE_MESH; }
    bool ReadKindData(CQ7ZrmReader& reader, const CQ7Matrix& nodeMatrix) override;
    // Also queues a render instance of its submeshes.
    void Update(const CQ7Matrix& parent, CQ7Shader* overrideShader, float time, CQ7InstanceState* state) override;

    std::vector<CQ7Shader*> shaders;  // null: no shader exists
    std::unique_ptr<CQ7SubMesh[]> submeshes;
    int32_t submeshCount = 0;
};

class CQ7LightNode : public CQ7Node {
public:
    int Kind() const override { return Q7NODE_LIGHT; }
    bool ReadKindData(CQ7ZrmReader& reader, const CQ7Matrix& nodeMatrix) override;
    // With a target (and a type the hardware-light level admits) the light
    // turns toward it first.
    void Update(const CQ7Matrix& parent, CQ7Shader* overrideShader, float time, CQ7InstanceState* state) override;

    float colour[4] = {1, 1, 1, 1};
    float range = 0.0f;
    float cone = 0.0f;
    uint32_t type = 1;  // a name beginning with digit d: d + 1
    std::unique_ptr<CQ7Node> target;
};

class CQ7PolylineNode : public CQ7Node {
public:
    int Kind() const override { return Q7NODE_POLYLINE; }
    bool ReadKindData(CQ7ZrmReader& reader, const CQ7Matrix& nodeMatrix) override;

    CQ7Shader* shader = nullptr;
    std::vector<std::vector<CQ7Point16>> lists;
};

// Particle (kind 4) and sound (kind 6) emitter nodes.
class CQ7EmitterNode : public CQ7Node {
public:
    explicit CQ7EmitterNode(int kind) : m_kind(kind) {}
    int Kind() const override { return m_kind; }
    bool ReadKindData(CQ7ZrmReader& reader, const CQ7Matrix& nodeMatrix) override;

    Vec3 offset;
    Vec3 direction;

private:
    int m_kind;
};

class CQ7AxisNode : public CQ7Node {
public:
    int Kind() const override { return Q7NODE_AXIS; }
    bool ReadKindData(CQ7ZrmReader& reader, const CQ7Matrix& nodeMatrix) override;

    Vec3 vectors[3];
    float values[6] = {};
};

// The node of a kind (0 to 6); null for any other kind.
std::unique_ptr<CQ7Node> Q7Node_Make(int kind);

// Track evaluation at `time` (the key tracks of Animate).
Vec3 Q7Track_Position(const std::vector<CQ7PosKey>& keys, float time);
CQ7Quat Q7Track_Rotation(const std::vector<CQ7RotKey>& keys, float time);
float Q7Track_Visibility(const std::vector<CQ7VisKey>& keys, float time);
// The segment of a time by the tracks' binary search (0 for fewer than
// three keys or a time at or before the first).
template <typename Key>
int Q7Track_Segment(const std::vector<Key>& keys, float time) {
    const int n = static_cast<int>(keys.size());
    if (n <= 2 || !(time > keys[0].time)) return 0;
    int low = 0, high = n - 2, i = high / 2;
    for (;;) {
        if (keys[static_cast<size_t>(i)].time <= time && time <= keys[static_cast<size_t>(i + 1)].time) return i;
        if (time <= keys[static_cast<size_t>(i)].time)
            high = i;
        else
            low = i + 1;
        i = (low + high) / 2;
        if (low >= high) return i;
    }
}
