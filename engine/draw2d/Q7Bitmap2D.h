#pragma once
// A screen picture (kind 1) placed in the 640 x 480 layout space, anchored at
// a corner, an edge or the centre, optionally cut at its top or right, with
// up to 32 lines of text drawn on it.
#include <cstdint>

#include "engine/scene/Q7RenderObject.h"

class CQ7Font;
class CQ7Image;

// Anchor flags, applied to the drawing origin in this order.
enum : int {
    Q7_ANCHOR_HCENTER = 0x08,
    Q7_ANCHOR_RIGHT = 0x10,
    Q7_ANCHOR_VCENTER = 0x20,
    Q7_ANCHOR_CENTER = 0x40,
    Q7_ANCHOR_RIGHT_VCENTER = 0x80,
    Q7_ANCHOR_BOTTOM = 0x100,
    Q7_ANCHOR_HCENTER_BOTTOM = 0x200,
    Q7_ANCHOR_RIGHT_BOTTOM = 0x400,
};

class CBitmap2D : public CRenderObject {
public:
    static constexpr int kMaxTexts = 32;

    CBitmap2D() = default;
    ~CBitmap2D() override { ClearTexts(); }

    // Layout position (640 x 480 units) to screen pixels; returns the flags.
    int SetPos(int x, int y, int anchor);
    int InitPos(int x, int y, int anchor) { return SetPos(x, y, anchor); }
    // Picture size in picture pixels; 0 without a picture.
    float GetWidth() const;
    float GetHeight() const;
    // The text (not copied; it must stay alive while attached) goes into the
    // first free slot; a 33rd text is ignored.
    void AddText(CQ7Font* font, const char* text);
    void ClearTexts();
    void Render() override;
    void Update() override {}
    int GetType() const override { return 1; }
    // Draws the attached texts from (x, y) in screen pixels, clipped to the
    // picture's size.
    void RenderTexts(float x, float y);
    // Screen origin of the picture after the anchor flags, for w x h pixels.
    void Origin(float w, float h, float* ox, float* oy) const;

    int m_bHasTexts = 0;
    CQ7Font* m_pTextFont = nullptr;
    const char* m_apszTexts[kMaxTexts] = {};
    float m_fX = 0.0f;  // screen pixels
    float m_fY = 0.0f;
    int m_iAnchor = 0;
    uint8_t m_bVisible = 1;
    int m_iCutTop = 0;    // layout rows hidden at the top; -1 hides everything
    int m_iCutRight = 0;  // layout columns hidden at the right
    CQ7Image* m_pImage = nullptr;  // not owned
};

// The font and scale the texts of a picture use on this screen width: two
// small fonts are swapped for sharper ones on large screens.
CQ7Font* Q7Bitmap2D_TextFont(CQ7Font* font, unsigned screenWidth, float layoutScale, float* scale);
