#pragma once
// A filled rectangle (style bit 2: raised frame) holding children.
#include "engine/gui/Q7Widget.h"

class CQ7Panel : public CQ7Widget {
public:
    CQ7Panel(int x, int y, int w, int h, uint32_t colour, int style);
    void Draw() override;

    uint32_t m_uColor;
    int m_iStyle;
};
