/*
 * Turns UTF-8 text into Windows-1252 bytes in two steps: a decoder takes one code point at a time,
 * and a lookup finds its byte. The decoder moves the position on even after a broken sequence,
 * which is what lets the conversion loop end.
 */
#include "platform/text_cp1252.h"

namespace platform {
namespace {

// Code points of the bytes 0x80-0x9F; 0 where the byte is unused.
const uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes one UTF-8 sequence at text[*pos]; false for a broken one (the
// position still moves on).
bool DecodeUtf8(const std::string& text, size_t* pos, uint32_t* codePoint) {
    const auto lead = static_cast<uint8_t>(text[*pos]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                   : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || *pos + length > text.size()) {
        ++*pos;
        return false;
    }
    // Keeps the payload bits of the lead byte. For the bytes E2 82 AC the lead gives 2, the next
    // byte 0x82 and the last 0x20AC, which the table maps to byte 0x80.
    uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[*pos + i]);
        if ((next & 0xC0) != 0x80) {
            // Skips one byte, not the whole length, because the byte that broke the sequence may
            // start a valid character.
            ++*pos;
            return false;
        }
        value = (value << 6) | (next & 0x3F);
    }
    *pos += length;
    *codePoint = value;
    return true;
}

}  // namespace

uint8_t CodePointToCp1252(uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<uint8_t>(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == codePoint)
            return static_cast<uint8_t>(0x80 + i);
    return 0;
}

std::string Utf8ToCp1252(const std::string& utf8) {
    std::string out;
    size_t pos = 0;
    while (pos < utf8.size()) {
        uint32_t codePoint = 0;
        if (!DecodeUtf8(utf8, &pos, &codePoint)) continue;
        const uint8_t byte = CodePointToCp1252(codePoint);
        // U+0000 also maps to 0, so it is dropped too.
        if (byte != 0) out.push_back(static_cast<char>(byte));
    }
    return out;
}

}  // namespace platform
