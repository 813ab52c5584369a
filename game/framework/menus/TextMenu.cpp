/*
 * Shows a caller's string and, when editable, lets the user type into it. Update sets the mouse
 * state (0 outside, 1 over, 2 newly pressed), refreshes m_szShown from the bound string, then runs
 * blink and keys on m_szEdit and writes that back. The caret is a real character at the end of
 * m_szEdit, so it reaches the bound string too, and Draw needs no caret code of its own.
 */
#include "game/framework/menus/TextMenu.h"

#include <cstring>

#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/menus/AutoHelp.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/MenuFont.h"

CTextMenu::CTextMenu(int flags, int x, int y, int width, int height, char* bound, CMenuFont* font, int alignment,
                     uint32_t colour)
    : m_pszBound(bound), m_iAlignment(alignment), m_uColour(colour), m_pFont(font) {
    m_iFlags = flags;
    m_iX = m_iX0 = x;
    m_iY = m_iY0 = y;
    m_iX1 = x + width;
    m_iY1 = y + height;
    Menu_CopyText(m_szShown, sizeof m_szShown, bound);
}

CTextMenu::~CTextMenu() {
    if (m_bEditing) {
        m_bEditing = 0;
        g_bCursor = 1;
    }
}

void CTextMenu::BeginEdit() {
    m_bEditing = 1;
    m_iBlinkTime = 0;
    m_iBlinkPeriod = kBlinkMs;
    m_bCaret = 0;
    Menu_CopyText(m_szEdit, sizeof m_szEdit, m_szShown);
    m_bWaitRelease = 1;
    g_bCursor = 0;
}

// Writes m_szEdit as it stands, which is why TypeKey strips the caret before calling.
void CTextMenu::EndEdit() {
    m_bEditing = 0;
    WriteBack();
    g_bCursor = 1;
}

// The bound string gets the edit text; it is never longer than the shown
// text it started from or the field's maximum with its caret.
void CTextMenu::WriteBack() {
    if (!m_pszBound) return;
    const size_t n = std::strlen(m_szEdit);
    std::memcpy(m_pszBound, m_szEdit, n + 1);
}

void CTextMenu::Update() {
    m_iPrevState = m_iState;
    if (Contains(g_iMouseX, g_iMouseY)) {
        Menu_WantTooltip(m_szAutoHelp);
        if (Menu_NewPress()) {
            m_iState = 2;
            if ((m_iFlags & MENU_EDITABLE) && !m_bEditing) BeginEdit();
        } else {
            m_iState = 1;
        }
    } else {
        m_iState = 0;
    }
    if (m_pszBound && std::strncmp(m_pszBound, m_szShown, sizeof m_szShown - 1) != 0)
        Menu_CopyText(m_szShown, sizeof m_szShown, m_pszBound);
    if (!m_bEditing) return;
    Blink();
    m_iKey = GetLastKeyChar();
    if (m_bWaitRelease && m_iKey == -1) m_bWaitRelease = 0;
    // A different key is taken at once, the same one when its repeat time has run out: with ticks
    // of 16 ms a held key types again on the 13th.
    if (!m_bWaitRelease && m_iKey != -1 && (m_iKey != m_iLastKey || m_iRepeatTime <= 0)) {
        m_iLastKey = m_iKey;
        m_iRepeatTime = kRepeatMs;
        TypeKey(m_iKey);
    }
    // Enter may have ended the edit inside TypeKey, and EndEdit has then already written the text.
    if (m_bEditing) WriteBack();
}

void CTextMenu::Blink() {
    m_iRepeatTime -= g_iDeltaMs;
    m_iBlinkTime += g_iDeltaMs;
    if (m_iBlinkTime <= m_iBlinkPeriod) return;
    m_iBlinkTime = 0;
    const size_t len = std::strlen(m_szEdit);
    if (m_bCaret) {
        m_bCaret = 0;
        // While m_bCaret is set the last character is the caret, so cutting it leaves the typed
        // text whole.
        if (len > 0) m_szEdit[len - 1] = '\0';
    } else if (len < static_cast<size_t>(m_iMaxLength)) {
        // A full field shows no caret, so text and caret stay within the maximum.
        m_bCaret = 1;
        m_szEdit[len] = '_';
        m_szEdit[len + 1] = '\0';
    }
}

// Handles one key code; len counts the caret when it is shown, so each branch works around it to
// keep it last.
void CTextMenu::TypeKey(int key) {
    size_t len = std::strlen(m_szEdit);
    if (key == 8) {
        const size_t textLen = m_bCaret ? len - 1 : len;
        if (textLen == 0) return;
        if (m_bCaret) {
            // The caret moves onto the deleted character: "ab_" becomes "a_".
            m_szEdit[textLen - 1] = '_';
            m_szEdit[textLen] = '\0';
        } else {
            m_szEdit[len - 1] = '\0';
        }
    } else if (key == 13) {
        if (m_bCaret && len > 0) m_szEdit[len - 1] = '\0';
        m_bCaret = 0;
        EndEdit();
    } else if (key >= 32 && len < static_cast<size_t>(m_iMaxLength)) {
        const char c = static_cast<char>(key);
        if (m_bCaret) {
            // The new character takes the caret's place and the caret moves one on: "a_" with b
            // becomes "ab_".
            m_szEdit[len - 1] = c;
            m_szEdit[len] = '_';
        } else {
            m_szEdit[len] = c;
        }
        m_szEdit[len + 1] = '\0';
    }
}

void CTextMenu::Draw(int, int, int, int) {
    if (!m_pFont || !m_pszBound) return;
    // The highlight outranks the field's own colour.
    m_pFont->DrawText(0, 0, m_iX0, m_iY0, m_iX1 - m_iX0, m_iY1 - m_iY0, m_pszBound, m_iAlignment,
                      m_bHighlight ? kMenuYellow : m_bOwnColour ? m_uColour : kMenuWhite);
}
