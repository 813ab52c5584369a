#pragma once
// A model placed in the scene: position, rotation and clock, cached bounds
// and oriented boxes, frustum culling, the walk of its chosen detail level,
// and the effects of its emitter nodes (a particle effect per particle
// node, a sound emitter per sound node, a dynamic light per light node),
// moved with their nodes each frame. Mesh nodes queue render instances in a
// per-frame pool of 1000; after the walk the pool is culled, lit and handed
// to the material queue.
#include <cstdint>
#include <vector>

#include "engine/math/Q7BBox.h"
#include "engine/math/Q7Matrix.h"
#include "engine/math/Q7Quat.h"

class CQ7Model;
class CQ7Shader;
class CQ7SubMesh;
class CQ7Light;
class CQ7ParticleEffect;
class CQ7SoundEmitter;

enum { Q7_RENDER_INSTANCES = 1000 };

// The bounds state of an instance, which the walk of its tree also reads.
struct CQ7InstanceState {
    float time = 0.0f;
    Vec3 position;
    CQ7Quat rotation;
    Vec3 centre;
    CQ7BBox worldBox;
    std::vector<CQ7BBox> boxes;  // one per box of the full-detail tree
    uint8_t boundsValid = 0;
    uint8_t boxesValid = 0;
    uint32_t boxIndex = 0;       // running index of the walk
    // The walk's nodes own the boxes collected (the full-detail tree).
    uint8_t boxesOfWalkedTree = 0;
    // Mesh nodes queue render instances (off for a walk that only moves
    // the emitters).
    uint8_t queueMeshes = 1;
    // Whether a position component moved by 0.0001 or more, a rotation
    // component by more than 0.0001, or the time at all.
    bool Changed(const Vec3& position, const CQ7Quat& rotation, float time) const;
};

class CQ7ModelInstance {
public:
    CQ7ModelInstance() = default;
    ~CQ7ModelInstance() { Release(); }
    CQ7ModelInstance(const CQ7ModelInstance&) = delete;
    CQ7ModelInstance& operator=(const CQ7ModelInstance&) = delete;

    // Releases the old bindings, stores the model and attaches the effects of
    // its full-detail tree's emitter, sound and light nodes.
    void SetModel(CQ7Model* model);
    // Culls (still trees only), walks the chosen level at the tree time and
    // moves the effects.
    void Render(const Vec3& position, const CQ7Quat& rotation, CQ7Shader* overrideShader, float time, bool noLoop);
    // Unbinds the model: effects released, emitters freed, lights removed.
    void Release();
    void UpdateBounds(const Vec3& position, const CQ7Quat& rotation, float time);
    void UpdateBoxes(const Vec3& position, const CQ7Quat& rotation, float time);
    // Places effects, emitters and lights at their nodes (pre-order).
    void UpdateEmitters();

    CQ7Model* model = nullptr;
    std::vector<CQ7ParticleEffect*> effects;
    std::vector<CQ7SoundEmitter*> emitters;
    std::vector<CQ7Light*> lights;  // one slot per light node; null when refused
    CQ7InstanceState bounds;

private:
    void StoreChange(const Vec3& position, const CQ7Quat& rotation, float time);
    void AttachParticles();
    void AttachSounds();
    void AttachLights();
};

// One queued mesh draw of a frame.
struct CQ7RenderInstance {
    CQ7Shader* const* shaders = nullptr;
    CQ7SubMesh* submeshes = nullptr;
    int32_t submeshCount = 0;
    const CQ7BBox* boxes = nullptr;  // the node's oriented boxes, none when null
    uint32_t boxCount = 0;
    CQ7BBox worldBox;
    Vec3 centre;
    float radius = 0.0f;
    CQ7Matrix modelView;
    CQ7Matrix world;
    CQ7Shader* overrideShader = nullptr;
    uint32_t colour = 0;

    // Sphere and world box in the frustum, and one of its boxes when it has.
    bool IsVisible() const;
    // Up to 7 of the frame's visible lights that reach it; the count.
    int GatherLights(CQ7Light** out) const;
    // Whether part of it lies beyond the fog's end.
    bool PastFogEnd() const;
    void Submit() const;
};

// The next free record, or null when 1000 are in use.
CQ7RenderInstance* Q7RenderInstance_Alloc();
// The light table's update, then every record in allocation order.
void Q7RenderInstance_DrawAll();
void Q7RenderInstance_ResetAll();
int Q7RenderInstance_Count();
const CQ7RenderInstance* Q7RenderInstance_At(int i);
