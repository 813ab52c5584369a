#pragma once
// A line of text in a font, aligned inside the widget's rectangle.
// Alignment: low 4 bits horizontal (1 centred, 2 right, 3 at the x offset),
// bits 4-7 vertical (0x10 centred, 0x20 bottom, 0x30 at the y offset),
// bits 8-11 shadow (0x100 one, 0x200 two, 0x300 four pixels).
#include "engine/app/Q7Log.h"
#include "engine/gui/Q7Widget.h"

class CQ7Font;

class CQ7Label : public CQ7Widget {
public:
    CQ7Label(const char* text, int x, int y, int w, int h, int alignment, uint32_t colour, CQ7Font* font);
    ~CQ7Label() override;
    void Draw() override;
    // Copies the text; an empty or null text leaves none.
    void SetText(const char* text);
    // Formats into at most 2,047 characters.
    void Printf(const char* format, ...) Q7_PRINTF_FORMAT(2, 3);
    // Where the text starts for a text of the given size (absolute pixels).
    void TextOrigin(int textWidth, int textHeight, int* x, int* y) const;

    char* m_pszText = nullptr;
    uint32_t m_uColor;
    int m_iOffsetX = 0, m_iOffsetY = 0;
    CQ7Font* m_pFont;
    int m_iAlign;
};
