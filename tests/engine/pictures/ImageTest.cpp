/*
 * Checks how pictures from a pack become textures and how drawing state follows from them. The
 * fixture writes a small pack whose file names begin with different marks, and CQ7Image turns
 * those marks into additive, multiply or alpha-test flags. Create2D makes padded screen pictures
 * and SetTexture makes shared materials; Apply then sets the cached OpenGL state for either. The
 * last test works on bitmaps directly to check colour keying.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/gl/Q7GLState.h"
#include "engine/pictures/Q7Image.h"
#include "engine/files/Q7Pack.h"
#include "engine/pictures/Q7TextureList.h"
#include "tests/engine/gl/CountingGLTable.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/PackWriter.h"
#include "tools/fixtures/PictureFixtures.h"

namespace {

// Makes a picture of one colour, so row order cannot affect a test that uses it.
std::vector<uint8_t> Solid(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
    std::vector<uint8_t> rows;
    for (int i = 0; i < w * h; ++i) rows.insert(rows.end(), {b, g, r});
    return fixtures::MakeBmp24(w, h, rows);
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pack must be saved before CQ7Pack opens it. The temporary directory is a member, so
        // it already exists here and is still there when TearDown deletes the archive.
        fixtures::PackWriter pack;
        pack.Add("PANEL.BMP", Solid(100, 60, 10, 20, 30), false);
        pack.Add("#GLOW.BMP", Solid(4, 4, 1, 1, 1), false);
        pack.Add("$SHADOW.BMP", Solid(4, 4, 1, 1, 1), false);
        pack.Add("_KEYED.BMP", Solid(4, 4, 0, 0, 0), false);
        pack.Add("PLAIN.BMP", Solid(4, 4, 9, 9, 9), false);
        ASSERT_TRUE(pack.Save("hud.dat"));
        archive = new CQ7Pack("hud.dat");
    }
    void TearDown() override {
        delete archive;
        // The images are locals of the test body, so they are gone before the texture list is
        // destroyed.
        Sys_DestroyTxtrList();
    }
    testsupport::ScopedTempDir dir;
    CQ7Pack* archive = nullptr;
};

TEST_F(ImageTest, ScreenPicturesArePaddedToPowersOfTwo) {
    CQ7Image image;
    image.Create2D("PANEL.BMP", archive, 0xFFFFFFFFu);
    EXPECT_EQ(image.m_fWidth, 100.0f);
    EXPECT_EQ(image.m_fHeight, 60.0f);
    // The picture fills part of its texture: 100 / 128 = 0.78125 across and 60 / 64 = 0.9375 down.
    // m_fWidth and m_fHeight keep the unpadded size.
    EXPECT_FLOAT_EQ(image.m_fUScale, 0.78125f);
    EXPECT_FLOAT_EQ(image.m_fVScale, 0.9375f);
    EXPECT_TRUE(image.m_bScreen);
    EXPECT_FALSE(image.m_bAlphaTest);
    ASSERT_NE(image.m_pTexture, nullptr);
    EXPECT_EQ(image.m_pTexture->m_iWidth, 128);
    EXPECT_EQ(image.m_pTexture->m_iHeight, 64);
    // The texture is named after the pack, the file and a "_2D" ending. That ending keeps it apart
    // from a material made from the same file.
    EXPECT_STREQ(image.m_pTexture->m_pszName, "hud\\PANEL.BMP_2D");

    CQ7Image missing;
    missing.Create2D("NADA.BMP", archive, 0xFFFFFFFFu);
    // A missing file does not fail: the size is that of the 32 x 32 default picture, which needs
    // no padding, hence the scale of 1.
    EXPECT_EQ(missing.m_fWidth, 32.0f);
    EXPECT_EQ(missing.m_fUScale, 1.0f);
    ASSERT_NE(missing.m_pTexture, nullptr);
    EXPECT_EQ(missing.m_pTexture->m_iBytesPerTexel, 3);
}

TEST_F(ImageTest, MaterialsShareOneTextureAndTakeFlagsFromTheName) {
    CQ7Image a, b, screen, glow, shadow, keyed;
    a.SetTexture("plain.bmp", archive, 0xFFFFFFFFu);
    b.SetTexture("PLAIN.BMP", archive, 0xFFFFFFFFu);
    // Names are put in upper case, so both spellings find the same texture and its count rises to
    // 2.
    EXPECT_EQ(a.m_Name, "PLAIN.BMP");
    ASSERT_NE(a.m_pTexture, nullptr);
    EXPECT_EQ(a.m_pTexture, b.m_pTexture);
    EXPECT_EQ(a.m_pTexture->m_iRefCount, 2);
    EXPECT_EQ(a.m_pTexture->m_iBytesPerTexel, 3);  // key -1: stays 24-bit
    screen.Create2D("PLAIN.BMP", archive, 0xFFFFFFFFu);
    EXPECT_NE(screen.m_pTexture, a.m_pTexture);

    glow.SetTexture("#GLOW.BMP", archive, 0xFFFFFFFFu);
    shadow.SetTexture("$SHADOW.BMP", archive, 0xFFFFFFFFu);
    keyed.SetTexture("_KEYED.BMP", archive, 0xFFFFFFFFu);
    EXPECT_TRUE(glow.m_bAdditive);
    EXPECT_TRUE(shadow.m_bMultiply);
    EXPECT_TRUE(keyed.m_bAlphaTest);
    EXPECT_EQ(keyed.m_pTexture->m_iBytesPerTexel, 4);  // '_' keys black whatever the key
}

TEST_F(ImageTest, ApplySetsTheBlendOfEachKind) {
    // Installed before any state is set or texture made, so the calls those steps issue go to the
    // counting table.
    countinggl::ScopedCountingTable gl;
    g_GLState.SetDefaults();
    CQ7Image glow, shadow, screen, material;
    glow.SetTexture("#GLOW.BMP", archive, 0xFFFFFFFFu);
    shadow.SetTexture("$SHADOW.BMP", archive, 0xFFFFFFFFu);
    screen.Create2D("_KEYED.BMP", archive, 0xFFFFFFFFu);
    material.SetTexture("PLAIN.BMP", archive, 0xFFFFFFFFu);

    glow.Apply();
    EXPECT_TRUE(g_GLState.blend);
    EXPECT_EQ(g_GLState.blendSrc, GL_ONE);
    // The result is source + destination x (1 - source), which brightens without going past full
    // white.
    EXPECT_EQ(g_GLState.blendDst, GL_ONE_MINUS_SRC_COLOR);
    EXPECT_FALSE(g_GLState.lighting);
    EXPECT_EQ(g_GLState.depthMask, 0);
    EXPECT_FALSE(g_GLState.polygonOffset);

    shadow.Apply();
    // Zero times the source plus destination x source is a plain multiplication, so white leaves
    // the background unchanged.
    EXPECT_EQ(g_GLState.blendSrc, GL_ZERO);
    EXPECT_EQ(g_GLState.blendDst, GL_SRC_COLOR);
    EXPECT_TRUE(g_GLState.polygonOffset);
    EXPECT_EQ(g_GLState.polygonOffsetFactor, -1.0f);
    EXPECT_EQ(g_GLState.polygonOffsetUnits, 4.0f);

    screen.Apply();  // keyed screen picture: alpha test, unlit, no depth writes
    EXPECT_FALSE(g_GLState.blend);
    EXPECT_TRUE(g_GLState.alphaTest);
    EXPECT_EQ(g_GLState.alphaFunc, GL_GEQUAL);
    EXPECT_EQ(g_GLState.alphaRef, 0.5f);
    EXPECT_FALSE(g_GLState.lighting);
    EXPECT_EQ(g_GLState.depthMask, 0);

    // Follows a screen picture on purpose: lighting and depth writes must come back on and the
    // alpha test must go off, though nothing resets the state in between.
    material.Apply();
    EXPECT_FALSE(g_GLState.alphaTest);
    EXPECT_TRUE(g_GLState.lighting);
    EXPECT_EQ(g_GLState.depthMask, 1);
    EXPECT_EQ(g_GLState.color, 0xFFFFFFFFu);

    int before = static_cast<int>(countinggl::Calls().size());
    material.Apply();  // nothing changes: nothing reaches OpenGL
    EXPECT_EQ(static_cast<int>(countinggl::Calls().size()), before);
}

TEST(ColourKey, BlackBecomesTransparentAndTakesItsNeighboursColour) {
    Bitmap p;
    ASSERT_NE(p.Create(3, 1, 24), nullptr);
    const uint8_t pixels[9] = {0, 0, 0, 100, 50, 200, 0, 0, 0};
    std::copy(pixels, pixels + 9, p.m_pPixels);
    // Conversion to 32 bits gives black pixels alpha 0 and other pixels 255.
    ASSERT_TRUE(Q7Image_ApplyColourKey(&p, 0, false));
    EXPECT_EQ(p.m_uBitsPerPixel, 32u);
    EXPECT_EQ(p.m_pPixels[3], 0);
    EXPECT_EQ(p.m_pPixels[7], 255);
    // Gives transparent pixels the colour of a neighbour and leaves their alpha at 0. Otherwise
    // filtering would blend black into the visible edge.
    PixelExpander(&p);
    EXPECT_EQ(std::vector<uint8_t>(p.m_pPixels, p.m_pPixels + 4), (std::vector<uint8_t>{100, 50, 200, 0}));
    // Pixel 2 starts at byte 8, and its red is taken from the middle pixel as well.
    EXPECT_EQ(p.m_pPixels[8 + 2], 200);

    Bitmap dark;
    ASSERT_NE(dark.Create(2, 1, 24), nullptr);
    const uint8_t darkPixels[6] = {4, 0, 4, 1, 0, 4};  // bytes OR to 4, then to 5
    std::copy(darkPixels, darkPixels + 6, dark.m_pPixels);
    // With the last argument true, nearly black also counts as black: 4 | 0 | 4 = 4 turns
    // transparent, while 1 | 0 | 4 = 5 stays opaque.
    ASSERT_TRUE(Q7Image_ApplyColourKey(&dark, 0, true));  // the "_PULL3.BMP" rule
    EXPECT_EQ(dark.m_pPixels[3], 0);
    EXPECT_EQ(dark.m_pPixels[7], 255);

    Bitmap keyOff;
    ASSERT_NE(keyOff.Create(1, 1, 24), nullptr);
    std::fill(keyOff.m_pPixels, keyOff.m_pPixels + 3, 0);
    // The pixel is the same black that key 0 would match. The picture is still converted to 32
    // bits, with full alpha.
    ASSERT_TRUE(Q7Image_ApplyColourKey(&keyOff, 0xFF000000u, false));
    EXPECT_EQ(keyOff.m_pPixels[3], 255);  // a key with a top byte never matches
}

}  // namespace
