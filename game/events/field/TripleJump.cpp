// The triple jump: set-up, attempt start, the attempt frame with the hop,
// the step and the jump, the tutorial, replay frames and teardown.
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
#include "game/events/field/LongJump.h"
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

// One entry per recorded tick: TripSaltoL_GrabaCuadro writes it and TripSaltoL_AplicaCuadro plays
// it back. A saved replay is read into the same array, each entry checked by
// TripSaltoL_CompruebaCuadro.
TripSaltoLFrame g_aCuadrosTripSaltoL[kSaltoFrames];
// The athlete's x and z scale during the hop, the step and the jump. Each is worked out just
// before its phase from the angle gathered in the phase before it; the computer athlete gets 1.
float g_fFactorHop = 0.35f, g_fFactorStep = 0.35f, g_fFactorJump = 0.35f;
int g_bBloqueoAngulo = 0;

namespace {

// A valid attempt runs INICIO, DE_PIE, SALIDA, ACELERA, CARRERA, ZONA, BATIDA, HOP, STEP, JUMP,
// FIN. A foul leaves that path for NULO, then FALLIDO, then FIN. FINAL takes the place of FIN when
// EndOfMotion starts a win/lose animation.
enum { INICIO = 0, DE_PIE = 2, SALIDA = 3, ACELERA = 4, CARRERA = 5, ZONA = 6, BATIDA = 7, HOP = 8, STEP = 10,
       JUMP = 13, FIN = 14, FALLIDO = 15, NULO = 16, FINAL = 17 };

constexpr int kPause = 11;
constexpr int kCamDolly = 13, kCamSide = 5, kCamLanding = 15;
constexpr float kCpuTakeOff = 400.0f;
constexpr float kTutorialPauseMs = 3000.0f;
constexpr int kFoulWaitTicks = 90;  // a foul gives up waiting for frame 13 by then
const JumpDef& Def() { return Jump_Def(true); }

// True only once InitTripSaltoL has gone through to its end; EndTripSaltoL closes the network
// session only then, so a refused start does not call FieldEvent_NetEnd.
bool g_bListo = false;
// Keeps the landing to one measurement: the landing window spans frames 128 to 249, and JumpState
// passes through it on many ticks.
bool g_bCaido = false;
bool g_bSinSalto = false;  // landed at or behind the board
int g_iEspera = 0;

void End() { EndTripSaltoL(); }
bool Refuse(const char* member) { return FieldEvent_RefuseInit(member, End); }

// Derives the dolly camera from the athlete's position, 598 units behind in x and 250 above, so it
// has to run after Jump_Place has put the athlete at the start.
void SeedDolly() {
    g_fCamDollyX = g_pAtleta->m_fPos[0] - 407.0f - 191.0f;
    g_fCamAltura = g_pAtleta->m_fPos[1] + 250.0f;
    g_fCamDollyZ = g_pAtleta->m_fPos[2];
    g_iCamDollyCnt = 0;
}

// The built-in tuning, replaced by what the reader reads.
void BuiltInTuning() {
    g_bUseCpu = 0;
    g_fLenJump = 1000.0f;
    g_fAngInit = 0.3491f;
    g_fAngVelocidad = 0.06f;
    g_fVelVelocimetro = 0.35f;
    g_fMaxFuerza = g_fMaxFuerzaCpu = 30.0f;
    g_fCpuFuerza = g_fCpuAngulo = g_fCpuObjetivo = 0.0f;
    g_fCpuFactorAngulo = g_fCpuFactorDis = 0.0f;
    g_bEnJuego = 1;
    g_bFalta = 0;
    g_fAngulo = 0.0f;
}

}  // namespace

bool TripSaltoL_LoadIni() {
    if (!FieldEvent_LoadIni(g_pPackSalto) || !Jump_CheckZone(Def())) return false;
    // Set after the tuning is read, so the tutorial is run by the computer athlete whatever the
    // file says.
    if (g_bTutorial) g_bUseCpu = 1;
    return true;
}

// Builds the event in dependency order: replay, venue, packs, tuning, scene, athlete, HUD. Each
// failing step returns through Refuse, which hands over End as the teardown, so EndTripSaltoL has
// to cope with an event that is only partly built. From a null official on, the code uses g_pJuez
// without testing it because the start is refused without one.
bool InitTripSaltoL() {
    g_bListo = false;
    g_pAtleta = g_pJuez = nullptr;
    FieldEvent_Begin(6);
    Start3DEngine();
    if (g_bRepeticion && !FieldEvent_ReadReplay(g_iRepeticion, g_aCuadrosTripSaltoL, TripSaltoL_CompruebaCuadro))
        return Refuse("replay");
    LoadBar_Create();
    if (g_bRepeticion)
        Estadio_Set(g_estadio);
    else
        Estadio_Choose();
    if (g_iFigurantesPrueba) BackgroundRunners_Load(4);
    g_bCamaraElegida1 = 0;
    g_iCamaraTiempo = 0;
    g_iCarreraPeriodo = 1000;
    g_iCarreraTiempo = 0;
    LoadBar_Progress(0.4f);
    if (g_bTutorial) prepara_cuadro_texto("SALTO");
    g_pfnLoop = LoopTripSaltoL;
    g_pfnEnd = End;
    g_Camara.SetPosition(0.0f, 200.0f, 0.0f);
    g_pPackSalto = new (std::nothrow) CQ7Pack(Def().archive);
    g_pPackCeldas = new (std::nothrow) CQ7Pack("marcador.dat");
    if (const char* member = Jump_LoadLibraries(Def())) return Refuse(member);
    // The defaults go in before the reader runs, so a value the file does not give keeps its
    // built-in setting.
    BuiltInTuning();
    if (!TripSaltoL_LoadIni()) return Refuse(nullptr);
    FieldEvent_BuildHudPanel();
    g_RenderList2D.Append(&g_MarcadorHud);
    g_RenderList2D.Append(&g_MarcadorResultados);
    Jump_LoadScene(Def());
    if (!g_pJuez) return Refuse("fajuez.o3d");
    LoadBar_Progress(0.6f);
    if (g_bRed && !FieldEvent_NetInit()) return Refuse("red");
    const char* member = nullptr;
    if (!FieldEvent_LoadAthlete(&member)) return Refuse(member);
    FieldEvent_DressAthlete();
    LoadBar_Progress(0.75f);
    g_pJuez->SetAnimLib(g_pJuezAnims);
    g_pAtleta->SetAnimLib(g_pAtletaAnims);
    g_pAtleta->m_fRootScale = 1.0f;
    g_iEstadoSalto = INICIO;
    g_iCuadroRepe = 0;
    // The tutorial starts at attempt 3, so its single attempt raises the count to 4 and
    // EndOfAttempt leaves the event.
    g_iIntento = g_bTutorial ? 3 : 1;
    g_pRadar = new (std::nothrow) CRadar();
    EventSounds_LoadJumps();
    FieldEvent_SetupHud(g_pPackSalto);
    if (g_pRadar && g_bUseCpu && !g_bTutorial) g_pRadar->Show(false);
    Jump_LoadSprites(Def());
    g_bEnJuego = 1;
    g_fFuerza = 0.0f;
    TripSaltoL_Inicializa();
    // TripSaltoL_Inicializa leaves the state at DE_PIE; putting it back to INICIO makes the first
    // tick go through StartState, which plays the opening sounds and shows the banner.
    g_iEstadoSalto = INICIO;
    CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
    ResyncTick();
    LoadBar_Progress(1.0f);
    LoadBar_Remove();
    if (g_bRepeticion) {
        FieldEvent_EnterViewer();
        g_iModoCamara1 = 1;
        g_iCamaraCiclo = 1;
    }
    g_bListo = true;
    Q7_Log("screen: InitTripSaltoL\n");
    return true;
}

// Puts the athlete, official, meters, camera and flags back to the start of an attempt.
// InitTripSaltoL calls it for the first attempt and StartState for the later ones, so a new
// per-attempt flag has to be cleared here.
void TripSaltoL_Inicializa() {
    FieldEvent_AttemptFlags();
    if (g_pArenaSalto) g_pArenaSalto->SetVisible(0);
    g_iCarreraPeriodo = 1000;
    g_iCarreraTiempo = 0;
    g_fCpuObjetivo = 0.0f;
    Jump_CameraUnlessChosen(kCamDolly);
    FieldEvent_ShowTitles();
    g_pAtleta->SetNumAnim(SALTO_ANTESAL, 3);
    g_pAtleta->m_bShadow = g_pJuez->m_bShadow = g_iSombras ? 1 : 0;
    g_pJuez->SetNumAnim(1, 3);
    if (g_pMarcaSalto) g_pMarcaSalto->SetVisible(0);
    FieldEvent_ShowFoulBanner(false);
    Jump_Place(Def());
    SeedDolly();
    g_bBloqueoAngulo = 0;
    FieldEvent_AttemptMeters();
    g_iEstadoSalto = DE_PIE;
    g_pAtleta->m_fSpeed = g_pJuez->m_fSpeed = 1.0f;
    g_bFalta = 0;
    if (g_bTutorial && g_pRadar) g_pRadar->Show(true);
    g_bCaido = false;
    g_bSinSalto = false;
}

// Serves both the normal end and a refused start. The g_bListo test comes before the flag is
// cleared, and g_bTutorial is dropped only after the HUD, venue and models are released.
int EndTripSaltoL() {
    if (g_bRed && g_bListo) FieldEvent_NetEnd();
    g_bListo = false;
    FieldEvent_FreeHud();
    WinLoseAnim_Free();
    delete g_pPackCeldas;
    g_pPackCeldas = nullptr;
    Estadio_Close();
    Jump_Free();
    EventSounds_FreeJumps();
    g_bTutorial = 0;
    FieldEvent_RestoreTuning();
    g_bPausa = 0;
    return 0;
}

// Shows a footprint 50 units ahead of the athlete on the ground and restarts its animation at
// frame 0. The hop's landing uses sprite 0 and the step's the other, so the second print does not
// move the first.
void TripSaltoL_Huella(int which) {
    CBitmap3D* s = which == 0 ? g_pArena1 : g_pArena2;
    if (!s) return;
    s->SetPos(g_pAtleta->m_fPos[0] + 50.0f, 0.0f, g_pAtleta->m_fPos[2]);
    s->SetVisible(1);
    s->SetFrame(0.0f);
}

// Marks the landing as done before measuring it. A false result from Jump_Land sets g_bSinSalto,
// which EndOfAttempt later uses to mark the attempt as failed even without a foul.
void TripSaltoL_Caida() {
    g_bCaido = true;
    g_bSinSalto = !Jump_Land(Def(), 1998.72f);
}

namespace {

// The first footprint is hidden only when asked for, which JumpState does; StepState hides it by
// itself.
void Housekeeping(bool hop) {
    if (g_pJuez && g_pJuez->GetFrame() > 98) g_pJuez->m_fSpeed = 0.0f;
    Jump_HideSprite(g_pArenaSalto);
    Jump_HideSprite(g_pArena2);
    if (hop) Jump_HideSprite(g_pArena1);
}

void Foul() {
    Jump_Foul();
    g_iEstadoSalto = NULO;
    g_iEspera = 0;
}

bool Cpu() { return g_bUseCpu != 0; }

// Changes x and z only and keeps the height at 1. Each phase has to put 1 back when its window
// ends, or the factor would carry over into the next movement.
void Scale(float k) {
    g_pAtleta->m_fScale[0] = g_pAtleta->m_fScale[2] = k;
    g_pAtleta->m_fScale[1] = 1.0f;
}

// The release test and the angle lock of the hop and the step.
void LockAngle() {
    // A release counts only if the angle has moved from its start, so a control that was never
    // pressed does not lock the phase at the starting angle. The lock is cleared as each new phase
    // begins.
    if (Jump_Released() && g_fAngulo != g_fAngInit) g_bBloqueoAngulo = 1;
}

// The motion's last frame is recorded before a win/lose animation takes
// the athlete over.
void EndOfMotion() {
    TripSaltoL_GrabaCuadro(g_iCuadroRepe);
    g_bGrabando = 0;
    if (!g_bSplit && !g_bRed && Jump_EndOfMotion()) {
        g_iEstadoSalto = FINAL;
        g_iCamaraAnimFinal = 1;
    }
    // The frame just written at index g_iCuadroRepe is part of the recording, so the count is one
    // more than that index.
    g_iCntFrame = static_cast<int16_t>(g_iCuadroRepe + 1);
}

void ZoneState() {
    if (g_bOcultarRadar) FieldEvent_UpdatePower();
    FieldEvent_UpdateAngle();
    const float x = g_pAtleta->m_fPos[0];
    if (x > Def().board && !Cpu()) {
        Foul();
        if (g_pRadar) g_pRadar->Show(false);
    }
    if (Cpu()) {
        // The computer athlete needs no release: it takes off 400 units plus its target before the
        // board. With the built-in 1000 units of zone and a target of 0, that is 600 units after
        // the zone begins.
        if (x > Def().board - kCpuTakeOff - g_fCpuObjetivo) {
            g_iEstadoSalto = BATIDA;
            g_fFactorHop = 1.0f;
            if (g_pRadar) g_pRadar->Show(false);
        }
        return;
    }
    if (Jump_Released() && g_fAngulo != g_fAngInit) {
        g_iEstadoSalto = BATIDA;
        // The last argument rises with the phases: 0.7 for the hop, 0.85 for the step and 1.0 for
        // the jump.
        g_fFactorHop = Jump_Factor(g_fAngulo, g_fFuerza, 0.7f);
        if (g_pRadar) g_pRadar->Show(false);
    }
}

void TakeOffState() {
    g_pAtleta->SetNumAnim(SALTO_SALTO, 3);
    // The hop's factor is already fixed, so the angle can go back to its start and gather the
    // value for the step while the athlete is in the hop.
    g_fAngulo = g_fAngInit;
    g_bBloqueoAngulo = 0;
    if (Jump_Stadium()) {
        Jump_Play(g_iSndJumpSamples[MUESTRA_SALTO_AMBIENTE]);
        g_Sounds.StopSound(g_iSndJumpSamples[MUESTRA_CARRERA]);
    }
    // The state moves to HOP before the line is tested, because Foul sets NULO; in the other order
    // HOP would overwrite the foul.
    g_iEstadoSalto = HOP;
    if (g_pAtleta->m_fPos[0] > Def().foulLine && !Cpu())
        Foul();
    else
        Jump_Valid();
}

// The animation frame is the clock. Frames 10 to 47 are scaled by the hop's factor, and from 48
// the angle gathered during the hop becomes the step's factor before it is reset. The live mark
// shows only once the athlete is past the board.
void HopState() {
    const int frame = g_pAtleta->GetFrame();
    const float x = g_pAtleta->m_fPos[0];
    LockAngle();
    if (frame <= 47 && x > Def().board) Jump_LiveMark(x, Def().board);
    if (frame == 12) {
        if (Jump_Stadium()) Jump_Play(g_iSndJumps[SND_SALTO_DESPEGUE]);
        Jump_Play(g_iSndJumpSamples[MUESTRA_PISADA]);
    }
    if (!g_bBloqueoAngulo) FieldEvent_UpdateAngle();
    if (frame == 7) {
        // The athlete may still be moving over the line after TakeOffState tested it, so it is
        // tested once more here; only an attempt that passes gets its cell marked as valid.
        if (x > Def().foulLine && !Cpu()) {
            Foul();
            return;
        }
        FieldEvent_SetCell(g_iIntento, true);
    }
    if (frame >= 48) {
        g_iEstadoSalto = STEP;
        Scale(1.0f);
        g_pAtleta->m_fSpeed = 1.0f;
        g_fFactorStep = Cpu() ? 1.0f : Jump_Factor(g_fAngulo, g_fFuerza, 0.85f);
        g_fAngulo = g_fAngInit;
        g_bBloqueoAngulo = 0;
        FieldEvent_AngleText(g_pCampo ? g_pCampo->angleScale : 28.6478f);
        TripSaltoL_Huella(0);
    } else if (frame >= 10) {
        Scale(g_fFactorHop);
    }
}

// Follows the hop's pattern with its own window: frames 57 to 84 are scaled and 85 starts the
// jump. The angle is not reset at the end, since JumpState neither reads nor updates it.
void StepState() {
    const int frame = g_pAtleta->GetFrame();
    const float x = g_pAtleta->m_fPos[0];
    LockAngle();
    if (frame <= 84 && x > Def().board) Jump_LiveMark(x, Def().board);
    if (frame == 50) Jump_Play(g_iSndJumpSamples[MUESTRA_PISADA]);
    if (!g_bBloqueoAngulo) FieldEvent_UpdateAngle();
    Jump_HideSprite(g_pArena1);
    if (frame >= 85) {
        g_iEstadoSalto = JUMP;
        Scale(1.0f);
        g_pAtleta->m_fSpeed = 1.0f;
        g_fFactorJump = Cpu() ? 1.0f : Jump_Factor(g_fAngulo, g_fFuerza, 1.0f);
        TripSaltoL_Huella(1);
    } else if (frame >= 57) {
        Scale(g_fFactorStep);
    }
}

void JumpState() {
    Housekeeping(true);
    const int frame = g_pAtleta->GetFrame();
    const float x = g_pAtleta->m_fPos[0];
    if (frame <= 127 && x > Def().board) Jump_LiveMark(x, Def().board);
    if (frame == 85) Jump_Play(g_iSndJumpSamples[MUESTRA_PISADA]);
    if (frame == 90) Jump_Play(g_iSndJumpSamples[MUESTRA_SALTO_ESFUERZO]);
    // The windows are tested from the latest back, so each frame falls into one branch: 250 on
    // ends the motion, 128 to 249 is the landing, 94 to 127 is scaled by the jump's factor.
    if (frame >= 250) {
        g_pAtleta->m_fSpeed = 0.0f;
        g_iEstadoSalto = FIN;
        EndOfMotion();
    } else if (frame >= 128) {
        if (!g_bCaido) TripSaltoL_Caida();
        Scale(1.0f);
        g_pAtleta->m_fSpeed = 1.0f;
        Jump_CameraUnlessChosen(kCamLanding);
    } else if (frame >= 94) {
        Scale(g_fFactorJump);
    }
}

void FailedState() {
    Housekeeping(false);
    const int frame = g_pAtleta->GetFrame();
    if (Jump_Stadium() && frame == 12) {
        g_Sounds.StopSound(g_iSndJumpSamples[MUESTRA_CARRERA]);
        Jump_FoulCrowd();
    }
    if (frame >= 79) {
        g_pAtleta->m_fSpeed = 0.0f;
        g_iEstadoSalto = FIN;
        EndOfMotion();
    }
}

void StartState() {
    if (!g_bTutorial) {
        if (Jump_Stadium())
            Jump_Play(g_iSndJumpSamples[MUESTRA_SALTO_PUBLICO]);
        else
            Jump_Play(g_iSndJumpSamples[MUESTRA_SALTO_AMBIENTE], 1);
    }
    g_iCuadroRepe = 0;
    // The first attempt was already set up by InitTripSaltoL, so only later attempts are reset.
    // The tutorial starts at 3 and therefore also takes the reset branch, without banner or calls.
    if (g_iIntento == 1 && !g_bTutorial) {
        g_pAtleta->m_fSpeed = 1.0f;
        if (Jump_Stadium()) Jump_Play(g_iSndJumps[SND_SALTO_INTENTO1]);
        FieldEvent_ShowBanner(1, true);
    } else {
        TripSaltoL_Inicializa();
        Jump_CameraUnlessChosen(kCamDolly);
        if (g_iFigurantesPrueba && !g_bTutorial) BackgroundRunners_Reset();
        if (!g_bTutorial) {
            FieldEvent_ShowBanner(g_iIntento, true);
            if (Jump_Stadium()) Jump_Play(g_iSndJumps[SND_SALTO_INTENTO1 + (g_iIntento - 1) % 3]);
        }
        g_pAtleta->m_fSpeed = 1.0f;
    }
    g_fAgujaRadar = 0.0f;
    if (g_pRadar) g_pRadar->SetAngle(0.0f);
    g_iEstadoSalto = DE_PIE;
}

// Runs one state per tick. A state that is set here acts on the next tick, because the switch is
// entered once and the frame is read before it.
void RunState() {
    const int frame = g_pAtleta->GetFrame();
    switch (g_iEstadoSalto) {
    case INICIO:
        StartState();
        break;
    case DE_PIE:
        if (frame < 100) break;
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
        g_bBloqueoAngulo = 0;
        g_iEstadoSalto = ACELERA;
        break;
    case ACELERA:
        FieldEvent_UpdatePower();
        if (frame < 47) break;
        g_pAtleta->SetNumAnim(SALTO_CICLO, 3);
        g_iEstadoSalto = CARRERA;
        break;
    case CARRERA:
        FieldEvent_UpdatePower();
        if (!(g_pAtleta->m_fPos[0] > Def().board - g_fLenJump)) break;
        // ZoneState updates the power only while this flag is set, so it has to be raised together
        // with the move to ZONA.
        g_bOcultarRadar = 1;
        g_iEstadoSalto = ZONA;
        break;
    case ZONA:
        ZoneState();
        break;
    case BATIDA:
        TakeOffState();
        break;
    case HOP:
        HopState();
        break;
    case STEP:
        StepState();
        break;
    case JUMP:
        JumpState();
        break;
    case FIN:
        g_bGrabando = 0;
        Housekeeping(false);
        break;
    case FALLIDO:
        FailedState();
        break;
    case NULO:
        // The foul animation waits for frame 13 so that it starts from a known pose. If the
        // current animation is already past that frame, the counter ends the wait on its 91st
        // tick, so the attempt cannot hang.
        if (frame == 13 || ++g_iEspera > kFoulWaitTicks) {
            g_pAtleta->SetNumAnim(SALTO_NULO, 3);
            Scale(1.0f);
            g_iEstadoSalto = FALLIDO;
        }
        break;
    case FINAL:
        g_bGrabando = 0;
        g_iCamaraAnimFinal = WinLoseAnim_Camera(g_pAtleta);
        Housekeeping(false);
        break;
    default:
        break;
    }
}

// Returns true to keep the event running, also while the attempt still waits to be closed; false
// means the event is being left.
bool EndOfAttempt() {
    if (!Jump_AttemptOver(g_iEstadoSalto == FINAL, g_aCuadrosTripSaltoL, "NUOVO RECORD MONDIALE")) return true;
    if (!g_bRepeRecord) {
        ++g_iIntento;
        // The count has just been raised, so the attempt that ended is one less. Its cell is good
        // only if there was neither a foul nor a landing at or behind the board.
        FieldEvent_SetCell(g_iIntento - 1, !g_bFalta && !g_bSinSalto);
    }
    Jump_CameraUnlessChosen(kCamSide);
    if (g_iIntento >= 4) {
        RetornaPrueba();
        return false;
    }
    g_iEstadoSalto = INICIO;
    return true;
}

void ViewerLeft() {}

// Hands this event's functions and its two ending states to the shared Jump_Tick, which
// LoopTripSaltoL calls on ticks that are not paused.
const JumpTick kTick{RunState, EndOfAttempt, TripSaltoL_GrabaCuadro, TripSaltoL_AplicaCuadro, FIN, FINAL};

// True only on the third attempt of a real event, once its motion has ended or g_bEnJuego is off;
// FieldEvent_Leave gets the answer.
bool ResultStands() {
    if (g_iIntento != 3 || g_bRepeticion || g_bTutorial) return false;
    return !g_bEnJuego || g_iEstadoSalto == FIN || g_iEstadoSalto == FINAL;
}

// The pause key outside the tutorial; the tutorial's caption pauses of 3 s.
bool Paused() {
    if (Key_Pressed(kPause) && !g_bTutorial && g_iEstadoSalto != FINAL) g_bPausa = !g_bPausa;
    if (!g_bPausa) return false;
    if (g_iModoCamara1 == 64 || g_iModoCamara1 == 4) CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
    if (g_bTutorial) {
        CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
        // Counts the caption's time in ticks: at 33 ms each, the 91st tick passes 3000 and clears
        // the pause. That tick still returns true, so the attempt goes on with the next one.
        g_fCaptionPause += static_cast<float>(g_iTickMs);
        if (g_fCaptionPause >= kTutorialPauseMs) {
            g_bPausa = 0;
            g_fCaptionPause = 0.0f;
        }
    }
    return true;
}

}  // namespace

// The order matters: leaving is tested first, then camera keys and panels work even in a pause,
// and only then may the pause hold back the attempt. The tutorial's caption is updated on both
// paths, since it must keep moving while the attempt stands still.
bool LoopTripSaltoL() {
    if (FieldEvent_Leave(true, ResultStands())) return false;
    Jump_CameraKeys();
    FieldEvent_ShowPanels(g_bEnJuego && !g_bTutorial && g_iEstadoSalto != FINAL);
    if (Paused()) {
        if (g_bTutorial) actualiza_cuadro_texto();
        return true;
    }
    if (!Jump_Tick(kTick, ViewerLeft)) return false;
    if (g_bTutorial) actualiza_cuadro_texto();
    return true;
}

// --- replay frames --------------------------------------------------------------

void TripSaltoL_GrabaCuadro(int i) {
    // Ticks beyond the array are dropped, so a very long attempt keeps its beginning. The
    // athlete's height is not recorded; x, z, animation and frame are.
    if (i < 0 || i >= kSaltoFrames) return;
    TripSaltoLFrame& f = g_aCuadrosTripSaltoL[i];
    f.anim = static_cast<int16_t>(g_pAtleta->m_iAnim);
    f.frame = static_cast<int16_t>(g_pAtleta->GetFrame());
    f.x = g_pAtleta->m_fPos[0];
    f.z = g_pAtleta->m_fPos[2];
    f.splash = Jump_SpriteFrame(g_pArenaSalto);
    f.print1 = Jump_SpriteFrame(g_pArena1);
    f.print2 = Jump_SpriteFrame(g_pArena2);
    const SpriteFrame mark = Jump_SpriteFrame(g_pMarcaSalto);
    f.markVisible = mark.visible;
    f.reserved = 0;
    f.markX = mark.x;
    f.markZ = mark.z;
}

void TripSaltoL_AplicaCuadro(int i) {
    if (i < 0 || i >= kSaltoFrames) return;
    const TripSaltoLFrame& f = g_aCuadrosTripSaltoL[i];
    g_pAtleta->SetNumAnim(f.anim, 3);
    g_pAtleta->SetFrame(static_cast<float>(f.frame));
    // Clearing the blend makes the pose jump straight to the recorded frame. SetNumAnim was given
    // a blend of 3, which would otherwise mix in the previous pose when stepping through the
    // replay.
    g_pAtleta->m_iBlendLeft = 0;
    g_pAtleta->m_fPos[0] = f.x;
    g_pAtleta->m_fPos[2] = f.z;
    Jump_ApplySprite(g_pArenaSalto, f.splash);
    Jump_ApplySprite(g_pArena1, f.print1);
    Jump_ApplySprite(g_pArena2, f.print2);
    Jump_ApplySprite(g_pMarcaSalto, SpriteFrame{f.markVisible, 0, f.markX, f.markZ});
}

// Copies the entry into a local first, so the pointer needs no particular alignment. Positions
// must be finite, the animation from -1 to 6 and the frame not negative; the splash, both prints
// and the mark are checked too.
bool TripSaltoL_CompruebaCuadro(void* frame) {
    TripSaltoLFrame f;
    std::memcpy(&f, frame, sizeof f);
    return std::isfinite(f.x) && std::isfinite(f.z) && f.anim >= -1 && f.anim <= 6 && f.frame >= 0 &&
           Jump_SpriteFrameValid(f.splash) && Jump_SpriteFrameValid(f.print1) && Jump_SpriteFrameValid(f.print2) &&
           Jump_SpriteFrameValid(SpriteFrame{f.markVisible, 0, f.markX, f.markZ});
}
