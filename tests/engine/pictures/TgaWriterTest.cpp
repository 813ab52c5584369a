/*
 * Writes small TGA files with Q7Tga_Write and compares them byte for byte with an expected header
 * and rows. The flag chooses between memory order and last row first for 32-bit pictures, while
 * grey ones ignore it. Failures are told apart by what they leave on disk.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/pictures/Q7TgaWriter.h"
#include "tests/support/TestSupport.h"

namespace {

// Builds the 18-byte header with low byte first for both sizes. Type 2 is true colour and 3 is
// grey; all other fields stay 0.
std::vector<uint8_t> Header(uint8_t type, uint16_t w, uint16_t h, uint8_t bpp) {
    std::vector<uint8_t> header(18, 0);
    header[2] = type;
    header[12] = static_cast<uint8_t>(w);
    header[13] = static_cast<uint8_t>(w >> 8);
    header[14] = static_cast<uint8_t>(h);
    header[15] = static_cast<uint8_t>(h >> 8);
    header[16] = bpp;
    return header;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(TgaWriterTest, RowOrderByDepthAndFlag) {
    testsupport::ScopedTempDir dir;
    // Two rows: first row bytes 1.., second row bytes 9..
    const uint8_t bgra[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // A row is 8 bytes both for 2 pixels of 32 bits and for 8 pixels of 8 bits, so these halves
    // serve both depths.
    const std::vector<uint8_t> first(bgra, bgra + 8), second(bgra + 8, bgra + 16);

    ASSERT_TRUE(Q7Tga_Write("a.tga", 2, 2, 32, bgra, true));
    EXPECT_EQ(testsupport::ReadFile("a.tga"),
              Concat(Concat(Header(2, 2, 2, 32), first), second));

    ASSERT_TRUE(Q7Tga_Write("b.tga", 2, 2, 32, bgra, false));
    EXPECT_EQ(testsupport::ReadFile("b.tga"),
              Concat(Concat(Header(2, 2, 2, 32), second), first));

    // Grey pictures are always written last row first.
    ASSERT_TRUE(Q7Tga_Write("c.tga", 8, 2, 8, bgra, true));
    EXPECT_EQ(testsupport::ReadFile("c.tga"),
              Concat(Concat(Header(3, 8, 2, 8), second), first));

    const uint8_t bgr[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(Q7Tga_Write("d.tga", 2, 1, 24, bgr, true));
    EXPECT_EQ(testsupport::ReadFile("d.tga"),
              Concat(Header(2, 2, 1, 24), std::vector<uint8_t>(bgr, bgr + 6)));
}

TEST(TgaWriterTest, OtherDepthsWriteOnlyTheHeaderAndFail) {
    testsupport::ScopedTempDir dir;
    const uint8_t la[4] = {};
    EXPECT_FALSE(Q7Tga_Write("e.tga", 1, 2, 16, la, true));
    // The type byte stays 0 for a depth the writer does not take, and no pixel follows.
    EXPECT_EQ(testsupport::ReadFile("e.tga"), Header(0, 1, 2, 16));
    // 70000 does not fit the 16-bit width field, whose limit is 65535. This is refused before a
    // file is created.
    EXPECT_FALSE(Q7Tga_Write("f.tga", 70000, 1, 32, la, true));
    EXPECT_FALSE(testsupport::FileExists("f.tga"));
    EXPECT_FALSE(Q7Tga_Write("nofolder\\g.tga", 1, 1, 32, la, true));
}

}  // namespace
