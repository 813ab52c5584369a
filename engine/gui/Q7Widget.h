#pragma once
// The engine's retained-mode GUI: a tree of widgets positioned relative to
// their parents, drawn with scissor clipping in the 2D pass and fed with the
// mouse by one pass per drawn frame (Q7Gui_Frame) and with keys by the frame
// window procedure. Main thread only.
#include <cstdint>

#include "engine/app/Q7Globals.h"

struct Q7Rect {
    int x, y, w, h;
};

// Intersects in place: x and y the larger, right and bottom the smaller; an
// empty result has width and height 0.
void Q7Rect_Intersect(Q7Rect* rect, const Q7Rect& other);

// Event codes of CQ7Widget::OnEvent.
enum {
    Q7EV_MOUSEOVER = 1,
    Q7EV_LBUTTON = 2,
    Q7EV_LBUTTONUP = 3,
    Q7EV_RBUTTON = 4,
    Q7EV_EVENT5 = 5,
    Q7EV_CLICKOUTSIDE = 6,
    Q7EV_SCROLL = 8,   // a = new position
    Q7EV_DRAGGED = 9,
    Q7EV_CLICKED = 10, // toggles: a = new value
    Q7EV_NAVKEY = 11,  // a = 1 left, 2 up, 3 right, 4 down, 5 Delete, 6 Enter, or a character
    Q7EV_KEY = 12,     // a = virtual key; sent down to every child
};

class CQ7Widget {
public:
    CQ7Widget();
    // Deletes every child; clears the focus and the mouse capture when they
    // point here, and leaves the parent's list when still in one.
    virtual ~CQ7Widget();
    CQ7Widget(const CQ7Widget&) = delete;
    CQ7Widget& operator=(const CQ7Widget&) = delete;

    virtual void Draw() {}
    virtual void OnMouseOver();
    virtual void OnLButtonDown();
    virtual void OnRButtonDown();
    virtual void OnLButtonUp();
    virtual void OnEvent5();
    virtual void OnDrag() {}
    // May change the deltas and move the widget; the base allows nothing.
    virtual void GetDragDelta(int* dx, int* dy);
    virtual void OnClickOutside();
    // Code 12 goes to every child; any other code to the parent of an active
    // widget.
    virtual void OnEvent(int code, CQ7Widget* sender, int a, int b);
    // Reaches the first child, then the next sibling.
    virtual void Update(float time);
    virtual bool IsModal() { return false; }
    // Deletes children that closed; true when this widget itself is to go.
    virtual bool CollectClosed() { return false; }
    virtual bool GetClipToSelf() { return false; }
    virtual void OnPress() {}

    void SetRect(int x, int y, int w, int h);
    int GetAbsX() const;
    int GetAbsY() const;
    bool HitTest(int x, int y) const;
    CQ7Widget* FindChild(int id) const;
    void AddChild(CQ7Widget* child);
    // Unlinks the child (clearing its links), deletes it when asked; the
    // extent is recomputed in every case.
    void RemoveChild(CQ7Widget* child, bool del);
    bool RemoveChildById(int id, bool del);
    void DeleteChildren();
    void UpdateExtent();
    void SetClip(int x, int y, int w, int h);
    void ApplyClip();
    void ClipToSelf();
    void DrawChildren(int x, int y, int w, int h);
    CQ7Widget* FindHovered();
    CQ7Widget* FindModal();

    int m_iX = 0, m_iY = 0, m_iWidth = 0, m_iHeight = 0;
    int m_iScrollX = 0, m_iScrollY = 0;
    uint8_t m_bFollowScroll = 1;
    int m_iContentWidth = 0, m_iContentHeight = 0;
    CQ7Widget* m_pParent = nullptr;
    CQ7Widget* m_pNext = nullptr;
    CQ7Widget* m_pFirstChild = nullptr;
    int m_iId = 0;
    Q7Rect m_SavedClip = {0, 0, 0, 0};
    uint8_t m_bActive = 1;

private:
    bool Unlink(CQ7Widget* child);
};

// Colours of the GUI are 0xAARRGGBB; the GL helpers take red in the lowest byte.
uint32_t Q7Gui_GLColor(uint32_t argb);
// Gives the mouse capture back and sets the drag anchor to the mouse.
void Q7Gui_ReleaseCapture();
// One GUI pass over the tree of `root` inside the 2D pass.
void Q7Gui_Frame(CQ7Widget* root);

// What the frame window hands to the GUI: a key press (virtual key) and a
// typed character for the focus widget, a mouse move and a left-button
// release (or the mouse leaving) for the widget holding the capture.
void Q7Gui_OnKeyDown(int virtualKey);
void Q7Gui_OnChar(int character);
void Q7Gui_OnMouseMove();
void Q7Gui_OnLButtonUp();
