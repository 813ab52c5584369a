#pragma once
// A button with per-state colours, skins and pictures. States, in the order
// of the colour, skin and picture tables: normal, pressed, disabled,
// hovered, pressed while hovered.
#include "engine/gui/Q7Control.h"

class CQ7AnimImage;
class CQ7Font;
class CQ7GfxRect;
class CQ7Label;

// Style: bits 0-3 use the pressed, disabled, hovered and pressed-hovered
// background colours, bits 4-7 the same caption colours; 0x100 picture only;
// third byte 1: raised frame while not pressed.
enum { Q7BTN_PICTURE_ONLY = 0x100, Q7BTN_FRAME = 0x10000 };

class CQ7Button : public CQ7Control {
public:
    CQ7Button(int id, int x, int y, int w, int h, CQ7Widget* parent);
    CQ7Button(int id, int x, int y, int w, int h, CQ7Widget* parent, const char* caption, CQ7Font* font);
    ~CQ7Button() override;

    void SetDefaults();
    void SetColor(uint32_t colour);
    void SetBackColors(uint32_t normal, uint32_t pressed, uint32_t disabled, uint32_t hovered, uint32_t both);
    void SetTextColors(uint32_t normal, uint32_t pressed, uint32_t disabled, uint32_t hovered, uint32_t both);
    // Fifteen pieces: left end, middle, right end of each state; a missing
    // state takes the normal skin (pressed-hovered falls back to pressed).
    void SetSkins(CQ7GfxRect* const pieces[15]);
    void SetCaption(const char* text, CQ7Font* font);
    // The normal picture is required; the others may be null.
    void SetGfx(CQ7GfxRect* normal, CQ7GfxRect* pressed, CQ7GfxRect* disabled, CQ7GfxRect* hovered,
                CQ7GfxRect* both);
    void Draw() override;
    // The state drawn now: 0 normal, 1 pressed, 2 disabled, 3 hovered, 4 both.
    int DrawnState() const;

    uint32_t m_uStyle = 0;
    CQ7Label* m_pCaption = nullptr;
    uint32_t m_auBackColor[5] = {};
    uint32_t m_auTextColor[5] = {};
    CQ7GfxRect* m_apSkin[5][3] = {};
    CQ7AnimImage* m_apGfx[5] = {};

private:
    void DrawSkin(int state, int x, int y);
    void FreeGfx();
};

// Each of the three low bytes raised by `amount`, held at 255; alpha kept.
uint32_t Q7Color_Lighten(uint32_t colour, int amount);

// A 14 x 14 toggle drawn with default pictures 13 (off) and 14 (on).
CQ7Button* Q7Gui_CreateSmallToggle(int id, int x, int y, bool on, CQ7Widget* parent);
