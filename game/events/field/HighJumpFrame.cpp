// The high jump's attempt frame: bar selection, run-up, power, take-off,
// the arch over the bar with the knock test, the landing, recording and the
// replay viewer.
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
#include "game/events/field/HighJump.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/models/BackgroundRunners.h"
#include "platform/random.h"

namespace {

// Plays one tick of the high jump, either live or from a recording. The live path steps a state
// machine through start, run-up, power, jump and end, and most changes hang on the frame number of
// the athlete's animation, not on elapsed time. In the flight, the power and angle alter the
// athlete's scale, pitch and height on top of the animation, while the bones are tested against
// the bar. Once the height is confirmed, ticks are recorded into g_aReplayAltura, and the viewer
// puts them back on the models through altura_AplicaCuadro.
enum { ESTADO_INICIO = 0, ESTADO_CARRERA = 2, ESTADO_POTENCIA = 3, ESTADO_FUERZA = 4, ESTADO_SALTO = 6,
       ESTADO_FINAL = 7 };
// The jump bank's sounds (EventSounds.cpp order) and samples.
enum { SND_INTENTO1 = 0, SND_ABUCHEO1 = 6, SND_ABUCHEO2 = 7, SND_OH = 13, SND_LAMENTO = 19, SND_APLAUSO = 20 };
enum { MUESTRA_PUBLICO = 0, MUESTRA_AMBIENTE = 1, MUESTRA_PASO = 2, MUESTRA_BATIDA = 5 };

constexpr int kPause = 11;
constexpr int kCamRun = 44, kCamCpu = 45, kCamPower = 42;
// Three quarters of pi, 135 degrees, the pitch at which Climb stops.
constexpr float kArco = 2.3562f;
constexpr float kTutorialBar = 200.0f;
constexpr float kPauseMs = 3000.0f;
constexpr float kStepShorter = 40.0f;

bool Stadium() { return g_estadio > 0; }
void Play(int handle, int loop = 0) { g_Sounds.PlaySound(handle, loop); }
bool Human() { return !g_bUseCpu; }
int RunCamera() { return g_bUseCpu || g_bTutorial ? kCamCpu : kCamRun; }
float BarY() { return g_pListonAltura ? g_pListonAltura->m_fPos[1] : 0.0f; }

// Changes the x rotation alone; the heading and the third angle are passed back as they were.
void SetPitch(float x) { g_pAtleta->SetRotation(x, g_pAtleta->m_fRot[1], g_pAtleta->m_fRot[2]); }

void StartState() {
    if (!Stadium())
        Play(g_iSndJumpSamples[MUESTRA_AMBIENTE], 1);
    else
        Play(g_iSndJumpSamples[MUESTRA_PUBLICO]);
    // Comes before the rest because it decides whether this attempt has a height selection, and
    // resets the camera that the lines below may change.
    altura_Inicializa();
    if (g_iFigurantes && g_iIntento > 1 && !g_bTutorial) BackgroundRunners_Reset();
    g_iEstadoAltura = ESTADO_CARRERA;
    if (!g_Altura.selecting) g_iModoCamara1 = RunCamera();
    const int n = g_iIntento;
    float h = altura_Altura();
    // The proposal is written back to g_afBarHeights, so the bar, the mark line and the final
    // result all work from one number. The tutorial overrides it with 200 cm.
    h = Height_Proposal(*Height_Info(kAltura), g_iSexo, n, g_Altura.lastConfirmed, h);
    if (g_bTutorial) h = kTutorialBar;
    if (n >= 1 && n <= 3) g_afBarHeights[n - 1] = h;
    altura_PonListon(h);
    Height_Format(FieldEvent_MarkLine(n), 16, h);
    if (!g_bTutorial) FieldEvent_ShowBanner(n, true);
    // Attempt 3 gives sound 0 + 2 % 3 = 2. The tutorial starts at attempt 3, so it stays silent
    // here.
    if (Stadium() && (n == 1 || !g_bTutorial)) Play(g_iSndJumps[SND_INTENTO1 + (n - 1) % 3]);
    g_fAgujaRadar = 0.0f;
    if (g_pRadar) g_pRadar->SetAngle(0.0f);
    g_iCuadroRepe = 0;
}

void RunState() {
    if (g_Altura.selecting) {
        // Holds the athlete still while the height is chosen; the return below keeps the run-up's
        // frame test from being reached.
        g_pAtleta->m_fSpeed = 0.0f;
        g_iModoCamara1 = Height_Info(kAltura)->selectCamera;
        const int n = g_iIntento >= 1 && g_iIntento <= 3 ? g_iIntento : 3;
        // Recording begins on the confirm, so the time spent choosing is not in the replay.
        if (Height_SelectTick(*Height_Info(kAltura), g_Altura, &g_afBarHeights[n - 1], g_pListonAltura, g_pSoporteAltura))
            g_bGrabando = 1;
        return;
    }
    g_pAtleta->m_fSpeed = 1.0f;
    g_iModoCamara1 = RunCamera();
    if (g_pAtleta->GetFrame() > 233) {
        g_iEstadoAltura = ESTADO_POTENCIA;
        g_iModoCamara1 = kCamPower;
    }
}

// Lasts a single tick: it takes the first power reading, hides the attempt banner and hands over
// to PowerState.
void PowerStartState() {
    if (Stadium()) Play(g_iSndJumpSamples[MUESTRA_AMBIENTE]);
    FieldEvent_UpdatePower();
    g_iEstadoAltura = ESTADO_FUERZA;
    FieldEvent_ShowBanner(g_iIntento, false);
}

void PowerState() {
    const int frame = g_pAtleta->GetFrame();
    // The power is read up to frame 346, frames 347 to 352 only wait, and the jump begins from
    // 353. Loopaltura goes on calling the power decay during that wait.
    if (frame < 347) FieldEvent_UpdatePower();
    if (frame <= 352) return;
    g_iEstadoAltura = ESTADO_SALTO;
    g_bOcultarRadar = 1;
    if (Stadium()) {
        Play(g_iSndJumpSamples[MUESTRA_AMBIENTE]);
        g_Sounds.StopSound(g_iSndJumpSamples[MUESTRA_PASO]);
    }
}

// More than a foul: a take-off that is too low sets g_bFalta alone, and its bar drops only if a
// bone then touches it.
void Fail() {
    g_Altura.barFalling = 1;
    g_bFalta = 1;
}

// The height correction at frame 368: the pelvis of frame 199 at full
// size against the take-off's scale, a third of it a tick after 385.
void HeightCorrection() {
    const int base = g_Altura.bones[0];
    float x, y1, y2, z;
    // The y scale is 1 only for the first reading and is put back before the second, so the
    // difference is what the stretch does to the bone's height. With y1 = 90 and y2 = 105 the
    // correction is -5, which lowers the athlete.
    const float sy = g_pAtleta->m_fScale[1];
    g_pAtleta->m_fScale[1] = 1.0f;
    g_pAtleta->GetSubObjPos(base, 199, &x, &y1, &z, nullptr, nullptr, nullptr);
    g_pAtleta->m_fScale[1] = sy;
    g_pAtleta->GetSubObjPos(base, 199, &x, &y2, &z, nullptr, nullptr, nullptr);
    g_Altura.correction = (y1 - y2) * 0.33333334f;
}

void Climb() {
    float x = g_pAtleta->m_fRot[0] + g_Altura.rate;
    if (x > kArco) x = kArco;
    SetPitch(x);
}

void EndAttempt() {
    g_iEstadoAltura = ESTADO_FINAL;
    // A foul scores 0; otherwise the bar's centimetres become metres, so 200 gives 2.0.
    FieldEvent_SetMark(g_iIntento, g_bFalta ? 0.0f : altura_Altura() * 0.01f);
    if (!g_bRed && !g_bSplit && !g_bTutorial) FieldEvent_ShowResults();
}

void JumpState() {
    const int frame = g_pAtleta->GetFrame();
    const float bar = BarY();
    // Plays once per attempt. The test stands before the foul checks, so the sound follows on the
    // tick after the foul.
    if (g_bFalta && !g_Altura.failSound) {
        if (Stadium()) {
            // Results 0 and 4 both give SND_LAMENTO, so it comes up twice as often as each of the
            // other three.
            const int r = platform::Rand() % 5;
            Play(g_iSndJumps[r == 1 ? SND_ABUCHEO1 : (r == 2 ? SND_ABUCHEO2 : (r == 3 ? SND_OH : SND_LAMENTO))]);
        }
        g_Altura.failSound = 1;
    }
    if (frame == 357 && Human()) {
        // A power of 0.2 reaches (0.2 + 0.6) * 280 = 224 cm. The next scale is 224 / 220, about
        // 1.018, so a stronger jump stretches the athlete; with the bar at 230 this take-off is
        // already a foul.
        g_Altura.reached = (g_fFuerza + 0.6f) * 280.0f;
        g_pAtleta->m_fScale[0] = g_pAtleta->m_fScale[2] = 1.0f;
        g_pAtleta->m_fScale[1] = g_Altura.reached * 0.0045454544f;
        if (g_Altura.reached < bar) g_bFalta = 1;
        Play(g_iSndJumpSamples[MUESTRA_BATIDA]);
    }
    // A take-off that was too low is already a foul, yet it may still knock the bar. A foul by an
    // athlete who reached high enough came from an earlier knock and is not handled again.
    if (altura_TocaListon() && Human() && (!g_bFalta || g_Altura.reached < bar)) {
        Fail();
        g_Altura.rate = (kArco - g_pAtleta->m_fRot[0]) / (158.0f - static_cast<float>(frame));
    }
    // Up to frame 377 the pitch is set afresh from g_fAngulo each tick of a valid jump, so what
    // Climb adds from frame 369 starts to build up only at 378.
    if (frame < 378 && !g_bFalta && Human()) {
        FieldEvent_UpdateAngle();
        SetPitch(g_fAngulo);
    }
    // A fifteenth of the way left to kArco, using the pitch just set above. From 0.8562 it is
    // (2.3562 - 0.8562) / 15 = 0.1 a tick.
    if (frame == 368 && !g_bFalta && Human()) g_Altura.rate = (kArco - g_pAtleta->m_fRot[0]) * 0.06666667f;
    if (frame > 383 && Human()) SetPitch(0.0f);
    // Must come after the take-off at frame 357, since it measures the scale set there.
    if (frame == 368 && Human()) HeightCorrection();
    if (frame > 385 && Human()) g_pAtleta->m_fPos[1] += g_Altura.correction;
    if (frame >= 369 && frame <= 383 && Human()) Climb();
    if (g_Altura.barFalling) altura_CaeListon();
    if (frame == 424) g_pAtleta->m_fSpeed = 0.0f;
    // Swaps the static mat for the animated one and starts it from its first frame.
    if (frame == 382) {
        g_pColchonAni->m_bVisible = 1;
        g_pColchon->m_bVisible = 0;
        g_pColchonAni->SetFrame(0.0f);
        g_pColchonAni->m_fSpeed = 1.0f;
        if (!g_bFalta && Stadium()) Play(g_iSndJumps[SND_APLAUSO]);
    }
    // The speed set to 0 above holds the animation at 424, so this test repeats until a falling
    // bar is down to endLimit. A bar that is not falling ends the attempt at once.
    if (frame == 424 && (BarY() <= Height_Info(kAltura)->endLimit || !g_Altura.barFalling)) EndAttempt();
    // Rewritten on each tick of the jump, so a late knock still turns a good cell into a foul.
    if (g_bFalta) {
        FieldEvent_MarkFoul(g_iIntento);
    } else {
        FieldEvent_SetCell(g_iIntento, true);
    }
}

// The run-up's step sound quickens each step (the tick's period, not the
// wall time: the first tick carries the loading time).
void Steps() {
    if (g_Altura.selecting) return;
    g_Altura.stepMs += static_cast<float>(g_iTickMs);
    if (g_Altura.stepMs < g_Altura.stepPeriod) return;
    g_Sounds.StopSound(g_iSndJumpSamples[MUESTRA_PASO]);
    if (g_iEstadoAltura < ESTADO_SALTO) Play(g_iSndJumpSamples[MUESTRA_PASO]);
    // The period goes 1000, 960, 920 ms and so on; altura_Inicializa puts it back to 1000. Any
    // time beyond the period is dropped, not carried over.
    g_Altura.stepPeriod -= kStepShorter;
    g_Altura.stepMs = 0.0f;
}

void RunStateStep() {
    switch (g_iEstadoAltura) {
    case ESTADO_INICIO: StartState(); break;
    case ESTADO_CARRERA: RunState(); break;
    case ESTADO_POTENCIA: PowerStartState(); break;
    case ESTADO_FUERZA: PowerState(); break;
    case ESTADO_SALTO: JumpState(); break;
    case ESTADO_FINAL:
        g_bGrabando = 0;
        // Holds the mat on its last frame, 58 of 0 to 58.
        if (g_pColchonAni->GetFrame() == 58) g_pColchonAni->m_fSpeed = 0.0f;
        break;
    default: break;
    }
}

// The end of an attempt (state 7); false when the event left.
bool EndOfAttempt() {
    if (!FieldEvent_GoOnPressed()) return true;
    // The recording's length is saved before g_iCuadroRepe becomes the viewer's position.
    g_iCntFrame = g_iCuadroRepe;
    FieldEvent_RecordCheck(g_aReplayAltura);
    // A record is replayed first. The attempt number is not raised on this path, as leaving the
    // viewer starts the next attempt.
    if (g_bRepeRecord) {
        FieldEvent_EnterViewer();
        FieldEvent_ShowRecordText();
        g_iCuadroRepe = 1;
        return true;
    }
    g_iModoCamara1 = g_bUseCpu ? kCamCpu : kCamRun;
    ++g_iIntento;
    if (g_iIntento >= 4) {
        RetornaPrueba();
        return false;
    }
    g_iEstadoAltura = ESTADO_INICIO;
    return true;
}

bool Live() {
    Steps();
    // The state acts on the frame reached last tick; only then does the athlete advance, and the
    // recording below stores the advanced pose.
    RunStateStep();
    if (g_iEstadoAltura > ESTADO_CARRERA) FieldEvent_TurnNeedle();
    g_pAtleta->Advance(0.0f);
    if (g_iEstadoAltura == ESTADO_FINAL && !EndOfAttempt()) return false;
    // Checked after EndOfAttempt, which may have opened the viewer whose frames must not be
    // overwritten.
    if (g_bEnJuego && g_bGrabando) {
        altura_GrabaCuadro(g_iCuadroRepe);
        FieldEvent_NextRecordFrame();
    }
    return true;
}

// The tutorial's caption pause, counted by the tick's period.
void TutorialPause() {
    CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
    // With 40 ms ticks, 74 of them count up to 2960 and the 75th ends the pause.
    if (g_fCaptionPause + static_cast<float>(g_iTickMs) < kPauseMs) {
        g_fCaptionPause += static_cast<float>(g_iTickMs);
        return;
    }
    g_bPausa = 0;
    g_fCaptionPause = 0.0f;
}

}  // namespace

// One tick of the event; false means it has been left. Leaving is checked before the pause, so it
// also works while paused.
bool Loopaltura() {
    if (FieldEvent_Leave(true, Height_ResultStands(g_iEstadoAltura, ESTADO_FINAL))) return false;
    FieldEvent_ShowPanels(g_bEnJuego && !g_bTutorial);
    // The tutorial ignores the pause key, because its pauses end by TutorialPause's count.
    if (!g_bTutorial && Key_Pressed(kPause)) g_bPausa = !g_bPausa;
    if (g_bPausa) {
        if (g_bTutorial) {
            TutorialPause();
            actualiza_cuadro_texto();
        }
        return true;
    }
    CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
    if (g_iFigurantes) BackgroundRunners_Update();
    if (g_bEnJuego) {
        // After a false the event is over, so the athlete used further down must not be touched.
        if (!Live()) return false;
    } else if (!Height_ViewerTick(altura_AplicaCuadro, &g_iEstadoAltura)) {
        return false;
    }
    if (g_pRadar) {
        g_pRadar->SetPosition(g_pAtleta->m_fPos[0], 8.0f, g_pAtleta->m_fPos[2]);
        g_pRadar->SetBaseAngle(g_pAtleta->m_fRot[1]);
    }
    // Holds in the viewer too, since altura_AplicaCuadro restores the recorded state.
    if (g_iEstadoAltura == ESTADO_POTENCIA || g_iEstadoAltura == ESTADO_FUERZA) {
        FieldEvent_PowerDecay();
        FieldEvent_DrawBar();
    }
    if (g_bTutorial) actualiza_cuadro_texto();
    return true;
}

// --- replay frames --------------------------------------------------------------

void altura_GrabaCuadro(int i) {
    // Ticks past the 2500 the array holds are dropped, not wrapped round.
    if (i < 0 || i >= kAlturaReplayFrames) return;
    AlturaFrame& f = g_aReplayAltura[i];
    f.anim = static_cast<int16_t>(g_pAtleta->m_iAnim);
    f.frame = static_cast<int16_t>(g_pAtleta->GetFrame());
    f.x = g_pAtleta->m_fPos[0];
    f.z = g_pAtleta->m_fPos[2];
    f.y = g_pAtleta->m_fPos[1];
    f.state = g_iEstadoAltura;
    f.camMode = g_iModoCamara1;
    f.barY = BarY();
    f.matFrame = static_cast<float>(g_pColchonAni->GetFrame());
    f.matShown = g_pColchonAni->m_bVisible ? 1 : 0;
}

namespace {

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// Each field is checked on its own: a bad one keeps what the models show.
void altura_AplicaCuadro(int i) {
    if (i < 0 || i >= kAlturaReplayFrames) return;
    const AlturaFrame& f = g_aReplayAltura[i];
    if (f.anim == 0 || f.anim == 1) g_pAtleta->SetNumAnim(f.anim, 3);
    g_pAtleta->SetFrame(static_cast<float>(f.frame));
    // Each recorded frame stands by itself, so no blend is left over from the animation change.
    g_pAtleta->m_iBlendLeft = 0;
    if (Finite(f.x)) g_pAtleta->m_fPos[0] = f.x;
    if (Finite(f.z)) g_pAtleta->m_fPos[2] = f.z;
    if (Finite(f.y)) g_pAtleta->m_fPos[1] = f.y;
    if (f.state >= 0 && f.state <= ESTADO_FINAL) g_iEstadoAltura = f.state;
    // A camera mode outside 0 to 64 leaves the present camera in use.
    if (f.camMode >= 0 && f.camMode <= 64) g_iModoCamara1 = f.camMode;
    if (Finite(f.barY)) altura_PonListon(f.barY);
    if (f.matShown == 0 || f.matShown == 1) {
        // One flag drives both mats in opposite ways, so exactly one is visible.
        g_pColchon->m_bVisible = f.matShown ? 0 : 1;
        g_pColchonAni->m_bVisible = f.matShown ? 1 : 0;
    }
    if (Finite(f.matFrame)) g_pColchonAni->SetFrame(f.matFrame);
    g_pColchonAni->m_iBlendLeft = 0;
}

// Turns no frame away; altura_AplicaCuadro filters the values field by field when it shows them.
bool altura_CompruebaCuadro(void*) { return true; }
