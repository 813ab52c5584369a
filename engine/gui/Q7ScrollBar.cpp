/*
 * Builds a thumb and two arrow buttons as children and keeps m_iPosition in step with them.
 * Dragging converts the thumb's pixel position into a scroll position, while an arrow click
 * changes the position and then moves the thumb. Both report Q7EV_SCROLL through the base class
 * handler.
 */
#include "engine/gui/Q7ScrollBar.h"

#include <algorithm>

#include "engine/gui/Q7Button.h"
#include "engine/gui/Q7GfxRect.h"
#include "engine/gui/Q7ScrollThumb.h"

CQ7ScrollBar::CQ7ScrollBar(int id, int total, int visible, int x, int y, int w, int h, CQ7Widget* parent) {
    m_iId = id;
    // The rectangle must be set before SetRange, which sizes the children from it.
    SetRect(x, y, w, h);
    if (parent) parent->AddChild(this);
    SetRange(true, total, visible);
}

void CQ7ScrollBar::SetRange(bool pictures, int total, int visible) {
    // The children are created once; later changes of range go through Reset.
    if (m_bRangeSet) return;
    m_bRangeSet = 1;
    m_iTotal = total;
    m_iVisible = visible;
    int track = m_iHeight - 28;
    // The track is the height less two 14-pixel buttons. A height of 128 leaves 100, so 10 visible
    // of 50 gives a 20-pixel thumb.
    int thumb = total != 0 ? std::min(visible * track / total, track) : track;
    thumb = std::max(thumb, 2);
    m_pThumb = new CQ7ScrollThumb(m_iId, 1, 14, m_iWidth - 2, thumb, 14, m_iHeight - 14, this);
    CQ7Button* up = new CQ7Button(100, 0, 0, 14, 14, this);
    CQ7Button* down = new CQ7Button(101, 0, m_iHeight - 14, 14, 14, this);
    if (pictures && Q7DefRes_Gfx(6)->m_pTexture) {
        up->SetGfx(Q7DefRes_Gfx(6), Q7DefRes_Gfx(7), Q7DefRes_Gfx(8), nullptr, nullptr);
        down->SetGfx(Q7DefRes_Gfx(9), Q7DefRes_Gfx(10), Q7DefRes_Gfx(11), nullptr, nullptr);
        up->m_uStyle |= Q7BTN_PICTURE_ONLY;
        down->m_uStyle |= Q7BTN_PICTURE_ONLY;
    }
    PlaceThumb();
}

void CQ7ScrollBar::Reset(int total, int visible) {
    m_iTotal = total;
    m_iVisible = visible;
    if (!m_pThumb) return;
    int track = m_iHeight - 28;
    m_pThumb->m_iHeight = total != 0 ? std::min(visible * track / total, track) : m_iHeight - 14;
    // When everything fits, total - visible is negative or zero and the position becomes 0.
    m_iPosition = std::max(0, std::min(m_iPosition, total - visible));
    PlaceThumb();
}

// A track of two pixels or less leaves the thumb no room: it stays on top.
int CQ7ScrollBar::TravelPixels() const {
    return m_pThumb ? m_pThumb->m_iBottomLimit - m_pThumb->m_iHeight - m_pThumb->m_iTopLimit : 0;
}

void CQ7ScrollBar::PlaceThumb() {
    if (!m_pThumb) return;
    m_pThumb->m_iY = m_pThumb->m_iTopLimit;
    // With limits 14 and 114 and a 20-pixel thumb, travel is 80; position 20 of 40 puts the thumb
    // at 14 + 40 = 54.
    if (m_iVisible < m_iTotal && TravelPixels() > 0)
        m_pThumb->m_iY += TravelPixels() * m_iPosition / (m_iTotal - m_iVisible);
}

void CQ7ScrollBar::Draw() { DrawChildren(GetAbsX(), GetAbsY(), m_iWidth, m_iHeight); }

void CQ7ScrollBar::OnEvent(int code, CQ7Widget* sender, int a, int b) {
    if (code == Q7EV_DRAGGED && sender == m_pThumb) {
        int travel = TravelPixels();
        // The inverse of PlaceThumb: y 54 gives 40 * 40 / 80 = 20. The thumb is not snapped back
        // to the rounded position, so it keeps following the mouse.
        m_iPosition = m_iVisible < m_iTotal && travel > 0
                          ? (m_pThumb->m_iY - m_pThumb->m_iTopLimit) * (m_iTotal - m_iVisible) / travel
                          : 0;
        CQ7Widget::OnEvent(Q7EV_SCROLL, this, m_iPosition, 0);
        return;
    }
    // The parent test matters because 100 and 101 are the same in each scroll bar.
    if (code == Q7EV_CLICKED && sender && sender->m_pParent == this && (sender->m_iId == 100 || sender->m_iId == 101)) {
        if (sender->m_iId == 100 && m_iPosition > 0) --m_iPosition;
        if (sender->m_iId == 101 && m_iPosition < m_iTotal - m_iVisible) ++m_iPosition;
        PlaceThumb();
        CQ7Widget::OnEvent(Q7EV_SCROLL, this, m_iPosition, 0);
        return;
    }
    CQ7Widget::OnEvent(code, sender, a, b);
}
