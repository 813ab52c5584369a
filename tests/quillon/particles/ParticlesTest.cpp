// Particle files and the particle manager without a display, on the seeded
// generator and fixed steps: definitions and their clamps, the pool and the
// rings, emission timing, radial spread, life cycle, released effects.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "quillon/particles/Particles.h"
#include "quillon/scene/BenchMath.h"
#include "quillon/scene/EffectClock.h"
#include "platform/random.h"
#include "tests/quillon/BenchTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/PictureFixtures.h"

namespace {

// Systems made by Effect() point at the fixture's params instead of copying them, so a test can
// change a value between two Run calls and the next update sees it.
class ParticlesTest : public BenchBuildTest {
protected:
    void SetUp() override {
        BenchBuildTest::SetUp();
        g_ParticleManager.FreeAll();
        // LoadGfx sets up the particle pool even when its file is missing. After a FreeAll it has
        // to be called again before particles can be allocated.
        g_ParticleManager.LoadGfx(nullptr, "no such file");
        g_fEffectTime = 0.0f;
        g_fEffectStep = 0.1f;
        g_CameraFrame = CQ7CameraFrame();
        platform::SeedRand(7);
        // Long enough that in a short test nothing dies and the emission window stays open, unless
        // the test sets its own values.
        params.lifetime = 10.0f;
        params.finalTime = 100.0f;
        params.sizeCurve[0] = params.sizeCurve[1] = params.sizeCurve[2] = 1.0f;
        params.size = 1.0f;
    }
    void TearDown() override {
        // The manager is global and outlives the fixture, while its live systems point at the
        // fixture's params. They have to go before the fixture does.
        g_ParticleManager.FreeAll();
        BenchBuildTest::TearDown();
    }
    // A placed live effect of one system with the fixture's values.
    CQ7ParticleEffect* Effect() {
        CQ7ParticleEffect* e = new CQ7ParticleEffect;
        auto s = std::make_unique<CQ7ParticleSystem>(false);
        s->params = &params;
        s->startTime = g_fEffectTime;
        e->systems.push_back(std::move(s));
        // State 1 is a live effect; setting -1 later releases it.
        e->state = 1;
        e->direction = Vec3(0, 1, 0);
        // From here the effect is in the manager's hands: the tests do not delete it, and once it
        // is released the pointer may go stale.
        g_ParticleManager.AddEffect(e);
        return e;
    }
    // Steps the clock and the manager n times.
    void Run(int n, float step = 0.1f) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the update, so the first update after a start at 0 already
            // sees one whole step.
            g_fEffectTime += step;
            g_fEffectStep = step;
            g_ParticleManager.Update();
        }
    }
    static void Write(const char* name, const std::string& text) {
        std::filesystem::path p(name);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        // A failed assertion returns from this helper only; the test is marked failed but its body
        // goes on.
        ASSERT_TRUE(testsupport::WriteFile(name, text));
    }
    CQ7ParticleParams params;
    testsupport::ScopedTempDir dir;
};

TEST_F(ParticlesTest, GraphicsFileRectanglesScaleByTheSheet) {
    g_ParticleManager.FreeAll();
    fixtures::TgaHeader h;
    h.width = 256;
    h.height = 128;
    ASSERT_TRUE(testsupport::WriteFile("sheet.tga", fixtures::MakeTga(h, std::vector<uint8_t>(256 * 128 * 4, 200))));
    std::string gfx = "pert\r\nsheet.tga\r\n0,0,64,64\r\n";
    // With the first line above this makes 40 rectangles, so index 40 is the first one past them.
    for (int i = 1; i < 40; ++i) gfx += "64,64,32,16\r\n";
    Write("gfx.info", gfx);
    // The option is on, so the missing perturbation picture below comes from its name and not from
    // the setting.
    g_Config.FXPostPerturb = 1;
    g_ParticleManager.LoadGfx(nullptr, "gfx.info");
    EXPECT_EQ(g_ParticleManager.pool.size(), static_cast<size_t>(Q7_PARTICLE_POOL));
    EXPECT_EQ(g_ParticleManager.perturbation, nullptr);  // a name of four characters
    ASSERT_NE(g_ParticleManager.sheet, nullptr);
    EXPECT_EQ(g_ParticleManager.rectCount, Q7_PARTICLE_RECTS);
    const CQ7SheetRect r = g_ParticleManager.rects[0];
    // Rectangles are given in pixels and kept as fractions of the 256 x 128 sheet: 64 / 256 = 0.25
    // across and 64 / 128 = 0.5 down. The width stays in pixels.
    EXPECT_FLOAT_EQ(r.u1, 0.25f);
    EXPECT_FLOAT_EQ(r.v1, 0.5f);
    EXPECT_FLOAT_EQ(r.width, 64.0f);
    EXPECT_FLOAT_EQ(g_ParticleManager.rects[1].v0, 0.5f);
    // Sheet indices past the rectangles draw with rectangle 0.
    EXPECT_FLOAT_EQ(g_ParticleManager.RectOf(40).u1, 0.25f);
    EXPECT_FLOAT_EQ(g_ParticleManager.RectOf(-1).u1, 0.25f);
    // Without a single rectangle there is no rectangle 0 to fall back on, and the whole sheet is
    // used, up to u = 1.
    g_ParticleManager.rectCount = 0;
    EXPECT_FLOAT_EQ(g_ParticleManager.RectOf(3).u1, 1.0f);
}

TEST_F(ParticlesTest, DefinitionFilesAndTheirValues) {
    Write("Shaders/Particles.info", "Shaders\\Part\\SMOKE.part\r\nShaders\\Part\\missing.part\r\nEND\r\nlater.part\r\n");
    Write("Shaders/Part/SMOKE.part",
          "SYSTEM\r\n{\r\n  POWER: 2\r\n  STYLE: blur\r\n  MIDACTIVITY: 0.5\r\n  MIDLIFETIME: 0.7\r\n"
          "  STARTCOLOR: 255, 128, 0\r\n  BLENDFUNC: SRC_ALPHA ONE\r\n  NAME: \"Smoke one\r\n"
          "  POSTRENDERFX: TRUE\r\n  RADIALEMITTER: no\r\n  LIFETIME: x\r\n  POSITION: 1 2 3\r\n"
          "  NUMPARTBORN: 3\r\n  WHATEVER: 9\r\n}\r\nSYSTEM\r\n{\r\n  STYLE: ESTELA\r\n}\r\n"
          "SYSTEM\r\n{\r\n  STYLE: SWIRL\r\n  TIMEUPDATEOLDPOS: 0.2\r\n");
    g_ParticleManager.LoadDefinitions(nullptr, "Shaders\\Particles.info");
    // END closes the list, so later.part is not read. The missing file still takes its place as a
    // definition without systems, which keeps the count at two.
    ASSERT_EQ(g_ParticleManager.definitions.size(), 2u);
    const CQ7ParticleEffect& smoke = *g_ParticleManager.definitions[0];
    EXPECT_EQ(smoke.name, "SMOKE.PART");
    EXPECT_EQ(smoke.fileName, "SHADERS\\PART\\SMOKE.PART");
    EXPECT_TRUE(g_ParticleManager.definitions[1]->systems.empty());
    ASSERT_EQ(smoke.systems.size(), 3u);
    const CQ7ParticleParams& a = *smoke.systems[0]->params;
    // POWER is multiplied by 30 when read: 2 becomes 60.
    EXPECT_FLOAT_EQ(a.power, 60.0f);
    EXPECT_EQ(a.style, 2);
    // MIDLIFETIME ends up in activity[1], which holds its 0.7 and not the 0.5 of the MIDACTIVITY
    // line before it.
    EXPECT_FLOAT_EQ(a.activity[1], 0.7f);
    // Red is the lowest byte: 255, 128, 0 packs to FF, 80, 00 from the bottom up, with alpha
    // filled in as 255.
    EXPECT_EQ(a.startColor, 0xFF0080FFu);
    // The blend words become GL's own values, 0x0302 for GL_SRC_ALPHA and 1 for GL_ONE.
    EXPECT_EQ(a.blendSource, 0x0302);
    EXPECT_EQ(a.blendDestination, 1);
    // The name is put in upper case, and its missing closing quote does no harm.
    EXPECT_EQ(smoke.systems[0]->name, "SMOKE ONE");
    EXPECT_EQ(a.postEffect, 1);
    EXPECT_EQ(a.radial, 0);
    // Text that is no number reads as 0.
    EXPECT_EQ(a.lifetime, 0.0f);
    EXPECT_FLOAT_EQ(a.position.y, 2.0f);
    EXPECT_EQ(a.numPartBorn, 3);
    EXPECT_FLOAT_EQ(a.timeUpdateOldPos, 0.05f);
    EXPECT_EQ(smoke.systems[1]->params->style, 1);
    // An unknown style word leaves style 0. This third system also lacks its closing brace: the
    // end of the file ends it, and its 0.2 is kept.
    EXPECT_EQ(smoke.systems[2]->params->style, 0);
    EXPECT_FLOAT_EQ(smoke.systems[2]->params->timeUpdateOldPos, 0.2f);
    // A live effect takes one system per definition system.
    CQ7ParticleEffect live;
    // The lookup ignores case. Each live system gets its own ring but shares the params of its
    // definition, so the definitions must stay loaded as long as live effects use them.
    g_ParticleManager.AttachEffect("smoke.part", &live);
    EXPECT_EQ(live.systems.size(), 3u);
    EXPECT_EQ(live.systems[0]->params, smoke.systems[0]->params);
    EXPECT_EQ(live.systems[0]->ring.size(), static_cast<size_t>(Q7_PARTICLE_RING));
    CQ7ParticleEffect none;
    g_ParticleManager.AttachEffect("FOG.PART", &none);
    EXPECT_TRUE(none.systems.empty());
}

TEST_F(ParticlesTest, CurvesKeysAndCells) {
    // The arguments are the life fraction, the start, mid and end values and the time of the mid
    // value. At 0.25 the curve is halfway from 0 to 1, at 0.75 halfway from 1 to 3. A mid time of
    // 0 must not divide by zero.
    EXPECT_FLOAT_EQ(Q7Particle_Curve3(0.25f, 0, 1, 3, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Q7Particle_Curve3(0.75f, 0, 1, 3, 0.5f), 2.0f);
    EXPECT_FLOAT_EQ(Q7Particle_Curve3(0.0f, 4, 1, 3, 0.0f), 4.0f);
    const CQ7DepthKey a{0, 1.0f}, b{1, 2.0f};
    EXPECT_EQ(Q7Particle_CompareDepth(&a, &b), -1);
    EXPECT_EQ(Q7Particle_CompareDepth(&b, &a), 1);
    EXPECT_EQ(Q7Particle_CompareDepth(&a, &a), 0);
    EXPECT_EQ(Q7Particle_PostColumn(255), 0);
    EXPECT_EQ(Q7Particle_PostColumn(0), 7);
    EXPECT_EQ(Q7Particle_PostColumn(128), 4);
}

TEST_F(ParticlesTest, ThePoolAndTheRingsHaveTheirSizes) {
    // A rate below zero emits at the first update without waiting. The 300 particles asked for are
    // more than a ring holds, so the ring's size is what counts.
    params.bornRate = -1.0f;
    params.numPartBorn = 300;
    CQ7ParticleEffect* one = Effect();
    Run(1);
    EXPECT_EQ(one->systems[0]->liveCount, static_cast<uint32_t>(Q7_PARTICLE_RING));
    // Twenty-one full rings would need more than the pool has. The pool runs dry first, and a
    // further request gets a null pointer.
    for (int i = 0; i < 20; ++i) Effect();
    Run(1);
    EXPECT_EQ(g_ParticleManager.inUse, static_cast<uint32_t>(Q7_PARTICLE_POOL));
    EXPECT_EQ(g_ParticleManager.AllocParticle(), nullptr);
    EXPECT_EQ(g_ParticleManager.normalLive, static_cast<uint32_t>(Q7_PARTICLE_POOL));
    // The cursor runs on from the last slot to 0.
    g_ParticleManager.FreeAll();
    g_ParticleManager.LoadGfx(nullptr, "none");
    g_ParticleManager.cursor = Q7_PARTICLE_POOL - 1;
    EXPECT_EQ(g_ParticleManager.AllocParticle(), &g_ParticleManager.pool.back());
    EXPECT_EQ(g_ParticleManager.cursor, 0u);
}

TEST_F(ParticlesTest, EmissionWaitsForTheRateOverTheIntensity) {
    params.bornRate = 0.5f;
    params.numPartBorn = 2;
    // Steps of 1/8 s: the times add up exactly.
    auto emissions = [&](CQ7ParticleEffect* e, int steps) {
        std::vector<float> at;
        for (int i = 0; i < steps; ++i) {
            const uint32_t before = e->systems[0]->liveCount;
            Run(1, 0.125f);
            if (e->systems[0]->liveCount > before) at.push_back(g_fEffectTime);
        }
        return at;
    };
    CQ7ParticleEffect* e = Effect();
    // The wait must be longer than the rate: 0.5 s after the start is not enough, so the emission
    // comes at 0.625 s and the next one 0.625 s later. Two particles each time make four.
    EXPECT_EQ(emissions(e, 12), (std::vector<float>{0.625f, 1.25f}));
    EXPECT_EQ(e->systems[0]->liveCount, 4u);
    g_ParticleManager.FreeAll();
    g_ParticleManager.LoadGfx(nullptr, "none");
    g_fEffectTime = 0.0f;
    CQ7ParticleEffect* half = Effect();
    half->intensity = 0.5f;
    // Half the intensity doubles the wait to 1 s, first exceeded at 1.125 s. Twelve steps end at
    // 1.5 s, too early for a second emission.
    EXPECT_EQ(emissions(half, 12), (std::vector<float>{1.125f}));
}

TEST_F(ParticlesTest, EmissionOnlyInsideItsWindowAndNearTheCamera) {
    params.bornRate = 0.0f;
    params.startTime = 2.0f;
    params.finalTime = 5.0f;
    CQ7ParticleEffect* e = Effect();
    std::vector<int> emitted;
    for (int i = 0; i < 70; ++i) {
        const uint32_t before = e->systems[0]->liveCount;
        Run(1);
        if (e->systems[0]->liveCount > before) emitted.push_back(i + 1);
    }
    ASSERT_FALSE(emitted.empty());
    // At 0.1 s a step, update 20 falls on 2 s and update 50 on 5 s, so both ends of the window
    // still emit.
    EXPECT_EQ(emitted.front(), 20);
    EXPECT_EQ(emitted.back(), 50);
    g_ParticleManager.FreeAll();
    g_ParticleManager.LoadGfx(nullptr, "none");
    g_fEffectTime = 0.0f;
    params.startTime = 0.0f;
    CQ7ParticleEffect* far = Effect();
    // Just over 3000 units from the camera nothing is born; at 2999 the same effect emits at the
    // next update.
    far->position = Vec3(0, 0, 3000.5f);
    Run(5);
    EXPECT_EQ(far->systems[0]->liveCount, 0u);
    far->position = Vec3(0, 0, 2999.0f);
    far->intensity = 1.0f;
    Run(1);
    EXPECT_GT(far->systems[0]->liveCount, 0u);
}

TEST_F(ParticlesTest, ARadialSystemSpreadsItsParticlesRoundTheDirection) {
    params.radial = 1;
    params.numPartBorn = 4;
    params.bornRate = -1.0f;
    params.power = 30.0f;
    CQ7ParticleEffect* e = Effect();
    Run(1);
    std::vector<Vec3> v;
    for (CQ7Particle* p : e->systems[0]->ring)
        if (p) v.push_back(p->velocity);
    ASSERT_EQ(v.size(), 4u);
    // Direction +y: elevation 0 puts them in the xz plane, particle j within
    // 45 degrees of j quarter turns.
    for (size_t j = 0; j < 4; ++j) {
        EXPECT_NEAR(v[j].y, 0.0f, 1e-3f);
        // atan2 gives -180 to 180 degrees, so a later particle can come out a whole turn low.
        // Particle 3 near -90 less its 270 makes -360, which the loop below brings back to 0.
        float angle = std::atan2(v[j].z, v[j].x) * 180.0f / 3.14159265f - 90.0f * static_cast<float>(j);
        while (angle < -180.0f) angle += 360.0f;
        EXPECT_LE(std::fabs(angle), 45.0f) << j;
    }
    // An elevation of 90 degrees turns the spread into the direction itself. The first four
    // particles are still in the ring but fly flat, so only the four new ones count as going up.
    params.angleRadial = 90.0f;
    Run(1);
    int up = 0;
    for (CQ7Particle* p : e->systems[0]->ring)
        if (p && p->velocity.y > 0.99f * p->velocity.Length()) ++up;
    EXPECT_EQ(up, 4);
}

TEST_F(ParticlesTest, DrawsComeInTheirOrder) {
    params.randPosition = 1.0f;
    params.bornRate = -1.0f;
    CQ7ParticleEffect* e = Effect();
    platform::SeedRand(99);
    Run(1);
    // The same seed replays the numbers the spawn drew. They match only while the position is
    // drawn first and in the order z, y, x; a new draw ahead of these would shift them.
    platform::SeedRand(99);
    const float z = 1.0f - 2.0f * Q7Particle_Random();
    const float y = 1.0f - 2.0f * Q7Particle_Random();
    const float x = 1.0f - 2.0f * Q7Particle_Random();
    CQ7Particle* p = nullptr;
    for (CQ7Particle* q : e->systems[0]->ring)
        if (q) p = q;
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->birthTime, g_fEffectTime);
    // The first update also moved it by one step of its (zero) velocity.
    EXPECT_FLOAT_EQ(p->position.z, z);
    EXPECT_FLOAT_EQ(p->position.y, y);
    EXPECT_FLOAT_EQ(p->position.x, x);
}

TEST_F(ParticlesTest, LifeEndsPastOneAndDegenerateValuesStayBounded) {
    // The rate is too slow for a birth within the test, so the only particle is the one allocated
    // by hand.
    params.bornRate = 1000.0f;
    params.lifetime = 1.0f;
    CQ7ParticleEffect* e = Effect();
    CQ7ParticleSystem& s = *e->systems[0];
    ASSERT_NE(s.AllocParticle(), nullptr);
    CQ7Particle* p = s.ring[0];
    p->birthTime = 0.0f;
    p->life = 1.0f;
    // An age of exactly one lifetime still lives; only a fraction past 1 ends the particle and
    // gives its slot back to the pool.
    g_fEffectTime = 1.0f;
    g_ParticleManager.Update();
    EXPECT_EQ(s.liveCount, 1u);
    g_fEffectTime = 1.0001f;
    g_ParticleManager.Update();
    EXPECT_EQ(s.liveCount, 0u);
    EXPECT_EQ(g_ParticleManager.inUse, 0u);

    // LIFETIME 0: dead at the first update, never a NaN key.
    params.lifetime = 0.0f;
    params.bornRate = -1.0f;
    Run(1);
    EXPECT_EQ(s.liveCount, 1u);
    Run(1);
    EXPECT_EQ(s.liveCount, 1u);  // the old one died, a new one was born
    // A count of 2^31 - 1 ends when the ring is full.
    params.lifetime = 5.0f;
    // The burst loop has to stop at the first particle without a slot, or this count would keep it
    // running for billions of rounds.
    params.numPartBorn = 2147483647;
    Run(2);
    EXPECT_EQ(s.liveCount, static_cast<uint32_t>(Q7_PARTICLE_RING));
}

// An update gives each colour channel its own curve through the start, mid
// and end colours and the alpha its curve, packed red, green, blue, alpha
// from the lowest byte.
TEST_F(ParticlesTest, AnUpdatedParticleKeepsItsColourChannelsInOrder) {
    const auto rgb = [](uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16 | 255u << 24; };
    params.bornRate = 1000.0f;
    params.startColor = rgb(200, 100, 40);
    params.midColor = rgb(100, 50, 240);
    params.endColor = rgb(0, 250, 140);
    params.midColorTime = 0.5f;
    params.alphaCurve[0] = 1.0f;
    params.alphaCurve[1] = 0.2f;
    params.alphaCurve[2] = 0.0f;
    // The fourth value is the time of the middle one, as midColorTime is for the colours.
    params.alphaCurve[3] = 0.5f;
    CQ7ParticleSystem& s = *Effect()->systems[0];
    ASSERT_NE(s.AllocParticle(), nullptr);
    CQ7Particle& p = *s.ring[0];
    p.birthTime = 0.0f;
    p.life = 10.0f;
    // At 2.5 s of 10 the particle is halfway from start to mid: red (200 + 100) / 2 = 150, alpha
    // 0.6 * 255 = 153. At 7.5 s it is halfway from mid to end: green (50 + 250) / 2 = 150, alpha
    // 0.1 * 255 = 25.
    const struct {
        float now;
        int r, g, b, a;
    } cases[] = {{2.5f, 150, 75, 140, 153}, {7.5f, 50, 150, 190, 25}};
    for (const auto& c : cases) {
        g_fEffectTime = c.now;
        g_ParticleManager.Update();
        ASSERT_EQ(p.live, 1);
        EXPECT_NEAR(int(p.colour & 0xFF), c.r, 1) << c.now;
        EXPECT_NEAR(int(p.colour >> 8 & 0xFF), c.g, 1) << c.now;
        EXPECT_NEAR(int(p.colour >> 16 & 0xFF), c.b, 1) << c.now;
        EXPECT_NEAR(int(p.colour >> 24), c.a, 1) << c.now;
    }
}

// A perpendicular particle takes its two axes from its direction, and an
// update takes its size and spin from their curves at its life fraction.
TEST_F(ParticlesTest, AxesAtTheSpawnSizeAndSpinAfterEachUpdate) {
    params.bornRate = 1000.0f;
    params.perpendicular = 1;
    CQ7ParticleSystem& s = *Effect()->systems[0];
    // In each row the zero of axisA stands where the direction has its smallest component, and the
    // other two are swapped with one sign turned, which makes the axes perpendicular. They are not
    // scaled to unit length.
    const struct {
        Vec3 direction, axisA;
    } axes[] = {{Vec3(0, 1, 0), Vec3(-1, 0, 0)},
                {Vec3(0.2f, 0.5f, 0.9f), Vec3(0, -0.9f, 0.5f)},
                {Vec3(0.9f, 0.1f, 0.5f), Vec3(0.5f, 0, -0.9f)}};
    for (const auto& c : axes) {
        // An empty ring puts the next spawn in slot 0, where it is read back.
        s.ClearRing();
        s.Spawn(Vec3(), c.direction, 1.0f);
        const CQ7Particle* p = s.ring[0];
        ASSERT_NE(p, nullptr);
        const Vec3 b = c.direction.Cross(c.axisA);
        EXPECT_NEAR((p->axisA - c.axisA).Length(), 0.0f, 1e-5f) << c.direction.x;
        EXPECT_NEAR((p->axisB - b).Length(), 0.0f, 1e-5f) << c.direction.x;
    }
    params.size = 2.0f;
    params.sizeCurve[0] = 1.0f;
    params.sizeCurve[1] = 3.0f;
    params.sizeCurve[2] = 5.0f;
    params.sizeCurve[3] = 0.5f;
    params.spin = 0.5f;
    params.spinCurve[0] = params.spinCurve[1] = params.spinCurve[2] = 2.0f;
    CQ7Particle& p = *s.ring[0];
    p.birthTime = 0.0f;
    p.life = 10.0f;
    // The random shares are cleared so that size and spin follow from the curves alone.
    p.randomSize = p.randomSpin = p.spin = 0.0f;
    g_fEffectStep = 0.1f;
    // Size at 0.25 is 2 * 2 = 4 and at 0.75 it is 2 * 4 = 8. Spin adds 0.5 * 2 * 0.1 = 0.1 at each
    // update: it grows by the step, not by the 5 s the clock jumps.
    const struct {
        float now, size, spin;
    } cases[] = {{2.5f, 4.0f, 0.1f}, {7.5f, 8.0f, 0.2f}};
    for (const auto& c : cases) {
        g_fEffectTime = c.now;
        g_ParticleManager.Update();
        EXPECT_FLOAT_EQ(p.size, c.size) << c.now;
        EXPECT_FLOAT_EQ(p.spin, c.spin) << c.now;
    }
}

// A burst stops at the first spawn that finds no slot: a radial one (a draw
// for every particle tried) far above the ring's size draws the same numbers
// as one just above it.
TEST_F(ParticlesTest, ABurstStopsAtTheFirstParticleWithoutASlot) {
    params.bornRate = -1.0f;
    params.radial = 1;
    auto nextDrawAfterBurst = [&](int count) {
        g_ParticleManager.FreeAll();
        g_ParticleManager.LoadGfx(nullptr, "no such file");
        params.numPartBorn = count;
        Effect();
        // Seeded after the effect is made, the generator's next number afterwards depends only on
        // how many draws the burst took.
        platform::SeedRand(5);
        Run(1);
        const CQ7ParticleSystem& s = *g_ParticleManager.effects.front()->systems[0];
        EXPECT_EQ(s.liveCount, static_cast<uint32_t>(Q7_PARTICLE_RING));
        return platform::Rand();
    };
    const int justAbove = nextDrawAfterBurst(Q7_PARTICLE_RING + 1);
    EXPECT_EQ(nextDrawAfterBurst(Q7_PARTICLE_RING + 5000), justAbove);
}

TEST_F(ParticlesTest, AReleasedEffectStopsEmittingAndGoesWhenItsParticlesDie) {
    params.bornRate = -5.0f;
    params.lifetime = 0.35f;
    CQ7ParticleEffect* e = Effect();
    Run(1);
    EXPECT_GT(e->liveCount, 0);
    // Releasing stops new births, but the effect remains until its last particle has died.
    e->state = -1;
    const uint32_t live = e->systems[0]->liveCount;
    Run(1);
    EXPECT_LE(e->systems[0]->liveCount, live);
    // One second is well past the 0.35 s lifetime. The manager has dropped the effect by the end
    // of this call, so e must not be used after it.
    Run(10);
    EXPECT_TRUE(g_ParticleManager.effects.empty());
    EXPECT_EQ(g_ParticleManager.inUse, 0u);
}

TEST_F(ParticlesTest, BlurLeavesGhostsBehind) {
    params.style = Q7_PARTICLE_STYLE_BLUR;
    params.timeUpdateOldPos = 0.15f;
    params.power = 30.0f;
    params.bornRate = 100.0f;
    params.velocityCurve[0] = params.velocityCurve[1] = params.velocityCurve[2] = 1.0f;
    CQ7ParticleEffect* e = Effect();
    CQ7ParticleSystem& s = *e->systems[0];
    ASSERT_NE(s.AllocParticle(), nullptr);
    CQ7Particle& p = *s.ring[0];
    p.life = 10.0f;
    p.velocity = Vec3(10, 0, 0);
    // At 0.1 s the 0.15 s between trail copies has not passed: the particle just moves 10 * 0.1 =
    // 1 unit.
    Run(1);
    EXPECT_EQ(s.liveCount, 1u);
    EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
    Run(1);  // 0.2 s since the birth: a trail copy moves on, this one stays
    EXPECT_EQ(s.liveCount, 2u);
    EXPECT_EQ(p.ghost, 1);
    EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
}

}  // namespace
