/*
 * Turns a DXT-compressed DDS file held in memory into a Bitmap's pixels. The header checks come
 * first; then the blocks are either stored as they are, with a count of the mip levels really
 * present, or copied and expanded by DecompressDXT. That second step works only from the picture's
 * members, so format, sizes and data size must be set before it runs. Both ways hand their buffers
 * over through AdoptPixels.
 */
#include <cstring>
#include <new>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/files/Q7BytesLE.h"
#include "engine/pictures/Q7S3TC.h"

namespace {

// The magic stays outside `hdr`, so the offsets read from `hdr` count from byte 4 of the file and
// the blocks start at byte 128.
constexpr size_t kMagicAndHeader = 4 + 124;
constexpr uint32_t kLinearSizeFlag = 0x80000;

// Levels of a compressed chain whose data lies inside `size` bytes, at most
// `wanted`; each level halves w and h, never below 1.
int LevelsPresent(int format, uint32_t w, uint32_t h, uint64_t size, int wanted) {
    uint64_t offset = 0;
    int levels = 0;
    for (; levels < wanted; ++levels) {
        // Sizes round up to whole 4 x 4 blocks. An 8 x 8 picture with 8-byte blocks needs 32, 8, 8
        // and 8 bytes for its levels, so 45 bytes hold two levels.
        uint64_t bytes = static_cast<uint64_t>((w + 3) / 4) * ((h + 3) / 4) * Q7Dds_BlockSize(format);
        if (offset + bytes > size) break;
        offset += bytes;
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    return levels;
}

// `allocated` must not be below `bytes`, or the memset length wraps. The caller owns the block.
uint8_t* CopyToNew(const uint8_t* src, size_t bytes, size_t allocated) {
    uint8_t* out = new (std::nothrow) uint8_t[allocated];
    if (!out) return nullptr;
    std::memcpy(out, src, bytes);
    std::memset(out + bytes, 0, allocated - bytes);
    return out;
}

}  // namespace

bool Bitmap::DecodeDDS(const uint8_t* data, size_t size, bool keepCompressed) {
    // The old pixels go before any check, so a false result does not keep the earlier picture.
    FreePixels();
    m_bCompressed = 0;
    m_iLevels = 0;
    if (!data || size < kMagicAndHeader || std::memcmp(data, "DDS ", 4) != 0) return false;
    const uint8_t* hdr = data + 4;
    m_iFormat = Q7Dds_GLFormat(hdr + 72);
    if (Q7Dds_BlockSize(m_iFormat) == 0) return false;
    uint32_t flags = Q7_ReadU32LE(hdr + 4);
    uint32_t height = Q7_ReadU32LE(hdr + 8);
    uint32_t width = Q7_ReadU32LE(hdr + 12);
    uint32_t pitchOrLinear = Q7_ReadU32LE(hdr + 16);
    uint32_t mipCount = Q7_ReadU32LE(hdr + 24);
    uint32_t rgbBits = Q7_ReadU32LE(hdr + 84);
    if (Q7Bitmap_ByteSize(width, height, 32) == 0) return false;
    m_uWidth = width;
    m_uHeight = height;
    m_uBitsPerPixel = m_iFormat == Q7FMT_DXT1 ? 24 : 32;
    const uint8_t* body = data + kMagicAndHeader;
    size_t rest = size - kMagicAndHeader;
    // The file must hold the top level's blocks (partial blocks included); this
    // also keeps a tiny file from asking for a huge picture.
    if (LevelsPresent(m_iFormat, width, height, rest, 1) == 0) return false;

    if (keepCompressed) {
        // A count of 0 still means the top level. The cap comes before the cast, so a huge count
        // cannot turn negative.
        int wanted = mipCount == 0 ? 1 : static_cast<int>(mipCount > 32 ? 32 : mipCount);
        int levels = LevelsPresent(m_iFormat, width, height, rest, wanted);
        // Rounds up to a multiple of 16: 20 bytes become 32, the last 12 zeroed. All the remaining
        // bytes are kept, including any beyond the counted levels.
        size_t allocated = (rest + 15) & ~size_t{15};
        uint8_t* blocks = CopyToNew(body, rest, allocated);
        if (!blocks) return false;
        AdoptPixels(blocks, allocated);
        m_bCompressed = 1;
        m_iLevels = levels;
        return true;
    }

    if (flags & kLinearSizeFlag) {
        if (pitchOrLinear > rest) return false;
        uint8_t* blocks = CopyToNew(body, pitchOrLinear, pitchOrLinear ? pitchOrLinear : 1);
        if (!blocks) return false;
        AdoptPixels(blocks, pitchOrLinear);
    } else {
        uint64_t rowBytes = static_cast<uint64_t>(rgbBits) * width / 8;
        uint64_t bytes = static_cast<uint64_t>(pitchOrLinear) * height;
        // The order matters: once rowBytes is no more than a 32-bit pitch, rowBytes * height
        // cannot overflow 64 bits.
        if (rowBytes > pitchOrLinear || rowBytes * height > rest || bytes > kQ7MaxPictureBytes) return false;
        // Only the whole blocks are decoded: keep the part of the pitch x height
        // buffer that they cover.
        uint64_t whole = Q7Dds_WholeBlockBytes(m_iFormat, width, height);
        size_t kept = static_cast<size_t>(bytes < whole ? bytes : whole);
        uint8_t* blocks = new (std::nothrow) uint8_t[kept ? kept : 1]();
        if (!blocks) return false;
        // Rows lie rowBytes apart in the file but a pitch apart in the buffer; the gaps stay zero.
        // With kept 100 and pitch 40, rows start at 0, 40 and 80, and the last copies at most 20
        // bytes.
        for (uint32_t r = 0; r < height && static_cast<uint64_t>(pitchOrLinear) * r < kept; ++r) {
            size_t at = static_cast<size_t>(pitchOrLinear) * r;
            std::memcpy(blocks + at, body + rowBytes * r, rowBytes < kept - at ? rowBytes : kept - at);
        }
        AdoptPixels(blocks, kept);
    }
    return DecompressDXT();
}

// Every failure returns before a member changes, so the blocks and their format survive a false
// result.
bool Bitmap::DecompressDXT() {
    if (Q7Dds_BlockSize(m_iFormat) == 0 || !m_pPixels) return false;
    uint64_t workBytes = Q7Bitmap_ByteSize(m_uWidth, m_uHeight, 32);
    if (workBytes == 0) return false;
    uint8_t* work = new (std::nothrow) uint8_t[workBytes]();
    if (!work) return false;
    if (!Q7Dds_DecodeBlocks(m_iFormat, m_pPixels, m_uDataSize, m_uWidth, m_uHeight, work)) {
        delete[] work;
        return false;
    }
    m_bCompressed = 0;
    if (m_iFormat != Q7FMT_DXT1) {
        AdoptPixels(work, workBytes);
        m_iFormat = Q7FMT_BGRA;
        m_uBitsPerPixel = 32;
        return true;
    }
    size_t count = static_cast<size_t>(m_uWidth) * m_uHeight;
    uint8_t* out = new (std::nothrow) uint8_t[count * 3];
    if (!out) {
        delete[] work;
        return false;
    }
    // DXT1 ends as 24 bits, so the fourth byte is dropped: pixel 5 moves from bytes 20-22 to
    // 15-17.
    for (size_t i = 0; i < count; ++i) std::memcpy(out + i * 3, work + i * 4, 3);
    delete[] work;
    AdoptPixels(out, count * 3);
    m_iFormat = Q7FMT_BGR;
    m_uBitsPerPixel = 24;
    return true;
}
