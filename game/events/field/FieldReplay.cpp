// The field events' replay files and the viewer's bar.
#include "game/events/field/FieldReplay.h"

#include <cstdio>
#include <cstring>

#include "engine/draw2d/Q7Bitmap2D.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/replays/Replay.h"

namespace {

constexpr int kCursorX0 = 141, kCursorX1 = 499, kCursorY0 = 408, kCursorY1 = 479;
constexpr int kBlinkTicks = 12;

// What a replay file installs, kept to undo a file whose frames are refused.
struct ArcadeSnapshot {
    int handicap, sex, country;
    PartidaData block;
    // One row for each record table, in the fixed order HW, MW, HO, MO. The copies use the size of
    // the globals, so none of those may outgrow 31 floats.
    float records[4][31];
};

void Take(ArcadeSnapshot* s) {
    s->handicap = g_iHandicap;
    s->sex = g_iSexo;
    s->country = g_iPaisJugador;
    std::memcpy(&s->block, &MiVPartida, sizeof MiVPartida);
    std::memcpy(s->records[0], g_afHWRec, sizeof g_afHWRec);
    std::memcpy(s->records[1], g_afMWRec, sizeof g_afMWRec);
    std::memcpy(s->records[2], g_afHORec, sizeof g_afHORec);
    std::memcpy(s->records[3], g_afMORec, sizeof g_afMORec);
}

void Restore(const ArcadeSnapshot& s) {
    g_iHandicap = s.handicap;
    g_iSexo = s.sex;
    g_iPaisJugador = s.country;
    std::memcpy(&MiVPartida, &s.block, sizeof MiVPartida);
    std::memcpy(g_afHWRec, s.records[0], sizeof g_afHWRec);
    std::memcpy(g_afMWRec, s.records[1], sizeof g_afMWRec);
    std::memcpy(g_afHORec, s.records[2], sizeof g_afHORec);
    std::memcpy(g_afMORec, s.records[3], sizeof g_afMORec);
}

int Clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

// Gives 0 for an empty recording, which keeps the upper limit passed to Clamp from dropping below
// the lower one.
int LastFrame() { return g_iCntFrame > 0 ? g_iCntFrame - 1 : 0; }

void StepFrame(int delta) {
    g_iCuadroRepe = static_cast<int16_t>(Clamp(g_iCuadroRepe + delta, 0, LastFrame()));
}

void Blink() {
    // The picture changes state on every twelfth call, so a full on and off cycle takes 24 ticks
    // of playing.
    if (++g_iParpadeo < kBlinkTicks) return;
    g_iParpadeo = 0;
    g_bParpadeo = !g_bParpadeo;
    if (g_pBmpR) g_pBmpR->m_bVisible = g_bParpadeo ? 0 : 1;
}

void TogglePlay() {
    g_bReproduciendo = !g_bReproduciendo;
    if (g_pBmpPause) g_pBmpPause->m_bVisible = g_bReproduciendo ? 0 : 1;
}

}  // namespace

bool FieldEvent_WriteReplay(const void* frames) {
    if (!g_pCampo || !frames) return false;
    // Frames past the capacity do not exist in the buffer, so a larger counter is cut before
    // anything is written.
    const int count = g_iCntFrame > g_pCampo->capacity ? g_pCampo->capacity : g_iCntFrame;
    if (count <= 0) return false;
    // An index outside the eight entries falls back to entry 0, so the country and mark below are
    // read from within the table.
    const int slot = g_iJugadorActual >= 0 && g_iJugadorActual < 8 ? g_iJugadorActual : 0;
    char country[sizeof MiVPartida.e[0].szPais + 1];
    // The precision limits the read to the field's own size, because a country filling the whole
    // field may have no terminator; the buffer has one byte more for it.
    std::snprintf(country, sizeof country, "%.*s", static_cast<int>(sizeof MiVPartida.e[0].szPais),
                  MiVPartida.e[slot].szPais);
    char mark[16];
    FieldEvent_FormatMark(mark, sizeof mark, FieldEvent_Mark(slot, g_iIntento), "m");
    // Some events fetch the title from the language file again instead of using the one kept in
    // g_szTitulo.
    const char* title = g_pCampo->titleReadAgain ? FieldEvent_Text(g_pCampo->langSection, "TITULO") : g_szTitulo;
    char text[64];
    FieldEvent_Print(text, sizeof text, "%s/%s/%s", title, country, mark);
    Replay_SetHeader(count, g_estadio, g_pCampo->event, text);
    return Replay_Save(frames, g_pCampo->frameSize);
}

bool FieldEvent_ReadReplay(int number, void* frames, FieldFrameCheck check) {
    if (!g_pCampo || !frames) return false;
    static ArcadeSnapshot before;
    // The state has to be copied before Replay_Load, which installs the file's own; afterwards
    // there would be nothing to go back to.
    Take(&before);
    if (!Replay_Load(number, frames, g_pCampo->capacity, g_pCampo->frameSize, g_pCampo->event)) return false;
    const int count = g_ReplayHeader.iFrames;
    bool sound = count >= 1;
    // Stops at the first refused frame. Frames are found by byte offset, index times the event's
    // frame size, as the buffer's type is unknown here. A null `check` accepts them all.
    for (int i = 0; sound && i < count; ++i)
        if (check && !check(static_cast<uint8_t*>(frames) + static_cast<size_t>(i) * g_pCampo->frameSize))
            sound = false;
    if (!sound) {
        Restore(before);
        return false;
    }
    // The frame counters and the stadium are taken over only now, so a refused file does not
    // change them.
    g_iCntFrame = static_cast<int16_t>(count);
    g_iCuadroRepe = static_cast<int16_t>(g_pCampo->firstViewerFrame);
    g_estadio = g_ReplayHeader.iEstadio;
    return true;
}

void FieldEvent_NextRecordFrame() {
    const int last = g_pCampo ? g_pCampo->capacity - 1 : 0;
    // With a capacity of 600 the index stops at 599, so the next store stays inside the buffer.
    if (g_iCuadroRepe < last) ++g_iCuadroRepe;
}

FieldViewerResult FieldEvent_ViewerControls() {
    const int dx = g_pInput ? g_pInput->m_iMouseDX : 0, dy = g_pInput ? g_pInput->m_iMouseDY : 0;
    g_iCursorX = Clamp(g_iCursorX + dx, kCursorX0, kCursorX1);
    g_iCursorY = Clamp(g_iCursorY + dy, kCursorY0, kCursorY1);
    if (g_pBmpCursor) g_pBmpCursor->SetPos(g_iCursorX, g_iCursorY, 0);
    if (g_bReproduciendo) {
        StepFrame(1);
        Blink();
    }
    const bool held = g_pInput && (g_pInput->m_iMouseButtons & 1) != 0;
    // Releasing the button rearms the single-press buttons. Until then g_iBotonSoltar blocks the
    // whole bar, even if the cursor moves on to another button.
    if (!held) {
        g_iBotonSoltar = 0;
        return VIEWER_SIGUE;
    }
    if (g_iBotonSoltar) return VIEWER_SIGUE;
    // Buttons are 46 wide from x 156: x 250 gives 94 / 46 = 2. Division cuts towards zero, so x
    // 141 to 155 still counts as button 0, while x 478 and above gives 7 and does nothing.
    switch ((g_iCursorX - 156) / 46) {
    // The outer step buttons do not set g_iBotonSoltar, which is what lets them repeat while held.
    case 0:
        StepFrame(-1);
        break;
    case 1:
        StepFrame(-1);
        g_iBotonSoltar = 1;
        break;
    case 2:
        TogglePlay();
        g_iBotonSoltar = 1;
        break;
    case 3:
        StepFrame(1);
        g_iBotonSoltar = 1;
        break;
    case 4:
        StepFrame(1);
        break;
    case 5:
        // The latch is not set here, so a held button asks for the camera again on the next tick.
        return VIEWER_CAMARA;
    case 6:
        g_iBotonSoltar = 1;
        return VIEWER_SALIR;
    default:
        break;
    }
    return VIEWER_SIGUE;
}
