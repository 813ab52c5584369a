/*
 * Draws a dark band and a controls line for a prompt whose buffer it keeps by pointer and rereads
 * at each Render. Open joins the overlay list once; Close leaves it and forgets the buffer, which
 * must stay alive in between.
 */
#include "game/framework/services/hud/ChoicePrompt.h"

#include <cstdio>

#include "engine/app/Q7Globals.h"
#include "game/framework/services/hud/AttemptBoard.h"
#include "platform/input_keys.h"

namespace {

const char* KeyName(int code) {
    const char* name = platform::KeyCodeName(code);
    return name ? name : "?";
}

}  // namespace

void ChoicePrompt_Controls(char* out, size_t size, const int* keys, bool mouse) {
    if (!out || size == 0) return;
    if (mouse || !keys)
        std::snprintf(out, size, "MOUSE: UP/DOWN   HOLD RIGHT BUTTON: OK");
    else
        std::snprintf(out, size, "%s: UP   %s: DOWN   HOLD %s: CONFIRM", KeyName(keys[0]), KeyName(keys[1]),
                      KeyName(keys[3]));
}

void CChoicePrompt::Open(const char* prompt, int x, int y, const int* keys, bool mouse) {
    m_pPrompt = prompt;
    ChoicePrompt_Controls(m_szControls, sizeof m_szControls, keys, mouse);
    // A repeated Open has already taken the new buffer and controls; going on would add a second
    // band and text and join the list again.
    if (m_bOpen) return;
    m_bOpen = true;
    const int dark = Hud_Shade(0.12f, 0.12f, 0.12f, 1.0f);
    Hud_AddRectangle(this, static_cast<float>(x - 12), static_cast<float>(y - 6), static_cast<float>(x + 300),
                     static_cast<float>(y + 50), dark, dark, dark);
    m_List.AddText(x, y + 28, m_szControls, 2, 0);
    m_bVisible = 1;
    g_RenderList2D.Append(this);
}

void CChoicePrompt::Close() {
    g_RenderList2D.Remove(this);
    Clear();
    m_pPrompt = nullptr;
    m_bOpen = false;
}

bool CChoicePrompt::IsShowing() const {
    if (!m_bVisible || !m_pPrompt) return false;
    // An empty string or one of spaces alone hides the band; a tab would count as text.
    for (const char* c = m_pPrompt; *c; ++c)
        if (*c != ' ') return true;
    return false;
}

void CChoicePrompt::Render() {
    if (IsShowing()) Marcador::Render();
}
