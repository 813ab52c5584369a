/*
 * Simulates, sorts and draws particles kept in one fixed pool. The manager's Update steps the live
 * effects, an effect steps its systems, and a system ages the particles its ring points at before
 * it emits more. A ring entry, the particle's live flag, the system's liveCount and the manager's
 * inUse state the same fact and change together. Update also totals normalLive and postLive, which
 * tell Render what to draw and where to stop scanning the pool, so Update has to run first.
 */
#include <GL/gl.h>
#include <GL/glext.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "quillon/BenchGLState.h"
#include "quillon/particles/Particles.h"
#include "quillon/render/GpuPrograms.h"
#include "quillon/render/RenderState.h"
#include "quillon/render/RenderTargets.h"
#include "quillon/scene/BenchMath.h"
#include "quillon/scene/BenchQuat.h"
#include "quillon/scene/EffectClock.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7GLTable.h"
#include "engine/pictures/Q7TextureList.h"
#include "engine/scene/Q7Frustum.h"
#include "platform/random.h"

CQ7ParticleManager g_ParticleManager;

namespace {

constexpr float kPi = 3.14159265f;

// One signed draw: above -1 to 1.
float SignedRandom() { return 1.0f - 2.0f * Q7Particle_Random(); }

// (R s, R s, R s) with z taking the first draw, y the second, x the third.
Vec3 Jitter(float r) {
    // Separate statements pin the order of the draws; constructor arguments could be evaluated in
    // any order.
    Vec3 v;
    v.z = r * SignedRandom();
    v.y = r * SignedRandom();
    v.x = r * SignedRandom();
    return v;
}

uint8_t Channel(uint32_t colour, int shift) { return static_cast<uint8_t>(colour >> shift); }

struct NormalVertex {
    float x, y, z;
    uint32_t unused;
    float u, v;
    uint32_t colour;
};
// The first pair addresses the perturbation texture in fractions, the second the frame copy in
// window pixels. With no colour field, the current GL colour applies.
struct PostVertex {
    float x, y, z;
    uint32_t unused;
    float u0, v0, u1, v1;
};
static_assert(sizeof(NormalVertex) == 28 && sizeof(PostVertex) == 32, "particle vertex layouts");

// Both buffer bindings back to none, in GL and in the binding cache.
void UnbindBuffers() {
    if (!Q7VB_UseBufferObjects()) return;
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    Q7VB_ResetBindings();
}

// Draws `quads` quads from the shared quad index list starting at `first`,
// from its element buffer object when there is one.
void DrawQuads(int first, int quads) {
    // A draw past the end of the list is dropped whole, not shortened. The pool's 4069 particles
    // stay below the 4096 quads, whose highest vertex, 16383, fits a 16-bit index.
    if (quads <= 0 || !g_pQuadIndices || first + quads > kQ7QuadIndexQuads) return;
    const CQ7IndexBuffer& list = g_ParticleManager.quadIndices;
    const size_t offset = static_cast<size_t>(first) * 6;
    if (list.IsObject() && list.Size() > 0) {
        list.Bind();
        Q7GL_Table().DrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT,
                                  reinterpret_cast<const void*>(offset * sizeof(uint16_t)));
        return;
    }
    // With an element buffer still bound, GL would take the pointer below as an offset into that
    // buffer.
    UnbindBuffers();
    Q7GL_Table().DrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, g_pQuadIndices + offset);
}

}  // namespace

float Q7Particle_Random() { return static_cast<float>(platform::Rand()) / 32768.0f; }

// Alpha 255 gives 8 - 8 = 0 and 128 gives 8 - 4 = 4. Alpha below 32 would give 8, one column too
// many, so the cap makes it 7.
int Q7Particle_PostColumn(int alpha) { return std::min(8 - alpha * 8 / 255, 7); }

// Keys 0, 1, 0.5 with mid time 0.25 give 1 + 0.25 / 0.75 x -0.5 = 0.83 at t = 0.5. Particle
// updates pass t of at most 1, so a mid time of 1 never reaches the first division.
float Q7Particle_Curve3(float t, float start, float mid, float end, float midTime) {
    if (t > midTime) return mid + (t - midTime) / (1.0f - midTime) * (end - mid);
    if (midTime != 0.0f) return start + (mid - start) * t / midTime;
    return start;
}

// Puts qsort in ascending order. Keys must be finite: a NaN would compare as less from both sides,
// which is why CollectKeys replaces it with 0.
int Q7Particle_CompareDepth(const void* a, const void* b) {
    const float ka = static_cast<const CQ7DepthKey*>(a)->key, kb = static_cast<const CQ7DepthKey*>(b)->key;
    if (ka == kb) return 0;
    return ka > kb ? 1 : -1;
}

bool CQ7Particle::Update(CQ7ParticleSystem& system) {
    const CQ7ParticleParams& p = *system.params;
    const float now = g_fEffectTime, step = g_fEffectStep;
    if (!(life > 0.0f)) return false;
    const float t = (now - birthTime) / life;
    if (!(t <= 1.0f)) return false;
    // A ghost is an image left behind in a trail: it drifts with the forces alone and leaves no
    // further images.
    if (ghost) {
        position = position + p.forces * step;
    } else {
        // The curve scales the launch velocity, while the forces build up with age: a force of -1
        // adds -15 at age 0.5.
        const float k = Q7Particle_Curve3(t, p.velocityCurve[0], p.velocityCurve[1], p.velocityCurve[2], p.velocityCurve[3]);
        const float age = now - birthTime;
        const Vec3 next = position + (velocity * k + p.forces * (age * 30.0f)) * step;
        if (p.style == Q7_PARTICLE_STYLE_BLUR && now - lastTrail > p.timeUpdateOldPos) {
            // The copy carries on as the moving particle and this one stays behind as the ghost.
            // So lastTrail is set before the copy, to make the copy wait a full interval, and
            // ghost after it, to keep the copy moving. Both share birthTime and life, so a whole
            // trail expires together.
            if (CQ7Particle* trail = system.AllocParticle()) {
                lastTrail = now;
                trail->CopyFrom(*this);
                trail->position = next;
                ghost = 1;
            }
        } else {
            position = next;
        }
    }
    auto channel = [&](int shift) {
        return Q7Particle_Curve3(t, Channel(p.startColor, shift), Channel(p.midColor, shift), Channel(p.endColor, shift),
                                 p.midColorTime) / 255.0f;
    };
    const float alpha = Q7Particle_Curve3(t, p.alphaCurve[0], p.alphaCurve[1], p.alphaCurve[2], p.alphaCurve[3]);
    colour = Q7GL_PackColor(channel(0), channel(8), channel(16), alpha);
    size = Q7Particle_Curve3(t, p.sizeCurve[0], p.sizeCurve[1], p.sizeCurve[2], p.sizeCurve[3]) * (p.size + randomSize);
    // Spin adds up from step to step, as the curve gives a rate. Its unit is the half turn, since
    // drawing multiplies it by pi.
    spin += Q7Particle_Curve3(t, p.spinCurve[0], p.spinCurve[1], p.spinCurve[2], p.spinCurve[3]) * (p.spin + randomSpin) * step;
    return true;
}

CQ7ParticleSystem::CQ7ParticleSystem(bool definition) {
    if (!definition) ring.assign(Q7_PARTICLE_RING, nullptr);
}

// Clearing the ring writes to pool particles, so the pool must still exist here. Live systems
// borrow their definition's params and must not delete them.
CQ7ParticleSystem::~CQ7ParticleSystem() {
    ClearRing();
    if (ownsParams) delete params;
}

// Takes a pool particle, then the next empty ring slot from the cursor on. The particle is marked
// live only once it has a slot, so giving up in between leaks nothing.
CQ7Particle* CQ7ParticleSystem::AllocParticle() {
    if (ring.empty() || liveCount >= Q7_PARTICLE_RING) return nullptr;
    CQ7Particle* particle = g_ParticleManager.AllocParticle();
    if (!particle) return nullptr;
    for (int looked = 0; looked < Q7_PARTICLE_RING; ++looked) {
        const uint32_t slot = cursor;
        cursor = (cursor + 1) % Q7_PARTICLE_RING;
        if (ring[slot]) continue;
        ring[slot] = particle;
        ++liveCount;
        ++g_ParticleManager.inUse;
        particle->live = 1;
        return particle;
    }
    return nullptr;
}

void CQ7ParticleSystem::ClearRing() {
    for (CQ7Particle*& particle : ring) {
        if (!particle) continue;
        particle->live = 0;
        particle = nullptr;
        // inUse is unsigned; going below 0 would wrap and make the pool look full.
        if (g_ParticleManager.inUse > 0) --g_ParticleManager.inUse;
    }
    liveCount = 0;
    cursor = 0;
    lastEmission = 0;
    startTime = 0;
}

// Draws random numbers for position, speed, size, spin and life in that order, skipping position,
// size and spin when their range is not positive. A moved or added draw changes the values that
// follow it.
void CQ7ParticleSystem::Spawn(const Vec3& at, const Vec3& direction, float intensity) {
    CQ7Particle* particle = AllocParticle();
    if (!particle) return;
    const CQ7ParticleParams& p = *params;
    const float now = g_fEffectTime;
    CQ7Particle& q = *particle;
    q.position = p.randPosition > 0.0f ? at + Jitter(p.randPosition) : at;
    q.birthTime = q.lastTrail = now;
    const float speed = p.randPower * Q7Particle_Random() + p.power;
    q.velocity = direction * (speed * intensity);
    q.sheetIndex = p.particleGfx;
    q.size = p.sizeCurve[0];
    q.blend = static_cast<uint32_t>(p.blendSource) << 16 | static_cast<uint32_t>(p.blendDestination);
    q.randomSize = p.randSize > 0.0f ? Q7Particle_Random() * p.randSize : 0.0f;
    q.randomSpin = p.randSpin > 0.0f ? Q7Particle_Random() * p.randSpin : 0.0f;
    q.spin = 0.0f;
    q.colour = p.startColor;
    q.life = Q7Particle_Random() * p.randLifetime + p.lifetime;
    q.ghost = 0;
    q.postEffect = p.postEffect;
    q.perpendicular = p.perpendicular ? 1 : 0;
    if (!q.perpendicular) return;
    const Vec3& d = direction;
    // Finds a vector at right angles to the direction by zeroing the smallest component and
    // swapping the other two with one sign changed. For (0.1, 0.9, 0.4) axisA is (0, -0.4, 0.9),
    // and the dot product is -0.36 + 0.36 = 0.
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax < ay && ax < az)
        q.axisA = Vec3(0.0f, -d.z, d.y);
    else if (ax > ay && ay < az)
        q.axisA = Vec3(d.z, 0.0f, -d.x);
    else
        q.axisA = Vec3(-d.y, d.x, 0.0f);
    q.axisB = d.Cross(q.axisA);
}

void CQ7ParticleSystem::Update(const Vec3& at, const Vec3& direction, float intensity) {
    // Ageing comes before the emission checks, so a system that may not emit still lets its
    // particles run out, and slots freed here serve the emission below.
    if (liveCount > 0) {
        // A blur particle may fill another slot during this walk. The ring keeps its length, so
        // the reference stays valid.
        for (CQ7Particle*& particle : ring) {
            if (!particle || particle->Update(*this)) continue;
            particle->live = 0;
            particle = nullptr;
            --liveCount;
            if (g_ParticleManager.inUse > 0) --g_ParticleManager.inUse;
        }
    }
    const CQ7ParticleParams& p = *params;
    const float now = g_fEffectTime;
    const float elapsed = now - startTime;
    if (!(elapsed >= p.startTime && elapsed <= p.finalTime) || !active || liveCount >= Q7_PARTICLE_RING) return;
    // bornRate is an interval: with 0.1 and intensity 0.5, more than 0.2 of effect time must have
    // passed since the last emission. The random part is drawn again at each check, and time
    // missed is not made up.
    const float r = p.randBornRate != 0.0f ? Q7Particle_Random() * p.randBornRate : 0.0f;
    // A released or far effect (intensity 0) never emits, whatever the rate.
    if (!(intensity > 0.0f) || !(p.bornRate + r < (now - lastEmission) * intensity)) return;
    lastEmission = now;
    CQ7Quat turn;
    if (p.radial) turn = Q7Quat_FromTo(Vec3(0.0f, 1.0f, 0.0f), direction);
    const int n = p.numPartBorn;
    const Vec3 origin = at + p.position;
    for (int j = 0; j < n; ++j) {
        Vec3 d = direction;
        if (p.radial) {
            // Each particle has its own sector, shifted at random by up to half a sector: four
            // particles stand 90 degrees apart and move by at most 45.
            const float a = static_cast<float>(j) * 2.0f * kPi / static_cast<float>(n) +
                            (kPi / static_cast<float>(n)) * (2.0f * Q7Particle_Random() - 1.0f);
            float e = p.angleRadial;
            if (p.randAngleRadial != 0.0f) e += Q7Particle_Random() * p.randAngleRadial;
            e *= kPi / 180.0f;
            // e is the angle out of the plane across the direction: 0 sprays flat, 90 degrees goes
            // straight along it.
            d = Vec3(std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
            Q7Quat_RotateVector(turn, &d);
        } else if (p.randDirection > 0.0f) {
            d = direction + Jitter(p.randDirection);
        }
        const uint32_t before = liveCount;
        Spawn(origin, d, intensity);
        // A spawn that finds no slot ends the emission (a huge count would
        // otherwise loop for nothing).
        if (liveCount == before) break;
    }
}

void CQ7ParticleEffect::Update() {
    liveCount = 0;
    if (state == 0) return;
    // Update only ever lowers the intensity to 0, so an effect coming back into range emits again
    // only after the intensity is set from outside.
    if (state == -1)
        intensity = 0.0f;
    else if ((g_CameraFrame.eye - position).Length() > kQ7ParticleEmitDistance)
        intensity = 0.0f;
    for (const std::unique_ptr<CQ7ParticleSystem>& s : systems) {
        // With the option off these systems are neither aged nor counted, so a released effect
        // that has no others is removed at once.
        if (s->params->postEffect && !g_Config.FXPostPerturb) continue;
        s->Update(position, direction, intensity);
        (s->params->postEffect ? g_ParticleManager.postLive : g_ParticleManager.normalLive) += s->liveCount;
        liveCount += static_cast<int32_t>(s->liveCount);
    }
}

void CQ7ParticleEffect::Free() { systems.clear(); }

CQ7ParticleManager::~CQ7ParticleManager() { FreeAll(); }

// Resumes the search where the last one ended. The particle is not reserved: the caller must set
// live and raise inUse, or it can be handed out again.
CQ7Particle* CQ7ParticleManager::AllocParticle() {
    if (pool.empty() || inUse >= Q7_PARTICLE_POOL) return nullptr;
    for (size_t looked = 0; looked < pool.size(); ++looked) {
        CQ7Particle* p = &pool[cursor];
        cursor = (cursor + 1) % static_cast<uint32_t>(pool.size());
        if (!p->live) return p;
    }
    return nullptr;
}

// The live systems point at the definition's params, so the definitions must outlive them. Systems
// are appended, so attaching twice gives two sets.
void CQ7ParticleManager::AttachEffect(const char* definitionName, CQ7ParticleEffect* effect) {
    for (const std::unique_ptr<CQ7ParticleEffect>& d : definitions) {
        if (!definitionName || strcasecmp(d->name.c_str(), definitionName) != 0) continue;
        for (const std::unique_ptr<CQ7ParticleSystem>& s : d->systems) {
            std::unique_ptr<CQ7ParticleSystem> live = std::make_unique<CQ7ParticleSystem>(false);
            live->params = s->params;
            live->startTime = g_fEffectTime;
            live->name = s->name;
            effect->systems.push_back(std::move(live));
        }
        effect->SetNames(d->name.c_str(), d->fileName.c_str());
        return;
    }
}

// Takes ownership. Update deletes a released effect once its particles are gone, so no pointer to
// it may be used after that.
void CQ7ParticleManager::AddEffect(CQ7ParticleEffect* effect) { effects.emplace_back(effect); }

void CQ7ParticleManager::Update() {
    normalLive = postLive = 0;
    // After an erase the next effect sits at i, so i stays. Erasing keeps the order, and with it
    // the order of the random draws.
    for (size_t i = 0; i < effects.size();) {
        CQ7ParticleEffect* e = effects[i].get();
        e->Update();
        if (e->state == -1 && e->liveCount == 0)
            effects.erase(effects.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

CQ7SheetRect CQ7ParticleManager::RectOf(int index) const {
    if (rectCount <= 0) return CQ7SheetRect();
    return rects[index >= 0 && index < rectCount ? index : 0];
}

// keys is indexed, not grown, so it must already have room. The scan stops after `live` particles
// of this kind, culled ones included, so a count that is too low would leave particles out.
int CQ7ParticleManager::CollectKeys(bool post, uint32_t live) {
    int n = 0;
    uint32_t seen = 0;
    for (size_t i = 0; i < pool.size() && seen < live; ++i) {
        const CQ7Particle& p = pool[i];
        if (!p.live || (p.postEffect != 0) != post) continue;
        ++seen;
        float key = 0.0f;
        if (post) {
            key = static_cast<float>(p.colour >> 24) / 255.0f;
        } else {
            if (!g_Frustum.SphereInside(p.position, p.size)) continue;
            Vec3 eye;
            g_mView.TransformPoint(p.position, &eye);
            // In GL's usual eye space points ahead have negative z, so ascending keys put the
            // farthest first, as blending needs.
            key = eye.z;
        }
        if (!std::isfinite(key)) key = 0.0f;
        keys[static_cast<size_t>(n++)] = {static_cast<int32_t>(i), key};
    }
    std::qsort(keys.data(), static_cast<size_t>(n), sizeof(CQ7DepthKey), Q7Particle_CompareDepth);
    return n;
}

void CQ7ParticleManager::Render(int pass) {
    if (pass != 0) {
        Q7GL_SetColor(0xFFFFFFFFu);
        RenderPost();
        return;
    }
    if (!sheet) return;
    if (normalLive != 0) RenderNormal();
    // Drawing with a colour array leaves GL's current colour undefined.
    Q7GL_SetColor(0xFFFFFFFFu);
}

// Culling is off because a perpendicular quad may show the camera its back. Depth writes are off
// so that overlapping quads do not cut each other out.
void CQ7ParticleManager::BeginNormal() {
    Q7GL_DepthWriteOff();
    Q7GL_DisableLighting();
    Q7GL_DisableAlphaTest();
    Q7GL_SetActiveTexture(0);
    Q7GL_EnableCulling(false);
    Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
    Q7GL_DisableNormalArray();
    Q7GL_BindTextureObject(sheet);
}

void CQ7ParticleManager::RenderNormal() {
    const int n = CollectKeys(false, normalLive);
    BeginNormal();
    if (n == 0) return;
    NormalVertex* v = static_cast<NormalVertex*>(normalQuads.MapBuffer(n * 4 * static_cast<int>(sizeof(NormalVertex))));
    if (!v) return;
    static const float kCorner[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int k = 0; k < n; ++k) {
        const CQ7Particle& p = pool[static_cast<size_t>(keys[static_cast<size_t>(k)].index)];
        const CQ7SheetRect r = RectOf(p.sheetIndex);
        const float uv[4][2] = {{r.u0, r.v0}, {r.u0, r.v1}, {r.u1, r.v1}, {r.u1, r.v0}};
        const Vec3 right = p.perpendicular ? p.axisA : g_CameraFrame.side;
        const Vec3 up = p.perpendicular ? p.axisB : g_CameraFrame.up;
        const float c = std::cos(p.spin * kPi), s = std::sin(p.spin * kPi);
        for (int i = 0; i < 4; ++i) {
            const float x = kCorner[i][0] * p.size, y = kCorner[i][1] * p.size;
            const Vec3 at = p.position + right * (x * c - y * s) + up * (x * s + y * c);
            v[k * 4 + i] = {at.x, at.y, at.z, 0, uv[i][0], uv[i][1], p.colour};
        }
    }
    normalQuads.UnmapBuffer();
    normalQuads.SetClientArrays();
    int first = 0;
    // Only neighbours in the sorted list share a draw, as wider grouping would break the depth
    // order. Blends A A B A make three draws: quads 0 and 1, quad 2, quad 3.
    while (first < n) {
        const uint32_t blend = pool[static_cast<size_t>(keys[static_cast<size_t>(first)].index)].blend;
        int end = first + 1;
        while (end < n && pool[static_cast<size_t>(keys[static_cast<size_t>(end)].index)].blend == blend) ++end;
        Q7GL_SetBlendFunc(static_cast<int>(blend >> 16), static_cast<int>(blend & 0xFFFF));
        DrawQuads(first, end - first);
        first = end;
    }
    UnbindBuffers();
    Q7GL_DisableColorArray();
}

void CQ7ParticleManager::WarmUp() {
    if (!sheet) return;
    std::vector<uint32_t> blends;
    for (const std::unique_ptr<CQ7ParticleEffect>& d : definitions)
        for (const std::unique_ptr<CQ7ParticleSystem>& s : d->systems) {
            if (!s->params || s->params->postEffect) continue;
            const uint32_t blend = static_cast<uint32_t>(s->params->blendSource) << 16 |
                                   static_cast<uint32_t>(s->params->blendDestination);
            if (std::find(blends.begin(), blends.end(), blend) == blends.end()) blends.push_back(blend);
        }
    if (blends.empty()) return;
    BeginNormal();
    // Quad k belongs to blend k, so the draws below differ in blend state alone.
    const int bytes = static_cast<int>(blends.size()) * 4 * static_cast<int>(sizeof(NormalVertex));
    NormalVertex* v = static_cast<NormalVertex*>(normalQuads.MapBuffer(bytes));
    if (!v) return;
    static const float kCorner[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (size_t k = 0; k < blends.size(); ++k)
        for (int i = 0; i < 4; ++i) v[k * 4 + i] = {kCorner[i][0], kCorner[i][1], 0.0f, 0, 0.0f, 0.0f, 0xFFFFFFFFu};
    normalQuads.UnmapBuffer();
    normalQuads.SetClientArrays();
    for (size_t k = 0; k < blends.size(); ++k) {
        Q7GL_SetBlendFunc(static_cast<int>(blends[k] >> 16), static_cast<int>(blends[k] & 0xFFFF));
        DrawQuads(static_cast<int>(k), 1);
    }
    UnbindBuffers();
    Q7GL_DisableColorArray();
    Q7GL_SetColor(0xFFFFFFFFu);
}

void CQ7ParticleManager::RenderPost() {
    const bool program = (g_bGL_NV_texture_shader && g_Programs.tsParticle2FX) || g_Programs.fpTextShadOffset2D.name;
    if (postLive == 0 || !perturbation || !g_Config.FXPostPerturb || !program || !g_ScreenCopy.texture) return;
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float w = static_cast<float>(viewport[2] / 2), h = static_cast<float>(viewport[3] / 2);
    // Takes clip space to window pixels, the unit in which a rectangle texture is addressed. In a
    // viewport 800 wide w is 400, so x = 0.5 after the divide lands on 400 x 0.5 + 400 = 600.
    CQ7Matrix window;
    window.m[0] = w;
    window.m[5] = h;
    window.m[10] = 0.0f;
    window.m[12] = w;
    window.m[13] = h;
    window.PostMultiply(g_mViewProj);
    const int n = CollectKeys(true, postLive);
    if (n == 0) return;
    const bool fog = g_GLState.fog != 0;
    Q7GL_EnableFog(false);
    Q7GL_DepthWriteOff();
    Q7GL_DisableLighting();
    Q7GL_DisableAlphaTest();
    // Without blending a later quad replaces an earlier one. The keys ascend by alpha, so the
    // strongest particle ends on top.
    Q7GL_DisableBlend();
    PostVertex* v = static_cast<PostVertex*>(postQuads.MapBuffer(n * 4 * static_cast<int>(sizeof(PostVertex))));
    if (!v) {
        Q7GL_EnableFog(fog);
        return;
    }
    const float pw = static_cast<float>(std::max(perturbation->m_iWidth, 1));
    const float ph = static_cast<float>(std::max(perturbation->m_iHeight, 1));
    for (int k = 0; k < n; ++k) {
        const CQ7Particle& p = pool[static_cast<size_t>(keys[static_cast<size_t>(k)].index)];
        const int alpha = static_cast<int>(p.colour >> 24);
        // Cells are 64 texels square. In a texture 512 wide alpha 128 picks column 4, so u runs
        // from 0.5 to 0.625.
        const int column = Q7Particle_PostColumn(alpha), row = p.sheetIndex;
        const float u0 = 64.0f * static_cast<float>(column) / pw, u1 = (64.0f * static_cast<float>(column) + 64.0f) / pw;
        const float v0 = 64.0f * static_cast<float>(row) / ph, v1 = (64.0f * static_cast<float>(row) + 64.0f) / ph;
        const float uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
        const Vec3 r = g_CameraFrame.side * p.size, u = g_CameraFrame.up * p.size;
        // Post quads face the camera and ignore spin. The corners start at the lower right, so u
        // grows towards the left.
        const Vec3 corners[4] = {p.position + r - u, p.position + r + u, p.position - r + u, p.position - r - u};
        for (int i = 0; i < 4; ++i) {
            float s[4];
            Q7Mat_TransformPoint4(window, corners[i], s);
            const float inv = s[3] != 0.0f ? 1.0f / s[3] : 0.0f;
            v[k * 4 + i] = {corners[i].x, corners[i].y, corners[i].z, 0, uv[i][0], uv[i][1], s[0] * inv, s[1] * inv};
        }
    }
    postQuads.UnmapBuffer();
    postQuads.SetClientArrays();
    Q7GL_SetActiveTexture(0);
    Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
    Q7GL_BindTextureObject(perturbation);
    Q7GL_SetActiveTexture(1);
    Q7GL_SetTextureMode(Q7_TEXTARGET_RECT);
    Q7GL_BindTexture(GL_TEXTURE_RECTANGLE_ARB, static_cast<int>(g_ScreenCopy.texture));
    Q7GL_EnableFragmentProgram(true);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, g_Programs.fpTextShadOffset2D.name);
    DrawQuads(0, n);
    UnbindBuffers();
    Q7GL_EnableFragmentProgram(false);
    // Acts on unit 1, which is still active, so it must come before the switch back to unit 0.
    Q7GL_SetTextureMode(0);
    Q7GL_DisableTexCoordArray(1);
    Q7GL_SetActiveTexture(0);
    Q7GL_SetClientTexture(0);
    Q7GL_EnableFog(fog);
}

void CQ7ParticleManager::FreeAll() {
    // Effects go first, because their systems clear the live flags of pool particles as they are
    // destroyed.
    effects.clear();
    definitions.clear();
    if (sheet) Q7Txtr_Release(sheet);
    if (perturbation) Q7Txtr_Release(perturbation);
    sheet = perturbation = nullptr;
    pool.clear();
    pool.shrink_to_fit();
    keys.clear();
    keys.shrink_to_fit();
    inUse = cursor = 0;
    normalLive = postLive = 0;
    rectCount = 0;
    normalQuads.Release();
    postQuads.Release();
    quadIndices.Release();
}
