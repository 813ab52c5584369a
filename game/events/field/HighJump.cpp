// The high jump's set-up, tuning, attempt start and teardown, and the bar
// selection both height events share.
#include "game/events/field/HighJump.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Marcador.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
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
#include "game/framework/input/DirectInput.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/EventSounds.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/LoadBar.h"
#include "game/framework/services/models/BackgroundRunners.h"
#include "game/framework/services/venue/Venue.h"

// Sets up, resets and tears down the high jump, and keeps the bar models at the attempt's height.
// Initaltura builds everything in one pass, and a step that fails returns through a refusal that
// is handed Endaltura. altura_Inicializa then puts the athlete, mats, camera and HeightState back
// to the start of an attempt; the set-up calls it once and the loop's start state calls it again.
// The chosen heights stay in g_afBarHeights, while the bar model's own y is what falls and what
// the knock test reads.
CQ7Pack* g_pPackAltura = nullptr;
int g_iEstadoAltura = 0;
HeightState g_Altura;
CComplex2* g_pListonAltura = nullptr;
CComplex2* g_pSoporteAltura = nullptr;
CComplex2* g_pColchon = nullptr;
CComplex2* g_pColchonAni = nullptr;
AlturaFrame g_aReplayAltura[kAlturaReplayFrames];

namespace {

constexpr int kJumpFrames = 425;  // the Loop waits for frame 424 of both jumps
constexpr int kMatFrames = 59;
constexpr float kStartX = 5409.13f, kStartY = 5.0f, kStartZ = 893.6f;
constexpr float kHeading = 4.712389f;
constexpr int kCamSelect = 57, kCamRun = 44, kCamCpu = 45;
constexpr int kRunners = 4;
const char* const kPrompt = "SELEZIONARE ALTEZZA";

// Turned on only near the end of Initaltura. Height_End gets its address, so the teardown can tell
// a finished set-up from a refused one.
bool g_bListo = false;

// Passes the teardown along with the member's name, so a half-built event is ended the same way as
// a finished one.
bool Refuse(const char* member) { return FieldEvent_RefuseInit(member, Endaltura); }

// Animation 0 the player's jump (relative), 1 the computer's; both long
// enough for the Loop's last frame.
bool LoadLibrary(const char** member) {
    g_pAtletaAnims = new (std::nothrow) CAnimLib;
    *member = "altura.o3d";
    // add_anim answers with the slot it filled. The slots must come out as 0 and 1, because
    // altura_Inicializa and the replay choose the jump by number.
    if (!g_pAtletaAnims || g_pAtletaAnims->add_anim("altura.o3d", g_pPackAltura, 0) != 0) return false;
    // 425 frames are numbered 0 to 424, and JumpState ends the attempt at exactly frame 424, so a
    // shorter animation has no frame to end on.
    if (FieldEvent_AnimFrames(g_pAtletaAnims, 0) < kJumpFrames) return false;
    *member = "autoani.o3d";
    if (g_pAtletaAnims->add_anim("autoani.o3d", g_pPackAltura, 0) != 1) return false;
    if (FieldEvent_AnimFrames(g_pAtletaAnims, 1) < kJumpFrames) return false;
    g_pAtletaAnims->MakeRelative(0);
    *member = nullptr;
    return true;
}

// Bar, supports and the two mats; false with the member refused.
bool LoadProps(const char** member) {
    // All four are loaded before the check, which then names the first missing one in this order.
    g_pListonAltura = FieldEvent_LoadModel("liston.o3d", g_pPackAltura, 1);
    g_pSoporteAltura = FieldEvent_LoadModel("soporte.o3d", g_pPackAltura, 1);
    g_pColchonAni = FieldEvent_LoadModel("Colchani.o3d", g_pPackAltura, kMatFrames);
    g_pColchon = FieldEvent_LoadModel("Colchon.o3d", g_pPackAltura, 1);
    *member = !g_pListonAltura ? "liston.o3d"
                         : (!g_pSoporteAltura ? "soporte.o3d" : (!g_pColchonAni ? "Colchani.o3d" : (!g_pColchon ? "Colchon.o3d" : nullptr)));
    if (*member) return false;
    // The animated mat waits still and hidden under the same scene; JumpState swaps the two mats
    // at frame 382.
    g_pColchonAni->m_fSpeed = 0.0f;
    g_pColchonAni->m_bVisible = 0;
    g_pColchon->m_bVisible = 1;
    return true;
}

// Only forgets the models and deletes nothing. It runs before building, so that a refusal finds
// null and not an earlier event's pointers, and again after Height_End.
void ResetPointers() {
    g_pAtleta = nullptr;
    g_pListonAltura = g_pSoporteAltura = g_pColchon = g_pColchonAni = nullptr;
}

}  // namespace

bool altura_LoadIni() {
    if (!FieldEvent_LoadIni(g_pPackAltura)) return false;
    // The tutorial is played by the computer's athlete: with this set, altura_Inicializa picks
    // animation 1 and JumpState skips the steps meant for a person.
    if (g_bTutorial) g_bUseCpu = 1;
    return true;
}

bool Initaltura() {
    g_bListo = false;
    ResetPointers();
    g_Altura = HeightState{};
    ResyncTick();
    FieldEvent_Begin(kAltura);
    Start3DEngine();
    // The replay is read before the venue and models, so an unreadable one is refused early.
    if (g_bRepeticion && !FieldEvent_ReadReplay(g_iRepeticion, g_aReplayAltura, altura_CompruebaCuadro))
        return Refuse("replay");
    LoadBar_Create();
    LoadBar_Progress(0.1f);
    g_bGrabando = 0;
    EventSounds_LoadJumps();
    if (g_bRepeticion)
        Estadio_Set(g_estadio);
    else
        Estadio_Choose();
    if (g_bTutorial) prepara_cuadro_texto("SALTO2");
    LoadBar_Progress(0.4f);
    if (g_iFigurantes) BackgroundRunners_Load(kRunners);
    g_pfnLoop = Loopaltura;
    g_pfnEnd = Endaltura;
    g_pPackAltura = new (std::nothrow) CQ7Pack("altura.dat");
    g_pPackCeldas = new (std::nothrow) CQ7Pack("marcador.dat");
    const char* member = nullptr;
    if (!LoadLibrary(&member)) return Refuse(member);
    if (!altura_LoadIni()) return Refuse(nullptr);
    FieldEvent_BuildHudPanel();
    g_RenderList2D.Append(&g_MarcadorHud);
    g_RenderList2D.Append(&g_MarcadorResultados);
    if (g_bRed && !FieldEvent_NetInit()) return Refuse("red");
    if (!LoadProps(&member)) return Refuse(member);
    LoadBar_Progress(0.5f);
    if (!FieldEvent_LoadAthlete(&member)) return Refuse(member);
    // A model that lacks one of the bones is refused here; altura_Inicializa looks them up again
    // but ignores the result.
    if (!Height_FindBones(g_pAtleta, g_Altura, &member)) return Refuse(member);
    FieldEvent_DressAthlete();
    g_pAtleta->SetAnimLib(g_pAtletaAnims);
    g_pAtleta->m_fRootScale = 1.0f;
    LoadBar_Progress(0.6f);
    g_iEstadoAltura = 0;
    g_iCuadroRepe = 0;
    // The tutorial begins at attempt 3, so the first increment in EndOfAttempt gives 4 and leaves
    // after a single jump.
    g_iIntento = g_bTutorial ? 3 : 1;
    g_pRadar = new (std::nothrow) CRadar();
    if (g_pRadar) g_pRadar->Show(!g_bControl);
    FieldEvent_SetupHud(g_pPackAltura);
    g_szIntento1[0] = g_szIntento2[0] = g_szIntento3[0] = '\0';
    LoadBar_Progress(0.8f);
    if (g_bUseCpu) {
        FieldEvent_ShowMeters(false);
        FieldEvent_ShowFoulBanner(false);
    }
    if (g_iFigurantes) {
        // The pack lives only for this block, and the model's pointer is not kept because nothing
        // here uses it again.
        CQ7Pack figurant("figurant.dat");
        new (std::nothrow) CComplex2("pistal.o3d", &figurant, 10);
    }
    g_bEnJuego = 1;
    g_fFuerza = 0.0f;
    // Needs the athlete and both mats loaded, as it uses them without a null check.
    altura_Inicializa();
    CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
    LoadBar_Progress(1.0f);
    LoadBar_Remove();
    if (g_bRepeticion) {
        // The viewer's position is set after entering it, as EndOfAttempt does for a record.
        FieldEvent_EnterViewer();
        g_iCuadroRepe = 1;
    }
    ResyncTick();
    // Shows the radar in the tutorial even when g_bControl hid it above.
    if (g_bTutorial && g_pRadar) g_pRadar->Show(true);
    g_bListo = true;
    Q7_Log("screen: Initaltura\n");
    return true;
}

// Leaves lastConfirmed alone: StartState still needs the previous attempt's height for its
// proposal.
void altura_Inicializa() {
    g_Altura.failSound = 0;
    g_Altura.stepPeriod = 1000.0f;
    g_Altura.stepMs = 0.0f;
    g_Altura.pauseMs = 0.0f;
    // Only a person in a live event chooses the height; otherwise RunState goes straight to the
    // run-up.
    g_Altura.selecting = !g_bTutorial && !g_bRepeticion && !g_bUseCpu ? 1 : 0;
    FieldEvent_DeleteAllTexts();
    if (g_Altura.selecting) {
        Height_ShowPrompt(g_Altura, kPrompt);
    }
    // Cuts the applause that may still be playing from the previous attempt.
    g_Sounds.StopSound(g_iSndJumps[20]);
    FieldEvent_AttemptFlags();
    FieldEvent_ShowTitles();
    g_pAtleta->SetNumAnim(g_bUseCpu ? 1 : 0, 0);
    g_pAtleta->SetFrame(0.0f);
    g_pAtleta->m_bShadow = g_iSombras ? 1 : 0;
    FieldEvent_ShowFoulBanner(false);
    g_pColchonAni->m_fSpeed = 0.0f;
    g_pColchonAni->SetFrame(0.0f);
    g_pAtleta->SetPosition(kStartX, kStartY, kStartZ);
    g_pAtleta->SetRotation(0.0f, kHeading, 0.0f);
    // The take-off stretches the athlete's y scale by the power, so full size has to be restored
    // for the next attempt.
    for (float& s : g_pAtleta->m_fScale) s = 1.0f;
    FieldEvent_AttemptMeters();
    g_fAngulo = 0.0f;
    FieldEvent_AngleText(g_pCampo ? g_pCampo->angleScale : 28.6478f);
    g_pAtleta->m_fSpeed = 1.0f;
    g_pColchonAni->m_bVisible = 0;
    g_pColchon->m_bVisible = 1;
    FieldEvent_ResetCamera();
    g_fCamParamA = 0.43877676f;
    g_fCamParamB = 0.0f;
    g_fCamParamC = 107.0f;
    g_bEnJuego = 1;
    g_bFalta = 0;
    g_bTeclaAlterna = 0;
    g_fFuerza = 0.0f;
    g_Altura.barFalling = 0;
    g_Altura.reached = 0.0f;
    g_Altura.rate = 0.0f;
    g_Altura.correction = 0.0f;
    g_bGrabando = 0;  // from the confirmation
    const char* member = nullptr;
    Height_FindBones(g_pAtleta, g_Altura, &member);
    g_iModoCamara1 = g_Altura.selecting ? kCamSelect : (g_bUseCpu || g_bTutorial ? kCamCpu : kCamRun);
}

void Endaltura() {
    // Runs before g_bTutorial is cleared, so the shared teardown still sees which mode was played.
    Height_End(&g_pPackAltura, &g_bListo);
    g_bTutorial = 0;
    ResetPointers();
}

// --- the bar -------------------------------------------------------------------

float altura_Altura() {
    // Attempt 2 reads index 1. A number outside 1 to 3, such as the 4 reached after the last
    // attempt, falls back to the third height.
    const int n = g_iIntento >= 1 && g_iIntento <= 3 ? g_iIntento : 3;
    return g_afBarHeights[n - 1];
}

void altura_PonListon(float height) { Height_PlaceBar(g_pListonAltura, g_pSoporteAltura, height); }

void altura_CaeListon() {
    if (!g_pListonAltura) return;
    // One step of the fall, worked out from where the bar is now. The chosen height in
    // g_afBarHeights stays as it was.
    const float y = Height_Fall(*Height_Info(kAltura), g_pListonAltura->m_fPos[1]);
    altura_PonListon(y);
}

int altura_TocaListon() {
    if (!g_pListonAltura) return 0;
    // Tests against the bar's present y, so a falling bar is tested where it has got to.
    return Height_Touches(*Height_Info(kAltura), g_pAtleta, g_Altura.bones, g_pListonAltura->m_fPos[1]) ? 1 : 0;
}
