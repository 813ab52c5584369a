/*
 * Builds a font from a strip picture whose top row marks which columns belong to glyphs.
 * Q7Font_Generate reads the strip, has Q7Font_LayoutStrip pack its glyphs into an atlas, and makes
 * the font's texture from the result. The layout tries growing atlas sizes and starts over at each
 * one until LayoutPass fits all characters. Glyph records are written along the way, so a failed
 * layout ends with Unload to clear them.
 */
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/pictures/Q7Image.h"
#include "engine/files/Q7Pack.h"
#include "engine/pictures/Q7TextureList.h"

namespace {

constexpr uint32_t kMaxAtlas = 4096;
constexpr uint64_t kMaxAtlasPerStripByte = 256;

// Only the first byte of the pixel in row 0 is tested; a pixel has three bytes.
bool IsGlyphColumn(const Bitmap& strip, uint32_t x) { return strip.m_pPixels[x * 3] != 0; }

uint8_t AlphaOf(const uint8_t* bgr) {
    // The channels are combined with OR, so the value can exceed each of them: 16 and 1 give 17
    // and alpha 255. Values 8 to 16 give 200, 1 to 7 give 128, and black is transparent.
    uint8_t v = bgr[0] | bgr[1] | bgr[2];
    return v > 16 ? 255 : v > 7 ? 200 : v > 0 ? 128 : 0;
}

void CopyGlyph(const Bitmap& strip, uint32_t sx, uint32_t w, Bitmap* atlas, uint32_t ax, uint32_t ay) {
    // Row 0 holds the column marks and is not copied; strip row 1 lands on atlas row ay.
    for (uint32_t r = 1; r < strip.m_uHeight; ++r) {
        const uint8_t* s = strip.m_pPixels + (static_cast<size_t>(r) * strip.m_uWidth + sx) * 3;
        uint8_t* d = atlas->m_pPixels + (static_cast<size_t>(ay + r - 1) * atlas->m_uWidth + ax) * 4;
        for (uint32_t c = 0; c < w; ++c, s += 3, d += 4) {
            std::memcpy(d, s, 3);
            d[3] = AlphaOf(s);
        }
    }
}

// One layout pass into an atlas of the current size. False when a glyph row
// does not fit (the caller grows the atlas and starts again).
bool LayoutPass(const Bitmap& strip, const unsigned char* order, int spacing, CQ7Font* font, Bitmap* atlas) {
    uint32_t rowHeight = strip.m_uHeight - 1;
    uint32_t penX = 0, penY = 0, pos = 0;
    if (rowHeight > atlas->m_uHeight) return false;
    // Each character of the order takes the next run of marked columns, so two glyphs need at
    // least one unmarked column between them. A character that occurs twice takes two runs, and
    // the later one sets its record.
    for (const unsigned char* c = order; *c; ++c) {
        while (pos < strip.m_uWidth && !IsGlyphColumn(strip, pos)) ++pos;
        uint32_t w = 0;  // stays 0 once the strip has no further glyph
        while (pos + w < strip.m_uWidth && IsGlyphColumn(strip, pos + w)) ++w;
        // A code below 32 has no record, but its run is still skipped at the end of the loop,
        // which keeps the following characters in step.
        if (*c >= CQ7Font::kFirstCode) {
            if (w > atlas->m_uWidth) return false;
            // In a 256-wide atlas, a glyph of 10 at pen 250 would end at 260, so it starts a new
            // row.
            if (penX + w > atlas->m_uWidth) {
                penX = 0;
                penY += rowHeight;
            }
            if (penY + rowHeight > atlas->m_uHeight) return false;
            font->m_Glyphs[*c - CQ7Font::kFirstCode] = {static_cast<float>(penX), static_cast<float>(penY),
                                                         static_cast<float>(w), static_cast<float>(spacing) + w};
            if (w > 0) CopyGlyph(strip, pos, w, atlas, penX, penY);
            // One clear column separates neighbours, so linear filtering at full size does not
            // blend in the next glyph.
            penX += w + 1;
        }
        pos += w;
    }
    return true;
}

}  // namespace

bool Q7Font_LayoutStrip(const Bitmap& strip, const char* order, int spacing, CQ7Font* font, Bitmap* atlas) {
    if (strip.m_uBitsPerPixel != 24 || strip.m_uHeight < 2 || !strip.m_pPixels || !order) return false;
    font->m_iLineHeight = static_cast<int>(strip.m_uHeight) - 1;
    font->m_iSecondHeight = static_cast<int>(strip.m_uHeight) - 2;
    // The atlas may hold at most kMaxAtlasPerStripByte times the strip's
    // bytes (beyond the first size): a tall, thin strip cannot ask for a
    // huge empty atlas. Sizes too low for one glyph row are passed over.
    const uint64_t budget = std::max<uint64_t>(uint64_t{256} * 64 * 4, kMaxAtlasPerStripByte * strip.m_uDataSize);
    // Height and width double in turn: 256 x 64, 256 x 128, 256 x 256, 512 x 256, 512 x 512 and so
    // on.
    uint32_t w = 256, h = 64;
    auto grow = [&w, &h] {
        if (h < w) {
            h *= 2;
        } else {
            w *= 2;
        }
    };
    // A strip of 1000 bytes has a budget of 256000: 256 x 128 at 4 bytes takes 131072 and is
    // tried, 256 x 256 takes 262144 and ends the search.
    for (; w <= kMaxAtlas && h <= kMaxAtlas && uint64_t{w} * h * 4 <= budget; grow()) {
        if (h < strip.m_uHeight - 1) continue;  // not even one glyph row fits
        if (!atlas->Create(w, h, 32)) return false;
        std::memset(atlas->m_pPixels, 0, atlas->m_uDataSize);
        atlas->m_iFormat = Q7FMT_BGRA;
        // A failed pass leaves positions that belong to the smaller atlas, so each attempt resets
        // all records.
        for (Q7Glyph& g : font->m_Glyphs) g = {0.0f, 0.0f, 0.0f, 1.0f};
        // Record 0 is the blank: with spacing 2 it advances 12 and draws nothing, unless the order
        // itself contains a blank and overwrites it.
        font->m_Glyphs[0].advance = static_cast<float>(spacing + 10);
        if (LayoutPass(strip, reinterpret_cast<const unsigned char*>(order), spacing, font, atlas)) return true;
    }
    atlas->FreePixels();
    return false;
}

void Q7Font_Generate(const char* strip, CQ7Pack* pack, const char* order, int spacing, CQ7Font* font) {
    // Tested before Unload, so an empty order leaves the font as it was.
    if (!font || !order || !*order) return;
    font->Unload();
    Bitmap picture;
    if (!pack || !pack->ReadBMP(strip, &picture)) return;
    Bitmap atlas;
    bool laidOut = Q7Font_LayoutStrip(picture, order, spacing, font, &atlas);
    picture.Free();
    if (!laidOut) {
        font->Unload();
        return;
    }
    PixelExpander(&atlas);
    char name[512];
    std::snprintf(name, sizeof name, "GeneratedFont_%s_%s", pack->GetFolder(), strip);
    font->m_pTexture = Q7Txtr_CreateFromBitmap(&atlas, name, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, true,
                                               GL_CLAMP_TO_EDGE, GL_TEXTURE_2D);
}
