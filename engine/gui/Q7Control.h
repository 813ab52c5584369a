#pragma once
// A clickable control: push, toggle or drag. A press takes the mouse
// capture, so that the frame pass reports it once and then sends OnDrag.
#include "engine/gui/Q7Widget.h"

enum { Q7CTL_PUSH = 1, Q7CTL_TOGGLE = 2, Q7CTL_DRAG = 3 };
// State: low 4 bits 0 normal, 1 disabled, 2 pressed; bit 0x10 hovered.
enum { Q7CTL_NORMAL = 0, Q7CTL_DISABLED = 1, Q7CTL_PRESSED = 2, Q7CTL_HOVERED = 0x10 };

class CQ7Control : public CQ7Widget {
public:
    // Joins `parent` when one is given.
    CQ7Control(int id, int x, int y, int w, int h, CQ7Widget* parent);
    void OnDrag() override;
    void OnEvent(int code, CQ7Widget* sender, int a, int b) override;

    bool IsPressed() const { return (m_iState & 0xF) == Q7CTL_PRESSED; }

    int m_iState = Q7CTL_NORMAL;
    int m_iPrevState = Q7CTL_NORMAL;
    int m_iMode = Q7CTL_PUSH;
    int m_iKey = 0;  // virtual key that clicks it, 0 none

private:
    void TakeCapture();
};
