// The shot put's attempt frame: the stance, the glide with the power meter,
// the angle and the put, the flight with its contacts, the measurement,
// recording and the viewer.
#include <cmath>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/math/Q7Vec3.h"
#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/field/Discus.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldFlow.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/events/field/FieldReplay.h"
#include "game/events/field/ShotPut.h"
#include "game/events/field/ThrowFlight.h"
#include "game/events/field/ThrowFrame.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/gauges/Radar.h"

// Plays the shot put one tick at a time and records it, or shows a recorded tick. Looplpeso passes
// control to Live, where RunState moves g_iEstadoPeso from stance to glide, put, flight and
// measurement, or to Viewer, which restores state and models with lpeso_AplicaCuadro. Put fixes
// the speed, angle and starting point that lpeso_Vuelo then turns into four arcs, each starting
// where the last one touched down. The arc's origin in g_fArcoX, g_fArcoY and g_fArcoZ and its
// clock in g_fTiempoVuelo belong together and must be reset together.
float g_fDirX = 0.0f, g_fDirZ = 0.0f;

namespace {

enum { ESTADO_INICIO = 0, ESTADO_POSICION = 2, ESTADO_DESLIZ = 3, ESTADO_LANZA = 4, ESTADO_VUELO = 5,
       ESTADO_MIDE = 6, ESTADO_FINAL = 7 };

constexpr int kPause = 11;
constexpr int kCamCircle = 27, kCamPut = 28, kCamHold = 29, kCamZoom = 30, kCamOfficial = 43;
// Used with sine and cosine, so in radians: about 22.5 degrees.
constexpr float kFoulAngle = 0.3926875f;
constexpr float kPutHeading = 1.57075f;
constexpr float kSector = 0.5584888888888889f;
constexpr int kPutFrame = 31;
constexpr float kOfficialReach = 20.0f;
constexpr float kDriftMs = 6800.0f;
// Compared with the raw distance, before the 0.8 of the mark is added: 900 is shown as 9.8 and
// kLongPut's 1700 as 17.8.
constexpr float kOfficialFrom = 900.0f;
constexpr float kLongPut = 1700.0f;
const float kZoomPoint[3] = {-5049.401f, 43.60401f, -3448.047f};

// The camera mode is tested first because the official walks during the measurement, when the
// state alone would pick the shot.
CComplex2* Target() {
    if (g_iModoCamara1 == kCamOfficial) return g_pJuez;
    if (g_iEstadoPeso == ESTADO_MIDE || (g_iEstadoPeso == ESTADO_VUELO && g_pAtleta->GetFrame() >= kPutFrame))
        return g_pPesoVuelo;
    return g_pAtleta;
}

// One index serves both animation libraries, and setting both speeds here keeps the shot in the
// moving hand.
void BothPlay(int anim) {
    g_pAtleta->SetNumAnim(anim, 3);
    g_pPesoMano->SetNumAnim(anim, 3);
    g_pAtleta->m_fSpeed = g_pPesoMano->m_fSpeed = 1.0f;
}

void StartState() {
    if (Throw_Stadium())
        Throw_Play(g_iSndThrowSamples[MUESTRA_PUBLICO]);
    else
        Throw_Play(g_iSndThrowSamples[MUESTRA_AMBIENTE], 1);
    if (g_pDiana) g_pDiana->SetVisible(0);
    g_iCuadroRepe = 0;
    g_bJaula = 0;
    // Both flags must be down before the flight: g_bFalta would zero the mark and g_bJaula would
    // hold the shot in place.
    g_bFalta = 0;
    // InitPeso has already run lpeso_Inicializa for the first attempt, so only later ones repeat
    // it.
    if (g_iIntento == 1) {
        g_pAtleta->m_fSpeed = g_pPesoMano->m_fSpeed = 1.0f;
        g_iModoCamara1 = kCamCircle;
    } else {
        lpeso_Inicializa();
    }
    Throw_AttemptCalls();
    if (g_pRadar) g_pRadar->SetAngle(0.0f);
    g_iEstadoPeso = ESTADO_POSICION;
}

void StanceState() {
    if (g_pAtleta->GetFrame() < 288) return;
    g_iEstadoPeso = ESTADO_DESLIZ;
    if (Throw_Stadium()) Throw_Play(g_iSndThrowSamples[MUESTRA_AMBIENTE], 1);
    BothPlay(2);
    FieldEvent_ShowBanner(g_iIntento, false);
}

void GlideState() {
    // Updated before the frame test, so the tick that ends the glide still counts towards the
    // power.
    FieldEvent_UpdatePower();
    if (g_pAtleta->GetFrame() < 89) return;
    g_iEstadoPeso = ESTADO_LANZA;
    if (g_pRadar) g_pRadar->Show(false);
    BothPlay(3);
}

// The put at the arm's frame 31, always towards the sector's middle; valid
// only when the angle was set and let go before it.
void Put() {
    g_pPesoMano->m_fSpeed = 0.0f;
    g_pPesoMano->m_bVisible = 0;
    // The hand's position becomes the origin of the first arc, and the flying shot appears there
    // as the carried one vanishes.
    g_pAtleta->GetSubObjMatrixPos(g_iHuesoMano, &g_fArcoX, &g_fArcoY, &g_fArcoZ);
    g_pPesoVuelo->SetPosition(g_fArcoX, g_fArcoY, g_fArcoZ);
    g_pPesoVuelo->m_fRot[1] = g_pAtleta->m_fRot[1];
    g_pPesoVuelo->m_bVisible = 1;
    Throw_Play(g_iSndThrowSamples[MUESTRA_SUELTA]);
    g_fAnguloSalida = g_fAngulo;
    g_fTiempoVuelo = 0.0f;
    g_iTicksVuelo = 0;
    g_fDistancia = 0.0f;
    g_iFaseVuelo = 0;
    // Power 40 gives 700. The foul branch below replaces this speed and the angle, so both must be
    // set before it.
    g_fVelSalida = g_fFuerza * 10.0f + 300.0f;
    g_fInclinacion = g_pAtleta->m_fRot[0];
    g_iEstadoPeso = ESTADO_VUELO;
    g_iModoCamara1 = kCamPut;
    g_fSueltaX = g_pAtleta->m_fPos[0];
    g_fSueltaY = g_pAtleta->m_fPos[1];
    g_fSueltaZ = g_pAtleta->m_fPos[2];
    if (g_pDiana) g_pDiana->SetVisible(0);
    // Replaces the heading PutState took from the head, which therefore steers the marker but not
    // the shot.
    g_fDireccion = kPutHeading;
    if (g_bLanzado) {
        // The factor is 1/1.3: with a maximum of 130, the strong call needs more than 100.
        if (Throw_Stadium()) Throw_Play(g_iSndThrows[g_fFuerza > 0.7692308f * g_fMaxFuerza ? SND_FUERTE : SND_NORMAL]);
        FieldEvent_SetCell(g_iIntento, true);
        return;
    }
    g_bFalta = 1;
    FieldEvent_MarkFoul(g_iIntento);
    Throw_FoulCall();
    g_fAnguloSalida = kFoulAngle;
    // A foul keeps an eighth of the power: 40 gives 350 instead of 700, so the shot drops short.
    g_fVelSalida = g_fFuerza * 0.125f * 10.0f + 300.0f;
}

void PutState() {
    g_fDireccion = Throw_HeadHeading(&g_fDirX, &g_fDirZ);
    if (g_pDiana) {
        // The marker lies 150 units ahead of the athlete; z is subtracted because the heading's z
        // runs against the world's.
        g_pDiana->SetPos(g_pAtleta->m_fPos[0] + 150.0f * g_fDirX, 5.0f, g_pAtleta->m_fPos[2] - 150.0f * g_fDirZ);
        g_pDiana->SetVisible(1);
    }
    // The angle is read before the put, so letting go on the very tick of frame 31 still counts.
    if (!g_bAnguloHecho) lpeso_Angulo();
    if (g_pAtleta->GetFrame() >= kPutFrame) Put();
}

void AthleteStops() {
    if (g_pAtleta->GetFrame() != 53) return;
    // Stepping back to 52 with no speed holds the pose and keeps the test above from matching
    // again, so the hold camera is set once and does not override the later zoom.
    g_pAtleta->SetFrame(52.0f);
    g_pAtleta->m_iBlendLeft = 0;
    g_pAtleta->m_fSpeed = 0.0f;
    g_iModoCamara1 = kCamHold;
}

void MeasureState() {
    g_bGrabando = 0;
    Throw_HideSplashes();
    Throw_Official(kOfficialReach);
    if (Throw_Board()) g_iEstadoPeso = ESTADO_FINAL;
}

// Shared by the normal end of an attempt and the way out of the viewer; state 0 makes StartState
// run on the next tick.
void BackToStart() {
    g_iEstadoPeso = ESTADO_INICIO;
    for (CBitmap3D* s : {g_pArena1, g_pArena2})
        if (s) s->SetVisible(0);
    g_pPesoMano->SetFrame(0.0f);
    g_pAtleta->SetFrame(0.0f);
}

bool EndOfAttempt() {
    // True means the event goes on. False comes back only after the third attempt and ends the
    // loop through Live and Looplpeso.
    if (!Throw_AttemptOver(g_iEstadoPeso == ESTADO_FINAL, g_aCuadrosPeso)) return true;
    if (g_bRepeRecord) return true;
    ++g_iIntento;
    g_iModoCamara1 = kCamCircle;
    if (g_iIntento >= 4) {
        RetornaPrueba();
        return false;
    }
    BackToStart();
    return true;
}

void RunState() {
    switch (g_iEstadoPeso) {
    case ESTADO_INICIO:
        StartState();
        break;
    case ESTADO_POSICION:
        StanceState();
        break;
    case ESTADO_DESLIZ:
        GlideState();
        break;
    case ESTADO_LANZA:
        PutState();
        break;
    case ESTADO_VUELO:
        // Runs before the flight, so a contact in the same tick can still switch to the zoom
        // camera.
        AthleteStops();
        lpeso_Vuelo();
        lpeso_Nulo();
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
}

bool Live() {
    RunState();
    if (g_iEstadoPeso == ESTADO_DESLIZ) FieldEvent_TurnNeedle();
    g_pAtleta->Advance(0.0f);
    if (g_iEstadoPeso == ESTADO_MIDE || g_iEstadoPeso == ESTADO_FINAL) {
        // Land sets g_fTiempoFase to 0, so the 6800 ms are counted from the end of the flight.
        if (g_fTiempoFase >= kDriftMs) g_bDerivaCamara = 0;
        if (!EndOfAttempt()) return false;
    }
    if (g_bGrabando) {
        lpeso_GrabaCuadro(g_iCuadroRepe);
        FieldEvent_NextRecordFrame();
    }
    return true;
}

bool Viewer() {
    // The frame goes first because it sets the state and camera mode that Target and the camera
    // update read.
    lpeso_AplicaCuadro(g_iCuadroRepe);
    CameraDirector_Update(&g_Camara, g_iModoCamara1, Target());
    if (FieldEvent_ViewerControls() != VIEWER_SALIR) return true;
    if (FieldEvent_LeaveViewer()) return false;
    g_iModoCamara1 = kCamCircle;
    FieldEvent_ResetCamera();
    BackToStart();
    return true;
}

// Concerns the third attempt of a played event, once it is being measured or when its replay is on
// show; a loaded replay has no result to keep.
bool ResultStands() {
    if (g_iIntento != 3 || g_bRepeticion) return false;
    return !g_bEnJuego || g_iEstadoPeso == ESTADO_MIDE || g_iEstadoPeso == ESTADO_FINAL;
}

}  // namespace

bool Looplpeso() {
    if (FieldEvent_Leave(true, ResultStands())) return false;
    if (g_bEnJuego && g_iEstadoPeso != ESTADO_FINAL) FieldEvent_ShowPanels(true);
    if (Key_Pressed(kPause) && g_iEstadoPeso != ESTADO_FINAL) g_bPausa = !g_bPausa;
    if (g_bPausa) {
        // Under pause the camera still moves in these two modes, while everything else stands
        // still.
        if (g_iModoCamara1 == 64 || g_iModoCamara1 == 4) CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
        return true;
    }
    CameraDirector_Update(&g_Camara, g_iModoCamara1, Target());
    if (g_bEnJuego) {
        if (!Live()) return false;
    } else if (!Viewer()) {
        return false;
    }
    if (g_pRadar) g_pRadar->SetPosition(g_pAtleta->m_fPos[0], g_pAtleta->m_fPos[1] + 8.0f, g_pAtleta->m_fPos[2]);
    if (g_iEstadoPeso == ESTADO_DESLIZ) FieldEvent_PowerDecay();
    if (g_iEstadoPeso != ESTADO_MIDE) {
        CComplex2* const models[1] = {g_pPesoVuelo};
        Throw_OfficialLooks(models, 1);
    }
    return true;
}

void lpeso_Angulo() {
    if (g_bUseCpu) {
        // g_bAnguloHecho stays unset here, so the computer's angle is worked out again on each
        // tick until the put.
        g_fAngulo = Discus_CpuAngle(g_fCpuAngulo * 0.5f);
        return;
    }
    if (!Throw_AngleLetGo()) return;
    g_fDireccion = Throw_HeadHeading(&g_fDirX, &g_fDirZ);
    // The first flag stops further calls from PutState; the second tells Put that the throw is
    // valid. A player still holding at frame 31 has neither and fouls.
    g_bAnguloHecho = 1;
    g_bLanzado = 1;
}

void lpeso_PasoVuelo(float d) {
    // lpeso_Vuelo writes the height afterwards, so what lasts from this function is x and z.
    g_pPesoVuelo->m_fPos[1] -= d * std::sin(g_fInclinacion);
    if (g_bJaula) return;
    // Distance is measured from the arc's origin and not added to the last position. With the
    // put's heading and no inclination, d = 1 gives about 85 units in x and 53 in z.
    const float b = -100.0f * d * std::cos(g_fInclinacion);
    const float heading = g_fDireccion + 1.57f + kSector;
    g_pPesoVuelo->m_fPos[0] = std::cos(heading) * b + g_fArcoX;
    g_pPesoVuelo->m_fPos[2] = std::sin(heading) * b + g_fArcoZ;
}

void lpeso_Nulo() {
    // Once a foul shot is far enough out and low enough, its x and z stay fixed and only its
    // height changes. The check follows the flight step, so it takes effect on the next tick.
    if (g_bFalta && g_pPesoVuelo->m_fPos[1] < 265.567f && g_fDistancia > 490.0f) g_bJaula = 1;
}

namespace {

void Splash(CBitmap3D* s) {
    if (!s) return;
    s->SetPos(g_pPesoVuelo->m_fPos[0], 0.0f, g_pPesoVuelo->m_fPos[2]);
    s->SetFrame(0.0f);
    s->SetVisible(1);
}

// The fourth contact: the official walks out for a valid put from 9 m,
// otherwise the mark shows at once.
void Land() {
    g_iEstadoPeso = ESTADO_MIDE;
    g_fTiempoFase = 0.0f;
    if (Throw_Stadium() && !g_bFalta) Throw_Play(g_iSndThrows[g_fDistancia > kLongPut ? SND_LARGO : SND_CORTO]);
    // The extras must be switched on as well; without them even a long valid put shows its mark at
    // once.
    if (g_fDistancia >= kOfficialFrom && !g_bFalta && g_iFigurantes) {
        Throw_OfficialWalksOut(kCamOfficial);
    } else {
        g_pJuez->m_bVisible = 0;
        FieldEvent_ShowMark();
    }
}

}  // namespace

void lpeso_Vuelo() {
    CComplex2* s = g_pPesoVuelo;
    // Milliseconds become seconds and, below, hundredths become whole units, so speed 800 counts
    // as 8.
    const float ts = g_fTiempoVuelo * 0.001f;
    const float v = g_fVelSalida * 0.01f;
    const float a = g_fAnguloSalida;
    lpeso_PasoVuelo(std::cos(a) * ts * v);
    // Only the first arc is measured, up to and including the tick of the first contact; the
    // bounces add nothing. A distance of 1500 gives a mark of 15.8, and a foul 0.
    if (g_iFaseVuelo == 0) {
        g_fMarcaX = s->m_fPos[0];
        g_fMarcaZ = s->m_fPos[2];
        g_fDistancia = std::hypot(s->m_fPos[2] - g_pAtleta->m_fPos[2], s->m_fPos[0] - g_pAtleta->m_fPos[0]);
        FieldEvent_SetMark(g_iIntento, g_bFalta ? 0.0f : g_fDistancia * 0.01f + 0.8f);
        FieldEvent_ShowMark();
    }
    const float h = ts * std::sin(a) * v;
    const float g = 4.905f * ts * ts;
    // Means below the height the arc started from, not merely past its top. At time 0 both terms
    // are 0, so a bounce that starts on the ground is not taken for a new contact.
    g_bBajando = h < g ? 1 : 0;
    // Half the ballistic height is used: speed 8, angle 0.5 and half a second give 1.92 less 1.23,
    // which becomes about 35 units above the origin.
    float y = (h - g) * 0.5f * 100.0f + g_fArcoY;
    // Written as a negation so that a NaN height also becomes 0.
    if (!(y > 0.0f)) y = 0.0f;
    s->m_fPos[1] = y;
    g_fTiempoVuelo += static_cast<float>(g_iTickMs);
    Throw_HideSplashes();
    // The tick count runs over all four arcs, being reset only in Put, so a flight that finds no
    // contact still ends.
    if (++g_iTicksVuelo >= kThrowMaxTicks) {
        Land();
        return;
    }
    if (!(y <= 2.0f && g_bBajando)) return;
    g_fArcoX = s->m_fPos[0];
    g_fArcoY = s->m_fPos[1];
    g_fArcoZ = s->m_fPos[2];
    g_fZoomObjetivo = Q7Math_ApproxDist3(s->m_fPos[0], s->m_fPos[1], s->m_fPos[2], kZoomPoint[0], kZoomPoint[1],
                                         kZoomPoint[2]);
    // A step is one hundredth of the distance to the zoom point.
    g_fZoomPaso = g_fZoomObjetivo * 0.01f;
    g_iModoCamara1 = kCamZoom;
    if (g_iFaseVuelo == 0) Splash(g_pArena1);
    if (g_iFaseVuelo == 1) Splash(g_pArena2);
    if (g_iFaseVuelo < 3) {
        // The new arc needs its clock back at 0 to start from the origin set above. Keeping a
        // fifth of the speed turns 800 into 160, 32 and 6.4, and the fourth contact lands.
        g_fTiempoVuelo = 0.0f;
        ++g_iFaseVuelo;
        g_fVelSalida *= 0.2f;
        return;
    }
    Land();
}

// --- replay frames --------------------------------------------------------------

void lpeso_GrabaCuadro(int i) {
    if (i < 0 || i >= kPesoFrames) return;
    PesoFrame& f = g_aCuadrosPeso[i];
    f.anim = static_cast<int16_t>(g_pAtleta->m_iAnim);
    f.frame = static_cast<int16_t>(g_pAtleta->GetFrame());
    f.x = g_pAtleta->m_fPos[0];
    f.z = g_pAtleta->m_fPos[2];
    f.rotY = g_pAtleta->m_fRot[1];
    f.state = g_iEstadoPeso;
    f.camMode = g_iModoCamara1;
    // Whatever is not carried is recorded as flying, so lpeso_AplicaCuadro can show one shot and
    // hide the other.
    const bool carried = g_pPesoMano->m_bVisible != 0;
    CComplex2* m = carried ? g_pPesoMano : g_pPesoVuelo;
    for (int k = 0; k < 3; ++k) f.pos[k] = m->m_fPos[k];
    f.modelFrame = static_cast<float>(m->GetFrame());
    f.modelAnim = m->m_iAnim;
    f.which = carried ? 1 : 0;
}

void lpeso_AplicaCuadro(int i) {
    if (i < 0 || i >= kPesoFrames) return;
    const PesoFrame& f = g_aCuadrosPeso[i];
    g_pAtleta->SetNumAnim(f.anim, 3);
    g_pAtleta->SetFrame(static_cast<float>(f.frame));
    g_pAtleta->m_iBlendLeft = 0;
    g_pAtleta->m_fPos[0] = f.x;
    g_pAtleta->m_fPos[2] = f.z;
    g_pAtleta->m_fRot[1] = f.rotY;
    // State and camera mode are taken over as stored; lpeso_CompruebaCuadro is where their ranges
    // are checked.
    g_iEstadoPeso = f.state;
    g_iModoCamara1 = f.camMode;
    CComplex2* shown = f.which == 1 ? g_pPesoMano : g_pPesoVuelo;
    CComplex2* hidden = f.which == 1 ? g_pPesoVuelo : g_pPesoMano;
    hidden->m_bVisible = 0;
    shown->m_bVisible = 1;
    // Only the carried shot was given an animation library, so the flying one needs no more than
    // its position.
    if (f.which == 1) {
        shown->SetNumAnim(f.modelAnim, 3);
        shown->SetFrame(f.modelFrame);
        shown->m_iBlendLeft = 0;
    }
    shown->SetPosition(f.pos[0], f.pos[1], f.pos[2]);
}

bool lpeso_CompruebaCuadro(void* frame) {
    PesoFrame f;
    // Copied out because a raw pointer need not be aligned for a PesoFrame.
    std::memcpy(&f, frame, sizeof f);
    const float values[] = {f.x, f.z, f.rotY, f.pos[0], f.pos[1], f.pos[2], f.modelFrame};
    for (float v : values)
        if (!std::isfinite(v)) return false;
    // State 1 does not exist in this event, so it is refused along with anything outside 0 to 7.
    const bool state = f.state == 0 || (f.state >= 2 && f.state <= 7);
    return (f.which == 0 || f.which == 1) && state && f.anim >= -1 && f.anim <= 4 && f.modelAnim >= -1 &&
           f.modelAnim <= 3 && f.camMode >= 0 && f.camMode < 100;
}
