/*
 * Gives the widgets a bounded text copy, a hit test and the scaling of layout rectangles to
 * scissor boxes.
 */
#include "game/framework/menus/MenuObject.h"

#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7GLState.h"
#include "game/framework/VelmGlobals.h"

void Menu_CopyText(char* dst, size_t size, const char* src) {
    if (size == 0) return;
    if (!src) src = "";
    const size_t n = strnlen(src, size - 1);
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

void CMenuObject::set_autohelp(const char* text) { Menu_CopyText(m_szAutoHelp, sizeof m_szAutoHelp, text); }

// From 10 to 20 with a margin of 2, x hits from 12 to 17.
bool CMenuObject::Contains(int x, int y, int marginX, int marginY) const {
    return m_iX0 + marginX <= x && x < m_iX1 - marginX && m_iY0 + marginY <= y && y < m_iY1 - marginY;
}

// GL counts y from the bottom, so the box starts at the flipped y1. The scissor stays on
// afterwards.
void Menu_ScissorTo(int x0, int y0, int x1, int y1) {
    Q7GL_SetScissor(static_cast<int>(static_cast<float>(x0) * g_fEscalaX),
                    static_cast<int>(g_iScrHg) - static_cast<int>(static_cast<float>(y1) * g_fEscalaY),
                    static_cast<int>(static_cast<float>(x1 - x0) * g_fEscalaX) + 1,
                    static_cast<int>(static_cast<float>(y1 - y0) * g_fEscalaY) + 1);
    Q7GL_EnableScissor(true);
}
