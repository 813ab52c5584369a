#pragma once
// A one-line label bound to the caller's string; with flag 0x10 a click makes
// it an edit field (caret "_" blinking every 500 ms, typed characters with a
// 200 ms repeat, Backspace, Enter ends) that writes back into that string.
// An edit begun while a key is held (Enter) waits for its release.
// The caller's buffer must hold 32 bytes: text and caret stay within 31.
#include <cstdint>

#include "game/framework/menus/MenuObject.h"

class CMenuFont;

class CTextMenu : public CMenuObject {
public:
    static constexpr int kTextSize = 256;
    static constexpr int kMaxLength = 31;
    static constexpr int kBlinkMs = 500;
    static constexpr int kRepeatMs = 200;

    CTextMenu(int flags, int x, int y, int width, int height, char* bound, CMenuFont* font, int alignment,
              uint32_t colour);
    // A field deleted while it edits ends the edit without writing back and
    // gives the cursor back.
    ~CTextMenu() override;

    int GetState() const { return m_iState; }
    int GetPrevState() const { return m_iPrevState; }
    bool Clicked() const { return (m_iState & 2) && !(m_iPrevState & 2); }
    void SetHighlight(int on) { m_bHighlight = on; }
    // Draws in the colour given at construction instead of white (the
    // results screens' rows); highlighted still draws yellow.
    void UseOwnColour(bool on) { m_bOwnColour = on ? 1 : 0; }
    void BeginEdit();
    void EndEdit();

    void Redraw() override { Draw(m_iX0, m_iY0, m_iX1, m_iY1); }
    void Update() override;
    void Draw(int x0, int y0, int x1, int y1) override;

    int m_bHighlight = 0;
    int m_bOwnColour = 0;
    int m_iState = 0, m_iPrevState = -1;
    char m_szShown[kTextSize] = {};
    char m_szEdit[kTextSize] = {};
    char* m_pszBound = nullptr;
    int m_iAlignment = 0;
    uint32_t m_uColour = 0;
    int m_bEditing = 0;
    int m_iBlinkTime = 0, m_iBlinkPeriod = kBlinkMs;
    int m_bCaret = 0;
    int m_iLastKey = -1, m_iKey = -1;
    int m_iRepeatTime = 100;
    int m_iMaxLength = kMaxLength;
    int m_bWaitRelease = 0;  // an edit takes characters only after a key release
    CMenuFont* m_pFont = nullptr;

private:
    void Blink();
    void TypeKey(int key);
    void WriteBack();
};
