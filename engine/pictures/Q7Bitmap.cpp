/*
 * Owns a picture's pixel buffer and name, and edits the pixels in place or through a replacement
 * buffer. Create and the converters size their buffers with Q7Bitmap_ByteSize and hand them to
 * AdoptPixels, which keeps the pointer and m_uDataSize in step. The converters update the depth
 * only once the new buffer is in place, so a failed conversion leaves the picture as it was.
 */
#include "engine/pictures/Q7Bitmap.h"

#include <cstring>
#include <new>

uint64_t Q7Bitmap_ByteSize(uint64_t width, uint64_t height, uint64_t bitsPerPixel) {
    if (width == 0 || height == 0 || bitsPerPixel == 0) return 0;
    // Limiting the factors first keeps the product at 4096 * 4096 * 128 = 2^31 or less. At 32 bits
    // the largest square gives exactly 64 MiB and still passes.
    if (width > kQ7MaxPictureSide || height > kQ7MaxPictureSide || bitsPerPixel > 128) return 0;
    uint64_t bytes = width * height * bitsPerPixel / 8;
    return bytes > kQ7MaxPictureBytes ? 0 : bytes;
}

void Bitmap::FreePixels() {
    delete[] m_pPixels;
    m_pPixels = nullptr;
    m_uDataSize = 0;
}

void Bitmap::Free() {
    FreePixels();
    delete[] m_pszName;
    m_pszName = nullptr;
}

void Bitmap::AdoptPixels(uint8_t* pixels, size_t size) {
    // Passing the current buffer again only changes the recorded size.
    if (pixels != m_pPixels) delete[] m_pPixels;
    m_pPixels = pixels;
    m_uDataSize = pixels ? size : 0;
}

uint8_t* Bitmap::Create(uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
    // The old pixels go even if the new size is refused; the size fields then keep their former
    // values.
    FreePixels();
    uint64_t bytes = Q7Bitmap_ByteSize(width, height, bitsPerPixel);
    if (bytes == 0) return nullptr;
    uint8_t* pixels = new (std::nothrow) uint8_t[bytes];
    if (!pixels) return nullptr;
    m_uWidth = width;
    m_uHeight = height;
    m_uBitsPerPixel = bitsPerPixel;
    AdoptPixels(pixels, static_cast<size_t>(bytes));
    return pixels;
}

void Bitmap::SetName(const char* name) {
    // The old name is freed before the copy, so name must not point into m_pszName.
    delete[] m_pszName;
    m_pszName = nullptr;
    if (!name) return;
    size_t len = std::strlen(name);
    m_pszName = new (std::nothrow) char[len + 1];
    if (m_pszName) std::memcpy(m_pszName, name, len + 1);
}

const char* Bitmap::GetFileName() const {
    if (!m_pszName) return "";
    const char* slash = std::strrchr(m_pszName, '\\');
    return slash ? slash + 1 : m_pszName;
}

int Bitmap::BytesPerPixel() const {
    switch (m_uBitsPerPixel) {
        case 1:
        case 8: return 1;
        case 15:
        case 16: return 2;
        case 24: return 3;
        case 32: return 4;
        default: return 0;
    }
}

void Bitmap::FlipVertical() {
    size_t row = static_cast<size_t>(m_uWidth) * BytesPerPixel();
    // A depth unknown to BytesPerPixel makes row 0. The last test keeps the swaps inside the
    // buffer.
    if (!m_pPixels || row == 0 || m_bCompressed || row * m_uHeight > m_uDataSize) return;
    // With an odd height the middle row stays: of 5 rows, 0 and 4 swap, then 1 and 3.
    for (uint32_t i = 0; i < m_uHeight / 2; ++i) {
        uint8_t* a = m_pPixels + row * i;
        uint8_t* b = m_pPixels + row * (m_uHeight - 1 - i);
        for (size_t k = 0; k < row; ++k) {
            uint8_t t = a[k];
            a[k] = b[k];
            b[k] = t;
        }
    }
}

bool Bitmap::ConvertA8ToRGBA() {
    if (m_uBitsPerPixel != 8 || !m_pPixels) return false;
    uint64_t bytes = Q7Bitmap_ByteSize(m_uWidth, m_uHeight, 32);
    uint8_t* out = bytes ? new (std::nothrow) uint8_t[bytes] : nullptr;
    if (!out) return false;
    size_t count = static_cast<size_t>(m_uWidth) * m_uHeight;
    for (size_t i = 0; i < count; ++i) {
        // The single value becomes alpha over white.
        out[i * 4 + 0] = 255;
        out[i * 4 + 1] = 255;
        out[i * 4 + 2] = 255;
        out[i * 4 + 3] = m_pPixels[i];
    }
    AdoptPixels(out, static_cast<size_t>(bytes));
    m_uBitsPerPixel = 32;
    return true;
}

bool Bitmap::Convert24To16() {
    if (m_uBitsPerPixel != 24 || !m_pPixels) return false;
    uint64_t bytes = Q7Bitmap_ByteSize(m_uWidth, m_uHeight, 16);
    uint8_t* out = bytes ? new (std::nothrow) uint8_t[bytes] : nullptr;
    if (!out) return false;
    size_t count = static_cast<size_t>(m_uWidth) * m_uHeight;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = m_pPixels + i * 3;
        // Packs 5, 6 and 5 bits with the first byte on top: 255, 128, 0 gives 63488 + 1024 =
        // 0xFC00, stored as 00 FC.
        uint16_t v = static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
        out[i * 2] = static_cast<uint8_t>(v & 0xFF);
        out[i * 2 + 1] = static_cast<uint8_t>(v >> 8);
    }
    AdoptPixels(out, static_cast<size_t>(bytes));
    m_uBitsPerPixel = 16;
    return true;
}

void Bitmap_SetDefault(Bitmap* picture) {
    if (!picture || !picture->Create(32, 32, 24)) return;
    std::memset(picture->m_pPixels, 255, picture->m_uDataSize);
    // Create does not touch these three fields, so values from an earlier picture would remain.
    picture->m_iFormat = Q7FMT_BGR;
    picture->m_bCompressed = 0;
    picture->m_iLevels = 0;
}
