// The relays' set-up, tuning, placement of the four runners of every team,
// the restart after a false start and the teardown.
#include "game/events/track/Relevos.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Marcador.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/files/Q7Pack.h"
#include "engine/gl/Q7GLState.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/track/Carrera.h"
#include "game/events/track/CarreraCarga.h"
#include "game/events/track/CarreraRed.h"
#include "game/events/track/CarreraReplay.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/launcher/EventEntries.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/net/Match.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/EventSounds.h"
#include "game/framework/services/Path.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/gauges/MashMeter.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/LoadBar.h"
#include "game/framework/services/venue/Venue.h"
#include "platform/random.h"

// Loads the relay, puts it in its starting state and takes it down again. Initrelevos clears the
// globals, hooks the relay rules into g_Carrera and calls Construye, which loads everything and
// leaves through Rechaza on a failure; Arranca then sets the values a start needs and, for a
// replay, opens the viewer. ColocaEquipos poses the runners on their lane paths and
// EquiposAlInicio makes leg 0 current in every team. A false start repeats those two steps through
// relevos_ReiniciaSalida with the models already loaded. The [leg][team] arrays defined here are
// shared with the race frame.
const int g_aiPuntosTramo[kPiernas] = {0, 400, 800, 1200};

CQ7Pack* g_pPackRelevos = nullptr;
CComplex2* g_apRelevista[kPiernas][kMaxCorredores] = {};
CPath* g_apCaminoRelevo[kPiernas][kMaxCorredores] = {};
CComplex2* g_apTestigo[kMaxCorredores] = {};
// Leg whose runner holds the baton. Change it through relevos_Actual, which keeps
// g_Carrera.apCorredor in step with it.
int g_aiCorredorActual[kMaxCorredores] = {};
// Read in the 4 x 400 alone: Seguidores copies it to the runners without the baton, while
// PasoEquipo shows the current one whatever this says.
int g_aiVisibleRelevo[kPiernas][kMaxCorredores] = {};
// Looprelevos refreshes the current runner's entry from g_afVelocidad at the end of a tick, and
// Entrega stores the giver's last speed here before the receiver starts from zero.
float g_afVelRelevo[kPiernas][kMaxCorredores] = {};
float g_afImpulsoRelevo[kPiernas][kMaxCorredores] = {};
int* const g_aiEstadoEquipo = g_Carrera.aiEstado;
// Milliseconds run on the present leg. Cambio refuses an exchange until it is above 4000.
float g_afTiempoTramo[kMaxCorredores] = {};
int g_aiVueltas[kMaxCorredores] = {};
int g_abCruceMeta[kMaxCorredores] = {};
// Milliseconds until the previous runner is hidden. It counts down only while g_abCruceMeta is
// set.
float g_afTiempoOcultar[kMaxCorredores] = {};
int g_abTrasRelevo[kMaxCorredores] = {};
// Milliseconds until the next runner is shown. It counts down only while g_abTrasRelevo is set.
float g_afTiempoMostrar[kMaxCorredores] = {};
float g_fMedidorRelevo1 = 0.0f, g_fMedidorRelevo2 = 0.0f;
float g_fPasoMedidor = kPasoMedidor;
// References into the shared array, so they follow whatever radar g_Carrera holds at the moment of
// use.
CRadar*& g_pRadarRelevo1 = g_Carrera.apRadar[0];
CRadar*& g_pRadarRelevo2 = g_Carrera.apRadar[1];
int g_iIdxManoD = -1;
int& g_iFaseRelevos = g_Carrera.iFase;
HudRelevos g_RelevosHud;

namespace {

constexpr unsigned kBlackKey = 0xFF000000u;

// The order must match AnimRelevo, whose values are used as animation numbers. The minimum frame
// counts below are one more than the frame the race code waits for: 218 for frame 217 of
// REL_ENTREGA, 191 for 190 of REL_RECIBE, 96 for 95 of REL_LLEGADA and 30 for 29 of REL_ANDA.
const char* const kAnimsRelevos[REL_NUM_ANIMS] = {"estatico.o3d", "antesala.o3d", "correr.o3d", "llegada.o3d",
                                                  "prep1.o3d",    "relevoda.o3d", "antesal2.o3d", "finalv.o3d",
                                                  "finald.o3d",   "relevoco.o3d", "anda.o3d"};
// The walk-in to its exit frame, the dip to the walk, the hand-over to its
// freeze, the take-over to its run, the walk to its end pose.
const int kMinRelevos[REL_NUM_ANIMS] = {1, 304, 2, 96, 1, 218, 1, 1, 1, 191, 30};

// Columns as CarreraDef: both relays start from the 400 m blocks.
const CarreraDef kDefs[2] = {
    {17, "rel100.dat", "cam400-%d.o3d", "REL100M", "REL100M", "REL100M", "MAX_VELOCIDAD_TIOS", "MAX_VELOCIDAD_TIAS",
     nullptr, 0.0f, 12, 12, 498, true, 1.0f, false, 1, 247, 269, 303, 10, REL_ANDA, REL_FINALV, REL_FINALD,
     REL_NUM_ANIMS, 14, 0.0f, static_cast<int>(sizeof(CuadroRelevos)), kAnimsRelevos, kMinRelevos},
    {18, "rel400.dat", "cam400-%d.o3d", "REL400M", "REL400M", "REL400M", "MAX_VELOCIDAD_TIOS", "MAX_VELOCIDAD_TIAS",
     nullptr, 0.0f, 12, 12, 498, true, 1.0f, false, 1, 247, 269, 303, 10, REL_ANDA, REL_FINALV, REL_FINALD,
     REL_NUM_ANIMS, 14, 0.0f, static_cast<int>(sizeof(CuadroRelevos)), kAnimsRelevos, kMinRelevos},
};
// Writable copies of kDefs, because Relevos_Def has to fill in the blocks at run time. They are
// static, so the pointer it returns stays valid.
CarreraDef g_aDefs[2];

// Number of teams, held to the array size so that loops over teams cannot run past the per-team
// arrays.
int Equipos() { return g_iNumJugadores < kMaxCorredores ? g_iNumJugadores : kMaxCorredores; }
bool EnCompeticion() { return g_iTipoCompeticion != 0; }
bool Es400() { return g_Carrera.pDef && g_Carrera.pDef->iPrueba == 18; }

// Accepts null because the icons do not exist in a replay, in a computer-run race, or for player
// two without split screen.
void Visible(CBitmap2D* b, bool on) {
    if (b) b->m_bVisible = on ? 1 : 0;
}

bool Vacio(const CComplex2* m) { return !m || m->GetNumObjects() == 0; }

// The relays' colours of the race panel's five bands.
void PanelRelevos() {
    // Corners in 640 x 480 units, then the colour of the left and of the right edge.
    struct Banda {
        float x0, y0, x1, y1;
        float l[3], r[3];
    };
    static const Banda kBandas[5] = {
        {0, 16, 432, 40, {0, 0.3f, 0}, {1, 1, 1}},        {0, 413, 432, 437, {0.3f, 0.3f, 0.3f}, {1, 1, 1}},
        {0, 445, 432, 469, {0, 0.3f, 0}, {1, 1, 1}},      {511, 16, 640, 40, {1, 1, 1}, {0.3f, 0, 0}},
        {511, 66, 640, 90, {1, 1, 1}, {0.3f, 0.3f, 0}},
    };
    // The panel's vertices are replaced, not added to, so bands from an earlier fill do not stay
    // underneath.
    std::vector<Marcador::Vertex>& v = g_MarcadorHud.m_Vertices;
    v.clear();
    // Scales the 640 x 480 layout to the real screen: at 1280 wide sx is 2, so the band starting
    // at 511 starts at pixel 1022.
    const float sx = static_cast<float>(g_iScrWd) / 640.0f, sy = static_cast<float>(g_iScrHg) / 480.0f;
    for (const Banda& b : kBandas) {
        const uint32_t l = Q7_PackColor(b.l[0], b.l[1], b.l[2], 1.0f), r = Q7_PackColor(b.r[0], b.r[1], b.r[2], 1.0f);
        const Marcador::Vertex tl{b.x0 * sx, b.y0 * sy, l}, bl{b.x0 * sx, b.y1 * sy, l};
        const Marcador::Vertex tr{b.x1 * sx, b.y0 * sy, r}, br{b.x1 * sx, b.y1 * sy, r};
        // Two triangles per band, sharing the tl-br diagonal. Five bands give 30 vertices.
        for (const Marcador::Vertex& p : {tl, tr, br, tl, br, bl}) v.push_back(p);
    }
}

// Without a language ini, or without the entry in it, the title is an empty string and not null.
const char* Titulo(const CarreraDef& d) {
    if (g_bTutorial) return g_szTituloTutorial;
    const char* t = g_pIniIdioma ? g_pIniIdioma->get_value_char(d.szTitulo, "TITULO") : nullptr;
    return t ? t : "";
}

// The paths belong to this table. Nulling each pointer after the delete lets this run again at the
// next restart or teardown without a double delete.
void LiberaCaminos() {
    for (auto& fila : g_apCaminoRelevo)
        for (CPath*& p : fila) {
            delete p;
            p = nullptr;
        }
}

// Failure exit of Construye. The relay paths are held outside g_Carrera, so they are freed here
// before the shared rejection.
bool Rechaza(const char* why) {
    LiberaCaminos();
    return Carrera_Rechaza(why);
}

// The 32 lane paths (every leg of every slot's lane, all 8 slots).
bool CargaCaminos() {
    EstadoCarrera& c = g_Carrera;
    for (int r = 0; r < kPiernas; ++r)
        for (int t = 0; t < kMaxCorredores; ++t) {
            // The shared loader fills apCalle[0], which serves as a hand-over slot: one path is
            // loaded per leg and team, because each path keeps its own index.
            const bool ok = Carrera_CargaCalle(0, aiCalleDeSlot[t]);
            // Ownership moves to the table before the result is checked, so a path left by a
            // failed load is still freed by LiberaCaminos. Clearing the slot keeps it from having
            // two owners.
            g_apCaminoRelevo[r][t] = c.apCalle[0];
            c.apCalle[0] = nullptr;
            if (!ok) return false;
        }
    return true;
}

// The leg-0 runner comes from the shared loader (archive, flag); the other
// three are more models of the same athlete.
bool CargaEquipo(int t, CQ7Pack* skins) {
    EstadoCarrera& c = g_Carrera;
    // Must come first: it fills c.apCorredor[t], which the next line takes as the leg-0 runner.
    if (!Carrera_CargaCorredor(t, skins)) return false;
    g_apRelevista[0][t] = c.apCorredor[t];
    for (int r = 1; r < kPiernas; ++r)
        if (!(g_apRelevista[r][t] = Carrera_ModeloCorredor(t, skins))) return false;
    for (int r = 0; r < kPiernas; ++r) {
        // The baton is attached to the part named MANOD, and any of the four may come to hold it,
        // so a model without that part rejects the team.
        if (g_apRelevista[r][t]->get_subobj_index("MANOD") < 0) {
            Q7_Log("#! Initrelevos: corredor sin MANOD\n");
            return false;
        }
        // The indices are swapped here: this table is [team][leg], g_apRelevista is [leg][team].
        g_apModeloRelevo[t][r] = g_apRelevista[r][t];
    }
    return true;
}

// Each relay runner at its place, its animation and idle frame.
void ColocaEquipos(bool reinicio) {
    EstadoCarrera& c = g_Carrera;
    // Start frames of the leg-0 runners, chosen by team modulo 4 so that neighbours do not move in
    // step. Teams 0 and 4 share frame 0.
    static const float kInicio[4] = {0.0f, 60.0f, 150.0f, 272.0f};
    for (int r = 0; r < kPiernas; ++r)
        for (int t = 0; t < Equipos(); ++t) {
            CComplex2* m = g_apRelevista[r][t];
            CPath* path = g_apCaminoRelevo[r][t];
            if (!m || !path) continue;
            float x0, y0, z0;
            path->GetPoint(0, &x0, &y0, &z0);
            m->SetPosition(x0, 0.0f, z0);
            m->m_fScale[0] = m->m_fScale[1] = m->m_fScale[2] = 1.0f;
            // In the 4 x 100 the runners are spread along the lane, starting from the path point
            // set just above. In the 4 x 400 all four legs begin at path point 0.
            if (!Es400()) relevos_ColocaEnCalle(r, t);
            if (reinicio) m->m_bShadow = g_iSombras ? 1 : 0;
            if (r == 0) {
                if (CComplex2* b = c.apTacos[t]) {
                    float x1, y1, z1;
                    path->GetPoint(1, &x1, &y1, &z1);
                    // The blocks are put near the runner, turned to the second path point so that
                    // they line up with the lane, and only then moved along that heading.
                    b->SetPosition(x0, 0.0f, z0 + 5.0f);
                    b->TurnTo(x1, y1, z1, 1.0f);
                    b->Advance(88.0f);
                }
                // relevos_ColocaEnCalle is skipped in the 4 x 400, so the first runner is turned
                // down his lane here.
                if (Es400()) {
                    float x1, y1, z1;
                    path->GetPoint(1, &x1, &y1, &z1);
                    m->TurnTo(x1, y1, z1, 1.0f);
                }
            }
            // The animation is set before the frame, because relevos_SetFrame drops a frame beyond
            // the model's current frame count.
            m->SetNumAnim(r == 0 ? REL_PREP : REL_RECIBE, 3);
            relevos_SetFrame(r, t, kInicio[t % 4]);
            m->m_fSpeed = 1.0f;
            // Waiting runners are frozen at frame 156 of REL_RECIBE, replacing the staggered frame
            // just given. Cambio and Entrega use the same frame, so a computer team's receiver
            // does not jump at the exchange.
            if (r > 0) {
                relevos_SetFrame(r, t, 156.0f);
                m->m_fSpeed = 0.0f;
                // A quarter turn (pi/2) about the vertical axis.
                if (Es400()) m->SetRotation(0.0f, 1.5707964f, 0.0f);
            }
        }
}

// Every team back to its leg-0 runner with the baton.
void EquiposAlInicio() {
    EstadoCarrera& c = g_Carrera;
    for (int t = 0; t < kMaxCorredores; ++t) {
        // Has to precede relevos_PasaTestigo below, which gives the baton to whichever leg is
        // current.
        relevos_Actual(t, 0);
        g_afTiempoTramo[t] = 0.0f;
        g_aiVueltas[t] = 0;
        g_abCruceMeta[t] = g_abTrasRelevo[t] = 0;
        g_afTiempoOcultar[t] = 0.0f;
        g_afTiempoMostrar[t] = 20000.0f;
        c.abLlegado[t] = 0;
        c.aiAnimFinal[t] = 0;
        for (int r = 0; r < kPiernas; ++r) g_aiVisibleRelevo[r][t] = r == 0 ? 1 : 0;
        if (t < Equipos()) relevos_PasaTestigo(t);
        // Waiting runners of the 4 x 400 start hidden. The second ones appear 12 seconds after
        // every team is running.
        if (Es400())
            for (int r = 1; r < kPiernas; ++r)
                if (g_apRelevista[r][t]) g_apRelevista[r][t]->m_bVisible = 0;
    }
    g_fMedidorRelevo1 = g_fMedidorRelevo2 = 0.0f;
    g_fPasoMedidor = kPasoMedidor;
    g_RelevosHud.iAlterna1 = g_RelevosHud.iAlterna2 = 0;
    g_RelevosHud.iPrimera = 1;
    g_RelevosHud.iCuentaCpu = 0;
    // Set in the 4 x 400 only, where it holds recording back until player one's team crosses the
    // line for the third time.
    g_RelevosHud.bGrabaDesdeVuelta = Es400();
    g_RelevosHud.bTodosCorriendo = false;
    // Ten seconds, counted down by relevos_Corriendo, after which the blocks are hidden.
    c.fTiempoAtrezo = 10000.0f;
    for (int t = 0; t < Equipos(); ++t)
        if (c.apTacos[t]) c.apTacos[t]->m_bVisible = 1;
}

// Starts the camera reference points at the followed runners. It reads iSeguido1 and iSeguido2, so
// they must be set first; an index outside the teams leaves the old point unchanged.
void ReferenciasCamara() {
    EstadoCarrera& c = g_Carrera;
    if (const CComplex2* r = c.iSeguido1 >= 0 && c.iSeguido1 < Equipos() ? c.apCorredor[c.iSeguido1] : nullptr) {
        g_fCamX = r->m_fPos[0];
        g_fCamZ = r->m_fPos[2];
    }
    if (const CComplex2* r = c.iSeguido2 >= 0 && c.iSeguido2 < Equipos() ? c.apCorredor[c.iSeguido2] : nullptr) {
        g_fCam2X = r->m_fPos[0];
        g_fCam2Z = r->m_fPos[2];
    }
}

void OrbitaPrimero() {
    // At least 1, so the presentation table is not read at row 0 when there are no teams.
    const int n = Equipos() > 0 ? Equipos() : 1;
    const int s = aaiOrdenPresentacion[n][0];
    if (CComplex2* r = s < Equipos() ? g_Carrera.apCorredor[s] : nullptr)
        OrbitCamera_Start(r->m_fPos[0], r->m_fPos[1], r->m_fPos[2], r->m_fRot[1]);
}

// The exchange icons beside the race HUD's gauge frames and bars.
void CreaIconos() {
    EstadoCarrera& c = g_Carrera;
    HudRelevos& h = g_RelevosHud;
    h.apIcono[0] = h.apIcono[1] = nullptr;
    // A replay and a computer-run race have no gauge for a person to fill, so the icons stay null
    // and Visible skips them.
    if (g_bRepeticion || c.iUseCpu) return;
    CQ7Image* icon = g_RenderList2D.LoadImage("icorel.bmp", c.pPack, kBlackKey);
    // Split screen moves player one's icon half of the 640 width to the left: 557 - 320 = 237.
    // Player two's then takes the place at 557.
    h.apIcono[0] = g_RenderList2D.AddBMP(icon, g_bSplit ? 237 : 557, 408, 0);
    if (g_bSplit) h.apIcono[1] = g_RenderList2D.AddBMP(icon, 557, 408, 0);
    // Hidden until Cambio finds the runner close enough to the next one.
    Visible(h.apIcono[0], false);
    Visible(h.apIcono[1], false);
}

void SonidoInicio() {
    if (!EnCompeticion()) {
        Carrera_Sonido("02_2.wav", true);
        return;
    }
    Carrera_Sonido(platform::Rand() % 2 ? "010103.wav" : "010104.wav");
    Carrera_Sonido("01_1.wav", true);
}

bool Construye() {
    EstadoCarrera& c = g_Carrera;
    const CarreraDef& d = *c.pDef;
    // The replay frames are read before anything else is loaded, so an invalid recording is
    // refused early. A live race clears the whole buffer instead.
    if (g_bRepeticion) {
        if (!CarreraReplay_Lee(g_iRepeticion, Relevos_CuadrosRepe)) return Rechaza("repeticion no valida");
    } else {
        std::memset(Carrera_Cuadro(0), 0, static_cast<size_t>(kMaxCuadrosRepe) * d.iTamCuadro);
    }
    LoadBar_Create();
    LoadBar_Progress(0.1f);
    if (!Carrera_AbreArchivo()) return Rechaza("archivo de la prueba ausente");
    g_pPackRelevos = c.pPack;
    if (g_bTutorial) prepara_cuadro_texto("RELEVOS");
    if (g_bSplit) Q7Render_SetSplitScreen(0, 0);
    // A replay uses the stadium already in g_estadio. In a network race only the host chooses one,
    // before relevos_IniciaRed runs.
    if (g_bRepeticion)
        Estadio_Set(g_estadio);
    else if (!g_bRed || CarreraRed_Host())
        Estadio_Choose();
    if (g_bRed && !relevos_IniciaRed()) return Rechaza("partida en red interrumpida");
    LoadBar_Progress(0.5f);
    EventSounds_LoadSpeed();
    // The frame function depends on the role: local race, network host or network client.
    g_pfnLoop = !g_bRed ? Looprelevos : CarreraRed_Host() ? Looprelevos_server : Looprelevos_cliente;
    g_pfnEnd = Endrelevos;
    if (!relevos_LoadIni()) return Rechaza("ajustes no validos");
    Carrera_CargaSonidos();
    g_Camara.SetPosition(0.0f, 200.0f, 0.0f);
    g_Camara2.SetPosition(0.0f, 200.0f, 0.0f);
    if (!Carrera_CargaAnimaciones()) return Rechaza("animaciones incompletas");
    if (!CargaCaminos()) return Rechaza("camino de calle no valido");
    CQ7Pack skins("MODELS\\SKINS.DAT");
    for (int t = 0; t < Equipos(); ++t)
        if (!CargaEquipo(t, &skins)) return Rechaza("corredor no valido");
    LoadBar_Progress(0.7f);
    for (int t = 0; t < Equipos(); ++t) {
        c.apTacos[t] = Carrera_Modelo("topes.o3d", c.pPack);
        g_apTestigo[t] = Carrera_Modelo("testigo.o3d", c.pPack);
        if (Vacio(c.apTacos[t])) return Rechaza("topes.o3d ausente");
        if (Vacio(g_apTestigo[t])) return Rechaza("testigo.o3d ausente");
    }
    // Needs the runners, paths and blocks loaded above. The baton is attached afterwards, once leg
    // 0 is current.
    ColocaEquipos(false);
    for (int t = 0; t < Equipos(); ++t) {
        relevos_Actual(t, 0);
        relevos_PasaTestigo(t);
    }
    CQ7Pack figurantes("figurant.dat");
    // Scenery is optional: the result is not checked, so a missing model does not stop the race.
    if (g_iFigurantes) Carrera_Modelo("variado3.o3d", &figurantes);
    LoadBar_Progress(0.8f);
    if (g_iMobiliarion) Carrera_Modelo("puconos.o3d", &figurantes);
    c.fTiempoFase = 0.0f;
    CarreraHud_Crea(Titulo(d));
    // Comes after the HUD is created, so that the relay colours are the ones left in the panel.
    PanelRelevos();
    return true;
}

void Arranca() {
    EstadoCarrera& c = g_Carrera;
    if (!g_bRed) relevos_Corredores();
    OrbitaPrimero();
    c.iPresentado = 0;
    c.iModoCamara1 = c.iModoCamara2 = 12;
    g_iCntArrive = 0;
    Carrera_CreaRadares();
    if ((c.apAtrezo[3] = Carrera_Modelo("radar_m2.o3d", g_pDataDat))) c.apAtrezo[3]->m_bVisible = 0;
    for (int& n : c.aiSalidasNulas) n = 0;
    g_bFalta = 0;
    // Before EquiposAlInicio, so that each team starts with zero speed and its base step on all
    // four legs.
    relevos_ReiniciaVelocidades();
    EquiposAlInicio();
    c.bEnJuego = true;
    c.bGrabando = false;
    c.iCuadroRepe = 0;
    c.iSeguido1 = g_iJugadorActual;
    c.iSeguido2 = g_iJugador2;
    c.fAgujaP1 = c.fAgujaP2 = 0.0f;
    c.iFase = FASE_PRESENTACION;
    // Outside a competition a local race skips the presentation of the runners. A network race
    // keeps it.
    if (!EnCompeticion() && !g_bRed) Carrera_FinPresentacion();
    ReferenciasCamara();
    LoadBar_Progress(1.0f);
    LoadBar_Remove();
    reinicia_cuadro_texto();
    CreaIconos();
    // A live race ends its set-up here. What follows turns the same state into a replay: not in
    // play, frame 0, the race HUD swapped for the viewer and the first frame posed.
    if (!g_bRepeticion) {
        SonidoInicio();
        return;
    }
    c.bEnJuego = false;
    c.bDesdeFichero = true;
    c.iCuadroRepe = 0;
    g_iCntArrive = 0;
    CarreraHud_Borra();
    // CarreraHud_Borra has just cleared the HUD, so the icon pointers are dropped before anything
    // can use them.
    g_RelevosHud.apIcono[0] = g_RelevosHud.apIcono[1] = nullptr;
    Carrera_CreaVisor();
    relevos_PoneCuadro();
}

}  // namespace

const CarreraDef* Relevos_Def(int event) {
    if (event != 17 && event != 18) return nullptr;
    CarreraDef& d = g_aDefs[event - 17];
    // The row is copied afresh at each call, so changes made to an earlier copy do not carry over.
    d = kDefs[event - 17];
    d.afTacos = Carrera_Def(2)->afTacos;  // the 400 m blocks
    return &d;
}

// Walks a runner from where he stands along his lane to the start of his leg, turning and stepping
// as he would in the race. ColocaEquipos must have put him on path point 0 first.
void relevos_ColocaEnCalle(int leg, int team) {
    if (leg < 0 || leg >= kPiernas || team < 0 || team >= kMaxCorredores) return;
    CComplex2* m = g_apRelevista[leg][team];
    CPath* path = g_apCaminoRelevo[leg][team];
    if (!m || !path || path->GetCount() < 2) return;
    const int n = path->GetCount();
    // Folds any index into 0..n-1, negatives included: with n = 10, -1 gives 9 and 12 gives 2.
    auto wrap = [n](int i) { return ((i % n) + n) % n; };
    int i = 0;
    // Leg 0 takes no step. Leg 1 takes 400 steps of 25, which is 10000 units along the lane.
    for (int k = 0; k < g_aiPuntosTramo[leg]; ++k) {
        float ax, ay, az, bx, by, bz;
        path->GetPoint(wrap(i), &ax, &ay, &az);
        path->GetPoint(wrap(i + 1), &bx, &by, &bz);
        // Projects the way from the runner to point A on the direction A to B. Zero or less means
        // A is reached or passed, so he heads for B and the index moves on. With A at x = 10, B at
        // 20 and the runner at 12, it is (10 - 12) * (20 - 10) = -20, so B is the target.
        const float dot = (ax - m->m_fPos[0]) * (bx - ax) + (az - m->m_fPos[2]) * (bz - az);
        if (dot <= 0.0f) {
            m->TurnTo(bx, by, bz, 1.0f);
            i += 1;
        } else {
            m->TurnTo(ax, ay, az, 1.0f);
        }
        m->Advance(25.0f);
    }
    // Leaves the path at the point he reached, so that steering in the race goes on from there and
    // not from the lane's beginning.
    path->SetIndex(wrap(i));
}

void relevos_ReiniciaVelocidades() {
    EstadoCarrera& c = g_Carrera;
    // The shared reset runs first, so the loop below copies the base steps as it leaves them.
    Carrera_ReiniciaVelocidades();
    for (int r = 0; r < kPiernas; ++r)
        for (int t = 0; t < kMaxCorredores; ++t) {
            g_afVelRelevo[r][t] = 0.0f;
            g_afImpulsoRelevo[r][t] = c.afImpulsoBase[t];
        }
}

bool relevos_LoadIni() { return Carrera_LeeAjustes(false); }

bool Initrelevos() {
    Start3DEngine();
    Q7_Log("screen: Initrelevos\n");
    const CarreraDef* def = Relevos_Def(g_iPrueba);
    if (!def) return Init_PruebaNoDisponible();
    Carrera_Reset(def);
    g_RelevosHud = HudRelevos{};
    g_pPackRelevos = nullptr;
    // Model pointers are only forgotten here, while the paths, owned by this table, are deleted by
    // LiberaCaminos.
    std::memset(g_apRelevista, 0, sizeof g_apRelevista);
    std::memset(g_apTestigo, 0, sizeof g_apTestigo);
    std::memset(g_apModeloRelevo, 0, sizeof g_apModeloRelevo);
    LiberaCaminos();
    g_iIdxManoD = -1;
    g_Carrera.iCamaraAnimFinal = 1;
    // The rules are emptied before the relay's functions are hooked in, so no callback from
    // another event remains. The shared race code reaches the relay through these pointers.
    g_Carrera.reglas = ReglasCarrera{};
    g_Carrera.reglas.pfnEntrada = [](int jugador) {
        if (jugador == 0)
            relevos_VelocidadP1();
        else
            relevos_VelocidadP2();
    };
    g_Carrera.reglas.pfnReinicia = relevos_ReiniciaSalida;
    g_Carrera.reglas.pfnCorriendo = relevos_Corriendo;
    g_Carrera.reglas.pfnTextos = relevos_Textos;
    if (!Construye()) return Carrera_ResultadoRechazo();
    // Read only after Construye succeeds, since the leg-0 model does not exist before that.
    g_iIdxManoD = g_apRelevista[0][0] ? g_apRelevista[0][0]->get_subobj_index("MANOD") : -1;
    Arranca();
    if (g_bRed) CarreraRed_FinInit();
    ResyncTick();
    return true;
}

void relevos_ReiniciaSalida() {
    EstadoCarrera& c = g_Carrera;
    c.iReinicios += 1;
    // The old paths must go first, because CargaCaminos overwrites the table. New ones also start
    // with a fresh index.
    LiberaCaminos();
    CargaCaminos();
    for (int t = 0; t < Equipos(); ++t)
        for (int r = 0; r < kPiernas; ++r) {
            // Shows all four runners again, since the race may have hidden some. EquiposAlInicio
            // below hides the waiting ones once more in the 4 x 400.
            if (g_apRelevista[r][t]) g_apRelevista[r][t]->m_bVisible = 1;
        }
    ColocaEquipos(true);
    if (c.apAtrezo[3]) c.apAtrezo[3]->m_bVisible = 0;
    Carrera_InicioEspera();
    // The race resumes on the way to the blocks, without repeating the presentation.
    c.iFase = FASE_HACIA_TACOS;
    c.fTiempoFase = 0.0f;
    c.iPresentado = 0;
    c.iModoCamara1 = c.iModoCamara2 = 12;
    g_iCntArrive = 0;
    g_bFalta = 0;
    CarreraHud_Radares(false, false);
    Q7Render_SetSplitScreen(0, 0);
    CarreraHud_Jugadores(false);
    CarreraHud_Mensaje(-1);
    CarreraHud_Marcos(false);
    Visible(g_RelevosHud.apIcono[0], false);
    Visible(g_RelevosHud.apIcono[1], false);
    Match_ClearSignals();
    relevos_ReiniciaVelocidades();
    g_fCrono = 0.0f;
    c.bEnJuego = true;
    c.bGrabando = false;
    c.iCuadroRepe = 0;
    c.bSegundoDisparo = false;
    c.iSeguido1 = g_iJugadorActual;
    c.iSeguido2 = g_iJugador2;
    c.fAgujaP1 = c.fAgujaP2 = 0.0f;
    // Undoes any exchange made before the false start: leg 0 is current again, with the baton, and
    // the lap counts and timers are reset.
    EquiposAlInicio();
    ReferenciasCamara();
    ResyncTick();
    // In a competition the two opening sounds are stopped before the restart sound begins.
    if (EnCompeticion()) {
        Carrera_ParaSonido("01020101.wav");
        Carrera_ParaSonido("01020102.wav");
        Carrera_Sonido("010105.wav");
        Carrera_Sonido("01_1.wav", true);
    }
}

void Endrelevos() {
    if (g_bRed) {
        fin_red_carrera();
        libera_colas_relevos();
    }
    // The relay's own paths are freed before the shared teardown. The model tables are cleared
    // after it, so they keep no pointers from the finished race.
    LiberaCaminos();
    Carrera_Libera();
    std::memset(g_apRelevista, 0, sizeof g_apRelevista);
    std::memset(g_apTestigo, 0, sizeof g_apTestigo);
    std::memset(g_apModeloRelevo, 0, sizeof g_apModeloRelevo);
    g_pPackRelevos = nullptr;
    g_RelevosHud = HudRelevos{};
}
