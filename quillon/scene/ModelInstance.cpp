/*
 * Ties a placed model to its particle effects, sounds and lights, and queues its visible pieces
 * for drawing. SetModel creates one emitter per emitter node of the level 3 tree, in pre-order;
 * UpdateEmitters walks the same tree in the same order, so list position alone pairs node and
 * emitter. Render refreshes the cached bounds, walks the model and then moves the emitters.
 * Separately, a fixed pool of render instances is filled through Q7RenderInstance_Alloc, submitted
 * by Q7RenderInstance_DrawAll and emptied by Q7RenderInstance_ResetAll.
 */
#include "quillon/scene/ModelInstance.h"

#include <cmath>
#include <string>

#include "quillon/particles/Particles.h"
#include "quillon/render/Shader.h"
#include "quillon/scene/BenchBox.h"
#include "quillon/scene/BenchMath.h"
#include "quillon/scene/EffectClock.h"
#include "quillon/scene/Lights.h"
#include "quillon/scene/Model.h"
#include "quillon/scene/SoundShaders.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7GLState.h"

namespace {

// Slots are handed out in order and reused after a reset, so a pointer from Q7RenderInstance_Alloc
// is good only until Q7RenderInstance_ResetAll.
CQ7RenderInstance g_pool[Q7_RENDER_INSTANCES];
int g_poolCount = 0;

CQ7Matrix InstanceMatrix(const Vec3& position, const CQ7Quat& rotation) {
    CQ7Matrix m;
    rotation.ToMatrix(&m);
    m.SetTranslation(position.x, position.y, position.z);
    return m;
}

Vec3 Translation(const CQ7Matrix& m) { return Vec3(m.m[12], m.m[13], m.m[14]); }

Vec3 Centre(const CQ7BBox& b) { return Vec3(b.centre[0], b.centre[1], b.centre[2]); }

float HalfDiagonal(const CQ7BBox& b) {
    // Relies on corners 0 and 6 being opposite ends of the box. A difference of (6, 8, 0) gives 5.
    const Vec3 d(b.corners[6][0] - b.corners[0][0], b.corners[6][1] - b.corners[0][1], b.corners[6][2] - b.corners[0][2]);
    return d.Length() * 0.5f;
}

// The hardware-light level lets the instance move a light of this type:
// 1 type 3 only, 2 every type but 1, 3 all.
bool LevelMovesLight(uint32_t type) {
    switch (g_Config.UseHWLights) {
    case 1: return type == 3;
    case 2: return type != 1;
    case 3: return true;
    default: return false;
    }
}

// The nodes of one kind of the full-detail tree in pre-order.
template <typename F>
void ForEachOfKind(CQ7Model* model, int kind, F f) {
    CQ7NodeTree* tree = model ? model->GetLevel(3) : nullptr;
    if (!tree || !tree->root) return;
    tree->root->Walk([&](CQ7Node& n) {
        if (n.Kind() == kind) f(n);
    });
}

}  // namespace

bool CQ7InstanceState::Changed(const Vec3& p, const CQ7Quat& q, float t) const {
    // The comparison is with the stored pose, not the last one passed in, so slow drift is still
    // noticed: two steps of 0.00006 add up to 0.00012 and count as a move. Time has no tolerance.
    const bool moved = std::fabs(p.x - position.x) >= 0.0001f || std::fabs(p.y - position.y) >= 0.0001f ||
                       std::fabs(p.z - position.z) >= 0.0001f;
    const bool turned = std::fabs(q.x - rotation.x) > 0.0001f || std::fabs(q.y - rotation.y) > 0.0001f ||
                        std::fabs(q.z - rotation.z) > 0.0001f || std::fabs(q.w - rotation.w) > 0.0001f;
    return moved || turned || t != time;
}

void CQ7ModelInstance::StoreChange(const Vec3& p, const CQ7Quat& q, float t) {
    // Returning without storing keeps the reference pose fixed, which lets small steps add up in
    // Changed.
    if (!bounds.Changed(p, q, t)) return;
    bounds.position = p;
    bounds.rotation = q;
    bounds.time = t;
    // Bounds and boxes are rebuilt by different methods, so each has its own flag, and both must
    // fall when the pose changes.
    bounds.boundsValid = 0;
    bounds.boxesValid = 0;
}

void CQ7ModelInstance::SetModel(CQ7Model* m) {
    // Runs even when the same model is set again, so the old emitters are let go before new ones
    // are attached. The model's refCount is not touched here.
    Release();
    model = m;
    CQ7NodeTree* tree = model ? model->GetLevel(3) : nullptr;
    if (!tree) return;
    if (tree->particleCount) AttachParticles();
    if (tree->soundCount) AttachSounds();
    if (tree->lightCount) AttachLights();
}

void CQ7ModelInstance::AttachParticles() {
    ForEachOfKind(model, Q7NODE_PARTICLE, [this](CQ7Node& n) {
        CQ7ParticleEffect* effect = new CQ7ParticleEffect;
        g_ParticleManager.AttachEffect((n.name + ".part").c_str(), effect);
        effect->position = Vec3();
        // The effect stays in state 0 until UpdateEmitters gives it a real position and sets 1.
        // The instance does not delete it; Release just sets -1 and drops the pointer.
        effect->state = 0;
        g_ParticleManager.AddEffect(effect);
        effects.push_back(effect);
    });
}

void CQ7ModelInstance::AttachSounds() {
    ForEachOfKind(model, Q7NODE_SOUND, [this](CQ7Node& n) {
        CQ7SoundEmitter* emitter = g_SoundEmitters.Create(("sndshd\\" + n.name + ".sndshd").c_str());
        if (emitter) {
            emitter->position = Vec3();
            emitter->SetState(0);
        }
        // A null is stored too. Skipping it would shift the later entries and pair them with the
        // wrong nodes.
        emitters.push_back(emitter);
    });
}

void CQ7ModelInstance::AttachLights() {
    ForEachOfKind(model, Q7NODE_LIGHT, [this](CQ7Node& n) {
        const CQ7LightNode& node = static_cast<CQ7LightNode&>(n);
        const Vec3 at = Translation(node.world);
        Vec3 direction(0.0f, 0.0f, 1.0f);
        if (node.target) {
            // Points from the light to its target: a light at (0, 0, 2) with a target at (0, 0, 5)
            // gets (0, 0, 1). Without a target the direction stays on +z.
            direction = Translation(node.target->world) - at;
            direction.Normalize();
        }
        // Mode 0 and the permanent lifetime mean the light neither shrinks nor expires in
        // CQ7LightManager::Update; it lasts until Release.
        CQ7Light* light = g_LightManager.AddLight(at, direction, node.range, node.cone, node.cone, 0, node.type,
                                                  kQ7LightPermanent, node.colour, node.colour);
        if (light) light->ownedByInstance = 1;
        // Stored even when null, to keep step with the light nodes as for the sounds.
        lights.push_back(light);
    });
}

void CQ7ModelInstance::Release() {
    model = nullptr;
    // The box list must be emptied because UpdateBoxes sizes it only when empty; the next model
    // may have another box count.
    bounds.boxes.clear();
    bounds.boundsValid = bounds.boxesValid = 0;
    for (CQ7ParticleEffect* e : effects) e->state = -1;
    for (CQ7SoundEmitter* e : emitters)
        if (e) g_SoundEmitters.Release(e);
    for (CQ7Light* l : lights)
        if (l) g_LightManager.RemoveLight(l);
    effects.clear();
    emitters.clear();
    lights.clear();
}

void CQ7ModelInstance::UpdateBounds(const Vec3& position, const CQ7Quat& rotation, float time) {
    StoreChange(position, rotation, time);
    CQ7NodeTree* tree = model ? model->GetLevel(3) : nullptr;
    // While the pose is unchanged, the box from the earlier call is kept.
    if (bounds.boundsValid || !tree) return;
    Q7BBox_Transform(tree->worldBox, &bounds.worldBox, InstanceMatrix(position, rotation));
    bounds.centre = Centre(bounds.worldBox);
    bounds.boundsValid = 1;
}

void CQ7ModelInstance::UpdateBoxes(const Vec3& position, const CQ7Quat& rotation, float time) {
    CQ7NodeTree* tree = model ? model->GetLevel(3) : nullptr;
    if (!tree) return;
    // Sized once per model from the level 3 tree. A tree without boxes leaves the list empty, and
    // the method ends below without touching the bounds.
    if (bounds.boxes.empty()) bounds.boxes.resize(tree->boxTotal);
    StoreChange(position, rotation, time);
    if (bounds.boxes.empty() || bounds.boxesValid) return;
    // This stores the pose a second time, which changes nothing because the values now match, and
    // rebuilds the overall box if it is out of date.
    UpdateBounds(position, rotation, time);
    uint32_t index = 0;
    tree->root->CollectBoxes(bounds.boxes.data(), &index, static_cast<uint32_t>(bounds.boxes.size()),
                             InstanceMatrix(position, rotation), time);
    bounds.boxesValid = 1;
}

void CQ7ModelInstance::Render(const Vec3& position, const CQ7Quat& rotation, CQ7Shader* overrideShader, float time,
                              bool noLoop) {
    CQ7NodeTree* tree = model ? model->GetLevel(3) : nullptr;
    if (!tree) return;
    bool draw = true;
    if (!tree->animated) {
        // A static model uses time 0 throughout, so a running clock does not spoil its cached
        // bounds. It can be culled here as a whole; an animated model is always walked.
        UpdateBounds(position, rotation, 0.0f);
        draw = g_Frustum.SphereInside(bounds.centre, HalfDiagonal(bounds.worldBox));
        time = 0.0f;
    }
    if (draw) {
        // The boxes need the tree's own time, while model->Render takes the raw time because it
        // calls TreeTime itself for each tree it walks.
        UpdateBoxes(position, rotation, tree->animated ? tree->TreeTime(time, noLoop) : 0.0f);
        // Restarts the box count for the coming walk; otherwise it would go on from where the last
        // walk ended.
        bounds.boxIndex = 0;
        model->Render(InstanceMatrix(position, rotation), overrideShader, time, noLoop, &bounds);
    }
    if (!effects.empty() || !emitters.empty() || !lights.empty()) UpdateEmitters();
}

void CQ7ModelInstance::UpdateEmitters() {
    size_t particle = 0, sound = 0, light = 0;
    CQ7NodeTree* tree = model ? model->GetLevel(3) : nullptr;
    if (!tree || !tree->root) return;
    tree->root->Walk([&](CQ7Node& n) {
        const int kind = n.Kind();
        if (kind == Q7NODE_PARTICLE || kind == Q7NODE_SOUND) {
            const CQ7EmitterNode& e = static_cast<CQ7EmitterNode&>(n);
            Vec3 at, direction;
            // Offset and direction are in the node's space. The direction is transformed as a
            // vector, so the node's translation does not affect it.
            e.world.TransformPoint(e.offset, &at);
            e.world.TransformVector(e.direction, &direction);
            if (kind == Q7NODE_PARTICLE && particle < effects.size()) {
                CQ7ParticleEffect* effect = effects[particle++];
                effect->position = at;
                effect->direction = direction;
                effect->state = 1;
                effect->intensity = n.visibility;
            } else if (kind == Q7NODE_SOUND && sound < emitters.size()) {
                // The index moves on before the null test, so a missing emitter still uses up its
                // node.
                CQ7SoundEmitter* emitter = emitters[sound++];
                if (!emitter) return;
                emitter->clock = g_fEffectTime;
                emitter->position = at;
                emitter->direction = direction;
                // Starts an emitter still in the state AttachSounds gave it; one in any other
                // state keeps that state.
                if (emitter->state == 0) emitter->SetState(1);
                emitter->volumeFactor = n.visibility;
            }
        } else if (kind == Q7NODE_LIGHT && light < lights.size()) {
            CQ7Light* l = lights[light++];
            // The level is checked again on each call, so if the setting is lowered, an attached
            // light of a type no longer admitted stays where it was.
            if (l && LevelMovesLight(static_cast<CQ7LightNode&>(n).type)) l->position = Translation(n.world);
        }
    });
}

bool CQ7RenderInstance::IsVisible() const {
    // Cheap tests first: the sphere and the overall box reject most of what lies outside before
    // the single boxes are tried. Without a box list the overall box decides; with one, at least
    // one box must be in view.
    if (!g_Frustum.SphereInside(centre, radius) || !g_Frustum.BoxInside(worldBox)) return false;
    if (!boxes) return true;
    for (uint32_t i = 0; i < boxCount; ++i)
        if (g_Frustum.BoxInside(boxes[i])) return true;
    return false;
}

int CQ7RenderInstance::GatherLights(CQ7Light** out) const {
    int n = 0;
    // Reads the list made by CQ7LightManager::Update, so that must have run first. The output
    // needs room for Q7_ITEM_LIGHTS pointers, and when it fills up, the lights listed first win.
    for (int i = 0; i < g_LightManager.visibleCount && n < Q7_ITEM_LIGHTS; ++i) {
        CQ7Light* l = g_LightManager.visible[i];
        if (!l->Touches(centre, radius) || !Q7Light_InBox(*l, worldBox)) continue;
        // Without single boxes, touching the overall box is enough. With them, the light must
        // reach at least one, which rejects lights that only touch empty space between the parts.
        bool reaches = boxes == nullptr;
        for (uint32_t b = 0; b < boxCount && !reaches; ++b) reaches = Q7Light_InBox(*l, boxes[b]);
        if (reaches) out[n++] = l;
    }
    return n;
}

bool CQ7RenderInstance::PastFogEnd() const {
    const float fogEnd = g_GLState.fogEnd;
    Vec3 eye;
    g_mView.TransformPoint(centre, &eye);
    // A quick way out: no corner can lie deeper than the centre's depth plus the half diagonal.
    // With fog ending at 500, depth 480 and half diagonal 10 stop here; with 40 the sum is 520 and
    // the corners decide.
    if (-eye.z + HalfDiagonal(worldBox) <= fogEnd) return false;
    for (const float* corner : worldBox.corners) {
        g_mView.TransformPoint(Vec3(corner[0], corner[1], corner[2]), &eye);
        // One corner beyond the fog's end is enough, so the result does not mean that the whole
        // box is past it.
        if (-eye.z > fogEnd) return true;
    }
    return false;
}

void CQ7RenderInstance::Submit() const {
    if (!IsVisible()) return;
    CQ7Light* lights[Q7_ITEM_LIGHTS];
    // Lights and fog are worked out once per instance and shared by all its submeshes.
    const int lightCount = GatherLights(lights);
    const bool fog = PastFogEnd();
    for (int i = 0; i < submeshCount; ++i) {
        // An override replaces the shader of each submesh. Without one, a submesh whose shader is
        // null is not queued.
        CQ7Shader* shader = overrideShader ? overrideShader : shaders[i];
        if (shader) shader->AddDrawItem(&submeshes[i], modelView, world, colour, lights, lightCount, fog);
    }
}

CQ7RenderInstance* Q7RenderInstance_Alloc() {
    // When the pool is full the caller gets null and must do without the piece. A slot handed out
    // is first reset to defaults, since it may hold values from an earlier use.
    if (g_poolCount >= Q7_RENDER_INSTANCES) return nullptr;
    CQ7RenderInstance* r = &g_pool[g_poolCount++];
    *r = CQ7RenderInstance();
    return r;
}

void Q7RenderInstance_DrawAll() {
    // Must come before the submits, which read the visible list. Call it once per frame: each
    // update also ages one-frame lights, so a second would end them early.
    g_LightManager.Update();
    for (int i = 0; i < g_poolCount; ++i) g_pool[i].Submit();
}

// Only the count returns to 0; the old contents stay until a slot is handed out again.
void Q7RenderInstance_ResetAll() { g_poolCount = 0; }

int Q7RenderInstance_Count() { return g_poolCount; }

const CQ7RenderInstance* Q7RenderInstance_At(int i) { return i >= 0 && i < g_poolCount ? &g_pool[i] : nullptr; }
