#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "engine/pictures/Q7Bitmap.h"

using Bytes = std::vector<uint8_t>;

namespace {

// A JPEG of a flat colour made with libjpeg itself (1 or 3 components).
Bytes MakeJpeg(int width, int height, int components, const uint8_t* colour) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    Bytes row(static_cast<size_t>(width) * components);
    for (size_t i = 0; i < row.size(); ++i) row[i] = colour[i % components];
    JSAMPROW rows[1] = {row.data()};
    while (cinfo.next_scanline < cinfo.image_height) jpeg_write_scanlines(&cinfo, rows, 1);
    jpeg_finish_compress(&cinfo);
    Bytes bytes(out, out + size);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return bytes;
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
    EXPECT_EQ(b.m_uDataSize, 32u * 32u * 3u);
}

}  // namespace
