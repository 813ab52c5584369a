/*
 * Computes pixel data in memory: single mip levels of an uncompressed picture, a luminance and
 * alpha lookup table, and bell-shaped attenuation maps. A mip level is averaged straight from the
 * full-size picture, not from the level before it, so levels can be built in any order. The
 * generators recreate the picture they are given and then set its format.
 */
#include <cmath>
#include <cstring>
#include <new>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/pictures/Q7TextureList.h"

namespace {

// Debug colour of a level as blue, green, red.
void DebugColour(int n, uint8_t bgr[3]) {
    static const uint8_t kRgb[7][3] = {{0, 255, 0},   {255, 255, 0}, {0, 0, 255},    {255, 0, 255},
                                       {0, 255, 255}, {255, 128, 64}, {128, 128, 128}};
    // Levels 1 to 7 take rows 0 to 6; level 0 shares the first row and levels above 7 the last.
    const uint8_t* c = kRgb[n >= 7 ? 6 : (n < 1 ? 0 : n - 1)];
    bgr[0] = c[2];
    bgr[1] = c[1];
    bgr[2] = c[0];
}

void FillDebug(int n, uint8_t* out, size_t count, int bpp) {
    uint8_t bgr[3];
    DebugColour(n, bgr);
    uint8_t pixel[4] = {bgr[0], bgr[1], bgr[2], 0};
    // Each byte is divided before adding, so yellow gives 63 + 63 + 0 = 126.
    if (bpp == 1) pixel[0] = static_cast<uint8_t>(bgr[0] / 4 + bgr[1] / 4 + bgr[2] / 4);
    if (bpp == 2) {  // luminance of the colour, opaque
        pixel[0] = static_cast<uint8_t>((bgr[0] + bgr[1] + bgr[2]) / 3);
        pixel[1] = 255;
    }
    for (size_t i = 0; i < count; ++i) std::memcpy(out + i * bpp, pixel, bpp);
}

// Per-byte average of the source block each output pixel covers, clipped to
// the picture; sums in 64 bits.
void Average(int n, const Bitmap* p, uint8_t* out, uint32_t ow, uint32_t oh, int bpp) {
    // A level's size rounds down, so a picture 5 wide at n = 1 gives two pixels from columns 0-3
    // and column 4 is unused. Clipping matters once a side has shrunk to 1: for 8 x 1 at n = 2,
    // each block covers 4 x 1 pixels, and the count divides by 4, not 16.
    uint32_t block = 1u << n;
    size_t srcRow = static_cast<size_t>(p->m_uWidth) * bpp;
    for (uint32_t oy = 0; oy < oh; ++oy) {
        uint32_t y0 = oy << n, y1 = y0 + block < p->m_uHeight ? y0 + block : p->m_uHeight;
        for (uint32_t ox = 0; ox < ow; ++ox) {
            uint32_t x0 = ox << n, x1 = x0 + block < p->m_uWidth ? x0 + block : p->m_uWidth;
            uint64_t sum[4] = {0, 0, 0, 0};
            for (uint32_t y = y0; y < y1; ++y) {
                const uint8_t* s = p->m_pPixels + srcRow * y + static_cast<size_t>(x0) * bpp;
                for (uint32_t x = x0; x < x1; ++x, s += bpp) {
                    for (int k = 0; k < bpp; ++k) sum[k] += s[k];
                }
            }
            uint64_t count = static_cast<uint64_t>(y1 - y0) * (x1 - x0);
            uint8_t* d = out + (static_cast<size_t>(oy) * ow + ox) * bpp;
            for (int k = 0; k < bpp; ++k) d[k] = static_cast<uint8_t>(count ? sum[k] / count : 0);
        }
    }
}

}  // namespace

// On success the caller owns `*out` and frees it with delete[]; on failure `*out` is not written.
// Level 0 without debug colours is a plain copy.
bool Q7_BuildMipLevel(int n, uint8_t** out, const Bitmap* picture) {
    // Shifting a 32-bit size by 32 or more is undefined, hence the limit of 31.
    if (!out || !picture || !picture->m_pPixels || picture->m_bCompressed || n < 0 || n > 31) return false;
    int bpp = picture->BytesPerPixel();
    // Average trusts the sizes, so the buffer must really hold every pixel they promise.
    if (bpp == 0 || static_cast<uint64_t>(picture->m_uWidth) * picture->m_uHeight * bpp > picture->m_uDataSize) {
        return false;
    }
    uint32_t w = picture->m_uWidth >> n, h = picture->m_uHeight >> n;
    w = w ? w : 1;
    h = h ? h : 1;
    size_t count = static_cast<size_t>(w) * h;
    uint8_t* level = new (std::nothrow) uint8_t[count * bpp];
    if (!level) return false;
    if (g_Config.UseDBGMipmaps) {
        FillDebug(n, level, count, bpp);
    } else {
        Average(n, picture, level, w, h, bpp);
    }
    *out = level;
    return true;
}

bool CreateLookupBitmap(Bitmap* picture, float exponent) {
    if (!picture || !picture->Create(256, 256, 16)) return false;
    for (int y = 0; y < 256; ++y) {
        // The factor stays below 256 so that 1.0 becomes 255 and does not overflow the byte. With
        // exponent 2, row 128 gives 0.252 * 255.99, stored as 64.
        uint8_t alpha = static_cast<uint8_t>(std::pow(y / 255.0, static_cast<double>(exponent)) * 255.99);
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = picture->m_pPixels + (y * 256 + x) * 2;
            // Truncation makes this x itself, from 0 to 255.
            p[0] = static_cast<uint8_t>(x / 255.0 * 255.99);
            p[1] = alpha;
        }
    }
    picture->m_iFormat = Q7FMT_LUMINANCE_ALPHA;
    picture->m_bCompressed = 0;
    picture->m_iLevels = 0;
    return true;
}

namespace {

double Falloff(int i) {
    // Maps 0..255 to -1..0.992, with the peak of 1.0 at 128. Index 64 gives exp(-1), stored as 93
    // in the one-row map; index 0 gives exp(-4), stored as 4.
    double u = i / 128.0 - 1.0;
    return std::exp(-(2 * u) * (2 * u));
}

bool AttnMap(Bitmap* picture, uint32_t height) {
    if (!picture || !picture->Create(256, height, 8)) return false;
    for (uint32_t y = 0; y < height; ++y) {
        // A single row must use 1.0, as Falloff(0) would dim the whole map to about 2 percent.
        // With 256 rows, the product of both falloffs forms a round spot.
        double fy = height > 1 ? Falloff(static_cast<int>(y)) : 1.0;
        for (int x = 0; x < 256; ++x) picture->m_pPixels[y * 256 + x] = static_cast<uint8_t>(Falloff(x) * fy * 255);
    }
    picture->m_iFormat = Q7FMT_A8;
    picture->m_bCompressed = 0;
    picture->m_iLevels = 0;
    return true;
}

}  // namespace

bool Q7P_GenerateAttnMap2D(Bitmap* picture) { return AttnMap(picture, 256); }

bool Q7P_GenerateAttnMap1D(Bitmap* picture) { return AttnMap(picture, 1); }
