#pragma once
// The particle system: one manager with a fixed pool of 4069 particles, the
// effect definitions read at start-up (a definition per file, a system per
// SYSTEM block) and the live effects that model instances attach to their
// particle emitter nodes. Each drawn frame the manager updates every live
// effect (emission, motion, curves) and draws the normal particles
// depth-sorted, then the post-effect particles over a copy of the frame.
// Random numbers come from the program's one generator (platform/random.h),
// in a fixed order of draws.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/Q7VertexBuffer.h"
#include "engine/math/Q7Vec3.h"

class CQ7ResFile;
class CQ7Textura;
class CQ7ParticleSystem;

enum {
    Q7_PARTICLE_POOL = 4069,
    Q7_PARTICLE_RING = 256,
    Q7_PARTICLE_RECTS = 32,
    Q7_PARTICLE_STYLE_BLUR = 2,
};
// Effects farther than this from the camera emit nothing.
constexpr float kQ7ParticleEmitDistance = 3000.0f;
constexpr int kQ7QuadIndexQuads = 4096;  // quads in the shared quad index list

// The values of one SYSTEM block (defaults as SetDefaults leaves them).
struct CQ7ParticleParams {
    void SetDefaults();
    // Reads key lines up to a line beginning "}" or the end of the file.
    void Parse(CQ7ParticleSystem* system, CQ7ResFile* file);

    Vec3 position, direction, forces;
    float power = 0, randPower = 0;  // stored x 30
    float bornRate = 0, randBornRate = 0;
    float startTime = 0, finalTime = 0;
    float activity[4] = {};          // read, not used
    int32_t particleGfx = 0;
    float lifetime = 0, randLifetime = 0;
    float spin = 0, randSpin = 0;
    float spinCurve[4] = {};         // start, mid, end, mid time
    float alphaCurve[4] = {};
    float velocityCurve[4] = {};
    float size = 0, randSize = 0;
    float sizeCurve[4] = {};
    uint32_t startColor = 0, midColor = 0, endColor = 0;  // red in the low byte, alpha 255
    float midColorTime = 0;
    float randPosition = 0, randDirection = 0;
    int32_t blendSource = 0, blendDestination = 0;
    uint8_t postEffect = 0;
    int32_t numPartBorn = 1;
    int32_t perpendicular = 0;
    int32_t style = 0;               // 0 NORMAL, 1 ESTELA, 2 BLUR, 3 TAIL
    int32_t numOldPos = 0;           // read, not used
    float timeUpdateOldPos = 0.05f;
    int32_t radial = 0;
    float angleRadial = 0, randAngleRadial = 0;  // degrees
};

struct CQ7Particle {
    Vec3 position, velocity, axisA, axisB;
    float birthTime = 0, life = 0, size = 0, randomSize = 0, spin = 0, randomSpin = 0, lastTrail = 0;
    uint32_t colour = 0;
    uint32_t blend = 0;  // source << 16 | destination
    int32_t sheetIndex = 0;
    uint8_t ghost = 0, live = 0, postEffect = 0, perpendicular = 0;

    // One step of the system's curves and motion; false when the life is over.
    bool Update(CQ7ParticleSystem& system);
    void CopyFrom(const CQ7Particle& other) { *this = other; }
};

class CQ7ParticleSystem {
public:
    // A definition (no ring) or a live system sharing a definition's values.
    explicit CQ7ParticleSystem(bool definition);
    ~CQ7ParticleSystem();
    CQ7ParticleSystem(const CQ7ParticleSystem&) = delete;
    CQ7ParticleSystem& operator=(const CQ7ParticleSystem&) = delete;

    // Its own values, parsed from one block body.
    void ReadParams(CQ7ResFile* file);
    // Ages the ring's particles, then emits when due.
    void Update(const Vec3& position, const Vec3& direction, float intensity);
    void Spawn(const Vec3& position, const Vec3& direction, float intensity);
    // A pool particle placed in the ring, null when the ring or pool is full.
    CQ7Particle* AllocParticle();
    // Every ring particle back to the pool; counts and times to 0.
    void ClearRing();
    void SetName(const char* text) { name = text ? text : ""; }

    const CQ7ParticleParams* params = nullptr;
    uint8_t ownsParams = 0;
    std::vector<CQ7Particle*> ring;  // 256 slots; empty for a definition
    uint8_t active = 1;
    float startTime = 0;
    uint32_t liveCount = 0;
    float lastEmission = 0;
    uint32_t cursor = 0;
    std::string name;
};

class CQ7ParticleEffect {
public:
    CQ7ParticleEffect() = default;
    ~CQ7ParticleEffect() { Free(); }
    CQ7ParticleEffect(const CQ7ParticleEffect&) = delete;
    CQ7ParticleEffect& operator=(const CQ7ParticleEffect&) = delete;

    // Reads the SYSTEM blocks of a definition file; their number.
    int ReadFile(const char* archive, const char* fileName);
    // One frame: the systems at the effect's place and intensity (none
    // beyond the emitting distance, none once released).
    void Update();
    void Free();
    void SetNames(const char* name, const char* fileName);

    std::string name, fileName;
    std::vector<std::unique_ptr<CQ7ParticleSystem>> systems;
    int32_t state = 1;  // 0 not placed yet, 1 placed, -1 released
    float intensity = 1.0f;
    int32_t liveCount = 0;
    Vec3 position, direction;
};

// A sheet rectangle: texture coordinates and its size in pixels.
struct CQ7SheetRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1, width = 0, height = 0;
};

// The key of one particle in the depth sort.
struct CQ7DepthKey {
    int32_t index;
    float key;
};

class CQ7ParticleManager {
public:
    CQ7ParticleManager() = default;
    ~CQ7ParticleManager();
    CQ7ParticleManager(const CQ7ParticleManager&) = delete;
    CQ7ParticleManager& operator=(const CQ7ParticleManager&) = delete;

    // Makes the pool, then reads the graphics file (perturbation texture,
    // sheet texture, rectangles) and makes the two stream vertex buffers.
    void LoadGfx(const char* archive, const char* fileName);
    // Reads the list and each definition file it names.
    void LoadDefinitions(const char* archive, const char* listName);
    // Gives a live effect one live system per system of the named
    // definition (without case); none when there is no such definition.
    void AttachEffect(const char* definitionName, CQ7ParticleEffect* effect);
    // A live effect joins the list the manager updates, draws and frees.
    void AddEffect(CQ7ParticleEffect* effect);
    void Update();
    // Pass 0 the normal particles, any other the post-effect particles.
    void Render(int pass);
    // One small quad of the sheet for each blend of the definitions' plain
    // systems, in the state the particles are drawn with (a warm-up draw
    // that is cleared away).
    void WarmUp();
    void FreeAll();
    CQ7Particle* AllocParticle();
    // The rectangle a sheet index draws with: rectangle 0 for an index out
    // of range, the whole sheet without rectangles.
    CQ7SheetRect RectOf(int sheetIndex) const;

    std::vector<std::unique_ptr<CQ7ParticleEffect>> effects;
    std::vector<std::unique_ptr<CQ7ParticleEffect>> definitions;
    std::vector<CQ7Particle> pool;
    uint32_t inUse = 0;
    uint32_t cursor = 0;
    CQ7SheetRect rects[Q7_PARTICLE_RECTS];
    int32_t rectCount = 0;
    CQ7Textura* sheet = nullptr;
    CQ7Textura* perturbation = nullptr;
    uint32_t normalLive = 0, postLive = 0;
    CQ7VertexBuffer normalQuads, postQuads;
    // The shared quad index list in an element buffer object (when buffer
    // objects are in use), so quad draws copy no indices.
    CQ7IndexBuffer quadIndices;
    std::vector<CQ7DepthKey> keys;

private:
    // Fills `keys` with the live particles of one kind in pool order.
    int CollectKeys(bool post, uint32_t live);
    void RenderNormal();
    // The state of plain particles: depth writes, lighting, alpha test and
    // culling off, the sheet on unit 0.
    void BeginNormal();
    void RenderPost();
};

extern CQ7ParticleManager g_ParticleManager;

// The three-key curve at life fraction t: start to mid until the mid time,
// then mid to end.
float Q7Particle_Curve3(float t, float start, float mid, float end, float midTime);
// 0 when equal, 1 when a's key is greater, else -1.
int Q7Particle_CompareDepth(const void* a, const void* b);
// One draw of the shared generator: u in [0, 1).
float Q7Particle_Random();
// The perturbation cell column of a post-effect particle's alpha byte:
// 8 - trunc(alpha x 8 / 255), at most 7.
int Q7Particle_PostColumn(int alpha);
