/*
 * Keeps a font for menu widgets, either borrowed or owned, and draws text into a clipped, aligned
 * box. DrawText passes its font to DrawTextBox, which has DrawTextBox_Place work out position and
 * scissor in the 640 x 480 layout and scale them to pixels. ChooseFont may swap the font for a
 * larger one, and both measuring and drawing go through it.
 */
#include "game/framework/menus/MenuFont.h"

#include <cmath>
#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/draw2d/Q7Text.h"
#include "engine/gl/Q7GLState.h"
#include "game/framework/VelmGlobals.h"

// Borrows the font, which must outlive this use and is never deleted here. Null is allowed and
// gives line height 0.
void CMenuFont::Attach(CQ7Font* font) {
    Free();
    m_pFont = font;
    m_bOwned = 0;
    m_iLineHeight = font ? font->m_iLineHeight : 0;
}

void CMenuFont::Load(const char* picture, CQ7Pack* archive, const char* order, int spacing) {
    Free();
    m_pFont = new (std::nothrow) CQ7Font;
    if (!m_pFont) return;
    // Marks the font as owned, so Free unloads and deletes it; an attached one is merely
    // forgotten.
    m_bOwned = 1;
    Q7Font_Generate(picture, archive, order, spacing, m_pFont);
    m_iLineHeight = m_pFont->m_iLineHeight;
}

void CMenuFont::Free() {
    if (m_bOwned && m_pFont) {
        m_pFont->Unload();
        delete m_pFont;
    }
    m_pFont = nullptr;
    m_bOwned = 0;
    m_iLineHeight = 0;
}

void CMenuFont::DrawText(int x, int y, int offsetX, int offsetY, int width, int height, const char* text, int flags,
                         uint32_t colour) const {
    DrawTextBox(x, y, offsetX, offsetY, width, height, text, flags, m_pFont, colour);
}

namespace {

// Truncates toward zero: 101 at scale 1.6 is 161.6 and becomes 161.
int Scaled(int v, float scale) { return static_cast<int>(static_cast<float>(v) * scale); }

// The default menu font is swapped for a larger one on screens of 800 or more.
void ChooseFont(CQ7Font* font, CQ7Font** chosen, float* scale) {
    *chosen = font;
    *scale = g_fEscalaX;
    // Other fonts, and null, pass through at the layout scale. The default becomes Tahoma1400 at
    // 1.25 on a screen 1280 wide, Tahoma1100 at 1.0 from 800 to 1023, and stays itself below that.
    if (font != &g_fntTahoma0875) return;
    if (g_iScrWd >= 1024) {
        *chosen = &g_fntTahoma1400;
        *scale = static_cast<float>(g_iScrWd) / 1024.0f;
    } else if (g_iScrWd >= 800) {
        *chosen = &g_fntTahoma1100;
        *scale = 1.0f;
    }
}

}  // namespace

int CMenuFont::TextWidth(const char* text) const {
    if (!m_pFont || !text) return 0;
    CQ7Font* drawn = nullptr;
    float scale = 1.0f;
    ChooseFont(m_pFont, &drawn, &scale);
    if (drawn == m_pFont || g_fEscalaX <= 0.0f) return Q7Text_GetWidth(text, m_pFont);
    // A swapped font is measured in screen pixels and turned back into layout units, rounded up so
    // that the width is not too small: 150 pixels at g_fEscalaX 1.6 are 93.75, so 94.
    const float pixels = static_cast<float>(Q7Text_GetWidth(text, drawn)) * scale;
    return static_cast<int>(std::ceil(pixels / g_fEscalaX));
}

TextBoxPlacement DrawTextBox_Place(int x, int y, int offsetX, int offsetY, int width, int height, const char* text,
                                   int flags, CQ7Font* font) {
    TextBoxPlacement p{};
    // The width comes from the font as given, while the line height below comes from the font that
    // will be drawn.
    const int tw = font && text ? Q7Text_GetWidth(text, font) : 0;
    ChooseFont(font, &p.font, &p.scale);
    const int lh = p.font ? p.font->m_iLineHeight : 0;
    const int centreX = x + ((width - tw) >> 1), rightX = x + width - tw;
    const int middleY = y - ((height - lh) >> 1), bottomY = y + height - lh;
    p.px = x;
    p.py = y;
    const struct {
        int flag, px, py;
    } kPlaces[] = {{TEXT_CENTRE, centreX, y},          {TEXT_RIGHT, rightX, y},
                   {TEXT_VCENTRE_LEFT, x, middleY},    {TEXT_VCENTRE, centreX, middleY},
                   {TEXT_VCENTRE_RIGHT, rightX, middleY}, {TEXT_BOTTOM_LEFT, x, bottomY},
                   {TEXT_BOTTOM_CENTRE, centreX, bottomY}, {TEXT_BOTTOM_RIGHT, rightX, bottomY}};
    // There is no break, so the last matching entry wins when several flags are set; with none the
    // text stays at the top left.
    for (const auto& place : kPlaces) {
        if (flags & place.flag) {
            p.px = place.px;
            p.py = place.py;
        }
    }
    p.drawX = Scaled(p.px + offsetX, g_fEscalaX);
    p.drawY = Scaled(p.py + offsetY - lh / 4, g_fEscalaY);
    p.scissor[0] = Scaled(x + offsetX, g_fEscalaX);
    // OpenGL counts scissor rows from the bottom, so the box's lower edge is subtracted from the
    // screen height: at scale 1 on 480 rows a box at y 237, 35 high, gives 480 - 272, plus 4.
    p.scissor[1] = static_cast<int>(g_iScrHg) - Scaled(y + offsetY + height, g_fEscalaY) + 4;
    p.scissor[2] = Scaled(width, g_fEscalaX) + 1;
    p.scissor[3] = Scaled(height, g_fEscalaY) + 4;
    return p;
}

void DrawTextBox(int x, int y, int offsetX, int offsetY, int width, int height, const char* text, int flags,
                 CQ7Font* font, uint32_t colour) {
    if (!font || !text) return;
    const TextBoxPlacement p = DrawTextBox_Place(x, y, offsetX, offsetY, width, height, text, flags, font);
    Q7GL_SetScissor(p.scissor[0], p.scissor[1], p.scissor[2], p.scissor[3]);
    Q7GL_EnableScissor(true);
    Q7Text_Draw(p.drawX, p.drawY, text, colour, p.font, p.scale);
    // Scissoring is left off, whatever it was before the call.
    Q7GL_EnableScissor(false);
}
