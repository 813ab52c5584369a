/*
 * Builds a whole TGA file, header and rows, in one buffer and hands it to platform::ReplaceFile in
 * a single call. The image type that PutHeader derives from the depth also decides whether
 * Q7Tga_Write goes on and how it orders the rows.
 */
#include "engine/pictures/Q7TgaWriter.h"

#include <cstring>
#include <new>

#include "platform/files.h"

namespace {

const size_t kHeaderSize = 18;

uint8_t ImageType(uint32_t bitsPerPixel) {
    if (bitsPerPixel == 8) return 3;
    if (bitsPerPixel == 24 || bitsPerPixel == 32) return 2;
    return 0;
}

void PutHeader(uint8_t* out, uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
    // The zeros left in place mean no id text, no colour map and a bottom-left origin, so readers
    // take the first stored row as the lowest.
    std::memset(out, 0, kHeaderSize);
    out[2] = ImageType(bitsPerPixel);
    out[12] = static_cast<uint8_t>(width);
    out[13] = static_cast<uint8_t>(width >> 8);
    out[14] = static_cast<uint8_t>(height);
    out[15] = static_cast<uint8_t>(height >> 8);
    out[16] = static_cast<uint8_t>(bitsPerPixel);
}

}  // namespace

bool Q7Tga_Write(const char* name, uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                 const uint8_t* pixels, bool rowOrder) {
    if (!name) return false;
    uint8_t header[kHeaderSize];
    PutHeader(header, width, height, bitsPerPixel);
    const uint8_t type = header[2];
    if (type == 0) {
        platform::ReplaceFile(name, header, kHeaderSize);
        return false;
    }
    // The header holds each side in 16 bits; 65536 would be stored as 0.
    if (width > 0xFFFF || height > 0xFFFF || !pixels) return false;
    const size_t rowBytes = static_cast<size_t>(width) * bitsPerPixel / 8;
    const size_t total = kHeaderSize + rowBytes * height;
    uint8_t* file = new (std::nothrow) uint8_t[total];
    if (!file) return false;
    std::memcpy(file, header, kHeaderSize);
    const bool inOrder = type == 2 && rowOrder;
    for (uint32_t row = 0; row < height; ++row) {
        // With height 3 and reversed order, the rows are taken as 2, 1, 0.
        const uint32_t source = inOrder ? row : height - 1 - row;
        std::memcpy(file + kHeaderSize + row * rowBytes, pixels + source * rowBytes, rowBytes);
    }
    const bool written = platform::ReplaceFile(name, file, total);
    delete[] file;
    return written;
}
