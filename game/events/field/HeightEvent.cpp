/*
 * Runs the parts of a height event around the jump itself: choosing the bar height, finding the
 * athlete's bones, replay viewing and teardown. Height_ShowPrompt opens the prompt, then
 * Height_SelectTick is called each tick until it returns true, reading the input and moving the
 * bar with the height. The confirmed height is kept in the caller's HeightState, where it becomes
 * the lower limit for the next attempt. Bone lookup has to succeed before the knock test can use
 * the indices, and Height_End comes last.
 */
#include "game/events/field/HeightEvent.h"

#include <cstdio>

#include "engine/app/Q7Globals.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldFlow.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/events/field/FieldReplay.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/services/EventSounds.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/ChoicePrompt.h"
#include "game/framework/services/models/BackgroundRunners.h"
#include "game/framework/services/venue/Venue.h"

namespace {

CChoicePrompt g_PromptAltura;

// The second set of keys applies only when both g_iTurnoSplit and g_iControl are non-zero. The
// mouse needs both to be 0, so the two choices never overlap.
const int* SelectKeys() { return g_iTurnoSplit == 0 || g_iControl == 0 ? g_aiTeclasOne : g_aiTeclasTwo; }
bool SelectByMouse() { return g_iTurnoSplit == 0 && g_iControl == 0; }

}  // namespace

void Height_ShowPrompt(HeightState& s, const char* text) {
    std::snprintf(s.prompt, sizeof s.prompt, "%s", text);
    // Uses the same key and mouse choice as Height_ReadInput, so the prompt and the input agree.
    g_PromptAltura.Open(s.prompt, 200, 230, SelectKeys(), SelectByMouse());
    g_RenderList2D.AddText(200, 230, s.prompt, 1, 0);
}

const char* Height_PromptControls() { return g_PromptAltura.IsShowing() ? g_PromptAltura.Controls() : ""; }

// The change is meant for Height_Step, which ignores 50 or less. Held keys give 70 either way and
// so move the height on each tick, while the mouse has to travel more than 50 in a tick. With both
// keys down, lowering wins.
void Height_ReadInput(int* confirm, float* change) {
    const int* keys = SelectKeys();
    if (SelectByMouse()) {
        const int actions = g_pInput ? g_pInput->m_iAcciones : 0;
        *confirm = (actions & ACCION_CTRL) != 0 ? 1 : 0;
        *change = g_pInput ? static_cast<float>(g_pInput->m_iMouseDX) : 0.0f;
        return;
    }
    *confirm = Key_Held(keys[3]) ? 1 : 0;
    *change = Key_Held(keys[1]) ? -70.0f : (Key_Held(keys[0]) ? 70.0f : 0.0f);
}

bool Height_SelectTick(const HeightEventInfo& info, HeightState& s, float* height, CComplex2* bar,
                       CComplex2* supports) {
    int confirm = 0;
    float change = 0.0f;
    Height_ReadInput(&confirm, &change);
    // A number outside 1 to 3 counts as attempt 3, which keeps the mark line and the array index
    // below in range.
    const int attempt = g_iIntento >= 1 && g_iIntento <= 3 ? g_iIntento : 3;
    *height = Height_Step(info, g_iSexo, attempt, s.lastConfirmed, *height, change);
    Height_Format(FieldEvent_MarkLine(attempt), 16, *height);
    if (bar) bar->m_fPos[1] = *height;
    if (supports) supports->m_fPos[1] = *height;
    if (!confirm) return false;
    s.lastConfirmed = *height;
    s.selecting = 0;
    s.prompt[0] = ' ';
    s.prompt[1] = '\0';
    // The attempt number is used directly as the index: attempt 1 fills entry 1, attempt 2 entry
    // 2, and attempt 3 stores nothing here.
    if (attempt < 3) g_afBarHeights[attempt] = *height;
    return true;
}

bool Height_FindBones(const CComplex2* athlete, HeightState& s, const char** member) {
    for (int i = 0; i < kHuesosListon; ++i) {
        s.bones[i] = FieldEvent_FindPart(athlete, kHuesosListon_Nombres[i]);
        // Stops at the first bone not found and reports its name, because Height_Touches expects
        // valid indices only.
        if (s.bones[i] < 0) {
            *member = kHuesosListon_Nombres[i];
            return false;
        }
    }
    return true;
}

void Height_PlaceBar(CComplex2* bar, CComplex2* supports, float y) {
    if (bar) bar->m_fPos[1] = y;
    if (supports) supports->m_fPos[1] = y;
}

// Applies the recorded frame before the camera follows the athlete. False means that the event
// ends; leaving the viewer otherwise sets the state and the frame counter to 0, so that play
// starts over.
bool Height_ViewerTick(void (*apply)(int frame), int* state) {
    apply(g_iCuadroRepe);
    CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
    if (FieldEvent_ViewerControls() != VIEWER_SALIR) return true;
    if (FieldEvent_LeaveViewer()) return false;
    *state = 0;
    g_iCuadroRepe = 0;
    return true;
}

// On the third live attempt the result counts once the final state is reached or play has given
// way to the viewer.
bool Height_ResultStands(int state, int finalState) {
    if (g_iIntento != 3 || g_bRepeticion) return false;
    return !g_bEnJuego || state == finalState;
}

// Marks and network end depend on *ready, so they come before it is cleared. Archive and library
// pointers are set to null after deletion, so a repeated call does not free them twice.
void Height_End(CQ7Pack** archive, bool* ready) {
    if (*ready) FieldEvent_LogMarks();
    if (g_bRed && *ready) FieldEvent_NetEnd();
    *ready = false;
    if (g_iFigurantes) BackgroundRunners_Free();
    g_PromptAltura.Close();
    FieldEvent_FreeHud();
    delete *archive;
    *archive = nullptr;
    WinLoseAnim_Free();
    delete g_pAtletaAnims;
    g_pAtletaAnims = nullptr;
    EventSounds_FreeJumps();
    Estadio_Close();
    FieldEvent_RestoreTuning();
    g_bPausa = 0;
}
