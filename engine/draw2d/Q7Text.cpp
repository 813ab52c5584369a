/*
 * Turns strings into glyph quads and measures or wraps them, without touching GL. Building,
 * measuring and wrapping share the same rules: codes below 32 take no space, and '\n' and '\r'
 * each start a line. Quads are scaled, while widths are at scale 1, so callers apply their scale
 * to a measured width themselves.
 */
#include "engine/draw2d/Q7Text.h"

#include <cstring>

#include "engine/draw2d/Q7Font.h"
#include "engine/pictures/Q7Textura.h"

namespace {

bool Printable(unsigned char c) { return c >= CQ7Font::kFirstCode; }

// Line breaks and skipped codes count towards the limit too. A text of 256 bytes is drawn whole,
// one of 257 loses its last two.
int DrawnLength(const char* text) {
    int len = static_cast<int>(std::strlen(text));
    return len > kQ7TextDrawWhole ? kQ7TextCut : len;
}

}  // namespace

int Q7Text_BuildQuads(int x, int y, const char* text, const CQ7Font* font, float scale, std::vector<float>* out) {
    if (!text || !font) return 0;
    // Without a usable texture size the divisor stays 1, which avoids a division by zero.
    float texW = 1.0f, texH = 1.0f;
    if (font->m_pTexture && font->m_pTexture->m_iWidth > 0 && font->m_pTexture->m_iHeight > 0) {
        texW = static_cast<float>(font->m_pTexture->m_iWidth);
        texH = static_cast<float>(font->m_pTexture->m_iHeight);
    }
    float line = static_cast<float>(font->m_iLineHeight) * scale;
    float px = static_cast<float>(x), py = static_cast<float>(y);
    int n = DrawnLength(text), quads = 0;
    for (int i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r') {
            py += line;
            px = static_cast<float>(x);
            continue;
        }
        if (!Printable(c)) continue;
        const Q7Glyph& g = font->Glyph(c);
        float x1 = px + g.width * scale, y1 = py + line;
        float s0 = g.x / texW, s1 = (g.x + g.width) / texW;
        float t0 = g.y / texH, t1 = (g.y + static_cast<float>(font->m_iLineHeight)) / texH;
        // A glyph of width 8 and advance 9 at scale 2 and pen 10 spans 10 to 26, and the pen moves
        // on to 28.
        const float quad[16] = {px, py, s0, t0, px, y1, s0, t1, x1, y1, s1, t1, x1, py, s1, t0};
        out->insert(out->end(), quad, quad + 16);
        px += g.advance * scale;
        ++quads;
    }
    return quads;
}

int Q7Text_GetWidth(const char* text, const CQ7Font* font) {
    if (!text || !font) return 0;
    int widest = 0, sum = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c == '\n' || *c == '\r') {
            sum = 0;
        } else if (Printable(*c)) {
            // Each advance is truncated before it is added: two of 7.6 give 14, not 15.
            sum += static_cast<int>(font->Glyph(*c).advance);
        }
        if (sum > widest) widest = sum;
    }
    return widest;
}

int Q7Text_GetHeight(const char*, const CQ7Font* font) { return font ? font->m_iLineHeight : 0; }

int Q7Text_WordWrap(char* text, int width, const CQ7Font* font) {
    if (!text || !font) return 0;
    int lines = 1, sum = 0;
    char* candidate = nullptr;
    for (char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == ' ') {
            candidate = p;
        } else if (c == '\n' || c == '\r') {
            *p = '\n';
            ++lines;
            sum = 0;
            candidate = p;
            continue;
        }
        if (Printable(c)) sum += static_cast<int>(font->Glyph(c).advance);
        // Breaks at the last blank of the current line. After a break the candidate points at
        // '\n', so a word with no blank before it on its line runs over the width.
        if (static_cast<unsigned>(sum) > static_cast<unsigned>(width) && candidate && *candidate == ' ') {
            *candidate = '\n';
            ++lines;
            sum = 0;
            // Steps back to the new break so that the word moved down is measured again. With
            // width 50 and 10 per character, "abc def" passes the limit at 'e'; counting then
            // restarts at 'd'.
            p = candidate;
        }
    }
    return lines;
}
