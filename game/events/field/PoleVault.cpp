// The pole vault's set-up, tuning, attempt start and teardown.
#include "game/events/field/PoleVault.h"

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
#include "game/framework/screens/Tutorial.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/services/EventSounds.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/LoadBar.h"
#include "game/framework/services/models/BackgroundRunners.h"
#include "game/framework/services/venue/Venue.h"

// Prepares the pole vault and resets it for each attempt, while Looppertiga does the playing.
// Initpertiga opens the archives, then loads moves, tuning, props, athlete and poles in an order
// where each step relies on the earlier ones, and a failure goes through Refuse to Endpertiga.
// pertiga_Inicializa then brings everything to the start. Four pole models stand for one pole:
// g_pPertigaActual is the current one, and pertiga_CambiaPertiga swaps it. Attempt state shared
// with the height helpers lives in g_Pertiga.
CQ7Pack* g_pPackPertiga = nullptr;
int g_iEstadoPertiga = 0;
HeightState g_Pertiga;
CComplex2* g_apPertigas[kPertigas] = {};
CComplex2* g_pPertigaActual = nullptr;
CComplex2* g_pListonP = nullptr;
CComplex2* g_pSoporteP = nullptr;
CComplex2* g_pColchon1 = nullptr;
CComplex2* g_pColchon2 = nullptr;
int g_bAnguloUsado = 0;
int g_bGiroAcabado = 0;
int g_iFinPertiga = 500;
PertigaFrame g_aReplayPertiga[kPertigaReplayFrames];

namespace {

// The frames each move must have for the Loop's frame numbers.
struct Move {
    const char* name;
    int frames;
};
// The position in the table is the animation number: 0 is the player's move, 1 the computer's. The
// order must not change.
const Move kMoves[3] = {{"animatio.o3d", 501}, {"autoani.o3d", 475}, {"anitioma.o3d", 472}};
// Indexes g_apPertigas. Pole 0 starts each attempt, and poles 0 and 1 are the two carried in the
// hand.
const Move kPoles[kPertigas] = {{"pertiga.o3d", 379}, {"error.o3d", 472}, {"animaper.o3d", 475}, {"aniperma.o3d", 472}};
constexpr int kMatFrames = 475;
// The run goes from x 517.665 towards the mats at -4214.542. The pole lies 23 units beside the
// athlete on z, in line with the mats.
constexpr float kStartX = 517.665f, kStartY = 5.0f, kStartZ = 4882.294f, kPoleZ = 4905.294f;
constexpr float kHeading = 4.7123f;
constexpr float kBarX = 0.0f, kBarZ = 0.0f;  // the bar's models carry their place
constexpr float kMatX = -4214.542f, kMatZ = 4905.294f, kMatHeading = -1.5707964f;
constexpr int kCamSelect = 58, kCamRun = 38;
constexpr int kRunners = 4;
const char* const kPrompt = "SELEZIONARE ALTEZZA";

// Set at the end of a successful Init and handed to Height_End, which can thus tell a running
// event from a refused one.
bool g_bListo = false;

// Endpertiga cleans up after a refusal too, so it may meet an event with only some of its models
// loaded.
bool Refuse(const char* member) { return FieldEvent_RefuseInit(member, Endpertiga); }

// Loads the three moves. The member's name is set before each test, so on false it names the move
// that failed, and on success it is null.
bool LoadLibrary(const char** member) {
    g_pAtletaAnims = new (std::nothrow) CAnimLib;
    for (int i = 0; i < 3; ++i) {
        *member = kMoves[i].name;
        // Each move must get the index it has in the table, since it is later chosen by that
        // number.
        if (!g_pAtletaAnims || g_pAtletaAnims->add_anim(kMoves[i].name, g_pPackPertiga, 0) != i) return false;
        if (FieldEvent_AnimFrames(g_pAtletaAnims, i) < kMoves[i].frames) return false;
    }
    // The moves are made relative only after all three have passed their checks.
    for (int i = 0; i < 3; ++i) g_pAtletaAnims->MakeRelative(i);
    *member = nullptr;
    return true;
}

// Loads all four props first, then reports the first one missing in loading order.
bool LoadProps(const char** member) {
    g_pListonP = FieldEvent_LoadModel("liston.o3d", g_pPackPertiga, 1);
    g_pSoporteP = FieldEvent_LoadModel("soporte.o3d", g_pPackPertiga, 1);
    g_pColchon1 = FieldEvent_LoadModel("colchon.o3d", g_pPackPertiga, kMatFrames);
    g_pColchon2 = FieldEvent_LoadModel("colchon2.o3d", g_pPackPertiga, kMatFrames);
    *member = !g_pListonP ? "liston.o3d"
                          : (!g_pSoporteP ? "soporte.o3d" : (!g_pColchon1 ? "colchon.o3d" : (!g_pColchon2 ? "colchon2.o3d" : nullptr)));
    if (*member) return false;
    for (CComplex2* bar : {g_pListonP, g_pSoporteP}) bar->SetPosition(kBarX, 0.0f, kBarZ);
    for (CComplex2* mat : {g_pColchon1, g_pColchon2}) {
        mat->SetPosition(kMatX, 0.0f, kMatZ);
        mat->SetRotation(0.0f, kMatHeading, 0.0f);
        // Speed 0 keeps the mats on their first frame until something sets them going.
        mat->m_fSpeed = 0.0f;
    }
    g_pColchon2->m_bVisible = 0;
    return true;
}

// Stops at the first pole that fails; the later entries stay null from ResetPointers. Only pole 0
// starts visible.
bool LoadPoles(const char** member) {
    for (int i = 0; i < kPertigas; ++i) {
        g_apPertigas[i] = FieldEvent_LoadModel(kPoles[i].name, g_pPackPertiga, kPoles[i].frames);
        if (!g_apPertigas[i]) {
            *member = kPoles[i].name;
            return false;
        }
        g_apPertigas[i]->m_bVisible = i == 0 ? 1 : 0;
    }
    g_pPertigaActual = g_apPertigas[0];
    // Clears only the two poles that AttachHandPoles hangs on the hand; the others keep their base
    // translation.
    for (int i = 0; i < 2; ++i) g_apPertigas[i]->ClearBaseTranslation();
    return true;
}

// The two hand poles ride on the athlete's "MANOI" (positions only).
void AttachHandPoles() {
    for (int i = 0; i < 2; ++i) {
        // Runs again at each attempt, so the pole is taken off first and does not hang on the hand
        // twice.
        g_pAtleta->Detach(g_apPertigas[i]);
        g_pAtleta->Attach(g_apPertigas[i], "MANOI");
    }
    g_pAtleta->m_bDriveAttached = 0;
}

// Forgets the models without deleting them, so Endpertiga may call it only after Height_End.
void ResetPointers() {
    g_pAtleta = nullptr;
    g_pListonP = g_pSoporteP = g_pColchon1 = g_pColchon2 = g_pPertigaActual = nullptr;
    for (CComplex2*& p : g_apPertigas) p = nullptr;
}

}  // namespace

bool pertiga_LoadIni() { return FieldEvent_LoadIni(g_pPackPertiga); }

// Loads the event and leaves the first attempt ready. The pointers are cleared before anything can
// fail, so a refusal never meets models of an earlier event.
bool Initpertiga() {
    g_bListo = false;
    ResetPointers();
    g_Pertiga = HeightState{};
    FieldEvent_Begin(kPertiga);
    Start3DEngine();
    if (g_bRepeticion && !FieldEvent_ReadReplay(g_iRepeticion, g_aReplayPertiga, pertiga_CompruebaCuadro))
        return Refuse("replay");
    LoadBar_Create();
    LoadBar_Progress(0.1f);
    if (g_bRepeticion)
        Estadio_Set(g_estadio);
    else
        Estadio_Choose();
    EventSounds_LoadJumps();
    LoadBar_Progress(0.4f);
    if (g_iFigurantes) BackgroundRunners_Load(kRunners);
    g_pfnLoop = Looppertiga;
    g_pfnEnd = Endpertiga;
    g_pPackPertiga = new (std::nothrow) CQ7Pack("pertiga.dat");
    g_pPackCeldas = new (std::nothrow) CQ7Pack("marcador.dat");
    const char* member = nullptr;
    if (!LoadLibrary(&member)) return Refuse(member);
    if (!pertiga_LoadIni()) return Refuse(nullptr);
    FieldEvent_BuildHudPanel();
    g_RenderList2D.Append(&g_MarcadorHud);
    g_RenderList2D.Append(&g_MarcadorResultados);
    if (g_bRed && !FieldEvent_NetInit()) return Refuse("red");
    if (!LoadProps(&member)) return Refuse(member);
    LoadBar_Progress(0.5f);
    if (!FieldEvent_LoadAthlete(&member)) return Refuse(member);
    // The bones are looked up on the loaded athlete, so this must follow FieldEvent_LoadAthlete; a
    // missing bone refuses the event.
    if (!Height_FindBones(g_pAtleta, g_Pertiga, &member)) return Refuse(member);
    if (!LoadPoles(&member)) return Refuse(member);
    // Needs both the athlete and the poles, so it comes after the two have loaded.
    AttachHandPoles();
    FieldEvent_DressAthlete();
    if (g_iFigurantes) {
        CQ7Pack figurant("figurant.dat");
        new (std::nothrow) CComplex2("pistper.o3d", &figurant, 10);
    }
    g_pAtleta->SetAnimLib(g_pAtletaAnims);
    // The current pole is valid here because LoadPoles has set it to pole 0.
    g_pAtleta->m_fRootScale = g_pPertigaActual->m_fRootScale = 1.0f;
    LoadBar_Progress(0.6f);
    g_iEstadoPertiga = 0;
    g_iCuadroRepe = 0;
    g_iIntento = 1;
    g_pRadar = new (std::nothrow) CRadar();
    if (g_pRadar) g_pRadar->Show(!g_bControl && !g_bUseCpu);
    FieldEvent_SetupHud(g_pPackPertiga);
    g_szIntento1[0] = g_szIntento2[0] = g_szIntento3[0] = '\0';
    LoadBar_Progress(0.8f);
    g_bEnJuego = 1;
    g_fFuerza = 0.0f;
    pertiga_Inicializa();
    // Uses the camera mode that pertiga_Inicializa has just chosen, so the two must stay in this
    // order.
    CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
    LoadBar_Progress(1.0f);
    LoadBar_Remove();
    if (g_bRepeticion) {
        FieldEvent_EnterViewer();
        g_iCuadroRepe = 1;
    }
    ResyncTick();
    g_bListo = true;
    Q7_Log("screen: Initpertiga\n");
    return true;
}

// Swaps the visible pole in mid-move. The new one takes the athlete's position and rotation and
// the old pole's frame: a swap at frame 300 goes on at 300, without a jump in the motion.
void pertiga_CambiaPertiga(CComplex2* pole) {
    if (!pole || !g_pAtleta) return;
    CComplex2* old = g_pPertigaActual;
    // Read before SetNumAnim restarts the animation, which matters when the new pole is also the
    // current one.
    const float frame = old ? static_cast<float>(old->GetFrame()) : 0.0f;
    pole->SetPosition(g_pAtleta->m_fPos[0], g_pAtleta->m_fPos[1], g_pAtleta->m_fPos[2]);
    pole->SetRotation(g_pAtleta->m_fRot[0], g_pAtleta->m_fRot[1], g_pAtleta->m_fRot[2]);
    pole->m_fRootScale = 1.0f;
    pole->SetNumAnim(0, 0);
    pole->SetFrame(frame);
    if (old && old != pole) old->m_bVisible = 0;
    pole->m_bVisible = 1;
    pole->m_bShadow = g_iSombras ? 1 : 0;
    g_pPertigaActual = pole;
}

// Resets moves, poles, mats, camera and gauge for an attempt. Several values are set twice on
// purpose, because the pole swap copies the old state first.
void pertiga_Inicializa() {
    FieldEvent_AttemptFlags();
    g_Sounds.StopSound(g_iSndJumps[20]);
    g_bAnguloUsado = 0;
    FieldEvent_DeleteAllTexts();
    g_Pertiga.stepPeriod = 1000.0f;
    g_Pertiga.stepMs = 0.0f;
    g_Pertiga.failSound = 0;
    // The height is chosen by hand only outside the tutorial and replays; this also decides the
    // prompt and the opening camera, 58 for choosing or 38 for the run.
    g_Pertiga.selecting = !g_bTutorial && !g_bRepeticion ? 1 : 0;
    if (g_Pertiga.selecting) {
        Height_ShowPrompt(g_Pertiga, kPrompt);
    }
    FieldEvent_ShowTitles();
    g_pAtleta->SetNumAnim(g_bUseCpu ? 1 : 0, 3);
    pertiga_CambiaPertiga(g_apPertigas[0]);
    // The swap above carried over the frame of the last attempt's pole, so athlete and pole must
    // both go back to frame 0.
    for (CComplex2* m : {g_pAtleta, g_pPertigaActual}) {
        m->SetFrame(0.0f);
        m->m_iBlendLeft = 0;
    }
    g_pAtleta->m_bShadow = g_iSombras ? 1 : 0;
    FieldEvent_ShowFoulBanner(false);
    for (CComplex2* mat : {g_pColchon1, g_pColchon2}) {
        mat->m_fSpeed = 0.0f;
        mat->SetFrame(0.0f);
        mat->m_iBlendLeft = 0;
    }
    g_pColchon1->m_bVisible = 1;
    g_pColchon2->m_bVisible = 0;
    g_pAtleta->SetPosition(kStartX, kStartY, kStartZ);
    // The swap placed the pole where the athlete stood before he was moved, so it is placed again
    // here.
    g_pPertigaActual->SetPosition(kStartX, kStartY, kPoleZ);
    g_pAtleta->SetRotation(0.0f, kHeading, 0.0f);
    g_pPertigaActual->SetRotation(0.0f, kHeading, 0.0f);
    for (float& s : g_pAtleta->m_fScale) s = 1.0f;
    g_fCamAltura = 200.0f;
    FieldEvent_AttemptMeters();
    g_fAngulo = 0.0f;
    // Without field data the angle text falls back to a fixed scale.
    FieldEvent_AngleText(g_pCampo ? g_pCampo->angleScale : 28.6478f);
    g_pAtleta->m_fSpeed = 1.0f;
    // All four get their speed, as a swap does not set it and any of them may become the current
    // pole.
    for (CComplex2* p : g_apPertigas) p->m_fSpeed = 1.0f;
    g_iModoCamara1 = g_Pertiga.selecting ? kCamSelect : kCamRun;
    g_bGrabando = 1;
    g_bTeclaAlterna = 0;
    g_fFuerza = 0.0f;
    g_bEnJuego = 1;
    g_bFalta = 0;
    FieldEvent_ResetCamera();
    g_fCamParamA = 0.43877676f;
    g_fCamParamB = 0.0f;
    g_fCamParamC = 107.0f;
    if (g_pRadar) {
        g_pRadar->SetAngle(3.1415f);
        g_pRadar->SetBaseAngle(3.1415f);
    }
    g_Pertiga.barFalling = 0;
    g_Pertiga.reached = 0.0f;
    g_Pertiga.rate = 0.0f;
    g_bGiroAcabado = 0;
    const char* member = nullptr;
    Height_FindBones(g_pAtleta, g_Pertiga, &member);
    AttachHandPoles();
    // The last frame of the chosen move, counted from 0: 474 of the computer's 475 frames, 500 of
    // the player's 501.
    g_iFinPertiga = g_bUseCpu ? 474 : 500;
}

// Height_End gets the addresses of the archive and the ready flag, so it can reset both. The model
// pointers are cleared last.
void Endpertiga() {
    Height_End(&g_pPackPertiga, &g_bListo);
    ResetPointers();
}

// Bar and support move together, so the height must be changed here and not on the bar alone.
void pertiga_PonListon(float height) { Height_PlaceBar(g_pListonP, g_pSoporteP, height); }

// One step of the fall: the next height is worked out from the bar's present one, so it must be
// called repeatedly for the bar to come down.
void pertiga_CaeListon() {
    if (g_pListonP) pertiga_PonListon(Height_Fall(*Height_Info(kPertiga), g_pListonP->m_fPos[1]));
}

// Tests the athlete's bones against the bar's present height, so a falling bar is tested where it
// is now. Without a bar nothing is touched.
int pertiga_TocaListon() {
    if (!g_pListonP) return 0;
    return Height_Touches(*Height_Info(kPertiga), g_pAtleta, g_Pertiga.bones, g_pListonP->m_fPos[1]) ? 1 : 0;
}
