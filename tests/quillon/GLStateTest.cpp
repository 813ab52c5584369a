// The benchmark's additions to the state cache, on the counting GL table.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <string>

#include "BenchTestSupport.h"
#include "quillon/BenchGLState.h"
#include "quillon/particles/Particles.h"
#include "engine/gl/Q7GLState.h"
#include "engine/pictures/Q7Textura.h"
#include "tests/engine/gl/CountingGLTable.h"

namespace {

using countinggl::Calls;
using countinggl::Count;

// Runs the engine's state cache against a table of GL functions that record their calls, so no
// driver is needed. SetUp brings the cache to known defaults and then empties the record; a test
// changes some state and checks which calls were sent or held back. Calls are compared as text, a
// function name followed by two hexadecimal arguments. The cache, the current material and the
// particle manager are globals, so tests set the fields they depend on themselves.
class BenchCacheTest : public BenchBuildTest {
protected:
    void SetUp() override {
        BenchBuildTest::SetUp();
        // There is no driver to ask, so the number of lights is set by hand; the light tests
        // depend on this 8.
        g_iGLLights = 8;
        g_Config.LocalViewer = 0;
        g_GLState.localViewer = 0;
        // The cache starts with lighting on, so an unlit pass has to send one Disable.
        g_GLState.lighting = 1;
        Bench_GLStateDefaults();
        // Comes last, because the defaults above send calls of their own.
        Calls().clear();
    }
    countinggl::ScopedCountingTable table;
};

// Gives the argument part of a recorded call, for example " 0x0408 0x1601" for the shininess of
// both faces.
std::string Hex(unsigned a, unsigned b) {
    char text[32];
    std::snprintf(text, sizeof text, " 0x%04X 0x%04X", a, b);
    return text;
}

TEST_F(BenchCacheTest, MaterialsThatDifferOnlyInAlphaSendNothing) {
    CQ7Material m = kQ7DefaultMaterial;
    m.ambient[3] = 0.2f;
    m.diffuse[3] = 0.5f;
    Q7GL_SetMaterial(m);
    EXPECT_TRUE(Calls().empty());
    m.diffuse[1] = 0.5f;
    m.shininess = 30.0f;
    Q7GL_SetMaterial(m);
    // Ambient is missing from the list, since it still differs from the default only in its alpha.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Materialfv" + Hex(GL_FRONT_AND_BACK, GL_DIFFUSE),
                                                 "Materialf" + Hex(GL_FRONT_AND_BACK, GL_SHININESS)}));
    EXPECT_EQ(g_CurrentMaterial.diffuse[3], 0.5f);  // the whole record is taken
}

TEST_F(BenchCacheTest, LocalViewerFollowsTheSpecularColourOnlyWithTheSetting) {
    CQ7Material shiny = kQ7DefaultMaterial;
    shiny.specular[2] = 1.0f;
    Q7GL_SetMaterial(shiny);
    EXPECT_EQ(Count("LightModeli"), 0);
    g_Config.LocalViewer = 1;
    // The shiny material is still current from the check above, so the default is set first to
    // make the next one a real change.
    Q7GL_SetMaterial(kQ7DefaultMaterial);
    Q7GL_SetMaterial(shiny);
    Q7GL_SetMaterial(shiny);
    Q7GL_SetMaterial(kQ7DefaultMaterial);
    // One call turns the local viewer on at the first shiny material and one turns it off at the
    // return to the default; the repeated material sends nothing.
    EXPECT_EQ(Count("LightModeli"), 2);
    EXPECT_EQ(g_GLState.localViewer, 0);
    Q7GL_LocalViewerOff();
    EXPECT_EQ(Count("LightModeli"), 2);
}

TEST_F(BenchCacheTest, LightNumbersOutsideTheDriversLightsAreIgnored) {
    Q7GL_SetLightPosition(2, 1, 2, 3, 1);
    Q7GL_SetLightPosition(2, 1, 2, 3, 1);  // positions are always sent
    EXPECT_EQ(Count("Lightfv" + Hex(GL_LIGHT0 + 2, GL_POSITION)), 2);
    EXPECT_EQ(g_GLState.lightPosition[2][3], 1.0f);
    Q7GL_SetLightDiffuse(3, 0.5f, 0.5f, 0.5f);
    Q7GL_SetLightDiffuse(3, 0.5f, 0.5f, 0.5f);
    // Unlike positions, colours are cached, so the second equal one is held back.
    EXPECT_EQ(Count("Lightfv" + Hex(GL_LIGHT0 + 3, GL_DIFFUSE)), 1);
    Calls().clear();
    // -1 lies below the range and 8 is the first number past the eight lights set in SetUp.
    for (int n : {-1, 8, 15, 16, 1000}) {
        Q7GL_SetLightPosition(n, 0, 0, 0, 1);
        Q7GL_SetLightAmbient(n, 1, 1, 1);
        Q7GL_SetLightSpecular(n, 1, 1, 1);
    }
    EXPECT_TRUE(Calls().empty());
}

TEST_F(BenchCacheTest, UnlitPassTakesItsColourFromTheWaves) {
    CQ7PassState pass;
    pass.lighting = 0;
    pass.color = 0;
    const float values[4] = {1.0f, 0.5f, 0.0f, 2.0f};
    // Only the first value after the wave's kind is not zero, so the result is constant and the
    // time of 3 seconds has no effect.
    for (int i = 0; i < 4; ++i) pass.colorWaves[i] = CQ7Wave{1, values[i], 0, 0, 0};
    g_GLState.color = 0;
    Q7GL_ApplyPassState(pass, 3.0f);
    // The four bytes are recorded as two pairs, red with green and blue with alpha. 0.5 becomes
    // 127, and 2.0 is clamped to 255.
    EXPECT_EQ(Count("Color4ubv" + Hex(255 | 127 << 8, 0 | 255 << 8)), 1);
    EXPECT_EQ(Count("Disable" + Hex(GL_LIGHTING, 0)), 1);
    EXPECT_EQ(Count("Materialfv"), 0);
    pass.colorWaves[0].minimum = std::nanf("");
    Q7GL_ApplyPassState(pass, 3.0f);
    EXPECT_EQ(Count("Color4ubv" + Hex(0 | 127 << 8, 0 | 255 << 8)), 1);  // NaN packs as 0
}

TEST_F(BenchCacheTest, LitPassSendsItsMaterialAndLocalViewer) {
    CQ7PassState pass;
    pass.material.ambient[0] = 0.9f;
    pass.localViewer = 1;
    pass.blending = 1;
    pass.blendSource = GL_SRC_ALPHA;
    pass.blendDestination = GL_ONE;
    pass.depthWrite = 0;
    Q7GL_ApplyPassState(pass, 0.0f);
    EXPECT_EQ(Count("Materialfv" + Hex(GL_FRONT_AND_BACK, GL_AMBIENT)), 1);
    EXPECT_EQ(Count("LightModeli" + Hex(GL_LIGHT_MODEL_LOCAL_VIEWER, 1)), 1);
    EXPECT_EQ(Count("BlendFunc" + Hex(GL_SRC_ALPHA, GL_ONE)), 1);
    EXPECT_EQ(Count("DepthMask"), 1);
    EXPECT_EQ(Count("Color4ubv"), 0);
    Calls().clear();
    // The same pass again finds every value already in the cache.
    Q7GL_ApplyPassState(pass, 0.0f);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(BenchCacheTest, DefaultsSendOnlyTheDefaultMaterialsSpecularAndShininess) {
    // Puts a material other than the default in the cache; the list below then shows that no call
    // is sent for ambient or diffuse.
    Q7GL_SetMaterial(CQ7Material{{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 5});
    Calls().clear();
    Bench_GLStateDefaults();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Materialfv" + Hex(GL_FRONT_AND_BACK, GL_SPECULAR),
                                                 "Materialf" + Hex(GL_FRONT_AND_BACK, GL_SHININESS)}));
}

// The particle passes leave the colour opaque white: a normal pass after
// it ran (even with nothing alive), the post-effect pass before it draws;
// only a normal pass without its sheet texture leaves the colour alone.
TEST_F(BenchCacheTest, ParticlePassesLeaveTheColourWhite) {
    CQ7Textura sheet("SHEET", GL_LINEAR, GL_LINEAR, false, GL_CLAMP, GL_TEXTURE_2D);
    g_ParticleManager.normalLive = g_ParticleManager.postLive = 0;
    const struct {
        CQ7Textura* sheet;
        int pass;
        uint32_t expected;
    } cases[] = {{&sheet, 0, 0xFFFFFFFFu}, {nullptr, 0, 0x11223344u}, {nullptr, 1, 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        g_ParticleManager.sheet = c.sheet;
        // A colour that is not white, so a pass that writes the colour can be told from one that
        // leaves it.
        g_GLState.color = 0x11223344u;
        g_ParticleManager.Render(c.pass);
        EXPECT_EQ(g_GLState.color, c.expected) << c.pass;
    }
    // The sheet is a local object, and the global manager must not keep its address after the
    // test.
    g_ParticleManager.sheet = nullptr;
}

TEST(BenchClamp, RaisedThenLowered) {
    EXPECT_EQ(Q7Math_Clamp(-2.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Q7Math_Clamp(0.25f, 0.0f, 1.0f), 0.25f);
    EXPECT_EQ(Q7Math_Clamp(7.0f, 0.0f, 1.0f), 1.0f);
    // With the bounds reversed the upper one wins: 0.5 is raised to 1, then lowered to 0.
    EXPECT_EQ(Q7Math_Clamp(0.5f, 1.0f, 0.0f), 0.0f);
    // Red is the lowest byte and alpha the highest: 255, 127, 0 and 255 give FF 00 7F FF from the
    // top down.
    EXPECT_EQ(Q7GL_PackColor(1.0f, 0.5f, 0.0f, 2.0f), 0xFF007FFFu);
}

}  // namespace
