#pragma once
// The thumb of a scroll bar: a drag control that stays inside its track.
#include "engine/gui/Q7Control.h"

class CQ7ScrollThumb : public CQ7Control {
public:
    CQ7ScrollThumb(int id, int x, int y, int w, int h, int topLimit, int bottomLimit, CQ7Widget* parent);
    void Draw() override;
    // Keeps x; moves y by dy within [top limit, bottom limit - height].
    void GetDragDelta(int* dx, int* dy) override;

    int m_iTopLimit, m_iBottomLimit;
    uint32_t m_uColor = 0xFFC8C8C8u;
    uint32_t m_uTrackColor = 0xFF646464u;
};
