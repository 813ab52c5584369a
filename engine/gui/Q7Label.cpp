/*
 * Owns a copy of its text and works out the position afresh at each Draw, so text, size and
 * alignment can change between draws without further calls. Drawing is clipped to the label's
 * rectangle.
 */
#include "engine/gui/Q7Label.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/draw2d/Q7Text.h"

CQ7Label::CQ7Label(const char* text, int x, int y, int w, int h, int alignment, uint32_t colour, CQ7Font* font)
    : m_uColor(colour), m_pFont(font), m_iAlign(alignment) {
    SetRect(x, y, w, h);
    SetText(text);
}

CQ7Label::~CQ7Label() { delete[] m_pszText; }

void CQ7Label::SetText(const char* text) {
    delete[] m_pszText;
    m_pszText = nullptr;
    if (!text || !*text) return;
    size_t n = strlen(text);
    m_pszText = new char[n + 1];
    memcpy(m_pszText, text, n + 1);
}

void CQ7Label::Printf(const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    // The text is complete in the local buffer before SetText frees the old string, so the
    // arguments may include this label's current text.
    va_end(args);
    SetText(buffer);
}

void CQ7Label::TextOrigin(int tw, int th, int* x, int* y) const {
    *x = GetAbsX();
    *y = GetAbsY();
    // Centring a 40-pixel text in a width of 100 adds 30. Text wider than the label gets a
    // negative shift and loses both ends to the clip.
    switch (m_iAlign & 0xF) {
    case 1: *x += (m_iWidth - tw) / 2; break;
    case 2: *x += m_iWidth - tw; break;
    case 3: *x += m_iOffsetX; break;
    default: break;
    }
    switch (m_iAlign & 0xF0) {
    case 0x10: *y += (m_iHeight - th + 1) / 2; break;
    case 0x20: *y += m_iHeight - th; break;
    case 0x30: *y += m_iOffsetY; break;
    default: break;
    }
}

void CQ7Label::Draw() {
    if (!m_pszText) return;
    ClipToSelf();
    int x, y;
    TextOrigin(Q7Text_GetWidth(m_pszText, m_pFont), Q7Text_GetHeight(m_pszText, m_pFont), &x, &y);
    static const int kShadow[4] = {0, 1, 2, 4};
    int shadow = kShadow[(m_iAlign >> 8) & 3];
    // The shadow goes first so that the text covers it.
    if (shadow) Q7Text_Draw(x + shadow, y + shadow, m_pszText, Q7Gui_GLColor(0x60000000u), m_pFont, 1.0f);
    Q7Text_Draw(x, y, m_pszText, Q7Gui_GLColor(m_uColor), m_pFont, 1.0f);
    ApplyClip();
}
