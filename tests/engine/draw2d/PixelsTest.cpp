/*
 * Draws through the real OpenGL path in a test window and reads single pixels back to check
 * sprites, panels, blending, text, rectangles and textures. The fixture opens the window, sets the
 * GL state and a projection of one unit per pixel, and packs small pictures into an archive that
 * the tests load from. Each test then draws, probes points just inside and outside the expected
 * shape, and clears between stages. Tests are skipped when no display or no needed extension is
 * present. Engine globals such as the screen size, the fonts and the extension flags are shared,
 * so tests that change them depend on SetUp or put them back themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/draw2d/Marcador.h"
#include "engine/pictures/Q7Bitmap.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/app/Q7Config.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLTextrRect.h"
#include "engine/gl/Q7OGL.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/pictures/Q7Image.h"
#include "engine/files/Q7Pack.h"
#include "engine/draw2d/Q7Text.h"
#include "engine/draw2d/Q7Text2D.h"
#include "engine/pictures/Q7TextureList.h"
#include "platform/gl_window.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/PackWriter.h"
#include "tools/fixtures/PictureFixtures.h"

namespace {

constexpr int kW = 800, kH = 600;

struct Rgb {
    int r, g, b;
};

// BMP stores blue, green, red. With a single colour the row order does not matter.
std::vector<uint8_t> SolidBmp(int w, int h, Rgb c) {
    std::vector<uint8_t> rows;
    for (int i = 0; i < w * h; ++i) {
        rows.push_back(static_cast<uint8_t>(c.b));
        rows.push_back(static_cast<uint8_t>(c.g));
        rows.push_back(static_cast<uint8_t>(c.r));
    }
    return fixtures::MakeBmp24(w, h, rows);
}

class PixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = platform::OpenTestGLWindow(kW, kH);
        // A skip here also skips the test body, but TearDown still runs and must cope with having
        // no window.
        if (!window) GTEST_SKIP() << "no display";
        OGL_ListExtensions();
        g_Config.SetDefaults();
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        // These globals are filled in by hand before any engine drawing. One texture unit is
        // declared whatever the driver offers, so results do not vary with the hardware.
        g_GLState.maxTextureSize = maxSize;
        g_GLState.maxTextureUnits = 1;
        g_bGLReady = 1;
        g_GLState.SetDefaults();
        g_iScrWd = kW;
        g_iScrHg = kH;
        glViewport(0, 0, kW, kH);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Top and bottom are swapped so that y grows downwards, and one unit equals one pixel, as
        // the engine's screen coordinates expect.
        glOrtho(0, kW, kH, 0, -20000, 20000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Without the depth test, later drawing covers earlier drawing whatever its depth.
        glDisable(GL_DEPTH_TEST);
        Q7GL_EnableCulling(false);
        Clear(0, 0, 0);

        fixtures::PackWriter pack;
        // Flat colours make any inner probe valid, whatever the filtering. The # and $ at the
        // start of a name choose the blending, which BlendPrefixesAddAndMultiply checks.
        pack.Add("SPRITE.BMP", SolidBmp(128, 64, {255, 0, 0}), false);
        pack.Add("#GLOW.BMP", SolidBmp(4, 4, {100, 100, 100}), false);
        pack.Add("$SHADOW.BMP", SolidBmp(4, 4, {100, 100, 100}), false);
        pack.Add("FONT.BMP", fixtures::MakeGlyphStrip(9, {6, 6}), false);
        ASSERT_TRUE(pack.Save("hud.dat"));
        archive = std::make_unique<CQ7Pack>("hud.dat");
    }
    // Textures are freed here, while the window and its context still exist; the ready flag is
    // lowered only after that.
    void TearDown() override {
        list.RemoveAndDeleteAllObjects();
        list.FreeImages();
        Sys_DestroyTxtrList();
        g_bGLReady = 0;
    }
    static void Clear(int r, int g, int b) {
        // glClear obeys the scissor box, so one left on by earlier drawing would keep old pixels
        // outside it.
        Q7GL_EnableScissor(false);
        glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Pixel at (x, y) from the top left.
    static Rgb At(int x, int y) {
        uint8_t p[4] = {};
        glFinish();
        // OpenGL counts rows from the bottom, so y = 0 reads row 599.
        glReadPixels(x, kH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    static void ExpectGrey(Rgb c, int grey, int tolerance, const char* what) {
        EXPECT_NEAR(c.r, grey, tolerance) << what;
        EXPECT_NEAR(c.g, grey, tolerance) << what;
        EXPECT_NEAR(c.b, grey, tolerance) << what;
    }

    // Members are destroyed in reverse order: the archive closes before its folder goes away, and
    // the list dies before the window.
    testsupport::ScopedTempDir dir;
    std::unique_ptr<platform::GLWindow> window;
    std::unique_ptr<CQ7Pack> archive;
    CRenderList list;
};

// The 128 x 64 sprite scales to 160 x 80 and spans (320, 260) to (480, 340); the probes sit one or
// two pixels either side of those edges.
TEST_F(PixelsTest, CentredSpriteCoversItsScaledRectangle) {
    CQ7Image* image = list.LoadImage("SPRITE.BMP", archive.get(), 0xFFFFFFFFu);
    list.AddBMP(image, 320, 240, Q7_ANCHOR_CENTER);
    list.Render();
    EXPECT_EQ(At(321, 261).r, 255);
    EXPECT_EQ(At(479, 339).r, 255);
    EXPECT_EQ(At(400, 300).g, 0);
    EXPECT_EQ(At(318, 300).r, 0);
    EXPECT_EQ(At(400, 258).r, 0);
    EXPECT_EQ(At(482, 300).r, 0);
    EXPECT_EQ(At(400, 342).r, 0);
}

TEST_F(PixelsTest, TopCutsHideRows) {
    CQ7Image* image = list.LoadImage("SPRITE.BMP", archive.get(), 0xFFFFFFFFu);
    CBitmap2D* b = list.AddBMP(image, 320, 240, Q7_ANCHOR_CENTER);
    // The first visible row is about 260 + 12.5 = 272.5, so 271 is dark and 274 red. The bottom
    // edge stays at 340: the cut hides rows and does not move the picture.
    b->m_iCutTop = 10;  // 12.5 screen rows at 600 pixels
    list.Render();
    EXPECT_EQ(At(400, 262).r, 0);
    EXPECT_EQ(At(400, 271).r, 0);
    EXPECT_EQ(At(400, 274).r, 255);
    EXPECT_EQ(At(400, 339).r, 255);

    Clear(0, 0, 0);
    // A negative cut hides the whole sprite.
    b->m_iCutTop = -1;
    list.Render();
    EXPECT_EQ(At(400, 300).r, 0);
}

TEST_F(PixelsTest, PanelShadesTheBackgroundToItsGreys) {
    // White is needed here: the panel shades what lies behind it, and over white the result equals
    // the shade itself.
    Clear(255, 255, 255);
    Marcador panel;
    int shades[3] = {255, 128, 0};
    for (int i = 0; i < 3; ++i) {
        // In pixels the three squares span x 125-225, 250-350 and 375-475 and y 125-250, so probes
        // at 175, 300 and 425 hit their middles.
        float x0 = 100.0f + i * 100, x1 = x0 + 80;
        Q7MarcadorCorner a{x0, 100, shades[i]}, b{x0, 200, shades[i]}, c{x1, 200, shades[i]}, d{x1, 100, shades[i]};
        // The two triangles share the diagonal from a to c and together fill the square.
        panel.AddTriangle(&a, &b, &c);
        panel.AddTriangle(&a, &c, &d);
    }
    panel.Render();
    ExpectGrey(At(175, 190), 255, 1, "shade 255");
    ExpectGrey(At(300, 190), 128, 1, "shade 128");
    ExpectGrey(At(425, 190), 0, 1, "shade 0");
    ExpectGrey(At(50, 50), 255, 0, "outside");

    Clear(255, 255, 255);
    panel.m_bVisible = 0;
    // Had the hidden panel been drawn, its black square would show at this probe.
    panel.Render();
    ExpectGrey(At(425, 190), 255, 0, "hidden panel");
}

TEST_F(PixelsTest, BlendPrefixesAddAndMultiply) {
    struct Case {
        const char* name;
        // Adding weighs the picture by what the background lacks to white: 100 + 100 x 155 / 255
        // gives 160. Multiplying gives 100 x 100 / 255 = 39.
        int expected;
    } cases[] = {{"#GLOW.BMP", 100 + 100 * 155 / 255}, {"$SHADOW.BMP", 100 * 100 / 255}};
    for (const Case& c : cases) {
        Clear(100, 100, 100);
        CQ7Image image;
        image.SetTexture(c.name, archive.get(), 0xFFFFFFFFu);
        // Texture and blending must be set before glBegin, since OpenGL refuses state changes
        // between glBegin and glEnd.
        image.Apply();
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(10, 10);
        glTexCoord2f(0, 1);
        glVertex2f(10, 60);
        glTexCoord2f(1, 1);
        glVertex2f(60, 60);
        glTexCoord2f(1, 0);
        glVertex2f(60, 10);
        glEnd();
        ExpectGrey(At(35, 35), c.expected, 2, c.name);
        ExpectGrey(At(100, 100), 100, 0, c.name);
    }
}

TEST_F(PixelsTest, TextDrawsGlyphsFromTheAtlas) {
    CQ7Font font;
    Q7Font_Generate("FONT.BMP", archive.get(), "AB", 2, &font);
    ASSERT_NE(font.m_pTexture, nullptr);
    // The first A covers x 100-112 and the second starts at 100 + 16 + 24 = 140, so 120 lies in
    // the blank between them.
    Q7Text_Draw(100, 100, "A A", 0xFFFFFFFFu, &font, 2.0f);
    // glyphs 6 wide, 8 high at scale 2; advance 8 x 2, the space 12 x 2
    ExpectGrey(At(106, 108), 255, 8, "first A");
    ExpectGrey(At(100 + 16 + 24 + 6, 108), 255, 8, "second A");
    ExpectGrey(At(100 + 20, 108), 0, 0, "gap");
    Clear(0, 0, 0);
    // One flush of texts in two fonts (two atlases) and three colours: each
    // text keeps its own colour and atlas.
    CQ7Font other;
    Q7Font_Generate("FONT.BMP", archive.get(), "BA", 2, &other);
    ASSERT_NE(other.m_pTexture, nullptr);
    const struct {
        int x;
        const char* text;
        // Red is the low byte: 0xFF0000FF is opaque red and 0xFFFF0000 opaque blue.
        uint32_t colour;
        CQ7Font* font;
        Rgb expected;
    } queued[] = {
        {300, "B", 0xFF0000FFu, &font, {255, 0, 0}},
        {320, "A", 0xFF00FF00u, &other, {0, 255, 0}},
        {340, "A", 0xFFFF0000u, &font, {0, 0, 255}},
    };
    for (const auto& q : queued) Q7Text_Print(q.x, 300, q.text, q.colour, q.font);
    // Q7Text_Print only queues; the pixels appear with this call.
    Q7Text_FlushQueue();
    for (const auto& q : queued) {
        const Rgb c = At(q.x + 3, 304);
        EXPECT_NEAR(c.r, q.expected.r, 20) << q.x;
        EXPECT_NEAR(c.g, q.expected.g, 20) << q.x;
        EXPECT_NEAR(c.b, q.expected.b, 20) << q.x;
    }
    // The flush must switch the colour array off both in OpenGL and in the engine's cached copy.
    // If the two disagreed, later drawing could read colours from a stale pointer.
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_EQ(g_GLState.colorArray, 0);
    // Local fonts are unloaded by hand, before TearDown destroys the texture list.
    other.Unload();
    font.Unload();
}

TEST_F(PixelsTest, CompressedUploadMatchesTheSoftwareDecode) {
    if (!g_bGL_ARB_texture_compression || !g_bGL_EXT_texture_compression_s3tc) GTEST_SKIP() << "no S3TC";
    std::vector<uint8_t> blocks;
    // In DXT1 the order of the two end colours picks the palette: first greater than second gives
    // four colours, otherwise three plus black. Blocks 0 and 3 take the first form, blocks 1 and 2
    // the second.
    const uint16_t endpoints[4][2] = {{0xF800, 0x001F}, {0x001F, 0xF800}, {0x07E0, 0x4208}, {0xFFFF, 0x0000}};
    for (int b = 0; b < 4; ++b) {
        uint8_t idx[16];
        // Each block uses all four palette entries, four times each, starting one entry later than
        // the block before.
        for (int i = 0; i < 16; ++i) idx[i] = static_cast<uint8_t>((i + b) % 4);
        std::vector<uint8_t> block = fixtures::Dxt1Block(endpoints[b][0], endpoints[b][1], idx);
        blocks.insert(blocks.end(), block.begin(), block.end());
    }
    // 8 x 8 pixels make four blocks of 4 x 4, eight bytes each.
    std::vector<uint8_t> file = fixtures::MakeDds("DXT1", 8, 8, 0, blocks);
    Bitmap compressed, decoded;
    // The same file is decoded twice: once with the blocks kept for the driver to expand, once
    // expanded in software as the reference.
    ASSERT_TRUE(compressed.DecodeDDS(file.data(), file.size(), true));
    ASSERT_TRUE(decoded.DecodeDDS(file.data(), file.size(), false));
    ASSERT_EQ(compressed.m_iLevels, 1);
    CQ7Textura* t = Q7Txtr_CreateFromBitmap(&compressed, "dxt1.dds", GL_NEAREST, GL_NEAREST, false, GL_CLAMP,
                                            GL_TEXTURE_2D);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->m_bCompressed);
    t->Bind();
    std::vector<uint8_t> texels(8 * 8 * 4);
    // Blue comes first to match the decoded pixels, which have three bytes and no alpha; the loop
    // therefore skips each fourth byte.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (int i = 0; i < 64; ++i) {
        for (int k = 0; k < 3; ++k) {
            // Drivers may round the in-between colours differently, hence the margin of 10.
            EXPECT_NEAR(texels[i * 4 + k], decoded.m_pPixels[i * 3 + k], 10) << "pixel " << i << " byte " << k;
        }
    }
    Q7Txtr_Release(t);
}

TEST_F(PixelsTest, BoxedTextCentresAndCastsAShadow) {
    CQ7Font font;
    Q7Font_Generate("FONT.BMP", archive.get(), "A", 2, &font);
    ASSERT_NE(font.m_pTexture, nullptr);
    Clear(255, 255, 255);
    // glyph 6 x 8 advancing 8, centred in a 100 x 50 box at (200, 100): drawn at (246, 121)
    Q7Text_DrawBox(200, 100, 100, 50, "A", 0x211, 0xFF0000FFu, &font);
    // The glyph covers (246, 121) to (252, 129) and its shadow (248, 123) to (254, 131), so (253,
    // 129) meets the shadow alone.
    Rgb glyph = At(250, 125);
    EXPECT_GT(glyph.r, 200);
    EXPECT_LT(glyph.g, 30);
    Rgb shadow = At(253, 129);  // 2 pixels right and down, black at alpha 96
    // Black at alpha 96 over white leaves 255 - 96 = 159.
    EXPECT_NEAR(shadow.g, 255 - 96, 6);
    ExpectGrey(At(244, 125), 255, 0, "left of the glyph");
    font.Unload();
}

TEST_F(PixelsTest, ScreenTextsScaleWithTheScreenWidth) {
    // Only the engine's width changes; viewport and projection stay at 800, so drawn units still
    // match pixels. The height stays at 600, so y is placed by 1.25 while the glyph grows by 1.6
    // both ways.
    g_iScrWd = 1024;
    CQ7Font& font = g_Fonts[0];
    Q7Font_Generate("FONT.BMP", archive.get(), "A", 2, &font);
    CText2D* t = list.AddText(100, 100, "A", 0, 0);
    list.Render();
    // scale 1.6: a 6 x 8 glyph covers 9.6 x 12.8 pixels from (160, 125)
    EXPECT_GT(At(168, 136).r, 200);
    EXPECT_EQ(At(171, 136).r, 0);
    t->m_bVisible = 0;
    Clear(0, 0, 0);
    list.Render();
    EXPECT_EQ(At(165, 130).r, 0);
    // g_Fonts[0] is shared by the whole program, so it must not keep this test's texture.
    font.Unload();
}

// A filled rectangle covers w x h pixels from its corner; an outline of
// width 1 runs through the centres of its outermost pixels.
TEST_F(PixelsTest, FilledRectanglesAndOutlinesCoverTheirPixels) {
    // The fill covers x 20-27 and y 30-33; column 28 and row 34 stay black.
    OGL_FillRect(20, 30, 8, 4, Q7_PackColor(1, 0, 0, 1));
    OGL_DrawRect(100, 100, 10, 10, 1, Q7_PackColor(0, 1, 0, 1));
    const struct {
        int x, y;
        Rgb c;
    } cases[] = {{20, 30, {255, 0, 0}},    {27, 33, {255, 0, 0}},    {28, 30, {0, 0, 0}},
                 {20, 34, {0, 0, 0}},      {19, 30, {0, 0, 0}},      {100, 100, {0, 255, 0}},
                 {109, 100, {0, 255, 0}},  {109, 109, {0, 255, 0}},  {100, 109, {0, 255, 0}},
                 {104, 100, {0, 255, 0}},  {109, 104, {0, 255, 0}},  {104, 104, {0, 0, 0}},
                 {110, 104, {0, 0, 0}},    {104, 110, {0, 0, 0}},    {99, 104, {0, 0, 0}}};
    for (const auto& c : cases) {
        const Rgb got = At(c.x, c.y);
        EXPECT_EQ(got.r, c.c.r) << c.x << "," << c.y;
        EXPECT_EQ(got.g, c.c.g) << c.x << "," << c.y;
    }
}

TEST_F(PixelsTest, RectangleTextureTakesACopyOfTheScreen) {
    if (!g_bGL_NV_texture_rectangle && !g_bGL_EXT_texture_rectangle) {
        GTEST_SKIP() << "no NV or EXT rectangle textures";
    }
    // Three different values would reveal swapped channels.
    Clear(10, 200, 30);
    CQ7GLTextrRect rect;
    rect.Create(kW, kH, 4, GL_RGBA8);
    ASSERT_NE(rect.m_uGLName, 0u);
    EXPECT_EQ(rect.m_iWidth, kW);
    rect.CopyScreen();
    // The rectangle target is chosen before the bind, and the 2D target is put back afterwards for
    // normal drawing.
    Q7GL_SetTextureMode(Q7_TEXTARGET_RECT);
    Q7GL_BindTexture(GL_TEXTURE_RECTANGLE_ARB, static_cast<int>(rect.m_uGLName));
    std::vector<uint8_t> texels(static_cast<size_t>(kW) * kH * 4);
    glGetTexImage(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(texels[0], 10);
    EXPECT_EQ(texels[1], 200);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
    rect.Delete();
    EXPECT_EQ(rect.m_uGLName, 0u);

    // The ARB extension alone gives no texture.
    const uint8_t nv = g_bGL_NV_texture_rectangle, ext = g_bGL_EXT_texture_rectangle,
                  arb = g_bGL_ARB_texture_rectangle;
    // The flags are forced so that only the ARB one is set, then restored, because they are global
    // and later code reads them.
    g_bGL_NV_texture_rectangle = g_bGL_EXT_texture_rectangle = 0;
    g_bGL_ARB_texture_rectangle = 1;
    CQ7GLTextrRect arbOnly;
    arbOnly.Create(kW, kH, 4, GL_RGBA8);
    EXPECT_EQ(arbOnly.m_uGLName, 0u);
    g_bGL_NV_texture_rectangle = nv;
    g_bGL_EXT_texture_rectangle = ext;
    g_bGL_ARB_texture_rectangle = arb;
}

}  // namespace
