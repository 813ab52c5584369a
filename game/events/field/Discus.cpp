// The discus's set-up, tuning, attempt start and teardown.
#include "game/events/field/Discus.h"

#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Marcador.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldFlow.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/events/field/FieldReplay.h"
#include "game/events/field/ThrowFrame.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/EventSounds.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/LoadBar.h"
#include "game/framework/services/venue/Venue.h"

// InitDisco builds the event in stages and, at the first required piece that fails, hands over to
// Refuse, which tears down through the same Enddisco that ends a normal event. The archive pointer
// and the animation libraries are deleted there, while the model pointers are only cleared.
// disco_Inicializa puts athlete, discus, official and camera back at the start of an attempt, and
// needs the models loaded and the animation library attached. The globals below are shared with
// the event's loop and replay code, so they are valid only between InitDisco and Enddisco.
CQ7Pack* g_pPackDisco = nullptr;
int g_iEstadoDisco = 0;
CComplex2* g_pDiscoMano = nullptr;
CComplex2* g_pDisco = nullptr;
CComplex2* g_pFigurantes = nullptr;
// Holds either a replay loaded by InitDisco or the attempt being recorded.
DiscoFrame g_aCuadrosDisco[kDiscoFrames];

namespace {

constexpr int kDiscusFrames = 367;  // the throw is held at 366
constexpr float kStartZ = -281.0f;
constexpr float kHeading = 1.5708f;
constexpr int kArrowImageFlags = 0x900;
constexpr int kArrowFlags = 0x840;
constexpr float kSplashSpeed = 0.4f;
constexpr int kCamStart = 25;
const float kCamStartPos[3] = {-6797.2065f, 131.14197f, -265.60507f};

// True only once InitDisco has finished. Enddisco reads it so that a refused Init skips the
// network ending.
bool g_bListo = false;

bool Refuse(const char* member) { return FieldEvent_RefuseInit(member, Enddisco); }

// "discot.o3d" twice: the base and the throw, long enough to reach its
// held last frame.
const char* LoadLibrary() {
    g_pAtletaAnims = new (std::nothrow) CAnimLib;
    // The order is fixed: add_anim must return 0 for the base and 1 for the throw, because
    // disco_Inicializa later picks the throw by index 1. The frame count is read only after both
    // loads succeed.
    if (!g_pAtletaAnims || g_pAtletaAnims->add_anim("discot.o3d", g_pPackDisco, 0) != 0 ||
        g_pAtletaAnims->add_anim("discot.o3d", g_pPackDisco, 0) != 1 ||
        FieldEvent_AnimFrames(g_pAtletaAnims, 1) < kDiscusFrames)
        return "discot.o3d";
    return nullptr;
}

void LoadArrow() {
    // The entry with null members ends the frame list.
    Bitmap3DFrame frame[2] = {{"_flecha.bmp", g_pPackDisco, kArrowImageFlags}, {nullptr, nullptr, 0}};
    g_pDiana = new (std::nothrow) CBitmap3D(48.0f, 48.0f, frame, kArrowFlags, true);
    // The arrow is optional: without it the event still starts, so later uses of g_pDiana have to
    // test for null.
    if (!g_pDiana) return;
    g_pDiana->SetVisible(0);
    g_pDiana->SetAngles(0.0f, 0.0f, 0.0f);
}

void LoadSplashes() {
    FieldEvent_LoadSplashes(g_pPackDisco);
    for (CBitmap3D* s : {g_pArena1, g_pArena2})
        if (s) s->SetSpeed(kSplashSpeed);
}

// The official and the extras of "figurant.dat".
bool LoadOfficial(const char** member) {
    // The archive is a local and closes on return, so everything needed from it must be loaded
    // inside this function.
    CQ7Pack figurant("figurant.dat");
    if (!FieldEvent_LoadOfficial(&figurant, member)) return false;
    // The extras may be missing without refusing the Init; the official may not.
    if (g_iFigurantes) g_pFigurantes = new (std::nothrow) CComplex2("redtios.o3d", &figurant, 0);
    return true;
}

// The athlete, the discus in the hand (on "MANOD") and the flying one.
bool LoadFigures(const char** member) {
    if (!FieldEvent_LoadAthlete(member)) return false;
    g_pDiscoMano = FieldEvent_LoadModel("disco3.o3d", g_pPackDisco, 1);
    g_pDisco = FieldEvent_LoadModel("disco2.o3d", g_pPackDisco, 1);
    if (!g_pDiscoMano || !g_pDisco) {
        *member = !g_pDiscoMano ? "disco3.o3d" : "disco2.o3d";
        return false;
    }
    // Attached only after both null tests, since the pointers are used unchecked from here on.
    g_pAtleta->Attach(g_pDiscoMano, "MANOD");
    g_pDiscoMano->m_bShadow = g_pDisco->m_bShadow = g_iSombras ? 1 : 0;
    LoadBar_Progress(0.7f);
    FieldEvent_DressAthlete();
    return true;
}

// Clears without deleting. At the start of InitDisco this keeps an early refusal from seeing
// pointers of a previous run.
void ResetModelPointers() {
    g_pAtleta = g_pJuez = g_pZonaLanzamiento = nullptr;
    g_pDiscoMano = g_pDisco = g_pFigurantes = nullptr;
    g_pDiana = g_pArena1 = g_pArena2 = nullptr;
}

}  // namespace

bool disco_LoadIni() {
    if (!FieldEvent_LoadIni(g_pPackDisco)) return false;
    // Set after the load, so nothing the load writes can undo it.
    if (g_bTutorial) g_bUseCpu = 1;
    return true;
}

bool InitDisco() {
    // Cleared before the first step that can refuse, because Enddisco tests it.
    g_bListo = false;
    ResetModelPointers();
    FieldEvent_Begin(11);
    Start3DEngine();
    // A replay that cannot be read refuses here, before the venue and the archives are loaded.
    if (g_bRepeticion && !FieldEvent_ReadReplay(g_iRepeticion, g_aCuadrosDisco, disco_CompruebaCuadro))
        return Refuse("replay");
    LoadBar_Create();
    LoadBar_Progress(0.1f);
    // A replay keeps the venue already in g_estadio instead of choosing one.
    if (g_bRepeticion)
        Estadio_Set(g_estadio);
    else
        Estadio_Choose();
    g_iCamaraAnimFinal = 1;
    if (g_bTutorial) prepara_cuadro_texto("LANZAMIENTO");
    LoadBar_Progress(0.4f);
    g_bResultadosVistos = 0;
    g_pfnLoop = Loopdisco;
    // Refuse passes Enddisco directly, so teardown also works for the refusals that come before
    // this line.
    g_pfnEnd = Enddisco;
    g_pPackDisco = new (std::nothrow) CQ7Pack("disco.dat");
    g_pPackCeldas = new (std::nothrow) CQ7Pack("marcador.dat");
    g_pZonaLanzamiento = FieldEvent_LoadModel("lanzdis.o3d", g_pPackDisco, 1);
    if (!g_pZonaLanzamiento) return Refuse("lanzdis.o3d");
    // This `member` exists only within the if; the one declared next is filled in by the loaders
    // that follow.
    if (const char* member = LoadLibrary()) return Refuse(member);
    const char* member = nullptr;
    if (!LoadOfficial(&member)) return Refuse(member);
    LoadSplashes();
    LoadArrow();
    LoadBar_Progress(0.55f);
    EventSounds_LoadThrows();
    // No member is passed, so the refusal itself logs nothing. The archive must be open by now, as
    // the ini is read through it.
    if (!disco_LoadIni()) return Refuse(nullptr);
    FieldEvent_BuildHudPanel();
    g_RenderList2D.Append(&g_MarcadorHud);
    g_RenderList2D.Append(&g_MarcadorResultados);
    if (g_bRed && !FieldEvent_NetInit()) return Refuse("red");
    if (!LoadFigures(&member)) return Refuse(member);
    // Library and root scale must be set before disco_Inicializa, which selects an animation and
    // derives the start position from the athlete's scale.
    g_pAtleta->SetAnimLib(g_pAtletaAnims);
    g_pAtleta->m_fRootScale = g_pDisco->m_fRootScale = g_pDiscoMano->m_fRootScale = 1.0f;
    LoadBar_Progress(0.8f);
    g_iEstadoDisco = 0;
    g_iCuadroRepe = 0;
    g_iIntento = g_bTutorial ? 3 : 1;
    g_pRadar = new (std::nothrow) CRadar();
    FieldEvent_SetupHud(g_pPackDisco);
    g_bEnJuego = 1;
    g_fFuerza = 0.0f;
    disco_Inicializa();
    CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
    ResyncTick();
    LoadBar_Progress(0.9f);
    LoadBar_Remove();
    // Comes after disco_Inicializa, which makes the official visible; hiding him earlier would be
    // undone.
    if (g_bRepeticion) {
        FieldEvent_EnterViewer();
        g_pJuez->m_bVisible = 0;
        if (g_pDiana) g_pDiana->SetVisible(0);
    }
    // Set last: from here on, Enddisco also runs the network ending in a network game.
    g_bListo = true;
    Q7_Log("screen: InitDisco\n");
    return true;
}

// Runs from InitDisco and uses athlete, official and both discuses without null tests, so all four
// must exist.
void disco_Inicializa() {
    FieldEvent_AttemptFlags();
    g_bLanzado = 0;
    g_bDerivaCamara = 1;
    g_bResultadosVistos = 0;
    g_iModoCamara1 = kCamStart;
    g_Camara.SetPosition(kCamStartPos[0], kCamStartPos[1], kCamStartPos[2]);
    FieldEvent_ShowTitles();
    g_pAtleta->m_bShadow = g_iSombras ? 1 : 0;
    FieldEvent_ShowFoulBanner(false);
    // Speed is held at 0 while the figures are placed and goes back to 1 once the attempt's meters
    // are set.
    g_pAtleta->m_fSpeed = g_pDiscoMano->m_fSpeed = 0.0f;
    // The start depends on the root scale: at 1.0 it is 2014 - 4044 - 4490 + 20 = -6500, and the
    // discus in the hand goes to -6500.2.
    const float x = 2014.0f - g_pAtleta->m_fRootScale * 4044.0f - 4490.0f + 20.0f;
    g_pAtleta->SetPosition(x, 0.0f, kStartZ);
    g_pAtleta->SetRotation(0.0f, kHeading, 0.0f);
    g_pDiscoMano->SetPosition(x - 0.2f, 0.0f, kStartZ);
    g_pDiscoMano->SetRotation(0.0f, kHeading, 0.0f);
    FieldEvent_AttemptMeters();
    g_pAtleta->m_fSpeed = g_pDiscoMano->m_fSpeed = 1.0f;
    FieldEvent_ResetCamera();
    g_fCamParamA = g_fCamParamB = g_fCamParamC = 0.0f;
    // Exactly one of the two discuses shows at the start, the one in the hand; the flying one
    // waits hidden.
    g_pDiscoMano->m_bVisible = 1;
    g_pDisco->m_bVisible = 0;
    g_bTeclaAlterna = 0;
    g_bGrabando = 1;
    // Back to the first frame, so a new attempt records over the previous one.
    g_iCuadroRepe = 0;
    g_pAtleta->SetNumAnim(1, 3);
    // The official stands down the field until the landing hides him or
    // calls him out to the mark.
    g_pJuez->SetNumAnim(0, 3);
    g_pJuez->SetPosition(0.0f, 0.0f, 0.0f);
    g_pJuez->m_bVisible = 1;
}

void Enddisco() {
    // Must precede the clearing of g_bListo, which it depends on.
    if (g_bRed && g_bListo) FieldEvent_NetEnd();
    g_bListo = false;
    FieldEvent_FreeHud();
    // Deleting a null pointer does nothing, so this also serves a half-built event; the reset
    // after each delete keeps a second call harmless.
    delete g_pPackDisco;
    g_pPackDisco = nullptr;
    WinLoseAnim_Free();
    Estadio_Close();
    delete g_pAtletaAnims;
    g_pAtletaAnims = nullptr;
    delete g_pJuezAnims;
    g_pJuezAnims = nullptr;
    // The tutorial flag is dropped here, so it has to be set again before another tutorial run.
    g_bTutorial = 0;
    EventSounds_FreeThrows();
    FieldEvent_RestoreTuning();
    g_bPausa = 0;
    ResetModelPointers();
}
