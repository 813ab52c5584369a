/*
 * Decodes DXT1, DXT3 and DXT5 blocks in software. Q7Dds_DecodeBlocks walks the blocks row by row;
 * for each it builds a four-colour palette, writes all 16 pixels from it, and for DXT3 and DXT5
 * then replaces the alpha bytes using the first 8 bytes of the block. That order matters, because
 * the colour pass writes alpha too. The functions share no state and write only to buffers the
 * caller passes in.
 */
#include "engine/pictures/Q7S3TC.h"

#include "engine/pictures/Q7Bitmap.h"
#include "engine/files/Q7BytesLE.h"

namespace {

void ExpandEndpoint(uint16_t c, uint8_t out[4]) {
    out[0] = static_cast<uint8_t>((c & 0x1F) << 3);
    out[1] = static_cast<uint8_t>(((c >> 5) & 0x3F) << 2);
    out[2] = static_cast<uint8_t>(((c >> 11) & 0x1F) << 3);
    out[3] = 255;
}

}  // namespace

// The order of the two endpoints selects the palette, and equal endpoints fall in the second case.
// With c0 = 0xF800 and c1 = 0x001F the endpoints become (0,0,248) and (248,0,0), and the two
// blends, rounded down, are (82,0,165) and (165,0,82).
void Q7Dds_DecodeDXT1Block(const uint8_t* block, uint8_t colours[4][4], bool dxt1Mode) {
    uint16_t c0 = Q7_ReadU16LE(block);
    uint16_t c1 = Q7_ReadU16LE(block + 2);
    ExpandEndpoint(c0, colours[0]);
    ExpandEndpoint(c1, colours[1]);
    if (c0 > c1 || !dxt1Mode) {
        for (int k = 0; k < 3; ++k) {
            colours[2][k] = static_cast<uint8_t>((2 * colours[0][k] + colours[1][k]) / 3);
            colours[3][k] = static_cast<uint8_t>((colours[0][k] + 2 * colours[1][k]) / 3);
        }
        colours[2][3] = colours[3][3] = 255;
    } else {
        for (int k = 0; k < 3; ++k) {
            colours[2][k] = static_cast<uint8_t>((colours[0][k] + colours[1][k]) / 2);
            colours[3][k] = 0;
        }
        colours[2][3] = 255;
        colours[3][3] = 0;
    }
}

void Q7Dds_ExpandColourIndices(const uint8_t* block, const uint8_t colours[4][4], uint8_t* out, size_t stride) {
    for (int r = 0; r < 4; ++r) {
        uint8_t bits = block[4 + r];
        uint8_t* row = out + stride * r;
        for (int x = 0; x < 4; ++x) {
            const uint8_t* c = colours[(bits >> (2 * x)) & 3];
            row[x * 4 + 0] = c[0];
            row[x * 4 + 1] = c[1];
            row[x * 4 + 2] = c[2];
            row[x * 4 + 3] = c[3];
        }
    }
}

void Q7Dds_DecodeDXT3Alpha(const uint8_t* block, uint8_t* out, size_t stride) {
    for (int r = 0; r < 4; ++r) {
        uint16_t bits = Q7_ReadU16LE(block + 2 * r);
        // Multiplying by 17 spreads 0..15 over the full byte range: 8 gives 136 and 15 gives 255.
        for (int x = 0; x < 4; ++x) out[stride * r + x * 4 + 3] = static_cast<uint8_t>(((bits >> (4 * x)) & 0xF) * 17);
    }
}

// With a0 = 240 and a1 = 30 the six blends run from 210 down to 60. With a0 = 50 and a1 = 100
// there are four, 60 to 90, and the last two entries are fixed at 0 and 255.
void Q7Dds_DXT5Palette(uint8_t a0, uint8_t a1, uint8_t palette[8]) {
    palette[0] = a0;
    palette[1] = a1;
    if (a0 > a1) {
        for (int k = 1; k <= 6; ++k) palette[1 + k] = static_cast<uint8_t>(((7 - k) * a0 + k * a1) / 7);
    } else {
        for (int k = 1; k <= 4; ++k) palette[1 + k] = static_cast<uint8_t>(((5 - k) * a0 + k * a1) / 5);
        palette[6] = 0;
        palette[7] = 255;
    }
}

void Q7Dds_DecodeDXT5Alpha(const uint8_t* block, uint8_t* out, size_t stride) {
    uint8_t palette[8];
    Q7Dds_DXT5Palette(block[0], block[1], palette);
    for (int half = 0; half < 2; ++half) {
        const uint8_t* b = block + 2 + 3 * half;
        // Three bytes hold exactly eight 3-bit indices, two pixel rows, so no index crosses into
        // the other half. Index 5 of the second half is pixel 13: row 3, column 1.
        uint32_t bits = b[0] | b[1] << 8 | b[2] << 16;
        for (int i = 0; i < 8; ++i) {
            int pixel = half * 8 + i;
            out[stride * (pixel / 4) + (pixel % 4) * 4 + 3] = palette[(bits >> (3 * i)) & 7];
        }
    }
}

size_t Q7Dds_BlockSize(int format) {
    switch (format) {
        case Q7FMT_DXT1: return 8;
        case Q7FMT_DXT3:
        case Q7FMT_DXT5: return 16;
        default: return 0;
    }
}

uint64_t Q7Dds_WholeBlockBytes(int format, uint32_t width, uint32_t height) {
    // Sides round down to whole blocks, so a 10 x 6 DXT1 level counts 2 x 1 blocks, 16 bytes. The
    // product is formed in 64 bits so that large sides do not wrap before the size check.
    return static_cast<uint64_t>(width / 4) * (height / 4) * Q7Dds_BlockSize(format);
}

bool Q7Dds_DecodeBlocks(int format, const uint8_t* data, size_t size, uint32_t width, uint32_t height,
                        uint8_t* out) {
    size_t blockSize = Q7Dds_BlockSize(format);
    if (blockSize == 0 || Q7Dds_WholeBlockBytes(format, width, height) > size) return false;
    size_t stride = static_cast<size_t>(width) * 4;
    uint8_t colours[4][4];
    const uint8_t* block = data;
    for (uint32_t by = 0; by < height / 4; ++by) {
        for (uint32_t bx = 0; bx < width / 4; ++bx, block += blockSize) {
            // One block row covers four pixel rows, and one block is 4 pixels x 4 bytes = 16 bytes
            // wide.
            uint8_t* at = out + stride * 4 * by + bx * 16;
            const uint8_t* colour = blockSize == 8 ? block : block + 8;
            Q7Dds_DecodeDXT1Block(colour, colours, format == Q7FMT_DXT1);
            Q7Dds_ExpandColourIndices(colour, colours, at, stride);
            if (format == Q7FMT_DXT3) Q7Dds_DecodeDXT3Alpha(block, at, stride);
            if (format == Q7FMT_DXT5) Q7Dds_DecodeDXT5Alpha(block, at, stride);
        }
    }
    return true;
}

int Q7Dds_GLFormat(const uint8_t* pixelFormat) {
    uint32_t code = Q7_ReadU32LE(pixelFormat + 8);
    if (code == 0) return Q7FMT_DDS_NOFOURCC;
    if (code == 0x31545844) return Q7FMT_DXT1;
    if (code == 0x33545844) return Q7FMT_DXT3;
    if (code == 0x35545844) return Q7FMT_DXT5;
    return Q7FMT_OTHER;
}
