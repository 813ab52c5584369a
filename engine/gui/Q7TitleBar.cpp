/*
 * Builds a captioned panel and turns drags on it into moves of the owning window.
 */
#include "engine/gui/Q7TitleBar.h"

#include "engine/draw2d/Q7Font.h"
#include "engine/gui/Q7Label.h"
#include "engine/gui/Q7Panel.h"
#include "engine/gui/Q7Window.h"

CQ7TitleBar::CQ7TitleBar(uint32_t colour, const char* caption, int x, int y, int w, int h, CQ7Window* owner)
    : CQ7Control(95, x, y, w, h, nullptr), m_pOwner(owner) {
    m_iMode = Q7CTL_DRAG;
    m_bFollowScroll = 0;
    CQ7Panel* panel = new CQ7Panel(0, 0, w, h, colour, 4);
    AddChild(panel);
    m_pLabel = new CQ7Label(caption, 0, 0, w, h, 0x111, 0xFFFFFFFFu, &g_fntZurich10);
    panel->AddChild(m_pLabel);
}

void CQ7TitleBar::Draw() { DrawChildren(GetAbsX(), GetAbsY(), m_iWidth, m_iHeight); }

void CQ7TitleBar::GetDragDelta(int* dx, int* dy) {
    if (!m_pOwner) return;
    // The bar keeps its own position, which is relative to its parent, and the deltas go back to
    // the caller unchanged.
    m_pOwner->m_iX += *dx;
    m_pOwner->m_iY += *dy;
}
