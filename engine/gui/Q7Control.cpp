/*
 * Turns raw mouse and key events into state changes and clicks, then passes the event, possibly
 * rewritten as Q7EV_CLICKED, to the base class. A push or drag control clicks on release, a toggle
 * on press. The capture is shared global state: a press takes it, and while it is held OnDrag
 * follows the mouse.
 */
#include "engine/gui/Q7Control.h"

#include "engine/app/Q7Globals.h"

CQ7Control::CQ7Control(int id, int x, int y, int w, int h, CQ7Widget* parent) {
    m_iId = id;
    SetRect(x, y, w, h);
    if (parent) parent->AddChild(this);
}

void CQ7Control::TakeCapture() {
    g_bMouseCaptured = 1;
    g_pMouseCapture = this;
    // The anchor is where the press began; OnDrag measures movement from it and moves it along.
    g_iDragAnchorX = g_iWndMouseX;
    g_iDragAnchorY = g_iWndMouseY;
}

void CQ7Control::OnEvent(int code, CQ7Widget* sender, int a, int b) {
    switch (code) {
    case Q7EV_MOUSEOVER:
        m_iState |= Q7CTL_HOVERED;
        break;
    case Q7EV_LBUTTON:
        if ((m_iState & 0xF) == Q7CTL_DISABLED) break;
        OnPress();
        if (m_iMode != Q7CTL_TOGGLE) {
            m_iState = Q7CTL_PRESSED | Q7CTL_HOVERED;
            TakeCapture();
        } else if (!g_bMouseCaptured) {
            bool on = !IsPressed();
            m_iState = on ? (Q7CTL_PRESSED | Q7CTL_HOVERED) : Q7CTL_HOVERED;
            TakeCapture();
            code = Q7EV_CLICKED;
            a = on ? 1 : 0;
        }
        break;
    case Q7EV_LBUTTONUP:
        // OnDrag clears the pressed state when the mouse leaves, so a release outside the control
        // passes on as a plain button-up, not a click.
        if (m_iMode != Q7CTL_TOGGLE && IsPressed()) {
            m_iState = Q7CTL_NORMAL;
            code = Q7EV_CLICKED;
        }
        Q7Gui_ReleaseCapture();
        break;
    case Q7EV_KEY:
        if (m_iKey != 0 && m_iKey == a) {
            m_iState = Q7CTL_NORMAL;
            Q7Gui_ReleaseCapture();
            code = Q7EV_CLICKED;
        }
        break;
    default:
        break;
    }
    CQ7Widget::OnEvent(code, sender, a, b);
}

// While holding the capture. A toggle keeps its value when the mouse leaves.
void CQ7Control::OnDrag() {
    if (HitTest(g_iWndMouseX, g_iWndMouseY)) {
        if (m_iMode != Q7CTL_TOGGLE)
            m_iState = Q7CTL_PRESSED | Q7CTL_HOVERED;
        else
            m_iState |= Q7CTL_HOVERED;
    } else if (m_iMode != Q7CTL_TOGGLE && IsPressed()) {
        m_iState = Q7CTL_NORMAL;
    }
    if (m_iMode != Q7CTL_DRAG || (g_iWndMouseX == g_iDragAnchorX && g_iWndMouseY == g_iDragAnchorY)) return;
    int dx = g_iWndMouseX - g_iDragAnchorX, dy = g_iWndMouseY - g_iDragAnchorY;
    // Passed by pointer, so the call can alter the movement before the parent receives it.
    GetDragDelta(&dx, &dy);
    g_iDragAnchorX = g_iWndMouseX;
    g_iDragAnchorY = g_iWndMouseY;
    if (m_pParent) m_pParent->OnEvent(Q7EV_DRAGGED, this, dx, dy);
}
