/*
 * Exercises the texture list without opening a GL window: lookup by name, reference counts,
 * refused pictures, generated textures and the memory estimate. Loading or creating under a known
 * name returns the existing entry with one more reference, and the last release removes it. The
 * list is global, so the fixture empties it after each test. The size checks depend on that, since
 * they expect to start from an empty list.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/pictures/Q7TextureList.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/PictureFixtures.h"

namespace {

class TextureListTest : public ::testing::Test {
protected:
    void TearDown() override { Sys_DestroyTxtrList(); }
    testsupport::ScopedTempDir dir;
};

TEST_F(TextureListTest, SharesByNameWithoutCaseAndCountsReferences) {
    fixtures::TgaHeader h;
    h.width = 2;
    h.height = 2;
    ASSERT_TRUE(testsupport::WriteFile("logo.tga", fixtures::MakeTga(h, std::vector<uint8_t>(16, 9))));
    CQ7Textura* a = Q7Txtr_Load("logo.tga", GL_LINEAR, GL_LINEAR, false, GL_CLAMP, GL_TEXTURE_2D);
    ASSERT_NE(a, nullptr);
    // Filters, mipmap flag and wrap mode all differ from the first call, yet the first texture
    // comes back unchanged. The magnification filter checked below is still GL_LINEAR.
    CQ7Textura* b = Q7Txtr_Load("LOGO.TGA", GL_NEAREST, GL_NEAREST, true, GL_REPEAT, GL_TEXTURE_2D);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->m_iRefCount, 2);
    EXPECT_EQ(a->m_iWidth, 2);
    EXPECT_EQ(a->m_iBytesPerTexel, 4);
    EXPECT_EQ(a->m_iMagFilter, GL_LINEAR);
    Q7Txtr_Release(a);
    // One reference is left, so the entry must still be found.
    EXPECT_EQ(Q7Txtr_Find("logo.tga"), a);
    Q7Txtr_Release(b);
    EXPECT_EQ(Q7Txtr_Find("logo.tga"), nullptr);
    EXPECT_EQ(g_TextureList.GetSize(), 0);
}

TEST_F(TextureListTest, UnreadablePicturesGiveNoTexture) {
    fixtures::TgaHeader h;
    h.width = 2;
    h.height = 1;
    h.bitsPerPixel = 16;  // luminance, alpha
    ASSERT_TRUE(testsupport::WriteFile("grey16.tga", fixtures::MakeTga(h, std::vector<uint8_t>(4, 1))));
    EXPECT_EQ(Q7Txtr_Load("missing.tga", GL_LINEAR, GL_LINEAR, false, GL_CLAMP, GL_TEXTURE_2D), nullptr);
    EXPECT_EQ(Q7Txtr_Load("grey16.png", GL_LINEAR, GL_LINEAR, false, GL_CLAMP, GL_TEXTURE_2D), nullptr);
    CQ7Textura* grey = Q7Txtr_Load("grey16.tga", GL_LINEAR, GL_LINEAR, false, GL_CLAMP, GL_TEXTURE_2D);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->m_iBytesPerTexel, 2);
    // The two failed loads must leave no entry behind; only the grey texture counts.
    EXPECT_EQ(g_TextureList.GetSize(), 1);

    std::vector<uint8_t> rgb555 = fixtures::MakeBmp24(2, 2, std::vector<uint8_t>(12, 1));
    // Offset 28 is the low byte of the bit count in a BMP header: 14 bytes of file header, then 14
    // into the info header.
    rgb555[28] = 15;  // a depth the upload does not take
    ASSERT_TRUE(testsupport::WriteFile("rgb555.bmp", rgb555));
    EXPECT_EQ(Q7Txtr_Load("rgb555.bmp", GL_LINEAR, GL_LINEAR, false, GL_CLAMP, GL_TEXTURE_2D), nullptr);

    // Create accepts both depths, so the refusal has to come from the texture side.
    for (uint32_t bits : {48u, 15u}) {
        Bitmap odd;
        ASSERT_NE(odd.Create(2, 2, bits), nullptr);
        EXPECT_EQ(Q7Txtr_CreateFromBitmap(&odd, "odd", GL_LINEAR, GL_LINEAR, false, GL_CLAMP, GL_TEXTURE_2D), nullptr)
            << bits;
    }
    // Never given a size or pixels, so there is nothing to upload.
    Bitmap empty;
    EXPECT_EQ(Q7Txtr_CreateFromBitmap(&empty, "empty", GL_LINEAR, GL_LINEAR, false, GL_CLAMP, GL_TEXTURE_2D),
              nullptr);
}

TEST_F(TextureListTest, ReleaseAtZeroIsIgnoredAndDestroyEmptiesTheList) {
    Bitmap p;
    ASSERT_NE(p.Create(4, 4, 24), nullptr);
    CQ7Textura* t = Q7Txtr_CreateFromBitmap(&p, "pic_2D", GL_LINEAR, GL_LINEAR, false, GL_CLAMP, GL_TEXTURE_2D);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Q7Txtr_CreateFromBitmap(nullptr, "PIC_2d", 0, 0, false, 0, 0), t);  // shared, picture unused
    EXPECT_EQ(t->m_iRefCount, 2);
    // The count is forced to 0 to reach the guard in Release. Without that guard the count would
    // fall to -1 or the entry would be removed, and the list size below would show a removal.
    t->m_iRefCount = 0;
    Q7Txtr_Release(t);
    EXPECT_EQ(g_TextureList.GetSize(), 1);
    // An empty texture takes a place in the list too, so destroying the list covers it.
    EXPECT_NE(Q7_CreateEmptyTexture(GL_LINEAR, GL_LINEAR, GL_CLAMP, GL_TEXTURE_2D), nullptr);
    EXPECT_EQ(g_TextureList.GetSize(), 2);
    Sys_DestroyTxtrList();
    EXPECT_EQ(g_TextureList.GetSize(), 0);
}

TEST_F(TextureListTest, GeneratedNamesAndMemoryEstimate) {
    CQ7Textura* lookup = Q7Txtr_Load("__q7plookup8.0", GL_LINEAR, GL_LINEAR, false, GL_CLAMP, GL_TEXTURE_2D);
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->m_iWidth, 256);
    EXPECT_EQ(lookup->m_iBytesPerTexel, 2);
    CQ7Textura* attn = Q7Txtr_Load("__1Dattnmap", GL_LINEAR, GL_LINEAR, true, GL_CLAMP, GL_TEXTURE_2D);
    ASSERT_NE(attn, nullptr);
    EXPECT_EQ(attn->m_iHeight, 1);
    // 256 x 256 x 2 plus the 256 x 1 chain (256 + 128 + ... + 1 = 511 texels) x 1
    EXPECT_EQ(g_TextureList.GetMemory(), 256u * 256u * 2u + 511u);

    Bitmap p;
    ASSERT_TRUE(CreateLookupBitmap(&p, 8.0f));
    EXPECT_EQ(p.m_iFormat, Q7FMT_LUMINANCE_ALPHA);
    // Two bytes per texel, row 255, column 255: the last texel of the table.
    const uint8_t* last = p.m_pPixels + (255 * 256 + 255) * 2;
    EXPECT_EQ(last[0], 255);
    EXPECT_EQ(last[1], 255);
    // Row 128, column 0, second byte. 128 / 255 to the eighth power is about 0.00403, which times
    // 255.99 gives 1.03, stored as 1.
    EXPECT_EQ(p.m_pPixels[(128 * 256) * 2 + 1], static_cast<uint8_t>(std::pow(128 / 255.0, 8.0) * 255.99));
    // Refills the same Bitmap, now with one byte per texel: brightest at the centre and 0 in the
    // corner.
    ASSERT_TRUE(Q7P_GenerateAttnMap2D(&p));
    EXPECT_EQ(p.m_pPixels[128 * 256 + 128], 255);
    EXPECT_EQ(p.m_pPixels[0], 0);
}

}  // namespace
