// The javelin's set-up, tuning, attempt start and teardown.
#include "game/events/field/Javelin.h"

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

// Builds the javelin event, resets it for each attempt and frees it. Three models stand for the
// one javelin: one attached to the athlete, one for the flight and one stuck in the ground, and an
// attempt starts with only the first visible. InitJabalina loads in a fixed order, because the
// javelins need the athlete and jabalina_Inicializa needs them all. A step that fails returns
// through a refusal that is handed Endjabalina, and g_bListo tells that teardown whether there are
// results to report.
CQ7Pack* g_pPackJabalina = nullptr;
int g_iEstadoJabalina = 0;
CComplex2* g_pJabalinaMano = nullptr;
CComplex2* g_pJabalinaVuelo = nullptr;
CComplex2* g_pJabalinaClavada = nullptr;
JabalinaFrame g_aReplayJabalina[kJabalinaFrames];

namespace {

constexpr int kAthleteFrames = 351;
constexpr int kStuckFrames = 60;
constexpr float kStartZ = 789.0f;
constexpr float kHeading = 1.5708f;
constexpr int kMarkerFlags = 64;
constexpr int kImageFlags = 256;

bool g_bListo = false;  // the Init finished: the End reports the marks

// Gives the refusal the normal teardown, so what was built before the failure is ended by the same
// code.
bool Refuse(const char* member) { return FieldEvent_RefuseInit(member, Endjabalina); }

bool LoadAthleteLibrary() {
    g_pAtletaAnims = new (std::nothrow) CAnimLib;
    if (!g_pAtletaAnims) return false;
    // The same animation fills two slots. add_anim answers with the slot number, which must be 0
    // and then 1 because jabalina_Inicializa selects animation 1 by number.
    for (int i = 0; i < 2; ++i)
        if (g_pAtletaAnims->add_anim("jabalint.o3d", g_pPackJabalina, 0) != i) return false;
    g_pAtletaAnims->ClearStartOffset(0);
    g_pAtletaAnims->ClearStartOffset(1);
    // The least length that will do: 351 frames are numbered 0 to 350.
    return FieldEvent_AnimFrames(g_pAtletaAnims, 1) >= kAthleteFrames;
}

void LoadMarker() {
    // The constructor is given no count; the entry with null pointers closes the list.
    Bitmap3DFrame frame[2] = {{"blanco.bmp", g_pPackJabalina, kImageFlags}, {nullptr, nullptr, 0}};
    g_pDiana = new (std::nothrow) CBitmap3D(24.0f, 24.0f, frame, kMarkerFlags, true);
    // Starts hidden. The marker is optional: if it cannot be created, the set-up goes on without
    // it.
    if (g_pDiana) g_pDiana->SetVisible(0);
}

// The three javelins and the runway; false with the member refused.
bool LoadJavelins(const char** member) {
    // All three are tried before the check, which then names the first missing one in this order.
    g_pJabalinaClavada = FieldEvent_LoadModel("clavada.o3d", g_pPackJabalina, kStuckFrames);
    g_pJabalinaVuelo = FieldEvent_LoadModel("jabalina.o3d", g_pPackJabalina, 1);
    g_pJabalinaMano = FieldEvent_LoadModel("jabalin3.o3d", g_pPackJabalina, 1);
    *member = !g_pJabalinaClavada ? "clavada.o3d"
                                  : (!g_pJabalinaVuelo ? "jabalina.o3d" : (!g_pJabalinaMano ? "jabalin3.o3d" : nullptr));
    if (*member) return false;
    // Needs the athlete loaded already. The attached javelin goes with the athlete, so
    // jabalina_Inicializa gives a position only to the flight model.
    g_pAtleta->Attach(g_pJabalinaMano, "MANOD");
    g_pZonaLanzamiento = FieldEvent_LoadModel("lanzja.o3d", g_pPackJabalina, 1);
    if (!g_pZonaLanzamiento) {
        *member = "lanzja.o3d";
        return false;
    }
    g_pZonaLanzamiento->m_bVisible = 1;
    return true;
}

// Steps 10 to 16: athlete, official, scenery, sounds, javelins, skin.
bool LoadFigures(const char** member) {
    // The pack lasts only for this function, which covers the official and the scenery read from
    // it.
    CQ7Pack figurant("figurant.dat");
    if (!FieldEvent_LoadOfficial(&figurant, member)) return false;
    if (g_iFigurantes) {
        // The scenery pointers are not kept, as nothing here uses these models again.
        new (std::nothrow) CComplex2("pistjaba.o3d", &figurant, 0);
        new (std::nothrow) CComplex2("pistjab2.o3d", &figurant, 0);
    }
    // Comes before LoadJavelins, which attaches one of its models to the athlete.
    if (!FieldEvent_LoadAthlete(member)) return false;
    LoadBar_Progress(0.55f);
    EventSounds_LoadThrows();
    if (!LoadJavelins(member)) return false;
    FieldEvent_DressAthlete();
    LoadBar_Progress(0.75f);
    return true;
}

// Forgets the models without deleting them, both before a new set-up and at the end of the
// teardown.
void ResetModelPointers() {
    g_pAtleta = g_pJuez = g_pZonaLanzamiento = nullptr;
    g_pJabalinaMano = g_pJabalinaVuelo = g_pJabalinaClavada = nullptr;
    g_pDiana = g_pArena1 = g_pArena2 = nullptr;
}

}  // namespace

bool jabalina_LoadIni() { return FieldEvent_LoadIni(g_pPackJabalina); }

bool InitJabalina() {
    g_bListo = false;
    ResetModelPointers();
    FieldEvent_Begin(kJabalina);
    Start3DEngine();
    // Read before the venue and the packs, so an unreadable replay is refused before the long
    // loading starts.
    if (g_bRepeticion && !FieldEvent_ReadReplay(g_iRepeticion, g_aReplayJabalina, jabalina_CompruebaCuadro))
        return Refuse("replay");
    LoadBar_Create();
    LoadBar_Progress(0.1f);
    g_bResultadosVistos = 0;
    g_iCamaraAnimFinal = 1;
    if (g_bRepeticion)
        Estadio_Set(g_estadio);
    else
        Estadio_Choose();
    LoadBar_Progress(0.4f);
    // The loop and end functions are installed before the packs are opened, ahead of most steps
    // that can fail.
    g_pfnLoop = Loopjabalina;
    g_pfnEnd = Endjabalina;
    g_pPackJabalina = new (std::nothrow) CQ7Pack("jabalina.dat");
    g_pPackCeldas = new (std::nothrow) CQ7Pack("marcador.dat");
    if (!LoadAthleteLibrary()) return Refuse("jabalint.o3d");
    FieldEvent_LoadSplashes(g_pPackJabalina);
    LoadMarker();
    if (!jabalina_LoadIni()) return Refuse(nullptr);
    FieldEvent_BuildHudPanel();
    g_RenderList2D.Append(&g_MarcadorHud);
    g_RenderList2D.Append(&g_MarcadorResultados);
    if (g_bRed && !FieldEvent_NetInit()) return Refuse("red");
    const char* member = nullptr;
    if (!LoadFigures(&member)) return Refuse(member);
    g_pAtleta->SetAnimLib(g_pAtletaAnims);
    // Must be set before jabalina_Inicializa, which works out the start position from the
    // athlete's root scale.
    g_pAtleta->m_fRootScale = g_pJabalinaVuelo->m_fRootScale = g_pJabalinaClavada->m_fRootScale = 1.0f;
    g_iEstadoJabalina = 0;
    g_iCuadroRepe = 0;
    g_iIntento = 1;
    g_pRadar = new (std::nothrow) CRadar();
    // The radar may be null and is hidden under g_bControl; the event runs either way.
    if (g_pRadar && g_bControl) g_pRadar->Show(false);
    LoadBar_Progress(0.9f);
    FieldEvent_SetupHud(g_pPackJabalina);
    g_fRecordPrueba = g_iSexo == 0 ? g_afHWRec[kJabalina] : g_afMWRec[kJabalina];
    g_bEnJuego = 1;
    g_fFuerza = 0.0f;
    // Needs the athlete, the official and the javelins in place, since it uses them directly.
    jabalina_Inicializa();
    CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
    ResyncTick();
    LoadBar_Progress(1.0f);
    LoadBar_Remove();
    if (g_bRepeticion) {
        FieldEvent_EnterViewer();
        // Has to follow jabalina_Inicializa, which makes the official visible again.
        g_pJuez->m_bVisible = 0;
    }
    // Set once nothing more can fail, so a refused set-up never reports marks.
    g_bListo = true;
    Q7_Log("screen: InitJabalina\n");
    return true;
}

// Puts the models, camera and flags back for a new attempt; it loads nothing, so it can run again
// and again on the same figures.
void jabalina_Inicializa() {
    FieldEvent_AttemptFlags();
    g_bLanzado = 0;
    g_bResultadosVistos = 0;
    g_bDerivaCamara = 1;
    FieldEvent_ShowTitles();
    for (CComplex2* m : {g_pAtleta, g_pJabalinaMano, g_pJabalinaVuelo, g_pJabalinaClavada})
        if (m) m->m_bShadow = g_iSombras ? 1 : 0;
    FieldEvent_ShowFoulBanner(false);
    // With a root scale of 1 this is 2014 - 4044 - 7200 = -9230, and the flight javelin then
    // stands at -9223.36. A larger scale moves the start further back.
    const float x = 2014.0f - 4044.0f * g_pAtleta->m_fRootScale - 7200.0f;
    g_pAtleta->SetPosition(x, 0.0f, kStartZ);
    g_pAtleta->SetRotation(0.0f, kHeading, 0.0f);
    g_pJabalinaVuelo->SetPosition(x + 6.64f, 0.0f, 791.41f);
    g_pJabalinaVuelo->SetRotation(0.0f, kHeading, 0.0f);
    FieldEvent_AttemptMeters();
    g_pAtleta->SetNumAnim(1, 3);
    g_pJabalinaVuelo->SetNumAnim(1, 3);
    // One javelin of the three is shown at a time; the attempt opens with the one the athlete
    // holds.
    g_pJabalinaMano->m_bVisible = 1;
    g_pJabalinaVuelo->m_bVisible = 0;
    g_pJabalinaClavada->m_bVisible = 0;
    FieldEvent_ResetCamera();
    g_fFuerza = 0.0f;
    g_iModoCamara1 = 37;
    g_bAnguloHecho = 0;
    // The athlete and the hidden flight javelin start the same animation number at the same speed,
    // so the two run in step.
    g_pAtleta->m_fSpeed = g_pJabalinaVuelo->m_fSpeed = 1.0f;
    g_pJuez->SetNumAnim(0, 3);
    g_pJuez->SetPosition(0.0f, 0.0f, 0.0f);
    g_pJuez->m_bVisible = 1;
}

void Endjabalina() {
    // The marks and the network results go out first, while the event's data still exists, and
    // only after a finished set-up. Clearing the flag next keeps a second call from reporting them
    // again.
    if (g_bListo) FieldEvent_LogMarks();
    if (g_bRed && g_bListo) FieldEvent_NetEnd();
    g_bListo = false;
    FieldEvent_FreeHud();
    // Deleting null does nothing, so a refusal from before the pack was opened can pass here as
    // well, and the null set afterwards prevents a second delete.
    delete g_pPackJabalina;
    g_pPackJabalina = nullptr;
    WinLoseAnim_Free();
    delete g_pJuezAnims;
    g_pJuezAnims = nullptr;
    Estadio_Close();
    delete g_pAtletaAnims;
    g_pAtletaAnims = nullptr;
    EventSounds_FreeThrows();
    FieldEvent_RestoreTuning();
    g_bPausa = 0;
    // Last, once the steps above are done with the models.
    ResetModelPointers();
}
