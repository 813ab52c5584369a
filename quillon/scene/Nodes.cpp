/*
 * Walks a model's node tree once per drawn frame and turns key tracks into world matrices. Update
 * computes a node's matrix from its parent's, does the work of its kind, then hands that matrix to
 * the children through UpdateChildren. The instance state passed along carries a running box
 * index, which must advance in the same pre-order in which CollectBoxes filled the state's boxes,
 * or a mesh would pick up another node's boxes.
 */
#include "quillon/scene/Nodes.h"

#include "quillon/scene/BenchBox.h"
#include "quillon/scene/BenchQuat.h"
#include "quillon/scene/ModelInstance.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"

namespace {

// Whether the hardware-light level lets a light node turn and move: 3 all,
// 2 types above 1, 1 types above 2, 0 none.
bool LevelMovesLight(uint32_t type) {
    switch (g_Config.UseHWLights) {
    case 3: return true;
    case 2: return type > 1;
    case 1: return type > 2;
    default: return false;
    }
}

}  // namespace

std::unique_ptr<CQ7Node> Q7Node_Make(int kind) {
    switch (kind) {
    case Q7NODE_PLAIN: return std::make_unique<CQ7Node>();
    case Q7NODE_MESH: return std::make_unique<CQ7MeshNode>();
    case Q7NODE_LIGHT: return std::make_unique<CQ7LightNode>();
    case Q7NODE_POLYLINE: return std::make_unique<CQ7PolylineNode>();
    // Particle and sound nodes share one class, so the kind is passed in to tell them apart later.
    case Q7NODE_PARTICLE:
    case Q7NODE_SOUND: return std::make_unique<CQ7EmitterNode>(kind);
    case Q7NODE_AXIS: return std::make_unique<CQ7AxisNode>();
    default: return nullptr;
    }
}

// The evaluated values overwrite the rest pose read from the file, so after a call position and
// rotation belong to the last time asked for.
void CQ7Node::Animate(float time) {
    if (!positionKeys.empty()) position = Q7Track_Position(positionKeys, time);
    if (!rotationKeys.empty()) rotation = Q7Track_Rotation(rotationKeys, time);
    visibility = Q7Track_Visibility(visibilityKeys, time);
}

void CQ7Node::ComputeMatrix(float time, const CQ7Matrix& parent, CQ7Matrix* out) {
    Animate(time);
    CQ7Matrix local;
    rotation.ToMatrix(&local);
    local.SetTranslation(position.x, position.y, position.z);
    Multiply(out, parent, local);
}

void CQ7Node::UpdateChildren(CQ7Shader* overrideShader, float time, CQ7InstanceState* state) {
    // The index moves past this node's boxes after the node has used them and before its children
    // look up theirs.
    if (state && !state->boxes.empty()) state->boxIndex += static_cast<uint32_t>(boxes.size());
    for (const std::unique_ptr<CQ7Node>& child : children) child->Update(world, overrideShader, time, state);
}

void CQ7Node::Update(const CQ7Matrix& parent, CQ7Shader* overrideShader, float time, CQ7InstanceState* state) {
    ComputeMatrix(time, parent, &world);
    UpdateChildren(overrideShader, time, state);
}

void CQ7Node::CollectBoxes(CQ7BBox* out, uint32_t* index, uint32_t capacity, const CQ7Matrix& parent, float time) {
    CQ7Matrix m;
    ComputeMatrix(time, parent, &m);
    for (const CQ7BBox& box : boxes) {
        if (*index >= capacity) return;
        Q7BBox_Transform(box, &out[(*index)++], m);
    }
    for (const std::unique_ptr<CQ7Node>& child : children) child->CollectBoxes(out, index, capacity, m, time);
}

void CQ7Node::Walk(const std::function<void(CQ7Node&)>& f) {
    f(*this);
    for (const std::unique_ptr<CQ7Node>& child : children) child->Walk(f);
}

CQ7MeshNode::~CQ7MeshNode() {
    for (int i = 0; i < submeshCount; ++i) submeshes[i].Release();
}

void CQ7MeshNode::Update(const CQ7Matrix& parent, CQ7Shader* overrideShader, float time, CQ7InstanceState* state) {
    ComputeMatrix(time, parent, &world);
    // A walk without a state still queues its meshes. When the pool is full the draw is dropped,
    // but the children are walked all the same.
    CQ7RenderInstance* r = !state || state->queueMeshes ? Q7RenderInstance_Alloc() : nullptr;
    if (r) {
        r->shaders = shaders.data();
        r->submeshes = submeshes.get();
        r->submeshCount = submeshCount;
        r->overrideShader = overrideShader;
        r->boxes = nullptr;
        r->boxCount = 0;
        const uint32_t count = static_cast<uint32_t>(boxes.size());
        // With boxIndex 5 and 3 own boxes the state needs at least 8 boxes. The record then points
        // into the state's vector, which must not be resized before the pool is drawn.
        if (state && state->boxesOfWalkedTree && count > 0 && state->boxIndex + count <= state->boxes.size()) {
            r->boxes = &state->boxes[state->boxIndex];
            r->boxCount = count;
        }
        Q7BBox_SetTransformed(&r->worldBox, Vec3(boxMin[0], boxMin[1], boxMin[2]), Vec3(boxMax[0], boxMax[1], boxMax[2]),
                              world);
        r->centre = Vec3(r->worldBox.centre[0], r->worldBox.centre[1], r->worldBox.centre[2]);
        r->radius = radius;
        // The view matrix is read here, so it must be set for the frame before the walk.
        Multiply(&r->modelView, g_mView, world);
        r->world = world;
        r->colour = 0;
    }
    UpdateChildren(overrideShader, time, state);
}

void CQ7LightNode::Update(const CQ7Matrix& parent, CQ7Shader* overrideShader, float time, CQ7InstanceState* state) {
    if (target && LevelMovesLight(type)) {
        // The target is not a child, so the walk itself would not evaluate its tracks.
        target->Animate(time);
        Vec3 d = target->position - position;
        d.Normalize();
        // The light shines along its local +X axis. Rotation keys, if it has some, replace this
        // turn when the base Update evaluates the tracks.
        rotation = Q7Quat_FromTo(Vec3(1.0f, 0.0f, 0.0f), d);
    }
    CQ7Node::Update(parent, overrideShader, time, state);
}
