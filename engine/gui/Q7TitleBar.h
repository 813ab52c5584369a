#pragma once
// The title bar of a window: a drag control (id 95) whose drag moves the
// owning window; a raised panel with the caption centred on it.
#include "engine/gui/Q7Control.h"

class CQ7Label;
class CQ7Window;

class CQ7TitleBar : public CQ7Control {
public:
    CQ7TitleBar(uint32_t colour, const char* caption, int x, int y, int w, int h, CQ7Window* owner);
    void Draw() override;
    void GetDragDelta(int* dx, int* dy) override;

    CQ7Label* m_pLabel;
    CQ7Window* m_pOwner;
};
