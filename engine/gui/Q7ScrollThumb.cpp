/*
 * Draws a scroll thumb and its track, and cuts drag steps so that the thumb stays within two
 * limits measured from the parent's top edge.
 */
#include "engine/gui/Q7ScrollThumb.h"

#include <algorithm>

#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7OGL.h"

CQ7ScrollThumb::CQ7ScrollThumb(int id, int x, int y, int w, int h, int topLimit, int bottomLimit,
                               CQ7Widget* parent)
    : CQ7Control(id, x, y, w, h, parent), m_iTopLimit(topLimit), m_iBottomLimit(bottomLimit) {
    m_iMode = Q7CTL_DRAG;
}

void CQ7ScrollThumb::Draw() {
    int x = GetAbsX(), y = GetAbsY();
    int barTop = m_pParent ? m_pParent->GetAbsY() : 0;
    OGL_FillRect(x, barTop + m_iTopLimit, m_iWidth, m_iBottomLimit - m_iTopLimit, Q7Gui_GLColor(m_uTrackColor));
    OGL_FillRect(x + 1, y + 1, m_iWidth - 2, m_iHeight - 2, Q7Gui_GLColor(m_uColor));
    if (!IsPressed()) OGL_DrawRaisedFrame(x, y, m_iWidth, m_iHeight, 1);
    m_iPrevState = m_iState;
    m_iState &= ~Q7CTL_HOVERED;
}

void CQ7ScrollThumb::GetDragDelta(int* dx, int* dy) {
    // With limits 15 and 85, height 20 and m_iY 60, a dy of 10 gives y 65, so the caller gets 5
    // back.
    int y = std::max(m_iTopLimit, std::min(m_iY + *dy, m_iBottomLimit - m_iHeight));
    *dx = 0;
    *dy = y - m_iY;
    m_iY = y;
}
