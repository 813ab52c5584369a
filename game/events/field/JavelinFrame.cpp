// The javelin's attempt frame: states, release, flight, measurement,
// recording and the replay viewer.
#include <cmath>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/sound/VLMSound.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldFlow.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/events/field/FieldReplay.h"
#include "game/events/field/Javelin.h"
#include "game/events/field/ThrowFlight.h"
#include "game/events/field/ThrowFrame.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/gauges/Radar.h"
#include "platform/random.h"

namespace {

// Runs the javelin attempt as a state machine, one step per tick. Loopjabalina deals with leaving
// and pausing, moves the camera, then takes either the live path (state step, athlete advance,
// end-of-attempt check, recording) or the viewer path, which puts a recorded frame back on the
// models. Up to the release the states change on frame numbers of the athlete's animation; after
// it the flight is computed from launch values that Release stores in globals. Three models stand
// for the javelin, and visibility decides which one is drawn, recorded and replayed.
enum { ESTADO_INICIO = 0, ESTADO_PREPARA = 2, ESTADO_CARRERA = 3, ESTADO_VENTANA = 4, ESTADO_VUELO = 5,
       ESTADO_MIDE = 6, ESTADO_FINAL = 7 };

constexpr int kPause = 11;
constexpr int kCamStart = 37, kCamSide = 31, kCamRelease = 32, kCamChase = 21, kCamOfficial = 43;
constexpr float kDirection = 1.57075f;
// Angles are in radians; times kDegrees, the foul angle is 22.5, the gauge cap 75 and the keys cap
// 67.5 degrees.
constexpr float kFoulAngle = 0.3926875f;
constexpr float kGaugeAngleCap = 1.3090082f;
constexpr float kKeysAngleCap = 1.1781125f;
constexpr float kDegrees = 57.2956f;
constexpr float kOfficialReach = 140.0f;
constexpr float kDriftMs = 6800.0f;
constexpr float kOfficialFrom = 2000.0f;
constexpr float kLongThrow = 8900.0f;

bool Stadium() { return Throw_Stadium(); }
void Play(int handle, int loop = 0) { Throw_Play(handle, loop); }

// What the camera follows. The official's camera mode wins over the state. In flight the athlete
// stays the target until frame 300, so the follow-through is seen first. While measuring, the
// hidden flying model still serves, because Land leaves it at the landing point.
CComplex2* Target() {
    if (g_iModoCamara1 == kCamOfficial) return g_pJuez;
    if (g_iEstadoJabalina == ESTADO_MIDE) return g_pJabalinaVuelo;
    if (g_iEstadoJabalina == ESTADO_VUELO && g_pAtleta->GetFrame() >= 300) return g_pJabalinaVuelo;
    return g_pAtleta;
}

// Runs for one tick at the start of each attempt and rewinds the recording. In a stadium the crowd
// sample plays once here and the looping ambience waits for the run-up; elsewhere the loop starts
// at once.
void StartState() {
    if (Stadium())
        Play(g_iSndThrowSamples[MUESTRA_PUBLICO]);
    else
        Play(g_iSndThrowSamples[MUESTRA_AMBIENTE], 1);
    g_Camara.SetPosition(g_pAtleta->m_fPos[0], g_pAtleta->m_fPos[1], g_pAtleta->m_fPos[2]);
    FieldEvent_ResetCamera();
    g_iCuadroRepe = 0;
    g_bFalta = 0;
    if (g_pDiana) g_pDiana->SetVisible(0);
    // The first attempt only needs its start camera here; later ones must run jabalina_Inicializa
    // again to clear what the previous throw left behind.
    if (g_iIntento == 1) {
        g_iModoCamara1 = kCamStart;
    } else {
        jabalina_Inicializa();
    }
    g_iEstadoJabalina = ESTADO_PREPARA;
    Throw_AttemptCalls();
}

void PrepareState() {
    const int frame = g_pAtleta->GetFrame();
    if (frame == 105) g_iModoCamara1 = kCamSide;
    // A threshold rather than an exact frame, so the run-up still begins if the animation steps
    // past 123.
    if (frame < 123) return;
    g_iEstadoJabalina = ESTADO_CARRERA;
    if (Stadium()) Play(g_iSndThrowSamples[MUESTRA_AMBIENTE], 1);
    g_pAtleta->m_fSpeed = g_pJabalinaVuelo->m_fSpeed = 1.0f;
    FieldEvent_ShowBanner(g_iIntento, false);
}

// Builds power until frame 250. The needle and the decay also run only in this state, so the throw
// uses the power left when the window opens.
void RunUpState() {
    FieldEvent_UpdatePower();
    if (g_pAtleta->GetFrame() < 250) return;
    g_iEstadoJabalina = ESTADO_VENTANA;
    if (g_pRadar) g_pRadar->Show(false);
}

// Hands the throw over from the hand model to the flying one. The launch point is the hand bone's
// position on this tick, and everything the flight reads later is stored here. Speed is power
// times 10 plus 500, so a power of 50 gives 1000.
void Release() {
    Play(g_iSndThrowSamples[MUESTRA_SUELTA]);
    g_pJabalinaMano->m_bVisible = 0;
    g_pAtleta->GetSubObjMatrixPos(g_iHuesoMano, &g_fSalidaX, &g_fSalidaY, &g_fSalidaZ);
    g_pJabalinaVuelo->SetPosition(g_fSalidaX, g_fSalidaY, g_fSalidaZ);
    g_pJabalinaVuelo->m_bVisible = 1;
    g_pJabalinaVuelo->SetNumAnim(2, 3);
    // Animation stands still in flight; Fly sets the position and pitch itself.
    g_pJabalinaVuelo->m_fSpeed = 0.0f;
    g_pJabalinaVuelo->SetRotation(0.0f, g_pAtleta->m_fRot[1], 0.0f);
    g_fAnguloSalida = g_fAngulo;
    g_fVelSalida = g_fFuerza * 10.0f + 500.0f;
    g_fTiempoVuelo = 0.0f;
    g_iTicksVuelo = 0;
    g_fDistancia = 0.0f;
    g_bAterrizado = 0;
    g_fInclinacion = g_pAtleta->m_fRot[0];
    // The camera point is stored as A = x, C = y, B = z. Recording and replay use the same crossed
    // order, so change all of them together.
    g_fCamParamA = g_Camara.x;
    g_fCamParamC = g_Camara.y;
    g_fCamParamB = g_Camara.z;
    g_fSueltaX = g_pAtleta->m_fPos[0];
    g_fSueltaY = g_pAtleta->m_fPos[1];
    g_fSueltaZ = g_pAtleta->m_fPos[2];
    g_iEstadoJabalina = ESTADO_VUELO;
    g_iModoCamara1 = kCamRelease;
    if (g_pDiana) g_pDiana->SetVisible(0);
    g_fDireccion = kDirection;
    // g_bLanzado is set only when jabalina_Angulo has accepted an angle. Without it the throw is a
    // foul, but the javelin still flies.
    if (g_bLanzado) {
        // The louder reaction needs more than 10/13 of full power: with a maximum of 130, anything
        // above 100.
        if (Stadium()) Play(g_iSndThrows[g_fFuerza > g_fMaxFuerza * 0.7692308f ? SND_FUERTE : SND_NORMAL]);
        FieldEvent_SetCell(g_iIntento, true);
        return;
    }
    FieldEvent_MarkFoul(g_iIntento);
    Throw_FoulCall();
    // Replaces the launch values set above with a weak throw: a power of 50 gives 50 * 0.5 * 10 +
    // 300 = 550 instead of 1000.
    g_fAnguloSalida = kFoulAngle;
    g_fVelSalida = g_fFuerza * 0.5f * 10.0f + 300.0f;
}

// Keeps the target sprite 150 units ahead of the athlete, in the direction the head bone faces,
// for as long as the angle can be chosen.
void WindowState() {
    float c, s;
    g_pAtleta->GetSubObjHeading(g_iHuesoCabeza, static_cast<float>(g_pAtleta->GetFrame()), &c, &s);
    if (g_pDiana) {
        g_pDiana->SetPos(g_pAtleta->m_fPos[0] + 150.0f * c, 5.0f, g_pAtleta->m_fPos[2] - 150.0f * s);
        g_pDiana->SetVisible(1);
    }
    // Must come before the release test, so that a key let go on the very tick of frame 275 still
    // counts. Once an angle is accepted it can't be changed.
    if (!g_bAnguloHecho) jabalina_Angulo();
    if (g_pAtleta->GetFrame() >= 275) Release();
}

void FlightState() {
    // Freezes the athlete at the end of the follow-through. Moving on to 350 keeps this test from
    // matching again on later ticks, so the chase camera is set once.
    if (g_pAtleta->GetFrame() == 349) {
        g_pAtleta->m_fSpeed = 0.0f;
        g_pAtleta->SetFrame(350.0f);
        g_iModoCamara1 = kCamChase;
    }
    jabalina_Vuelo();
}

void MeasureState() {
    // Recording ends here, so the replay closes with the landing and not with the wait for the
    // board.
    g_bGrabando = 0;
    Throw_HideSplashes();
    Throw_Official(kOfficialReach);
    if (Throw_Board()) g_iEstadoJabalina = ESTADO_FINAL;
}

// The athlete and the javelin back at the start of an attempt.
void BackToStart() {
    // State 0 makes the next live tick go through StartState, which does the rest of the reset.
    g_iEstadoJabalina = ESTADO_INICIO;
    g_iCuadroRepe = 0;
    g_pJabalinaClavada->m_bVisible = 0;
    g_pJabalinaClavada->SetFrame(0.0f);
    g_pJabalinaVuelo->m_bVisible = 1;
    g_pJabalinaVuelo->SetFrame(0.0f);
    g_pJabalinaVuelo->m_fRootScale = 1.0f;
    g_pAtleta->SetFrame(0.0f);
}

// The end of an attempt (states 6 and 7); false when the event left.
bool EndOfAttempt() {
    if (!Throw_AttemptOver(g_iEstadoJabalina == ESTADO_FINAL, g_aReplayJabalina)) return true;
    // When a record replay is to be shown, the attempt number stays as it is and the event goes on
    // in the viewer.
    if (g_bRepeRecord) {
        g_iModoCamara1 = kCamSide;
        return true;
    }
    ++g_iIntento;
    g_iModoCamara1 = kCamSide;
    // The counter has already moved on, so 4 means the third attempt is done.
    if (g_iIntento == 4) {
        RetornaPrueba();
        return false;
    }
    BackToStart();
    return true;
}

void RunState() {
    switch (g_iEstadoJabalina) {
    case ESTADO_INICIO:
        StartState();
        break;
    case ESTADO_PREPARA:
        PrepareState();
        break;
    case ESTADO_CARRERA:
        RunUpState();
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
        g_bGrabando = 0;
        g_iCamaraAnimFinal = WinLoseAnim_Camera(g_pAtleta);
        break;
    default:
        break;
    }
    // g_fTiempoFase is zeroed when the javelin has stuck, so the camera drift stops 6.8 seconds
    // into the measuring phase.
    if ((g_iEstadoJabalina == ESTADO_MIDE || g_iEstadoJabalina == ESTADO_FINAL) && g_fTiempoFase >= kDriftMs)
        g_bDerivaCamara = 0;
}

// A live tick; false when the event left.
bool Live() {
    // The state step comes before Advance, so it sees the frame reached on the previous tick.
    // Recording comes last, to store the pose this tick ends with, and is skipped when the event
    // has left.
    RunState();
    if (g_iEstadoJabalina == ESTADO_CARRERA) FieldEvent_TurnNeedle();
    g_pAtleta->Advance(0.0f);
    if ((g_iEstadoJabalina == ESTADO_MIDE || g_iEstadoJabalina == ESTADO_FINAL) && !EndOfAttempt()) return false;
    if (g_bGrabando) {
        jabalina_GrabaCuadro(g_iCuadroRepe);
        FieldEvent_NextRecordFrame();
    }
    return true;
}

// Leaving the viewer for the next attempt puts the event back at its start.
void ResumeLive() {
    g_iModoCamara1 = kCamStart;
    FieldEvent_ResetCamera();
    BackToStart();
}

// A viewer tick; false when the event left.
bool Viewer() {
    jabalina_AplicaCuadro(g_iCuadroRepe);
    // A second camera update: the one in Loopjabalina ran before this frame's camera mode and
    // point were restored.
    CameraDirector_Update(&g_Camara, g_iModoCamara1, Target());
    if (FieldEvent_ViewerControls() != VIEWER_SALIR) return true;
    if (FieldEvent_LeaveViewer()) return false;
    ResumeLive();
    return true;
}

// The official faces the visible javelins: hand, stuck, then flying.
void OfficialLooks() {
    // Stuck has already turned the official towards the mark; turning again here would undo that.
    if (g_iEstadoJabalina == ESTADO_MIDE) return;
    CComplex2* const models[3] = {g_pJabalinaMano, g_pJabalinaClavada, g_pJabalinaVuelo};
    Throw_OfficialLooks(models, 3);
}

// True once the third attempt has reached measuring, win/lose or the viewer, and never during a
// g_bRepeticion replay. FieldEvent_Leave takes it when the player quits.
bool ResultStands() {
    if (g_iIntento != 3 || g_bRepeticion) return false;
    return !g_bEnJuego || g_iEstadoJabalina == ESTADO_MIDE || g_iEstadoJabalina == ESTADO_FINAL;
}

}  // namespace

// One tick of the event; false means it has left and the rest of the tick is skipped. A paused
// tick returns before camera, state and recording, so nothing advances. Pause can't be switched on
// during win/lose.
bool Loopjabalina() {
    if (FieldEvent_Leave(true, ResultStands())) return false;
    FieldEvent_ShowPanels(g_bEnJuego && g_iEstadoJabalina != ESTADO_FINAL);
    if (Key_Pressed(kPause) && g_iEstadoJabalina != ESTADO_FINAL) g_bPausa = !g_bPausa;
    if (g_bPausa) return true;
    CameraDirector_Update(&g_Camara, g_iModoCamara1, Target());
    if (g_bEnJuego) {
        if (!Live()) return false;
    } else if (!Viewer()) {
        return false;
    }
    if (g_pRadar) g_pRadar->SetPosition(g_pAtleta->m_fPos[0], g_pAtleta->m_fPos[1] + 8.0f, g_pAtleta->m_fPos[2]);
    if (g_iEstadoJabalina == ESTADO_CARRERA) FieldEvent_PowerDecay();
    OfficialLooks();
    return true;
}

// Raises the throw angle while the control is held and accepts it on release. With g_bControl set,
// FieldEvent_AngleKeys moves the angle; otherwise it grows by g_fAngVelocidad per tick up to its
// cap, so 1.30 + 0.02 becomes 1.3090082.
void jabalina_Angulo() {
    g_bTeclaAngulo = FieldEvent_AngleHeld() ? 1 : 0;
    if (g_bControl) {
        FieldEvent_AngleKeys(kKeysAngleCap, kDegrees);
        if (FieldEvent_AngleControlHeld()) return;
    } else if (g_bTeclaAngulo) {
        g_fAngulo += g_fAngVelocidad;
        if (g_fAngulo > 6.2832f || g_fAngulo > kGaugeAngleCap) g_fAngulo = kGaugeAngleCap;
        FieldEvent_AngleText(kDegrees);
        return;
    }
    // Reached only with the control up. An angle still at its initial value is not accepted, so
    // waiting without pressing doesn't count as a throw.
    if (g_fAngulo > g_fAngInit) {
        g_bAnguloHecho = 1;
        g_bLanzado = 1;
    }
}

// Places the javelin on the ground plane, measured from the launch point and not from the last
// tick, so errors don't add up. With heading 1.57075 the cosine is about -1 and cancels the minus
// in b: step 20 and no tilt give x = launch x + 2000. Height and pitch are left to Fly.
void jabalina_PasoVuelo(float step) {
    ThrowRelease r{g_fVelSalida, g_fAnguloSalida, g_fSalidaX, g_fSalidaY, g_fSalidaZ, g_fDireccion, g_fInclinacion};
    const float b = -100.0f * step * std::cos(r.tilt);
    g_pJabalinaVuelo->m_fPos[0] = std::cos(r.heading + 1.57f) * b + r.x;
    g_pJabalinaVuelo->m_fPos[2] = std::sin(r.heading + 1.57f) * b + r.z;
}

void jabalina_PonMarcaArena() {
    if (!g_pArena1) return;
    const float pitch = g_pJabalinaVuelo->m_fRot[0];
    // The mark is shifted along x by the pitch: a pitch of 0.5236 moves it about 49 units. The
    // pitch must therefore be final before this is called.
    g_pArena1->SetPos(g_pJabalinaVuelo->m_fPos[0] + 98.5f * std::sin(pitch), 0.0f, g_pJabalinaVuelo->m_fPos[2]);
    g_pArena1->SetFrame(0.0f);
    g_pArena1->SetVisible(1);
}

namespace {

// Swaps the flying model for the stuck one in the same pose and starts its animation, whose end
// Stuck waits for.
void Land() {
    jabalina_PonMarcaArena();
    g_bAterrizado = 1;
    g_fTiempoVuelo = 0.0f;
    for (int i = 0; i < 3; ++i) g_pJabalinaClavada->m_fPos[i] = g_pJabalinaVuelo->m_fPos[i];
    for (int i = 0; i < 3; ++i) g_pJabalinaClavada->m_fRot[i] = g_pJabalinaVuelo->m_fRot[i];
    g_pJabalinaClavada->SetFrame(0.0f);
    g_pJabalinaClavada->m_fSpeed = 1.0f;
    g_pJabalinaClavada->m_bVisible = 1;
    g_pJabalinaVuelo->m_bVisible = 0;
}

void Fly() {
    const ThrowRelease r{g_fVelSalida, g_fAnguloSalida, g_fSalidaX, g_fSalidaY, g_fSalidaZ, g_fDireccion, g_fInclinacion};
    const float t = g_fTiempoVuelo * 0.001f;
    jabalina_PasoVuelo(Throw_Step(r, t));
    CComplex2* j = g_pJabalinaVuelo;
    // Measured over the ground from where the athlete stands now, not from the launch point.
    g_fDistancia = std::hypot(j->m_fPos[0] - g_pAtleta->m_fPos[0], j->m_fPos[2] - g_pAtleta->m_fPos[2]);
    g_fMarcaX = j->m_fPos[0];
    g_fMarcaZ = j->m_fPos[2];
    FieldEvent_SetMark(g_iIntento, g_bFalta ? 0.0f : Javelin_Mark(g_fDistancia));
    const ThrowPose p = Javelin_Pose(r, t);
    g_bBajando = p.descending ? 1 : 0;
    j->m_fRot[0] = p.pitch;
    j->m_fPos[1] = p.y;
    // The tick limit ends a flight that never reports a landing. Height and pitch are already
    // written, because Land copies them.
    if (p.landed || ++g_iTicksVuelo >= kThrowMaxTicks) Land();
}

void Stuck() {
    // Lets the stuck javelin finish quivering before the measuring starts.
    if (g_pJabalinaClavada->GetFrame() < 59) return;
    g_iEstadoJabalina = ESTADO_MIDE;
    g_fTiempoFase = 0.0f;
    g_pJabalinaClavada->m_fSpeed = 0.0f;
    // The official walks to the mark only for a legal throw of at least 2000 units with extras
    // enabled; otherwise the mark is shown at once.
    if (g_fDistancia >= kOfficialFrom && !g_bFalta && g_iFigurantes) {
        g_pJuez->m_bVisible = 1;
        g_pJuez->SetPosition(g_fMarcaX + 300.0f, 0.0f, g_fMarcaZ + 200.0f);
        g_pJuez->SetNumAnim(2, 5);
        g_pJuez->m_fSpeed = 1.0f;
        g_pJuez->TurnTo(g_fMarcaX, 0.0f, g_fMarcaZ, 1.0f);
        g_iModoCamara1 = kCamOfficial;
        g_fCamParamA = g_fCamParamB = 0.0f;
    } else {
        g_pJuez->m_bVisible = 0;
        FieldEvent_ShowMark();
    }
    if (Stadium() && !g_bFalta) Play(g_iSndThrows[g_fDistancia > kLongThrow ? SND_LARGO : SND_CORTO]);
}

}  // namespace

void jabalina_Vuelo() {
    if (!g_bAterrizado)
        Fly();
    else
        Stuck();
    // Time is added after the step, so the first flight tick is computed at t = 0, at the launch
    // point.
    g_fTiempoVuelo += static_cast<float>(g_iTickMs);
    Throw_HideSplashes();
}

// --- replay frames --------------------------------------------------------------

namespace {

CComplex2* JavelinShown(int* which) {
    // The index is stored in the replay as `which`, so this order must stay the same as in
    // jabalina_AplicaCuadro. If several are visible, the first one wins.
    CComplex2* models[3] = {g_pJabalinaVuelo, g_pJabalinaMano, g_pJabalinaClavada};
    for (int i = 0; i < 3; ++i)
        if (models[i] && models[i]->m_bVisible) {
            *which = i;
            return models[i];
        }
    return nullptr;
}

}  // namespace

void jabalina_GrabaCuadro(int i) {
    if (i < 0 || i >= kJabalinaFrames) return;
    JabalinaFrame& f = g_aReplayJabalina[i];
    f.anim = static_cast<int16_t>(g_pAtleta->m_iAnim);
    f.frame = static_cast<int16_t>(g_pAtleta->GetFrame());
    f.x = g_pAtleta->m_fPos[0];
    f.z = g_pAtleta->m_fPos[2];
    f.rotY = g_pAtleta->m_fRot[1];
    f.state = g_iEstadoJabalina;
    f.camMode = g_iModoCamara1;
    int which = 0;
    if (CComplex2* m = JavelinShown(&which)) {
        for (int k = 0; k < 3; ++k) {
            f.pose[k] = m->m_fPos[k];
            f.pose[3 + k] = m->m_fRot[k];
        }
        f.modelFrame = static_cast<float>(m->GetFrame());
        f.modelAnim = m->m_iAnim;
        f.which = which;
    }
    f.camX = g_fCamParamA;
    f.camY = g_fCamParamC;
    f.camZ = g_fCamParamB;
}

// Puts a recorded tick back, including the state and camera globals, so the camera code works as
// in a live tick. An index outside the buffer changes nothing.
void jabalina_AplicaCuadro(int i) {
    if (i < 0 || i >= kJabalinaFrames) return;
    const JabalinaFrame& f = g_aReplayJabalina[i];
    g_pAtleta->SetNumAnim(f.anim, 3);
    g_pAtleta->SetFrame(static_cast<float>(f.frame));
    g_pAtleta->m_fPos[0] = f.x;
    g_pAtleta->m_fPos[2] = f.z;
    g_pAtleta->m_fRot[1] = f.rotY;
    g_iEstadoJabalina = f.state;
    g_iModoCamara1 = f.camMode;
    g_fCamParamA = f.camX;
    g_fCamParamC = f.camY;
    g_fCamParamB = f.camZ;
    CComplex2* models[3] = {g_pJabalinaVuelo, g_pJabalinaMano, g_pJabalinaClavada};
    // An index outside 0 to 2 hides all three javelins, and the return below leaves their poses
    // alone.
    for (int k = 0; k < 3; ++k) models[k]->m_bVisible = k == f.which ? 1 : 0;
    if (f.which < 0 || f.which > 2) return;
    CComplex2* m = models[f.which];
    m->SetPosition(f.pose[0], f.pose[1], f.pose[2]);
    m->SetRotation(f.pose[3], f.pose[4], f.pose[5]);
    m->SetNumAnim(0, 3);
    m->SetFrame(f.modelFrame);
}

bool jabalina_CompruebaCuadro(void* frame) {
    JabalinaFrame f;
    // Copied to a local, so the caller's buffer needs no particular alignment.
    std::memcpy(&f, frame, sizeof f);
    const float values[] = {f.x, f.z, f.rotY, f.pose[0], f.pose[1], f.pose[2], f.pose[3], f.pose[4], f.pose[5],
                            f.modelFrame, f.camX, f.camY, f.camZ};
    for (float v : values)
        if (!std::isfinite(v)) return false;
    // `which` picks an entry in the model table and `state` drives the state tests, so both must
    // lie in their known ranges.
    return f.which >= 0 && f.which <= 2 && f.state >= 0 && f.state <= 7;
}
