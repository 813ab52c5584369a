// The distance races: set-up, tuning, the race frame with the runner
// states, lanes, barriers, laps, bell and finish, and the teardown.
#include "game/events/track/Fondo.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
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
#include "game/framework/input/DirectInput.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/net/Match.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/EventSounds.h"
#include "game/framework/services/Path.h"
#include "game/framework/services/RaceClock.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/LoadBar.h"
#include "game/framework/services/venue/Venue.h"
#include "platform/random.h"

// Runs the distance races from set-up to teardown. Initfondo fills g_Fondo, then Construye loads
// and places everything and installs the loop, and Arranca sets the starting state. In a frame
// PasoCorredor takes a runner through his states, Fondo_MueveCorredores steers and advances him
// and counts laps, and the bars and jump signs follow. Network games pass the same steps to
// CarreraRed_Frame through kReglasFondo. g_Carrera holds what is shared with the other races,
// g_Fondo the lanes, laps, barriers and players' rhythm.
EstadoFondo g_Fondo;

namespace {

constexpr unsigned kBlackKey = 0xFF000000u;
// The runner whose count reaches Corredores() starts the next step for the whole field, and that
// step sets the count back to 0. Network games report to CarreraRed_Paso instead.
int g_iContados = 0;  // runners counted toward the next step of the start
// Clip numbers handed to SetNumAnim and GetAnim, so the values must match the animation library's
// order. CLIP_CORRER2 is 5 and the next named one jumps to 9.
enum {
    CLIP_ESTATICO, CLIP_ANTESALA, CLIP_CORRER, CLIP_LLEGADA, CLIP_PREP, CLIP_CORRER2,
    CLIP_FINALV = 9, CLIP_FINALD = 10, CLIP_ANDA = 11, CLIP_SALTO = 12, CLIP_CAIDA = 13,
};

float Tick() { return static_cast<float>(g_iTickMs); }
int Corredores() { return g_iNumJugadores < kMaxCorredores ? g_iNumJugadores : kMaxCorredores; }
CComplex2* Runner(int i) { return i >= 0 && i < Corredores() ? g_Carrera.apCorredor[i] : nullptr; }
bool EnCompeticion() { return g_iTipoCompeticion != 0; }
bool SoloCpu() { return g_Carrera.iUseCpu != 0; }
// Lanes count from 1 and paths from 0: lane 3 is apCalle[2], and lane 0 gives null. The answer
// follows aiCalle, which changes during the race, so ask again after a lane change.
CPath* Calle(int i) {
    const int k = g_Fondo.aiCalle[i] - 1;
    return k >= 0 && k < kMaxCorredores ? g_Carrera.apCalle[k] : nullptr;
}
// The slot of player one (0) or two (1), or -1.
int SlotDe(int jugador) { return jugador == 0 ? g_iJugadorActual : g_bSplit ? g_iJugador2 : -1; }
// Player 0 or 1 running slot i himself, else -1.
int JugadorDe(int i) {
    // With the computer running player one nobody counts as human, so slots take the computer
    // branches. SlotDe still names player one's slot in that case.
    if (SoloCpu()) return -1;
    if (i == g_iJugadorActual) return 0;
    return g_bSplit && i == g_iJugador2 ? 1 : -1;
}

void Sonido(const char* name, bool loop = false) {
    g_Sounds.PlaySound(EventSounds_DistanceHandle(name), loop ? 1 : 0);
}
void ParaSonido(const char* name) { g_Sounds.StopSound(EventSounds_DistanceHandle(name)); }

// Where the runner stands: each slot's proximity view.
void Posiciones(PosFondo* p) {
    for (int k = 0; k < kMaxCorredores; ++k) {
        const CComplex2* r = Runner(k);
        p[k] = r ? PosFondo{r->m_fPos[0], r->m_fPos[1], r->m_fPos[2], r->m_fRot[1], g_Fondo.aiCalle[k], true}
                 : PosFondo{0, 0, 0, 0, 0, false};
    }
}

bool Cercano(int i, int kind, int* otro) {
    // The positions are taken afresh at each call, so a lane change or move made earlier in the
    // same frame already counts for the next runner asked about.
    PosFondo p[kMaxCorredores];
    Posiciones(p);
    return Fondo_CercanoEn(p, Corredores(), i, kind, otro);
}

void Escala(int i, float s) {
    if (CComplex2* r = Runner(i)) {
        r->m_fScale[0] = r->m_fScale[2] = s;
        r->m_fScale[1] = 1.0f;
    }
}

// ---- input ----

bool Pulsa(int code) { return Key_Pressed(code); }
bool Mantiene(int code) { return Key_Held(code); }

// The lane changes of a player's controls; blocked outward with a runner
// ahead, the bump sounds in the handlers that have it.
void CambiosHumano(int jugador, const ControlesFondo& k) {
    EstadoFondo& f = g_Fondo;
    const int i = SlotDe(jugador);
    if (i < 0 || !f.abCambioCalle[i]) return;
    int otro = -1;
    bool movido = false;
    // Inward goes first. If that side is blocked and the player also asks for outward, the second
    // branch still gets its turn. Inward needs no lane test here, because Fondo_CambiaCalle
    // refuses lanes below 1.
    if (k.dentro && !Cercano(i, CERCANO_DENTRO, &otro)) {
        Fondo_CambiaCalle(i, f.aiCalle[i] - 1);
        movido = true;
    } else if (k.fuera && f.aiCalle[i] < f.iCalleMaxima) {
        if (!Cercano(i, CERCANO_FUERA, &otro)) {
            Fondo_CambiaCalle(i, f.aiCalle[i] + 1);
            movido = true;
        } else if (k.golpe && Cercano(i, CERCANO_DELANTE, &otro) && f.fEsperaGolpe <= 0.0f) {
            if (g_estadio) Sonido("020301.wav");
            f.fEsperaGolpe = 5000.0f;
        }
    }
    if (movido && !g_bRed) Fondo_ActualizaZancada();  // the network change takes it itself
}

// ---- HUD ----

void MuestraBarras(int jugador, bool visibles) {
    for (int k = 0; k < 3; ++k) {
        if (CBitmap2D* m = g_Fondo.apMarco[jugador][k]) m->m_bVisible = visibles ? 1 : 0;
        if (CBitmap2D* b = g_Fondo.apBarra[jugador][k]) b->m_bVisible = visibles ? 1 : 0;
    }
}

void CreaBarras(CQ7Pack* pack) {
    EstadoFondo& f = g_Fondo;
    CQ7Image* marcos[3] = {g_RenderList2D.LoadImage("britmo.bmp", pack, kBlackKey),
                           g_RenderList2D.LoadImage("bresis.bmp", pack, kBlackKey),
                           g_RenderList2D.LoadImage("bveloc.bmp", pack, kBlackKey)};
    CQ7Image* barra = g_RenderList2D.LoadImage("bbarra.bmp", pack, kBlackKey);
    CQ7Image* salto = f.bObstaculos ? g_RenderList2D.LoadImage("salta.bmp", pack, kBlackKey) : nullptr;
    // Places (x, y) of the rhythm, stamina and velocity frames and bars.
    struct Sitio {
        int marco[3][2], barra[3][2];
    };
    const Sitio uno = {{{578, 230}, {4, 230}, {4, 50}}, {{599, 238}, {25, 237}, {25, 57}}};
    const Sitio unoSplit = {{{264, 230}, {4, 230}, {4, 50}}, {{285, 238}, {25, 237}, {25, 57}}};
    const Sitio dos = {{{578, 230}, {323, 230}, {323, 50}}, {{599, 238}, {344, 237}, {344, 57}}};
    // Bars belong to live players. A tutorial run by the computer or from a replay still gets
    // player one's frames, but no bars to fill them.
    const bool vivo = !g_bRepeticion && !SoloCpu();
    for (int j = 0; j < (g_bSplit ? 2 : 1); ++j) {
        const Sitio& s = j == 1 ? dos : g_bSplit ? unoSplit : uno;
        if (!vivo && !(g_bTutorial && j == 0)) continue;
        for (int k = 0; k < 3; ++k) {
            f.apMarco[j][k] = g_RenderList2D.AddBMP(marcos[k], s.marco[k][0], s.marco[k][1], 0);
            if (vivo) f.apBarra[j][k] = g_RenderList2D.AddBMP(barra, s.barra[k][0], s.barra[k][1], 0);
        }
        MuestraBarras(j, false);
        // The jump sign above the runner's view, over the middle of his half.
        if (vivo && f.bObstaculos && salto) {
            // Centres on a 640-wide screen: 320 for the full view, 160 and 480 for the two halves.
            f.apSalto[j] = g_RenderList2D.AddBMP(salto, !g_bSplit ? 320 : j == 0 ? 160 : 480, 150, 0x40);
            if (f.apSalto[j]) f.apSalto[j]->m_bVisible = 0;
        }
    }
}

void Titulo(const CarreraDef& d) {
    const char* t = nullptr;
    if (g_bTutorial)
        t = g_szTituloTutorial;
    else if (g_pIniIdioma)
        t = g_pIniIdioma->get_value_char(d.szTitulo, "TITULO");
    CarreraHud_Crea(t ? t : "");
    // The sprint gauges are not the distance races' own.
    HudCarrera& h = g_Carrera.hud;
    for (CBitmap2D** b : {&h.pMarco1, &h.pMarco2, &h.pBarra1, &h.pBarra2}) {
        if (*b) (*b)->m_bVisible = 0;
        *b = nullptr;
    }
}

// ---- set-up ----

// Runner i on point 0 of its lane facing point 1, 450 back, waiting.
void Coloca(int i) {
    CComplex2* r = Runner(i);
    CPath* path = Calle(i);
    if (!r || !path) return;
    float x0, y0, z0, x1, y1, z1;
    path->GetPoint(0, &x0, &y0, &z0);
    path->GetPoint(1, &x1, &y1, &z1);
    r->SetPosition(x0, y0, z0);
    r->TurnTo(x1, y1, z1, 1.0f);
    // The heading is set before the step back, which follows the same line, so it stays right.
    // With point 0 at x 1000 and point 1 at x 1100 on the same z, the runner ends at x 550. Equal
    // points have length 0 and skip the step, which would divide by zero.
    const float len = std::hypot(x1 - x0, z1 - z0);
    if (len > 0.0f) r->SetPosition(x0 - (x1 - x0) / len * 450.0f, y0, z0 - (z1 - z0) / len * 450.0f);
    Escala(i, 1.0f);
    r->SetNumAnim(CLIP_PREP, 3);
    static const float kInicio[4] = {0.0f, 60.0f, 150.0f, 272.0f};
    if (kInicio[i % 4] < static_cast<float>(r->m_iNumFrames)) r->SetFrame(kInicio[i % 4]);
}

void ColocaObstaculos() {
    for (int k = 0; k < kObstaculos; ++k) {
        CComplex2* o = g_Fondo.apObstaculo[k];
        if (!o) continue;
        const ObstaculoFondo& b = kObstaculosFondo[k];
        o->SetPosition(b.x, b.y, b.z);
        o->SetRotation(0.0f, b.yaw, 0.0f);
    }
}

// Loads in order of need: archive, settings, animations, lane paths, runners, then placement.
// fondo_LoadIni reads from the pack that Carrera_AbreArchivo opened, and Coloca needs both model
// and path. A step that fails returns at once through Carrera_Rechaza, and Initfondo then skips
// Arranca.
bool Construye(const CarreraDef& d) {
    EstadoCarrera& c = g_Carrera;
    EstadoFondo& f = g_Fondo;
    if (g_bRepeticion && !CarreraReplay_Lee(g_iRepeticion)) return Carrera_Rechaza("repeticion no valida");
    if (!g_bRepeticion) std::memset(Carrera_Cuadro(0), 0, static_cast<size_t>(kMaxCuadrosRepe) * d.iTamCuadro);
    LoadBar_Create();
    if (g_bTutorial) prepara_cuadro_texto("FONDO");
    if (!Carrera_AbreArchivo()) return Carrera_Rechaza("archivo de la prueba ausente");
    if (g_bRepeticion)
        Estadio_Set(g_estadio);
    else if (!g_bRed || CarreraRed_Host())
        Estadio_Choose();
    if (g_bRed && !CarreraRed_Inicia(g_iPrueba)) return Carrera_Rechaza("partida en red interrumpida");
    LoadBar_Progress(0.4f);
    g_pfnLoop = !g_bRed ? Loopfondo : CarreraRed_Host() ? Loopfondo_server : Loopfondo_cliente;
    g_pfnEnd = Endfondo;
    if (!fondo_LoadIni()) return Carrera_Rechaza("ajustes no validos");
    Carrera_CargaSonidos();
    g_Camara.SetPosition(0.0f, 200.0f, 0.0f);
    if (!Carrera_CargaAnimaciones()) return Carrera_Rechaza("animaciones incompletas");
    if (f.bObstaculos) {
        // The jump lands back in the run at its frame 12: the sign counts
        // the ground of frames 1-11 as its reach.
        const int base = c.pAnimLib->GetBaseObject();
        const Q7KeyStore* correr = c.pAnimLib->GetAnim(CLIP_CORRER);
        const int frames = correr ? static_cast<int>(correr->frameCount) : 0;
        // Both lengths are measured on the clip without the runner's stretch; Fondo_AvisosSalto
        // multiplies them by his present scale. fPasoCorrer is the mean ground per frame, so 240
        // units over 20 frames gives 12.
        f.fAvanceSalto = Fondo_AvanceClip(c.pAnimLib->GetAnim(CLIP_SALTO), base, 1, 11);
        f.fPasoCorrer = frames > 0 ? Fondo_AvanceClip(correr, base, 0, frames - 1) / static_cast<float>(frames) : 0.0f;
    }
    for (int lane = 1; lane <= kMaxCorredores; ++lane)
        if (!Carrera_CargaCalle(lane - 1, lane)) return Carrera_Rechaza("camino de calle no valido");
    LoadBar_Progress(0.5f);
    CQ7Pack skins("MODELS\\SKINS.DAT");
    for (int i = 0; i < Corredores(); ++i)
        if (!Carrera_CargaCorredor(i, &skins)) return Carrera_Rechaza("corredor no valido");
    LoadBar_Progress(0.6f);
    EventSounds_LoadDistance();
    for (int i = 0; i < Corredores(); ++i) Coloca(i);
    LoadBar_Progress(0.8f);
    Titulo(d);
    if (g_iFigurantes) {
        CQ7Pack figurantes("figurant.dat");
        Carrera_Modelo("variado4.o3d", &figurantes);
        Carrera_Modelo("variado5.o3d", &figurantes);
    }
    if (g_iMobiliarion) {
        CQ7Pack figurantes("figurant.dat");
        Carrera_Modelo("puconos.o3d", &figurantes);
    }
    if (f.bObstaculos) {
        for (CComplex2*& o : f.apObstaculo)
            if (!(o = Carrera_Modelo("obstacul.o3d", c.pPack))) return Carrera_Rechaza("obstacul.o3d ausente");
        ColocaObstaculos();
    }
    if (!g_bSplit) {
        std::snprintf(f.szParcial, sizeof f.szParcial, " ");
        std::snprintf(f.szDistancia, sizeof f.szDistancia, " ");
        f.pParcial = g_RenderList2D.AddText(530, 412, f.szParcial, 2, 0);
        f.pDistancia = g_RenderList2D.AddText(530, 444, f.szDistancia, 2, 0);
    }
    CreaBarras(c.pPack);
    return true;
}

void Arranca(const CarreraDef& d) {
    EstadoCarrera& c = g_Carrera;
    EstadoFondo& f = g_Fondo;
    // At least 1, so the presentation table is read at row 1 or above even with no runners.
    const int n = Corredores() > 0 ? Corredores() : 1;
    if (CComplex2* r = Runner(aaiOrdenPresentacion[n][0]))
        OrbitCamera_Start(r->m_fPos[0], r->m_fPos[1], r->m_fPos[2], r->m_fRot[1]);
    c.iModoCamara1 = c.iModoCamara2 = d.iCamara;
    c.iPresentado = 0;
    g_iCntArrive = 0;
    Carrera_CreaRadares();
    // Copies the impulses that fondo_LoadIni worked out and zeroes the speeds, so it must come
    // before the players' starting speeds are written below.
    Carrera_ReiniciaVelocidades();
    for (int i = 0; i < kMaxCorredores; ++i) {
        f.aiVueltas[i] = 0;
        f.aiPuntoCamino[i] = 0;
        c.abLlegado[i] = 0;
        g_afVelocidad[i] = 0.0f;
    }
    // Slot 6 in event 13 crosses once more than the rest: from -1 its first crossing only brings
    // it to 0, and two more finish the race.
    if (f.iPrueba == 13) f.aiVueltas[6] = -1;
    if (!g_bRed) {
        g_iJugadorActual = 0;
        g_iJugador2 = 1;
    }
    // Both slots start at half the top speed; outside split screen the
    // second is a computer runner that keeps that start.
    for (int j = 0; j < 2; ++j) {
        f.aJugador[j] = RitmoFondo{0.0f, f.ajustes.fResistenciaMax, 0.0f};
        const int s = j == 0 ? g_iJugadorActual : g_iJugador2;
        if (s >= 0 && s < kMaxCorredores) g_afVelocidad[s] = f.ajustes.fMaxVelocidad * 0.5f;
    }
    c.iSeguido1 = g_iJugadorActual;
    c.iSeguido2 = g_iJugador2;
    c.bEnJuego = true;
    c.bGrabando = false;
    c.iCuadroRepe = 0;
    g_bTeclaAlterna = g_bTeclaAlterna2 = 0;
    g_iContados = 0;
    if (EnCompeticion()) {
        c.iFase = FASE_PRESENTACION;
    } else {
        c.iFase = FASE_HACIA_TACOS;
        Carrera_FinPresentacion();
    }
    LoadBar_Progress(1.0f);
    LoadBar_Remove();
    reinicia_cuadro_texto();
    if (!g_bRepeticion) {
        if (!g_estadio) {
            Sonido("02_2.wav", true);
        } else {
            Sonido("01_1.wav", true);
            Carrera_Sonido(platform::Rand() % 2 ? "010103.wav" : "010104.wav");
        }
    } else {
        // With bEnJuego off, Loopfondo shows recorded frames and returns before it steps the
        // runners.
        c.bEnJuego = false;
        c.bDesdeFichero = true;
        c.iCuadroRepe = 0;
        g_iCntArrive = 0;
        CarreraHud_Borra();
        Carrera_CreaVisor();
    }
}

// ---- runner states ----

void Arrancar(int i, float reaccion) {
    // Marks the runner as leaving and stores his reaction in the match record; the running clip
    // follows at his next step, in the CORREDOR_SALIENDO case.
    EstadoCarrera& c = g_Carrera;
    c.aiEstado[i] = CORREDOR_SALIENDO;
    c.afTiempo[i] = 0.0f;
    Corredor_PonVelAnim(i, 1.0f);
    MiVPartida.e[i].fReaccion = reaccion;
}

void Disparo() {
    EstadoCarrera& c = g_Carrera;
    c.iFase = FASE_CARRERA;
    c.fTiempoFase = 2000.0f;
    Q7_Log("race: gun after %d drawn frames\n", static_cast<int>(g_iFramesDrawn));
    for (int j = 0; j < 2; ++j)
        if (SlotDe(j) >= 0 && !SoloCpu()) c.afTiempo[SlotDe(j)] = 2000.0f;
    Carrera_Play(c.iSndPistola);
    ParaSonido("01_1.wav");
    if (g_estadio) Sonido("02_2.wav", true);
    CarreraHud_Mensaje(2);
}

void TodosListos() {
    EstadoCarrera& c = g_Carrera;
    for (int j = 0; j < (g_bSplit ? 2 : 1); ++j)
        if (c.apRadar[j] && ((g_iControl == 0 && !SoloCpu()) || (g_bTutorial && j == 0))) c.apRadar[j]->Show(true);
    c.fTiempoFase = 2000.0f;
    g_iContados = 0;
    for (int k = 0; k < Corredores(); ++k) {
        c.aiEstado[k] = CORREDOR_LISTO;
        c.afTiempo[k] = c.afReaccion[k] + 2000.0f;
    }
}

// Every runner walks to the line (phase 3).
void TodosAndando() {
    EstadoCarrera& c = g_Carrera;
    Carrera_Play(c.iSndBip);
    CarreraHud_Mensaje(0);
    if (EnCompeticion()) Carrera_Sonido("89_BIS.wav");
    g_iContados = 0;
    c.iFase = FASE_ENTRANDO;
    if (g_estadio) Sonido("020101.wav");
}

void EnLinea() {
    EstadoCarrera& c = g_Carrera;
    EstadoFondo& f = g_Fondo;
    Carrera_Play(c.iSndBip);
    CarreraHud_Mensaje(-1);
    if (g_bSplit && c.hud.pSeparador) c.hud.pSeparador->m_bVisible = 1;
    if (!c.bCamaraElegida1) c.iModoCamara1 = 1;
    if (!c.bCamaraElegida2) c.iModoCamara2 = 39;
    if (g_bTutorial) {
        MuestraBarras(0, true);
    } else {
        CarreraHud_Jugadores(true);
        if (!SoloCpu()) MuestraBarras(0, true);
        FormatTime(c.hud.szTiempo1, 0.0f);
        FormatTime(f.szParcial, 0.0f);
        std::snprintf(f.szDistancia, sizeof f.szDistancia, "0 m");
        if (g_bSplit) {
            FormatTime(c.hud.szTiempo2, 0.0f);
            MuestraBarras(1, true);
            Q7Render_SetSplitScreen(1, 1);
        }
    }
    g_iContados = 0;
    // This phase releases the runners held in CORREDOR_EN_TACOS and lets Fondo_ActualizaBarras
    // start; the count must be back at 0 before they begin to add to it.
    c.iFase = FASE_EN_TACOS;
}

// The wait for the gun and the reaction after it, for player one's slot and for player two.
// jugador is -1 when the computer runs player one.
void EstadoHumano6(int i, int jugador) {
    EstadoCarrera& c = g_Carrera;
    EstadoFondo& f = g_Fondo;
    if (jugador >= 0) Fondo_ActualizaJugador(jugador);
    if (g_bRed && c.iFase != FASE_CARRERA) {
        // No false starts over the network (the frame fires the gun): a
        // press before it keeps no speed.
        if (jugador >= 0) f.aJugador[jugador].fVelocidad = 0.0f;
        return;
    }
    // Player one's slot alone runs down the phase time and fires the gun; counting it from both
    // players' slots would halve the wait. Under the computer his own clock runs here too, since
    // this branch returns before the later countdown.
    if (i == g_iJugadorActual && c.iFase != FASE_CARRERA) {
        if (jugador < 0) c.afTiempo[i] -= Tick();
        c.fTiempoFase -= Tick();
        if (c.fTiempoFase <= 0.0f) Disparo();
        return;
    }
    if (c.iFase != FASE_CARRERA) return;
    if (jugador < 0) {
        // The computer runs player one's race: his drawn reaction.
        c.afTiempo[i] -= Tick();
        if (c.afTiempo[i] <= 0.0f) Arrancar(i, c.afReaccion[i]);
        return;
    }
    const float nivel = f.aJugador[jugador].fVelocidad;
    if (nivel != 0.0f) {
        // Half the time since the shot: a clock at 1600 gives (2000 - 1600) * 0.5 = 200.
        Arrancar(i, (2000.0f - c.afTiempo[i]) * 0.5f);
        return;
    }
    // A player who builds no speed is sent off when the 2000 ms have run out, with 900 recorded as
    // his reaction.
    c.afTiempo[i] -= Tick();
    if (c.afTiempo[i] <= 0.0f) Arrancar(i, 900.0f);
}

void Aguja(int jugador) {
    EstadoCarrera& c = g_Carrera;
    const float v = g_Fondo.aJugador[jugador].fVelocidad;
    float& a = jugador == 0 ? c.fAgujaP1 : c.fAgujaP2;
    a = Fondo_GiraAguja(a, v, c.fVelVelocimetro);
}

void CorriendoHumano(int i, int jugador) {
    EstadoCarrera& c = g_Carrera;
    EstadoFondo& f = g_Fondo;
    int n = 0;
    // The collision comes before the controls, so a runner who falls in this step takes no input.
    // The barrier is kept in aiCaida, which goes back to -1 at the line.
    if (f.bObstaculos && Fondo_Choque(f.aiSigObstaculo[i], f.aiCaida[i], Runner(i)->m_fPos[0], Runner(i)->m_fPos[1],
                                      Runner(i)->m_fPos[2], &n)) {
        f.aiCaida[i] = n;
        Corredor_PonAnim(i, CLIP_CAIDA, 3);
        c.aiEstado[i] = CORREDOR_CAIDA;
        return;
    }
    Fondo_ActualizaJugador(jugador);
    // Set after the update, so the first running step cannot jump and the next one can.
    f.abSalto[jugador] = 1;
    int otro = -1;
    if (Cercano(i, CERCANO_DELANTE, &otro)) {
        if (f.fEsperaGolpe <= 0.0f) {
            if (g_estadio) Sonido("020302.wav");
            f.fEsperaGolpe = 5000.0f;
        }
        float& nivel = f.aJugador[jugador].fVelocidad;
        const int oj = JugadorDe(otro);
        // The runner behind is held to the pace of the one ahead: 0.8 behind 0.6 becomes 0.6,
        // while a slower one keeps his own. A human's level is in aJugador, a computer runner's in
        // g_afVelocidad.
        const float tope = oj >= 0 ? f.aJugador[oj].fVelocidad : g_afVelocidad[otro];
        if (tope < nivel) nivel = tope;
        if (g_bRed && CarreraRed_Host()) Fondo_ActualizaZancada();
    }
}

void CorriendoCpu(int i) {
    EstadoCarrera& c = g_Carrera;
    EstadoFondo& f = g_Fondo;
    int otro = -1;
    // A blocked computer runner moves out a lane; a free one drifts back toward his minimum lane.
    // Either way the clock holds him 1500 ms before he may go in again.
    if (Cercano(i, CERCANO_DELANTE, &otro)) {
        if (f.aiCalle[i] < kMaxCorredores) Fondo_CambiaCalle(i, f.aiCalle[i] + 1);
        c.afTiempo[i] = 1500.0f;
    } else if (f.abCambioCalle[i] && f.aiCalle[i] > f.aiCalleMinima[i] && !Cercano(i, CERCANO_DENTRO, &otro) &&
               c.afTiempo[i] == 0.0f) {
        Fondo_CambiaCalle(i, f.aiCalle[i] - 1);
        c.afTiempo[i] = 1500.0f;
    }
    if (!f.bObstaculos) return;
    const CComplex2* r = Runner(i);
    int n = 0;
    float ox = 0.0f;
    if (Fondo_SaltoCpu(f.aiSigObstaculo[i], r->m_fPos[0], r->m_fPos[1], r->m_fPos[2], &n, &ox) == 2) {
        Corredor_PonAnim(i, CLIP_SALTO, 3);
        c.aiEstado[i] = CORREDOR_SALTANDO;
    }
}

// Player one's steps drive the shared count that refreshes the strides of the whole field, whereas
// the needle turns for either player.
void CuentaZancada(int i) {
    const int j = JugadorDe(i);
    if (j >= 0) Aguja(j);
    if (j == 0) g_Fondo.iCuentaZancada += 1;
}

// One state is handled per step, so a change made here takes effect at the runner's next step.
// From waiting to set, a local field moves together through g_iContados; from the gun on the
// runners go by their own clocks and positions.
void PasoCorredor(int i) {
    EstadoCarrera& c = g_Carrera;
    CComplex2* r = Runner(i);
    if (!r) return;
    const int n = Corredores();
    const int jugador = JugadorDe(i);
    switch (c.aiEstado[i]) {
    case CORREDOR_ESPERA:
        c.afTiempo[i] -= Tick();
        if (c.afTiempo[i] > 0.0f) break;
        c.aiEstado[i] = CORREDOR_ENTRANDO;
        Corredor_PonAnim(i, CLIP_ANTESALA, 10);
        Corredor_PonVelAnim(i, 1.0f);
        if (g_bRed)
            CarreraRed_Paso(i, 1);
        else if (++g_iContados >= n)
            TodosAndando();
        break;
    case CORREDOR_ENTRANDO:
        // The walk stops once frame 157 is reached; the clip check keeps a high frame number of
        // another clip from counting.
        if (r->m_iAnim != CLIP_ANTESALA || r->GetFrame() < 157) break;
        c.aiEstado[i] = CORREDOR_EN_TACOS;
        c.afTiempo[i] = 1000.0f + static_cast<float>(platform::Rand() % 1000);
        Corredor_PonVelAnim(i, 0.0f);
        if (g_bRed)
            CarreraRed_Paso(i, 2);
        else if (++g_iContados >= n)
            EnLinea();
        break;
    case CORREDOR_EN_TACOS:
        if (c.iFase != FASE_EN_TACOS) break;
        c.afTiempo[i] -= Tick();
        if (c.afTiempo[i] > 0.0f) break;
        c.aiEstado[i] = CORREDOR_LEVANTANDO;
        c.afTiempo[i] = 5000.0f;
        Corredor_PonCuadro(i, 268.0f);
        Corredor_PonVelAnim(i, 0.0f);
        if (g_bRed) {
            r->m_iBlendLeft = 0;  // held exactly at the set frame
            CarreraRed_Paso(i, 3);
        } else if (++g_iContados >= n) {
            TodosListos();
        }
        break;
    case CORREDOR_LEVANTANDO:
        break;
    case CORREDOR_LISTO:
        // Player one's slot goes this way even when the computer runs it, because his slot carries
        // the countdown to the gun.
        if (jugador >= 0 || i == g_iJugadorActual) {
            EstadoHumano6(i, jugador);
        } else {
            c.afTiempo[i] -= Tick();
            if (c.afTiempo[i] <= 0.0f) Arrancar(i, c.afReaccion[i]);
        }
        break;
    case CORREDOR_SALIENDO:
        if (jugador >= 0) {
            Fondo_ActualizaJugador(jugador);
            CuentaZancada(i);
        }
        RaceClock_Split();
        CarreraHud_Mensaje(-1);
        c.aiEstado[i] = CORREDOR_CORRIENDO;
        Corredor_PonAnim(i, CLIP_CORRER, g_bRed ? 5 : 3);
        // Starting frames from 0 to 8 keep the runners from striding in step.
        Corredor_PonCuadro(i, static_cast<float>(platform::Rand() % 9));
        if (!g_bRed) Corredor_PonVelAnim(i, 1.0f);
        break;
    case CORREDOR_CORRIENDO:
        // Clamped to exactly 0, which CorriendoCpu compares with before it moves a runner in. A
        // finished runner keeps his state but takes no more decisions.
        c.afTiempo[i] = c.afTiempo[i] - Tick() > 0.0f ? c.afTiempo[i] - Tick() : 0.0f;
        if (c.abLlegado[i]) break;
        if (jugador >= 0)
            CorriendoHumano(i, jugador);
        else
            CorriendoCpu(i);
        CuentaZancada(i);
        if (g_bTutorial) {
            c.fAgujaP1 = Fondo_GiraAguja(c.fAgujaP1, 0.0f, c.fVelVelocimetro);
            if (jugador != 0) g_Fondo.iCuentaZancada += 1;
        }
        RaceClock_Split();
        break;
    case CORREDOR_SALTANDO:
    case CORREDOR_CAIDA: {
        const bool salto = c.aiEstado[i] == CORREDOR_SALTANDO;
        // Jumps return to the run at frame 12, falls at 114, or 67 over the network. Until then
        // the controls are not read, so the rhythm stands still.
        if (r->GetFrame() >= (salto ? 12 : g_bRed ? 67 : 114)) {
            Corredor_PonAnim(i, CLIP_CORRER, 3);
            c.aiEstado[i] = CORREDOR_CORRIENDO;
        }
        CuentaZancada(i);
        RaceClock_Split();
        break;
    }
    default:
        break;
    }
}

// ---- laps and finish ----

void CruzaLinea(int i) {
    // Counts the crossing, then acts on two of them: one lap before the end, the final sprint; at
    // the total, the finish. With a total of 8 these are crossings 7 and 8.
    EstadoCarrera& c = g_Carrera;
    EstadoFondo& f = g_Fondo;
    f.aiVueltas[i] += 1;
    f.aiSigObstaculo[i] = 0;
    f.aiCaida[i] = -1;
    if (i == g_iJugadorActual && !SoloCpu() && !g_bRed) {
        const bool primera = f.iDistancia == 0;
        // After the first crossing the distance grows by 400 a lap. A first crossing at 200 and 8
        // crossings give 200 + 7 * 400 = 3000.
        f.iDistancia += primera ? f.iPrimerCruce : 400;
        FormatClock(f.szParcial, sizeof f.szParcial);
        std::snprintf(f.szDistancia, sizeof f.szDistancia, "%d m", f.iDistancia);
    }
    // One lap to go: the last lap's clip, top speed and impulse come in. Recording starts with
    // player one's crossing, so it holds his last lap.
    if (f.aiVueltas[i] == f.iVueltasTotal - 1) {
        if (i == g_iJugadorActual) c.bGrabando = true;
        Corredor_PonAnim(i, CLIP_CORRER2, g_bRed ? 3 : 5);
        Corredor_PonCuadro(i, static_cast<float>(platform::Rand() % 9));
        c.afVelMax[i] = f.afVelFinal[i];
        const AthleteRecord* a = g_pJugadores[i];
        if (a) {
            const float imp = static_cast<float>(Carrera_Dispersion(a->afValores[E_CORRER])) + a->afValores[B_CORRER];
            c.afImpulso[i] = Carrera_NoNegativo(imp * c.fImpulso * 0.01f);
        }
        // The first runner to get here rings the bell; bCampana stops those who follow from doing
        // it again.
        if (!f.bCampana) {
            f.bCampana = 1;
            if (g_estadio) Sonido(platform::Rand() % 100 < 50 ? "020504.wav" : "020505.wav");
            Sonido("bellring.wav");
            Q7_Log("race: bell for slot %d\n", i);
        }
    } else if (f.aiVueltas[i] == f.iVueltasTotal && !c.abLlegado[i]) {
        // The place is worked out before Carrera_Llegada takes the runner in. Earlier finishers
        // walk on longer: the first gets 9 - 1 = 8 extra walk cycles, the eighth 1, and twice that
        // over the network.
        const int puesto = g_iCntArrive + 1;
        f.aiPaseos[i] = g_bRed ? 2 * (9 - puesto) : 9 - puesto;
        Carrera_Llegada(i);
        c.bFotoFinish = false;  // the distance races show no photo
        if (g_bRed) c.aiAnimFinal[i] = 0;  // over the network a finisher ends standing
        Fondo_FilaCalle(i);
    }
}

}  // namespace

// ---- public ----

bool fondo_LoadIni() {
    // Reads the tuning for the players and works out the computer runners' values. The order
    // matters: the check runs on the raw settings, the career form scales them next, and the loop
    // over the athletes uses the scaled speeds.
    EstadoCarrera& c = g_Carrera;
    EstadoFondo& f = g_Fondo;
    if (!Carrera_LeeAjustes(false)) return false;
    CFileIni ini;
    ini.LoadFromPack("basicos.ini", c.pPack);
    AjustesFondo& a = f.ajustes;
    a.fMaxVelocidad = g_fMaxVelocidad;
    a.fZonaSup = ini.get_value_float("BASE", "ZONA_RITMO_SUP");
    a.fZonaInf = ini.get_value_float("BASE", "ZONA_RITMO_INF");
    a.fFactorBajRes = ini.get_value_float("BASE", "FACTOR_BAJ_RES");
    a.fFactorSubRes = ini.get_value_float("BASE", "FACTOR_SUB_RES");
    a.fFactorBajVel = ini.get_value_float("BASE", "FACTOR_BAJ_VEL");
    a.fFactorSubVel = ini.get_value_float("BASE", "FACTOR_SUB_VEL");
    a.fIncTeclaOk = g_fIncTeclaOk;
    a.fIncPulsaVerde = g_fIncPulsaVerde;
    a.fDecPulsaRojo = g_fDecPulsaRojo;
    a.fDecTemporal = g_fDecTemporal;
    a.fResistenciaMax = g_fResistencia;
    f.fVelCrucero = ini.get_value_float("BASE", "VELOCIDAD_CRUCERO");
    const char* clave = nullptr;
    bool corregida = false;
    if (!std::isfinite(f.fVelCrucero) || f.fVelCrucero <= 0.0f) clave = "VELOCIDAD_CRUCERO";
    if (clave || !Fondo_CompruebaAjustes(a, &clave, &corregida)) {
        Q7_Log("#! Initfondo: valor %s no valido\n", clave);
        return false;
    }
    if (corregida) Q7_Log("#! Initfondo: RESISTENCIA del pais no valida, se usa 1.0\n");
    if (g_iModoJuego == 1) {
        // A career athlete runs at his speed and stamina forms (percent, 100 normal).
        const float forma = Carrera_NoNegativo(g_fCarreraVelocidad) * 0.01f;
        for (float* v : {&f.fVelCrucero, &c.fVelCpuBase, &g_fMaxVelocidad, &g_fIncTeclaOk, &g_fIncPulsaVerde,
                         &g_fDecPulsaRojo, &g_fDecTemporal})
            *v *= forma;
        // The globals were copied into ajustes before the scaling, so they are copied again; a
        // form of 110 turns a top speed of 100 into 110.
        a.fMaxVelocidad = g_fMaxVelocidad;
        a.fIncTeclaOk = g_fIncTeclaOk;
        a.fIncPulsaVerde = g_fIncPulsaVerde;
        a.fDecPulsaRojo = g_fDecPulsaRojo;
        a.fDecTemporal = g_fDecTemporal;
        a.fResistenciaMax *= Carrera_NoNegativo(g_fCarreraResistencia) * 0.01f;
    }
    for (int i = 0; i < Corredores(); ++i) {
        const AthleteRecord* at = g_pJugadores[i];
        if (!at) continue;
        const float* v = at->afValores;
        c.afVelMax[i] = f.fVelCrucero;
        const float fin = static_cast<float>(Carrera_Dispersion(v[E_VELOCIDAD])) + v[B_VELOCIDAD];
        // Stat plus bonus is a percentage of the computer base speed: 90 on a base of 2.0 gives
        // 1.8. CruzaLinea brings it in for the last lap.
        f.afVelFinal[i] = Carrera_NoNegativo(fin * c.fVelCpuBase * 0.01f);
        // The result is dropped, but the draw moves the random sequence on, so removing it would
        // change the numbers that follow.
        platform::Rand();
        // Outer lanes get less: lane 1 keeps 0.9 of the impulse, lane 8 0.2. Initfondo must have
        // set aiCalle by now.
        c.afImpulsoBase[i] = Carrera_NoNegativo(c.fImpulso * (1.0f - 0.1f * static_cast<float>(f.aiCalle[i])));
        const float con = static_cast<float>(Carrera_Dispersion(v[E_CONCENTRACION])) + v[B_REFLEJOS];
        // Higher concentration reacts sooner: 80 gives (100 - 80) * 10 = 200 ms.
        c.afReaccion[i] = Carrera_NoNegativo((100.0f - con) * 10.0f);
        MiVPartida.e[i].fReaccion = c.afReaccion[i];
    }
    return true;
}

ControlesFondo Fondo_Controles(int jugador) {
    const CDirectInput* in = g_pInput;
    const bool joy = in && in->m_bJoystick;
    const int acciones = in ? in->m_iAcciones : 0;
    const int* one = g_aiTeclasOne;
    ControlesFondo k{};
    // g_bControl off means the mouse with the radar, on means alternating keys. With no input
    // object the mouse and joystick parts read as nothing.
    if (jugador == 0 && !g_bControl) {
        k.pulsada = acciones & ACCION_SHIFT;
        k.dentro = in && in->m_iMouseDX < -50;
        k.fuera = in && in->m_iMouseDX > 50;
        k.golpe = true;
        k.salta = acciones & ACCION_CTRL;
    } else if (jugador == 0) {
        k.primera = Pulsa(one[2]) || (joy && in->m_bJoyBoton0);
        k.segunda = Pulsa(one[3]) || (joy && in->m_bJoyBoton1);
        k.dentro = Pulsa(one[0]) || (joy && in->m_bJoyIzquierda);
        k.fuera = Pulsa(one[1]) || (joy && in->m_bJoyDerecha);
        // Jump is read as held, while lanes and beats need a fresh press, so it can be kept down
        // until the runner is able to jump.
        k.salta = Mantiene(one[4]) || (joy && in->m_bJoyAbajo);
    } else if (!g_bControl) {
        // Player two beside the mouse: player one's keys and the joystick.
        k.pulsada = Mantiene(one[2]);
        k.dentro = Pulsa(one[0]) || (joy && in->m_bJoyIzquierda);
        k.fuera = Pulsa(one[1]) || (joy && in->m_bJoyDerecha);
        k.salta = Mantiene(one[3]);
    } else {
        const int* two = g_aiTeclasTwo;
        k.primera = Pulsa(two[2]);
        k.segunda = Pulsa(two[3]);
        k.dentro = Pulsa(two[0]);
        k.fuera = Pulsa(two[1]);
        k.golpe = true;
        k.salta = Mantiene(two[4]);
    }
    return k;
}

void Fondo_ActualizaJugador(int jugador) {
    EstadoCarrera& c = g_Carrera;
    EstadoFondo& f = g_Fondo;
    const int i = SlotDe(jugador);
    if (i < 0 || i >= kMaxCorredores) return;
    // For a human slot g_afVelocidad holds the rhythm, and the reference writes straight into it;
    // his pace is fVelocidad in aJugador, which Fondo_Zonas is handed below.
    float& ritmo = g_afVelocidad[i];
    const ControlesFondo k = Fondo_Controles(jugador);
    if (g_bControl) {
        int& alterna = jugador == 0 ? g_bTeclaAlterna : g_bTeclaAlterna2;
        Fondo_RitmoTeclas(f.ajustes, ritmo, alterna, k.primera, k.segunda);
        CambiosHumano(jugador, k);
    } else {
        CambiosHumano(jugador, k);
        Fondo_RitmoRadar(f.ajustes, ritmo, k.pulsada, Radar_InHitArc(c.apRadar[jugador]));
    }
    RitmoFondo& m = f.aJugador[jugador];
    m.fRitmo = ritmo;
    Fondo_Zonas(f.ajustes, m, c.aiEstado[i] == CORREDOR_SALIENDO || c.aiEstado[i] == CORREDOR_CORRIENDO);
    ritmo = m.fRitmo;
    if (f.bObstaculos && f.abSalto[jugador] && c.aiEstado[i] == CORREDOR_CORRIENDO && k.salta) {
        Corredor_PonAnim(i, CLIP_SALTO, 3);
        c.aiEstado[i] = CORREDOR_SALTANDO;
    }
    // Counted down in player one's update alone; with both players doing it the wait would pass
    // twice as fast.
    if (jugador == 0) f.fEsperaGolpe = f.fEsperaGolpe - Tick() > 0.0f ? f.fEsperaGolpe - Tick() : 0.0f;
    Fondo_ActualizaBarras();
}

void Fondo_ActualizaZancada() {
    EstadoCarrera& c = g_Carrera;
    EstadoFondo& f = g_Fondo;
    // Turns pace into stretch, which makes a runner cover more ground per clip frame. Humans use
    // their pace from aJugador; computer runners use speed, impulse and top speed, which is how a
    // new afVelMax reaches the track.
    for (int i = 0; i < Corredores(); ++i) {
        if (g_bRed && !CarreraRed_Conduce(i)) continue;  // moved by their states
        const int j = JugadorDe(i);
        if (j >= 0)
            Escala(i, Fondo_ZancadaHumano(f.aJugador[j].fVelocidad));
        else
            Escala(i, Fondo_ZancadaCpu(g_afVelocidad[i], c.afImpulso[i], c.afVelMax[i], SoloCpu()));
    }
    Fondo_ActualizaBarras();
}

void Fondo_ActualizaBarras() {
    EstadoCarrera& c = g_Carrera;
    EstadoFondo& f = g_Fondo;
    if (!c.bEnJuego) {
        // The record replay wiped the HUD: its pictures are gone.
        for (int j = 0; j < 2; ++j) {
            for (int k = 0; k < 3; ++k) f.apMarco[j][k] = f.apBarra[j][k] = nullptr;
            f.apSalto[j] = nullptr;
        }
        f.pParcial = f.pDistancia = nullptr;
        return;
    }
    // The bars stay untouched until the field is on the line. Player one's first bar stands for
    // the set: without it there is nothing to update.
    if (c.iFase < FASE_EN_TACOS || !f.apBarra[0][0]) return;
    for (int j = 0; j < (g_bSplit ? 2 : 1); ++j) {
        const int s = SlotDe(j);
        if (s < 0 || !f.apBarra[j][0]) continue;
        const RitmoFondo& m = f.aJugador[j];
        const float fr[3] = {f.ajustes.fMaxVelocidad > 0.0f ? g_afVelocidad[s] / f.ajustes.fMaxVelocidad : 0.0f,
                             m.fResistencia / f.ajustes.fResistenciaMax, m.fVelocidad};
        for (int k = 0; k < 3; ++k)
            if (CBitmap2D* b = f.apBarra[j][k])
                b->m_iCutTop = Fondo_CorteBarra(static_cast<int>(b->GetHeight()), fr[k]);
    }
}

void Fondo_AvisosSalto() {
    EstadoCarrera& c = g_Carrera;
    EstadoFondo& f = g_Fondo;
    for (int j = 0; j < 2; ++j) {
        CBitmap2D* sign = c.bEnJuego ? f.apSalto[j] : nullptr;
        const int i = SlotDe(j);
        const CComplex2* r = Runner(i);
        if (!sign) continue;
        bool show = false;
        if (r && JugadorDe(i) == j && c.aiEstado[i] == CORREDOR_CORRIENDO && !c.abLlegado[i]) {
            // The clip lengths were measured unstretched: at scale 1.2 and root scale 1, a jump of
            // 300 covers 360. Without this the sign would come at the wrong distance for a fast
            // runner.
            const float k = r->m_fScale[0] * r->m_fRootScale;
            show = Fondo_AvisoSalto(f.aiSigObstaculo[i], f.aiCaida[i], r->m_fPos[0], r->m_fPos[1], r->m_fPos[2],
                                    r->m_fRot[1], f.fAvanceSalto * k, f.fPasoCorrer * k);
        }
        sign->m_bVisible = show ? 1 : 0;
    }
}

void Fondo_CambiaCalle(int i, int calle) {
    EstadoFondo& f = g_Fondo;
    if (calle < 1 || calle > kMaxCorredores) return;
    f.aiCalle[i] = calle;
    const CComplex2* r = Runner(i);
    CPath* path = Calle(i);
    // Nine points past the nearest, so he slants across instead of turning sideways into the lane:
    // nearest 40 gives 49.
    if (r && path) f.aiPuntoCamino[i] = Fondo_PuntoCercano(path, r->m_fPos[0], r->m_fPos[1], r->m_fPos[2]) + 9;
    if (!g_bRed || !CarreraRed_Conduce(i)) return;
    // Every machine follows the change: the strides first, then message 16.
    Fondo_ActualizaZancada();
    env_datos_fondo(i, calle, f.aiPuntoCamino[i]);
    Q7_Log("race: slot %d to lane %d\n", i, calle);
}

namespace {

// Slot i toward the next point of its lane path; the 800 m break opens the
// inside lanes to a runner this machine runs.
void Guia(int i, CComplex2* r, bool conducido) {
    EstadoCarrera& c = g_Carrera;
    EstadoFondo& f = g_Fondo;
    CPath* path = Calle(i);
    if (!path) return;
    const int antes = f.aiPuntoCamino[i];
    const int k = path->AdvanceFrom(f.aiPuntoCamino[i], r->m_fPos[0], r->m_fPos[1], r->m_fPos[2]);
    float px, py, pz;
    path->GetPoint(k, &px, &py, &pz);
    r->TurnTo(px, py, pz, 1.0f);
    // Initfondo closes the lanes in event 13 alone; a lap count of 0 or less limits the test to
    // the opening part of the race.
    if (conducido && c.aiEstado[i] == CORREDOR_CORRIENDO && !f.abCambioCalle[i] && f.aiVueltas[i] <= 0 &&
        Fondo_PasaCorte(antes + 2, k, aiPuntoCorte[i]))
        f.abCambioCalle[i] = 1;
}

// Slot i's root motion, laps, finish and end poses.
void Mueve(int i, CComplex2* r) {
    EstadoCarrera& c = g_Carrera;
    EstadoFondo& f = g_Fondo;
    // Crossings are found by comparing x before and after the root motion, so both must be read
    // around Advance and nothing may reposition the runner between.
    const float x0 = r->m_fPos[0];
    r->Advance(0.0f);
    const float x1 = r->m_fPos[0];
    const int estado = c.aiEstado[i];
    // A runner jumping or fallen on the line still crosses it.
    const bool enCarrera = estado == CORREDOR_CORRIENDO || estado == CORREDOR_SALTANDO || estado == CORREDOR_CAIDA;
    if (!enCarrera) return;
    if (Fondo_CruzaMeta(x0, x1)) CruzaLinea(i);
    if (estado != CORREDOR_CORRIENDO) return;
    const int now = r->m_iAnim, frame = r->GetFrame();
    // Counted after the crossing above, so it holds from the first step of the last lap. Passing x
    // 1673 in the positive direction then starts the finish clip, and the clip tests keep it from
    // restarting.
    const bool ultima = f.aiVueltas[i] >= f.iVueltasTotal - 1;
    if (ultima && x0 < 1673.0f && x1 >= 1673.0f && now != CLIP_LLEGADA && now != CLIP_FINALV && now != CLIP_FINALD)
        Corredor_PonAnim(i, CLIP_LLEGADA, 3);
    // From frame 95 the finish clip turns into walking. At frame 29 the walk starts over while
    // aiPaseos is above 0, so 6 gives six more cycles before the end pose.
    if (now == CLIP_LLEGADA && frame >= 95) {
        Corredor_PonAnim(i, CLIP_ANDA, 3);
        Corredor_PonVelAnim(i, 1.0f);
    } else if (now == CLIP_ANDA && frame == 29) {
        if (f.aiPaseos[i] > 0)
            Corredor_PonAnim(i, CLIP_ANDA, 3);
        else if (c.aiAnimFinal[i] || (g_bRed && c.abLlegado[i]))
            Corredor_PonAnim(i, c.aiAnimFinal[i], 3);
        f.aiPaseos[i] -= 1;
    } else if ((now == CLIP_FINALV || now == CLIP_FINALD) && frame >= 355) {
        Corredor_PonVelAnim(i, 0.0f);
    }
}

}  // namespace

void Fondo_MueveCorredores() {
    EstadoCarrera& c = g_Carrera;
    for (int i = 0; i < Corredores(); ++i) {
        CComplex2* r = Runner(i);
        if (!r) continue;
        const int anim = r->m_iAnim;
        // After the line he keeps his heading: in the finish, walk and end clips nothing turns him
        // toward the lane, but Mueve still advances him.
        if (anim != CLIP_LLEGADA && anim != CLIP_ANDA && !(c.aiAnimFinal[i] && anim == c.aiAnimFinal[i]))
            Guia(i, r, true);
        Mueve(i, r);
    }
}

void Fondo_FilaCalle(int i) {
    if (i < 0 || i >= kMaxCorredores) return;
    const int calle = g_Fondo.aiCalle[i];
    // The lane in the results is the one at the finish, since runners change lanes on the way; it
    // goes to the match record and to column 4 of the row.
    MiVPartida.e[i].nCalle = calle;
    std::snprintf(g_Carrera.aszResultado[i][4], sizeof g_Carrera.aszResultado[i][4], "%d", calle);
}

// Takes the change as sent, with no search for the nearest point and no message back. The point is
// wrapped into this path: 130 on a path of 120 becomes 10.
void Fondo_TomaCalle(int i, int calle, int punto) {
    if (i < 0 || i >= kMaxCorredores || calle < 1 || calle > kMaxCorredores || punto < 0) return;
    EstadoFondo& f = g_Fondo;
    f.aiCalle[i] = calle;
    const CPath* path = Calle(i);
    f.aiPuntoCamino[i] = path && path->GetCount() > 0 ? punto % path->GetCount() : punto;
    Q7_Log("race: slot %d to lane %d over the network\n", i, calle);
}

bool Initfondo() {
    Start3DEngine();
    Q7_Log("screen: Initfondo\n");
    // Event 15 becomes 32 when g_iSexo is set. Both use row 2 of the tables and lanes up to 4, but
    // 32 has no barriers.
    const int prueba = g_iPrueba == 15 && g_iSexo ? 32 : g_iPrueba;
    const CarreraDef* def = Fondo_Def(prueba);
    if (!def) return Init_PruebaNoDisponible();
    Carrera_Reset(def);
    g_Fondo = EstadoFondo{};
    EstadoFondo& f = g_Fondo;
    f.iPrueba = prueba;
    // Crossings needed, and the distance at the first one. Row 0 is event 13, 400 + 400 = 800; row
    // 1 is event 14, 300 + 3 * 400 = 1500.
    static const int kVueltas[4] = {2, 4, 8, 13}, kPrimero[4] = {400, 300, 200, 200};
    const int fila = prueba == 32 ? 2 : prueba - 13;
    f.iVueltasTotal = kVueltas[fila];
    f.iPrimerCruce = kPrimero[fila];
    f.iCalleMaxima = prueba == 15 || prueba == 32 ? 4 : 8;
    f.bObstaculos = prueba == 15;
    for (int i = 0; i < kMaxCorredores; ++i) {
        f.aiCalle[i] = aiCalleDeSlot[i];
        // Even slots may come in to lane 1 and odd ones to lane 2, which keeps the computer
        // runners from all seeking the same lane.
        f.aiCalleMinima[i] = 1 + i % 2;
        f.abCambioCalle[i] = prueba == 13 ? 0 : 1;
        // The first barrier looked for is number 3; CruzaLinea goes back to 0 for the following
        // laps.
        f.aiSigObstaculo[i] = 3;
        f.aiCaida[i] = -1;
    }
    g_Carrera.iCamaraAnimFinal = 1;
    g_Carrera.reglas = ReglasCarrera{};
    if (!Construye(*def)) return Carrera_ResultadoRechazo();
    Arranca(*def);
    if (g_bRed) CarreraRed_FinInit();
    ResyncTick();
    return true;
}

bool Loopfondo() {
    EstadoCarrera& c = g_Carrera;
    EstadoFondo& f = g_Fondo;
    // Strides are refreshed after 15 counted steps, not in each frame. The count is cleared even
    // before the line, where no refresh is made.
    if (f.iCuentaZancada >= 15) {
        f.iCuentaZancada = 0;
        if (c.iFase >= FASE_EN_TACOS) Fondo_ActualizaZancada();
    }
    bool pausa = false;
    if (!Carrera_Teclas(&pausa)) return false;
    Carrera_Camaras();
    if (pausa) return true;
    Carrera_Camaras();
    // A replay ends the frame here: it shows a recorded frame, and its viewer decides whether to
    // go on.
    if (!c.bEnJuego) {
        Carrera_PoneCuadro();
        return Carrera_Visor();
    }
    switch (c.iFase) {
    case FASE_PRESENTACION:
        Carrera_Presentacion();
        break;
    case FASE_LLEGADOS:
    case FASE_FINAL:
        if (!Carrera_PasoFinal()) return false;
        break;
    default:
        for (int i = 0; i < Corredores(); ++i) PasoCorredor(i);
        break;
    }
    Carrera_Reloj();
    // Movement follows the states, so a clip chosen in this step already moves the runner in this
    // frame.
    if (c.bEnJuego && !g_bPausa) Fondo_MueveCorredores();
    if (g_bTutorial) actualiza_cuadro_texto();
    Carrera_Agujas();
    if (f.bObstaculos)
        for (int i = 0; i < Corredores(); ++i)
            if (const CComplex2* r = Runner(i))
                Fondo_PasaObstaculo(f.aiSigObstaculo[i], r->m_fPos[0], r->m_fPos[1], r->m_fPos[2]);
    Fondo_ActualizaBarras();
    Fondo_AvisosSalto();
    // Last, so that the recording takes the frame with states and movement finished.
    if (c.bEnJuego && c.bGrabando) Carrera_GrabaCuadro();
    return true;
}

void Endfondo() {
    EventSounds_FreeDistance();
    Carrera_Libera();
    // Resets the pointers to pictures and barriers together with the laps, so nothing kept here
    // carries over to the next race.
    g_Fondo = EstadoFondo{};
}

namespace {

bool PasoRed(int i) {
    PasoCorredor(i);
    return true;
}

// The runners this machine drives run; the others are steered and take
// their states, without laps.
void MueveRed() {
    for (int i = 0; i < Corredores(); ++i) {
        CComplex2* r = Runner(i);
        if (!r) continue;
        const bool conducido = CarreraRed_Conduce(i);
        // Steering stops in the finish clip alone here, unlike the local race, where walking and
        // end clips go unsteered too.
        if (r->m_iAnim != CLIP_LLEGADA) Guia(i, r, conducido);
        if (conducido) {
            Mueve(i, r);
        } else {
            Corredor_PonVelAnim(i, 0.0f);
            aplica_estado_remoto(i);
        }
    }
}

void DisparoRed() {
    ParaSonido("01_1.wav");
    if (g_estadio) Sonido("02_2.wav", true);
    const int p1 = g_iJugadorActual;
    if (!CarreraRed_Host() && !SoloCpu() && p1 >= 0 && p1 < Corredores()) Corredor_PonCuadro(p1, 268.0f);
}

// Barriers counted for the runners this machine drives, the bars.
void ExtrasRed() {
    EstadoFondo& f = g_Fondo;
    if (f.bObstaculos)
        for (int i = 0; i < Corredores(); ++i)
            if (const CComplex2* r = Runner(i); r && CarreraRed_Conduce(i))
                Fondo_PasaObstaculo(f.aiSigObstaculo[i], r->m_fPos[0], r->m_fPos[1], r->m_fPos[2]);
    Fondo_ActualizaBarras();
    Fondo_AvisosSalto();
}

const ReglasRed kReglasFondo = {nullptr, ExtrasRed, PasoRed, MueveRed, TodosAndando, EnLinea, DisparoRed, true, true};

bool LoopRed() {
    EstadoFondo& f = g_Fondo;
    // Same stride rule as Loopfondo; the rest of the frame belongs to CarreraRed_Frame, which is
    // given the table.
    if (f.iCuentaZancada >= 15) {
        f.iCuentaZancada = 0;
        if (g_Carrera.iFase >= FASE_EN_TACOS) Fondo_ActualizaZancada();
    }
    return CarreraRed_Frame(kReglasFondo);
}

}  // namespace

bool Loopfondo_server() { return LoopRed(); }

bool Loopfondo_cliente() { return LoopRed(); }
