#pragma once
// The menus' font holder (an engine bitmap font, owned or attached) and the
// boxed text drawing every menu text goes through: nine placements in a box
// of the 640 x 480 layout, clipped to a band around the box, with the
// default menu font swapped for a larger one on wide screens.
#include <cstdint>

class CQ7Font;
class CQ7Pack;

class CMenuFont {
public:
    CMenuFont() = default;
    ~CMenuFont() { Free(); }
    CMenuFont(const CMenuFont&) = delete;
    CMenuFont& operator=(const CMenuFont&) = delete;

    // Wraps a loaded engine font without owning it.
    void Attach(CQ7Font* font);
    // Generates an owned font from a glyph strip of the archive.
    void Load(const char* picture, CQ7Pack* archive, const char* order, int spacing);
    // The text's width in layout points as drawn at the screen's size (the
    // larger font that stands in at 800 and 1024 wide included).
    int TextWidth(const char* text) const;
    void SetColor(uint32_t) {}
    void DrawText(int x, int y, int offsetX, int offsetY, int width, int height, const char* text, int flags,
                  uint32_t colour) const;

    CQ7Font* m_pFont = nullptr;
    uint8_t m_bOwned = 0;
    int m_iLineHeight = 0;

private:
    void Free();
};

// Placement flags of DrawTextBox (the last one set of this order wins).
enum {
    TEXT_CENTRE = 0x8,
    TEXT_RIGHT = 0x10,
    TEXT_VCENTRE_LEFT = 0x20,
    TEXT_VCENTRE = 0x40,
    TEXT_VCENTRE_RIGHT = 0x80,
    TEXT_BOTTOM_LEFT = 0x100,
    TEXT_BOTTOM_CENTRE = 0x200,
    TEXT_BOTTOM_RIGHT = 0x400,
};

// Where DrawTextBox draws: the font and scale used, the layout position,
// the screen position of the text and the scissor box (GL pixels).
struct TextBoxPlacement {
    CQ7Font* font;
    float scale;
    int px, py;
    int drawX, drawY;
    int scissor[4];
};
TextBoxPlacement DrawTextBox_Place(int x, int y, int offsetX, int offsetY, int width, int height, const char* text,
                                   int flags, CQ7Font* font);
void DrawTextBox(int x, int y, int offsetX, int offsetY, int width, int height, const char* text, int flags,
                 CQ7Font* font, uint32_t colour);
