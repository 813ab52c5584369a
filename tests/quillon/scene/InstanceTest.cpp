// Model instances, the render instance pool and the dynamic lights, without
// a display: bounds caching, culling, the effects of emitter nodes, light
// gathering, the light table's limits and lifetimes.
#include <gtest/gtest.h>

#include <cmath>

#include "quillon/particles/Particles.h"
#include "quillon/render/ShaderManager.h"
#include "quillon/scene/BenchMath.h"
#include "quillon/scene/EffectClock.h"
#include "quillon/scene/Lights.h"
#include "quillon/scene/Model.h"
#include "quillon/scene/ModelInstance.h"
#include "quillon/scene/SoundShaders.h"
#include "engine/scene/Q7Frustum.h"
#include "tests/quillon/BenchTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/ZrmWriter.h"

namespace {

using fixtures::ZrmNode;

// The benchmark's projection and a camera at `eye` looking at `target`.
void LookFrom(const Vec3& eye, const Vec3& target) {
    // The near plane is 1 wide and 0.75 high at distance 1, so m[0] is 2 and m[5] is about 2.67.
    // At a distance of 400 the view reaches 200 units to each side and 150 up and down; the
    // visibility and scissor tests below rely on these sizes.
    const float l = -0.5f, r = 0.5f, b = -0.375f, t = 0.375f, n = 1.0f, f = 2500.0f;
    CQ7Matrix p;
    for (float& v : p.m) v = 0.0f;
    p.m[0] = 2 * n / (r - l);
    p.m[5] = 2 * n / (t - b);
    p.m[8] = (r + l) / (r - l);
    p.m[9] = (t + b) / (t - b);
    p.m[10] = -(f + n) / (f - n);
    p.m[11] = -1;
    p.m[14] = -2 * f * n / (f - n);
    g_mProjection = p;
    // The order matters: the product needs both matrices, and the frustum planes are taken from
    // the product. A test that moves the camera must therefore call this function and not set
    // g_mView alone.
    Q7Mat_LookAt(eye, target, Vec3(0, 1, 0), &g_mView);
    Multiply(&g_mViewProj, g_mProjection, g_mView);
    g_Frustum.Extract(g_mViewProj);
    Q7Camera_StoreFrame();
}

// A square with sides of 2 * half in the plane z = 0, made of two triangles that share the corners
// 0 and 2.
fixtures::ZrmSubMesh Quad(const char* shader, float half) {
    fixtures::ZrmSubMesh s;
    s.shader = shader;
    const float c[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (const auto& p : c) {
        fixtures::ZrmVertex v;
        v.position = {p[0], p[1], 0};
        s.vertices.push_back(v);
    }
    s.indices = {0, 1, 2, 0, 2, 3};
    return s;
}

// Works on the global managers for shaders, lights, particles, sounds and render records, so each
// test starts and ends with them emptied. The camera stands 400 units from the origin on the z
// axis.
class InstanceTest : public BenchBuildTest {
protected:
    void SetUp() override {
        BenchBuildTest::SetUp();
        // With distance switching off, one detail level serves at every distance. Light level 3
        // admits types 1, 2 and 3, so no light of the test scene is refused unless a test lowers
        // it.
        g_Config.ModelLODLevel = 3;
        g_Config.UseLODDistance = 0;
        g_Config.UseHWLights = 3;
        g_fEffectTime = 0.0f;
        g_LightManager.Clear();
        Q7Shader_FreeAll();
        Q7Shader_InitQueue();
        // Built by hand instead of parsed: one level with one default pass, which is what the
        // quads need to be drawn. `chosen` must be set along with levels[0]. Q7Shader_Add hands
        // the shader to the registry, and nothing here deletes it directly.
        CQ7Shader* plain = new CQ7Shader;
        plain->name = "PLAIN";
        plain->levels[0] = plain->chosen = new CQ7ShaderLevel;
        plain->chosen->AddPass(new CQ7ShaderPass);
        Q7Shader_Add(plain);
        Q7RenderInstance_ResetAll();
        LookFrom(Vec3(0, 0, 400), Vec3(0, 0, 0));
    }
    void TearDown() override {
        // The instance goes first, while its model and the managers that hold its effects,
        // emitters and lights still exist. The models follow, and the managers are emptied last.
        instance.Release();
        for (CQ7Model* m : models) Q7Model_Delete(m);
        g_ParticleManager.FreeAll();
        g_SoundEmitters.FreeAll();
        g_SoundShaders.FreeAll();
        Q7Shader_FreeAll();
        Q7RenderInstance_ResetAll();
        g_LightManager.Clear();
        BenchBuildTest::TearDown();
    }
    // Writes the tree as a model file and loads it through the model cache. The fixture keeps the
    // reference and gives it back in TearDown, so tests must not delete the model themselves. It
    // returns null when loading fails.
    CQ7Model* Model(const fixtures::ZrmTree& tree, const char* name) {
        EXPECT_TRUE(testsupport::WriteFile(std::string(name) + ".ZRM", fixtures::WriteZrm(tree)));
        CQ7Model* m = Q7Model_Get(nullptr, name);
        if (m) models.push_back(m);
        return m;
    }
    // A still model: a boxed quad mesh, a box-less quad mesh, two particle
    // emitters, two sound nodes of one name and three lights (the second
    // of type 1).
    static fixtures::ZrmTree Scene() {
        fixtures::ZrmTree t;
        ZrmNode& root = t.root;
        ZrmNode boxed;
        // Node kinds used in this tree: 1 is a mesh, 2 a light, 4 a particle emitter and 6 a
        // sound.
        boxed.kind = 1;
        boxed.submeshes = {Quad("plain", 10)};
        boxed.boxes = {fixtures::ZrmBox({-10, -10, -1}, {10, 10, 1})};
        ZrmNode bare = boxed;
        bare.boxes.clear();
        bare.position = {30, 0, 0};
        ZrmNode emitter;
        emitter.kind = 4;
        emitter.name = "SPARKS";
        emitter.position = {5, 0, 0};
        // The offset is added to the node's position, so the effect sits at (5, 1, 0) in the
        // model.
        emitter.offset = {0, 1, 0};
        ZrmNode other = emitter;
        other.name = "SMOKE";
        ZrmNode hum;
        hum.kind = 6;
        hum.name = "HUM";
        ZrmNode light;
        light.kind = 2;
        light.name = "2A";
        light.range = 50;
        light.position = {0, 0, 20};
        ZrmNode weak = light;
        // The leading digit of a light's name takes part in choosing its type: B has none and
        // becomes type 1, while 3C becomes type 4.
        weak.name = "B";
        ZrmNode aimed = light;
        aimed.name = "3C";
        aimed.target.resize(1);
        // The target lies below the light at z = 20, so the light points down the z axis.
        aimed.target[0].position = {0, 0, -10};
        // The order of the children fixes the indices in the instance's effects, emitters and
        // lights, on which the tests depend.
        root.children = {boxed, bare, emitter, other, hum, hum, light, weak, aimed};
        return t;
    }
    CQ7ModelInstance instance;
    std::vector<CQ7Model*> models;
    testsupport::ScopedTempDir dir;
};

TEST_F(InstanceTest, ThePoolHolds1000RecordsAFrame) {
    // The pool has a fixed size: a further request gives null instead of growing, so callers must
    // check. A reset makes the records available again.
    for (int i = 0; i < Q7_RENDER_INSTANCES; ++i) ASSERT_NE(Q7RenderInstance_Alloc(), nullptr) << i;
    EXPECT_EQ(Q7RenderInstance_Alloc(), nullptr);
    Q7RenderInstance_ResetAll();
    EXPECT_NE(Q7RenderInstance_Alloc(), nullptr);
}

// Position and rotation are compared part by part, without regard to sign, and a difference of
// 0.0001 already counts as a change; any difference in time does. Changed does not store what it
// is given, or the fourth case would differ from the third.
TEST_F(InstanceTest, SmallMovesKeepTheCachedBounds) {
    CQ7InstanceState s;
    struct Case {
        Vec3 p;
        CQ7Quat q;
        float t;
        bool changed;
    } cases[] = {
        {Vec3(0.00005f, 0, 0), CQ7Quat(), 0.0f, false},
        {Vec3(0.0001f, 0, 0), CQ7Quat(), 0.0f, true},
        {Vec3(0, 0, -0.0002f), CQ7Quat(), 0.0f, true},
        {Vec3(), CQ7Quat(0.00009f, 0, 0, 1), 0.0f, false},
        {Vec3(), CQ7Quat(0.0002f, 0, 0, 1), 0.0f, true},
        {Vec3(), CQ7Quat(), 0.000001f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(s.Changed(c.p, c.q, c.t), c.changed) << c.p.x << " " << c.q.x << " " << c.t;
}

TEST_F(InstanceTest, EmitterNodesGetTheirEffectsEmittersAndLights) {
    CQ7Model* m = Model(Scene(), "scene");
    ASSERT_NE(m, nullptr);
    instance.SetModel(m);
    EXPECT_EQ(instance.effects.size(), 2u);
    EXPECT_EQ(g_ParticleManager.effects.size(), 2u);
    // The effects are made with the instance but wait in state 0; the first Render starts them and
    // puts them in place.
    for (CQ7ParticleEffect* e : instance.effects) EXPECT_EQ(e->state, 0);
    ASSERT_EQ(instance.emitters.size(), 2u);
    // Both HUM nodes share one sound shader, which counts two references, while each has an
    // emitter of its own.
    EXPECT_EQ(instance.emitters[0]->shader, instance.emitters[1]->shader);
    EXPECT_EQ(instance.emitters[0]->shader->refCount, 2u);
    EXPECT_EQ(instance.emitters[0]->shader->name, "sndshd\\HUM.sndshd");
    ASSERT_EQ(instance.lights.size(), 3u);
    EXPECT_EQ(g_LightManager.used, 3);
    const CQ7Light* aimed = instance.lights[2];
    EXPECT_NEAR(aimed->direction[2], -1.0f, 1e-5f);
    EXPECT_EQ(aimed->type, 4u);

    // Moving the instance by 1 along z carries the nodes along: the effect goes from (5, 1, 0) to
    // (5, 1, 1) and the first light from z = 20 to 21.
    instance.Render(Vec3(0, 0, 1), CQ7Quat(), nullptr, 1.0f, false);
    EXPECT_EQ(instance.effects[0]->state, 1);
    EXPECT_NEAR(instance.effects[0]->position.x, 5.0f, 1e-5f);
    EXPECT_NEAR(instance.effects[0]->position.y, 1.0f, 1e-5f);
    EXPECT_NEAR(instance.effects[0]->position.z, 1.0f, 1e-5f);
    EXPECT_EQ(instance.emitters[0]->state, 1u);
    EXPECT_NEAR(instance.lights[0]->position.z, 21.0f, 1e-5f);

    instance.Release();
    EXPECT_EQ(g_LightManager.used, 0);
    EXPECT_EQ(g_SoundEmitters.Count(), 0);
    EXPECT_EQ(g_SoundShaders.Count(), 0);
    // Release gives up lights, sound emitters and sound shaders at once, but only marks the
    // particle effects with -1. They leave the manager's list at its next Update.
    for (const auto& e : g_ParticleManager.effects) EXPECT_EQ(e->state, -1);
    g_ParticleManager.Update();
    EXPECT_TRUE(g_ParticleManager.effects.empty());
}

TEST_F(InstanceTest, ARefusedLightLeavesAnEmptySlot) {
    // Level 2 refuses lights of type 1, which is the second light of the scene.
    g_Config.UseHWLights = 2;
    CQ7Model* m = Model(Scene(), "scene");
    ASSERT_NE(m, nullptr);
    instance.SetModel(m);
    ASSERT_EQ(instance.lights.size(), 3u);
    EXPECT_NE(instance.lights[0], nullptr);
    // The null keeps its place so that the later lights stay matched to their nodes. Render has to
    // step over it and still move the third light, to 20 + 7 = 27.
    EXPECT_EQ(instance.lights[1], nullptr);
    EXPECT_NE(instance.lights[2], nullptr);
    instance.Render(Vec3(0, 0, 7), CQ7Quat(), nullptr, 0.0f, false);
    EXPECT_NEAR(instance.lights[2]->position.z, 27.0f, 1e-5f);
}

TEST_F(InstanceTest, AStillModelOutOfViewQueuesNothingButMovesItsEmitters) {
    CQ7Model* m = Model(Scene(), "scene");
    instance.SetModel(m);
    // The camera turns its back on the model without moving.
    LookFrom(Vec3(0, 0, 400), Vec3(0, 0, 800));
    instance.Render(Vec3(0, 0, 1), CQ7Quat(), nullptr, 2.0f, false);
    EXPECT_EQ(Q7RenderInstance_Count(), 0);
    // Culling stops only the drawing: the effect is started even though no mesh was queued.
    EXPECT_EQ(instance.effects[0]->state, 1);
    LookFrom(Vec3(0, 0, 400), Vec3(0, 0, 0));
    // Pose and time are the same as before and only the camera differs, so kept bounds must not
    // carry the old visibility with them.
    instance.Render(Vec3(0, 0, 1), CQ7Quat(), nullptr, 2.0f, false);
    ASSERT_EQ(Q7RenderInstance_Count(), 2);
    // The boxed mesh carries its box, the box-less one none; both show.
    EXPECT_EQ(Q7RenderInstance_At(0)->boxCount, 1u);
    EXPECT_EQ(Q7RenderInstance_At(1)->boxes, nullptr);
    EXPECT_TRUE(Q7RenderInstance_At(0)->IsVisible());
    EXPECT_TRUE(Q7RenderInstance_At(1)->IsVisible());
}

TEST_F(InstanceTest, ARecordTakesTheFirstSevenLightsThatReachIt) {
    // All eight lights are in view and within reach of the box, one more than a record can take.
    for (int i = 0; i < 8; ++i)
        ASSERT_NE(g_LightManager.AddLight(Vec3(static_cast<float>(i), 0, 5), Vec3(0, 0, 1), 50, 0.5f, 0.5f, 0, 3,
                                          kQ7LightPermanent, nullptr, nullptr),
                  nullptr);
    // At x = 500 with a range of 10 this light lies well outside the 200 units that the view
    // covers to each side.
    g_LightManager.AddLight(Vec3(500, 0, 0), Vec3(0, 0, 1), 10, 0.5f, 0.5f, 0, 3, kQ7LightPermanent, nullptr, nullptr);
    g_LightManager.Update();
    EXPECT_EQ(g_LightManager.visibleCount, 8);  // the far one is out of view
    CQ7RenderInstance r;
    r.worldBox.Set(-10, -10, -1, 10, 10, 1);
    r.radius = 14;
    CQ7Light* lights[Q7_ITEM_LIGHTS];
    // A record without boxes of its own is tested by its world box. The lights come out in the
    // order of the manager's visible list, so the last of the eight is left out.
    ASSERT_EQ(r.GatherLights(lights), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(lights[i], g_LightManager.visible[i]);
    CQ7BBox far;
    far.Set(100, 100, 100, 110, 110, 110);
    // Once the record has boxes, reaching the world box is no longer enough. The nearest light is
    // more than 160 units from this box and its range is 50.
    r.boxes = &far;
    r.boxCount = 1;
    EXPECT_EQ(r.GatherLights(lights), 0);
}

TEST_F(InstanceTest, TheLightTableLimitsLevelsAndLifetimes) {
    CQ7Light* first = nullptr;
    for (int i = 0; i < Q7_LIGHT_SLOTS; ++i) {
        CQ7Light* l = g_LightManager.AddLight(Vec3(), Vec3(), 10, 0, 0, 0, 1, kQ7LightPermanent, nullptr, nullptr);
        ASSERT_NE(l, nullptr);
        if (!first) first = l;
    }
    EXPECT_EQ(g_LightManager.AddLight(Vec3(), Vec3(), 10, 0, 0, 0, 1, -1, nullptr, nullptr), nullptr);
    g_LightManager.RemoveLight(first);
    // Removing a light twice must lower the count only once.
    g_LightManager.RemoveLight(first);
    EXPECT_EQ(g_LightManager.used, Q7_LIGHT_SLOTS - 1);
    // The freed slot is handed out again, so an old pointer to a removed light may later point to
    // a different one.
    EXPECT_EQ(g_LightManager.AddLight(Vec3(), Vec3(), 10, 0, 0, 0, 1, -1, nullptr, nullptr), first);
    g_LightManager.Clear();

    // A one-frame light is still shown by the first Update after it was added and is removed by
    // the second.
    CQ7Light* brief = g_LightManager.AddLight(Vec3(), Vec3(), 10, 0, 0, 0, 3, kQ7LightOneFrame, nullptr, nullptr);
    g_LightManager.Update();
    EXPECT_EQ(g_LightManager.visibleCount, 1);
    g_LightManager.Update();
    EXPECT_FALSE(brief->inUse);
    EXPECT_EQ(g_LightManager.visibleCount, 0);
    // Added at effect time 0 with a life of 2: it is there at 1.9 and gone at exactly 2.0.
    CQ7Light* timed = g_LightManager.AddLight(Vec3(), Vec3(), 10, 0, 0, 0, 3, 2.0f, nullptr, nullptr);
    g_fEffectTime = 1.9f;
    g_LightManager.Update();
    EXPECT_TRUE(timed->inUse);
    g_fEffectTime = 2.0f;
    g_LightManager.Update();
    EXPECT_FALSE(timed->inUse);

    struct Level {
        int level;
        uint32_t type;
        // In these cases a light is admitted when its type plus the level is at least 4: type 3
        // from level 1, type 2 from level 2 and type 1 from level 3.
        bool added;
    } levels[] = {{0, 3, false}, {1, 3, true}, {1, 2, false}, {2, 2, true}, {2, 1, false}, {3, 1, true}};
    for (const Level& l : levels) {
        g_Config.UseHWLights = l.level;
        EXPECT_EQ(g_LightManager.AddLight(Vec3(), Vec3(), 10, 0, 0, 0, l.type, -1, nullptr, nullptr) != nullptr, l.added)
            << l.level << " " << l.type;
    }
    g_Config.UseHWLights = 3;
    g_LightManager.Clear();
    // Added in mixed order, the lights must come out with the higher types first. A record takes
    // lights from the front of this list, so this order decides which ones it keeps.
    for (uint32_t type : {1u, 3u, 2u, 3u}) g_LightManager.AddLight(Vec3(), Vec3(), 10, 0, 0, 0, type, -1, nullptr, nullptr);
    g_LightManager.Update();
    ASSERT_EQ(g_LightManager.visibleCount, 4);
    const uint32_t order[4] = {3, 3, 2, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g_LightManager.visible[i]->type, order[i]);
    // The level also applies to lights already in the table: lowering it hides the one light of
    // type 1 at the next Update.
    g_Config.UseHWLights = 2;
    g_LightManager.Update();
    EXPECT_EQ(g_LightManager.visibleCount, 3);
}

TEST_F(InstanceTest, ConesRangesAndScissors) {
    CQ7Light l;
    l.Set(Vec3(), Vec3(), 100, 0.2f, 0.3f, 0, 1, -1, nullptr, nullptr);
    // 0.36283186 is 0.3 plus 0.02 pi. In the next call 1.6 lies just above half pi, and both cones
    // open to pi.
    EXPECT_FLOAT_EQ(l.outerCone, 0.36283186f);
    l.Set(Vec3(), Vec3(), 100, 1.6f, 0.3f, 0, 1, -1, nullptr, nullptr);
    EXPECT_FLOAT_EQ(l.outerCone, 3.14159265f);
    EXPECT_FLOAT_EQ(l.innerCone, 3.14159265f);
    // The quadratic factor is 4 divided by the range squared: 4 / 10000.
    EXPECT_FLOAT_EQ(l.quadratic, 0.0004f);
    // Set takes the current effect time as the light's start, so the clock has to be set before
    // it.
    g_fEffectTime = 10.0f;
    l.Set(Vec3(), Vec3(), 100, 0, 0, 1, 1, 2.0f, nullptr, nullptr);
    g_fEffectTime = 11.0f;
    // One second into a life of two, the fading light has half its range of 100. After its end the
    // range stays at 0 and does not turn negative.
    EXPECT_FLOAT_EQ(l.CurrentRange(), 50.0f);
    EXPECT_FLOAT_EQ(4.0f / (l.CurrentRange() * l.CurrentRange()), 0.0016f);
    g_fEffectTime = 13.0f;
    EXPECT_FLOAT_EQ(l.CurrentRange(), 0.0f);
    // With a life of 0 the range does not fade, so there is no division by the lifetime to go
    // wrong.
    l.Set(Vec3(), Vec3(), 100, 0, 0, 1, 1, 0.0f, nullptr, nullptr);
    g_fEffectTime = 20.0f;
    EXPECT_FLOAT_EQ(l.CurrentRange(), 100.0f);

    int box[4];
    // The box holds left, bottom, width and height in pixels. A width of 0 means that the light
    // covers nothing on the screen.
    Q7Light_ScissorOf(Vec3(0, 0, 0), 20, 640, 480, box);
    // 400 away with a near-plane half height of 0.375: 20 units are 32 pixels.
    EXPECT_NEAR(box[0], 320 - 32, 1);
    EXPECT_NEAR(box[1], 240 - 32, 1);
    EXPECT_NEAR(box[2], 64, 2);
    EXPECT_NEAR(box[3], 64, 2);
    // The eye at z = 400 is only 10 units from the centre, inside the sphere of 20, so the whole
    // screen is taken.
    Q7Light_ScissorOf(Vec3(0, 0, 390), 20, 640, 480, box);
    EXPECT_EQ(box[0], 0);
    EXPECT_EQ(box[2], 640);
    EXPECT_EQ(box[3], 480);
    Q7Light_ScissorOf(Vec3(1000, 0, 0), 20, 640, 480, box);
    EXPECT_EQ(box[2], 0);
}

}  // namespace
