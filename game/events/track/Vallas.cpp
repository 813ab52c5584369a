// The hurdle races: set-up, placement of runners, blocks and the eighty
// hurdles, the restart after a false start, the local race frame, the
// hurdles' part of the replay frames and the teardown.
#include "game/events/track/Vallas.h"

#include <cmath>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/files/Q7Pack.h"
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
#include "game/framework/net/MatchMessages.h"
#include "game/framework/services/EventSounds.h"
#include "game/framework/services/Path.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/LoadBar.h"
#include "game/framework/services/venue/Venue.h"
#include "platform/random.h"

namespace {

// Clamped to kMaxCorredores, so a loop over the slots stays inside the per-slot arrays even when
// g_iNumJugadores is larger.
int Corredores() { return g_iNumJugadores < kMaxCorredores ? g_iNumJugadores : kMaxCorredores; }

// Null for a slot outside 0 to Corredores() - 1 as well as for a model that is not there, so
// callers can pass g_iJugador2 or iSeguido2 unchecked and test only the result.
CComplex2* Runner(int i) { return i >= 0 && i < Corredores() ? g_Carrera.apCorredor[i] : nullptr; }

bool Evento3() { return g_Carrera.pDef->iPrueba == 3; }

bool Hombres110() { return Evento3() && g_iSexo == 0; }

bool EnCompeticion() { return g_iTipoCompeticion != 0; }

int CamaraInicial() { return g_iSexo ? g_Carrera.pDef->iCamaraMujer : g_Carrera.pDef->iCamara; }

// Slot i in its lane: runner, blocks, assistant, waiting animation.
void Coloca(int i, bool reinicio) {
    // The lane path, the blocks and the assistant must be loaded before this runs: without a
    // runner or a path nothing is placed, while missing blocks or a missing assistant are just
    // skipped.
    EstadoCarrera& c = g_Carrera;
    CComplex2* r = Runner(i);
    CPath* path = Carrera_CalleDe(i);
    if (!r || !path) return;
    float x, y, z;
    path->GetPoint(0, &x, &y, &z);
    // The men of event 3 start 1000 units behind point 0 of the lane path. The shifted x is reused
    // below, so blocks and assistant move back with the runner.
    if (Hombres110()) x -= 1000.0f;
    r->SetPosition(x, y, z);
    r->m_fScale[0] = r->m_fScale[1] = r->m_fScale[2] = 1.0f;
    if (CComplex2* blocks = c.apTacos[i]) {
        blocks->SetPosition(x, 0.0f, Evento3() ? z : z + 5.0f);
        float px, py, pz;
        path->GetPoint(1, &px, &py, &pz);
        // The blocks are first aimed at path point 1 and then pushed 88 units along that heading,
        // so the turn has to come before the advance.
        blocks->TurnTo(px, py, pz, 1.0f);
        blocks->Advance(88.0f);
    }
    if (CComplex2* a = c.apAyudante[i]) {
        if (Evento3()) {
            // In event 3 the assistant stands 450 units behind the runner on the same z, with a
            // fixed quarter turn (1.5708 rad). In event 4 the start lies on the bend, so the place
            // comes from path point 497 and the heading from the runner's position.
            a->SetPosition(x - 450.0f, y, z);
            a->SetRotation(0.0f, 1.5708f, 0.0f);
        } else {
            float ax, ay, az;
            path->GetPoint(497, &ax, &ay, &az);
            a->SetPosition(ax, ay, az);
            a->TurnTo(x, y, z, 1.0f);
        }
    }
    Corredor_PonAnim(i, ANIM_PREP, 3);
    Carrera_FrameEspera(i, reinicio);
    // A race can stop with the runners' animations at another speed, so the restart puts it back
    // to 1; at the first set-up this is left out.
    if (reinicio) Corredor_PonVelAnim(i, 1.0f);
}

// Puts one model, standing or fallen, on the place of hurdle h in row k. In event 3 the rows are
// 123 units apart in z: row 0 lies at -4895 and row 7 at 861 - 4895 = -4034.
void ColocaValla(int h, int k, CComplex2* m) {
    if (!m) return;
    if (Evento3()) {
        m->SetPosition(vallas_X(h), 10.0f, 123.0f * k - 4895.0f);
        return;
    }
    // vallas_ColocaValla400 moves whatever apValla[h][k] points to, so the model is lent to that
    // entry for the call and the old pointer is put back. This lets the standing and the fallen
    // model share one placement routine.
    CComplex2* held = g_Vallas.apValla[h][k];
    g_Vallas.apValla[h][k] = m;
    vallas_ColocaValla400(h, k);
    g_Vallas.apValla[h][k] = held;
}

// The eighty hurdles; false without a standing hurdle model.
bool CargaVallas() {
    // Each place gets two models on the same spot, and apValla points to the one in use. It starts
    // on the standing model; vallas_Derriba and PoneVallas switch it later.
    EstadoVallas& g = g_Vallas;
    CQ7Pack* pack = g_Carrera.pPack;
    for (int h = 0; h < kVallas; ++h)
        for (int k = 0; k < kFilasVallas; ++k) {
            CComplex2* pie = Carrera_Modelo("valla.o3d", pack);
            CComplex2* caida = Carrera_Modelo("vallpaf.o3d", pack);
            // A standing model that is absent or has no objects makes the whole race be refused. A
            // missing fallen model is tolerated, which is why users of apVallaCaida test for null.
            if (!pie || pie->GetNumObjects() == 0) {
                Q7_Log("#! Initvallas: falta valla.o3d\n");
                return false;
            }
            g.apVallaPie[h][k] = pie;
            g.apVallaCaida[h][k] = caida;
            ColocaValla(h, k, pie);
            ColocaValla(h, k, caida);
            g.apValla[h][k] = pie;
            // Both models occupy the same place, so the fallen one stays hidden until its hurdle
            // is knocked.
            if (caida) caida->m_bVisible = 0;
        }
    return true;
}

void OrbitaPrimero() {
    // The presentation order table is indexed by the number of runners. At least 1 is used, so an
    // empty field reads row 1 and Runner then returns null, leaving the camera as it was.
    const int n = Corredores() > 0 ? Corredores() : 1;
    if (CComplex2* r = Runner(aaiOrdenPresentacion[n][0]))
        OrbitCamera_Start(r->m_fPos[0], r->m_fPos[1], r->m_fPos[2], r->m_fRot[1]);
}

// Copies the x and z of the followed runners to the camera references. The second pair changes
// only on a split screen, so otherwise it keeps its former values.
void ReferenciasCamara() {
    if (CComplex2* r = Runner(g_Carrera.iSeguido1)) {
        g_fCamX = r->m_fPos[0];
        g_fCamZ = r->m_fPos[2];
    }
    if (CComplex2* r = Runner(g_Carrera.iSeguido2); r && g_bSplit) {
        g_fCam2X = r->m_fPos[0];
        g_fCam2Z = r->m_fPos[2];
    }
}

void MuestraTacos() {
    for (CComplex2* t : g_Carrera.apTacos)
        if (t) t->m_bVisible = 1;
}

void GrabaVallas(uint8_t* frame) {
    CuadroVallas q;
    // The frame is a plain byte buffer, so it is copied into a local CuadroVallas and back instead
    // of being cast, which avoids alignment trouble. Reading it first also preserves those fields
    // of the frame that this function does not set.
    std::memcpy(&q, frame, sizeof q);
    for (int h = 0; h < kVallas; ++h)
        for (int k = 0; k < kFilasVallas; ++k) {
            const bool caida = g_Vallas.aiVallaCaida[h][k] != 0;
            const CComplex2* v = g_Vallas.apValla[h][k];
            q.aiCaida[h][k] = caida ? 1 : 0;
            // A standing hurdle is stored as frame 0; only a knocked one needs its animation frame
            // to be shown again halfway through the fall.
            q.aiCuadroValla[h][k] = static_cast<int16_t>(caida && v ? v->GetFrame() : 0);
        }
    std::memcpy(frame, &q, sizeof q);
}

// The reverse of GrabaVallas: for each place it picks the model by the recorded flag, shows it and
// hides the other. apValla follows the choice, while aiVallaCaida is left as the race had it.
void PoneVallas(const uint8_t* frame) {
    CuadroVallas q;
    std::memcpy(&q, frame, sizeof q);
    EstadoVallas& g = g_Vallas;
    for (int h = 0; h < kVallas; ++h)
        for (int k = 0; k < kFilasVallas; ++k) {
            const bool caida = q.aiCaida[h][k] != 0;
            CComplex2* shown = caida ? g.apVallaCaida[h][k] : g.apVallaPie[h][k];
            CComplex2* hidden = caida ? g.apVallaPie[h][k] : g.apVallaCaida[h][k];
            if (!shown) continue;
            g.apValla[h][k] = shown;
            shown->m_bVisible = 1;
            if (hidden) hidden->m_bVisible = 0;
            // Blend and speed are cleared before the frame is set, so the model holds exactly the
            // recorded pose instead of playing on by itself between two replay frames.
            shown->m_iBlendLeft = 0;
            shown->m_fSpeed = 0.0f;
            shown->SetFrame(static_cast<float>(q.aiCuadroValla[h][k]));
        }
}

const char* Titulo(const CarreraDef& d) {
    const char* t = g_pIniIdioma ? g_pIniIdioma->get_value_char(g_iSexo ? d.szTituloMujer : d.szTitulo, "TITULO") : nullptr;
    return t ? t : "";
}

void Atrezo() {
    EstadoCarrera& c = g_Carrera;
    if (g_iMobiliarion) {
        c.apAtrezo[0] = Carrera_Modelo("conos.o3d", c.pPack);
        // The cones go back by 1000 units except in the women's race of event 3, so they are
        // shifted for the men's event 3 and for event 4 of both sexes.
        if (c.apAtrezo[0] && !(Evento3() && g_iSexo)) c.apAtrezo[0]->m_fPos[0] -= 1000.0f;
    }
    CQ7Pack figurantes("figurant.dat");
    if (g_iMobiliarion) c.apAtrezo[1] = Carrera_Modelo("puconos.o3d", &figurantes);
}

void Ayudantes() {
    EstadoCarrera& c = g_Carrera;
    // Without this setting no assistant is loaded at all. With it they are loaded even when
    // g_iFigurantes is off, but then start hidden.
    if (!g_iFigurantesPrueba) return;
    CQ7Pack figurantes("figurant.dat");
    static const char* const kAyudantes[4] = {"ayudante.o3d", "ayudant2.o3d", "ayudant3.o3d", "ayudant4.o3d"};
    for (int i = 0; i < Corredores(); ++i) {
        CComplex2* a = Carrera_Modelo(kAyudantes[platform::Rand() % 4], &figurantes);
        c.apAyudante[i] = a;
        if (a) a->m_bVisible = g_iFigurantes ? 1 : 0;
    }
}

// Loads everything in order of dependence and stops at the first failure with the result of
// Carrera_Rechaza, which Initvallas turns into its own refusal. What was loaded up to then is not
// freed here.
bool Construye() {
    EstadoCarrera& c = g_Carrera;
    const CarreraDef& d = *c.pDef;
    if (g_bRepeticion && !CarreraReplay_Lee(g_iRepeticion)) return Carrera_Rechaza("repeticion no valida");
    // A live race starts with a blank recording buffer; a replay must keep the frames just read.
    // The cast makes the product of frame count and frame size be computed in size_t rather than
    // int.
    if (!g_bRepeticion) std::memset(Carrera_Cuadro(0), 0, static_cast<size_t>(kMaxCuadrosRepe) * d.iTamCuadro);
    // The solo loop is the default; once the network match has started, it is replaced below by
    // the host's or the client's loop.
    g_pfnLoop = Loopvallas;
    g_pfnEnd = Endvallas;
    LoadBar_Create();
    if (!Carrera_AbreArchivo()) return Carrera_Rechaza("archivo de la prueba ausente");
    if (g_bRepeticion)
        Estadio_Set(g_estadio);
    else if (!g_bRed || CarreraRed_Host())
        Estadio_Choose();
    // The host picks the stadium before this call and a client picks none, so the order of the
    // stadium choice and the start of the match matters.
    if (g_bRed && !CarreraRed_Inicia(g_iPrueba)) return Carrera_Rechaza("partida en red interrumpida");
    if (g_bRed) g_pfnLoop = CarreraRed_Host() ? Loopvallas_server : Loopvallas_cliente;
    LoadBar_Progress(0.45f);
    Q7Render_SetSplitScreen(0, 0);
    if (g_iFigurantes) {
        CQ7Pack figurantes("figurant.dat");
        c.apAtrezo[2] = Carrera_Modelo("variado3.o3d", &figurantes);
    }
    if (!vallas_LoadIni()) return Carrera_Rechaza("ajustes no validos");
    Carrera_CargaSonidos();
    g_Camara.SetPosition(0.0f, 200.0f, 0.0f);
    if (!Carrera_CargaAnimaciones()) return Carrera_Rechaza("animaciones incompletas");
    CQ7Pack skins("MODELS\\SKINS.DAT");
    // All the rows are loaded, not just those with a runner, because the event 4 hurdles of row k
    // are placed along apCalle[k]. Index k holds lane k + 1, unlike the sprints, where the index
    // is the slot.
    for (int k = 0; k < kFilasVallas; ++k)
        if (!Carrera_CargaCalle(k, k + 1)) return Carrera_Rechaza("camino de calle no valido");
    for (int i = 0; i < Corredores(); ++i) {
        c.apTacos[i] = Carrera_Modelo("topes.o3d", c.pPack);
        if (!Carrera_CargaCorredor(i, &skins)) return Carrera_Rechaza("corredor no valido");
    }
    Atrezo();
    LoadBar_Progress(0.65f);
    EventSounds_LoadSpeed();
    Ayudantes();
    LoadBar_Progress(0.75f);
    // Placement reads the lane paths and moves blocks and assistants, so it comes after all three
    // have been loaded.
    for (int i = 0; i < Corredores(); ++i) Coloca(i, false);
    LoadBar_Progress(0.85f);
    if (!CargaVallas()) return Carrera_Rechaza("vallas ausentes");
    c.fTiempoFase = 0.0f;
    CarreraHud_Crea(Titulo(d));
    return true;
}

// Sets the state of a freshly loaded race and starts its presentation. A replay goes through the
// same steps and is switched out of play at the end.
void Arranca() {
    EstadoCarrera& c = g_Carrera;
    OrbitaPrimero();
    c.iModoCamara1 = c.iModoCamara2 = CamaraInicial();
    c.iPresentado = 0;
    g_iCntArrive = 0;
    Carrera_CreaRadares();
    c.iFase = FASE_PRESENTACION;
    c.bEnJuego = true;
    c.iSeguido1 = g_iJugadorActual;
    c.iSeguido2 = g_iJugador2;
    Carrera_ReiniciaVelocidades();
    // The planes come from the hurdles' headings, so this must follow CargaVallas. Event 3 needs
    // none, since its tests compare x alone.
    if (!Evento3()) vallas_PlanosVallas();
    // The time until blocks and assistants are hidden. vallas_Corriendo takes g_iTickMs off it
    // while player one runs, so with a tick of 20 it lasts 500 ticks.
    c.fTiempoAtrezo = 10000.0f;
    MuestraTacos();
    ReferenciasCamara();
    g_bPrimeraPulsacion1 = g_bPrimeraPulsacion2 = 1;
    g_bTeclaAlterna = g_bTeclaAlterna2 = 0;
    LoadBar_Progress(1.0f);
    LoadBar_Remove();
    if (!g_bRepeticion) {
        if (EnCompeticion()) {
            Carrera_Sonido(platform::Rand() % 2 ? "010103.wav" : "010104.wav");
            Carrera_Sonido("01_1.wav", true);
        } else {
            Carrera_Sonido("02_2.wav", true);
        }
    } else {
        // A replay undoes the live start: out of play, Loopvallas shows recorded frames and runs
        // the viewer, and the race display gives way to the viewer's.
        c.bEnJuego = false;
        c.bDesdeFichero = true;
        c.iCuadroRepe = 0;
        g_iCntArrive = 0;
        CarreraHud_Borra();
        Carrera_CreaVisor();
    }
}

}  // namespace

// Evenly spaced along x. For the men hurdle 0 is at -7326.55, hurdle 1 at -6412.55 and hurdle 9 at
// 8226 - 7326.55 = 899.45; for the women hurdle 9 is at 7650 - 6390.875 = 1259.125.
float vallas_X(int h) { return g_iSexo ? 850.0f * h + kVallasX0Mujeres : 914.0f * h + kVallasX0Hombres; }

float vallas_UltimaX() { return vallas_X(kVallas - 1); }

// The two events number their rows in opposite directions: lane 1 is row 7 in event 3 and row 0 in
// event 4. The placement formulas mirror z to match, so lane 1 lies at z -4034 in both. A slot out
// of range is treated as slot 0.
int vallas_Fila(int i) {
    const int lane = aiCalleDeSlot[i < 0 || i >= kMaxCorredores ? 0 : i];
    return Evento3() ? 8 - lane : lane - 1;
}

void vallas_ColocaValla400(int h, int k) {
    CComplex2* m = g_Vallas.apValla[h][k];
    if (!m) return;
    // The last two hurdles stand on the straight at fixed x, 3500 units apart, so no path is
    // walked and the model's heading stays as it was.
    if (h >= 8) {
        m->SetPosition(h == 8 ? -5195.0f : -1695.0f, 10.0f, (7 - k) * 123.0f - 4895.0f);
        return;
    }
    CPath* path = g_Carrera.apCalle[k];
    if (!path) return;
    float x, y, z;
    path->GetPoint(0, &x, &y, &z);
    m->SetPosition(x, 0.0f, z);
    int j = 0;
    // The model itself walks the lane in steps of 25 units from point 0. Hurdle 0 takes 180 steps,
    // or 4500 units, and each later one 140 more, or 3500 units, the same gap as on the straight.
    for (int step = 0; step < aiPasosValla400[h]; ++step) {
        float ax, ay, az, bx, by, bz;
        path->GetPoint(j, &ax, &ay, &az);
        path->GetPoint(j + 1, &bx, &by, &bz);
        float tx = ax, tz = az;
        // The dot product of the way to point j with the segment from j to j + 1 is zero or less
        // once point j is reached or passed; then the walk aims at the next point. On the first
        // step the model stands on point 0, so it heads for point 1 at once.
        if ((ax - m->m_fPos[0]) * (bx - ax) + (az - m->m_fPos[2]) * (bz - az) <= 0.0f) {
            j += 1;
            tx = bx;
            tz = bz;
        }
        m->TurnTo(tx, m->m_fPos[1], tz, 1.0f);
        m->Advance(25.0f);
    }
    // The walk leaves the model facing along the lane. A quarter turn sets it across, and this
    // final heading is what vallas_PlanosVallas reads. The height is raised only now, because the
    // walk kept y at 0.
    m->m_fRot[0] = m->m_fRot[2] = 0.0f;
    m->m_fRot[1] -= 1.57075f;
    m->m_fPos[1] = 10.0f;
}

void vallas_PlanosVallas() {
    EstadoVallas& g = g_Vallas;
    for (int h = 0; h < kVallas; ++h)
        for (int k = 0; k < kFilasVallas; ++k) {
            const CComplex2* v = g.apValla[h][k];
            // A missing model counts as heading 0, which gives the normal (1, 0, 0). The y part is
            // always 0, so the planes are upright and a runner's height does not affect the
            // distance to them.
            const float a = v ? v->m_fRot[1] : 0.0f;
            g.afNormalX[h][k] = std::cos(a);
            g.afNormalY[h][k] = 0.0f;
            g.afNormalZ[h][k] = std::sin(a);
        }
}

bool vallas_LoadIni() { return Carrera_LeeAjustes(false); }

bool Initvallas() {
    Start3DEngine();
    Q7_Log("screen: Initvallas\n");
    const CarreraDef* def = Carrera_Def(g_iPrueba);
    // Only definitions numbered 3 and up belong here; the sprints take 0 to 2 in Initvelocidad.
    if (!def || def->iPrueba < 3) return Init_PruebaNoDisponible();
    Carrera_Reset(def);
    auto entrada = [](int jugador) {
        if (jugador == 0)
            vallas_EntradaP1();
        else
            vallas_EntradaP2();
    };
    // These hooks are how the shared race reaches the hurdle code: input, the running state, the
    // other states, the restart, and writing and showing the hurdles' part of a replay frame.
    g_Carrera.reglas =
        ReglasCarrera{entrada, vallas_Corriendo, vallas_OtroEstado, vallas_Reinicia, GrabaVallas, PoneVallas, true};
    if (!Construye()) return Carrera_ResultadoRechazo();
    Arranca();
    if (g_bRed) CarreraRed_FinInit();
    ResyncTick();
    return true;
}

namespace {

// The same three steps, in the same order, that Loopvallas takes after moving the runners; a
// change to one list belongs in the other too.
void ExtrasVallas() {
    vallas_BarrasVelocidad();
    vallas_Caidas();
    vallas_SiguienteValla();
}

const ReglasRed kReglasRed = {CarreraRed_AceleraCpu, ExtrasVallas};

}  // namespace

bool Loopvallas_server() { return CarreraRed_Frame(kReglasRed); }

bool Loopvallas_cliente() { return CarreraRed_Frame(kReglasRed); }

void vallas_Reinicia() {
    EstadoCarrera& c = g_Carrera;
    c.iReinicios += 1;
    c.bRepeRecord = false;
    // Every lane path is thrown away and loaded anew, and this must be done before Coloca, which
    // reads the start points from the paths.
    for (int k = 0; k < kFilasVallas; ++k) {
        delete c.apCalle[k];
        c.apCalle[k] = nullptr;
        Carrera_CargaCalle(k, k + 1);
    }
    for (int i = 0; i < Corredores(); ++i) Coloca(i, true);
    Carrera_InicioEspera();
    // A restart goes straight to the walk to the blocks instead of showing the presentation again.
    c.iFase = FASE_HACIA_TACOS;
    c.fTiempoFase = 0.0f;
    c.bSegundoDisparo = false;
    OrbitaPrimero();
    c.iPresentado = 0;
    c.iModoCamara1 = c.iModoCamara2 = CamaraInicial();
    g_iCntArrive = 0;
    CarreraHud_Radares(false, false);
    Q7Render_SetSplitScreen(0, 0);
    CarreraHud_Jugadores(false);
    CarreraHud_Mensaje(-1);
    CarreraHud_Marcos(false);
    Carrera_ReiniciaVelocidades();
    g_fCrono = 0.0f;
    for (int i = 0; i < kMaxCorredores; ++i) c.abLlegado[i] = c.aiAnimFinal[i] = 0;
    c.iSeguido1 = g_iJugadorActual;
    c.iSeguido2 = g_iJugador2;
    c.bEnJuego = true;
    c.bGrabando = false;
    c.iCuadroRepe = 0;
    g_bTeclaAlterna = g_bTeclaAlterna2 = 0;
    c.fTiempoAtrezo = 10000.0f;
    MuestraTacos();
    ReferenciasCamara();
    g_bFalta = 0;
    g_bPrimeraPulsacion1 = g_bPrimeraPulsacion2 = 1;
    // Jump input stays off until vallas_Corriendo sees the player running again. The next-hurdle
    // counters return to 0 with it, or event 4 would look for hurdles further round the track.
    g_Vallas.bSaltoP1 = g_Vallas.bSaltoP2 = false;
    for (int& n : g_Vallas.aiSiguienteValla) n = 0;
    if (EnCompeticion()) {
        Carrera_ParaSonido("01020101.wav");
        Carrera_ParaSonido("01020102.wav");
        Carrera_Sonido("010105.wav");
        Carrera_Sonido("01_1.wav", true);
    }
    vallas_LoadIni();
}

bool Loopvallas() {
    EstadoCarrera& c = g_Carrera;
    // The counter is raised by player one's running, jumping and stumbling ticks, not by this
    // loop. It is cleared even when the phase does not let the computer runners speed up.
    if (c.iCntRefresco >= 15) {
        c.iCntRefresco = 0;
        if (c.bEnJuego && c.iFase >= FASE_EN_TACOS) Carrera_AceleraCpu();  // every 15 counted ticks
    }
    bool pausa = false;
    if (!Carrera_Teclas(&pausa)) return false;
    Carrera_Camaras();
    // A pause ends the frame here, before the phase, the clock and the recording, so none of them
    // moves on.
    if (pausa) return true;
    Carrera_Camaras();
    if (c.bEnJuego && !Carrera_PasoFase()) return false;
    Carrera_Reloj();
    // Play is tested again here and below, since it is shared state that may have changed since
    // the phase step was entered.
    if (c.bEnJuego && !g_bPausa) {
        Carrera_MueveLocal();
        Carrera_Agujas();
        Carrera_Decaimiento();
        vallas_BarrasVelocidad();
        vallas_Caidas();
        vallas_SiguienteValla();
    }
    if (!c.bEnJuego) {
        Carrera_PoneCuadro();
        if (!Carrera_Visor()) return false;
    } else if (c.bGrabando) {
        // Recording comes after movement, knocks and falls, so the stored frame shows the state at
        // the end of this tick.
        Carrera_GrabaCuadro();
    }
    if (EnCompeticion() && !g_bRepeticion) EventSounds_RandomCrowd();
    return true;
}

void Endvallas() { Carrera_Libera(); }
