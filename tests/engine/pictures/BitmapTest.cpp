/*
 * Checks the in-memory picture: its size arithmetic, the in-place flip and depth conversions, the
 * file name taken from a path and the default picture. The tests write straight into the pixel
 * block that Create allocates, then compare the bytes after each operation.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/pictures/Q7Bitmap.h"

using Bytes = std::vector<uint8_t>;

namespace {

TEST(Bitmap, BytesPerPixelByDepth) {
    struct Case {
        uint32_t bits;
        // Depths that are not supported give 0 rather than a rounded size.
        int bytes;
    } cases[] = {{1, 1}, {8, 1}, {15, 2}, {16, 2}, {24, 3}, {32, 4}, {4, 0}, {48, 0}};
    for (const Case& c : cases) {
        Bitmap b;
        b.m_uBitsPerPixel = c.bits;
        EXPECT_EQ(b.BytesPerPixel(), c.bytes) << c.bits;
    }
}

TEST(Bitmap, CreateRefusesEmptyAndOversizedPictures) {
    Bitmap b;
    EXPECT_EQ(b.Create(0, 4, 32), nullptr);
    // 65536 x 65536 x 4 is 2^34, which would become 0 in 32 bits.
    EXPECT_EQ(b.Create(65536, 65536, 32), nullptr);
    EXPECT_EQ(b.Create(0xFFFFFFFFu, 0xFFFFFFFFu, 32), nullptr);
    ASSERT_NE(b.Create(3, 2, 24), nullptr);
    // 3 x 2 pixels of 3 bytes, with no padding between rows.
    EXPECT_EQ(b.m_uDataSize, 18u);
}

TEST(Bitmap, FlipAndConversions) {
    Bitmap b;
    ASSERT_NE(b.Create(1, 3, 8), nullptr);
    Bytes values = {10, 20, 30};
    std::copy(values.begin(), values.end(), b.m_pPixels);
    b.FlipVertical();
    EXPECT_EQ(Bytes(b.m_pPixels, b.m_pPixels + 3), (Bytes{30, 20, 10}));
    ASSERT_TRUE(b.ConvertA8ToRGBA());
    EXPECT_EQ(b.m_uBitsPerPixel, 32u);
    // The single byte becomes alpha over white; 30 comes first because of the flip above.
    EXPECT_EQ(Bytes(b.m_pPixels, b.m_pPixels + 4), (Bytes{255, 255, 255, 30}));

    Bitmap c;
    ASSERT_NE(c.Create(1, 1, 24), nullptr);
    c.m_pPixels[0] = 0xFF;  // byte 0 lands in the top five bits
    c.m_pPixels[1] = 0x80;
    c.m_pPixels[2] = 0x08;
    ASSERT_TRUE(c.Convert24To16());
    uint16_t v = static_cast<uint16_t>(c.m_pPixels[0] | c.m_pPixels[1] << 8);
    // Byte 1 keeps six bits, 0x80 >> 2 = 0x20, and byte 2 keeps five, 0x08 >> 3 = 1.
    EXPECT_EQ(v, (0x1F << 11) | (0x20 << 5) | 0x01);
    // The picture is 16-bit by now, so a second conversion has no 24-bit source and is refused.
    EXPECT_FALSE(c.Convert24To16());
}

TEST(Bitmap, DefaultPictureAndFileName) {
    Bitmap b;
    b.SetName("menus\\fondos\\cielo.bmp");
    EXPECT_STREQ(b.GetFileName(), "cielo.bmp");
    Bitmap_SetDefault(&b);
    EXPECT_EQ(b.m_uWidth, 32u);
    EXPECT_EQ(b.m_uBitsPerPixel, 24u);
    EXPECT_EQ(b.m_iFormat, Q7FMT_BGR);
    EXPECT_EQ(b.m_uDataSize, 3072u);
    EXPECT_EQ(b.m_pPixels[3071], 255);
}

}  // namespace
