// The discus's attempt frame: swings, the power meter, the turn with the
// angle and the release, the flight with its bounces and settling, the
// cage, the measurement, recording and the viewer.
#include <cmath>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/field/Discus.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldFlow.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/events/field/FieldReplay.h"
#include "game/events/field/ThrowFlight.h"
#include "game/events/field/ThrowFrame.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/gauges/Radar.h"
#include "platform/random.h"

// Runs one tick of a discus attempt, live or from a replay. Loopdisco returns false when the event
// ends; otherwise it handles the pause, moves the camera, then calls either Live or Viewer. Live
// lets g_iEstadoDisco pick the state function, and the athlete's animation frame drives the
// swings, the power phase and the turn. Release hands over from the discus in the hand to the
// flying one and sets the arc values that disco_Vuelo reads until Land. Recording stores the state
// and camera mode with the poses, so the viewer overwrites the same globals and BackToStart must
// reset them afterwards.
float g_fCuadroSuelta = 308.0f;
int g_iFaseVuelo = 0;
float g_fArcoX = 0.0f, g_fArcoY = 0.0f, g_fArcoZ = 0.0f;
float g_fHolgura = 0.0f;
int g_bAsientaCero = 0;
float g_fSentidoGiro = 1.0f;

namespace {

enum { ESTADO_INICIO = 0, ESTADO_VUELTAS = 2, ESTADO_FUERZA = 3, ESTADO_GIRO = 4, ESTADO_VUELO = 5,
       ESTADO_MIDE = 6, ESTADO_FINAL = 7 };

constexpr int kPause = 11;
constexpr int kCamStart = 25, kCamRelease = 26, kCamChase = 21, kCamOfficial = 43;
const float kCamStartPos[3] = {-6797.2065f, 131.14197f, -265.60507f};
constexpr float kFoulAngle = 0.3926875f;
constexpr float kAngleCap = 1.1781125f;
constexpr float kOfficialReach = 20.0f;
constexpr float kDriftMs = 6800.0f;
constexpr float kOfficialFrom = 3000.0f;
constexpr float kLongThrow = 6500.0f;
constexpr float kSpin = 0.06283f;
constexpr float kTumble = 0.26179168f;
constexpr float kTwoPi = 6.283f;
// Pi and 2 pi are cut to the same four decimals, and Settle compares the tilt with them by
// equality, so code that flattens the discus must assign these very constants and not a more exact
// pi.
constexpr float kPi = 3.1415f;
constexpr float kTiltLimit = 0.52358335f;
constexpr float kThickness = 7.4074074f;
constexpr float kTutorialPauseMs = 3000.0f;

CComplex2* Target() {
    // The official's camera goes first, because Land switches to it when the state is already
    // ESTADO_MIDE, which would otherwise pick the discus.
    if (g_iModoCamara1 == kCamOfficial) return g_pJuez;
    if (g_iEstadoDisco == ESTADO_VUELO || g_iEstadoDisco == ESTADO_MIDE) return g_pDisco;
    return g_pAtleta;
}

void CameraToStart() {
    g_iModoCamara1 = kCamStart;
    g_Camara.SetPosition(kCamStartPos[0], kCamStartPos[1], kCamStartPos[2]);
}

void StartState() {
    if (Throw_Stadium())
        Throw_Play(g_iSndThrowSamples[MUESTRA_PUBLICO]);
    else
        Throw_Play(g_iSndThrowSamples[MUESTRA_AMBIENTE], 1);
    if (g_pDiana) g_pDiana->SetVisible(0);
    g_bJaula = 0;
    g_bFalta = 0;
    if (g_iIntento == 1) {
        g_pAtleta->m_fSpeed = g_pDiscoMano->m_fSpeed = 1.0f;
        CameraToStart();
    } else {
        disco_Inicializa();
    }
    if (!g_bTutorial) {
        Throw_AttemptCalls();
    } else {
        g_fAgujaRadar = 0.0f;
    }
    if (g_pRadar) g_pRadar->SetAngle(0.0f);
    g_iEstadoDisco = ESTADO_VUELTAS;
}

void SwingState() {
    // The phases are timed by the athlete's animation: the swings last to frame 149, the power
    // phase to 269, and the turn at the latest to g_fCuadroSuelta.
    if (g_pAtleta->GetFrame() < 149) return;
    g_iEstadoDisco = ESTADO_FUERZA;
    if (Throw_Stadium()) Throw_Play(g_iSndThrowSamples[MUESTRA_AMBIENTE], 1);
    CameraToStart();
    g_pAtleta->m_fSpeed = g_pDiscoMano->m_fSpeed = 1.0f;
    FieldEvent_ShowBanner(g_iIntento, false);
}

void PowerState() {
    FieldEvent_UpdatePower();
    if (g_pAtleta->GetFrame() < 269) return;
    g_iEstadoDisco = ESTADO_GIRO;
    if (g_pRadar) g_pRadar->Show(false);
    if (g_pDiana) g_pDiana->SetVisible(1);
    g_fCuadroSuelta = 308.0f;
    if (g_bUseCpu && !g_bTutorial) {
        const int r = platform::Rand() % 10;
        // One computer throw in five lets go early: r = 8 gives frame 303 and r = 9 gives frame
        // 302, while the other eight values keep 308.
        if (r > 7) g_fCuadroSuelta = static_cast<float>(311 - r);
    }
}

// The discus leaves the hand: by the player letting go (`player`) or by
// itself at g_fCuadroSuelta. A human's forced release is a foul; the
// computer's is judged by the sector alone.
void Release(bool player) {
    g_fDireccion = Throw_HeadHeading();
    g_pDiscoMano->m_bVisible = 0;
    g_pDisco->m_bVisible = 1;
    Throw_Play(g_iSndThrowSamples[MUESTRA_SUELTA]);
    // The hand's position becomes the origin of the first arc; disco_PasoVuelo and the height in
    // disco_Vuelo are both measured from it.
    g_pAtleta->GetSubObjMatrixPos(g_iHuesoMano, &g_fArcoX, &g_fArcoY, &g_fArcoZ);
    g_pDisco->SetPosition(g_fArcoX, g_fArcoY, g_fArcoZ);
    g_pDisco->m_fRot[1] = g_pAtleta->m_fRot[1];
    g_fAnguloSalida = g_fAngulo;
    g_fTiempoVuelo = 0.0f;
    g_iTicksVuelo = 0;
    g_fDistancia = 0.0f;
    g_iFaseVuelo = 0;
    g_fHolgura = 0.0f;
    // Power adds to a base speed, so even power 0 flies: 0 gives 300 and a power of 170 gives
    // 2000.
    g_fVelSalida = g_fFuerza * 10.0f + 300.0f;
    g_fInclinacion = g_pAtleta->m_fRot[0];
    g_fSueltaX = g_pAtleta->m_fPos[0];
    g_fSueltaY = g_pAtleta->m_fPos[1];
    g_fSueltaZ = g_pAtleta->m_fPos[2];
    g_iEstadoDisco = ESTADO_VUELO;
    g_iModoCamara1 = kCamRelease;
    const bool judged = player || g_bLanzado || g_bUseCpu;
    if (judged && Discus_ValidHeading(g_fDireccion, !player)) {
        // The louder crowd needs more than about 77 percent of the full power and a launch angle
        // between 30 and 60 degrees, both bounds excluded.
        const bool strong =
            g_fFuerza > 0.7692308f * g_fMaxFuerza && g_fAnguloSalida > 0.5235988f && g_fAnguloSalida < 1.0471976f;
        if (Throw_Stadium()) Throw_Play(g_iSndThrows[strong ? SND_FUERTE : SND_NORMAL]);
        FieldEvent_SetCell(g_iIntento, true);
        return;
    }
    FieldEvent_MarkFoul(g_iIntento);
    g_bFalta = 1;
    Throw_FoulCall();
    // A foul drops the chosen angle for a fixed low one of 22.5 degrees. Only when the player let
    // go is the power halved too: 170 then gives 1150 instead of 2000.
    g_fAnguloSalida = kFoulAngle;
    if (player) g_fVelSalida = g_fFuerza * 0.5f * 10.0f + 300.0f;
}

void TurnState() {
    float c, s;
    const float h = Throw_HeadHeading(&c, &s);
    if (g_pDiana) {
        g_pDiana->SetPos(g_pAtleta->m_fPos[0] + 120.0f * c, 5.0f, g_pAtleta->m_fPos[2] - 120.0f * s);
        g_pDiana->SetAngles(-1.5707964f, 0.0f, h - 3.1415f);
    }
    disco_Angulo();
    // disco_Angulo may just have released the discus, so the state is tested again; without that,
    // one tick could release twice and turn a valid throw into a forced one.
    if (g_iEstadoDisco == ESTADO_GIRO && static_cast<float>(g_pAtleta->GetFrame()) >= g_fCuadroSuelta) Release(false);
    if (g_iEstadoDisco != ESTADO_GIRO && g_pDiana) g_pDiana->SetVisible(0);
}

// The follow-through is held, unblended, at frame 366 from its frame 365.
void AthleteStops() {
    // Called in flight and while measuring, since the discus may land before the follow-through
    // ends. Moving on to frame 366 makes the test fail afterwards, so the chase camera is not set
    // again over a later camera mode.
    if (g_pAtleta->GetFrame() != 365) return;
    g_pAtleta->SetFrame(366.0f);
    g_pAtleta->m_iBlendLeft = 0;
    g_pAtleta->m_fSpeed = 0.0f;
    g_iModoCamara1 = kCamChase;
}

void GroundSpin() {
    Throw_HideSplashes();
    float& y = g_pDisco->m_fRot[1];
    // Land sets the angle to 0 and each tick adds 15 degrees, so the spin stops after 23 ticks at
    // about 6.02. The limit lies more than one step below 2 pi, so the value does not wrap round
    // and start again.
    if (y < 5.96885f) y = std::fmod(y + kTumble, kTwoPi);
}

void MeasureState() {
    g_bGrabando = 0;
    AthleteStops();
    GroundSpin();
    Throw_Official(kOfficialReach);
    // The tutorial marks the results as seen and stays in this state, without the board or the
    // win/lose state.
    if (g_bTutorial) {
        g_bResultadosVistos = 1;
        return;
    }
    if (Throw_Board()) g_iEstadoDisco = ESTADO_FINAL;
}

void BackToStart() {
    g_iEstadoDisco = ESTADO_INICIO;
    for (CBitmap3D* s : {g_pArena1, g_pArena2})
        if (s) s->SetVisible(0);
    g_pDiscoMano->SetFrame(0.0f);
    g_pAtleta->SetFrame(0.0f);
}

bool EndOfAttempt() {
    // True keeps the event running, whether the attempt is still going on or the next one begins;
    // false comes only after the third attempt.
    if (!Throw_AttemptOver(g_iEstadoDisco == ESTADO_FINAL, g_aCuadrosDisco)) return true;
    // While a record replay is due, the attempt number and the state stay as they are; the attempt
    // is not advanced here.
    if (g_bRepeRecord) {
        if (g_pDiana) g_pDiana->SetVisible(0);
        return true;
    }
    ++g_iIntento;
    CameraToStart();
    if (g_iIntento >= 4) {
        RetornaPrueba();
        return false;
    }
    BackToStart();
    return true;
}

void RunState() {
    switch (g_iEstadoDisco) {
    case ESTADO_INICIO:
        StartState();
        break;
    case ESTADO_VUELTAS:
        SwingState();
        break;
    case ESTADO_FUERZA:
        PowerState();
        break;
    case ESTADO_GIRO:
        TurnState();
        break;
    case ESTADO_VUELO:
        AthleteStops();
        disco_Vuelo();
        disco_Jaula();
        break;
    case ESTADO_MIDE:
        MeasureState();
        break;
    case ESTADO_FINAL:
        g_bGrabando = 0;
        GroundSpin();
        g_iCamaraAnimFinal = WinLoseAnim_Camera(g_pAtleta);
        break;
    default:
        break;
    }
}

bool Live() {
    RunState();
    // The state is read again because RunState may have just entered or left the power phase.
    if (g_iEstadoDisco == ESTADO_FUERZA) FieldEvent_TurnNeedle();
    g_pAtleta->Advance(0.0f);
    g_pDisco->Advance(0.0f);
    if (g_iEstadoDisco == ESTADO_MIDE || g_iEstadoDisco == ESTADO_FINAL) {
        float& tilt = g_pDisco->m_fRot[0];
        // Lays the discus flat on the nearer face: a tilt of 2.0 becomes pi and 5.0 becomes 0.
        // This also covers a landing forced by the tick limit, which can come with the discus
        // still on edge.
        tilt = (tilt > 4.71225f || tilt < 1.57075f) ? 0.0f : kPi;
        if (g_fTiempoFase >= kDriftMs) g_bDerivaCamara = 0;
        if (!EndOfAttempt()) return false;
    }
    // Recording comes last so that the frame holds the poses after this tick's movement.
    // MeasureState turns it off only on the following tick, so the landing tick can still be
    // recorded, with state 6.
    if (g_bGrabando) {
        disco_GrabaCuadro(g_iCuadroRepe);
        FieldEvent_NextRecordFrame();
    }
    return true;
}

bool Viewer() {
    // The frame must be applied first, since it sets the camera mode and the state from which
    // Target picks the model to follow.
    disco_AplicaCuadro(g_iCuadroRepe);
    CameraDirector_Update(&g_Camara, g_iModoCamara1, Target());
    if (FieldEvent_ViewerControls() != VIEWER_SALIR) return true;
    if (FieldEvent_LeaveViewer()) return false;
    CameraToStart();
    FieldEvent_ResetCamera();
    BackToStart();
    return true;
}

bool ResultStands() {
    // The result counts only in the third attempt and outside a repetition, once the discus is
    // down or the viewer is running.
    if (g_iIntento != 3 || g_bRepeticion) return false;
    return !g_bEnJuego || g_iEstadoDisco == ESTADO_MIDE || g_iEstadoDisco == ESTADO_FINAL;
}

// The pause key (not in tutorial mode or the win/lose state) and the
// caption pauses of the tutorial, 3 s each.
bool Paused() {
    if (Key_Pressed(kPause) && g_iEstadoDisco != ESTADO_FINAL && !g_bTutorial) g_bPausa = !g_bPausa;
    if (!g_bPausa) return false;
    if (g_iModoCamara1 == 64 || g_iModoCamara1 == 4) CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
    if (g_bTutorial) {
        if (g_iEstadoDisco == ESTADO_INICIO) CameraDirector_Update(&g_Camara, g_iModoCamara1, Target());
        // Adds up tick times, so the length does not depend on the frame rate: at 20 ms a tick the
        // pause ends after 150 ticks.
        g_fCaptionPause += static_cast<float>(g_iTickMs);
        if (g_fCaptionPause >= kTutorialPauseMs) {
            g_bPausa = 0;
            g_fCaptionPause = 0.0f;
        }
    }
    return true;
}

}  // namespace

bool Loopdisco() {
    if (FieldEvent_Leave(true, ResultStands())) return false;
    FieldEvent_ShowPanels(g_bEnJuego && !g_bTutorial && g_iEstadoDisco != ESTADO_FINAL);
    // A paused tick ends here, so no state runs, no model advances and nothing is recorded.
    if (Paused()) return true;
    CameraDirector_Update(&g_Camara, g_iModoCamara1, Target());
    if (g_bEnJuego) {
        if (!Live()) return false;
    } else if (!Viewer()) {
        return false;
    }
    if (g_pRadar) g_pRadar->SetPosition(g_pAtleta->m_fPos[0], g_pAtleta->m_fPos[1] + 8.0f, g_pAtleta->m_fPos[2]);
    if (g_iEstadoDisco == ESTADO_FUERZA) FieldEvent_PowerDecay();
    if (g_iEstadoDisco != ESTADO_MIDE) {
        CComplex2* const models[2] = {g_pDisco, g_pDiscoMano};
        Throw_OfficialLooks(models, 2);
    }
    if (g_bTutorial) actualiza_cuadro_texto();
    return true;
}

void disco_Angulo() {
    // The computer only sets its angle here; its release comes from the frame test in TurnState.
    if (g_bUseCpu) {
        g_fAngulo = Discus_CpuAngle(g_fCpuAngulo);
        return;
    }
    if (!Throw_AngleLetGo()) return;
    g_bLanzado = 1;
    Release(true);
}

// d is the whole distance since the arc began, not a step, so x and z are worked out anew from the
// arc's origin. The extra quarter turn and the minus sign make heading 90 degrees point along +x:
// d = 2 without inclination lands about 200 units further in x.
void disco_PasoVuelo(float d) {
    g_pDisco->m_fPos[1] -= d * std::sin(g_fInclinacion);
    // After the cage is hit x and z stay put, so the discus drops where it is while disco_Vuelo
    // goes on setting its height.
    if (g_bJaula) return;
    const float b = -100.0f * d * std::cos(g_fInclinacion);
    g_pDisco->m_fPos[0] = std::cos(g_fDireccion + 1.57f) * b + g_fArcoX;
    g_pDisco->m_fPos[2] = std::sin(g_fDireccion + 1.57f) * b + g_fArcoZ;
}

void disco_Jaula() {
    if (!Discus_HitsCage(g_bFalta != 0, g_fDistancia, g_fDireccion)) return;
    // The flag is tested before it is set, so the cage sounds once per attempt; StartState clears
    // it.
    if (!g_bJaula) Throw_Play(g_iSndThrowSamples[MUESTRA_JAULA]);
    g_bJaula = 1;
}

namespace {

void Splash(CBitmap3D* s) {
    if (!s) return;
    s->SetPos(g_pDisco->m_fPos[0], g_pDisco->m_fPos[1], g_pDisco->m_fPos[2]);
    s->SetFrame(0.0f);
    s->SetVisible(1);
}

// Settled on the ground: the official walks out for a long valid throw,
// otherwise the mark shows at once.
void Land() {
    g_iEstadoDisco = ESTADO_MIDE;
    g_fTiempoFase = 0.0f;
    g_pDisco->m_fRot[1] = 0.0f;
    g_fHolgura = 0.0f;
    if (Throw_Stadium() && !g_bFalta) Throw_Play(g_iSndThrows[g_fDistancia > kLongThrow ? SND_LARGO : SND_CORTO]);
    // The limit of 3000 units is a mark of 30.8 m. Fouls, the tutorial and a game without
    // g_iFigurantes go straight to the mark.
    if (g_fDistancia >= kOfficialFrom && !g_bFalta && !g_bTutorial && g_iFigurantes) {
        Throw_OfficialWalksOut(kCamOfficial);
    } else {
        g_pJuez->m_bVisible = 0;
        FieldEvent_ShowMark();
    }
}

float Wrap(float r) { return std::fmod(r + kTumble, kTwoPi); }

// Settling: the tilt turns towards pi or 0 / 2 pi; true once it is there.
bool Settle(float& r) {
    // Equality works here because the branches below assign the exact constants when a step passes
    // the target: 2.9 turning up would reach 3.16 and is set to pi.
    if (r == kPi || r == 0.0f || r == kTwoPi) return true;
    r += g_fSentidoGiro * kTumble;
    if (!g_bAsientaCero) {
        if ((g_fSentidoGiro > 0.0f && r >= kPi) || (g_fSentidoGiro < 0.0f && r <= kPi)) {
            r = kPi;
            return true;
        }
    } else if (r < 0.0f || r > kTwoPi) {
        r = 0.0f;
        return true;
    }
    return false;
}

}  // namespace

// Time since the arc began gives the position directly. Speed 2000 at 45 degrees means v = 20,
// back at release height after about 2.88 s and, without inclination, some 4077 units out. Each
// bounce restarts the clock, the origin and a lower speed with the same angle and heading.
void disco_Vuelo() {
    CComplex2* d = g_pDisco;
    const float ts = g_fTiempoVuelo * 0.001f;
    const float v = g_fVelSalida * 0.01f;
    const float a = g_fAnguloSalida;
    if (g_iFaseVuelo < 3) disco_PasoVuelo(std::cos(a) * ts * v);
    d->m_fRot[1] = std::fmod(d->m_fRot[1] + kSpin, kTwoPi);
    bool settled = false;
    switch (g_iFaseVuelo) {
    case 0:
        // Only the first arc updates the mark, and the touchdown tick still passes here before the
        // phase changes, so bounces add nothing. A distance of 4000 gives 40.8; a foul gives 0.
        g_fMarcaX = d->m_fPos[0];
        g_fMarcaZ = d->m_fPos[2];
        g_fDistancia = std::hypot(d->m_fPos[2] - g_pAtleta->m_fPos[2], d->m_fPos[0] - g_pAtleta->m_fPos[0]);
        FieldEvent_SetMark(g_iIntento, g_bFalta ? 0.0f : g_fDistancia * 0.01f + 0.8f);
        break;
    case 1:
    case 2:
        d->m_fRot[0] = Wrap(d->m_fRot[0]);
        d->m_fRot[1] = Wrap(d->m_fRot[1]);
        break;
    default:
        settled = Settle(d->m_fRot[0]);
        break;
    }
    const float h = ts * std::sin(a) * v;
    const float g = 4.905f * ts * ts;
    // This means below the arc's starting height, not just past its peak. At time 0 both sides are
    // 0, so the first tick of a bounce cannot count as a new touchdown.
    g_bBajando = h < g ? 1 : 0;
    if (g_iFaseVuelo == 0) {
        const float lift = std::sin(a) * v;
        // The nose tilts one way above release height and the other way below it, up to 30
        // degrees. Without lift the division is skipped, and the negated comparison below also
        // catches a value that is not a number.
        float tilt = lift != 0.0f ? (h - g) / lift * -kTiltLimit : kTiltLimit;
        if (!(tilt < kTiltLimit)) tilt = kTiltLimit;
        if (tilt < -kTiltLimit) tilt = -kTiltLimit;
        d->m_fRot[0] = tilt;
    }
    if (g_iFaseVuelo < 3) {
        float y = (h - g) * 0.5f * 100.0f + g_fArcoY;
        if (g_bBajando) {
            // A tilted discus reaches lower at its edge, so the floor rises with the tilt: 30
            // degrees add 3.7 units and the centre stops at 5.7.
            g_fHolgura = std::fabs(std::sin(d->m_fRot[0]) * kThickness);
            if (y < g_fHolgura + 2.0f) y = g_fHolgura + 2.0f;
        }
        d->m_fPos[1] = y;
    }
    g_fTiempoVuelo += static_cast<float>(g_iTickMs);
    Throw_HideSplashes();
    // The tick count runs on through all phases, so a throw that never settles still lands.
    if (settled || ++g_iTicksVuelo >= kThrowMaxTicks) {
        Land();
        return;
    }
    if (!g_bBajando || d->m_fPos[1] > g_fHolgura + 2.0f) return;
    // The touch point becomes the origin of the next arc; without this, resetting the clock would
    // throw the discus back to the hand.
    g_fArcoX = d->m_fPos[0];
    g_fArcoY = d->m_fPos[1];
    g_fArcoZ = d->m_fPos[2];
    switch (g_iFaseVuelo) {
    case 0:
        g_fTiempoVuelo = 0.0f;
        g_iFaseVuelo = 1;
        // The bounces keep a quarter of the speed and then 15 percent of that: 2000 becomes 500,
        // then 75.
        g_fVelSalida *= 0.25f;
        Splash(g_pArena1);
        break;
    case 1:
        Splash(g_pArena2);
        g_fTiempoVuelo = 0.0f;
        g_iFaseVuelo = 2;
        g_fVelSalida *= 0.15f;
        break;
    case 2: {
        bool toZero = false;
        g_fSentidoGiro = Discus_SettleDirection(d->m_fRot[0], &toZero);
        g_bAsientaCero = toZero ? 1 : 0;
        g_iFaseVuelo = 3;
        g_fTiempoVuelo = 0.0f;
        break;
    }
    default:
        // A settling step that hits 0 or 2 pi exactly returns false from Settle, which snaps only
        // after passing them; this test catches that case.
        if (d->m_fRot[0] == kPi || d->m_fRot[0] == 0.0f || d->m_fRot[0] == kTwoPi) Land();
        break;
    }
}

bool Discus_ValidHeading(float heading, bool forced) {
    if (forced) return heading >= 1.0471667f && heading <= 2.0943334f;
    return heading >= 1.0471666666666668 && heading <= 2.0943333333333336;
}

bool Discus_HitsCage(bool foul, float distance, float heading) {
    // Written as a negated range, so a heading that is not a number counts as outside. A foul
    // heading 1.57 misses the cage; one heading 1.0 hits it after 450 units.
    return foul && distance > 450.0f && !(heading >= 1.2216944f && heading <= 2.2688611f);
}

float Discus_CpuAngle(float target) {
    // The negated test also sends a target that is not a number to 0.
    if (!(target > 0.0f)) return 0.0f;
    return target < kAngleCap ? target : kAngleCap;
}

// Picks the flat position nearest to the tilt: 5.0 turns up to 2 pi, 4.0 down to pi, 2.0 up to pi
// and 1.0 down to 0.
float Discus_SettleDirection(float r, bool* toZero) {
    if (r > 4.71225f) {
        *toZero = true;
        return 1.0f;
    }
    if (r > kPi) {
        *toZero = false;
        return -1.0f;
    }
    if (r > 1.57075f) {
        *toZero = false;
        return 1.0f;
    }
    *toZero = true;
    return -1.0f;
}

// --- replay frames --------------------------------------------------------------

void disco_GrabaCuadro(int i) {
    if (i < 0 || i >= kDiscoFrames) return;
    DiscoFrame& f = g_aCuadrosDisco[i];
    f.anim = g_pAtleta->m_iAnim;
    f.frame = static_cast<float>(g_pAtleta->GetFrame());
    f.x = g_pAtleta->m_fPos[0];
    f.z = g_pAtleta->m_fPos[2];
    f.state = g_iEstadoDisco;
    f.camMode = g_iModoCamara1;
    // Release hides one model as it shows the other, so the hand model's visibility tells which of
    // the two to store.
    const bool hand = g_pDiscoMano->m_bVisible != 0;
    CComplex2* m = hand ? g_pDiscoMano : g_pDisco;
    for (int k = 0; k < 3; ++k) {
        f.pose[k] = m->m_fPos[k];
        f.pose[3 + k] = m->m_fRot[k];
    }
    f.modelFrame = static_cast<float>(m->GetFrame());
    f.modelAnim = m->m_iAnim;
    f.which = hand ? 0 : 1;
}

void disco_AplicaCuadro(int i) {
    if (i < 0 || i >= kDiscoFrames) return;
    const DiscoFrame& f = g_aCuadrosDisco[i];
    g_pAtleta->SetNumAnim(f.anim, 3);
    g_pAtleta->SetFrame(f.frame);
    // Without blending the recorded frame shows as it was, not mixed with the pose before it, even
    // when the viewer jumps.
    g_pAtleta->m_iBlendLeft = 0;
    g_pAtleta->m_fPos[0] = f.x;
    g_pAtleta->m_fPos[2] = f.z;
    g_iEstadoDisco = f.state;
    g_iModoCamara1 = f.camMode;
    CComplex2* shown = f.which == 0 ? g_pDiscoMano : g_pDisco;
    CComplex2* hidden = f.which == 0 ? g_pDisco : g_pDiscoMano;
    hidden->m_bVisible = 0;
    shown->m_bVisible = 1;
    shown->SetNumAnim(f.modelAnim, 3);
    shown->SetFrame(f.modelFrame);
    shown->m_iBlendLeft = 0;
    // The flying discus takes its pose from each frame, so its own animation is stopped.
    if (f.which == 1) shown->m_fSpeed = 0.0f;
    shown->SetPosition(f.pose[0], f.pose[1], f.pose[2]);
    shown->SetRotation(f.pose[3], f.pose[4], f.pose[5]);
}

bool disco_CompruebaCuadro(void* frame) {
    DiscoFrame f;
    // Copied out first, so the caller's buffer needs no particular alignment.
    std::memcpy(&f, frame, sizeof f);
    const float values[] = {f.frame, f.x, f.z, f.pose[0], f.pose[1], f.pose[2], f.pose[3], f.pose[4], f.pose[5],
                            f.modelFrame};
    for (float v : values)
        if (!std::isfinite(v)) return false;
    // State 1 does not exist, hence the gap. The ranges bound what disco_AplicaCuadro passes on as
    // animations, state and camera mode.
    const bool state = f.state == 0 || (f.state >= 2 && f.state <= 7);
    return (f.which == 0 || f.which == 1) && state && f.anim >= -1 && f.anim <= 2 && f.modelAnim >= -1 &&
           f.modelAnim <= 0 && f.camMode >= 0 && f.camMode < 100;
}
