/*
 * Checks the S3TC block decoders piece by piece and then whole DDS files. The block tests feed
 * hand-made blocks to the palette, index and alpha functions and compare exact rounded values. The
 * file tests use the last argument of DecodeDDS to choose between unpacking the top level to BGR
 * or BGRA and keeping the blocks compressed. Refusal cases declare sizes or pitches that do not
 * agree with the bytes present.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/pictures/Q7S3TC.h"
#include "tools/fixtures/PictureFixtures.h"

using Bytes = std::vector<uint8_t>;

namespace {

// Row n gives all 16 texels index n, so a block built from it shows a single palette entry.
const uint8_t kAllIndex[4][16] = {{0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                  {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
                                  {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}};
// Each row of four texels runs through the indices 0 to 3.
const uint8_t kCount[16] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};

// Members are in the byte order of the decoded pixels, so palette entries can be copied across in
// sequence.
struct Colour {
    uint8_t b, g, r, a;
    bool operator==(const Colour& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
};

// Returns the four colours a block can choose from. The indices put in the block do not matter, as
// no texels are expanded.
std::vector<Colour> Palette(uint16_t c0, uint16_t c1, bool dxt1Mode) {
    uint8_t colours[4][4];
    Bytes block = fixtures::Dxt1Block(c0, c1, kAllIndex[0]);
    Q7Dds_DecodeDXT1Block(block.data(), colours, dxt1Mode);
    std::vector<Colour> out;
    for (auto& c : colours) out.push_back({c[0], c[1], c[2], c[3]});
    return out;
}

TEST(S3tcDecode, ColourPalettes) {
    // full red (0xF800) and full blue (0x001F) expand without replication
    EXPECT_EQ(Palette(0xF800, 0x001F, true),
              (std::vector<Colour>{{0, 0, 248, 255}, {248, 0, 0, 255}, {82, 0, 165, 255}, {165, 0, 82, 255}}));
    // c0 <= c1 in DXT1: midpoint and transparent black
    EXPECT_EQ(Palette(0x001F, 0xF800, true),
              (std::vector<Colour>{{248, 0, 0, 255}, {0, 0, 248, 255}, {124, 0, 124, 255}, {0, 0, 0, 0}}));
    // Equal endpoints count as c0 <= c1, so the fourth entry is transparent black.
    EXPECT_EQ(Palette(0x07E0, 0x07E0, true)[3], (Colour{0, 0, 0, 0}));
    // Green has six bits: 63 << 2 = 252, whereas a full five-bit channel gives 31 << 3 = 248.
    EXPECT_EQ(Palette(0x07E0, 0x07E0, true)[0], (Colour{0, 252, 0, 255}));
    // DXT3/5 colour blocks always use four colours
    EXPECT_EQ(Palette(0x001F, 0xF800, false)[3], (Colour{82, 0, 165, 255}));
}

TEST(S3tcDecode, Dxt5AlphaPalettes) {
    uint8_t p[8];
    Q7Dds_DXT5Palette(0, 255, p);
    // With the first alpha not above the second, four values lie between them in fifths (255 / 5 =
    // 51) and the last two entries are fixed at 0 and 255.
    EXPECT_EQ(Bytes(p, p + 8), (Bytes{0, 255, 51, 102, 153, 204, 0, 255}));
    Q7Dds_DXT5Palette(255, 0, p);
    // With the first alpha above the second, six values lie between them in sevenths, rounded
    // down: 6 x 255 / 7 = 218.57 gives 218.
    EXPECT_EQ(Bytes(p, p + 8), (Bytes{255, 0, 218, 182, 145, 109, 72, 36}));
}

TEST(S3tcDecode, IndicesAndAlphaRows) {
    uint8_t out[4 * 4 * 4] = {};
    uint8_t colours[4][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}};
    Bytes block = fixtures::Dxt1Block(0, 0, kCount);
    // The palette is passed in, so the block contributes its indices alone. 16 is the distance in
    // bytes between output rows of four 4-byte pixels.
    Q7Dds_ExpandColourIndices(block.data(), colours, out, 16);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(out[16 * 2 + x * 4], x + 1);

    // Each alpha takes four bits, low half first: 0xF0 is 0 and then 15, which scales to 255. The
    // first two bytes cover row 0.
    Bytes dxt3 = {0xF0, 0xF0, 0, 0, 0, 0, 0, 0};
    Q7Dds_DecodeDXT3Alpha(dxt3.data(), out, 16);
    EXPECT_EQ((Bytes{out[3], out[7], out[11], out[15]}), (Bytes{0, 255, 0, 255}));
    // Alpha decoding writes the fourth byte of a pixel and must leave the colour from the earlier
    // step alone.
    EXPECT_EQ(out[0], 1);  // colour kept

    const uint8_t alphaIndex[16] = {0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0};
    Bytes dxt5 = fixtures::Dxt5AlphaBlock(0, 255, alphaIndex);
    Q7Dds_DecodeDXT5Alpha(dxt5.data(), out, 16);
    // The last three texels start rows 1 and 2 and end row 3. Their indices 4, 7 and 0 select 153,
    // 255 and 0 from the palette for 0 and 255.
    EXPECT_EQ((Bytes{out[3], out[7], out[11], out[15], out[16 + 3], out[32 + 3], out[60 + 3]}),
              (Bytes{0, 255, 51, 102, 153, 255, 0}));
}

// The number of blocks is independent of the picture size, so callers can supply too few. With
// both endpoints red, indices 0 to 2 are red and index 3 is transparent black.
Bytes Dxt1File(uint32_t w, uint32_t h, uint32_t mips, size_t blocks) {
    Bytes data;
    for (size_t i = 0; i < blocks; ++i) {
        Bytes b = fixtures::Dxt1Block(0xF800, 0xF800, kAllIndex[i % 4]);
        data.insert(data.end(), b.begin(), b.end());
    }
    return fixtures::MakeDds("DXT1", w, h, mips, data);
}

TEST(DdsReader, SoftwareDecodeOfTheTopLevel) {
    Bytes file = Dxt1File(8, 4, 0, 2);
    Bitmap b;
    ASSERT_TRUE(b.DecodeDDS(file.data(), file.size(), false));
    EXPECT_FALSE(b.m_bCompressed);
    EXPECT_EQ(b.m_iFormat, Q7FMT_BGR);
    EXPECT_EQ(b.m_uBitsPerPixel, 24u);
    ASSERT_EQ(b.m_uDataSize, 8u * 4u * 3u);
    EXPECT_EQ((Bytes{b.m_pPixels[0], b.m_pPixels[1], b.m_pPixels[2]}), (Bytes{0, 0, 248}));
    // second block uses index 1 (c1 == c0): red too; first row of the file is first in memory
    EXPECT_EQ(b.m_pPixels[4 * 3 + 2], 248);

    Bytes dxt5Blocks = fixtures::Dxt5AlphaBlock(0, 255, kAllIndex[1]);
    Bytes colour = fixtures::Dxt1Block(0x001F, 0, kAllIndex[0]);
    // In a DXT5 block the 8 alpha bytes come before the 8 colour bytes.
    dxt5Blocks.insert(dxt5Blocks.end(), colour.begin(), colour.end());
    Bytes dxt5 = fixtures::MakeDds("DXT5", 4, 4, 1, dxt5Blocks);
    // Decodes into the bitmap used above, so the earlier picture, its format and its depth must
    // all be replaced.
    ASSERT_TRUE(b.DecodeDDS(dxt5.data(), dxt5.size(), false));
    EXPECT_EQ(b.m_iFormat, Q7FMT_BGRA);
    EXPECT_EQ(b.m_uBitsPerPixel, 32u);
    EXPECT_EQ((Bytes{b.m_pPixels[0], b.m_pPixels[1], b.m_pPixels[2], b.m_pPixels[3]}), (Bytes{248, 0, 0, 255}));
}

TEST(DdsReader, CompressedLevelsAreClampedToTheDataPresent) {
    // An 8 x 8 picture has 4 blocks at its top level and one block for each of 4 x 4, 2 x 2 and 1
    // x 1. A header count of 0 means one level. Nine levels claimed with 4 + 1 blocks present give
    // 2.
    struct Case {
        uint32_t mips;
        size_t blocks;
        int levels;
    } cases[] = {{0, 4, 1}, {4, 4 + 1 + 1 + 1, 4}, {9, 4 + 1, 2}, {3, 4, 1}};
    for (const Case& c : cases) {
        Bytes file = Dxt1File(8, 8, c.mips, c.blocks);
        Bitmap b;
        ASSERT_TRUE(b.DecodeDDS(file.data(), file.size(), true)) << c.mips;
        EXPECT_TRUE(b.m_bCompressed);
        EXPECT_EQ(b.m_iFormat, Q7FMT_DXT1);
        EXPECT_EQ(b.m_iLevels, c.levels) << c.mips;
        // The kept size is a multiple of 16 and can exceed the data: 5 blocks are 40 bytes, so at
        // least 48 are held.
        EXPECT_EQ(b.m_uDataSize % 16, 0u);
        EXPECT_GE(b.m_uDataSize, c.blocks * 8);
    }
}

TEST(DdsReader, RefusesWhatItCannotRead) {
    Bytes good = Dxt1File(8, 8, 0, 4);
    Bytes otherCode = fixtures::MakeDds("ATI2", 4, 4, 0, Bytes(16, 0));
    Bitmap b;
    EXPECT_FALSE(b.DecodeDDS(otherCode.data(), otherCode.size(), false));
    // The format is set even on refusal, so a caller can tell what kind of file was turned down.
    EXPECT_EQ(b.m_iFormat, Q7FMT_OTHER);
    Bytes noCode = fixtures::MakeDds("", 4, 4, 0, Bytes(16, 0));
    EXPECT_FALSE(b.DecodeDDS(noCode.data(), noCode.size(), false));
    EXPECT_EQ(b.m_iFormat, Q7FMT_DDS_NOFOURCC);

    // `keep` is the last argument of DecodeDDS, and the same shortened file is refused on both
    // paths. The huge size needs 65536 x 65536 blocks of 8 bytes, 2^35 in all, which would become
    // 0 in 32 bits. The 64 x 64 case needs 2048 bytes and has 32.
    struct Case {
        const char* what;
        Bytes file;
        bool keep;
    } cases[] = {
        {"magic", Bytes(good.begin() + 1, good.end()), false},
        {"header cut", Bytes(good.begin(), good.begin() + 100), false},
        {"blocks short", Bytes(good.begin(), good.end() - 1), false},
        {"no top level", Bytes(good.begin(), good.end() - 1), true},
        {"linear size past the end", fixtures::MakeDds("DXT1", 64, 64, 0, Bytes(32, 0)), false},
        {"row wider than pitch", fixtures::MakeDds("DXT1", 8, 8, 0, Bytes(64, 0), false, 8, 32), false},
        {"rows past the end", fixtures::MakeDds("DXT1", 8, 8, 0, Bytes(16, 0), false, 32, 32), false},
        {"huge size", fixtures::MakeDds("DXT1", 0x40000, 0x40000, 0, Bytes(64, 0)), true},
        {"tall picture without its blocks", fixtures::MakeDds("DXT1", 2, 0x2000000, 0, Bytes(8, 0), false, 8, 0),
         false},
        {"top level cut", fixtures::MakeDds("DXT1", 8, 8, 0, Bytes(24, 0), false, 32, 0), false},
    };
    for (const Case& c : cases) {
        Bitmap p;
        EXPECT_FALSE(p.DecodeDDS(c.file.data(), c.file.size(), c.keep)) << c.what;
    }

    // pitch path: rows of 4 x 8 bytes placed at multiples of a 40-byte pitch hold 8 x 8 whole blocks
    Bytes pitched = fixtures::MakeDds("DXT1", 8, 8, 0, Bytes(8 * 32, 0), false, 40, 32);
    EXPECT_TRUE(b.DecodeDDS(pitched.data(), pitched.size(), false));
    // a pitch far wider than the rows still places row 0 (the only block) first
    const uint8_t idx[16] = {};
    Bytes red = fixtures::Dxt1Block(0xF800, 0, idx);
    red.resize(32);  // four rows of 8 bytes
    Bytes wide = fixtures::MakeDds("DXT1", 4, 4, 0, red, false, 0x1000000, 16);
    ASSERT_TRUE(b.DecodeDDS(wide.data(), wide.size(), false));
    // Byte 2 is red: index 0 selects the first endpoint, 0xF800, whose red is 248.
    EXPECT_EQ(b.m_pPixels[2], 248);
}

}  // namespace
