// The swimming races' set-up, tuning, restart after a false start, replay
// files and teardown.
#include "game/events/swimming/Natacion.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "engine/sound/VLMSound.h"
#include "game/events/track/Carrera.h"
#include "game/events/track/CarreraCarga.h"
#include "game/events/track/CarreraRed.h"
#include "game/events/track/CarreraReplay.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/PlayersDb.h"
#include "game/framework/launcher/EventEntries.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"
#include "game/framework/replays/Replay.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/EventSounds.h"
#include "game/framework/services/Path.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/LoadBar.h"
#include "game/framework/services/venue/GameBlock.h"
#include "game/framework/services/venue/Venue.h"
#include "platform/files.h"
#include "platform/random.h"

// Sets up, restarts and tears down a swimming race that runs on the shared race state g_Carrera,
// with the swimming's own state in g_Natacion. Initnatacion picks the event's definition, resets
// both states and installs the callbacks; Construye then loads the race and Arranca sets its
// opening phase. A load that fails goes through Rechaza, which undoes the work and keeps the
// refusal screen's result for Initnatacion to return. From there the loop and end functions that
// Construye installed take over, and natacion_Reinicia puts the swimmers back at the start without
// reloading their models.
EstadoNatacion g_Natacion;

namespace {

constexpr unsigned kBlackKey = 0xFF000000u;
constexpr float kPi = 3.14159265f;

// The row is the stroke and the column is the AnimNatacion number, so the order of both matters.
// The strokes differ in columns 1, 3, 4 and 5 (stroke, turn, finish, start) and share the other
// moves.
const char* const kAnimsEstilo[4][kNatAnimaciones] = {
    {"estatico.o3d", "croll.o3d", "prep1.o3d", "cambio.o3d", "llegada.o3d", "salida.o3d", "final1.o3d",
     "final2.o3d", "final3.o3d", "finalv.o3d", "finald.o3d", "anda.o3d"},
    {"estatico.o3d", "espalda.o3d", "prep1.o3d", "ecambio.o3d", "ellegada.o3d", "esalida.o3d", "final1.o3d",
     "final2.o3d", "final3.o3d", "finalv.o3d", "finald.o3d", "anda.o3d"},
    {"estatico.o3d", "braza.o3d", "prep1.o3d", "bzcambio.o3d", "bzlegada.o3d", "bzsalida.o3d", "final1.o3d",
     "final2.o3d", "final3.o3d", "finalv.o3d", "finald.o3d", "anda.o3d"},
    {"estatico.o3d", "mariposa.o3d", "prep1.o3d", "mcambio.o3d", "mllegada.o3d", "msalida.o3d", "final1.o3d",
     "final2.o3d", "final3.o3d", "finalv.o3d", "finald.o3d", "anda.o3d"},
};
// What the race waits for: the stroke and turn have a last frame, the finish
// reaches its touch frame + 2, the start runs past its dive end.
const int kMinEstilo[4][kNatAnimaciones] = {
    {1, 2, 1, 2, 29, 315, 1, 1, 1, 1, 1, 1},
    {1, 2, 1, 2, 44, 196, 1, 1, 1, 1, 1, 1},
    {1, 2, 1, 2, 29, 315, 1, 1, 1, 1, 1, 1},
    {1, 2, 1, 2, 29, 315, 1, 1, 1, 1, 1, 1},
};

// Indexed by event - 19, like kInis below. The same key names the title in the language file and
// the race's section of the country tuning.
const char* const kClaves[8] = {"50ML", "100ML", "50ME", "100ME", "50MB", "100MB", "50MM", "100MM"};
const char* const kInis[8] = {"50ml.ini", "100ml.ini", "50me.ini", "100me.ini",
                              "50mb.ini", "100mb.ini", "50mm.ini", "100mm.ini"};

// Works for events 19 to 26, since r indexes kClaves unchecked. Event 22 gives r = 3, so stroke 3
// / 2 = 1 (backstroke), key "100ME" and camera 56.
CarreraDef MakeDef(int event) {
    const int r = event - 19;
    const int estilo = r / 2;
    const bool espalda = estilo == ESTILO_ESPALDA;
    CarreraDef d{};
    d.iPrueba = event;
    d.szArchivo = "natacion.dat";
    d.szCamino = "campis%d.o3d";
    d.szTitulo = d.szTituloMujer = d.szAjuste = kClaves[r];
    d.szVelocidadH = "MAX_VELOCIDAD_TIOS";
    d.szVelocidadM = "MAX_VELOCIDAD_TIAS";
    d.iCamara = d.iCamaraMujer = espalda ? 56 : 49;
    d.iPuntosMin = 2;
    d.bVueltaCerrada = true;  // no finish line along the path to check
    d.fEscalaBase = 0.6f;
    d.bReiniciaReloj = false;
    d.iRefresco = 15;
    d.iNumAnims = kNatAnimaciones;
    d.iEstadoRetirada = NADADOR_RETIRADA;
    // The shared replay code handles frames as raw bytes, so it has to be told the size of this
    // race's frame.
    d.iTamCuadro = static_cast<int>(sizeof(CuadroNatacion));
    d.aszAnims = kAnimsEstilo[estilo];
    d.aiMinCuadros = kMinEstilo[estilo];
    return d;
}

// Must stay in event order with no gaps, because Natacion_Def finds a row by event - 19.
const CarreraDef kDefs[8] = {MakeDef(19), MakeDef(20), MakeDef(21), MakeDef(22),
                             MakeDef(23), MakeDef(24), MakeDef(25), MakeDef(26)};

// Caps the player count at the slot arrays' size. A count of 0 or less passes through, and the
// loops over it then do nothing.
int Nadadores() { return g_iNumJugadores < kMaxCorredores ? g_iNumJugadores : kMaxCorredores; }

// Gives null both for a slot outside the race and for one whose model is not loaded, so callers
// make a single test.
CComplex2* Nadador(int i) { return i >= 0 && i < Nadadores() ? g_Carrera.apCorredor[i] : nullptr; }

bool EnCompeticion() { return g_iTipoCompeticion != 0; }

bool Espalda() { return g_Natacion.iEstilo == ESTILO_ESPALDA; }

// Carries the refusal screen's own result from Rechaza to Initnatacion, because Rechaza itself
// returns false to stop the loading.
bool g_bResultadoRechazo = true;

// A value of the race's ini that must be finite and above 0.
bool Positivo(const CFileIni& ini, const char* file, const char* key, float* out) {
    const float v = ini.get_value_float("BASE", key);
    // The finite test is needed besides the comparison: a NaN is not <= 0 and would pass. On
    // refusal *out keeps its old value.
    if (!std::isfinite(v) || v <= 0.0f) {
        Q7_Log("#! Initnatacion: %s %s\n", file, key);
        return false;
    }
    *out = v;
    return true;
}

// Milder than Positivo: 0 is accepted, and a negative or non-finite country value becomes 0
// instead of refusing the race.
void NoNegativo(float* v, const char* key) {
    if (std::isfinite(*v) && *v >= 0.0f) return;
    Q7_Log("#! Initnatacion: %s del pais no valido, se usa 0\n", key);
    *v = 0.0f;
}

// Shared by the refusal and the normal teardown, so it must cope with a half-built race. It walks
// all the slots, and those never loaded still hold the 0 that Initnatacion's reset gave them.
void LiberaPropio() {
    EstadoNatacion& n = g_Natacion;
    for (int i = 0; i < kMaxCorredores; ++i) {
        g_Sounds.ReleaseSound(n.aiSndChapuzon[i]);
        g_Sounds.ReleaseSound(n.aiSndBrazada[i]);
        n.aiSndChapuzon[i] = n.aiSndBrazada[i] = 0;
        for (CBitmap3D*& e : n.apEfecto[i]) e = nullptr;  // owned by the 3D list
    }
    // The signs were added to the 2D list, so here the pointers are just dropped.
    n.apRespira[0] = n.apRespira[1] = nullptr;
}

// Logs the refused file, undoes the half-built race and installs the
// refusal screen.
bool Rechaza(const char* file) {
    Q7_Log("#! Initnatacion: %s\n", file);
    // Two ways out over the network: a race already begun uses the shared refusal, and one still
    // being set up sends the abort message itself. The juego_abortado test keeps that message from
    // being sent twice.
    if (g_bRed) {
        // The others must not wait for this machine: 10, once.
        if (g_CarreraRed.bIniciada) {
            CarreraRed_Rechazo();
        } else if (!juego_abortado) {
            juego_abortado = 1;
            g_CarreraRed.bAbortoEnviado = true;
            env_mensaje(MSG_ABORTA_CARRERA);
        }
        juego_abortado = 1;
    }
    // The swimming's sounds and pointers go first, then the shared race, then the 3D engine, and
    // the refusal screen is built last on the emptied state.
    LiberaPropio();
    Carrera_Libera();
    End3DEngine();
    g_bResultadoRechazo = Init_PruebaNoDisponible();
    // The constant false lets the loading steps write "return Rechaza(...)".
    return false;
}

bool TieneBase(const CComplex2* model) {
    // A null model skips the loop and gives false, so one call covers both a failed allocation and
    // a model without the "BASE" object.
    for (int k = 0; model && k < model->GetNumObjects(); ++k)
        if (model->GetObject(k)->name == "BASE") return true;
    return false;
}

// The lane's start point of slot i.
bool PuntoSalida(int i, float* x, float* y, float* z) {
    CPath* path = Carrera_CalleDe(i);
    if (!path || path->GetCount() < 1) return false;
    path->GetPoint(0, x, y, z);
    return true;
}

// The swimmer's place before the start: behind the block, or in the water
// for backstroke in practice (in competition after the presentation).
void Coloca(int i, bool reinicio) {
    EstadoCarrera& c = g_Carrera;
    CComplex2* r = Nadador(i);
    float px, py, pz;
    if (!r || !PuntoSalida(i, &px, &py, &pz)) return;
    // On a restart the backstroke swimmers go straight into the water even in competition, as the
    // presentation is not repeated.
    const bool enAgua = Espalda() && (reinicio || !EnCompeticion());
    // Swimmers leave toward smaller x, so +85 is behind the start point and -55 is beyond it. With
    // the point at x = 1000 they stand at 1085 or float at 945.
    r->SetPosition(enAgua ? px - 55.0f : px + 85.0f, py + 90.0f, pz);
    r->m_fScale[0] = r->m_fScale[1] = r->m_fScale[2] = 1.0f;
    r->SetRotation(0.0f, kRumboVuelta, 0.0f);
    if (CComplex2* a = c.apAyudante[i]) {
        a->SetPosition(px + 500.0f, py + 80.0f, pz);
        a->SetRotation(0.0f, kRumboIda, 0.0f);
        a->m_bVisible = g_iFigurantesPrueba ? 1 : 0;
        // The helper casts a shadow after a restart, if shadows are on, but not at the first
        // placing.
        a->m_bShadow = reinicio && g_iSombras ? 1 : 0;
    }
    if (enAgua) {
        // In the water already: holding the wall at the start's first frame.
        r->SetNumAnim(NAT_SALIDA, 0);
        r->SetFrame(0.0f);
        r->SetRotation(0.0f, kRumboIda, 0.0f);
        // Replaces the py + 90 set above: in the water the swimmer lies at height 0.
        r->m_fPos[1] = 0.0f;
    } else {
        r->SetNumAnim(NAT_PREP, 3);
        r->SetRotation(0.0f, kRumboIda, 0.0f);
        Carrera_FrameEspera(i, false);
    }
}

// Aims the orbit camera at the first swimmer of the presentation order. It reads the model's
// position, so it must follow Coloca.
void OrbitaPrimero() {
    const int n = Nadadores() > 0 ? Nadadores() : 1;
    if (CComplex2* r = Nadador(Natacion_Orden(n)[0]))
        OrbitCamera_Start(r->m_fPos[0], r->m_fPos[1], r->m_fPos[2], r->m_fRot[1]);
}

// Reads iSeguido1 and iSeguido2, so both must be set before the call. When a followed slot has no
// model, the camera's old reference stays.
void ReferenciasCamara() {
    if (CComplex2* r = Nadador(g_Carrera.iSeguido1)) {
        g_fCamX = r->m_fPos[0];
        g_fCamZ = r->m_fPos[2];
    }
    if (CComplex2* r = Nadador(g_Carrera.iSeguido2)) {
        g_fCam2X = r->m_fPos[0];
        g_fCam2Z = r->m_fPos[2];
    }
}

// The five water effects of each swimmer (in the 3D list).
void CreaEfectos() {
    struct Def {
        const char* prefix;
        int first, count;
        float size;
        int flags;
        float speed;
        float angleZ;
    };
    // The rows follow EfectoAgua, as e serves as index into both this table and apEfecto. The
    // first row makes 16 names, "#chp0025.bmp" to "#chp0040.bmp".
    const Def kDefs5[kEfectos] = {{"chp", 25, 16, 192.0f, 64, 0.0f, 0.0f},
                                  {"est", 7, 16, 400.0f, 2112, 1.0f, kPi / 2},
                                  {"esp", 10, 20, 80.0f, 2112, 1.0f, kPi / 2},
                                  {"fin", 0, 26, 400.0f, 2112, 0.0f, 3 * kPi / 2},
                                  {"end", 0, 36, 400.0f, 2112, 0.0f, 3 * kPi / 2}};
    // Static because the frames hold pointers to these names, which must not die with this call.
    // The largest effect has 36 frames, so 40 rows are enough; a longer one needs this and
    // frames[41] enlarged together.
    static char names[kEfectos][40][16];
    for (int e = 0; e < kEfectos; ++e) {
        const Def& d = kDefs5[e];
        Bitmap3DFrame frames[41];
        for (int k = 0; k < d.count; ++k) {
            std::snprintf(names[e][k], sizeof names[e][k], "#%s%04d.bmp", d.prefix, d.first + k);
            frames[k] = {names[e][k], g_Carrera.pPack, 256};
        }
        // A null name ends the list; the array's 41st place leaves room for it after 40 frames.
        frames[d.count] = {nullptr, nullptr, 0};
        for (int i = 0; i < Nadadores(); ++i) {
            CBitmap3D* b = new (std::nothrow) CBitmap3D(d.size, d.size, frames, d.flags, true);
            g_Natacion.apEfecto[i][e] = b;
            // An effect that could not be allocated stays null and the race goes on without it, so
            // users of apEfecto must test the pointer.
            if (!b) continue;
            b->SetSpeed(d.speed);
            b->SetFrame(0.0f);
            if (e != EF_ENTRADA) b->SetAngles(-kPi / 2, 0.0f, d.angleZ);
            b->SetVisible(0);
        }
    }
}

// The breath signs: player one's at (564, 400), or (250, 400) in split
// screen with player two's at (564, 400).
void CreaRespira() {
    CQ7Image* pic = g_RenderList2D.LoadImage("respirar.bmp", g_Carrera.pPack, kBlackKey);
    g_Natacion.apRespira[0] = g_RenderList2D.AddBMP(pic, g_bSplit ? 250 : 564, 400, 0);
    if (g_bSplit) g_Natacion.apRespira[1] = g_RenderList2D.AddBMP(pic, 564, 400, 0);
    // Without split screen the second sign stays null, hence the test.
    for (CBitmap2D* b : g_Natacion.apRespira)
        if (b) b->m_bVisible = 0;
}

// Falls back to an empty title when there is no language file or it lacks the key, so the HUD gets
// a valid pointer.
const char* Titulo() {
    if (g_bTutorial) return g_szTituloTutorial;
    const char* t = g_pIniIdioma ? g_pIniIdioma->get_value_char(g_Carrera.pDef->szTitulo, "TITULO") : nullptr;
    return t ? t : "";
}

void Hud() {
    HudCarrera& h = g_Carrera.hud;
    CarreraHud_Crea(Titulo());
    const int e = g_Carrera.pDef->iPrueba;
    if (e == 21 || e == 23 || e == 25) {
        // The 50 m backstroke, breaststroke and butterfly have no second record.
        g_RenderList2D.DeleteText(&h.pOR);
        g_RenderList2D.DeleteText(&h.pRecordOlimpico);
        CarreraHud_Records();
    }
    CreaRespira();
}

bool CargaNadadores() {
    EstadoCarrera& c = g_Carrera;
    CQ7Pack skins("models2\\SKINS.DAT");
    // All the lanes and athlete packs are loaded, whatever the number of swimmers; the models
    // below are made just for the slots in use.
    for (int lane = 1; lane <= kMaxCorredores; ++lane)
        if (!Carrera_CargaCalle(lane - 1, lane)) return Rechaza("campis.o3d");
    for (int i = 0; i < kMaxCorredores; ++i)
        c.apPackAtleta[i] = new (std::nothrow) CQ7Pack(g_iSexo ? "models2\\nadadora.dat" : "models2\\nadador.dat");
    const char* body = g_iLod == 0 ? "alta.o3d" : g_iLod == 1 ? "media.o3d" : "baja.o3d";
    for (int i = 0; i < Nadadores(); ++i) {
        CComplex2* r = c.apPackAtleta[i] ? new (std::nothrow) CComplex2(body, c.apPackAtleta[i], 138) : nullptr;
        c.apCorredor[i] = r;
        g_apModeloAtleta[i] = r;
        // A swimmer without a usable body refuses the whole race, so the later loops can use
        // apCorredor without a null test.
        if (!TieneBase(r)) return Rechaza(body);
        r->m_bShadow = 0;
        Carrera_Escucha();
    }
    LoadBar_Progress(0.6f);
    // Local to this function, like skins above, so whatever is taken from either pack must be
    // loaded before the return.
    CQ7Pack figurantes("figurant.dat");
    if (g_iFigurantesPrueba) {
        Carrera_Modelo("variado1.o3d", &figurantes);
        Carrera_Modelo("variado2.o3d", &figurantes);
    }
    static const char* const kAyudantes[4] = {"ayudante.o3d", "ayudant2.o3d", "ayudant3.o3d", "ayudant4.o3d"};
    for (int i = 0; i < Nadadores(); ++i) {
        // The & 3 picks one of the four models. The helper is built even when extras are switched
        // off and is then merely hidden, and a failed allocation is tolerated.
        CComplex2* a = new (std::nothrow) CComplex2(kAyudantes[platform::Rand() & 3], &figurantes, 138);
        c.apAyudante[i] = a;
        if (a) a->m_bVisible = g_iFigurantesPrueba ? 1 : 0;
    }
    for (int i = 0; i < Nadadores(); ++i) {
        CComplex2* r = c.apCorredor[i];
        const AthleteRecord* a = g_pJugadores[i];
        char skin[32];
        std::snprintf(skin, sizeof skin, "%.31s", a ? a->szPiel : "");
        r->ReplaceTexture(skin, &skins, 0, "skin.bmp");
        // The library must be attached before Coloca, which selects animations by number and sets
        // their frame.
        r->SetAnimLib(c.pAnimLib);
        Coloca(i, false);
        LoadBar_Progress(0.75f);
        char flag[16];
        std::snprintf(flag, sizeof flag, "f%d.bmp", a ? a->nPais : 0);
        c.apBandera[i] = g_RenderList2D.LoadImage(flag, g_pMarcadorDat, kBlackKey);
    }
    return true;
}

bool Construye() {
    EstadoCarrera& c = g_Carrera;
    // The replay is read before anything else is loaded, so a bad file is refused early. The
    // clearing below is skipped for a replay because it would wipe the frames just read.
    if (g_bRepeticion && !natacion_LeeReplay(g_iRepeticion)) return Rechaza("repeticion no valida");
    if (!g_bRepeticion) std::memset(Carrera_Cuadro(0), 0, static_cast<size_t>(kMaxCuadrosRepe) * sizeof(CuadroNatacion));
    LoadBar_Create();
    if (g_bTutorial) prepara_cuadro_texto("NATACION");
    c.pPack = new (std::nothrow) CQ7Pack("natacion.dat");
    // A size of 0 or less means the pack lacks this race's ini, which also catches a pack that
    // could not be opened.
    if (!c.pPack || c.pPack->GetSize(kInis[c.pDef->iPrueba - 19]) <= 0) return Rechaza(kInis[c.pDef->iPrueba - 19]);
    // The moves first: a race without them could never end.
    if (!Carrera_CargaAnimaciones()) return Rechaza("animaciones");
    Carrera_Escucha();
    if (g_bSplit) Q7Render_SetSplitScreen(1, 1);
    // A replay keeps the venue in g_estadio, while a local race or the network host chooses one. A
    // client chooses nothing and waits for the host's.
    if (g_bRepeticion)
        Estadio_Set(g_estadio);
    else if (!g_bRed || CarreraRed_Host())
        Estadio_Choose();
    Carrera_Escucha();
    // Over the network the host's venue, competitors and draws come here.
    if (g_bRed && !CarreraRed_Inicia(g_iPrueba)) return Rechaza("partida en red interrumpida");
    LoadBar_Progress(0.45f);
    EventSounds_LoadSpeed();
    Q7Render_SetSplitScreen(0, 0);
    g_pfnLoop = !g_bRed ? Loopnatacion : CarreraRed_Host() ? Loopnatacion_server : Loopnatacion_cliente;
    g_pfnEnd = Endnatacion;
    // Comes after the network start because it tunes the race from the local player's record, and
    // the competitors may have come from the host.
    if (!natacion_LoadIni()) return Rechaza(kInis[c.pDef->iPrueba - 19]);
    Carrera_CargaSonidos();
    for (int i = 0; i < Nadadores(); ++i) {
        g_Natacion.aiSndChapuzon[i] = g_Sounds.Load("chapuzon.wav", g_pVariosDat);
        g_Natacion.aiSndBrazada[i] = g_Sounds.Load("brazada.wav", g_pVariosDat);
    }
    g_Camara.SetPosition(0.0f, 200.0f, 0.0f);
    g_Camara2.SetPosition(0.0f, 200.0f, 0.0f);
    // CargaNadadores has already called Rechaza when it fails, so this returns plainly rather than
    // undoing the race twice.
    if (!CargaNadadores()) return false;
    Hud();
    return true;
}

void Arranca() {
    EstadoCarrera& c = g_Carrera;
    natacion_Mueve();
    OrbitaPrimero();
    c.iModoCamara1 = c.iModoCamara2 = Espalda() ? 56 : 49;
    c.iPresentado = 0;
    g_iCntArrive = 0;
    Carrera_CreaRadares();
    c.fTiempoAtrezo = 10000.0f;
    Carrera_ReiniciaVelocidades();
    g_fCrono = 0.0f;
    // Set before ReferenciasCamara below, which looks up the followed swimmers through these two
    // slots.
    c.iSeguido1 = g_iJugadorActual;
    c.iSeguido2 = g_iJugador2;
    c.bGrabando = false;
    c.iCuadroRepe = 0;
    g_bTeclaAlterna = g_bTeclaAlterna2 = 0;
    c.bEnJuego = true;
    // A competition opens with the presentation. Practice goes straight to the wait before the
    // blocks, so the presentation's texts, panel and flag are removed or hidden.
    if (EnCompeticion()) {
        c.iFase = FASE_PRESENTACION;
    } else {
        c.iFase = FASE_HACIA_TACOS;
        Carrera_InicioEspera();
        g_RenderList2D.DeleteText(&c.hud.pPresNombre);
        g_RenderList2D.DeleteText(&c.hud.pPresLinea);
        if (c.hud.pPresPanel) c.hud.pPresPanel->m_bVisible = 0;
        if (c.hud.pPresBandera) c.hud.pPresBandera->m_bVisible = 0;
    }
    ReferenciasCamara();
    LoadBar_Progress(1.0f);
    LoadBar_Remove();
    CreaEfectos();
    g_bFalta = 0;
    g_bPrimeraPulsacion1 = g_bPrimeraPulsacion2 = 1;
    reinicia_cuadro_texto();
    // A replay undoes part of the set-up above: it is not in play, its HUD is replaced by the
    // viewer, and it leaves before the opening sounds.
    if (g_bRepeticion) {
        c.bEnJuego = false;
        c.bDesdeFichero = true;
        c.iCuadroRepe = 0;
        g_iCntArrive = 0;
        CarreraHud_Borra();
        Carrera_CreaVisor();
        // Must follow Carrera_CreaVisor, since it sets the play flag on the bar just built.
        natacion_PonReproduccion();
        return;
    }
    if (EnCompeticion()) {
        // An even draw: remainders 50 to 99 play the first sound, 0 to 49 the second.
        Carrera_Sonido(platform::Rand() % 100 > 49 ? "010104.wav" : "010103.wav");
        Carrera_Sonido("01_1.wav", true);
    } else {
        Carrera_Sonido("02_2.wav", true);
    }
}

}  // namespace

// Breaststroke and butterfly share a row, which differs from the freestyle's in the turn distance
// (281 against 375) and the stroke sound's frame (10 against 4).
ConstantesNatacion Natacion_Constantes(int event) {
    switch (Natacion_Estilo(event)) {
    case ESTILO_ESPALDA: return {426.0f, 395.0f, 42.0f, 119.0f, 195.0f, 142.0f, 4.0f, 84.0f};
    case ESTILO_BRAZA:
    case ESTILO_MARIPOSA: return {330.0f, 281.0f, 27.0f, 204.0f, 314.0f, 232.0f, 10.0f, 84.0f};
    default: return {330.0f, 375.0f, 27.0f, 204.0f, 314.0f, 232.0f, 4.0f, 84.0f};
    }
}

// Events come in pairs per stroke: 19 and 20 give 0, 25 and 26 give 3. Any other event counts as
// freestyle.
int Natacion_Estilo(int event) { return event >= 19 && event <= 26 ? (event - 19) / 2 : ESTILO_LIBRE; }

// The even events are the 100 m ones: 20 gives remainder 1, 21 gives 0.
bool Natacion_Cien(int event) { return event >= 19 && event <= 26 && (event - 19) % 2 == 1; }

const CarreraDef* Natacion_Def(int event) { return event >= 19 && event <= 26 ? &kDefs[event - 19] : nullptr; }

// A count outside 1 to 8 gets the row for one swimmer, so the result is not null.
const int* Natacion_Orden(int n) { return aaiOrdenPresentacion[n >= 1 && n <= 8 ? n : 1]; }

float Natacion_Zancada(float speed, int anim, bool ahogado) {
    // Tested before the breath, so a swimmer out of breath still turns and touches at the full
    // factor of 1. Otherwise a speed of 0.9 gives 1.5.
    if (anim == NAT_VUELTA || anim == NAT_LLEGADA) return 1.0f;
    if (ahogado) return 0.6f;
    return speed + 0.6f;
}

bool Natacion_RespiraDebida(float ms) { return ms > 3499.0f; }

float Natacion_Marca(int min, int seg, int cent, int diezmil) {
    // 1 min 2 s 34 hundredths and 5 gives (62 * 100 + 34) * 100 + 5 = 623405, or 62.3405 s. A
    // float holds whole numbers exactly up to 16777216, about 27 minutes in this unit.
    return static_cast<float>(((min * 60 + seg) * 100 + cent) * 100 + diezmil);
}

bool natacion_LoadIni() {
    EstadoCarrera& c = g_Carrera;
    const char* file = kInis[c.pDef->iPrueba - 19];
    CFileIni ini;
    ini.LoadFromPack(file, c.pPack);
    const int useCpu = ini.get_value_int("BASE", "USE_CPU");
    c.iUseCpu = useCpu == -1 ? 0 : useCpu != 0;  // missing: the player swims
    if (g_bTutorial) c.iUseCpu = 1;
    g_bUseCpu = c.iUseCpu;
    ini.get_value_int("BASE", "USE_TECLADO");
    g_bControl = g_iControl != 0;
    // The player's slot is checked before it indexes g_pJugadores; an invalid one falls back to
    // slot 0.
    const int p1 = g_iJugadorActual >= 0 && g_iJugadorActual < kMaxCorredores ? g_iJugadorActual : 0;
    const AthleteRecord* own = g_pJugadores[p1];
    ReadCountryTuning(own ? own->szIniciales : nullptr, c.pDef->szAjuste);
    // These four checks must follow ReadCountryTuning, as they correct the values it leaves.
    NoNegativo(&g_fIncTeclaOk, "INC_TECLA_OK");
    NoNegativo(&g_fIncPulsaVerde, "INC_PULSA_VERDE");
    NoNegativo(&g_fDecPulsaRojo, "DEC_PULSA_ROJO");
    NoNegativo(&g_fDecTemporal, "DEC_TEMPORAL");
    float top = 0.0f;
    if (!Positivo(ini, file, g_iSexo ? "MAX_VELOCIDAD_TIAS" : "MAX_VELOCIDAD_TIOS", &top)) return false;
    g_fMaxVelocidad = c.fVelCpuBase = top;
    ini.get_value_int("BASE", "JUGADORES");
    ini.get_value_int("BASE", "REPLAY");
    c.bRepeRecord = false;
    // Either value missing or invalid ends the load, and Construye then refuses the race. The draw
    // below is reached when every required value has been accepted.
    if (!Positivo(ini, file, "IMPULSO", &c.fImpulso) || !Positivo(ini, file, "VEL_VELOCIMETRO", &c.fVelVelocimetro))
        return false;
    Carrera_Sorteo();
    return true;
}

void natacion_PonFrame(int slot, float frame) {
    CComplex2* r = Nadador(slot);
    // A frame outside the animation is ignored and the current one stays: with 30 frames, 29.5 is
    // set but 30 is not. A NaN fails the comparisons too.
    if (r && frame >= 0.0f && frame < static_cast<float>(r->m_iNumFrames)) r->SetFrame(frame);
}

// Brings the race back to the wait before the blocks after a false start, keeping models, sounds
// and HUD. State added to the race that changes before the gun needs its reset here as well as in
// Arranca.
void natacion_Reinicia() {
    EstadoCarrera& c = g_Carrera;
    EstadoNatacion& n = g_Natacion;
    c.iReinicios += 1;
    c.fTiempoAtrezo = 10000.0f;
    n.bRetiroDisparo = false;
    c.bRepeRecord = false;
    for (int k = 0; k < 2; ++k) {
        n.afRespira[k] = 0.0f;
        n.abRespiraDebida[k] = false;
        if (n.apRespira[k]) n.apRespira[k]->m_bVisible = 0;
    }
    for (int i = 0; i < Nadadores(); ++i) {
        // The entry splash also has its speed and frame reset, which returns it to the state
        // CreaEfectos gave it, ready for the next dive.
        if (CBitmap3D* e = n.apEfecto[i][EF_ENTRADA]) {
            e->SetVisible(0);
            e->SetSpeed(0.0f);
            e->SetFrame(0.0f);
        }
        for (int e : {EF_ESPUMA, EF_ESTELA})
            if (n.apEfecto[i][e]) n.apEfecto[i][e]->SetVisible(0);
        n.abSalpicado[i] = 0;
    }
    // The lanes are rebuilt before the swimmers are placed, because Coloca takes each start point
    // from its lane. Clearing the pointer first means a failed load leaves no deleted lane behind.
    for (int lane = 1; lane <= kMaxCorredores; ++lane) {
        delete c.apCalle[lane - 1];
        c.apCalle[lane - 1] = nullptr;
        Carrera_CargaCalle(lane - 1, lane);
    }
    for (int i = 0; i < kMaxCorredores; ++i) n.abVuelta[i] = 0;
    for (int i = 0; i < Nadadores(); ++i) {
        // With true, Coloca puts backstroke swimmers in the water and lets the helpers cast
        // shadows.
        Coloca(i, true);
        Corredor_PonVelAnim(i, 1.0f);
    }
    Carrera_InicioEspera();
    c.iFase = FASE_HACIA_TACOS;
    c.fTiempoFase = 0.0f;
    OrbitaPrimero();
    c.iPresentado = 0;
    c.iModoCamara1 = c.iModoCamara2 = Espalda() ? 56 : 49;
    g_iCntArrive = 0;
    CarreraHud_Radares(false, false);
    Q7Render_SetSplitScreen(0, 0);
    CarreraHud_Jugadores(false);
    CarreraHud_Mensaje(-1);
    CarreraHud_Marcos(false);
    Match_ClearSignals();
    g_bFalta = 0;
    c.bFotoFinish = false;
    c.bGrabando = false;
    c.iCuadroRepe = 0;
    Carrera_ReiniciaVelocidades();
    g_fCrono = 0.0f;
    for (int i = 0; i < kMaxCorredores; ++i) c.abLlegado[i] = 0;
    // The cameras go back to the local players, and this must come before ReferenciasCamara reads
    // the slots.
    c.iSeguido1 = g_iJugadorActual;
    c.iSeguido2 = g_iJugador2;
    ReferenciasCamara();
    c.fAgujaP1 = c.fAgujaP2 = 0.0f;
    g_bPrimeraPulsacion1 = g_bPrimeraPulsacion2 = 1;
    g_bTeclaAlterna = g_bTeclaAlterna2 = 0;
    ResyncTick();
    if (EnCompeticion()) {
        Carrera_ParaSonido("01020101.wav");
        Carrera_ParaSonido("01020102.wav");
        Carrera_Sonido("010105.wav");
        Carrera_Sonido("01_1.wav", true);
    }
}

bool natacion_GrabaReplay() { return CarreraReplay_Escribe(); }

bool natacion_LeeReplay(int number) {
    // The shared reader gets this race's frame check and frame size, so it can refuse a file whose
    // frames do not fit.
    return CarreraReplay_Lee(number, Natacion_CuadrosValidos, static_cast<int>(sizeof(CuadroNatacion)));
}

bool Initnatacion() {
    Start3DEngine();
    // Cleared before Construye, because Rechaza reads bIniciada to decide how to tell the other
    // machines.
    if (g_bRed) g_CarreraRed = RedCarrera{};
    Q7_Log("screen: Initnatacion\n");
    const CarreraDef* def = Natacion_Def(g_iPrueba);
    // An event outside 19 to 26 leaves here, before either race state is touched.
    if (!def) return Init_PruebaNoDisponible();
    Carrera_Reset(def);
    // Resets the pointers and sound handles to null and 0, which LiberaPropio relies on if the
    // loading stops halfway.
    g_Natacion = EstadoNatacion{};
    g_Natacion.iEstilo = Natacion_Estilo(g_iPrueba);
    g_Natacion.bCien = Natacion_Cien(g_iPrueba);
    g_Natacion.k = Natacion_Constantes(g_iPrueba);
    g_Carrera.reglas = ReglasCarrera{};
    // These callbacks are how the shared race code reaches the swimming's restart, wait and water
    // effects. They are set before Construye so that they are in place for the whole race.
    g_Carrera.reglas.pfnReinicia = natacion_Reinicia;
    g_Carrera.reglas.pfnEspera = natacion_Espera;
    g_Carrera.reglas.pfnGrabaExtra = natacion_GrabaEfectos;
    g_Carrera.reglas.pfnPoneExtra = natacion_PoneEfectos;
    // Returns the refusal screen's result, not false, since that screen has replaced the race.
    if (!Construye()) return g_bResultadoRechazo;
    Arranca();
    if (g_bRed) CarreraRed_FinInit();
    ResyncTick();
    return true;
}

void Endnatacion() {
    if (g_bRed) libera_colas();
    LiberaPropio();
    Carrera_Libera();
    // Cleared last, after the shared teardown, which may still need the definition.
    g_Carrera.pDef = nullptr;
}
