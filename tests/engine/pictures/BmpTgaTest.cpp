/*
 * Checks the BMP and TGA decoders on files built in memory, byte for byte. DecodeBMP keeps the
 * rows in file order, while the packed BMP reader and DecodeTGA reverse them, so the expected
 * bytes are often the input with its rows swapped. Refusals are tested by damaging one property of
 * a good file at a time. Run-length tests also cover codes that leave the picture and sizes that
 * the data could not fill.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/pictures/Q7BmpReader.h"
#include "tests/support/AllocationProbe.h"
#include "tools/fixtures/PictureFixtures.h"

using fixtures::MakeBmp24;
using fixtures::MakeTga;
using fixtures::TgaHeader;
using Bytes = std::vector<uint8_t>;

namespace {

// Consecutive values make a swapped, shifted or skipped byte show up. Starting at 1 keeps the
// first bytes distinct from zero padding; values wrap after 255.
Bytes Ramp(size_t n, uint8_t start = 1) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(start + i);
    return b;
}

// Takes the length from m_uDataSize, so comparing with an expected vector checks the size as well
// as the content.
Bytes PixelsOf(const Bitmap& b) { return Bytes(b.m_pPixels, b.m_pPixels + b.m_uDataSize); }

TEST(BmpReader, RowsKeepFileOrderAndSkipPadding) {
    for (int width : {3, 4}) {  // 9-byte rows padded to 12; 12-byte rows need none
        Bytes rows = Ramp(static_cast<size_t>(width) * 3 * 2);
        Bitmap b;
        // The temporary files live just until the end of this statement, so the bitmap needs its
        // own copy of the pixels for the checks that follow.
        ASSERT_TRUE(b.DecodeBMP(MakeBmp24(width, 2, rows).data(), MakeBmp24(width, 2, rows).size())) << width;
        EXPECT_EQ(b.m_uWidth, static_cast<uint32_t>(width));
        EXPECT_EQ(b.m_uHeight, 2u);
        EXPECT_EQ(b.m_uBitsPerPixel, 24u);
        EXPECT_EQ(PixelsOf(b), rows);
    }
}

TEST(BmpReader, FifteenAndSixteenBitPixelsTakeTwoBytes) {
    Bytes file = MakeBmp24(2, 2, Ramp(12));  // pixel data 1..6, 0, 0, 7..12, 0, 0
    for (uint8_t bits : {15, 16}) {
        // Byte 28 is the low byte of the header's bits-per-pixel field.
        file[28] = bits;
        Bitmap b;
        ASSERT_TRUE(b.DecodeBMP(file.data(), file.size())) << int(bits);
        EXPECT_EQ(b.m_uBitsPerPixel, bits);
        // Two pixels of 2 bytes make a 4-byte row, which needs no padding, so the rows are the
        // first 8 data bytes and the rest is ignored.
        EXPECT_EQ(PixelsOf(b), (Bytes{1, 2, 3, 4, 5, 6, 0, 0}));  // two rows of 4 bytes
    }
}

TEST(BmpReader, RefusesWhatItCannotRead) {
    Bytes good = MakeBmp24(3, 2, Ramp(18));
    // Overwrites v.size() bytes of a copy at offset `at`. In the header, 10 is the pixel data
    // offset, 18 the width, 22 the height and 30 the compression, all little-endian.
    auto patched = [&](size_t at, std::vector<uint8_t> v) {
        Bytes b = good;
        for (size_t i = 0; i < v.size(); ++i) b[at + i] = v[i];
        return b;
    };
    // The good file has 54 header bytes and two 12-byte rows, 78 in all. A row ends in 3 padding
    // bytes, so cutting 4 also removes a pixel byte. The patched height is -2, and the patched
    // offset 65535 lies far past the end.
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"palette", fixtures::MakeBmp8(4, 2, Bytes(8, 7))},
        {"magic", patched(0, {'X', 'M'})},
        {"negative height", patched(22, {0xFE, 0xFF, 0xFF, 0xFF})},
        {"zero width", patched(18, {0, 0, 0, 0})},
        {"huge width", patched(18, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"bit fields", patched(30, {3, 0, 0, 0})},
        {"offset past end", patched(10, {0xFF, 0xFF, 0, 0})},
        {"last row short", Bytes(good.begin(), good.end() - 4)},
        {"header only", Bytes(good.begin(), good.begin() + 20)},
    };
    for (const Case& c : cases) {
        Bitmap b;
        EXPECT_FALSE(b.DecodeBMP(c.file.data(), c.file.size())) << c.what;
    }
}

TEST(BmpReader, RunLengthCodesStayInsideThePicture) {
    Bytes file = MakeBmp24(2, 2, Bytes(12, 0));
    // Keeps the headers and drops the raw rows, so that the codes take their place.
    file.resize(54);
    file[30] = 1;  // compression 1
    // a run of 255 bytes, a jump far outside, literals, end of picture
    Bytes codes = {255, 9, 0, 2, 200, 200, 0, 3, 1, 2, 3, 0, 0, 1};
    file.insert(file.end(), codes.begin(), codes.end());
    Bitmap b;
    ASSERT_TRUE(b.DecodeBMP(file.data(), file.size()));
    // The picture holds 12 bytes, so the run of 255 is cut off there. The 9s survive because the
    // literals after the jump fall outside and are dropped.
    EXPECT_EQ(PixelsOf(b), Bytes(12, 9));
    // Removes the closing pair 0, 1. The pixels were all covered by the run, yet the picture is
    // still refused without it.
    file.resize(file.size() - 2);  // no end-of-picture code
    EXPECT_FALSE(b.DecodeBMP(file.data(), file.size()));
}

// Sizes are weighed against the data before any pixel memory is taken: raw
// rows must all be there, and each 2-byte run-length code gives at most 255
// bytes.
TEST(BmpReader, SizesTheDataCannotDescribeAreRefusedBeforeAllocating) {
    SKIP_WITHOUT_ALLOCATION_PROBE();
    // Starts from a valid 1 x 1 file, cuts it to its headers and writes the fields low byte first.
    // The size in the header can thus disagree with the data that follows.
    auto header = [](int32_t width, int32_t height, uint16_t bits, uint32_t compression, const Bytes& data) {
        Bytes file = MakeBmp24(1, 1, Bytes(3, 0));
        file.resize(54);
        for (int i = 0; i < 4; ++i) {
            file[18 + i] = static_cast<uint8_t>(width >> (8 * i));
            file[22 + i] = static_cast<uint8_t>(height >> (8 * i));
            file[30 + i] = static_cast<uint8_t>(compression >> (8 * i));
        }
        file[28] = static_cast<uint8_t>(bits);
        file.insert(file.end(), data.begin(), data.end());
        return file;
    };
    const Bytes endOfPicture = {0, 1};
    // Two bytes of data are one code, worth at most 255 bytes. 4 x 31 pixels of 2 bytes are 248
    // and pass, while 4 x 32 would already need 256. The 4097 x 1 case has its full row of data,
    // so the side cap alone refuses it.
    struct Case {
        const char* what;
        Bytes file;
        bool accepted;
    } cases[] = {
        {"run-length 4 x 16777219 in 56 bytes", header(4, 16777219, 16, 1, endOfPicture), false},
        {"run-length 4 x 4000 in 56 bytes", header(4, 4000, 16, 1, endOfPicture), false},
        {"run-length 4 x 31 in 56 bytes", header(4, 31, 16, 1, endOfPicture), true},
        {"raw 3000 x 3000 in 60 bytes", header(3000, 3000, 24, 0, Bytes(6, 1)), false},
        {"raw 4097 x 1, past the side cap", header(4097, 1, 24, 0, Bytes(4097 * 3 + 3, 1)), false},
    };
    for (const Case& c : cases) {
        Bitmap b;
        // Created after the file is built, so that the test's own buffers are not measured.
        testsupport::AllocationProbe probe;
        EXPECT_EQ(c.accepted, b.DecodeBMP(c.file.data(), c.file.size())) << c.what;
        // Holds for the accepted case too, whose pixels take 248 bytes.
        EXPECT_LT(probe.Largest(), 4096u) << c.what;
    }
}

TEST(PackBmpReader, RowsTopFirstFromPaddedFile) {
    Bytes rows = Ramp(18);  // file rows: bottom (1..9), top (10..18)
    Bytes file = MakeBmp24(3, 2, rows);
    Bitmap b;
    ASSERT_TRUE(Q7Bmp_DecodePacked24(file.data(), file.size(), &b));
    EXPECT_EQ(b.m_iFormat, Q7FMT_BGR);
    // Expected order is 10..18 and then 1..9: unlike DecodeBMP, this reader turns the rows over.
    Bytes expected(rows.begin() + 9, rows.end());
    expected.insert(expected.end(), rows.begin(), rows.begin() + 9);
    EXPECT_EQ(PixelsOf(b), expected);

    Bytes grey = fixtures::MakeBmp8(4, 2, Bytes(8, 1));
    Bitmap g;
    EXPECT_FALSE(Q7Bmp_DecodePacked24(grey.data(), grey.size(), &g));
    // A refused file leaves the bitmap without a pixel block.
    EXPECT_EQ(g.m_pPixels, nullptr);

    size_t size = 0;
    uint8_t* block = Q7Bmp_ConvertPacked24(file.data(), file.size(), &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 4u + 18u);
    // The block opens with width and height as little-endian 16-bit values, followed by the rows
    // without padding. They stay in file order here, not reversed as in the bitmap above. The
    // caller frees the block with delete[].
    EXPECT_EQ(Bytes(block, block + 4), (Bytes{3, 0, 2, 0}));
    EXPECT_EQ(Bytes(block + 4, block + size), rows);
    delete[] block;
}

TEST(TgaReader, RawRowsAreReversedWhateverTheOrigin) {
    Bytes rows = Ramp(2 * 2 * 4);  // file row 0 = bytes 1..8
    // Bit 0x20 of the descriptor marks a top-left origin. The reader gives the same result with
    // and without it.
    for (uint8_t descriptor : {0x08, 0x28}) {
        TgaHeader h;
        h.width = 2;
        h.height = 2;
        h.descriptor = descriptor;
        Bytes file = MakeTga(h, rows);
        Bitmap b;
        ASSERT_TRUE(b.DecodeTGA(file.data(), file.size()));
        EXPECT_EQ(b.m_iFormat, Q7FMT_BGRA);
        Bytes expected(rows.begin() + 8, rows.end());
        expected.insert(expected.end(), rows.begin(), rows.begin() + 8);
        EXPECT_EQ(PixelsOf(b), expected);
    }
}

// One row per picture keeps the row reversal out of this test. A 16-bit picture is decoded as
// well, though its format is reported as Q7FMT_OTHER.
TEST(TgaReader, FormatsByTypeAndDepth) {
    struct Case {
        uint8_t type, bits;
        int format;
    } cases[] = {
        {3, 8, Q7FMT_A8}, {2, 24, Q7FMT_BGR}, {2, 32, Q7FMT_BGRA}, {2, 16, Q7FMT_OTHER},
    };
    for (const Case& c : cases) {
        TgaHeader h;
        h.imageType = c.type;
        h.bitsPerPixel = c.bits;
        h.width = 3;
        h.height = 1;
        Bitmap b;
        Bytes file = MakeTga(h, Ramp(3u * c.bits / 8));
        ASSERT_TRUE(b.DecodeTGA(file.data(), file.size())) << int(c.bits);
        EXPECT_EQ(b.m_iFormat, c.format);
        EXPECT_EQ(b.m_uBitsPerPixel, c.bits);
        EXPECT_EQ(PixelsOf(b), Ramp(3u * c.bits / 8));
    }
}

TEST(TgaReader, SkipsIdAndColourMap) {
    TgaHeader h;
    h.idLength = 5;
    h.colourMapType = 1;
    h.colourMapLength = 256;
    h.colourMapBits = 24;
    h.imageType = 2;
    h.bitsPerPixel = 24;
    h.width = 1;
    h.height = 1;
    Bytes file = MakeTga(h, {7, 8, 9});
    // The map takes 256 entries x 3 bytes = 768, so the pixel starts at 18 + 5 + 768 = 791. This
    // confirms that the fixture wrote both blocks to be skipped.
    ASSERT_EQ(file.size(), 18u + 5u + 768u + 3u);
    Bitmap b;
    ASSERT_TRUE(b.DecodeTGA(file.data(), file.size()));
    EXPECT_EQ(PixelsOf(b), (Bytes{7, 8, 9}));
}

TEST(TgaReader, RunLengthPacketsCarryAcrossRowEnds) {
    TgaHeader h;
    h.imageType = 10;
    h.bitsPerPixel = 24;
    h.width = 3;
    h.height = 2;
    Bytes packets;
    // Three of the four pixels fill the first row and the fourth is the first pixel of the second,
    // so a decoder that restarts packets at row ends would fail.
    fixtures::TgaRunPacket(&packets, 4, {1, 2, 3});                // fills file row 0 and starts row 1
    fixtures::TgaRawPacket(&packets, {4, 5, 6, 7, 8, 9}, 3);  // rest of row 1
    Bytes file = MakeTga(h, packets);
    Bitmap b;
    ASSERT_TRUE(b.DecodeTGA(file.data(), file.size()));
    // file row 1 is first in memory
    EXPECT_EQ(PixelsOf(b), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 1, 2, 3, 1, 2, 3}));

    // The raw packet promises two pixels, and one byte of the second is now gone.
    file.pop_back();  // last packet short
    EXPECT_FALSE(b.DecodeTGA(file.data(), file.size()));
}

TEST(TgaReader, RefusesWhatItCannotRead) {
    auto tga = [](uint8_t type, uint8_t bits, uint8_t descriptor, uint16_t w, uint16_t h, size_t payload) {
        TgaHeader hd;
        hd.imageType = type;
        hd.bitsPerPixel = bits;
        hd.descriptor = descriptor;
        hd.width = w;
        hd.height = h;
        return MakeTga(hd, Bytes(payload, 1));
    };
    // For the type, depth and interleaving cases the payload is complete, for example 2 x 2 x 6 =
    // 24 bytes at 48 bits, so a lack of data cannot be what refuses them. Descriptor 64 sets an
    // interleaving bit. "short rows" has 15 of its 16 bytes.
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"colour-mapped type", tga(1, 8, 0, 2, 2, 4)},
        {"grey of 24 bits", tga(3, 24, 0, 2, 2, 12)},
        {"true colour of 8 bits", tga(2, 8, 0, 2, 2, 4)},
        {"odd depth", tga(2, 48, 0, 2, 2, 24)},
        {"interleaved rows", tga(2, 32, 64, 2, 2, 16)},
        {"short rows", tga(2, 32, 0, 2, 2, 15)},
        {"zero size", tga(2, 32, 0, 0, 2, 0)},
        {"huge run-length picture in a tiny file", tga(10, 32, 0, 65535, 65535, 2)},
        {"header cut", Bytes(10, 0)},
    };
    for (const Case& c : cases) {
        Bitmap b;
        EXPECT_FALSE(b.DecodeTGA(c.file.data(), c.file.size())) << c.what;
    }
}

}  // namespace
