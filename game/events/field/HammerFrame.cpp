// The hammer's attempt frame: turns, the release window and the release,
// the flight with the cage, the measurement, recording and the viewer.
#include <cmath>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldFlow.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/events/field/FieldReplay.h"
#include "game/events/field/Hammer.h"
#include "game/events/field/ThrowFlight.h"
#include "game/events/field/ThrowFrame.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/gauges/Radar.h"

namespace {

// These numbers are stored in replay frames, and martillo_CompruebaCuadro accepts 0 to 7.
// Renumbering them would change what existing recordings show.
enum { ESTADO_INICIO = 0, ESTADO_PREPARA = 2, ESTADO_GIROS = 3, ESTADO_VENTANA = 4, ESTADO_VUELO = 5,
       ESTADO_MIDE = 6, ESTADO_FINAL = 7 };

constexpr int kPause = 11;
// The start mode and its position are repeated in Hammer.cpp for martillo_Inicializa, so a change
// has to be made in both places.
constexpr int kCamStart = 25, kCamRelease = 26, kCamChase = 21, kCamOfficial = 43;
const float kCamStartPos[3] = {-6797.2065f, 131.14197f, -265.60507f};
// About 22.5 degrees, the fixed angle a foul flies at.
constexpr float kFoulAngle = 0.3926875f;
constexpr float kOfficialReach = 45.0f;
constexpr float kDriftMs = 6800.0f;
constexpr float kOfficialFrom = 2000.0f;
constexpr float kLongThrow = 7400.0f;
// Radians per tick: 6.283 / 0.06283 = 100 ticks for a full turn.
constexpr float kSpin = 0.06283f;

// The camera mode is tested before the state, so the official is followed even while measuring.
// Recorded frames hold 21 in place of 43, so on playback the same moment follows the flying
// hammer.
CComplex2* Target() {
    if (g_iModoCamara1 == kCamOfficial) return g_pJuez;
    if (g_iEstadoMartillo == ESTADO_VUELO || g_iEstadoMartillo == ESTADO_MIDE) return g_pMartilloVuelo;
    return g_pAtleta;
}

void CameraToStart() {
    g_iModoCamara1 = kCamStart;
    g_Camara.SetPosition(kCamStartPos[0], kCamStartPos[1], kCamStartPos[2]);
}

// Lasts a single tick, as it moves on to the preparation itself.
void StartState() {
    if (Throw_Stadium())
        Throw_Play(g_iSndThrowSamples[MUESTRA_PUBLICO]);
    else
        Throw_Play(g_iSndThrowSamples[MUESTRA_AMBIENTE], 1);
    g_pAtleta->SetNumAnim(1, 3);
    FieldEvent_ResetCamera();
    g_iCuadroRepe = 0;
    g_bJaula = 0;
    g_bFalta = 0;
    if (g_pDiana) g_pDiana->SetVisible(0);
    // Attempt 1 was already placed by Initmartillo and needs only speeds and camera. Later
    // attempts need the full reset.
    if (g_iIntento == 1) {
        g_pAtleta->m_fSpeed = g_pMartilloMano->m_fSpeed = 1.0f;
        CameraToStart();
    } else {
        martillo_Inicializa();
    }
    g_iEstadoMartillo = ESTADO_PREPARA;
    Throw_AttemptCalls();
}

// The preparation, turns and window are stretches of one athlete move, told apart by its frame: up
// to 163, up to 287 and up to 356. The move then runs on to 408 during the flight.
void PrepareState() {
    g_pMartilloMano->SetNumAnim(1, 3);
    g_pAtleta->m_fSpeed = g_pMartilloMano->m_fSpeed = 1.0f;
    if (g_pAtleta->GetFrame() < 163) return;
    g_iEstadoMartillo = ESTADO_GIROS;
    if (Throw_Stadium()) Throw_Play(g_iSndThrowSamples[MUESTRA_AMBIENTE], 1);
    CameraToStart();
    FieldEvent_ShowBanner(g_iIntento, false);
}

// Power is taken before the frame test, so the tick that reaches frame 287 still counts. That tick
// has no needle turn or decay, because Live and Loopmartillo test the state after it has changed.
void TurnsState() {
    FieldEvent_UpdatePower();
    if (g_pAtleta->GetFrame() < 287) return;
    g_iEstadoMartillo = ESTADO_VENTANA;
    if (g_pRadar) g_pRadar->Show(false);
    if (g_pDiana) g_pDiana->SetVisible(1);
}

// The hammer leaves the hands: the flight's start, judged by the head's
// heading (a release without the angle control is always a foul).
void Release() {
    g_fDireccion = Throw_HeadHeading();
    Throw_Play(g_iSndThrowSamples[MUESTRA_SUELTA]);
    g_pMartilloMano->m_bVisible = 0;
    // The position of the hand bone becomes the fixed origin from which martillo_PasoVuelo works
    // out the whole flight.
    g_pAtleta->GetSubObjMatrixPos(g_iHuesoMano, &g_fSalidaX, &g_fSalidaY, &g_fSalidaZ);
    g_pMartilloVuelo->SetPosition(g_fSalidaX, g_fSalidaY, g_fSalidaZ);
    g_pMartilloVuelo->m_bVisible = 1;
    g_pMartilloVuelo->m_fRot[1] = g_pAtleta->m_fRot[1];
    g_fAnguloSalida = g_fAngulo;
    g_fTiempoVuelo = 0.0f;
    g_iTicksVuelo = 0;
    g_fDistancia = 0.0f;
    // A power of 50 gives 50 * 10 + 300 = 800.
    g_fVelSalida = g_fFuerza * 10.0f + 300.0f;
    g_fInclinacion = g_pAtleta->m_fRot[0];
    g_iEstadoMartillo = ESTADO_VUELO;
    g_fSueltaX = g_pAtleta->m_fPos[0];
    g_fSueltaY = g_pAtleta->m_fPos[1];
    g_fSueltaZ = g_pAtleta->m_fPos[2];
    g_iModoCamara1 = kCamRelease;
    if (g_bLanzado && Hammer_ValidHeading(g_fDireccion)) {
        // Strong means more than 5/7 of the maximum power and an angle between 30 and 60 degrees.
        // It only selects the sound.
        const bool strong =
            g_fFuerza > g_fMaxFuerza * 0.71428573f && g_fAnguloSalida > 0.5235988f && g_fAnguloSalida < 1.0471976f;
        if (Throw_Stadium()) Throw_Play(g_iSndThrows[strong ? SND_FUERTE : SND_NORMAL]);
        FieldEvent_SetCell(g_iIntento, true);
        return;
    }
    // Reached without a let-go or with a heading outside the sector. The angle and speed set above
    // are overwritten, with only half the power counting: 50 gives 50 * 0.5 * 10 + 300 = 550.
    FieldEvent_MarkFoul(g_iIntento);
    Throw_FoulCall();
    g_fAnguloSalida = kFoulAngle;
    g_fVelSalida = g_fFuerza * 0.5f * 10.0f + 300.0f;
}

void WindowState() {
    float c, s;
    const float h = Throw_HeadHeading(&c, &s);
    if (g_pDiana) {
        // The arrow stands 120 units from the athlete along the head's heading. The sine is
        // subtracted because z runs against it: a cosine of 1 and a sine of 0 put it 120 further
        // along x.
        g_pDiana->SetPos(g_pAtleta->m_fPos[0] + 120.0f * c, 5.0f, g_pAtleta->m_fPos[2] - 120.0f * s);
        g_pDiana->SetAngles(-1.5707964f, 0.0f, h - 3.1415f);
    }
    martillo_Angulo();
    // martillo_Angulo may have released the hammer just now and changed the state. Without the
    // state test, letting go at frame 356 or later would release it twice in one tick.
    if (g_iEstadoMartillo == ESTADO_VENTANA && g_pAtleta->GetFrame() >= 356) {
        Release();
        if (g_pDiana) g_pDiana->SetVisible(0);
    }
}

// Called while flying and while measuring, because the hammer can land before the athlete's move
// is over.
void AthleteStops() {
    if (g_pAtleta->GetFrame() != 408) return;
    // Stepping on to 409 makes this happen once. Left on 408 with no speed, the test would match
    // on each tick and keep forcing the chase camera over the official's view.
    g_pAtleta->SetFrame(409.0f);
    g_pAtleta->m_fSpeed = 0.0f;
    g_iModoCamara1 = kCamChase;
}

// The fallen hammer: stopped at its frame 69, recording over at its frame 10.
void HammerDown() {
    Throw_HideSplashes();
    if (g_pMartilloVuelo->GetFrame() >= 69) g_pMartilloVuelo->m_fSpeed = 0.0f;
    if (g_pMartilloVuelo->GetFrame() >= 10) g_bGrabando = 0;
}

// The cage is tested after the move, against the distance just computed. A hit therefore holds the
// hammer from the following tick on.
void FlightState() {
    AthleteStops();
    martillo_Vuelo();
    if (g_pMartilloVuelo->GetFrame() == 69) g_pMartilloVuelo->m_fSpeed = 0.0f;
    martillo_Jaula();
}

void MeasureState() {
    AthleteStops();
    HammerDown();
    Throw_Official(kOfficialReach);
    if (Throw_Board()) g_iEstadoMartillo = ESTADO_FINAL;
}

// Attempt over or record replay: back to the start of the next attempt.
void BackToStart() {
    g_iEstadoMartillo = ESTADO_INICIO;
    for (CBitmap3D* s : {g_pArena1, g_pArena2})
        if (s) s->SetVisible(0);
    g_pMartilloVuelo->m_fSpeed = 0.0f;
    g_pMartilloMano->SetFrame(0.0f);
    g_pAtleta->SetFrame(0.0f);
    // martillo_Inicializa derives the start position from the athlete's scale, so it has to be 1
    // again before the next attempt.
    for (CComplex2* m : {g_pAtleta, g_pMartilloVuelo, g_pMartilloMano}) m->m_fRootScale = 1.0f;
    g_pMartilloMano->m_fSpeed = 0.0f;
}

// False means that the event is over, and Live and Loopmartillo pass it on. True covers an attempt
// still running, a record replay and a new attempt.
bool EndOfAttempt() {
    if (!Throw_AttemptOver(g_iEstadoMartillo == ESTADO_FINAL, g_aReplayMartillo)) return true;
    // While the record is being replayed the attempt number must not advance.
    if (g_bRepeRecord) {
        if (g_pDiana) g_pDiana->SetVisible(0);
        return true;
    }
    ++g_iIntento;
    CameraToStart();
    // The number has already been raised, so 4 means that three attempts are done.
    if (g_iIntento == 4) {
        RetornaPrueba();
        return false;
    }
    BackToStart();
    return true;
}

void RunState() {
    switch (g_iEstadoMartillo) {
    case ESTADO_INICIO:
        StartState();
        break;
    case ESTADO_PREPARA:
        PrepareState();
        break;
    case ESTADO_GIROS:
        TurnsState();
        break;
    case ESTADO_VENTANA:
        WindowState();
        break;
    case ESTADO_VUELO:
        FlightState();
        break;
    case ESTADO_MIDE:
        MeasureState();
        break;
    case ESTADO_FINAL:
        HammerDown();
        g_iCamaraAnimFinal = WinLoseAnim_Camera(g_pAtleta);
        break;
    default:
        break;
    }
    // Land sets the phase time to zero, so the camera drift ends 6800 ms after landing.
    if ((g_iEstadoMartillo == ESTADO_MIDE || g_iEstadoMartillo == ESTADO_FINAL) && g_fTiempoFase >= kDriftMs)
        g_bDerivaCamara = 0;
}

// The state runs first, then the athlete's pose advances, and the frame is recorded last, so a
// recording holds the result of the tick. Nothing is recorded on the tick that ends the event.
bool Live() {
    RunState();
    if (g_iEstadoMartillo == ESTADO_GIROS) FieldEvent_TurnNeedle();
    g_pAtleta->Advance(0.0f);
    if ((g_iEstadoMartillo == ESTADO_MIDE || g_iEstadoMartillo == ESTADO_FINAL) && !EndOfAttempt()) return false;
    if (g_bGrabando) {
        martillo_GrabaCuadro(g_iCuadroRepe);
        FieldEvent_NextRecordFrame();
    }
    return true;
}

bool Viewer() {
    // The frame is applied before the camera update because it sets the mode and the state that
    // Target reads.
    martillo_AplicaCuadro(g_iCuadroRepe);
    CameraDirector_Update(&g_Camara, g_iModoCamara1, Target());
    if (FieldEvent_ViewerControls() != VIEWER_SALIR) return true;
    if (FieldEvent_LeaveViewer()) return false;
    CameraToStart();
    FieldEvent_ResetCamera();
    BackToStart();
    // BackToStart rewinds the athlete and the hammer in the hands but only stops the flying one,
    // so its frame is reset here.
    g_pMartilloVuelo->SetFrame(0.0f);
    return true;
}

// True only on the third attempt of a live event, once the hammer has landed or play has given way
// to the viewer.
bool ResultStands() {
    if (g_iIntento != 3 || g_bRepeticion) return false;
    return !g_bEnJuego || g_iEstadoMartillo == ESTADO_MIDE || g_iEstadoMartillo == ESTADO_FINAL;
}

}  // namespace

// One tick; false ends the event. Leaving is handled before the pause test, so it also works while
// paused.
bool Loopmartillo() {
    if (FieldEvent_Leave(true, ResultStands())) return false;
    FieldEvent_ShowPanels(g_bEnJuego && g_iEstadoMartillo != ESTADO_FINAL);
    if (Key_Pressed(kPause) && g_iEstadoMartillo != ESTADO_FINAL) g_bPausa = !g_bPausa;
    if (g_bPausa) return true;
    // In play the camera follows the pose of the previous tick, since Live runs afterwards. The
    // viewer updates it once more after applying its frame.
    CameraDirector_Update(&g_Camara, g_iModoCamara1, Target());
    if (g_bEnJuego) {
        if (!Live()) return false;
    } else if (!Viewer()) {
        return false;
    }
    if (g_pRadar) g_pRadar->SetPosition(g_pAtleta->m_fPos[0], g_pAtleta->m_fPos[1] + 5.0f, g_pAtleta->m_fPos[2]);
    if (g_iEstadoMartillo == ESTADO_GIROS) FieldEvent_PowerDecay();
    // While measuring, MeasureState drives the official through Throw_Official, so he does not
    // watch the hammers then.
    if (g_iEstadoMartillo != ESTADO_MIDE) {
        CComplex2* const models[2] = {g_pMartilloVuelo, g_pMartilloMano};
        Throw_OfficialLooks(models, 2);
    }
    return true;
}

void martillo_Angulo() {
    if (!Throw_AngleLetGo()) return;
    // Has to be set before Release, which treats a clear flag as a foul.
    g_bLanzado = 1;
    Release();
}

// The step is the whole path since the release, not an increment, because it is added to the
// release point. With heading 0, inclination 0 and a step of 20, b is -2000: z ends about 2000
// below the release point and x hardly changes. After a cage hit x and z stay as they are.
void martillo_PasoVuelo(float step) {
    if (g_bJaula) return;
    const float b = -100.0f * step * std::cos(g_fInclinacion);
    g_pMartilloVuelo->m_fPos[0] = std::cos(g_fDireccion + 1.57f) * b + g_fSalidaX;
    g_pMartilloVuelo->m_fPos[2] = std::sin(g_fDireccion + 1.57f) * b + g_fSalidaZ;
}

void martillo_PonMarcaArena() {
    if (!g_pArena1) return;
    g_pArena1->SetPos(g_pMartilloVuelo->m_fPos[0], g_pMartilloVuelo->m_fPos[1], g_pMartilloVuelo->m_fPos[2]);
    g_pArena1->SetFrame(0.0f);
    g_pArena1->SetVisible(1);
}

void martillo_Jaula() {
    if (!Hammer_HitsCage(g_bFalta != 0, g_fDistancia, g_fDireccion)) return;
    // The test runs on each flight tick, so the flag keeps the sound to the first hit.
    if (!g_bJaula) Throw_Play(g_iSndThrowSamples[MUESTRA_JAULA]);
    g_bJaula = 1;
}

namespace {

// Runs once per throw, as it moves the state on to measuring. The mark position and the hammer's
// height must already be set.
void Land() {
    g_pMartilloVuelo->SetNumAnim(1, 3);
    g_pMartilloVuelo->m_fSpeed = 1.0f;
    martillo_PonMarcaArena();
    g_iEstadoMartillo = ESTADO_MIDE;
    g_fTiempoFase = 0.0f;
    // From 2000 up the official stands short of the mark and faces it: a mark at (1000, 500) puts
    // him at (700, 300). Nearer throws hide him and leave the camera as it is.
    if (g_fDistancia >= kOfficialFrom) {
        g_pJuez->m_bVisible = 1;
        g_pJuez->SetPosition(g_fMarcaX - 300.0f, 0.0f, g_fMarcaZ - 200.0f);
        g_pJuez->SetNumAnim(2, 5);
        g_pJuez->m_fSpeed = 1.0f;
        g_pJuez->TurnTo(g_fMarcaX, 0.0f, g_fMarcaZ, 1.0f);
        g_iModoCamara1 = kCamOfficial;
        g_fCamParamA = g_fCamParamB = 0.0f;
    } else {
        g_pJuez->m_bVisible = 0;
    }
    if (Throw_Stadium() && !g_bFalta) Throw_Play(g_iSndThrows[g_fDistancia > kLongThrow ? SND_LARGO : SND_CORTO]);
}

}  // namespace

// The flight is computed anew from the release values and the elapsed time, so rounding errors do
// not build up from tick to tick.
void martillo_Vuelo() {
    const ThrowRelease r{g_fVelSalida, g_fAnguloSalida, g_fSalidaX, g_fSalidaY, g_fSalidaZ, g_fDireccion, g_fInclinacion};
    const float t = g_fTiempoVuelo * 0.001f;
    martillo_PasoVuelo(Throw_Step(r, t));
    CComplex2* h = g_pMartilloVuelo;
    h->m_fRot[1] = std::fmod(h->m_fRot[1] + kSpin, 6.283f);
    // Measured from the athlete's position, not from the release point in the hand.
    g_fDistancia = std::hypot(h->m_fPos[0] - g_pAtleta->m_fPos[0], h->m_fPos[2] - g_pAtleta->m_fPos[2]);
    g_fMarcaX = h->m_fPos[0];
    g_fMarcaZ = h->m_fPos[2];
    // Written on each tick, so the mark grows with the flight. A foul keeps it at 0.
    FieldEvent_SetMark(g_iIntento, g_bFalta ? 0.0f : Hammer_Mark(g_fDistancia));
    // Needs the new x and z, so it follows martillo_PasoVuelo.
    const ThrowPose p = Hammer_Pose(r, t, g_bJaula != 0, h->m_fPos[0], h->m_fPos[2]);
    g_bBajando = p.descending ? 1 : 0;
    h->m_fRot[0] = p.pitch;
    h->m_fPos[1] = p.y;
    // Advanced after use, so the first flight tick is computed for time 0.
    g_fTiempoVuelo += static_cast<float>(g_iTickMs);
    Throw_HideSplashes();
    // The tick limit ends a flight that never reports a landing.
    if (p.landed || ++g_iTicksVuelo >= kThrowMaxTicks) Land();
}

// --- replay frames --------------------------------------------------------------

void martillo_GrabaCuadro(int i) {
    // Indices outside 0 to 3499 are ignored, so a long attempt cannot write past the array.
    if (i < 0 || i >= kMartilloFrames) return;
    MartilloFrame& f = g_aReplayMartillo[i];
    f.anim = static_cast<int16_t>(g_pAtleta->m_iAnim);
    f.frame = static_cast<int16_t>(g_pAtleta->GetFrame());
    f.x = g_pAtleta->m_fPos[0];
    f.z = g_pAtleta->m_fPos[2];
    f.state = g_iEstadoMartillo;
    f.camMode = g_iModoCamara1 == kCamOfficial ? kCamChase : g_iModoCamara1;
    const bool hand = g_pMartilloMano->m_bVisible != 0;
    CComplex2* m = hand ? g_pMartilloMano : g_pMartilloVuelo;
    for (int k = 0; k < 3; ++k) {
        f.pose[k] = m->m_fPos[k];
        f.pose[3 + k] = m->m_fRot[k];
    }
    f.modelFrame = static_cast<float>(m->GetFrame());
    f.modelAnim = m->m_iAnim;
    f.which = hand ? 0 : 1;
    f.camX = g_fCamParamA;
    f.camZ = g_fCamParamB;
    f.markX = g_fMarcaX;
    f.markZ = g_fMarcaZ;
}

// The reverse of martillo_GrabaCuadro. The athlete's height and rotation are not part of a frame
// and stay as they were.
void martillo_AplicaCuadro(int i) {
    if (i < 0 || i >= kMartilloFrames) return;
    const MartilloFrame& f = g_aReplayMartillo[i];
    g_pAtleta->SetNumAnim(f.anim, 3);
    g_pAtleta->SetFrame(static_cast<float>(f.frame));
    g_pAtleta->m_fPos[0] = f.x;
    g_pAtleta->m_fPos[2] = f.z;
    g_iEstadoMartillo = f.state;
    g_iModoCamara1 = f.camMode;
    g_fCamParamA = f.camX;
    g_fCamParamB = f.camZ;
    g_fMarcaX = f.markX;
    g_fMarcaZ = f.markZ;
    CComplex2* shown = f.which == 0 ? g_pMartilloMano : g_pMartilloVuelo;
    CComplex2* hidden = f.which == 0 ? g_pMartilloVuelo : g_pMartilloMano;
    hidden->m_bVisible = 0;
    shown->m_bVisible = 1;
    // The move is selected before its frame, as the frame number belongs to that move.
    shown->SetNumAnim(f.modelAnim, 3);
    shown->SetFrame(f.modelFrame);
    shown->SetPosition(f.pose[0], f.pose[1], f.pose[2]);
    shown->SetRotation(f.pose[3], f.pose[4], f.pose[5]);
}

bool martillo_CompruebaCuadro(void* frame) {
    MartilloFrame f;
    // Copied out first, so the buffer need not be aligned for the structure. One NaN or infinity
    // among the floats is enough to reject the frame.
    std::memcpy(&f, frame, sizeof f);
    const float values[] = {f.x,       f.z,       f.pose[0], f.pose[1], f.pose[2], f.pose[3], f.pose[4],
                            f.pose[5], f.modelFrame, f.camX,  f.camZ,    f.markX,   f.markZ};
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return (f.which == 0 || f.which == 1) && f.state >= 0 && f.state <= 7;
}
