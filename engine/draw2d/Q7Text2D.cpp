/*
 * Draws a single text at layout scale for render lists, and a text aligned in a clipped box at
 * scale 1.
 */
#include "engine/draw2d/Q7Text2D.h"

#include <cstring>

#include "engine/draw2d/Q7Font.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Text.h"

namespace {

// Black with alpha 0x60, about 38 percent.
constexpr uint32_t kShadowColour = 0x60000000u;

}  // namespace

void CText2D::Render() {
    if (!m_bVisible || !m_pszText || !m_pFont) return;
    Q7GL_DisableAlphaTest();
    Q7Text_Draw(static_cast<int>(m_fX), static_cast<int>(m_fY), m_pszText, 0xFFFFFFFFu, m_pFont,
                static_cast<float>(g_iScrWd) * 0.0015625f);
}

void Q7Text_DrawBox(int x, int y, int w, int h, const char* text, int flags, uint32_t colour, CQ7Font* font) {
    if (!text || !*text || !font) return;
    int sx, sy, sw, sh;
    // The caller's box is kept here and put back at the end.
    Q7GL_GetScissor(&sx, &sy, &sw, &sh);
    // The lower edge is counted from the screen's bottom: height 600, y 100 and h 50 give 450.
    Q7GL_SetScissor(x, static_cast<int>(g_iScrHg) - y - h, w + 1, h + 1);
    int width = Q7Text_GetWidth(text, font), line = Q7Text_GetHeight(text, font);
    switch (flags & 0xF) {
        // A text wider than the box gets a negative shift, so both sides are cut equally.
        case 1: x += (w - width) / 2; break;
        case 2: x += w - width; break;
        default: break;
    }
    switch ((flags >> 4) & 0xF) {
        case 1: y += (h - line + 1) / 2; break;
        case 2: y += h - line; break;
        default: break;
    }
    static const int kShadowOffsets[4] = {0, 1, 2, 4};
    int shadow = (flags >> 8) & 0xF;
    // The code is an index: 3 means 4 pixels, and codes above 3 draw no shadow.
    if (shadow >= 1 && shadow <= 3) {
        int d = kShadowOffsets[shadow];
        Q7Text_Draw(x + d, y + d, text, kShadowColour, font, 1.0f);
    }
    Q7Text_Draw(x, y, text, colour, font, 1.0f);
    Q7GL_SetScissor(sx, sy, sw, sh);
}
