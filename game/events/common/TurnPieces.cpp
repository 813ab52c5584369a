// The turn-based events' shared pieces.
#include "game/events/common/TurnPieces.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/scene/Q7RenderList.h"
#include "engine/sound/VLMSound.h"
#include "game/events/field/FieldCore.h"
#include "game/events/weightlifting/Weightlifting.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/screens/Tutorial.h"

namespace {

constexpr int kPictureTicks = 150;
constexpr int kTutorialPauseMs = 3000;
constexpr unsigned kBlackKey = 0x00000000u;

// Accepts null, so a picture that failed to load needs no test in the callers.
void Show(CBitmap2D* sprite, bool visible) {
    if (sprite) sprite->m_bVisible = visible ? 1 : 0;
}

}  // namespace

void Turno_CargaIntentos(PiezasTurno& p) {
    for (int n = 0; n < 3; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%dintento.bmp", n + 1);
        CQ7Image* picture = g_RenderList2D.LoadImage(name, g_pLanguageDat, kBlackKey);
        p.apIntento[n] = picture ? g_RenderList2D.AddBMP(picture, 320, 100, Q7_ANCHOR_CENTER) : nullptr;
        Show(p.apIntento[n], false);
    }
}

void Turno_MuestraIntento(PiezasTurno& p, int n) {
    // An `n` outside 0-2 hides all three pictures, though the timer still starts.
    for (int i = 0; i < 3; ++i) Show(p.apIntento[i], i == n);
    p.timerIntento = kPictureTicks;
}

void Turno_TimerIntento(PiezasTurno& p) {
    if (p.timerIntento <= 0) return;
    // The pictures are hidden only on the step from 1 to 0; an idle timer returns above and leaves
    // them alone.
    if (--p.timerIntento == 0)
        for (CBitmap2D* picture : p.apIntento) Show(picture, false);
}

// Create must come first, since the mode and player two's radar are set on what it builds.
void Turno_CreaControl(PiezasTurno& p) {
    p.radar.Create();
    p.radar.SetMode(g_iControl == 0 ? 2 : 1);
    if (CRadar* unused = p.radar.m_Players[1].radar) unused->Show(false);
}

int Turno_Bits(const PiezasTurno& p) { return p.radar.m_Players[0].actions; }

bool Turno_Ventana(PiezasTurno& p, int attempt) {
    // The click and the command bit are tested before the update, so the closing tick no longer
    // updates the window.
    if (!halterofilia_ClickIzquierdo() && !(Turno_Bits(p) & RADAR_SECOND)) {
        p.ventana.Update(attempt);
        return true;
    }
    p.ventana.Show(false);
    return false;
}

void Turno_MuestraTablero(PiezasTurno& p, bool visible) {
    p.tablero.SetVisible(visible);
    p.tablero.ShowAttempts(visible);
}

// The button acts first, then a playing replay advances in the same call. With 10 frames at index
// 4, button 3 gives 5 when stopped but 6 when playing; at index 9 while playing it holds at 9 and
// then wraps to 0.
bool Turno_Moviola(int button, int* index, int* playing, int count) {
    // An empty replay gets last index 0, and the modulo below is guarded against a count of 0.
    const int last = count > 0 ? count - 1 : 0;
    switch (button) {
    case 0:
    case 1:
        *index = std::max(*index - 1, 0);
        *playing = 0;
        break;
    case 7:
        *playing = 0;
        break;
    case 2:
        *playing = 1;
        break;
    case 3:
    case 4:
        *index = std::min(*index + 1, last);
        break;
    default:
        break;
    }
    // Buttons 0, 1 and 7 are left out; they have just cleared `playing`.
    const bool advances = (button >= 2 && button <= 6) || button == CMoviola::kNone;
    if (advances && *playing) *index = count > 0 ? (*index + 1) % count : 0;
    return button == 6;
}

// A missing sound is logged and loading goes on, leaving a 0 handle. `names` and `handles` must
// both hold `count` entries.
void Turno_CargaSonidos(const char* init, const char* const* names, int* handles, int count) {
    for (int i = 0; i < count; ++i) {
        handles[i] = g_Sounds.Load(names[i], g_pVariosDat);
        if (!handles[i]) Q7_Log("#! %s: %s\n", init, names[i]);
    }
}

void Turno_LiberaSonidos(int* handles, int count) {
    for (int i = 0; i < count; ++i) {
        g_Sounds.StopSound(handles[i]);
        g_Sounds.ReleaseSound(handles[i]);
        // Zeroed so that a second call cannot release the same handle again.
        handles[i] = 0;
    }
}

void Turno_Pausado(int* state, int* saved, int* pauseMs, int playState, int pauseState) {
    if (g_bTutorial) {
        *pauseMs += g_iDeltaMs;
        // Time adds up over calls: at 16 ms a tick the pause ends on tick 188, at 3008 ms. The
        // counter then returns to 0 so the next caption gets its full time.
        if (*pauseMs < kTutorialPauseMs) return;
        *pauseMs = 0;
        *state = *saved;
        g_bPausa = 0;
    } else if (*saved == playState && halterofilia_Pausa(state, saved, pauseState)) {
        g_bPausa = 0;
    }
}

bool Turno_AnimFinal(PiezasTurno& p, int anim, CAnimLib* lib, CComplex2* athlete, float distance, int last) {
    // RetornaPrueba has already been called when this returns false, so the caller must not call
    // it again.
    if (anim == 0 || g_bRepeticion || g_bSplit || g_bRed) {
        RetornaPrueba();
        return false;
    }
    // `anim` counts from 1 because 0 means none: the winner's 1 becomes index 0, the loser's 2 and
    // 3 become 1 and 2.
    WinLoseAnim_Start(lib, athlete, 1, anim - 1, 190.0f, distance, 0, last);
    if (p.radar.m_iMode == 2)
        for (auto& player : p.radar.m_Players)
            if (player.radar) player.radar->Show(false);
    p.tablero.SetVisible(false);
    return true;
}

bool Turno_AnimFinalCamara(CComplex2* athlete) {
    // The camera call stands first so the animation moves on every tick; the go-on press is read
    // only while it still runs.
    if (WinLoseAnim_Camera(athlete) && !FieldEvent_GoOnPressed()) return true;
    RetornaPrueba();
    return false;
}

void Turno_Libera(PiezasTurno& p) {
    p.tablero.Clear();
    p.ventana.Close();
    p.radar.Destroy();
    p.moviola.Reset();
    // The loop takes references, so the stored pointers themselves are cleared and not copies of
    // them.
    for (CBitmap2D*& picture : p.apIntento) picture = nullptr;
    p.timerIntento = 0;
}
