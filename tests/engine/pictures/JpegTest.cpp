/*
 * Encodes flat-colour JPEG files in memory and checks what Bitmap::DecodeJPEG makes of them. Good
 * files are compared by size, depth, format and pixel values, with a small tolerance because JPEG
 * is lossy. The other tests start from the same kind of file and then cut it short or rewrite its
 * declared size, so that one property at a time decides the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/pictures/Q7Bitmap.h"
#include "tests/support/AllocationProbe.h"
#include "tools/fixtures/JpegWriter.h"

using Bytes = std::vector<uint8_t>;

namespace {

Bytes MakeJpeg(int width, int height, int components, const uint8_t* colour) {
    return fixtures::MakeFlatJpeg(width, height, components, colour);
}

TEST(JpegReader, ColourPicturesComeOutBlueGreenRed) {
    const uint8_t rgb[3] = {250, 120, 10};
    Bytes file = MakeJpeg(16, 8, 3, rgb);
    Bitmap b;
    ASSERT_TRUE(b.DecodeJPEG(file.data(), file.size()));
    EXPECT_EQ(b.m_uWidth, 16u);
    EXPECT_EQ(b.m_uHeight, 8u);
    EXPECT_EQ(b.m_uBitsPerPixel, 24u);
    EXPECT_EQ(b.m_iFormat, Q7FMT_BGR);
    for (size_t i = 0; i < 16 * 8; ++i) {
        // Red 250 goes into the encoder first and is expected in the third byte of each pixel,
        // blue 10 in the first.
        EXPECT_NEAR(b.m_pPixels[i * 3 + 0], 10, 4);
        EXPECT_NEAR(b.m_pPixels[i * 3 + 1], 120, 4);
        EXPECT_NEAR(b.m_pPixels[i * 3 + 2], 250, 4);
    }
}

TEST(JpegReader, GreyPicturesStayEightBitWithFormat3) {
    const uint8_t grey[1] = {77};
    Bytes file = MakeJpeg(8, 8, 1, grey);
    Bitmap b;
    ASSERT_TRUE(b.DecodeJPEG(file.data(), file.size()));
    EXPECT_EQ(b.m_uBitsPerPixel, 8u);
    // Grey pictures carry the BGRA format value although they have one byte per pixel, so the
    // depth has to be taken from m_uBitsPerPixel.
    EXPECT_EQ(b.m_iFormat, Q7FMT_BGRA);
    EXPECT_EQ(b.m_uDataSize, 64u);
    EXPECT_NEAR(b.m_pPixels[0], 77, 2);
}

TEST(JpegReader, DamagedFilesFailOrEndCleanly) {
    const uint8_t rgb[3] = {1, 2, 3};
    Bytes file = MakeJpeg(32, 32, 3, rgb);
    Bitmap b;
    EXPECT_FALSE(b.DecodeJPEG(file.data(), 0));
    EXPECT_FALSE(b.DecodeJPEG(nullptr, 0));
    Bytes garbage(500, 0x5A);
    EXPECT_FALSE(b.DecodeJPEG(garbage.data(), garbage.size()));
    EXPECT_FALSE(b.DecodeJPEG(file.data(), 100));  // header cut: no frame
    // Data cut after the header: a premature end is patched with an end marker.
    Bytes cut(file.begin(), file.end() - 8);
    EXPECT_TRUE(b.DecodeJPEG(cut.data(), cut.size()));
    // The picture keeps its full 3072 bytes even though its data ended early.
    EXPECT_EQ(b.m_uDataSize, 32u * 32u * 3u);
}

// The declared size is weighed before the library allocates anything: the
// picture cap (4096 a side) and at least one bit of data per 8 x 8 block.
TEST(JpegReader, SizesTheDataCannotHoldAreRefusedBeforeDecoding) {
    SKIP_WITHOUT_ALLOCATION_PROBE();
    const uint8_t rgb[3] = {40, 80, 120};
    // Only the declared size changes; the compressed data stays that of a 16 x 16 picture.
    auto resized = [&](bool progressive, uint16_t w, uint16_t h) {
        Bytes file = fixtures::MakeFlatJpeg(16, 16, 3, rgb, progressive);
        EXPECT_TRUE(fixtures::SetJpegSize(&file, w, h));
        return file;
    };
    struct Case {
        const char* what;
        Bytes file;
        bool accepted;
    };
    // The 2048 x 2048 case passes the side cap, so the data rule has to refuse it: 256 x 256
    // blocks need 65536 bits, or 8192 bytes.
    const Case cases[] = {
        {"4096 wide, at the side cap", fixtures::MakeFlatJpeg(4096, 8, 3, rgb), true},
        {"4097 wide, past the side cap", fixtures::MakeFlatJpeg(4097, 8, 3, rgb), false},
        {"progressive 65500 x 65500", resized(true, 65500, 65500), false},
        {"baseline 9000 x 9000 in a few hundred bytes", resized(false, 9000, 9000), false},
        {"baseline 2048 x 2048 in a few hundred bytes", resized(false, 2048, 2048), false},
    };
    for (const Case& c : cases) {
        Bitmap b;
        testsupport::AllocationProbe probe;
        EXPECT_EQ(c.accepted, b.DecodeJPEG(c.file.data(), c.file.size())) << c.what;
        if (!c.accepted) {
            // One MiB is far below the 12 MiB that 2048 x 2048 x 3 would take.
            EXPECT_LT(probe.Largest(), 1u << 20) << c.what;
        }
    }
}

}  // namespace
