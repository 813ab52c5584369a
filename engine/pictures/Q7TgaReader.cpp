#include <cstring>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/files/Q7BytesLE.h"

namespace {

constexpr size_t kHeader = 18;

int FormatForDepth(uint32_t depth) {
    switch (depth) {
        case 8: return Q7FMT_A8;
        case 24: return Q7FMT_BGR;
        case 32: return Q7FMT_BGRA;
        default: return Q7FMT_OTHER;
    }
}

// Rows are stored so that the file's first row ends up last.
uint8_t* RowFor(Bitmap& b, size_t rowBytes, uint32_t fileRow) {
    return b.m_pPixels + rowBytes * (b.m_uHeight - 1 - fileRow);
}

bool ReadRawRows(Bitmap& b, const uint8_t* src, size_t avail, size_t rowBytes) {
    if (static_cast<uint64_t>(rowBytes) * b.m_uHeight > avail) return false;
    for (uint32_t r = 0; r < b.m_uHeight; ++r) std::memcpy(RowFor(b, rowBytes, r), src + rowBytes * r, rowBytes);
    return true;
}

// Run-length packets fill a pixel stream that crosses row ends, so a packet
// running past the end of a row continues at the start of the next one.
bool ReadRleRows(Bitmap& b, const uint8_t* src, size_t avail, size_t bpp) {
    size_t rowBytes = static_cast<size_t>(b.m_uWidth) * bpp;
    uint32_t row = 0;
    size_t col = 0;  // byte offset in the row
    uint8_t* out = RowFor(b, rowBytes, 0);
    size_t i = 0;
    while (row < b.m_uHeight) {
        if (i >= avail) return false;
        uint8_t h = src[i++];
        bool raw = h < 128;
        uint32_t count = raw ? h + 1u : h - 127u;
        size_t need = raw ? count * bpp : bpp;
        if (i + need > avail) return false;
        for (uint32_t k = 0; k < count && row < b.m_uHeight; ++k) {
            std::memcpy(out + col, raw ? src + i + k * bpp : src + i, bpp);
            col += bpp;
            if (col == rowBytes && ++row < b.m_uHeight) {
                col = 0;
                out = RowFor(b, rowBytes, row);
            }
        }
        i += need;
    }
    return true;
}

}  // namespace

bool Bitmap::DecodeTGA(const uint8_t* data, size_t size) {
    FreePixels();
    if (!data || size < kHeader) return false;
    uint8_t idLength = data[0];
    uint8_t mapType = data[1];
    uint8_t type = data[2];
    uint16_t mapLength = Q7_ReadU16LE(data + 5);
    uint8_t mapBits = data[7];
    uint16_t width = Q7_ReadU16LE(data + 12);
    uint16_t height = Q7_ReadU16LE(data + 14);
    uint8_t depth = data[16];
    if (data[17] >= 64) return false;
    m_iFormat = FormatForDepth(depth);
    size_t pos = kHeader + idLength;
    if (mapType != 0) pos += static_cast<size_t>(mapLength) * ((mapBits + 7u) / 8u);
    if (pos > size) return false;
    bool trueColour = type == 2 || type == 10;
    bool depthOk = trueColour ? (depth == 16 || depth == 24 || depth == 32) : (type == 3 && depth == 8);
    if (!depthOk) return false;
    size_t bpp = depth / 8u;
    // Refuse sizes the file cannot hold before allocating: a raw picture needs
    // all its bytes, a run-length one at least a packet per 128 pixels.
    uint64_t pixels = static_cast<uint64_t>(width) * height;
    uint64_t minBytes = type == 10 ? pixels / 128 : pixels * bpp;
    if (minBytes > size - pos || !Create(width, height, depth)) return false;
    if (type == 10) return ReadRleRows(*this, data + pos, size - pos, bpp);
    return ReadRawRows(*this, data + pos, size - pos, static_cast<size_t>(width) * bpp);
}
