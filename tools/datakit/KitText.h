#pragma once
// Text rendering for the kit through FreeType from a Debian font (DejaVu):
// glyphs as coverage bitmaps, measured and drawn by Canvas::Text, and packed
// into the engine's bitmap fonts and the menus' glyph strips.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/datakit/Kit.h"

namespace datakit {

enum class FontStyle { kSans, kSansBold, kSerifBold, kMono };

// Path of the font file for a style; empty when the font is not installed.
std::string FontPath(FontStyle style);

struct Glyph {
    int width = 0, height = 0;  // bitmap size
    int left = 0, top = 0;      // offset of the bitmap from the pen (top: above the baseline)
    int advance = 0;            // pixels
    std::vector<uint8_t> coverage;
};

// One face at one pixel size. Characters are Windows-1252 bytes.
class Face {
public:
    Face(FontStyle style, int pixelSize);
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    bool Ok() const { return m_ok; }
    const Glyph& Get(uint8_t c);
    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }
    int LineHeight() const { return m_ascent + m_descent; }
    int Width(const std::string& text);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_ok = false;
    int m_ascent = 0, m_descent = 0;
    std::vector<std::unique_ptr<Glyph>> m_cache;
};

// Unicode code point of a Windows-1252 byte.
uint32_t Cp1252ToUnicode(uint8_t c);

}  // namespace datakit
