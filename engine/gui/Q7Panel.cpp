/*
 * Paints back to front: the fill, then the optional one-pixel frame, then the children, which
 * therefore cover both.
 */
#include "engine/gui/Q7Panel.h"

#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7OGL.h"

CQ7Panel::CQ7Panel(int x, int y, int w, int h, uint32_t colour, int style) : m_uColor(colour), m_iStyle(style) {
    SetRect(x, y, w, h);
}

void CQ7Panel::Draw() {
    int x = GetAbsX(), y = GetAbsY();
    OGL_FillRect(x, y, m_iWidth, m_iHeight, Q7Gui_GLColor(m_uColor));
    if (m_iStyle & 4) OGL_DrawRaisedFrame(x, y, m_iWidth, m_iHeight, 1);
    DrawChildren(x, y, m_iWidth, m_iHeight);
}
