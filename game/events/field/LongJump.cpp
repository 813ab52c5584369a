// The long jump: set-up, attempt start, the attempt frame, replay frames
// and teardown.
#include "game/events/field/LongJump.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Marcador.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "engine/sound/VLMSound.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldFlow.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/events/field/FieldReplay.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/EventSounds.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/LoadBar.h"
#include "game/framework/services/models/BackgroundRunners.h"
#include "game/framework/services/venue/Venue.h"

// Runs the long jump from loading to teardown. InitSaltoL builds the scene and places the athlete,
// then LoopSaltoL runs each tick and hands Jump_Tick the kTick table, through which RunState,
// EndOfAttempt and the replay functions are called. RunState is a state machine over
// g_iEstadoSalto, which the helper functions also write, so the order of their writes matters. The
// take-off factor travels from the zone to the flight in g_fFactorSalto. While an attempt runs,
// its ticks go into g_aCuadrosSaltoL, which the viewer and the record replay read back.
SaltoLFrame g_aCuadrosSaltoL[kSaltoFrames];
float g_fFactorSalto = 0.35f;

namespace {

// Values of g_iEstadoSalto in the order of an attempt. A foul leads to NULO in place of VUELO;
// both end in FIN, or in FINAL when a win/lose animation took over.
enum { INICIO = 0, DE_PIE = 2, SALIDA = 3, ACELERA = 4, CARRERA = 5, ZONA = 6, BATIDA = 7, VUELO = 8,
       FIN = 9, NULO = 10, FINAL = 11 };

constexpr int kPause = 11;
constexpr int kCamDolly = 13, kCamSide = 5, kCamLanding = 15;
const JumpDef& Def() { return Jump_Def(false); }

// Set only at the end of a successful Init, so that EndSaltoL, which also cleans up after a
// refusal, ends the network session only for an event that really started.
bool g_bListo = false;
// The landing of this attempt has been done; the landing frames last many ticks, but SaltoL_Caida
// must run once.
bool g_bCaido = false;

// EndSaltoL tears down whatever was built so far, so it must cope with a half-loaded event. The
// lambda drops its int result.
bool Refuse(const char* member) {
    return FieldEvent_RefuseInit(member, [] { EndSaltoL(); });
}

// Starts the dolly camera 489 units behind the athlete on x (-407 - 191 + 109). It reads his
// position, so it must follow Jump_Place.
void SeedDolly() {
    g_fCamDollyX = g_pAtleta->m_fPos[0] - 407.0f - 191.0f + 109.0f;
    g_fCamAltura = 200.0f;
    g_fCamDollyZ = g_pAtleta->m_fPos[2] + 4.0f;
    g_iCamDollyCnt = 0;
    g_fCamSplineT = 0.0f;
    g_iCamSplineSeg = 0;
}

}  // namespace

// Reads from g_pPackSalto, so the archive must be open. The zone is checked only once the tuning
// has loaded.
bool SaltoL_LoadIni() { return FieldEvent_LoadIni(g_pPackSalto) && Jump_CheckZone(Def()); }

bool InitSaltoL() {
    g_bListo = false;
    g_pAtleta = g_pJuez = nullptr;
    FieldEvent_Begin(5);
    Start3DEngine();
    // A replay is read and checked frame by frame before any model is loaded, so a bad one is
    // refused early.
    if (g_bRepeticion && !FieldEvent_ReadReplay(g_iRepeticion, g_aCuadrosSaltoL, SaltoL_CompruebaCuadro))
        return Refuse("replay");
    g_iCamaraTiempo = 0;
    g_iCarreraPeriodo = 1000;
    g_iCarreraTiempo = 0;
    LoadBar_Create();
    if (g_bRepeticion)
        Estadio_Set(g_estadio);
    else
        Estadio_Choose();
    if (g_iFigurantesPrueba) BackgroundRunners_Load(4);
    g_bCamaraElegida1 = 0;
    LoadBar_Progress(0.4f);
    g_pfnLoop = LoopSaltoL;
    g_pfnEnd = [] { EndSaltoL(); };
    g_pPackSalto = new (std::nothrow) CQ7Pack(Def().archive);
    g_pPackCeldas = new (std::nothrow) CQ7Pack("marcador.dat");
    if (const char* member = Jump_LoadLibraries(Def())) return Refuse(member);
    if (!SaltoL_LoadIni()) return Refuse(nullptr);
    FieldEvent_BuildHudPanel();
    g_RenderList2D.Append(&g_MarcadorHud);
    g_MarcadorResultados.Clear();
    g_RenderList2D.Append(&g_MarcadorResultados);
    LoadBar_Progress(0.55f);
    if (g_bRed && !FieldEvent_NetInit()) return Refuse("red");
    Jump_LoadScene(Def());
    const char* member = nullptr;
    // Jump_LoadScene returns nothing; a judge still null from the reset at the top is the sign
    // that he did not load.
    if (!g_pJuez) return Refuse("fajuez.o3d");
    if (!FieldEvent_LoadAthlete(&member)) return Refuse(member);
    FieldEvent_DressAthlete();
    LoadBar_Progress(0.65f);
    // Both libraries must be set before SaltoL_Inicializa, which selects animations by their
    // number.
    g_pJuez->SetAnimLib(g_pJuezAnims);
    g_pAtleta->SetAnimLib(g_pAtletaAnims);
    g_pAtleta->m_fRootScale = 1.0f;
    EventSounds_LoadJumps();
    g_iEstadoSalto = INICIO;
    g_iCuadroRepe = 0;
    g_iIntento = 1;
    g_pRadar = new (std::nothrow) CRadar();
    FieldEvent_SetupHud(g_pPackSalto);
    LoadBar_Progress(0.8f);
    Jump_LoadSprites(Def());
    g_fFuerza = 0.0f;
    g_iModoCamara1 = kCamDolly;
    g_bEnJuego = 1;
    SaltoL_Inicializa();
    CameraDirector_Update(&g_Camara, kCamDolly, g_pAtleta);
    ResyncTick();
    LoadBar_Progress(1.0f);
    LoadBar_Remove();
    if (g_bRepeticion) {
        FieldEvent_EnterViewer();
        g_iModoCamara1 = 1;
        g_iCamaraCiclo = 1;
    }
    g_bListo = true;
    Q7_Log("screen: InitSaltoL\n");
    return true;
}

// Puts the scene back to the start of an attempt. Init calls it for the first one, the INICIO
// state for the later ones.
void SaltoL_Inicializa() {
    g_iCarreraPeriodo = 1000;
    g_iCarreraTiempo = 0;
    FieldEvent_AttemptFlags();
    if (g_pArenaSalto) g_pArenaSalto->SetVisible(0);
    Jump_CameraUnlessChosen(kCamDolly);
    FieldEvent_ShowTitles();
    g_pAtleta->SetNumAnim(SALTO_ANTESAL, 3);
    g_pAtleta->m_bShadow = g_iSombras ? 1 : 0;
    g_pJuez->SetNumAnim(1, 3);
    // Without extras the judge is only hidden; he must still exist, because the code animates and
    // turns him regardless.
    g_pJuez->m_bVisible = g_iFigurantesPrueba ? 1 : 0;
    g_pJuez->m_bShadow = g_iSombras ? 1 : 0;
    if (g_pMarcaSalto) g_pMarcaSalto->SetVisible(0);
    FieldEvent_ShowFoulBanner(false);
    Jump_Place(Def());
    SeedDolly();
    FieldEvent_AttemptMeters();
    // The last attempt left the athlete stopped at speed 0, and perhaps the judge too, so both
    // need their speed back.
    g_pAtleta->m_fSpeed = g_pJuez->m_fSpeed = 1.0f;
    g_bCaido = false;
}

// Ends the event and also serves Refuse. The network end comes first, while g_bListo still tells
// whether Init was completed.
int EndSaltoL() {
    if (g_bRed && g_bListo) FieldEvent_NetEnd();
    g_bListo = false;
    FieldEvent_FreeHud();
    delete g_pPackCeldas;
    g_pPackCeldas = nullptr;
    WinLoseAnim_Free();
    Estadio_Close();
    Jump_Free();
    g_bTutorial = 0;
    EventSounds_FreeJumps();
    FieldEvent_RestoreTuning();
    g_bPausa = 0;
    return 0;
}

namespace {

void Housekeeping() {
    Jump_HideSprite(g_pArenaSalto);
    // Speed 0 holds the judge at frame 99 of his signal until the next attempt starts him again.
    if (g_pJuez && g_pJuez->GetFrame() == 99) g_pJuez->m_fSpeed = 0.0f;
}

// The motion's last frame is recorded before a win/lose animation takes
// the athlete over.
void EndOfMotion() {
    SaltoL_GrabaCuadro(g_iCuadroRepe);
    g_bGrabando = 0;
    // The count is the last index plus one: with a last recorded frame of 240, 241 frames are
    // replayed.
    g_iCntFrame = static_cast<int16_t>(g_iCuadroRepe + 1);
    if (Jump_EndOfMotion()) {
        g_iEstadoSalto = FINAL;
        g_iCamaraAnimFinal = 1;
    }
}

// The foul test at the take-off and at the jump's frame 7.
bool FoulTest() {
    // A position exactly on the foul line is still valid. The negated comparison also lets a NaN
    // position pass as no foul.
    if (!(g_pAtleta->m_fPos[0] > Def().foulLine)) return false;
    Jump_Foul();
    g_pAtleta->SetNumAnim(SALTO_NULO, 3);
    g_iEstadoSalto = NULO;
    return true;
}

// Keeps k for FlightState, which uses it as the athlete's scale, and hides the gauge, as the angle
// is now settled.
void TakeOff(float k) {
    g_iEstadoSalto = BATIDA;
    g_fFactorSalto = k;
    g_bFalta = 0;
    if (g_pRadar) g_pRadar->Show(false);
}

void ZoneState() {
    // Power keeps changing in the zone only while g_bOcultarRadar is set, which CARRERA does on
    // the way in.
    if (g_bOcultarRadar) FieldEvent_UpdatePower();
    FieldEvent_UpdateAngle();
    // Running over the board without a release still gives a jump, with the factor 0.35. A release
    // in the same tick comes after it and replaces that factor.
    if (g_pAtleta->m_fPos[0] > Def().board) TakeOff(0.35f);
    // A release counts only once the angle has moved from its starting value.
    if (Jump_Released() && g_fAngulo != g_fAngInit) {
        g_bAnguloJoystick = 0;
        TakeOff(Jump_Factor(g_fAngulo, g_fFuerza, 1.0f));
    }
}

void TakeOffState() {
    g_pAtleta->SetNumAnim(SALTO_SALTO, 3);
    if (Jump_Stadium()) {
        Jump_Play(g_iSndJumpSamples[MUESTRA_SALTO_AMBIENTE]);
        g_Sounds.StopSound(g_iSndJumpSamples[MUESTRA_CARRERA]);
    }
    // VUELO must be set before the foul test, which overwrites it with NULO; the other way round a
    // foul would go on as a flight.
    g_iEstadoSalto = VUELO;
    if (!FoulTest()) Jump_Valid();
}

// Scales along x and z only, leaving the height alone. With a factor of 0.35 the athlete has the
// scale (0.35, 1, 0.35) from frame 10 to 49, and 1 again from frame 50.
void Scale(float k) {
    g_pAtleta->m_fScale[0] = g_pAtleta->m_fScale[2] = k;
    g_pAtleta->m_fScale[1] = 1.0f;
}

// Drives the jump by its animation frame. The thresholds are tested from the highest down, so each
// tick takes one branch: stretch from 10, landing from 50, end from 124.
void FlightState() {
    Housekeeping();
    const int frame = g_pAtleta->GetFrame();
    const float x = g_pAtleta->m_fPos[0];
    // The live distance stops at frame 49, since the landing at frame 50 sets the final mark.
    if (frame <= 49 && x > Def().board) Jump_LiveMark(x, Def().board);
    // An athlete short of the foul line at the take-off may have crossed it by frame 7; the foul
    // then replaces the valid signal already given.
    if (frame == 7 && FoulTest()) return;
    if (frame == 12) {
        if (Jump_Stadium()) Jump_Play(g_iSndJumps[SND_SALTO_DESPEGUE]);
        Jump_Play(g_iSndJumpSamples[MUESTRA_PISADA]);
    }
    if (frame >= 124) {
        g_pAtleta->m_fSpeed = 0.0f;
        g_iEstadoSalto = FIN;
        EndOfMotion();
    } else if (frame >= 50) {
        if (!g_bCaido) SaltoL_Caida();
        Scale(1.0f);
        g_pAtleta->m_fSpeed = 1.0f;
        Jump_CameraUnlessChosen(kCamLanding);
    } else if (frame >= 10) {
        Scale(g_fFactorSalto);
    }
}

// Plays out the foul animation and ends at frame 79 through the same EndOfMotion as a valid jump.
void FoulState() {
    Housekeeping();
    const int frame = g_pAtleta->GetFrame();
    if (Jump_Stadium() && frame == 12) Jump_FoulCrowd();
    if (frame >= 79) {
        g_pAtleta->m_fSpeed = 0.0f;
        g_iEstadoSalto = FIN;
        EndOfMotion();
    }
}

// One step per live tick. The frame is read before the switch, and a state set in one case first
// acts on the next tick.
void RunState() {
    const int frame = g_pAtleta->GetFrame();
    switch (g_iEstadoSalto) {
    case INICIO:
        if (Jump_Stadium())
            Jump_Play(g_iSndJumpSamples[MUESTRA_SALTO_PUBLICO]);
        else
            Jump_Play(g_iSndJumpSamples[MUESTRA_SALTO_AMBIENTE], 1);
        g_iCuadroRepe = 0;
        // Init has already placed the first attempt, so it only needs its speed; later attempts
        // are set up anew here.
        if (g_iIntento == 1) {
            g_pAtleta->m_fSpeed = 1.0f;
        } else {
            SaltoL_Inicializa();
            if (g_iFigurantesPrueba && !g_bTutorial) BackgroundRunners_Reset();
        }
        FieldEvent_ShowBanner(g_iIntento, true);
        // Attempts 1, 2 and 3 give the sounds 0, 1 and 2; the remainder keeps the index within
        // these three.
        if (Jump_Stadium()) Jump_Play(g_iSndJumps[SND_SALTO_INTENTO1 + (g_iIntento - 1) % 3]);
        g_fAgujaRadar = 0.0f;
        if (g_pRadar) g_pRadar->SetAngle(0.0f);
        g_iEstadoSalto = DE_PIE;
        break;
    case DE_PIE:
        if (frame < 112) break;
        g_pAtleta->m_fSpeed = 0.0f;
        Jump_CameraUnlessChosen(kCamSide);
        g_iEstadoSalto = SALIDA;
        break;
    case SALIDA:
        if (Jump_Stadium()) Jump_Play(g_iSndJumpSamples[MUESTRA_SALTO_AMBIENTE]);
        FieldEvent_UpdatePower();
        g_pAtleta->SetNumAnim(SALTO_CARRERA, 3);
        g_pAtleta->m_fSpeed = 1.0f;
        FieldEvent_ShowBanner(g_iIntento, false);
        g_iEstadoSalto = ACELERA;
        break;
    case ACELERA:
        FieldEvent_UpdatePower();
        if (frame < 88) break;
        g_pAtleta->SetNumAnim(SALTO_CICLO, 3);
        g_iEstadoSalto = CARRERA;
        break;
    case CARRERA:
        FieldEvent_UpdatePower();
        // The zone starts g_fLenJump before the board: with a board at 1000 and a length of 300,
        // it opens once x passes 700.
        if (!(g_pAtleta->m_fPos[0] > Def().board - g_fLenJump)) break;
        g_bOcultarRadar = 1;
        g_iEstadoSalto = ZONA;
        break;
    case ZONA:
        ZoneState();
        break;
    case BATIDA:
        TakeOffState();
        break;
    case VUELO:
        FlightState();
        break;
    // Nothing here leaves FIN; EndOfAttempt starts the next attempt.
    case FIN:
        g_bGrabando = 0;
        Housekeeping();
        break;
    case NULO:
        FoulState();
        break;
    case FINAL:
        g_bGrabando = 0;
        g_iCamaraAnimFinal = WinLoseAnim_Camera(g_pAtleta);
        Housekeeping();
        break;
    default:
        break;
    }
}

// True means the event goes on, also while the end of the attempt still waits; false comes only
// after RetornaPrueba. The third attempt raises the count to 4, which ends the event.
bool EndOfAttempt() {
    if (!Jump_AttemptOver(g_iEstadoSalto == FINAL, g_aCuadrosSaltoL, "NUEVO RECORD MUNDIAL")) return true;
    if (!g_bRepeRecord) ++g_iIntento;
    Jump_CameraUnlessChosen(kCamSide);
    if (g_iIntento >= 4) {
        RetornaPrueba();
        return false;
    }
    g_iEstadoSalto = INICIO;
    g_iCuadroRepe = 0;
    return true;
}

void ViewerLeft() {
    Jump_CameraUnlessChosen(kCamDolly);
    g_fCamSplineT = 0.0f;
    g_iCamSplineSeg = 0;
}

// The order must match JumpTick's fields. The record and apply functions have the same signature,
// so swapping them would compile and overwrite the replay during viewing.
const JumpTick kTick{RunState, EndOfAttempt, SaltoL_GrabaCuadro, SaltoL_AplicaCuadro, FIN, FINAL};

// True only in the third attempt outside a replay, once its motion has ended or play is off.
bool ResultStands() {
    if (g_iIntento != 3 || g_bRepeticion) return false;
    return !g_bEnJuego || g_iEstadoSalto == FIN || g_iEstadoSalto == FINAL;
}

}  // namespace

bool LoopSaltoL() {
    if (FieldEvent_Leave(true, ResultStands())) return false;
    Jump_CameraKeys();
    FieldEvent_ShowPanels(g_bEnJuego && g_iEstadoSalto != FINAL);
    if (Key_Pressed(kPause) && g_iEstadoSalto != FINAL) g_bPausa = !g_bPausa;
    if (g_bPausa) {
        // A pause skips the whole tick; only cameras 64 and 4 keep being updated.
        if (g_iModoCamara1 == 64 || g_iModoCamara1 == 4) CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
        return true;
    }
    if (!Jump_Tick(kTick, ViewerLeft)) return false;
    g_pJuez->TurnTo(g_pAtleta->m_fPos[0], g_pAtleta->m_fPos[1], g_pAtleta->m_fPos[2], 1.0f);
    return true;
}

// The flag is set so that FlightState does not land again on the next tick. The landing mark shows
// beyond 1997.2 (2151.2 - 154).
void SaltoL_Caida() {
    g_bCaido = true;
    Jump_Land(Def(), 2151.2f - 154.0f);
}

// --- replay frames --------------------------------------------------------------

void SaltoL_GrabaCuadro(int i) {
    // Ticks beyond the 1800 stored frames are dropped, so a very long attempt keeps its beginning.
    if (i < 0 || i >= kSaltoFrames) return;
    SaltoLFrame& f = g_aCuadrosSaltoL[i];
    f.anim = static_cast<int16_t>(g_pAtleta->m_iAnim);
    f.frame = static_cast<int16_t>(g_pAtleta->GetFrame());
    f.x = g_pAtleta->m_fPos[0];
    f.z = g_pAtleta->m_fPos[2];
    f.splash = Jump_SpriteFrame(g_pArenaSalto);
    const SpriteFrame mark = Jump_SpriteFrame(g_pMarcaSalto);
    f.markVisible = mark.visible;
    f.reserved = 0;
    f.markX = mark.x;
    f.markZ = mark.z;
}

void SaltoL_AplicaCuadro(int i) {
    if (i < 0 || i >= kSaltoFrames) return;
    const SaltoLFrame& f = g_aCuadrosSaltoL[i];
    g_pAtleta->SetNumAnim(f.anim, 3);
    g_pAtleta->SetFrame(static_cast<float>(f.frame));
    // Without a blend left over from the previous animation, the recorded pose shows at once.
    g_pAtleta->m_iBlendLeft = 0;
    g_pAtleta->m_fPos[0] = f.x;
    g_pAtleta->m_fPos[2] = f.z;
    Jump_ApplySprite(g_pArenaSalto, f.splash);
    Jump_ApplySprite(g_pMarcaSalto, SpriteFrame{f.markVisible, 0, f.markX, f.markZ});
}

// Accepts a frame only if its positions are finite and its animation and frame numbers are in
// range. It works on a copy, as the untyped pointer need not be aligned. The mark is checked in
// the same form in which SaltoL_AplicaCuadro applies it.
bool SaltoL_CompruebaCuadro(void* frame) {
    SaltoLFrame f;
    std::memcpy(&f, frame, sizeof f);
    return std::isfinite(f.x) && std::isfinite(f.z) && f.anim >= -1 && f.anim <= 6 && f.frame >= 0 &&
           Jump_SpriteFrameValid(f.splash) && Jump_SpriteFrameValid(SpriteFrame{f.markVisible, 0, f.markX, f.markZ});
}
