/*
 * Implements the menus' shared tooltip and a percentage bar. A widget under the mouse calls
 * Menu_WantTooltip, which passes its text to g_pAutoHelp; the tooltip's Update then times how long
 * the mouse has rested, and Draw derives the fade from that same start time. Positions are worked
 * out in the 640-wide layout and scaled to pixels when drawn.
 */
#include "game/framework/menus/AutoHelp.h"

#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/draw2d/Q7Text.h"
#include "engine/gl/Q7OGL.h"
#include "game/framework/VelmGlobals.h"

CAutoHelp::CAutoHelp() { m_Font.Attach(&g_fntTahoma0875); }

void CAutoHelp::SetText(const char* text) {
    m_bWanted = 1;
    // The comparison covers the 259 characters the buffer can hold, so an unchanged text is not
    // copied again. A null text still marks the tooltip as wanted and keeps the old words.
    if (text && std::strncmp(text, m_szText, sizeof m_szText - 1) != 0) Menu_CopyText(m_szText, sizeof m_szText, text);
}

void CAutoHelp::Update() {
    const float now = g_fGameTime;
    if (!m_bWanted) {
        m_fRestStart = now;
        m_bVisible = 0;
        return;
    }
    if (now - m_fRestStart > kRest) m_bVisible = 1;
    // Movement, a held button or a hidden cursor restarts the rest time, and it comes after the
    // test above so that it wins on the same tick.
    if (g_iMouseX != m_iLastMouseX || g_iMouseY != m_iLastMouseY || g_iMouseButtons != 0 || !g_bCursor) {
        m_bVisible = 0;
        m_fRestStart = now;
    }
    m_iLastMouseX = g_iMouseX;
    m_iLastMouseY = g_iMouseY;
}

void CAutoHelp::BoxPosition(int pixelWidth, int* x, int* y) {
    *x = g_iMouseX + 2;
    *y = g_iMouseY + 16;
    // The text width is in pixels and the layout is not: 200 pixels at scale 2 take 100 units, so
    // with the mouse at 600 the box moves from 602 to 540. Only the right edge is limited.
    const int layoutWidth = static_cast<int>(static_cast<float>(pixelWidth) / g_fEscalaX);
    if (*x + layoutWidth > 640) *x = 640 - layoutWidth;
}

void CAutoHelp::Draw(int, int, int, int) {
    if (!m_szText[0]) return;
    const int w = Q7Text_GetWidth(m_szText, &g_fntTahoma8) + 10;
    int x = 0, y = 0;
    BoxPosition(w, &x, &y);
    // The fade runs from 0.5 to 0.7 s of rest: at 0.6 s f is 0.5, giving alpha 100 for the box and
    // 127 for the text. The box stops at 200, so it stays slightly transparent.
    float f = (g_fGameTime - m_fRestStart - kRest) * 5.0f;
    if (f > 1.0f) f = 1.0f;
    if (f < 0.0f) f = 0.0f;
    const int px = static_cast<int>(static_cast<float>(x) * g_fEscalaX);
    const int py = static_cast<int>(static_cast<float>(y) * g_fEscalaY);
    OGL_FillRect(px, py, w, 16, Menu_Colour(0, 0, 200, static_cast<uint32_t>(f * 200.0f)));
    Q7Text_Draw(px + 5, py + 1, m_szText, Menu_Colour(255, 255, 128, static_cast<uint32_t>(f * 255.0f)),
                &g_fntTahoma8, 1.0f);
}

void Menu_WantTooltip(const char* text) {
    if (g_pAutoHelp && text && text[0]) g_pAutoHelp->SetText(text);
}

CBarMenu::CBarMenu(int flags, int x, int y, int width, int height) {
    m_iFlags = flags;
    m_iX = m_iX0 = x;
    m_iY = m_iY0 = y;
    m_iX1 = x + width;
    m_iY1 = y + height;
}

void CBarMenu::SetValues(int value1, int value2) {
    auto clamp = [](int v) { return v < 0 ? 0 : v > 100 ? 100 : v; };
    m_iValue1 = clamp(value1);
    m_iValue2 = clamp(value2);
}

void CBarMenu::SetPosition(int x, int y) {
    // The size is taken before the corner moves, since it exists only as the difference between
    // the corners.
    const int w = m_iX1 - m_iX0, h = m_iY1 - m_iY0;
    m_iX = m_iX0 = x;
    m_iY = m_iY0 = y;
    m_iX1 = x + w;
    m_iY1 = y + h;
}

void CBarMenu::Update() {
    if (Contains(g_iMouseX, g_iMouseY)) Menu_WantTooltip(m_szAutoHelp);
}

void CBarMenu::Geometry(int offsetX, int offsetY, int out[4]) const {
    const float w = static_cast<float>(m_iX1 - m_iX0), h = static_cast<float>(m_iY1 - m_iY0);
    // With width 200, values 25 and 10 and scale 1, the bar starts 50 in and is 180 - 50 = 130
    // wide, ending at 90 percent. Values that add up to more than 100 give a negative width, which
    // Draw skips.
    const float leftOffset = w * static_cast<float>(m_iValue1) * g_fEscalaX * 0.01f;
    out[0] = static_cast<int>(static_cast<float>(m_iX0 + offsetX) * g_fEscalaX + leftOffset);
    out[1] = static_cast<int>(static_cast<float>(m_iY0 + offsetY) * g_fEscalaY + 2.0f);
    out[2] = static_cast<int>(static_cast<float>(100 - m_iValue2) * w * g_fEscalaX * 0.01f - leftOffset);
    out[3] = static_cast<int>(h * g_fEscalaY - 2.0f);
}

void CBarMenu::Draw(int x0, int y0, int, int) {
    int r[4];
    Geometry(x0, y0, r);
    if (r[2] > 0 && r[3] > 0) OGL_FillRect(r[0], r[1], r[2], r[3], kColour);
}
