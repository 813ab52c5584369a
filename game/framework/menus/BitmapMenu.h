#pragma once
// The picture button that carries nearly all menu interaction: hover, press
// (one tick per press), toggle, highlight, the button sounds and tooltips.
// One picture per state (idle, hover, pressed, highlighted), plus up to ten
// extra pictures the highlighted state can show.
#include <cstdint>

#include "game/framework/menus/MenuObject.h"

class CHWBitmap2D;
class CQ7Pack;

enum { BOTON_IDLE = 0, BOTON_HOVER = 1, BOTON_PRESSED = 2, BOTON_HIGHLIGHTED = 3 };

class CBitmapMenu : public CMenuObject {
public:
    static constexpr int kMaxExtras = 10;

    CBitmapMenu(int flags, int x, int y, int slot, const char* picture, CQ7Pack* archive, uint32_t key);
    // Frees the pictures it owns: state pictures not shown from another slot
    // and not an extra, and every extra picture.
    ~CBitmapMenu() override;

    int GetState() const { return m_iState; }
    int GetPrevState() const { return m_iPrevState; }
    // A click: pressed now, not at the previous update.
    bool Clicked() const { return (m_iState & 2) && !(m_iPrevState & 2); }
    void SetState(int state) { m_iState = state; }
    // The slot shows the other slot's picture without owning it.
    void SharePicture(int slot, int from);
    // Empties the slot (its picture is freed only when nothing else shows it).
    void ClearPicture(int slot);
    // A new picture of the slot, keyed as the button's others.
    void LoadPicture(int slot, const char* picture, CQ7Pack* archive);
    // One more extra picture; refused past kMaxExtras.
    bool AddPicture(const char* picture, CQ7Pack* archive);
    // The highlighted state shows extra picture i; ignored outside the extras.
    void SetHighlightPicture(int i);
    void SetToggle(int* target);
    void SetMargins(int, int marginX, int marginY);
    void MoveTo(int x, int y);
    void SetPosition(int x, int y);
    void SetRect(int x0, int y0, int x1, int y1);
    void GetPosition(int* x, int* y) const;
    CHWBitmap2D* Picture(int slot) const { return slot >= 0 && slot < 4 ? m_apPictures[slot] : nullptr; }
    int ExtraCount() const { return m_iExtraCount; }

    void Redraw() override { Draw(0, 0, 640, 480); }
    void Update() override;
    void Draw(int x0, int y0, int x1, int y1) override;

    int m_iState = BOTON_IDLE;
    int m_iPrevState = -1;
    int m_bToggle = 0;
    int m_iMarginX = 0, m_iMarginY = 0;
    int m_bMovePending = 0, m_iMoveX = 0, m_iMoveY = 0;
    uint8_t m_bMouseOver = 0;
    int* m_piToggleTarget = nullptr;
    uint32_t m_uKey = 0;

private:
    void UpdateInside();
    bool Owns(int slot) const;
    bool IsExtra(const CHWBitmap2D* picture) const;
    // Frees or hands over the slot's picture, then empties the slot.
    void ReleaseSlot(int slot);

    CHWBitmap2D* m_apPictures[4] = {};
    CHWBitmap2D* m_apExtras[kMaxExtras] = {};
    int m_iExtraCount = 0;
    uint8_t m_abShared[4] = {};
};

// The shared button sounds (no sound while the handle is 0).
void Menu_PlaySound(int handle);
// A new press of the mouse: buttons down this tick and none the tick before.
bool Menu_NewPress();
