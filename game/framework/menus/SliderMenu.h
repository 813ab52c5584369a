#pragma once
// A percentage slider: a picture revealed from the left in proportion to its
// value; a held mouse button over it sets the value (the right edge gives 99).
#include "game/framework/menus/HWBitmap2D.h"
#include "game/framework/menus/MenuObject.h"

class CQ7Pack;

class CSliderMenu : public CMenuObject {
public:
    CSliderMenu(int flags, int x, int y, const char* picture, CQ7Pack* archive);
    void SetValue(int value);
    // The value as of the last Update.
    int GetValue() const { return m_iShownValue; }
    void AddValue(int delta);
    void Redraw() override { Draw(m_iX0, m_iY0, m_iX1, m_iY1); }
    void Update() override;
    void Draw(int x0, int y0, int x1, int y1) override;
    // Width in screen pixels of the revealed part (the scissor's width).
    int RevealWidth() const;

    int m_iShownValue = 100;
    int m_iValue = 100;
    CHWBitmap2D m_Picture;
};
