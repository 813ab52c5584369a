/*
 * Prepares pictures for upload: padding to power-of-two sizes, turning a key colour into alpha,
 * and filling transparent texels with nearby colour. Padding and keying build a new buffer and
 * give it to the picture, while the expander works in place. Keying must come before the expander,
 * which accepts only 32-bit pixels.
 */
#include <cstring>
#include <new>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/pictures/Q7Image.h"
#include "engine/app/Q7Log.h"

uint32_t Q7Image_NextPowerOfTwo(uint32_t v) {
    // 0 and 1 give 1, 640 gives 1024. The limit at 0x80000000 stops the shift from reaching 0 and
    // looping forever.
    uint32_t p = 1;
    while (p < v && p < 0x80000000u) p <<= 1;
    return p;
}

bool Q7Image_PadToPowerOfTwo(Bitmap* picture) {
    uint32_t w = picture->m_uWidth, h = picture->m_uHeight;
    uint32_t pw = Q7Image_NextPowerOfTwo(w), ph = Q7Image_NextPowerOfTwo(h);
    if (pw == w && ph == h) return true;
    int bpp = picture->BytesPerPixel();
    uint64_t bytes = Q7Bitmap_ByteSize(pw, ph, picture->m_uBitsPerPixel);
    if (bytes == 0 || bpp == 0) return false;
    // Zeroed memory supplies the black border. In a 3 x 2 picture of 24 bits, rows of 9 bytes are
    // copied to starts 12 bytes apart.
    uint8_t* padded = new (std::nothrow) uint8_t[bytes]();
    if (!padded) return false;
    size_t row = static_cast<size_t>(w) * bpp, paddedRow = static_cast<size_t>(pw) * bpp;
    for (uint32_t r = 0; r < h; ++r) std::memcpy(padded + paddedRow * r, picture->m_pPixels + row * r, row);
    picture->AdoptPixels(padded, static_cast<size_t>(bytes));
    picture->m_uWidth = pw;
    picture->m_uHeight = ph;
    return true;
}

// On false the picture is unchanged. `colour` has a zero top byte, so a key with any top bit set
// matches no pixel.
bool Q7Image_ApplyColourKey(Bitmap* picture, uint32_t colourKey, bool treatDarkAsBlack) {
    if (picture->m_uBitsPerPixel != 24 || !picture->m_pPixels) return false;
    size_t count = static_cast<size_t>(picture->m_uWidth) * picture->m_uHeight;
    uint8_t* out = new (std::nothrow) uint8_t[count * 4];
    if (!out) return false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = picture->m_pPixels + i * 3;
        uint32_t colour = static_cast<uint32_t>(s[2]) << 16 | s[1] << 8 | s[0];
        // The test is on the OR, not the largest byte: 4, 0, 4 counts as dark, but 1, 2, 4 gives 7
        // and does not. Only the comparison changes; the original bytes are still copied.
        if (treatDarkAsBlack && (s[0] | s[1] | s[2]) <= 4) colour = 0;
        std::memcpy(out + i * 4, s, 3);
        out[i * 4 + 3] = colour == colourKey ? 0 : 255;
    }
    picture->AdoptPixels(out, count * 4);
    picture->m_uBitsPerPixel = 32;
    picture->m_iFormat = Q7FMT_BGRA;
    return true;
}

namespace {

// Average of the opaque neighbours' colour bytes, scaled to 0..1 and packed
// back with truncation; false when no neighbour is opaque.
bool NeighbourColour(const Bitmap* p, uint32_t x, uint32_t y, uint8_t out[3]) {
    float sum[3] = {0, 0, 0};
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // Signed 64-bit, so the neighbour left of column 0 is -1 and gets skipped instead of
            // wrapping.
            int64_t nx = static_cast<int64_t>(x) + dx, ny = static_cast<int64_t>(y) + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= p->m_uWidth || ny >= p->m_uHeight) continue;
            const uint8_t* q = p->m_pPixels + (static_cast<size_t>(ny) * p->m_uWidth + static_cast<size_t>(nx)) * 4;
            if (q[3] == 0) continue;
            for (int k = 0; k < 3; ++k) sum[k] += q[k] / 255.0f;
            ++n;
        }
    }
    // `out` is left untouched here, so a texel with no opaque neighbour keeps its colour.
    if (n == 0) return false;
    for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(sum[k] / n * 255.0f);
    return true;
}

}  // namespace

void PixelExpander(Bitmap* picture) {
    if (!picture || picture->m_uBitsPerPixel != 32 || !picture->m_pPixels) {
        Q7_Log("#?PixelExpander con BPP!=32");
        return;
    }
    for (uint32_t y = 0; y < picture->m_uHeight; ++y) {
        for (uint32_t x = 0; x < picture->m_uWidth; ++x) {
            uint8_t* p = picture->m_pPixels + (static_cast<size_t>(y) * picture->m_uWidth + x) * 4;
            // Only the three colour bytes are written. Alpha stays 0, so a filled texel never
            // counts as an opaque neighbour for later ones; the colour spreads just one texel and
            // the scan order does not matter.
            if (p[3] == 0) NeighbourColour(picture, x, y, p);
        }
    }
}
