// The hammer's set-up, tuning, attempt start and teardown.
#include "game/events/field/Hammer.h"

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
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/services/EventSounds.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/LoadBar.h"
#include "game/framework/services/venue/Venue.h"

// Created by Initmartillo and deleted by Endmartillo. The moves, the models, the arrow and the
// tuning are read from it, so it has to be open before the first of those loads.
CQ7Pack* g_pPackMartillo = nullptr;
int g_iEstadoMartillo = 0;
CComplex2* g_pMartilloMano = nullptr;
CComplex2* g_pMartilloVuelo = nullptr;
CAnimLib* g_pMartilloManoAnims = nullptr;
CAnimLib* g_pMartilloVueloAnims = nullptr;
MartilloFrame g_aReplayMartillo[kMartilloFrames];

namespace {

// Both lengths follow from frames used during play: AthleteStops parks the athlete on frame 409
// and the landing move is stopped at frame 69, so moves shorter than 410 and 70 frames would not
// contain those poses.
constexpr int kTurnFrames = 410;
constexpr int kFallFrames = 70;
constexpr float kStartZ = -271.0f;
constexpr float kStartY = 2.0f;
constexpr float kHeading = 1.5708f;
constexpr int kArrowImageFlags = 2304;
constexpr int kArrowFlags = 2112;
constexpr int kCamStart = 25;
const float kCamStartPos[3] = {-6797.2065f, 131.14197f, -265.60507f};

bool g_bListo = false;

// Gives the failed set-up step its return value and hands over Endmartillo as the teardown.
// Endmartillo must therefore cope with a set-up that stopped half way.
bool Refuse(const char* member) { return FieldEvent_RefuseInit(member, Endmartillo); }

// A library of two moves of the hammer's archive; false when either does
// not load or the second is shorter than `frames`.
bool Library(CAnimLib** lib, const char* first, const char* second, int frames) {
    *lib = new (std::nothrow) CAnimLib;
    if (!*lib) return false;
    // The results 0 and 1 are compared because play selects the moves by number, with
    // SetNumAnim(0, 3) and SetNumAnim(1, 3). The length is asked last, once move 1 exists. On
    // failure the library stays in *lib, where Endmartillo deletes it.
    return (*lib)->add_anim(first, g_pPackMartillo, 1) == 0 && (*lib)->add_anim(second, g_pPackMartillo, 1) == 1 &&
           FieldEvent_AnimFrames(*lib, 1) >= frames;
}

// The three libraries; the member refused, or null.
const char* LoadLibraries() {
    if (!Library(&g_pAtletaAnims, "lanzamie.o3d", "lanzamit.o3d", kTurnFrames)) return "lanzamit.o3d";
    if (!Library(&g_pMartilloManoAnims, "martillo.o3d", "martillt.o3d", kTurnFrames)) return "martillt.o3d";
    if (!Library(&g_pMartilloVueloAnims, "martcaes.o3d", "martcae.o3d", kFallFrames)) return "martcae.o3d";
    // Concerns move 1, the landing that Land starts wherever the hammer came down. It has to
    // follow the loading that gives the move its number.
    g_pMartilloVueloAnims->MakeRelative(1);
    return nullptr;
}

void LoadArrow() {
    // The entry with a null name closes the list, as the constructor is given no count.
    Bitmap3DFrame frame[2] = {{"_flecha.bmp", g_pPackMartillo, kArrowImageFlags}, {nullptr, nullptr, 0}};
    g_pDiana = new (std::nothrow) CBitmap3D(48.0f, 48.0f, frame, kArrowFlags, true);
    // The arrow is optional: without it g_pDiana stays null, and the code that uses it tests for
    // that.
    if (!g_pDiana) return;
    g_pDiana->SetVisible(0);
    g_pDiana->SetAngles(0.0f, 0.0f, 0.0f);
}

// Steps 9 to 13: athlete, hammers, official, scenery, skin.
bool LoadFigures(const char** member) {
    if (!FieldEvent_LoadAthlete(member)) return false;
    g_pMartilloMano = FieldEvent_LoadModel("martillo.o3d", g_pPackMartillo, 1);
    g_pMartilloVuelo = FieldEvent_LoadModel("martcaes.o3d", g_pPackMartillo, 1);
    // Unlike the arrow, both hammers are required, since the rest of the event uses them without a
    // null test.
    if (!g_pMartilloMano || !g_pMartilloVuelo) {
        *member = !g_pMartilloMano ? "martillo.o3d" : "martcaes.o3d";
        return false;
    }
    // This archive lives only until the function returns, so whatever reads from it has to be
    // loaded here.
    CQ7Pack figurant("figurant.dat");
    if (!FieldEvent_LoadOfficial(&figurant, member)) return false;
    if (g_iFigurantes) new (std::nothrow) CComplex2("pistmart.o3d", &figurant, 0);
    LoadBar_Progress(0.88f);
    FieldEvent_DressAthlete();
    return true;
}

// Clears the pointers without deleting the models. It runs before loading, so that an early
// refusal leaves no stale pointer, and again as the last step of the teardown.
void ResetModelPointers() {
    g_pAtleta = g_pJuez = g_pZonaLanzamiento = nullptr;
    g_pMartilloMano = g_pMartilloVuelo = nullptr;
    g_pDiana = g_pArena1 = g_pArena2 = nullptr;
}

}  // namespace

bool martillo_LoadIni() { return FieldEvent_LoadIni(g_pPackMartillo); }

bool Initmartillo() {
    // Stays false until the last step, so a teardown after a refused set-up neither logs marks nor
    // closes a network event.
    g_bListo = false;
    ResetModelPointers();
    FieldEvent_Begin(kMartillo);
    Start3DEngine();
    // The recording is read before the archives are opened, with martillo_CompruebaCuadro as the
    // test for its frames, so an unusable one is refused before the long loading.
    if (g_bRepeticion && !FieldEvent_ReadReplay(g_iRepeticion, g_aReplayMartillo, martillo_CompruebaCuadro))
        return Refuse("replay");
    LoadBar_Create();
    LoadBar_Progress(0.1f);
    g_bResultadosVistos = 0;
    g_iCamaraAnimFinal = 1;
    // A replay takes the stadium already set in g_estadio; a live event chooses one.
    if (g_bRepeticion)
        Estadio_Set(g_estadio);
    else
        Estadio_Choose();
    LoadBar_Progress(0.45f);
    g_pfnLoop = Loopmartillo;
    g_pfnEnd = Endmartillo;
    g_pPackMartillo = new (std::nothrow) CQ7Pack("martillo.dat");
    g_pPackCeldas = new (std::nothrow) CQ7Pack("marcador.dat");
    if (const char* member = LoadLibraries()) return Refuse(member);
    FieldEvent_LoadSplashes(g_pPackMartillo);
    LoadArrow();
    g_pZonaLanzamiento = FieldEvent_LoadModel("lanzdis.o3d", g_pPackMartillo, 1);
    if (!g_pZonaLanzamiento) return Refuse("lanzdis.o3d");
    if (!martillo_LoadIni()) return Refuse(nullptr);
    FieldEvent_BuildHudPanel();
    g_RenderList2D.Append(&g_MarcadorHud);
    g_RenderList2D.Append(&g_MarcadorResultados);
    LoadBar_Progress(0.67f);
    EventSounds_LoadThrows();
    if (g_bRed && !FieldEvent_NetInit()) return Refuse("red");
    const char* member = nullptr;
    if (!LoadFigures(&member)) return Refuse(member);
    g_pAtleta->SetAnimLib(g_pAtletaAnims);
    g_pMartilloMano->SetAnimLib(g_pMartilloManoAnims);
    g_pMartilloVuelo->SetAnimLib(g_pMartilloVueloAnims);
    // Move 0 can be selected only once the libraries are attached. martillo_Inicializa does the
    // same for the hammer in the hands.
    g_pMartilloVuelo->SetNumAnim(0, 3);
    // Must come before martillo_Inicializa, which computes the start position from the athlete's
    // scale.
    g_pAtleta->m_fRootScale = g_pMartilloVuelo->m_fRootScale = g_pMartilloMano->m_fRootScale = 1.0f;
    g_iEstadoMartillo = 0;
    g_iCuadroRepe = 0;
    g_iIntento = 1;
    g_pRadar = new (std::nothrow) CRadar();
    if (g_pRadar && g_bControl) g_pRadar->Show(false);
    FieldEvent_SetupHud(g_pPackMartillo);
    g_fRecordPrueba = g_iSexo == 0 ? g_afHWRec[kMartillo] : g_afMWRec[kMartillo];
    g_bEnJuego = 1;
    g_fFuerza = 0.0f;
    // Uses the athlete, both hammers and the official without null tests, so it has to follow
    // LoadFigures. It also sets the camera mode and position that the camera update below works
    // from.
    martillo_Inicializa();
    CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
    ResyncTick();
    LoadBar_Progress(1.0f);
    LoadBar_Remove();
    // Has to follow martillo_Inicializa, which makes the official visible again.
    if (g_bRepeticion) {
        FieldEvent_EnterViewer();
        g_pJuez->m_bVisible = 0;
        if (g_pDiana) g_pDiana->SetVisible(0);
    }
    g_bListo = true;
    Q7_Log("screen: Initmartillo\n");
    return true;
}

// Puts the scene back to the start of an attempt. Initmartillo runs it for attempt 1 and
// StartState for attempts 2 and 3.
void martillo_Inicializa() {
    FieldEvent_AttemptFlags();
    g_bLanzado = 0;
    g_bDerivaCamara = 1;
    g_bResultadosVistos = 0;
    g_iModoCamara1 = kCamStart;
    g_Camara.SetPosition(kCamStartPos[0], kCamStartPos[1], kCamStartPos[2]);
    FieldEvent_ShowTitles();
    for (CComplex2* m : {g_pAtleta, g_pMartilloMano, g_pMartilloVuelo}) m->m_bShadow = g_iSombras ? 1 : 0;
    FieldEvent_ShowFoulBanner(false);
    g_pAtleta->m_fSpeed = 0.0f;
    g_pMartilloMano->SetNumAnim(0, 3);
    g_pMartilloMano->m_fSpeed = 0.0f;
    // With a scale of 1 this gives 2014 - 4044 - 4490 = -6520.
    const float x = 2014.0f - 4044.0f * g_pAtleta->m_fRootScale - 4490.0f;
    // Athlete and hammer share one position and heading (a quarter turn), because they are
    // separate models whose moves must fit together.
    for (CComplex2* m : {g_pAtleta, g_pMartilloMano}) {
        m->SetPosition(x, kStartY, kStartZ);
        m->SetRotation(0.0f, kHeading, 0.0f);
    }
    g_pMartilloVuelo->SetNumAnim(0, 3);
    FieldEvent_AttemptMeters();
    // Both speeds go from 0 to 1 together, after the placing, so that the two moves run in step.
    g_pAtleta->m_fSpeed = g_pMartilloMano->m_fSpeed = 1.0f;
    FieldEvent_ResetCamera();
    // One hammer is shown at a time. martillo_GrabaCuadro relies on this when it takes the
    // visibility of the one in the hands to decide which to record.
    g_pMartilloMano->m_bVisible = 1;
    g_pMartilloVuelo->m_bVisible = 0;
    g_pJuez->SetNumAnim(0, 3);
    g_pJuez->SetPosition(0.0f, 0.0f, 0.0f);
    g_pJuez->m_bVisible = 1;
}

// Each deleted pointer is set to null and delete accepts null, so libraries that were never loaded
// do no harm here and a second call frees nothing twice.
void Endmartillo() {
    // The marks and the network end depend on g_bListo, so both come before it is cleared.
    if (g_bListo) FieldEvent_LogMarks();
    if (g_bRed && g_bListo) FieldEvent_NetEnd();
    g_bListo = false;
    FieldEvent_FreeHud();
    delete g_pPackMartillo;
    g_pPackMartillo = nullptr;
    WinLoseAnim_Free();
    Estadio_Close();
    delete g_pAtletaAnims;
    g_pAtletaAnims = nullptr;
    delete g_pMartilloManoAnims;
    g_pMartilloManoAnims = nullptr;
    delete g_pMartilloVueloAnims;
    g_pMartilloVueloAnims = nullptr;
    delete g_pJuezAnims;
    g_pJuezAnims = nullptr;
    EventSounds_FreeThrows();
    FieldEvent_RestoreTuning();
    g_bPausa = 0;
    ResetModelPointers();
}
