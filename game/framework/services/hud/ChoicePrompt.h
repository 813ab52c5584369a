#pragma once
// The prompt of a height or weight choice made readable: a dark band behind
// the event's prompt line and, on the band, a line naming the controls that
// change and confirm the choice. The band shows only while the prompt
// buffer holds more than blanks, so it goes when the event blanks it.
#include <cstddef>

#include "engine/draw2d/Marcador.h"

// The controls line: keys[0] raises, keys[1] lowers, keys[3] held confirms
// (their names, "?" for an unnamed code), or the mouse's when `mouse`.
void ChoicePrompt_Controls(char* out, size_t size, const int* keys, bool mouse);

class CChoicePrompt : public Marcador {
public:
    // Joins the 2D overlay list at its end (call it before the prompt's
    // text is added, so that the text draws over the band) with the band
    // around the prompt line at (x, y) and the controls line under it.
    // Once open, it only takes the new buffer and controls.
    void Open(const char* prompt, int x, int y, const int* keys, bool mouse);
    // Leaves the list; safe when not open.
    void Close();
    void Render() override;
    const char* Controls() const { return m_szControls; }
    bool IsShowing() const;

private:
    const char* m_pPrompt = nullptr;
    bool m_bOpen = false;
    char m_szControls[96] = {};
};
