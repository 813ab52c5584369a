/*
 * Checks Q7_BuildMipLevel, which averages blocks of a Bitmap into a newly allocated level, or
 * fills it with a fixed colour when the debug setting is on. The caller owns each returned level
 * and frees it with delete[].
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/pictures/Q7TextureList.h"

namespace {

TEST(MipLevel, AveragesTheCoveredBlockClippedToThePicture) {
    Bitmap p;
    ASSERT_NE(p.Create(256, 16, 24), nullptr);
    for (size_t i = 0; i < p.m_uDataSize; ++i) p.m_pPixels[i] = (i / 3) % 2 ? 200 : 100;  // columns alternate
    uint8_t* level = nullptr;
    ASSERT_TRUE(Q7_BuildMipLevel(5, &level, &p));  // 8 x 1, blocks of 32 x 16
    // Each block holds as many columns of 100 as of 200, hence 150.
    for (int i = 0; i < 8 * 3; ++i) EXPECT_EQ(level[i], 150) << i;
    delete[] level;

    ASSERT_TRUE(Q7_BuildMipLevel(9, &level, &p));  // 1 x 1 from everything
    EXPECT_EQ(level[0], 150);
    delete[] level;
}

TEST(MipLevel, SumsDoNotOverflowOnLargeBlocks) {
    Bitmap p;
    ASSERT_NE(p.Create(4096, 4096, 8), nullptr);
    std::fill(p.m_pPixels, p.m_pPixels + p.m_uDataSize, 255);
    uint8_t* level = nullptr;
    // The sum is 16777216 x 255 = 4278190080, about twice what a signed 32-bit integer holds.
    ASSERT_TRUE(Q7_BuildMipLevel(12, &level, &p));  // 16.7 M pixels x 255 passes 32 bits
    EXPECT_EQ(level[0], 255);
    delete[] level;
}

TEST(MipLevel, DebugLevelsAreFlatColours) {
    g_Config.UseDBGMipmaps = 1;
    Bitmap p;
    ASSERT_NE(p.Create(8, 8, 24), nullptr);
    uint8_t* level = nullptr;
    ASSERT_TRUE(Q7_BuildMipLevel(1, &level, &p));
    EXPECT_EQ(std::vector<uint8_t>(level, level + 3), (std::vector<uint8_t>{0, 255, 0}));
    delete[] level;
    ASSERT_NE(p.Create(8, 8, 8), nullptr);
    ASSERT_TRUE(Q7_BuildMipLevel(6, &level, &p));  // orange (255, 128, 64)
    // Each channel is divided before adding: 16 + 32 + 63 = 111.
    EXPECT_EQ(level[0], 64 / 4 + 128 / 4 + 255 / 4);
    delete[] level;
    // The setting is global, so it is put back for later tests.
    g_Config.UseDBGMipmaps = 0;
}

}  // namespace
