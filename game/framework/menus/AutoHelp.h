#pragma once
// The one tooltip of the menus: widgets ask for it every tick the mouse is
// over them; it appears after the mouse has rested 0.5 s and fades in over
// 0.2 s, a dark blue box below and right of the mouse.
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuObject.h"

class CAutoHelp : public CMenuObject {
public:
    static constexpr int kTextSize = 260;
    static constexpr float kRest = 0.5f;

    CAutoHelp();
    // Wanted this tick; the text is copied (cut to 259 characters).
    void SetText(const char* text);
    void Hide() { m_bWanted = 0; }
    void Redraw() override {}
    void Update() override;
    void Draw(int x0, int y0, int x1, int y1) override;
    // Box position in layout units for a box `pixelWidth` pixels wide.
    static void BoxPosition(int pixelWidth, int* x, int* y);

    char m_szText[kTextSize] = {};
    int m_bWanted = 0;
    float m_fRestStart = 0.0f;
    int m_iLastMouseX = -1, m_iLastMouseY = -1;
    CMenuFont m_Font;  // attached to the default menu font
};

// Asks the tooltip (when the menu system has one) to show the text.
void Menu_WantTooltip(const char* text);

// A percentage bar drawn in opaque orange over the band from value 1 to
// 100 - value 2 percent of its width.
class CBarMenu : public CMenuObject {
public:
    static constexpr uint32_t kColour = 0xff00c8ffu;

    CBarMenu(int flags, int x, int y, int width, int height);
    void SetValues(int value1, int value2);
    void SetColors(uint32_t, uint32_t) {}
    void SetPosition(int x, int y);
    void Redraw() override {}
    void Update() override;
    void Draw(int x0, int y0, int x1, int y1) override;
    // The filled rectangle in screen pixels (x, y, width, height).
    void Geometry(int offsetX, int offsetY, int out[4]) const;

    int m_iValue1 = 0, m_iValue2 = 0;
};
