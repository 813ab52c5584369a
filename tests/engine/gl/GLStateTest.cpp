/*
 * Calls the Q7GL_ state setters and compares the lines logged by the counting table with the
 * OpenGL calls that should get through the cache in g_GLState. The fixture puts the configuration
 * and the cache at their defaults and then empties the log, so a test sees just the calls made by
 * its own body. Where order matters the whole log from Calls() is compared; elsewhere Count()
 * tallies the lines that match a piece of text.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "CountingGLTable.h"
#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLState.h"

using countinggl::Calls;
using countinggl::Count;

namespace {

// Builds a line in the log's format, so expectations compare as plain strings. Call("Enable",
// GL_BLEND) gives "Enable 0x0BE2 0x0000": an argument left out is printed as zero, and the
// recorded line must show zero there too.
std::string Call(const char* name, unsigned a = 0, unsigned b = 0) {
    char line[96];
    std::snprintf(line, sizeof line, "%s 0x%04X 0x%04X", name, a, b);
    return line;
}

// The table is a member, so it is built before SetUp and destroyed after TearDown; the calls made
// by SetDefaults already go through it.
class GLStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Config.SetDefaults();
        g_GLState.SetDefaults();
        // Must come last: SetDefaults sends calls of its own, which would otherwise lead every
        // expected list.
        Calls().clear();
    }
    // The flag is global, so a test that sets it would change how later tests destroy their
    // display lists.
    void TearDown() override { g_bGLReady = 0; }
    countinggl::ScopedCountingTable table;
};

TEST(PackColorTest, ClampsScalesAndTruncates) {
    struct Case {
        float r, g, b, a;
        uint32_t packed;
    } cases[] = {
        {1.0f, 0.5f, 0.0f, 1.0f, 0xFF007FFFu},
        {2.0f, -1.0f, 0.25f, 0.0f, 0x003F00FFu},
        {0.0f, 0.0f, 0.0f, 0.0f, 0u},
        {1.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu},
    };
    // Red is the lowest byte and alpha the highest. For the first case 0.5 * 255 = 127.5 is cut to
    // 0x7F, giving 0xFF007FFF; in the second, 2.0 and -1.0 clamp to 0xFF and 0x00, and 0.25 * 255
    // = 63.75 becomes 0x3F.
    for (const Case& c : cases)
        EXPECT_EQ(Q7_PackColor(c.r, c.g, c.b, c.a), c.packed) << c.r << " " << c.g;
}

TEST_F(GLStateTest, DefaultsAreSentEveryTime) {
    // SetDefaults takes the scissor size from these globals, so they are saved here and put back
    // before the checks.
    const uint32_t width = g_iScrWd, height = g_iScrHg;
    g_iScrWd = 1024;  // the scissor box covers the frame buffer
    g_iScrHg = 768;
    g_GLState.SetDefaults();
    // A copy, because the log is cleared before the second run fills it again.
    const auto first = Calls();
    Calls().clear();
    g_GLState.SetDefaults();
    g_iScrWd = width;
    g_iScrHg = height;
    EXPECT_EQ(Calls(), first);
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(g_GLState.scissor[2], 1024);
    EXPECT_EQ(g_GLState.scissor[3], 768);
    EXPECT_EQ(g_GLState.material, 0);
    EXPECT_EQ(g_GLState.texTarget[0][Q7_TEXTARGET_2D], 1);
    EXPECT_EQ(g_GLState.lightSpecular[0][2], 0.8f);
}

TEST_F(GLStateTest, BlendingOnlyEnabledWhenFactorsAlreadyCached) {
    // These factors are what the defaults leave in the cache, so BlendFunc is skipped and just the
    // enable goes out.
    Q7GL_SetBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_EQ(Calls(), std::vector<std::string>{Call("Enable", GL_BLEND)});
}

TEST_F(GLStateTest, RepeatedSwitchesReachOpenGLOnce) {
    // Rounds two and three ask for state that is already cached, so the log must hold the calls of
    // round one alone.
    for (int i = 0; i < 3; ++i) {
        Q7GL_SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        Q7GL_DisableLighting();
        Q7GL_EnableFog(true);
        Q7GL_EnableScissor(true);
        Q7GL_SetScissor(1, 2, 3, 4);
        Q7GL_SetColor(0x80FF0000u);
        Q7GL_SetAlphaFunc(0.5f, GL_GEQUAL);
        Q7GL_SetPolygonOffset(-1.0f, 4.0f);
        Q7GL_SetDepthWrite(false);
        Q7GL_EnableNormalArray();
        Q7GL_EnableTexCoordArray(1);
        Q7GL_SetActiveTexture(1);
    }
    // The scissor box is logged as two packed numbers, 0x00010002 and 0x00030004, and the colour
    // 0x80FF0000 as its low half and then its high half. The 0.5 alpha reference and the polygon
    // offset values do not appear in their lines. The texture coordinate array needs its client
    // unit selected before it is enabled.
    const std::vector<std::string> expected = {
        Call("Enable", GL_BLEND),
        Call("BlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
        Call("Disable", GL_LIGHTING),
        Call("Enable", GL_FOG),
        Call("Enable", GL_SCISSOR_TEST),
        Call("Scissor", 1 << 16 | 2, 3 << 16 | 4),
        Call("Color4ubv", 0x0000, 0x80FF),
        Call("Enable", GL_ALPHA_TEST),
        Call("AlphaFunc", GL_GEQUAL),
        Call("Enable", GL_POLYGON_OFFSET_FILL),
        Call("PolygonOffset"),
        Call("DepthMask", 0),
        Call("EnableClientState", GL_NORMAL_ARRAY),
        Call("ClientActiveTexture", GL_TEXTURE1_ARB),
        Call("EnableClientState", GL_TEXTURE_COORD_ARRAY),
        Call("ActiveTexture", GL_TEXTURE1_ARB),
    };
    EXPECT_EQ(Calls(), expected);
    int x, y, w, h;
    Q7GL_GetScissor(&x, &y, &w, &h);
    EXPECT_EQ(x + y + w + h, 10);
}

// The cache compares the texture name alone, per unit: once 7 is bound, asking for it under
// another target sends nothing.
TEST_F(GLStateTest, BindingTheBoundNameIsFreeWhateverTheTarget) {
    Q7GL_BindTexture(2, 7);
    Q7GL_BindTexture(GL_TEXTURE_CUBE_MAP_ARB, 7);
    Q7GL_BindTexture(1, 7);
    EXPECT_EQ(Calls(), std::vector<std::string>{Call("BindTexture", GL_TEXTURE_2D, 7)});
    Calls().clear();
    Q7GL_SetActiveTexture(1);
    Q7GL_BindTexture(GL_TEXTURE_CUBE_MAP_ARB, 7);  // another unit: its own binding
    // The unit switch is logged first, so only the last line is the binding.
    EXPECT_EQ(Calls().back(), Call("BindTexture", GL_TEXTURE_CUBE_MAP_ARB, 7));
}

TEST_F(GLStateTest, TextureModesSwitchOnlyChangedTargets) {
    // The defaults have 2D on, so mode 1 turns that off as well as turning 1D on.
    Q7GL_SetTextureMode(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{Call("Disable", GL_TEXTURE_2D),
                                                 Call("Enable", GL_TEXTURE_1D)}));
    Calls().clear();
    Q7GL_SetTextureMode(2);  // 1D stays on; 2D wins in OpenGL
    EXPECT_EQ(Calls(), std::vector<std::string>{Call("Enable", GL_TEXTURE_2D)});
    EXPECT_EQ(g_GLState.texTarget[0][Q7_TEXTARGET_1D], 1);
    Calls().clear();
    // The second call must add nothing, and 2D and 1D stay enabled underneath, which is why mode 0
    // later has three targets to disable.
    Q7GL_SetTextureMode(5);
    Q7GL_SetTextureMode(5);
    EXPECT_EQ(Calls(), (std::vector<std::string>{Call("Enable", GL_TEXTURE_CUBE_MAP_ARB),
                                                 Call("Enable", GL_NORMALIZE)}));
    Calls().clear();
    Q7GL_SetTextureMode(0);
    EXPECT_EQ(Count("Disable"), 3);  // cube, 2D, 1D
    // An unknown mode enables nothing.
    Q7GL_SetTextureMode(9);
    EXPECT_EQ(Count("Enable"), 0);
}

TEST_F(GLStateTest, MaterialSentOnceAndLocalViewerFollowsIt) {
    Q7GL_SetMaterial(3);
    Q7GL_SetMaterial(3);
    EXPECT_EQ(Count("Materialfv"), 3);
    // The trailing space keeps the Materialfv lines out of this count.
    EXPECT_EQ(Count("Materialf "), 1);
    EXPECT_EQ(Count("LightModeli"), 0);  // LocalViewer setting off

    g_Config.LocalViewer = 1;
    Calls().clear();
    Q7GL_SetMaterial(4);
    Q7GL_SetMaterial(0);
    // Three requests give two Materialf lines, since 6 sends no material.
    Q7GL_SetMaterial(6);  // not in the table
    EXPECT_EQ(Count(Call("LightModeli", GL_LIGHT_MODEL_LOCAL_VIEWER, 1)), 1);
    EXPECT_EQ(Count(Call("LightModeli", GL_LIGHT_MODEL_LOCAL_VIEWER, 0)), 1);
    EXPECT_EQ(Count("Materialf "), 2);
}

// Drawing with a colour array leaves OpenGL's current colour undefined, so the cached colour can't
// be relied on once the array is disabled; white must be sent again although it was the last
// colour set.
TEST_F(GLStateTest, DisablingArraysForgetsTheirColours) {
    Q7GL_SetColor(0xFFFFFFFFu);  // default already
    EXPECT_TRUE(Calls().empty());
    Q7GL_EnableColorArray();
    Q7GL_DisableColorArray();
    Q7GL_SetColor(0xFFFFFFFFu);
    EXPECT_EQ(Count("Color4ubv"), 1);
    Q7GL_DisableSecondaryColorArray();
    EXPECT_EQ(g_GLState.secondaryColor, Q7_NO_COLOR);
}

TEST_F(GLStateTest, FogColourAlsoSetsTheClearColour) {
    const float black[4] = {0, 0, 0, 0};
    Q7GL_SetFog(black, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(Calls().empty());
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    // Just the last two numbers differ from the cached ones, hence two Fogf lines. The clear
    // colour keeps alpha 0 even though the fog colour has alpha 1.
    Q7GL_SetFog(grey, 0.0f, 10.0f, 100.0f);
    EXPECT_EQ(Count("Fogfv"), 1);
    EXPECT_EQ(Count("ClearColor"), 1);
    EXPECT_EQ(Count("Fogf "), 2);
    EXPECT_EQ(g_GLState.clearColor[3], 0.0f);
    Q7GL_SetFog(black, 0.0f, 0.0f, 0.0f);  // leave the cache as found
}

// Create asks for a name in both blocks, but the destructor at the end of each block deletes it
// only while g_bGLReady is set.
TEST_F(GLStateTest, DisplayListDeletedOnlyWithAContext) {
    {
        CQ7DisplayList list;
        list.Create();
        EXPECT_NE(list.Name(), 0);
    }
    EXPECT_EQ(Count("DeleteLists"), 0);
    g_bGLReady = 1;
    {
        CQ7DisplayList list;
        list.Create();
    }
    EXPECT_EQ(Count("GenLists"), 2);
    EXPECT_EQ(Count("DeleteLists"), 1);
}

}  // namespace
