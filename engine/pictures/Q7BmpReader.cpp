/*
 * Reads BMP data held in memory in two ways. Bitmap::DecodeBMP takes raw or run-length data with
 * 15 or more bits per pixel and keeps the rows in file order. The two packed functions share
 * ReadPacked24, which accepts 24-bit files only; one fills a Bitmap with the rows reversed, the
 * other builds a buffer with a small size header. All check the sizes in the file against the data
 * present before they allocate or copy.
 */
#include <cstring>
#include <new>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/pictures/Q7BmpReader.h"
#include "engine/files/Q7BytesLE.h"
#include "engine/app/Q7Log.h"

namespace {

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;

// Run-length 8-bit codes with the row size as stride; never writes outside
// the picture. False when the data ends before the end-of-picture code.
bool DecodeRle8(const uint8_t* src, size_t size, uint8_t* out, size_t rowBytes, size_t rows) {
    size_t total = rowBytes * rows;
    size_t row = 0, col = 0, i = 0;
    auto put = [&](uint8_t v) {
        // The column is not held to its row: a run that passes the row end goes on into the next
        // row's bytes, and the test against total stops it at the end of the picture.
        size_t at = row * rowBytes + col;
        if (row < rows && at < total) out[at] = v;
        ++col;
    };
    while (i + 2 <= size) {
        // A pair with a count repeats its value: 3, 7 writes 7 three times. A zero count makes the
        // second byte a command: 0 ends the row, 1 ends the picture, 2 moves by the next two
        // bytes, and a larger value announces that many literal bytes.
        uint8_t n = src[i], v = src[i + 1];
        i += 2;
        if (n > 0) {
            for (int k = 0; k < n; ++k) put(v);
        } else if (v == 0) {
            ++row;
            col = 0;
        } else if (v == 1) {
            return true;
        } else if (v == 2) {
            if (i + 2 > size) return false;
            col += src[i];
            row += src[i + 1];
            i += 2;
        } else {
            // Literal bytes are padded to an even count, so 3 of them take 4 bytes. Only the
            // literals must be present; a missing last pad byte just ends the loop.
            size_t padded = v + (v & 1u);
            if (i + v > size) return false;
            for (int k = 0; k < v; ++k) put(src[i + k]);
            i += padded;
        }
    }
    return false;
}

}  // namespace

bool Bitmap::DecodeBMP(const uint8_t* data, size_t size) {
    FreePixels();
    // 19778 is 0x4D42, the letters "BM" read low byte first.
    if (!data || size < kFileHeader + kInfoHeader || Q7_ReadU16LE(data) != 19778) {
        Q7_Log("[%s] No es un fichero BMP", m_pszName ? m_pszName : "");
        return false;
    }
    const uint8_t* info = data + kFileHeader;
    uint32_t offset = Q7_ReadU32LE(data + 10);
    int32_t width = Q7_ReadI32LE(info + 4);
    int32_t height = Q7_ReadI32LE(info + 8);
    uint16_t bitCount = Q7_ReadU16LE(info + 14);
    uint32_t compression = Q7_ReadU32LE(info + 16);
    if (bitCount <= 14) {
        Q7_Log("ERROR: No se soportan BMP con paleta");
        return false;
    }
    // BMP marks top-down rows with a negative height, which is refused here. The offset test must
    // come before size - offset, which would otherwise wrap.
    if (width <= 0 || height <= 0 || offset > size) return false;
    if (compression != 0 && compression != 1) {
        Q7_Log("ERROR: Formato BMP no soportado");
        return false;
    }
    // Set early because BytesPerPixel reads it. A depth it does not know gives 0, which the size
    // check below turns into a refusal.
    m_uBitsPerPixel = bitCount;
    // Whole bytes per pixel (15-bit pixels take two), whatever the bit count says.
    uint32_t bytesPerPixel = static_cast<uint32_t>(BytesPerPixel());
    if (Q7Bitmap_ByteSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), bytesPerPixel * 8) == 0)
        return false;
    uint64_t rowBytes = static_cast<uint64_t>(width) * bytesPerPixel;
    const uint8_t* src = data + offset;
    size_t avail = size - offset;
    // Refuse what the data cannot describe before allocating: raw rows must
    // all be present (padded to 4 bytes), and each 2-byte run-length code
    // gives at most 255 bytes.
    uint64_t stride = (rowBytes + 3) & ~uint64_t{3};
    // Three 24-bit pixels make 9 bytes in a stride of 12, so two rows need 12 + 9 = 21 bytes; the
    // padding of the last row may be absent. For run-length data, 10 bytes hold 5 codes and thus
    // at most 1275 output bytes.
    bool described = compression == 0 ? stride * static_cast<uint64_t>(height - 1) + rowBytes <= avail
                                      : rowBytes * static_cast<uint64_t>(height) <= (avail / 2) * uint64_t{255};
    if (!described) return false;
    if (!Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), bytesPerPixel * 8)) {
        Q7_Log("ERROR: No hay suficiente memoria para el bitmap");
        return false;
    }
    // Create recorded the whole-byte depth, 16 for a 15-bit file, so the file's own value is put
    // back.
    m_uBitsPerPixel = bitCount;
    if (compression == 0) {
        for (int32_t r = 0; r < height; ++r) std::memcpy(m_pPixels + rowBytes * r, src + stride * r, rowBytes);
        return true;
    }
    // Run-length data can end rows early or jump ahead; the pixels passed over stay 0.
    std::memset(m_pPixels, 0, m_uDataSize);
    // False at this point still leaves the partly filled pixels in the picture.
    return DecodeRle8(src, avail, m_pPixels, rowBytes, height);
}

namespace {

// Geometry of a 24-bit BMP whose rows (padded to 4 bytes) all lie in the file.
struct Packed24 {
    int32_t width, height;
    uint32_t offset;
    uint64_t rowBytes, stride;
};

bool ReadPacked24(const uint8_t* data, size_t size, Packed24* p) {
    if (!data || size < kFileHeader + kInfoHeader || data[0] != 'B' || data[1] != 'M') {
        Q7_Log("#\xA1No es un BMP");
        return false;
    }
    if (Q7_ReadU16LE(data + 28) != 24) {
        Q7_Log("#\xA1" "El bitmap no es de 24 bits");
        return false;
    }
    p->width = Q7_ReadI32LE(data + 18);
    p->height = Q7_ReadI32LE(data + 22);
    p->offset = Q7_ReadU32LE(data + 10);
    // Positive sides and an offset within the data are needed by the unsigned arithmetic below.
    if (p->width <= 0 || p->height <= 0 || p->offset > size) return false;
    p->rowBytes = static_cast<uint64_t>(p->width) * 3;
    p->stride = (p->rowBytes + 3) & ~uint64_t{3};
    // Even with both sides at 2^31 - 1 this sum stays below 2^64, so it cannot wrap and pass by
    // mistake.
    return p->stride * (p->height - 1) + p->rowBytes <= size - p->offset;
}

}  // namespace

bool Q7Bmp_DecodePacked24(const uint8_t* data, size_t size, Bitmap* picture) {
    Packed24 p;
    if (!picture || !ReadPacked24(data, size, &p)) return false;
    if (!picture->Create(static_cast<uint32_t>(p.width), static_cast<uint32_t>(p.height), 24)) return false;
    for (int32_t r = 0; r < p.height; ++r) {
        // File row 0 becomes the last picture row: with 4 rows, r = 0 is copied to row 3.
        std::memcpy(picture->m_pPixels + p.rowBytes * (p.height - 1 - r), data + p.offset + p.stride * r, p.rowBytes);
    }
    picture->m_iFormat = Q7FMT_BGR;
    picture->m_bCompressed = 0;
    picture->m_iLevels = 0;
    return true;
}

// Returns a new[] buffer that the caller must free: width and height as two bytes each, low byte
// first, then the rows in file order without padding. A 300 x 200 picture starts with 44, 1, 200,
// 0 and takes 4 + 180000 bytes. On failure the result is null and outSize is not written.
uint8_t* Q7Bmp_ConvertPacked24(const uint8_t* data, size_t size, size_t* outSize) {
    Packed24 p;
    if (!ReadPacked24(data, size, &p) || p.width > 0xFFFF || p.height > 0xFFFF) return nullptr;
    uint64_t pixels = Q7Bitmap_ByteSize(p.width, p.height, 24);
    if (pixels == 0) return nullptr;
    uint8_t* out = new (std::nothrow) uint8_t[4 + pixels];
    if (!out) return nullptr;
    out[0] = static_cast<uint8_t>(p.width);
    out[1] = static_cast<uint8_t>(p.width >> 8);
    out[2] = static_cast<uint8_t>(p.height);
    out[3] = static_cast<uint8_t>(p.height >> 8);
    for (int32_t r = 0; r < p.height; ++r) {
        std::memcpy(out + 4 + p.rowBytes * r, data + p.offset + p.stride * r, p.rowBytes);
    }
    if (outSize) *outSize = static_cast<size_t>(4 + pixels);
    return out;
}
