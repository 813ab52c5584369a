#pragma once
// A log window of 64 lines of up to 127 characters, written in a ring. A
// line starting with byte 0x0C carries a colour byte next: high four bits
// the background, low three bits the text colour.
#include "engine/gui/Q7Window.h"

constexpr int Q7CONSOLE_LINES = 64;
constexpr int Q7CONSOLE_LINE = 128;

class CQ7Console : public CQ7Window {
public:
    explicit CQ7Console(const char* caption);
    void AddLine(const char* text);
    void Draw() override;
    // Ring line drawn k-th from the top.
    int LineShown(int k) const;

    char m_aszLines[Q7CONSOLE_LINES][Q7CONSOLE_LINE];
    int m_iLine = 0;
    int m_iScroll = 0;
    uint8_t m_bShown = 0;
};
