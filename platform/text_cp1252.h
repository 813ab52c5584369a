#pragma once
// Windows-1252, the character set of the game's texts and typed characters.
#include <cstdint>
#include <string>

namespace platform {

// The Windows-1252 byte of a Unicode code point; 0 when it has none.
uint8_t CodePointToCp1252(uint32_t codePoint);

// Converts UTF-8 text; characters without a Windows-1252 byte and broken
// sequences are dropped.
std::string Utf8ToCp1252(const std::string& utf8);

}  // namespace platform
