/*
 * Draws a control from its current state, which the base class changes through mouse and key
 * events. Draw turns the state bits into an index from 0 to 4, and that index selects the colours,
 * skin and picture. Background comes first, then the children with the caption and the state's
 * picture, then the raised frame. Skins are borrowed pointers, while the picture wrappers in
 * m_apGfx belong to the button and are freed with it.
 */
#include "engine/gui/Q7Button.h"

#include <algorithm>

#include "engine/gui/Q7AnimImage.h"
#include "engine/gui/Q7GfxRect.h"
#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7OGL.h"
#include "engine/gui/Q7Label.h"

CQ7Button::CQ7Button(int id, int x, int y, int w, int h, CQ7Widget* parent) : CQ7Control(id, x, y, w, h, parent) {
    SetDefaults();
}

CQ7Button::CQ7Button(int id, int x, int y, int w, int h, CQ7Widget* parent, const char* caption, CQ7Font* font)
    : CQ7Button(id, x, y, w, h, parent) {
    SetCaption(caption, font);
}

CQ7Button::~CQ7Button() { FreeGfx(); }

void CQ7Button::FreeGfx() {
    for (CQ7AnimImage*& g : m_apGfx) {
        delete g;
        g = nullptr;
    }
}

void CQ7Button::SetDefaults() {
    RemoveChildById(1234, true);
    // Cleared along with the child, because Draw writes the text colour through this pointer
    // whenever it is set.
    m_pCaption = nullptr;
    FreeGfx();
    for (auto& skin : m_apSkin) skin[0] = skin[1] = skin[2] = nullptr;
    SetBackColors(0xFFB04000u, 0xFF404020u, 0xFFC84000u, 0xFFFF8000u, 0xFFFF8000u);
    SetTextColors(0xFFDEDEDEu, 0xFF646464u, 0xFFFFFFFFu, 0xFF80FFFFu, 0xFF80FFFFu);
    // A plain assignment after the two colour calls, so it drops the style bits they set: until a
    // colour setter runs again, each state is drawn in the normal colours.
    m_uStyle = Q7BTN_FRAME;
    m_iMode = Q7CTL_PUSH;
}

void CQ7Button::SetColor(uint32_t c) {
    uint32_t light = Q7Color_Lighten(c, 32);
    SetBackColors(c, c, c, light, light);
    m_uStyle |= 0xF;
}

void CQ7Button::SetBackColors(uint32_t n, uint32_t p, uint32_t d, uint32_t h, uint32_t b) {
    const uint32_t c[5] = {n, p, d, h, b};
    std::copy(c, c + 5, m_auBackColor);
    m_uStyle |= 0xF;
}

void CQ7Button::SetTextColors(uint32_t n, uint32_t p, uint32_t d, uint32_t h, uint32_t b) {
    const uint32_t c[5] = {n, p, d, h, b};
    std::copy(c, c + 5, m_auTextColor);
    m_uStyle |= 0xF0;
}

void CQ7Button::SetSkins(CQ7GfxRect* const pieces[15]) {
    for (int s = 0; s < 5; ++s)
        for (int i = 0; i < 3; ++i) m_apSkin[s][i] = pieces[s * 3 + i];
    // Going upwards matters: state 1 is filled from normal before state 4 looks at it, so
    // pressed-hovered gets the pressed skin, or the normal one that pressed has just inherited.
    for (int s = 1; s < 5; ++s) {
        if (m_apSkin[s][0]) continue;
        int from = (s == 4 && m_apSkin[1][0]) ? 1 : 0;
        std::copy(m_apSkin[from], m_apSkin[from] + 3, m_apSkin[s]);
    }
}

void CQ7Button::SetCaption(const char* text, CQ7Font* font) {
    RemoveChildById(1234, true);
    // Inset by 2 pixels on each side; 0x111 centres both ways with a one-pixel shadow. The white
    // given here is replaced by the state's text colour at each Draw.
    m_pCaption = new CQ7Label(text, 2, 0, m_iWidth - 4, m_iHeight, 0x111, 0xFFFFFFFFu, font);
    m_pCaption->m_iId = 1234;
    AddChild(m_pCaption);
}

void CQ7Button::SetGfx(CQ7GfxRect* normal, CQ7GfxRect* pressed, CQ7GfxRect* disabled, CQ7GfxRect* hovered,
                       CQ7GfxRect* both) {
    if (!normal) return;
    FreeGfx();
    CQ7GfxRect* const pictures[5] = {normal, pressed, disabled, hovered, both};
    // Gaps stay null and are resolved in Draw: pressed-hovered tries pressed, then all fall back
    // to normal.
    for (int s = 0; s < 5; ++s)
        if (pictures[s]) m_apGfx[s] = new CQ7AnimImage(pictures[s]);
}

int CQ7Button::DrawnState() const {
    bool hovered = (m_iState & Q7CTL_HOVERED) != 0;
    // Disabled is tested first, so hovering does not change its look. Otherwise 0x12 gives 4, 0x02
    // gives 1 and 0x10 gives 3.
    if ((m_iState & 0xF) == Q7CTL_DISABLED) return 2;
    if (IsPressed()) return hovered ? 4 : 1;
    return hovered ? 3 : 0;
}

void CQ7Button::DrawSkin(int state, int x, int y) {
    CQ7GfxRect** skin = m_apSkin[state];
    int left = static_cast<int>(skin[0]->m_fWidth);
    int right = skin[2] ? static_cast<int>(skin[2]->m_fWidth) : 0;
    int height = static_cast<int>(skin[2] ? skin[2]->m_fHeight : (skin[1] ? skin[1]->m_fHeight : skin[0]->m_fHeight));
    skin[0]->Draw(x, y);
    // The middle piece stretches over what the ends leave: a width of 100 with two 8-pixel ends
    // gives 84.
    if (skin[1]) skin[1]->DrawScaled(x + left, y, m_iWidth - left - right, height);
    if (skin[2]) skin[2]->Draw(x + m_iWidth - right, y);
}

void CQ7Button::Draw() {
    int state = DrawnState();
    int x = GetAbsX(), y = GetAbsY();
    // Style bit state - 1 enables a state's own colour: hovered, state 3, needs 0x4 here and 0x40
    // for the text. State 0 is tested first because it has no bit and would shift by -1.
    uint32_t back = (state && (m_uStyle & (1u << (state - 1)))) ? m_auBackColor[state] : m_auBackColor[0];
    uint32_t text = (state && (m_uStyle & (0x10u << (state - 1)))) ? m_auTextColor[state] : m_auTextColor[0];
    if (!(m_uStyle & Q7BTN_PICTURE_ONLY)) {
        if (m_apSkin[state][0])
            DrawSkin(state, x, y);
        else
            OGL_FillRect(x, y, m_iWidth, m_iHeight, Q7Gui_GLColor(back));
    }
    CQ7AnimImage* picture = m_apGfx[state];
    if (!picture && state == 4) picture = m_apGfx[1];
    if (!picture) picture = m_apGfx[0];
    // The picture is a child just for this draw. It is taken out again with false, since m_apGfx
    // still holds it and FreeGfx deletes it later.
    if (picture) AddChild(picture);
    if (m_pCaption) m_pCaption->m_uColor = text;
    DrawChildren(x, y, m_iWidth, m_iHeight);
    if (picture) RemoveChild(picture, false);
    if (!picture && (m_uStyle & 0xFF0000) == Q7BTN_FRAME && !IsPressed()) OGL_DrawRaisedFrame(x, y, m_iWidth, m_iHeight, 1);
    m_iPrevState = m_iState;
    // Hover lasts for one draw; a mouse-over event or OnDrag has to set it again before the next.
    m_iState &= ~Q7CTL_HOVERED;
}

uint32_t Q7Color_Lighten(uint32_t c, int amount) {
    uint32_t out = c & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        // Clamped per channel so that nothing carries into the next byte: 0xF0 + 32 = 272 becomes
        // 255.
        int v = std::min(255, std::max(0, static_cast<int>((c >> shift) & 0xFF) + amount));
        out |= static_cast<uint32_t>(v) << shift;
    }
    return out;
}

CQ7Button* Q7Gui_CreateSmallToggle(int id, int x, int y, bool on, CQ7Widget* parent) {
    CQ7Button* b = new CQ7Button(id, x, y, 14, 14, parent);
    b->m_iMode = Q7CTL_TOGGLE;
    b->m_uStyle |= Q7BTN_PICTURE_ONLY;
    b->SetGfx(Q7DefRes_Gfx(13), Q7DefRes_Gfx(14), nullptr, nullptr, nullptr);
    // Set directly, so that creating a toggle that is already on sends no click event.
    if (on) b->m_iState = Q7CTL_PRESSED;
    return b;
}
