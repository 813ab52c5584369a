// The shot put's set-up, tuning, attempt start and teardown.
#include "game/events/field/ShotPut.h"

#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Marcador.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/field/Discus.h"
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

// Sets up the shot put, resets it for an attempt and takes it down again. InitPeso opens the pack,
// then loads the moves, sprites, tuning, HUD and models from it; a step that fails leaves through
// Refuse, which passes Endlpeso on as the clean-up. lpeso_Inicializa puts athlete and carried shot
// in the same place on the same move, first from InitPeso and then from the attempt frame before
// later attempts. Endlpeso has to cope with a half-built event, which is why pointers are cleared
// at the start and g_bListo marks a finished set-up.
CQ7Pack* g_pPackPeso = nullptr;
int g_iEstadoPeso = 0;
CAnimLib* g_pPesoAnims = nullptr;
CComplex2* g_pPesoMano = nullptr;
CComplex2* g_pPesoVuelo = nullptr;
CComplex2* g_pFigurantes2 = nullptr;
PesoFrame g_aCuadrosPeso[kPesoFrames];

namespace {

constexpr float kX = -6270.0f, kY = 5.0f, kZ = -3215.0f, kHeading = 2.1292388f;
constexpr float kGaugeBase = 0.5584889f;
constexpr int kMarkImageFlags = 256;
constexpr int kMarkFlags = 64;
constexpr float kSplashSpeed = 0.4f;
constexpr int kCamCircle = 27;

// The athlete's moves and the carried shot's, each as long as the frames
// the put waits for.
const char* const kMoves[4] = {"posicion.o3d", "posicion.o3d", "preparar.o3d", "lanzar.o3d"};
// Entry i goes with kMoves[i]: athlete and carried shot are switched with one shared index, so the
// two lists must keep the same order.
const char* const kShotMoves[4] = {"bola.o3d", "bolaposi.o3d", "bolaprep.o3d", "bolalanz.o3d"};
// Frames count from 0, so the 289 of move 1 end at frame 288, the one the stance waits for.
// Likewise 90 serves the glide's wait for 89, and 54 the stop at 53.
const int kMinFrames[4] = {1, 289, 90, 54};

// True from the end of a complete InitPeso until Endlpeso, which closes the network part only if
// it is set.
bool g_bListo = false;

bool Refuse(const char* member) { return FieldEvent_RefuseInit(member, Endlpeso); }

// Returns null on success, otherwise the name of the item that failed, for Refuse to report.
const char* LoadLibraries() {
    g_pAtletaAnims = new (std::nothrow) CAnimLib;
    g_pPesoAnims = new (std::nothrow) CAnimLib;
    if (!g_pAtletaAnims || !g_pPesoAnims) return "anims";
    for (int i = 0; i < 4; ++i) {
        // add_anim must hand back i itself, because later code picks moves by these numbers. A
        // clip that is too short is refused here, since the attempt would wait for a frame that
        // does not come.
        if (g_pAtletaAnims->add_anim(kMoves[i], g_pPackPeso, 1) != i ||
            FieldEvent_AnimFrames(g_pAtletaAnims, i) < kMinFrames[i])
            return kMoves[i];
        if (g_pPesoAnims->add_anim(kShotMoves[i], g_pPackPeso, 1) != i ||
            FieldEvent_AnimFrames(g_pPesoAnims, i) < kMinFrames[i])
            return kShotMoves[i];
    }
    return nullptr;
}

// Reports no failure: the sprites are optional, and the code that uses them tests for null.
void LoadSprites() {
    FieldEvent_LoadSplashes(g_pPackPeso);
    for (CBitmap3D* s : {g_pArena1, g_pArena2})
        if (s) s->SetSpeed(kSplashSpeed);
    Bitmap3DFrame frame[2] = {{"blanco.bmp", g_pPackPeso, kMarkImageFlags}, {nullptr, nullptr, 0}};
    g_pDiana = new (std::nothrow) CBitmap3D(24.0f, 24.0f, frame, kMarkFlags, true);
    if (g_pDiana) g_pDiana->SetVisible(0);
}

bool LoadFigures(const char** member) {
    if (!FieldEvent_LoadAthlete(member)) return false;
    LoadBar_Progress(0.7f);
    EventSounds_LoadThrows();
    {
        // The pack lives only to the end of this block, so everything read from it is loaded
        // inside.
        CQ7Pack figurant("figurant.dat");
        if (!FieldEvent_LoadOfficial(&figurant, member)) return false;
        g_pZonaLanzamiento = FieldEvent_LoadModel("lanzpes.o3d", g_pPackPeso, 1);
        if (!g_pZonaLanzamiento) {
            *member = "lanzpes.o3d";
            return false;
        }
        // The extras may fail to load without stopping the event, unlike the throwing zone above.
        if (g_iFigurantes) {
            g_pFigurantes = new (std::nothrow) CComplex2("pistpeso.o3d", &figurant, 0);
            g_pFigurantes2 = new (std::nothrow) CComplex2("pistpes2.o3d", &figurant, 0);
        }
    }
    g_pPesoMano = FieldEvent_LoadModel("bola.o3d", g_pPackPeso, 1);
    if (!g_pPesoMano) {
        *member = "bola.o3d";
        return false;
    }
    FieldEvent_DressAthlete();
    LoadBar_Progress(0.8f);
    g_pAtleta->SetAnimLib(g_pAtletaAnims);
    g_pPesoMano->SetAnimLib(g_pPesoAnims);
    g_pAtleta->m_fRootScale = g_pPesoMano->m_fRootScale = 1.0f;
    // The same model is loaded twice: one copy follows the hand through its own moves, the other
    // is placed by the flight code.
    g_pPesoVuelo = FieldEvent_LoadModel("bola.o3d", g_pPackPeso, 1);
    if (!g_pPesoVuelo) {
        *member = "bola.o3d";
        return false;
    }
    return true;
}

// Forgets the models without freeing them, so in Endlpeso it comes after the calls that may still
// need them.
void ResetModelPointers() {
    g_pAtleta = g_pJuez = g_pZonaLanzamiento = nullptr;
    g_pPesoMano = g_pPesoVuelo = g_pFigurantes = g_pFigurantes2 = nullptr;
    g_pDiana = g_pArena1 = g_pArena2 = nullptr;
}

}  // namespace

bool lpeso_LoadIni() { return FieldEvent_LoadIni(g_pPackPeso); }

bool InitPeso() {
    // Cleared before the first step that can fail, so a refused start does not end a network
    // session that was not begun.
    g_bListo = false;
    ResetModelPointers();
    FieldEvent_Begin(9);
    Start3DEngine();
    if (g_bRepeticion && !FieldEvent_ReadReplay(g_iRepeticion, g_aCuadrosPeso, lpeso_CompruebaCuadro))
        return Refuse("replay");
    LoadBar_Create();
    g_bResultadosVistos = 0;
    g_iCamaraAnimFinal = 1;
    if (g_bRepeticion)
        Estadio_Set(g_estadio);
    else
        Estadio_Choose();
    LoadBar_Progress(0.4f);
    g_pfnLoop = Looplpeso;
    g_pfnEnd = Endlpeso;
    g_pPackPeso = new (std::nothrow) CQ7Pack("lanzpeso.dat");
    g_pPackCeldas = new (std::nothrow) CQ7Pack("marcador.dat");
    // The libraries are read from g_pPackPeso, so the pack has to be opened first.
    if (const char* member = LoadLibraries()) return Refuse(member);
    LoadSprites();
    LoadBar_Progress(0.55f);
    if (!lpeso_LoadIni()) return Refuse(nullptr);
    FieldEvent_BuildHudPanel();
    g_RenderList2D.Append(&g_MarcadorHud);
    g_RenderList2D.Append(&g_MarcadorResultados);
    if (g_bRed && !FieldEvent_NetInit()) return Refuse("red");
    const char* member = nullptr;
    if (!LoadFigures(&member)) return Refuse(member);
    g_iEstadoPeso = 0;
    g_iCuadroRepe = 0;
    g_iIntento = 1;
    g_pRadar = new (std::nothrow) CRadar();
    FieldEvent_SetupHud(g_pPackPeso);
    g_bEnJuego = 1;
    g_fFuerza = 0.0f;
    // Sets the camera mode and places the athlete, both of which the camera update after it uses.
    lpeso_Inicializa();
    CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
    ResyncTick();
    LoadBar_Progress(1.0f);
    LoadBar_Remove();
    // The viewer is entered last because lpeso_Inicializa has just made the official visible, and
    // he is hidden again here.
    if (g_bRepeticion) {
        FieldEvent_EnterViewer();
        g_pJuez->m_bVisible = 0;
    }
    g_bListo = true;
    Q7_Log("screen: InitPeso\n");
    return true;
}

void lpeso_Inicializa() {
    g_bLanzado = 0;
    g_bDerivaCamara = 1;
    FieldEvent_AttemptFlags();
    FieldEvent_ShowTitles();
    // Both models start move 1 together; with the same place and heading given below, the shot
    // stays with the hand.
    g_pAtleta->SetNumAnim(1, 3);
    g_pPesoMano->SetNumAnim(1, 3);
    for (CComplex2* m : {g_pAtleta, g_pPesoVuelo, g_pPesoMano, g_pJuez}) m->m_bShadow = g_iSombras ? 1 : 0;
    FieldEvent_ShowFoulBanner(false);
    g_pAtleta->m_fSpeed = g_pPesoMano->m_fSpeed = 0.0f;
    for (CComplex2* m : {g_pAtleta, g_pPesoMano}) {
        m->SetPosition(kX, kY, kZ);
        m->SetRotation(0.0f, kHeading, 0.0f);
    }
    FieldEvent_AttemptMeters();
    g_pAtleta->m_fSpeed = g_pPesoMano->m_fSpeed = 1.0f;
    g_iModoCamara1 = kCamCircle;
    FieldEvent_ResetCamera();
    g_fCamParamA = g_fCamParamB = g_fCamParamC = 0.0f;
    g_fZoomObjetivo = g_fZoomPaso = 0.0f;
    // Until this is set, the put state keeps asking for the angle; leaving it set would skip the
    // angle in the next attempt.
    g_bAnguloHecho = 0;
    g_bTeclaAlterna = 0;
    if (g_pRadar) {
        g_pRadar->SetAngle(kGaugeBase);
        g_pRadar->SetBaseAngle(kGaugeBase);
    }
    // One of the two shots is shown at a time, and the recorder tells which by the carried one's
    // visibility.
    g_pPesoMano->m_bVisible = 1;
    g_pPesoVuelo->m_bVisible = 0;
    g_pJuez->SetNumAnim(0, 3);
    g_pJuez->SetPosition(0.0f, 0.0f, 0.0f);
    g_pJuez->m_bVisible = 1;
}

void Endlpeso() {
    if (g_bRed && g_bListo) FieldEvent_NetEnd();
    g_bListo = false;
    FieldEvent_FreeHud();
    // Deleting a null pointer does nothing, so this works after a set-up that stopped early, and
    // nulling each pointer makes a second call harmless.
    delete g_pPackPeso;
    g_pPackPeso = nullptr;
    WinLoseAnim_Free();
    delete g_pAtletaAnims;
    g_pAtletaAnims = nullptr;
    delete g_pPesoAnims;
    g_pPesoAnims = nullptr;
    delete g_pJuezAnims;
    g_pJuezAnims = nullptr;
    EventSounds_FreeThrows();
    Estadio_Close();
    FieldEvent_RestoreTuning();
    g_bPausa = 0;
    ResetModelPointers();
}
