// The pole vault's attempt frame: bar selection, run-up with the pole, the
// power, the take-off, the plant and swing, the flight with the knock test,
// the landing or the failed run, recording and the replay viewer.
#include <cmath>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/sound/VLMSound.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldFlow.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/events/field/FieldReplay.h"
#include "game/events/field/PoleVault.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/models/BackgroundRunners.h"
#include "platform/random.h"

namespace {

// Steps one tick of the vault, either by playing it or by showing a recorded one. Looppertiga
// deals with leaving and pausing, then hands over to Live or to the viewer, which redraws stored
// ticks through pertiga_AplicaCuadro. In Live the handler for g_iEstadoPertiga reads the athlete's
// animation frame and moves the state on at fixed frames; Advance and the recording come after it,
// so a handler sees the frame the previous tick left. g_bFalta and the fields of g_Pertiga carry a
// fault, the bar's fall and the turn rate from one state to the next.
enum { ESTADO_INICIO = 0, ESTADO_CARRERA = 2, ESTADO_POTENCIA = 3, ESTADO_FUERZA = 4, ESTADO_SUBIDA = 5,
       ESTADO_VUELO = 6, ESTADO_FINAL = 7, ESTADO_FALLO = 9 };
enum { SND_INTENTO1 = 0, SND_ABUCHEO1 = 6, SND_ABUCHEO2 = 7, SND_OH = 13, SND_LAMENTO = 19, SND_APLAUSO = 20 };
enum { MUESTRA_PUBLICO = 0, MUESTRA_AMBIENTE = 1, MUESTRA_PASO = 2, MUESTRA_BATIDA = 5 };
enum { PERTIGA_MANO = 0, PERTIGA_ERROR = 1, PERTIGA_ANI = 2, PERTIGA_ANIMAL = 3 };

constexpr int kPause = 11;
constexpr int kCamRun = 38, kCamRunUp = 33, kCamTakeOff = 34, kCamFlight = 35;
constexpr float kGiro = 4.4505997f;
// Turn stops at kGiro, a hair above this value, which FlightState sets outright at frame 421.
constexpr float kGiroFinal = 4.4505897f;
constexpr float kStepShorter = 40.0f;
// With 3500 slots, a selection that ends with the counter at 2901 or more restarts the recording
// at 0; at 2900 it carries on.
constexpr int kRecordingMargin = 600;  // frames a vault needs after the selection

bool Stadium() { return g_estadio > 0; }
void Play(int handle, int loop = 0) { g_Sounds.PlaySound(handle, loop); }
bool Human() { return !g_bUseCpu; }
// A missing bar reads as height 0, both in the take-off test and in the recording.
float BarY() { return g_pListonP ? g_pListonP->m_fPos[1] : 0.0f; }
// Attempts 1 to 3 use entries 0 to 2; any other attempt number falls back to entry 2.
float Height() { return g_afBarHeights[(g_iIntento >= 1 && g_iIntento <= 3 ? g_iIntento : 3) - 1]; }
void SetPitch(float x) { g_pAtleta->SetRotation(x, g_pAtleta->m_fRot[1], g_pAtleta->m_fRot[2]); }

// Adds one tick's share of the turn. The clamp is needed because FlightState goes on calling until
// g_bGiroAcabado is set, which can be after the target is reached.
void Turn() {
    float x = g_pAtleta->m_fRot[0] + g_Pertiga.rate;
    if (x > kGiro) x = kGiro;
    SetPitch(x);
}

// A knock or a missed swing: the bar falls, the rest of the turn spread to
// frame 419 (at least one tick).
void Fail(int frame) {
    // barFalling keeps pertiga_CaeListon running on later ticks, while g_bFalta shuts off the
    // angle control and makes Over give a mark of 0.
    g_Pertiga.barFalling = 1;
    g_bFalta = 1;
    // A fault at frame 393 leaves 26 ticks for the rest of the turn. From frame 418 on the count
    // is 1, so the division stays valid and one Turn finishes it.
    const int left = 419 - frame < 1 ? 1 : 419 - frame;
    g_Pertiga.rate = (kGiro - g_pAtleta->m_fRot[0]) / static_cast<float>(left);
}

// The angle is used by its own control: the held Ctrl bit (or PONE3) on
// the gauge, the angle key with the alternating keys.
void Angle() {
    // The old value is kept because a changed angle counts as use even when the control no longer
    // reads as held.
    const float before = g_fAngulo;
    FieldEvent_UpdateAngle();
    const bool held = g_bControl ? FieldEvent_AngleControlHeld() : g_bTeclaAngulo != 0;
    if (g_fAngulo != before || held) g_bAnguloUsado = 1;
    SetPitch(g_fAngulo);
}

void MarkFailed() { FieldEvent_MarkFoul(g_iIntento); }

void Over() {
    g_iEstadoPertiga = ESTADO_FINAL;
    // The mark is a hundredth of the chosen height, so 450 gives 4.5. It comes from the height
    // table because the bar model itself may have moved.
    FieldEvent_SetMark(g_iIntento, g_bFalta ? 0.0f : Height() * 0.01f);
    if (!g_bRed && !g_bSplit && !g_bTutorial) FieldEvent_ShowResults();
}

void StartState() {
    if (!Stadium())
        Play(g_iSndJumpSamples[MUESTRA_AMBIENTE], 1);
    else
        Play(g_iSndJumpSamples[MUESTRA_PUBLICO]);
    g_iCuadroRepe = 0;
    // The reset goes first, so that whatever is set below stands on top of it.
    pertiga_Inicializa();
    if (g_iFigurantes && g_iIntento > 1 && !g_bTutorial) BackgroundRunners_Reset();
    g_iEstadoPertiga = ESTADO_CARRERA;
    if (!g_Pertiga.selecting) g_iModoCamara1 = kCamRun;
    const int n = g_iIntento >= 1 && g_iIntento <= 3 ? g_iIntento : 3;
    // The proposal goes back into the table as well as to the bar and the score line, so Over
    // later takes its mark from the value that was shown, unless the selection changes the entry.
    const float h = Height_Proposal(*Height_Info(kPertiga), g_iSexo, n, g_Pertiga.lastConfirmed, Height());
    g_afBarHeights[n - 1] = h;
    pertiga_PonListon(h);
    Height_Format(FieldEvent_MarkLine(n), 16, h);
    FieldEvent_ShowBanner(n, true);
    if (Stadium()) Play(g_iSndJumps[SND_INTENTO1 + n - 1]);
    if (n == 1) g_pAtleta->m_fSpeed = g_pPertigaActual->m_fSpeed = 1.0f;
    g_fAgujaRadar = 0.0f;
    if (g_pRadar) g_pRadar->SetAngle(0.0f);
}

void RunState() {
    if (g_Pertiga.selecting) {
        // Zero speed holds athlete and pole still while the height is chosen; Height_SelectTick
        // gets the address of this attempt's table entry, so the choice lands where Height() reads
        // it.
        g_pAtleta->m_fSpeed = g_pPertigaActual->m_fSpeed = 0.0f;
        g_iModoCamara1 = Height_Info(kPertiga)->selectCamera;
        const int n = g_iIntento >= 1 && g_iIntento <= 3 ? g_iIntento : 3;
        // A long selection leaves no room for the vault: recording starts again.
        if (Height_SelectTick(*Height_Info(kPertiga), g_Pertiga, &g_afBarHeights[n - 1], g_pListonP, g_pSoporteP) &&
            g_iCuadroRepe > kPertigaReplayFrames - kRecordingMargin)
            g_iCuadroRepe = 0;
        return;
    }
    g_pAtleta->m_fSpeed = g_pPertigaActual->m_fSpeed = 1.0f;
    g_iModoCamara1 = kCamRun;
    if (g_pAtleta->GetFrame() == 172) {
        g_iModoCamara1 = kCamRunUp;
        g_iEstadoPertiga = ESTADO_POTENCIA;
    }
}

// Lasts a single tick, so the sound and the banner change happen once; PowerState takes over on
// the next.
void PowerStartState() {
    if (Stadium()) Play(g_iSndJumpSamples[MUESTRA_AMBIENTE]);
    FieldEvent_UpdatePower();
    g_iEstadoPertiga = ESTADO_FUERZA;
    FieldEvent_ShowBanner(g_iIntento, false);
}

void TakeOff() {
    g_iModoCamara1 = kCamTakeOff;
    for (float& s : g_pAtleta->m_fScale) s = 1.0f;
    // Power 0.5 reaches 634 when g_iSexo is 0 and 550 otherwise; zero power still gives 317 or
    // 300. Equalling the bar is enough to go on, but the knock test can still fail the vault
    // later.
    g_Pertiga.reached = g_iSexo == 0 ? (g_fFuerza + 0.5f) * 634.0f : (g_fFuerza + 0.6f) * 500.0f;
    if (g_Pertiga.reached >= BarY()) {
        // One mat is shown and the other hidden, started at the athlete's frame 345 to run in
        // step. pertiga_GrabaCuadro tells them apart by g_pColchon2's visibility.
        g_pColchon1->m_bVisible = 1;
        g_pColchon2->m_bVisible = 0;
        g_pColchon1->SetFrame(345.0f);
        g_pColchon1->m_fSpeed = 1.0f;
        return;
    }
    g_bFalta = 1;
    g_pAtleta->SetNumAnim(2, 3);
    g_pAtleta->SetFrame(345.0f);
    g_pAtleta->m_iBlendLeft = 0;
    pertiga_CambiaPertiga(g_apPertigas[PERTIGA_ERROR]);
    g_pPertigaActual->SetFrame(345.0f);
    g_iEstadoPertiga = ESTADO_FALLO;
    MarkFailed();
    g_pColchon1->m_bVisible = 0;
    g_pColchon2->m_bVisible = 1;
    g_pColchon2->SetFrame(345.0f);
    g_pColchon2->m_fSpeed = 1.0f;
    if (Stadium()) {
        Play(g_iSndJumpSamples[MUESTRA_AMBIENTE]);
        g_Sounds.StopSound(g_iSndJumpSamples[MUESTRA_PASO]);
        Play(g_iSndJumps[platform::Rand() % 2 == 1 ? SND_ABUCHEO1 : SND_ABUCHEO2]);
    }
}

void PowerState() {
    const int frame = g_pAtleta->GetFrame();
    // Power can change up to frame 344; TakeOff judges the value left at 345.
    if (frame < 345) FieldEvent_UpdatePower();
    if (frame == 345) {
        TakeOff();
        if (g_iEstadoPertiga == ESTADO_FALLO) return;
    }
    if (frame == 378) {
        Play(g_iSndJumpSamples[MUESTRA_BATIDA]);
        // The carried pole must be detached before the change, because afterwards g_pPertigaActual
        // is the planted one.
        g_pAtleta->Detach(g_pPertigaActual);
        pertiga_CambiaPertiga(g_apPertigas[PERTIGA_ANI]);
        // pertiga_CambiaPertiga puts the new pole at the athlete's place, so the fixed planting
        // spot has to be set after it.
        g_pPertigaActual->SetPosition(-3357.3203f, 5.0f, 4883.8647f);
        g_pPertigaActual->SetFrame(378.0f);
    }
    if (frame >= 388) {
        g_iEstadoPertiga = ESTADO_SUBIDA;
        if (Stadium()) {
            Play(g_iSndJumpSamples[MUESTRA_AMBIENTE]);
            g_Sounds.StopSound(g_iSndJumpSamples[MUESTRA_PASO]);
        }
        g_bOcultarRadar = 1;
    }
}

void SwingState() {
    const int frame = g_pAtleta->GetFrame();
    if (frame > 381 && !g_bFalta && Human()) Angle();
    // Last chance for the angle key: a player who has not used it by frame 393 fails here. This
    // branch drops the bar itself, since the one below is skipped in the same tick.
    if (frame == 393 && Human() && !g_bAnguloUsado) {
        Fail(393);
        pertiga_CaeListon();
    } else if (g_Pertiga.barFalling) {
        pertiga_CaeListon();
    }
    // A second touch must not call Fail again, or the turn rate would be worked out anew.
    if (pertiga_TocaListon() && !g_bFalta) Fail(frame);
    if (frame == 394) {
        g_iModoCamara1 = kCamFlight;
        g_iEstadoPertiga = ESTADO_VUELO;
    }
    if (g_bFalta && Human()) Turn();
}

void FlightState() {
    const int frame = g_pAtleta->GetFrame();
    if (g_bFalta && !g_Pertiga.failSound) {
        if (Stadium()) {
            // Draws 1, 2 and 3 pick one sound each; 0 and 4 both give SND_LAMENTO, two chances in
            // five.
            const int r = platform::Rand() % 5;
            Play(g_iSndJumps[r == 1 ? SND_ABUCHEO1 : (r == 2 ? SND_ABUCHEO2 : (r == 3 ? SND_OH : SND_LAMENTO))]);
        }
        g_Pertiga.failSound = 1;
    }
    if (frame < 400 && !g_bFalta && Human()) Angle();
    // The factor is 1/19: with 3.8 left to turn the rate is 0.2, and nineteen calls, frames 401 to
    // 419 at one frame a tick, complete it.
    if (frame == 400 && !g_bFalta) g_Pertiga.rate = (kGiro - g_pAtleta->m_fRot[0]) * 0.05263158f;
    if (frame > 400 && !g_bFalta && !g_bGiroAcabado && Human()) Turn();
    if (pertiga_TocaListon() || g_bFalta) {
        // Fail runs for the first touch only; later ticks come in through g_bFalta and keep
        // turning at the rate it set.
        if (!g_bFalta) Fail(frame);
        if (!g_bGiroAcabado && Human()) Turn();
    }
    if (g_Pertiga.barFalling) pertiga_CaeListon();
    if (frame > 420 && Human()) {
        g_bGiroAcabado = 1;
        SetPitch(0.0f);
    }
    // Has to follow the block above, which has just set the pitch to 0: frame 421 shows the final
    // angle and later frames show 0.
    if (frame == 421 && Human()) {
        SetPitch(kGiroFinal);
        if (!g_bFalta && Stadium()) Play(g_iSndJumps[SND_APLAUSO]);
    }
    if (frame == 474)
        for (CComplex2* m : {g_pPertigaActual, g_pColchon1, g_pColchon2}) m->m_fSpeed = 0.0f;
    // Stopping the athlete holds this frame, so the test below is repeated each tick until a
    // falling bar has come down to endLimit. A bar that is not falling ends the vault at once.
    if (frame == g_iFinPertiga) g_pAtleta->m_fSpeed = 0.0f;
    if (frame == g_iFinPertiga && (BarY() <= Height_Info(kPertiga)->endLimit || !g_Pertiga.barFalling)) Over();
    // Written again each tick, so a cell shown as good turns into a foul if the bar is knocked
    // late.
    if (g_bFalta)
        MarkFailed();
    else
        FieldEvent_SetCell(g_iIntento, true);
}

void FailedRunState() {
    const int frame = g_pAtleta->GetFrame();
    if (frame == 390) {
        // The fixed position comes after the change here too, for the same reason as at the plant.
        pertiga_CambiaPertiga(g_apPertigas[PERTIGA_ANIMAL]);
        g_pPertigaActual->SetPosition(-3310.4036f, 5.0f, 4882.825f);
    }
    if (frame == 471) {
        g_pAtleta->m_fSpeed = g_pPertigaActual->m_fSpeed = 0.0f;
        Over();
    }
}

void Steps() {
    if (g_Pertiga.selecting) return;
    // Each step shortens the wait by 40 ms, so a period of 400 becomes 360, then 320, and the
    // steps quicken with the run.
    g_Pertiga.stepMs += static_cast<float>(g_iTickMs);
    if (g_Pertiga.stepMs < g_Pertiga.stepPeriod) return;
    g_Sounds.StopSound(g_iSndJumpSamples[MUESTRA_PASO]);
    // From the swing on the last step is cut and no new one starts; the failed run, state 9, is
    // covered by the same test.
    if (g_iEstadoPertiga < ESTADO_SUBIDA) Play(g_iSndJumpSamples[MUESTRA_PASO]);
    g_Pertiga.stepPeriod -= kStepShorter;
    g_Pertiga.stepMs = 0.0f;
}

void RunStateStep() {
    switch (g_iEstadoPertiga) {
    case ESTADO_INICIO: StartState(); break;
    case ESTADO_CARRERA: RunState(); break;
    case ESTADO_POTENCIA: PowerStartState(); break;
    case ESTADO_FUERZA: PowerState(); break;
    case ESTADO_SUBIDA: SwingState(); break;
    case ESTADO_VUELO: FlightState(); break;
    // Over sets this state during the tick before, which can therefore still be recorded.
    case ESTADO_FINAL: g_bGrabando = 0; break;
    case ESTADO_FALLO: FailedRunState(); break;
    default: break;
    }
}

bool EndOfAttempt() {
    if (!FieldEvent_GoOnPressed()) return true;
    // The recorded length must be set before the record check looks at the buffer.
    g_iCntFrame = g_iCuadroRepe;
    FieldEvent_RecordCheck(g_aReplayPertiga);
    if (g_bRepeRecord) {
        FieldEvent_EnterViewer();
        FieldEvent_ShowRecordText();
        // The attempt number is not raised on this way out to the viewer.
        g_iCuadroRepe = 1;
        return true;
    }
    g_iModoCamara1 = kCamRun;
    ++g_iIntento;
    if (g_iIntento >= 4) {
        RetornaPrueba();
        return false;
    }
    g_iEstadoPertiga = ESTADO_INICIO;
    return true;
}

bool Live() {
    Steps();
    RunStateStep();
    if (g_iEstadoPertiga > ESTADO_CARRERA) FieldEvent_TurnNeedle();
    g_pAtleta->Advance(0.0f);
    if (g_pPertigaActual) g_pPertigaActual->Advance(0.0f);
    if (g_iEstadoPertiga == ESTADO_FINAL && !EndOfAttempt()) return false;
    if (g_bEnJuego && g_bGrabando) {
        pertiga_GrabaCuadro(g_iCuadroRepe);
        FieldEvent_NextRecordFrame();
    }
    return true;
}

// An unknown pole is stored as 0, the carried one, so the index written is one that
// pertiga_AplicaCuadro accepts.
int PoleIndex(const CComplex2* pole) {
    for (int i = 0; i < kPertigas; ++i)
        if (g_apPertigas[i] == pole) return i;
    return 0;
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

bool Looppertiga() {
    if (FieldEvent_Leave(true, Height_ResultStands(g_iEstadoPertiga, ESTADO_FINAL))) return false;
    FieldEvent_ShowPanels(g_bEnJuego != 0);
    if (Key_Pressed(kPause)) g_bPausa = !g_bPausa;
    if (g_bPausa) return true;
    // The camera moves before the tick is played, so it works from the mode and pose of the
    // previous one.
    CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
    if (g_iFigurantes) BackgroundRunners_Update();
    if (g_bEnJuego) {
        if (!Live()) return false;
    } else if (!Height_ViewerTick(pertiga_AplicaCuadro, &g_iEstadoPertiga)) {
        return false;
    }
    if (g_pRadar) g_pRadar->SetPosition(g_pAtleta->m_fPos[0], 8.0f, g_pAtleta->m_fPos[2]);
    // This also holds in the viewer, because pertiga_AplicaCuadro restores the recorded state.
    if (g_iEstadoPertiga == ESTADO_POTENCIA || g_iEstadoPertiga == ESTADO_FUERZA) {
        FieldEvent_PowerDecay();
        FieldEvent_DrawBar();
    }
    return true;
}

// --- replay frames --------------------------------------------------------------

void pertiga_GrabaCuadro(int i) {
    if (i < 0 || i >= kPertigaReplayFrames) return;
    PertigaFrame& f = g_aReplayPertiga[i];
    f.anim = static_cast<int16_t>(g_pAtleta->m_iAnim);
    f.frame = static_cast<int16_t>(g_pAtleta->GetFrame());
    f.x = g_pAtleta->m_fPos[0];
    f.y = g_pAtleta->m_fPos[1];
    f.z = g_pAtleta->m_fPos[2];
    f.rotX = g_pAtleta->m_fRot[0];
    f.state = g_iEstadoPertiga;
    f.camMode = g_iModoCamara1;
    f.barY = BarY();
    // An index is stored because a pointer would mean nothing when a replay is loaded in another
    // run.
    f.pole = PoleIndex(g_pPertigaActual);
    f.poleAnim = static_cast<int16_t>(g_pPertigaActual->m_iAnim);
    f.poleFrame = static_cast<int16_t>(g_pPertigaActual->GetFrame());
    f.poleX = g_pPertigaActual->m_fPos[0];
    f.poleY = g_pPertigaActual->m_fPos[1];
    f.poleZ = g_pPertigaActual->m_fPos[2];
    const bool second = g_pColchon2->m_bVisible != 0;
    f.matFrame = static_cast<float>((second ? g_pColchon2 : g_pColchon1)->GetFrame());
    f.mat = second ? 1 : 0;
}

// Each field is checked on its own: a bad one keeps what the models show.
void pertiga_AplicaCuadro(int i) {
    if (i < 0 || i >= kPertigaReplayFrames) return;
    const PertigaFrame& f = g_aReplayPertiga[i];
    if (f.anim >= 0 && f.anim <= 2) g_pAtleta->SetNumAnim(f.anim, 3);
    g_pAtleta->SetFrame(static_cast<float>(f.frame));
    g_pAtleta->m_iBlendLeft = 0;
    if (Finite(f.x)) g_pAtleta->m_fPos[0] = f.x;
    if (Finite(f.y)) g_pAtleta->m_fPos[1] = f.y;
    if (Finite(f.z)) g_pAtleta->m_fPos[2] = f.z;
    if (Finite(f.rotX)) SetPitch(f.rotX);
    // The pole is chosen first, since the lines below write through g_pPertigaActual and replace
    // the frame and place the change gave it.
    if (f.pole >= 0 && f.pole < kPertigas) pertiga_CambiaPertiga(g_apPertigas[f.pole]);
    if (f.poleAnim == 0) g_pPertigaActual->SetNumAnim(0, 3);
    g_pPertigaActual->SetFrame(static_cast<float>(f.poleFrame));
    g_pPertigaActual->m_iBlendLeft = 0;
    // The pole's place is taken whole or not at all, while the athlete's coordinates are accepted
    // one by one.
    if (Finite(f.poleX) && Finite(f.poleY) && Finite(f.poleZ))
        g_pPertigaActual->SetPosition(f.poleX, f.poleY, f.poleZ);
    if ((f.state >= 0 && f.state <= ESTADO_FINAL) || f.state == ESTADO_FALLO) g_iEstadoPertiga = f.state;
    if (f.camMode >= 0 && f.camMode <= 64) g_iModoCamara1 = f.camMode;
    if (Finite(f.barY)) pertiga_PonListon(f.barY);
    if (f.mat == 0 || f.mat == 1) {
        g_pColchon1->m_bVisible = f.mat ? 0 : 1;
        g_pColchon2->m_bVisible = f.mat ? 1 : 0;
        if (Finite(f.matFrame)) (f.mat ? g_pColchon2 : g_pColchon1)->SetFrame(f.matFrame);
    }
}

// Refuses no frame: pertiga_AplicaCuadro tests values as it applies them, so a bad coordinate
// costs that coordinate and not the whole replay.
bool pertiga_CompruebaCuadro(void*) { return true; }
