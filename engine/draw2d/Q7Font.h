#pragma once
// Bitmap fonts: one texture with the glyphs of the codes 32 to 255 and where
// each lies in it. Loaded from a TGA with a trailing 1794-byte metrics block,
// or generated from a glyph strip in a PACK archive.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Bitmap;
class CQ7Pack;
class CQ7Textura;

struct Q7Glyph {
    float x;        // texel position of the cell's top-left corner
    float y;
    float width;    // texels
    float advance;  // pen movement in pixels at scale 1
};

class CQ7Font {
public:
    static constexpr int kFirstCode = 32;
    static constexpr int kGlyphs = 224;
    static constexpr int kMetricsBytes = 2 + kGlyphs * 8;

    CQ7Font();
    ~CQ7Font() { Unload(); }
    CQ7Font(const CQ7Font&) = delete;
    CQ7Font& operator=(const CQ7Font&) = delete;

    // Texture and metrics from a font file (loose or in the default archive).
    // False when the picture cannot be read or the metrics block is short
    // (the texture is kept then).
    bool Load(const char* name);
    // Releases the texture; every glyph back to (0, 0), width 0, advance 1.
    // The line height is kept.
    void Unload();
    void Free() { Unload(); }
    // Metrics from a block of kMetricsBytes (or fewer: false, partly filled).
    bool ReadMetrics(const uint8_t* block, size_t size);
    // Glyph of a code 32..255.
    const Q7Glyph& Glyph(uint8_t code) const { return m_Glyphs[code - kFirstCode]; }

    CQ7Textura* m_pTexture = nullptr;
    Q7Glyph m_Glyphs[kGlyphs];
    int m_iLineHeight = 0;
    int m_iSecondHeight = 0;
};

// Fills `font` from a glyph strip (a 24-bit BMP entry whose top row marks the
// glyph columns) in the order of `order`; characters past the strip's last
// glyph get width 0 and advance `spacing`. An empty order does nothing; a
// missing strip leaves the font unloaded.
void Q7Font_Generate(const char* strip, CQ7Pack* pack, const char* order, int spacing, CQ7Font* font);
// The layout step over a strip already read (rows top first): glyph records
// and the 32-bit atlas picture. False when the strip holds no usable glyph
// row or the atlas would exceed 4096 texels or 256 times the strip's bytes.
bool Q7Font_LayoutStrip(const Bitmap& strip, const char* order, int spacing, CQ7Font* font, Bitmap* atlas);

// The game's 16 fonts (entries 0 to 5 generated per screen) and the eight
// default fonts of the engine.
extern CQ7Font g_Fonts[16];
extern CQ7Font g_fntCourier20;
extern CQ7Font g_fntTahoma8;
extern CQ7Font g_fntTahoma7;
extern CQ7Font g_fntStop15;
extern CQ7Font g_fntZurich10;
extern CQ7Font g_fntTahoma0875;
extern CQ7Font g_fntTahoma1100;
extern CQ7Font g_fntTahoma1400;

// Loads the eight default fonts ("Curfont\..."); true when all loaded.
bool Q7Font_LoadDefaults();
// The default fonts' files, for reading them ahead.
std::vector<std::string> Q7Font_DefaultFiles();
void Q7Font_FreeDefaults();
