/*
 * Keeps the widget tree and runs it once per frame. Q7Gui_Frame updates and draws from the root,
 * then picks one receiver for the mouse: the widget holding the capture, else the one under the
 * pointer, searched inside the modal widget if there is one. Default handlers turn these calls
 * into OnEvent codes, which climb through active parents until an override deals with them, while
 * raw keys go down to the children. Focus, capture and cursor are global pointers that the
 * destructor clears, so a deleted widget is not called through them.
 */
#include "engine/gui/Q7Widget.h"

#include <algorithm>

#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"

CQ7Widget* g_pFocusWidget = nullptr;
uint8_t g_bMouseCaptured = 0;
CQ7Widget* g_pMouseCapture = nullptr;
int32_t g_iDragAnchorX = 0, g_iDragAnchorY = 0;
CQ7Widget* g_pGuiCursor = nullptr;
uint8_t g_bGuiCursor = 0;

void Q7Rect_Intersect(Q7Rect* r, const Q7Rect& o) {
    int left = std::max(r->x, o.x), top = std::max(r->y, o.y);
    int right = std::min(r->x + r->w, o.x + o.w), bottom = std::min(r->y + r->h, o.y + o.h);
    r->x = left;
    r->y = top;
    r->w = right > left ? right - left : 0;
    r->h = bottom > top ? bottom - top : 0;
    if (r->w == 0 || r->h == 0) r->w = r->h = 0;
}

// Swaps red and blue and leaves alpha and green: 0xFFC88000 becomes 0xFF0080C8.
uint32_t Q7Gui_GLColor(uint32_t c) { return (c & 0xFF00FF00u) | ((c >> 16) & 0xFF) | ((c & 0xFF) << 16); }

void Q7Gui_ReleaseCapture() {
    g_bMouseCaptured = 0;
    g_pMouseCapture = nullptr;
    g_iDragAnchorX = g_iWndMouseX;
    g_iDragAnchorY = g_iWndMouseY;
}

CQ7Widget::CQ7Widget() = default;

CQ7Widget::~CQ7Widget() {
    DeleteChildren();
    if (g_pFocusWidget == this) g_pFocusWidget = nullptr;
    if (g_pMouseCapture == this) {
        g_pMouseCapture = nullptr;
        g_bMouseCaptured = 0;
    }
    if (g_pGuiCursor == this) g_pGuiCursor = nullptr;
    // DeleteChildren and RemoveChild clear m_pParent before they delete, so this serves a widget
    // that is deleted directly.
    if (m_pParent) m_pParent->Unlink(this);
}

void CQ7Widget::OnMouseOver() { OnEvent(Q7EV_MOUSEOVER, this, 0, 0); }
void CQ7Widget::OnLButtonDown() { OnEvent(Q7EV_LBUTTON, this, 0, 0); }
void CQ7Widget::OnRButtonDown() { OnEvent(Q7EV_RBUTTON, this, 0, 0); }
void CQ7Widget::OnLButtonUp() { OnEvent(Q7EV_LBUTTONUP, this, 0, 0); }
void CQ7Widget::OnEvent5() { OnEvent(Q7EV_EVENT5, this, 0, 0); }
void CQ7Widget::OnClickOutside() { OnEvent(Q7EV_CLICKOUTSIDE, this, 0, 0); }

void CQ7Widget::GetDragDelta(int* dx, int* dy) {
    *dx = 0;
    *dy = 0;
}

void CQ7Widget::OnEvent(int code, CQ7Widget* sender, int a, int b) {
    if (code == Q7EV_KEY) {
        for (CQ7Widget* c = m_pFirstChild; c; c = c->m_pNext) c->OnEvent(code, sender, a, b);
        return;
    }
    if (m_bActive && m_pParent) m_pParent->OnEvent(code, sender, a, b);
}

void CQ7Widget::Update(float time) {
    // Siblings are reached through this chain, so an override that does not call the base stops
    // the update for its own children and the siblings after it.
    if (m_pFirstChild) m_pFirstChild->Update(time);
    if (m_pNext) m_pNext->Update(time);
}

void CQ7Widget::SetRect(int x, int y, int w, int h) {
    m_iX = x;
    m_iY = y;
    m_iWidth = w;
    m_iHeight = h;
}

int CQ7Widget::GetAbsX() const {
    if (!m_pParent) return m_iX;
    return m_pParent->GetAbsX() + m_iX + (m_bFollowScroll ? m_pParent->m_iScrollX : 0);
}

int CQ7Widget::GetAbsY() const {
    if (!m_pParent) return m_iY;
    return m_pParent->GetAbsY() + m_iY + (m_bFollowScroll ? m_pParent->m_iScrollY : 0);
}

bool CQ7Widget::HitTest(int x, int y) const {
    if (!m_bActive) return false;
    int ax = GetAbsX(), ay = GetAbsY();
    // Both edges count: a widget at x 5 with width 10 is hit from 5 to 15.
    return ax <= x && x <= ax + m_iWidth && ay <= y && y <= ay + m_iHeight;
}

CQ7Widget* CQ7Widget::FindChild(int id) const {
    for (CQ7Widget* c = m_pFirstChild; c; c = c->m_pNext)
        if (c->m_iId == id) return c;
    return nullptr;
}

void CQ7Widget::AddChild(CQ7Widget* child) {
    if (!child || child == this) return;
    // A widget is in one list at a time, since m_pNext is its only sibling link.
    if (child->m_pParent) child->m_pParent->RemoveChild(child, false);
    child->m_pParent = this;
    child->m_pNext = nullptr;
    // Appending at the end matters: later siblings are drawn over earlier ones and win in
    // FindHovered.
    CQ7Widget** link = &m_pFirstChild;
    while (*link) link = &(*link)->m_pNext;
    *link = child;
    UpdateExtent();
}

bool CQ7Widget::Unlink(CQ7Widget* child) {
    for (CQ7Widget** link = &m_pFirstChild; *link; link = &(*link)->m_pNext) {
        if (*link != child) continue;
        *link = child->m_pNext;
        child->m_pNext = nullptr;
        child->m_pParent = nullptr;
        return true;
    }
    return false;
}

void CQ7Widget::RemoveChild(CQ7Widget* child, bool del) {
    if (child && Unlink(child) && del) delete child;
    UpdateExtent();
}

bool CQ7Widget::RemoveChildById(int id, bool del) {
    CQ7Widget* child = FindChild(id);
    RemoveChild(child, del);
    return child != nullptr;
}

void CQ7Widget::DeleteChildren() {
    // The head is read afresh each round and the child is detached before its delete, so its
    // destructor finds no parent to unlink from.
    while (CQ7Widget* c = m_pFirstChild) {
        m_pFirstChild = c->m_pNext;
        c->m_pParent = nullptr;
        c->m_pNext = nullptr;
        delete c;
    }
    m_iContentWidth = m_iContentHeight = 0;
}

void CQ7Widget::UpdateExtent() {
    m_iContentWidth = m_iContentHeight = 0;
    for (CQ7Widget* c = m_pFirstChild; c; c = c->m_pNext) {
        m_iContentWidth = std::max(m_iContentWidth, c->m_iX + c->m_iWidth);
        m_iContentHeight = std::max(m_iContentHeight, c->m_iY + c->m_iHeight);
    }
}

// Boxes here count y from the top; OpenGL's scissor counts from the bottom.
void CQ7Widget::SetClip(int x, int y, int w, int h) {
    int screen = static_cast<int>(g_iScrHg);
    // m_SavedClip holds one clip per widget, so a SetClip needs its ApplyClip before the same
    // widget calls SetClip again.
    Q7GL_GetScissor(&m_SavedClip.x, &m_SavedClip.y, &m_SavedClip.w, &m_SavedClip.h);
    Q7Rect current = {m_SavedClip.x, screen - m_SavedClip.y - m_SavedClip.h, m_SavedClip.w, m_SavedClip.h};
    Q7Rect box = {x, y, w, h};
    Q7Rect_Intersect(&box, current);
    // The y axis is turned over here: on a 1200 line screen a box with y 100 and height 50 starts
    // at 1200 - 100 - 50 = 1050 from the bottom.
    Q7GL_SetScissor(box.x, screen - box.y - box.h, box.w + 1, box.h + 1);
}

void CQ7Widget::ApplyClip() { Q7GL_SetScissor(m_SavedClip.x, m_SavedClip.y, m_SavedClip.w, m_SavedClip.h); }

void CQ7Widget::ClipToSelf() { SetClip(GetAbsX(), GetAbsY(), m_iWidth, m_iHeight); }

void CQ7Widget::DrawChildren(int x, int y, int w, int h) {
    if (!m_bActive || !m_pFirstChild) return;
    SetClip(x, y, w, h);
    for (CQ7Widget* c = m_pFirstChild; c; c = c->m_pNext) c->Draw();
    ApplyClip();
}

CQ7Widget* CQ7Widget::FindHovered() {
    // A child outside its parent's box is not found there, because the search goes no deeper once
    // a box misses the mouse.
    if (!m_bActive || !HitTest(g_iWndMouseX, g_iWndMouseY)) return nullptr;
    CQ7Widget* found = nullptr;
    for (CQ7Widget* c = m_pFirstChild; c; c = c->m_pNext)
        if (CQ7Widget* h = c->FindHovered()) found = h;
    return found ? found : this;
}

CQ7Widget* CQ7Widget::FindModal() {
    // A modal descendant wins over a modal ancestor, and among siblings the last one wins.
    CQ7Widget* found = nullptr;
    for (CQ7Widget* c = m_pFirstChild; c; c = c->m_pNext)
        if (CQ7Widget* m = c->FindModal()) found = m;
    if (found) return found;
    return IsModal() ? this : nullptr;
}

void Q7Gui_Frame(CQ7Widget* root) {
    Q7GL_DisableLighting();
    Q7GL_SetColor(0xFFFFFFFFu);
    if (!root || !root->m_pFirstChild) return;
    root->Update(g_fGameTime);
    root->Draw();
    if (g_bGuiCursor && g_bMouseInWindow && g_pGuiCursor) {
        g_pGuiCursor->m_iX = g_iWndMouseX;
        g_pGuiCursor->m_iY = g_iWndMouseY;
        g_pGuiCursor->Draw();
    }
    CQ7Widget* modal = root->FindModal();
    CQ7Widget* hovered = (modal ? modal : root)->FindHovered();
    // A capture takes the mouse whatever the hit test found, so a drag goes on when the pointer
    // leaves the widget.
    if (g_bMouseCaptured && g_pMouseCapture) {
        g_pMouseCapture->OnDrag();
    } else if (hovered) {
        if (g_iWndMouseButtons & 1)
            hovered->OnLButtonDown();
        else if (g_iWndMouseButtons & 2)
            hovered->OnRButtonDown();
        else
            hovered->OnMouseOver();
    } else if (modal && (g_iWndMouseButtons & 3)) {
        modal->OnClickOutside();
    }
    // Deletion comes last because the pointers modal and hovered, and the handlers just run, still
    // use these widgets.
    root->CollectClosed();
}

void Q7Gui_OnKeyDown(int key) {
    if (!g_pFocusWidget) return;
    int code = 0;
    switch (key) {
    case 0x25: code = 1; break;  // left
    case 0x26: code = 2; break;  // up
    case 0x27: code = 3; break;  // right
    case 0x28: code = 4; break;  // down
    case 0x2E: code = 5; break;  // Delete
    case 0x0D: code = 6; break;  // Enter
    default: break;
    }
    // The left arrow, 0x25, goes out as Q7EV_NAVKEY with a = 1; the letter key 0x41 has no entry
    // and goes out as Q7EV_KEY with a = 0x41.
    if (code)
        g_pFocusWidget->OnEvent(Q7EV_NAVKEY, g_pFocusWidget, code, 0);
    else
        g_pFocusWidget->OnEvent(Q7EV_KEY, g_pFocusWidget, key, 0);
}

void Q7Gui_OnChar(int character) {
    if (g_pFocusWidget) g_pFocusWidget->OnEvent(Q7EV_NAVKEY, g_pFocusWidget, character, 0);
}

void Q7Gui_OnMouseMove() {
    if (g_bMouseCaptured && g_pMouseCapture) g_pMouseCapture->OnDrag();
}

void Q7Gui_OnLButtonUp() {
    if (g_bMouseCaptured && g_pMouseCapture) g_pMouseCapture->OnLButtonUp();
}
