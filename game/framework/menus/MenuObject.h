#pragma once
// The base of every menu widget: a position and a hit rectangle in the
// 640 x 480 layout space, a tooltip, the visible flag, behaviour flags and
// the menu level the root window tagged it with. The root window updates a
// widget once per logic tick and draws it once per drawn frame.
#include <cstddef>
#include <cstdint>

// Behaviour flags of a widget.
enum {
    MENU_HIDE_WITHOUT_PICTURE = 0x1,  // draw nothing when the state has no picture
    MENU_NO_MOUSE = 0x4,              // no hover, press or drag
    MENU_EDITABLE = 0x10,             // a text field edits when clicked
};

class CMenuObject {
public:
    static constexpr int kAutoHelpSize = 64;

    CMenuObject() = default;
    virtual ~CMenuObject() = default;
    CMenuObject(const CMenuObject&) = delete;
    CMenuObject& operator=(const CMenuObject&) = delete;

    virtual void Redraw() = 0;
    virtual void Update() = 0;
    virtual void Draw(int x0, int y0, int x1, int y1) = 0;

    // Tooltip text, cut to 63 characters; null clears it.
    void set_autohelp(const char* text);
    // True when the layout point is inside the hit rectangle shrunk by the margins.
    bool Contains(int x, int y, int marginX = 0, int marginY = 0) const;

    int m_iX = 0, m_iY = 0;
    int m_iX0 = 0, m_iY0 = 0, m_iX1 = 0, m_iY1 = 0;  // x1, y1 exclusive
    char m_szAutoHelp[kAutoHelpSize] = {};
    int m_bVisible = 1;
    int m_iFlags = 0;
    int m_iLevel = 0;
};

// Copies at most size - 1 bytes and terminates; a null source gives "".
void Menu_CopyText(char* dst, size_t size, const char* src);
// Colour word from 0..255 components (red in the lowest byte).
constexpr uint32_t Menu_Colour(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | g << 8 | b << 16 | a << 24;
}
constexpr uint32_t kMenuWhite = 0xffffffffu;
constexpr uint32_t kMenuYellow = 0xff00ffffu;
// Scissor (on) to a layout rectangle, scaled to screen pixels as the widgets
// clip their drawing: width and height one pixel more than the scaled size.
void Menu_ScissorTo(int x0, int y0, int x1, int y1);
