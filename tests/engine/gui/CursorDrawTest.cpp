// The cursor drawn for real in a window of the test display.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <sys/stat.h>

#include <vector>

#include "engine/app/Q7Config.h"
#include "engine/gui/Q7Cursor.h"
#include "engine/gui/Q7GfxRect.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/gui/Q7Window.h"
#include "platform/files.h"
#include "platform/gl_window.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/PictureFixtures.h"

namespace {

constexpr int kWidth = 200, kHeight = 150;

// A 32 x 32 opaque red picture as a 32-bit TGA.
std::vector<uint8_t> RedSquare() {
    fixtures::TgaHeader header;
    header.width = header.height = 32;
    std::vector<uint8_t> pixels;
    // TGA stores blue, green, red, alpha, so these four bytes are opaque red.
    for (int i = 0; i < 32 * 32; ++i) pixels.insert(pixels.end(), {0, 0, 255, 255});
    return fixtures::MakeTga(header, pixels);
}

TEST(CursorDraw, CoversItsPictureAtTheMousePosition) {
    auto window = platform::OpenTestGLWindow(kWidth, kHeight);
    if (!window) GTEST_SKIP() << "no display";
    testsupport::ScopedTempDir dir;
    // Load is given the bare name below, so the cursor itself has to add this folder.
    platform::MakeDirectory("CurFont");
    ASSERT_TRUE(testsupport::WriteFile("CurFont/cur.tga", RedSquare()));

    OGL_ListExtensions();
    g_Config.SetDefaults();
    g_bGLReady = 1;
    // Needs the context to be current: here the defaults reach the real OpenGL and bring it in
    // line with the cache.
    g_GLState.SetDefaults();
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Top is 0 and bottom is kHeight, so y grows downwards and one unit is one pixel, as in mouse
    // coordinates.
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Set directly in OpenGL, past g_GLState, so that neither depth, winding (reversed by the
    // flipped y axis) nor a scissor box can hide the picture.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    Cursor cursor;
    cursor.Load("cur.tga");
    EXPECT_EQ(cursor.m_iWidth, 32);
    EXPECT_EQ(cursor.m_iHeight, 32);
    cursor.m_iX = 100;
    cursor.m_iY = 50;
    EXPECT_NE(cursor.DrawPicture(), nullptr);
    glFinish();

    std::vector<uint8_t> rgba(kWidth * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // glReadPixels returns the bottom row first, so y is turned over. Point (100, 50) is row 99
    // and byte (99 * 200 + 100) * 4 = 79600, the red one of its four.
    auto red = [&](int x, int y) { return rgba[((kHeight - 1 - y) * kWidth + x) * 4] > 200; };
    // A 32-pixel picture at (100, 50) covers x 100 to 131 and y 50 to 81. Two corners and the
    // middle must be red, and the pixel just beyond each side must not.
    EXPECT_TRUE(red(100, 50));
    EXPECT_TRUE(red(131, 81));
    EXPECT_TRUE(red(116, 66));
    EXPECT_FALSE(red(99, 66));
    EXPECT_FALSE(red(132, 66));
    EXPECT_FALSE(red(116, 49));
    EXPECT_FALSE(red(116, 82));

    cursor.Unload();
    EXPECT_EQ(cursor.DrawPicture(), nullptr);
    // A name of 120 characters is turned down and leaves the cursor without a texture.
    std::string longName(120, 'c');
    cursor.Load(longName.c_str());
    EXPECT_EQ(cursor.m_pTexture, nullptr);
    g_bGLReady = 0;
}

TEST(WindowBackground, TilesUpTo35AndRefusesLargerPictures) {
    auto window = platform::OpenTestGLWindow(64, 48);
    if (!window) GTEST_SKIP() << "no display";
    testsupport::ScopedTempDir dir;
    OGL_ListExtensions();
    g_bGLReady = 1;
    // The grids fit tiles of 256 pixels, rounded up: 1600 x 1200 needs 7 x 5 = 35 tiles, the most
    // accepted. A width of 9000 would need 36, so it is refused and the grid stays 0 x 0.
    const struct {
        int width, height;
        bool ok;
        int cols, rows;
    } cases[] = {{300, 260, true, 2, 2}, {1600, 1200, true, 7, 5}, {9000, 1, false, 0, 0}};
    for (const auto& c : cases) {
        // Three bytes a pixel, without row padding.
        std::vector<uint8_t> rows(static_cast<size_t>(c.width) * 3 * c.height, 0x40);
        ASSERT_TRUE(testsupport::WriteFile("back.bmp", fixtures::MakeBmp24(c.width, c.height, rows)));
        CQ7Window w(0, 0, 100, 100, 0, nullptr, 0);
        EXPECT_EQ(w.SetBackground("back.bmp"), c.ok) << c.width;
        EXPECT_EQ(w.m_iTileCols, c.cols);
        EXPECT_EQ(w.m_iTileRows, c.rows);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    g_bGLReady = 0;
}

// The default GUI pictures are read when a widget first asks for one (all
// from one shared texture), not by Q7DefRes_LoadGFX, and go with the unload.
TEST(DefaultGuiPictures, LoadOnTheFirstRequestAndGoWithTheUnload) {
    auto window = platform::OpenTestGLWindow(64, 48);
    if (!window) GTEST_SKIP() << "no display";
    testsupport::ScopedTempDir dir;
    OGL_ListExtensions();
    g_bGLReady = 1;
    ASSERT_EQ(mkdir("Graphics", 0755), 0);
    ASSERT_TRUE(testsupport::WriteFile("Graphics/BOTONES.TGA", RedSquare()));
    Q7DefRes_LoadGFX();
    EXPECT_EQ(g_aDefGfx[0].m_pTexture, nullptr);
    const CQ7GfxRect* up = Q7DefRes_Gfx(6);
    ASSERT_NE(up->m_pTexture, nullptr);
    // Entry 22 was never asked for, yet it has the texture that the request for entry 6 brought
    // in.
    EXPECT_EQ(g_aDefGfx[22].m_pTexture, up->m_pTexture);
    Q7DefRes_UnloadGFX();
    // The entry is still read after the unload: only its texture goes, and a new request does not
    // load it again.
    EXPECT_EQ(up->m_pTexture, nullptr);
    EXPECT_EQ(Q7DefRes_Gfx(6)->m_pTexture, nullptr);
    g_bGLReady = 0;
}

}  // namespace
