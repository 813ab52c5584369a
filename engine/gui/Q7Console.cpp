/*
 * Keeps recent text in a fixed ring and draws a window onto it. AddLine writes at m_iLine, steps
 * on and puts an end marker in the next slot, so the marker replaces the oldest line and 63 lines
 * of text remain. Draw asks LineShown for the ring index of each row.
 */
#include "engine/gui/Q7Console.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/draw2d/Q7Font.h"
#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7OGL.h"
#include "engine/draw2d/Q7Text.h"

namespace {

const uint32_t kPalette[8] = {0xBB000000u, 0xBBFF0000u, 0xBB0000FFu, 0xBB009900u,
                              0xBB990099u, 0xBBFFFF00u, 0xBB00FFFFu, 0xBBFFFFFFu};
const char kEndMarker[] = "**CONS_END*************************************************************";

}  // namespace

CQ7Console::CQ7Console(const char* caption)
    : CQ7Window(0, 0, 720, 554, 0x108, caption, 0xC8804000u) {
    memset(m_aszLines, 0, sizeof m_aszLines);
}

void CQ7Console::AddLine(const char* text) {
    snprintf(m_aszLines[m_iLine], Q7CONSOLE_LINE, "%s", text ? text : "");
    m_iLine = (m_iLine + 1) % Q7CONSOLE_LINES;
    snprintf(m_aszLines[m_iLine], Q7CONSOLE_LINE, "%s", kEndMarker);
}

int CQ7Console::LineShown(int k) const {
    // With no scroll, row 35 is the end marker and row 34 the newest line. C++ keeps the sign of a
    // remainder: m_iLine 10 and row 0 give -25, which becomes 39.
    int n = (m_iScroll + m_iLine + k - 35) % Q7CONSOLE_LINES;
    return n < 0 ? n + Q7CONSOLE_LINES : n;
}

void CQ7Console::Draw() {
    if (!m_bShown) return;
    CQ7Window::Draw();
    // At least 1, or a font with zero line height would keep the row loop from ending.
    int height = std::max(1, g_fntTahoma7.m_iLineHeight);
    for (int k = 0, y = 50; y <= 553; ++k, y += height) {
        int n = LineShown(k);
        const char* text = m_aszLines[n];
        uint32_t back = 0xBBFFFFFFu, fore = 0xBB000000u;
        // The second test keeps a lone 0x0C from being skipped together with its terminator.
        if (text[0] == 0x0C && text[1]) {
            uint8_t colour = static_cast<uint8_t>(text[1]);
            back = kPalette[(colour >> 4) & 7];
            fore = kPalette[colour & 7];
            text += 2;
        }
        char number[16];
        snprintf(number, sizeof number, "%4d.", n);
        OGL_FillRect(5, y, m_iWidth - 10, height, Q7Gui_GLColor(back));
        Q7Text_Draw(10, y, number, Q7Gui_GLColor(fore), &g_fntTahoma7, 1.0f);
        Q7Text_Draw(40, y, text, Q7Gui_GLColor(fore), &g_fntTahoma7, 1.0f);
    }
}
