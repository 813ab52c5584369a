/*
 * Finds the DejaVu file for a style, opens it through FreeType and turns Windows-1252 bytes into
 * cached coverage bitmaps. A Face opens its font once, in the constructor; Get then renders a
 * character on its first request and returns the stored glyph afterwards, and Width sums advances
 * from the same cache. The faces share one FreeType library handle. A font that cannot be opened
 * leaves a Face that gives empty glyphs.
 */
#include "tools/datakit/KitText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>

#include <cmath>

namespace datakit {
namespace {

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Initialised on the first call and kept; a failed start stays null, which the Face constructor
// checks.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

}  // namespace

std::string FontPath(FontStyle style) {
    static const char* const kDirs[] = {"/usr/share/fonts/truetype/dejavu/"};
    const char* file = "DejaVuSans.ttf";
    switch (style) {
        case FontStyle::kSans: file = "DejaVuSans.ttf"; break;
        case FontStyle::kSansBold: file = "DejaVuSans-Bold.ttf"; break;
        case FontStyle::kSerifBold: file = "DejaVuSerif-Bold.ttf"; break;
        case FontStyle::kMono: file = "DejaVuSansMono.ttf"; break;
    }
    // fonts-dejavu-core holds every face used here.
    for (const char* d : kDirs)
        if (FileExists(std::string(d) + file)) return std::string(d) + file;
    return "";
}

// Only 0x80-0x9F need the table: 0x93 takes entry 19, 0x201C. The five bytes with no character
// there map to themselves.
uint32_t Cp1252ToUnicode(uint8_t c) {
    static const uint16_t k80[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    return c >= 0x80 && c < 0xA0 ? k80[c - 0x80] : c;
}

struct Face::Impl {
    FT_Face face = nullptr;
};

Face::Face(FontStyle style, int pixelSize) : m_impl(std::make_unique<Impl>()), m_cache(256) {
    const std::string path = FontPath(style);
    if (path.empty() || !Library()) return;
    if (FT_New_Face(Library(), path.c_str(), 0, &m_impl->face) != 0) {
        m_impl->face = nullptr;
        return;
    }
    FT_Set_Pixel_Sizes(m_impl->face, 0, static_cast<FT_UInt>(pixelSize));
    // FreeType gives both in 1/64 pixel, the descender negative below the baseline; rounding up
    // leaves room for partial rows.
    m_ascent = static_cast<int>(std::ceil(m_impl->face->size->metrics.ascender / 64.0));
    m_descent = static_cast<int>(std::ceil(-m_impl->face->size->metrics.descender / 64.0));
    m_ok = true;
}

Face::~Face() {
    if (m_impl->face) FT_Done_Face(m_impl->face);
}

const Glyph& Face::Get(uint8_t c) {
    std::unique_ptr<Glyph>& slot = m_cache[c];
    if (slot) return *slot;
    // Stored before anything can fail, so a character that does not render stays an empty glyph
    // and is not tried again. Each glyph is its own heap object, so returned references hold while
    // the Face lives.
    slot = std::make_unique<Glyph>();
    if (!m_ok) return *slot;
    FT_Face f = m_impl->face;
    const FT_UInt index = FT_Get_Char_Index(f, Cp1252ToUnicode(c));
    if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return *slot;
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return *slot;
    const FT_Bitmap& bm = f->glyph->bitmap;
    Glyph& g = *slot;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = f->glyph->bitmap_left;
    g.top = f->glyph->bitmap_top;
    g.advance = static_cast<int>(std::lround(f->glyph->advance.x / 64.0));
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    // FreeType's rows lie pitch bytes apart, which can be more than the width; the copy is packed.
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) g.coverage[static_cast<size_t>(y) * g.width + x] = bm.buffer[y * bm.pitch + x];
    return g;
}

int Face::Width(const std::string& text) {
    int w = 0;
    for (char ch : text) w += Get(static_cast<uint8_t>(ch)).advance;
    return w;
}

}  // namespace datakit
