#pragma once
// A vertical scroll bar: up button (100), thumb, down button (101). The
// position counts steps from 0 to total - visible; every change goes on to
// the parent as event 8 with the new position.
#include "engine/gui/Q7Widget.h"

class CQ7ScrollThumb;

class CQ7ScrollBar : public CQ7Widget {
public:
    CQ7ScrollBar(int id, int total, int visible, int x, int y, int w, int h, CQ7Widget* parent);
    // Builds the thumb and the buttons (once; later calls do nothing).
    void SetRange(bool pictures, int total, int visible);
    // A new total and visible count: thumb resized, position kept in range.
    void Reset(int total, int visible);
    void Draw() override;
    void OnEvent(int code, CQ7Widget* sender, int a, int b) override;

    int m_iPosition = 0;
    int m_iTotal = 0;
    int m_iVisible = 0;
    uint8_t m_bRangeSet = 0;
    CQ7ScrollThumb* m_pThumb = nullptr;

private:
    void PlaceThumb();
    int TravelPixels() const;  // pixels the thumb can move
};
