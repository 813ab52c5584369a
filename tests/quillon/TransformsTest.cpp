// The picture transforms of the texture kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "quillon/render/ImageTransforms.h"

namespace {

// The normal stored in a pixel of a normal map made from heights.
void Normal(const uint8_t* p, float n[3]) {
    n[0] = p[0] / 127.5f - 1.0f;
    // Green runs the other way from red and blue: byte 0 decodes to +1 and byte 255 to -1, so y
    // changes sign here.
    n[1] = 1.0f - p[1] / 127.5f;
    n[2] = p[2] / 127.5f - 1.0f;
}

// Equal heights have no slope, so x and y are zero, stored as 127 because 127.5 loses its
// fraction. Alpha carries the height itself, here 200.
TEST(HeightToNormal, FlatAndSinglePixelMapsFaceUp) {
    for (int size : {1, 3}) {
        std::vector<uint8_t> heights(static_cast<size_t>(size) * size, 200), out(heights.size() * 4);
        Q7Img_HeightToNormalMap(heights.data(), size, size, 10.0f, out.data());
        EXPECT_EQ(out[0], 127);
        EXPECT_EQ(out[1], 127);
        EXPECT_EQ(out[2], 255);
        EXPECT_EQ(out[3], 200);
    }
}

TEST(HeightToNormal, ANormalLeansAwayFromRisingGround) {
    // Heights rise along the row and wrap: the middle pixel sees a steady slope.
    const uint8_t heights[9] = {0, 128, 255, 0, 128, 255, 0, 128, 255};
    uint8_t out[36];
    Q7Img_HeightToNormalMap(heights, 3, 3, 2.55f, out);
    float n[3];
    // Pixel 4 is the middle of the 3 x 3 map at four bytes a pixel: its normal starts at byte 16
    // and its height is byte 19.
    Normal(out + 4 * 4, n);
    EXPECT_LT(n[0], -0.5f);
    EXPECT_NEAR(n[1], 0.0f, 0.01f);
    EXPECT_GT(n[2], 0.3f);
    EXPECT_EQ(out[4 * 4 + 3], 128);
    // Rising towards the next row leans the other axis.
    const uint8_t rows[9] = {0, 0, 0, 128, 128, 128, 255, 255, 255};
    Q7Img_HeightToNormalMap(rows, 3, 3, 2.55f, out);
    Normal(out + 4 * 4, n);
    EXPECT_NEAR(n[0], 0.0f, 0.01f);
    EXPECT_LT(n[1], -0.5f);
}

// Level 1 of a 5 x 3 picture is 2 x 1, so the fifth column and third row drop out of the 2 x 2
// blocks, giving 40 and 60. Level 3 averages all 15 heights, 1200 / 15 = 80, and a side never
// shrinks below 1.
TEST(HeightToNormal, ReducedHeightsAreBlockMeans) {
    const uint8_t heights[15] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};
    uint8_t level1[2];
    Q7Img_ReduceHeights(heights, 5, 3, 1, level1);
    EXPECT_EQ(level1[0], (10 + 20 + 60 + 70) / 4);
    EXPECT_EQ(level1[1], (30 + 40 + 80 + 90) / 4);
    uint8_t level3 = 0;
    Q7Img_ReduceHeights(heights, 5, 3, 3, &level3);  // one block clipped to the picture
    EXPECT_EQ(level3, 80);
    EXPECT_EQ(Q7Img_LevelSize(5, 3), 1);
}

TEST(NormalReduction, FourEqualNormalsGiveThatNormal) {
    for (int bpp : {3, 4}) {
        std::vector<uint8_t> in(16 * bpp);
        for (int i = 0; i < 16; ++i) {
            const uint8_t p[4] = {127, 200, 180, static_cast<uint8_t>(i * 16)};
            for (int k = 0; k < bpp; ++k) in[i * bpp + k] = p[k];
        }
        std::vector<uint8_t> out(4 * bpp);
        Q7Img_ReduceNormalMap(in.data(), 4, 4, bpp, out.data(), 2, 2);
        // The mean is scaled to unit length, so the bytes change although the direction does not:
        // green 200 becomes 229 and blue 180 becomes 201.
        const float c[3] = {127 / 127.0f - 1, 200 / 127.0f - 1, 180 / 127.0f - 1};
        const float length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(out[k], static_cast<uint8_t>((c[k] / length + 1) * 127)) << bpp;
        }
        if (bpp == 4) {
            EXPECT_EQ(out[3], (0 + 16 + 64 + 80) / 4);
        }
    }
}

// Two normals along +z and two along -z add up to nothing and have no length to divide by. The
// result is then the x axis, not a NaN.
TEST(NormalReduction, OpposedNormalsGiveTheXAxis) {
    const uint8_t in[12] = {127, 127, 254, 127, 127, 0, 127, 127, 254, 127, 127, 0};
    uint8_t out[3];
    Q7Img_ReduceNormalMap(in, 2, 2, 3, out, 1, 1);
    EXPECT_EQ(out[0], 254);
    EXPECT_EQ(out[1], 127);
    EXPECT_EQ(out[2], 127);
}

TEST(Slopes, HalfDifferencesAndAFlatLastRowAndColumn) {
    const uint8_t heights[6] = {100, 50, 7, 0, 255, 9};
    int8_t two[12], three[18];
    Q7Img_Slopes(heights, 3, 2, false, two);
    EXPECT_EQ(two[0], 25);   // (100 - 50) / 2
    EXPECT_EQ(two[1], 50);   // (100 - 0) / 2
    EXPECT_EQ(two[2], 21);   // (50 - 7) / 2
    EXPECT_EQ(two[3], -102); // (50 - 255) / 2, truncated
    for (int i : {4, 5, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(two[i], 0) << i;
    Q7Img_Slopes(heights, 3, 2, true, three);
    EXPECT_EQ(three[0], 25);
    // The third byte is the height, unsigned in a signed array, so 255 reads as -1 until it is
    // cast back.
    EXPECT_EQ(static_cast<uint8_t>(three[2]), 100);
    EXPECT_EQ(static_cast<uint8_t>(three[3 * 4 + 2]), 255);
}

}  // namespace
