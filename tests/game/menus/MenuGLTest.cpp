// Menu pictures and the curtain drawn for real (under the test X server):
// both texture paths, keyed and opaque pictures, shared textures, and the
// curtain's copy of the presented frame at the start and after its end.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/files/Q7Pack.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7OGL.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/menus/Cortina.h"
#include "game/framework/menus/HWBitmap2D.h"
#include "platform/gl_window.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/MenuKit.h"

namespace {

constexpr int kW = 640, kH = 480;

class MenuGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = platform::OpenTestGLWindow(kW, kH);
        if (!window) GTEST_SKIP() << "no display";
        window->Show(true);
        OGL_ListExtensions();
        g_Config.SetDefaults();
        g_bGLReady = 1;
        g_GLState.SetDefaults();
        g_bGL_ARB_texture_rectangle = g_bGL_NV_texture_rectangle || g_bGL_EXT_texture_rectangle ||
                                      g_bGL_ARB_texture_rectangle;
        g_iScrWd = kW;
        g_iScrHg = kH;
        g_fEscalaX = g_fEscalaY = 1.0f;
        glViewport(0, 0, kW, kH);
        ASSERT_TRUE(fixtures::WriteMenuKit("", false));
    }
    void TearDown() override {
        g_Cortina.Destroy();
        CHWBitmap2D::ForceTiles(false);
        g_bGLReady = 0;
    }
    void Clear(uint32_t rgb) {
        glClearColor(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        OGL_Begin2D();
        Q7GL_EnableScissor(false);
    }
    // RGB at a layout point (y down).
    uint32_t Pixel(int x, int y) {
        uint8_t p[4] = {};
        glReadPixels(x, kH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    static uint32_t Colour(const char* archive, const char* name) {
        return fixtures::MenuKitFind(archive, name)->colour;
    }

    testsupport::ScopedTempDir dir;
    std::unique_ptr<platform::GLWindow> window;
};

constexpr uint32_t kUnder = 0xff00ff;

TEST_F(MenuGLTest, PicturesDrawOnBothPathsKeyedOpaqueAndShared) {
    CQ7Pack archive("manager\\configu.dat");
    const uint32_t body = Colour("manager\\configu.dat", "base.bmp");
    const uint32_t arrow = Colour("manager\\configu.dat", "izqp.bmp");
    for (bool tiles : {false, true}) {
        if (!tiles && !g_bGL_ARB_texture_rectangle) continue;
        CHWBitmap2D::ForceTiles(tiles);
        CHWBitmap2D background, again, keyed;
        background.Load("base.bmp", &archive, 0xffffffffu);
        again.Load("base.bmp", &archive, 0xffffffffu);
        keyed.Load("izqp.bmp", &archive, 0);
        EXPECT_EQ(background.m_bRectangle, tiles ? 0 : 1);
        Clear(kUnder);
        background.Draw(0, 0);
        // Tile seams and the padded last row (v extent 0.75) show the body too.
        for (auto [x, y] : {std::pair{320, 240}, {511, 300}, {512, 300}, {320, 255}, {320, 256}, {320, 470}})
            EXPECT_EQ(Pixel(x, y), body) << (tiles ? "tiles " : "rectangle ") << x << "," << y;
        Clear(kUnder);
        again.Draw(0, 0);
        keyed.Draw(100, 100);
        EXPECT_EQ(Pixel(108, 108), arrow) << tiles;
        EXPECT_EQ(Pixel(100, 100), body) << tiles;  // the black margin is keyed away
        EXPECT_EQ(Pixel(50, 50), body) << tiles;
    }
}

// The frame draws the ending screen's picture again before the capture; the
// copy is of that (unpresented) picture.
TEST_F(MenuGLTest, CurtainCopiesTheFrameAndSlidesAwayInAThirdOfASecond) {
    if (!g_bGL_ARB_texture_rectangle) GTEST_SKIP() << "no rectangle textures";
    g_iCortinas = 1;
    ASSERT_TRUE(g_Cortina.Initialize());
    const uint32_t oldScreen = 0xc03020, newScreen = 0x2040c0;
    Clear(0x000000);
    window->SwapBuffers();
    Clear(oldScreen);
    g_fGameTime = 5.0f;
    g_Cortina.Capture();
    EXPECT_EQ(g_Cortina.m_bRunning, 1);

    Clear(newScreen);
    g_Cortina.Draw();  // t = 0: the old picture covers the screen
    EXPECT_EQ(Pixel(320, 240), oldScreen);
    EXPECT_EQ(Pixel(2, 2), oldScreen);
    EXPECT_EQ(Pixel(637, 477), oldScreen);

    Clear(newScreen);
    g_fGameTime = 5.0f + 0.5f / 3.0f;  // t = 0.5: moved half a screen right, turned 22.5 degrees
    g_Cortina.Draw();
    EXPECT_EQ(Pixel(40, 240), newScreen);
    EXPECT_EQ(Pixel(600, 240), oldScreen);

    Clear(newScreen);
    g_fGameTime = 5.0f + 1.01f / 3.0f;  // t > 1: over
    g_Cortina.Draw();
    EXPECT_EQ(Pixel(600, 240), newScreen);
    EXPECT_EQ(g_Cortina.m_bRunning, 0);

    g_iCortinas = 0;  // switched off: the next capture frees the texture
    g_Cortina.Capture();
    EXPECT_EQ(g_Cortina.m_bReady, 0);
    Clear(newScreen);
    g_Cortina.Draw();
    EXPECT_EQ(Pixel(320, 240), newScreen);
    g_iCortinas = 1;
}

TEST(CurtainCorners, TurnClockwiseAboutACentreMovingRight) {
    float c[4][2];
    CCortina::Corners(0.0f, 640, 480, c);
    EXPECT_FLOAT_EQ(c[0][0], 0.0f);
    EXPECT_FLOAT_EQ(c[0][1], 0.0f);
    EXPECT_FLOAT_EQ(c[2][0], 640.0f);
    EXPECT_FLOAT_EQ(c[2][1], 480.0f);
    CCortina::Corners(1.0f, 640, 480, c);
    // Centre (960, 240); the top-left corner (-320, -240) turned 45 degrees
    // clockwise on a y-down screen lands at (960 + 0 * ..., 240 - 396).
    EXPECT_NEAR(c[0][0], 960.0f + (-320.0f + 240.0f) * 0.70710678f, 0.01f);
    EXPECT_NEAR(c[0][1], 240.0f + (-320.0f - 240.0f) * 0.70710678f, 0.01f);
}

}  // namespace
