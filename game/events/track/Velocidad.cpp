// The sprints (100, 200 and 400 m): set-up, tuning, the race frame, the
// restart after a false start and the teardown, over the shared race.
#include "game/events/track/Velocidad.h"

#include <cstdio>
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
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/EventSounds.h"
#include "game/framework/services/Path.h"
#include "game/framework/services/RaceClock.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/gauges/MashMeter.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/LoadBar.h"
#include "game/framework/services/venue/Venue.h"
#include "platform/random.h"

namespace {

// The upper limit keeps loops over the slots within the race's fixed arrays, whatever number of
// players was set.
int Corredores() { return g_iNumJugadores < kMaxCorredores ? g_iNumJugadores : kMaxCorredores; }

// Returns null for any slot not in the race, which lets the camera code below try the second
// followed runner without knowing whether there is one.
CComplex2* Runner(int i) { return i >= 0 && i < Corredores() ? g_Carrera.apCorredor[i] : nullptr; }

bool EnCompeticion() { return g_iTipoCompeticion != 0; }

// Passes the current phase together with FASE_CARRERA, so the meter can tell whether the race is
// on, and the gauge that belongs to the player.
void EntradaVelocidad(int jugador) {
    EstadoCarrera& c = g_Carrera;
    if (jugador == 0)
        MashMeter_UpdateP1(c.iFase, FASE_CARRERA, c.apRadar[0]);
    else
        MashMeter_UpdateP2(c.iFase, FASE_CARRERA, c.apRadar[1]);
}

// A sprinter in state 8: the human's input and gauge, the props hidden once
// player one is away, the clock split.
void CorriendoVelocidad(int i) {
    EstadoCarrera& c = g_Carrera;
    Carrera_Entrada(i);
    Carrera_GiraAguja(i);
    // Only player one's ticks run the timer down, so it does not go faster with more runners. It
    // starts at 10000 and the props go once, on the tick that brings it to zero or below; after
    // that the first test fails.
    if (Carrera_EsJugador1(i) && c.fTiempoAtrezo > 0.0f) {
        c.fTiempoAtrezo -= static_cast<float>(g_iTickMs);
        if (c.fTiempoAtrezo <= 0.0f) Velocidad_OcultaAtrezo();
    }
    if (!g_bFalta) RaceClock_Split();
}

// The opening orbit on the runner of the lowest lane.
void OrbitaPrimero() {
    // With no runners row 1 of the table is still a valid index; Runner then gives null and no
    // orbit is started.
    const int n = Corredores() > 0 ? Corredores() : 1;
    if (CComplex2* r = Runner(aaiOrdenPresentacion[n][0]))
        OrbitCamera_Start(r->m_fPos[0], r->m_fPos[1], r->m_fPos[2], r->m_fRot[1]);
}

// Each followed runner is looked up on its own, so if one is missing its references keep their old
// values while the other pair is still updated.
void ReferenciasCamara() {
    if (CComplex2* r = Runner(g_Carrera.iSeguido1)) {
        g_fCamX = r->m_fPos[0];
        g_fCamZ = r->m_fPos[2];
    }
    if (CComplex2* r = Runner(g_Carrera.iSeguido2)) {
        g_fCam2X = r->m_fPos[0];
        g_fCam2Z = r->m_fPos[2];
    }
}

int CamaraInicial() { return g_iSexo ? g_Carrera.pDef->iCamaraMujer : g_Carrera.pDef->iCamara; }

// A tutorial has its own title. Otherwise the language file is asked, with the key chosen by sex,
// and the result is never null even without a language file or entry.
const char* Titulo(const CarreraDef& d) {
    if (g_bTutorial) return g_szTituloTutorial;
    const char* t = g_pIniIdioma ? g_pIniIdioma->get_value_char(g_iSexo ? d.szTituloMujer : d.szTitulo, "TITULO") : nullptr;
    return t ? t : "";
}

// Cones, their bases, the decoration, the assistants (figurant.dat).
void CargaAtrezo() {
    EstadoCarrera& c = g_Carrera;
    CQ7Pack figurantes("figurant.dat");
    // Cones and bases depend on one setting and the decoration on another, so entries of apAtrezo
    // can be null and their users test for it.
    if (g_iMobiliarion) {
        c.apAtrezo[0] = Carrera_Modelo("conos.o3d", c.pPack);
        c.apAtrezo[1] = Carrera_Modelo("puconos.o3d", &figurantes);
    }
    if (g_iFigurantes) {
        c.apAtrezo[2] = Carrera_Modelo("variado1.o3d", &figurantes);
        Carrera_Modelo("variado2.o3d", &figurantes);
    }
    static const char* const kAyudantes[4] = {"ayudante.o3d", "ayudant2.o3d", "ayudant3.o3d", "ayudant4.o3d"};
    // Unlike in the hurdle races, assistants are always loaded here, each a random pick of four
    // models; the setting only decides whether they can be seen.
    for (int i = 0; i < Corredores(); ++i) {
        CComplex2* a = Carrera_Modelo(kAyudantes[platform::Rand() % 4], &figurantes);
        c.apAyudante[i] = a;
        if (a) a->m_bVisible = g_iFigurantes ? 1 : 0;
    }
}

void SonidoInicio() {
    if (!EnCompeticion()) {
        Carrera_Sonido("02_2.wav", true);
        return;
    }
    Carrera_Sonido(platform::Rand() % 2 ? "010103.wav" : "010104.wav");
    Carrera_Sonido("01_1.wav", true);
}

// The order follows what each step needs, and any failure ends the set-up with the result of
// Carrera_Rechaza. Initvelocidad then leaves without calling Arranca.
bool Construye() {
    EstadoCarrera& c = g_Carrera;
    const CarreraDef& d = *c.pDef;
    if (g_bRepeticion && !CarreraReplay_Lee(g_iRepeticion)) return Carrera_Rechaza("repeticion no valida");
    // Blanks the whole recording for a live race. For a replay the same buffer must be left alone,
    // as it was filled by the line above.
    if (!g_bRepeticion) std::memset(Carrera_Cuadro(0), 0, static_cast<size_t>(kMaxCuadrosRepe) * d.iTamCuadro);
    LoadBar_Create();
    if (g_bTutorial) prepara_cuadro_texto("VELOCIDAD");
    if (!Carrera_AbreArchivo()) return Carrera_Rechaza("archivo de la prueba ausente");
    if (g_bSplit) Q7Render_SetSplitScreen(0, 0);
    if (g_bRepeticion)
        Estadio_Set(g_estadio);
    else if (!g_bRed || CarreraRed_Host())
        Estadio_Choose();
    if (g_bRed && !CarreraRed_Inicia(g_iPrueba)) return Carrera_Rechaza("partida en red interrumpida");
    LoadBar_Progress(0.45f);
    EventSounds_LoadSpeed();
    // The network role decides the frame function. Three cases: alone or replay, host, client; all
    // of them share one end function.
    g_pfnLoop = !g_bRed ? Loopvelocidad : CarreraRed_Host() ? Loopvelocidad_server : Loopvelocidad_cliente;
    g_pfnEnd = Endvelocidad;
    if (!velocidad_LoadIni()) return Carrera_Rechaza("ajustes no validos");
    Carrera_CargaSonidos();
    g_Camara.SetPosition(0.0f, 200.0f, 0.0f);
    g_Camara2.SetPosition(0.0f, 200.0f, 0.0f);
    if (!Carrera_CargaAnimaciones()) return Carrera_Rechaza("animaciones incompletas");
    CQ7Pack skins("MODELS\\SKINS.DAT");
    // Here the path index is the slot and aiCalleDeSlot gives its lane, so only lanes with a
    // runner are loaded. Carrera_Reinicia relies on the same indexing.
    for (int i = 0; i < Corredores(); ++i)
        if (!Carrera_CargaCalle(i, aiCalleDeSlot[i])) return Carrera_Rechaza("camino de calle no valido");
    for (int i = 0; i < Corredores(); ++i) {
        c.apTacos[i] = Carrera_Modelo("topes.o3d", c.pPack);
        if (!Carrera_CargaCorredor(i, &skins)) return Carrera_Rechaza("corredor no valido");
    }
    LoadBar_Progress(0.6f);
    CargaAtrezo();
    // Placing comes last because runners, blocks, assistants and lanes must exist by then.
    for (int i = 0; i < Corredores(); ++i) Carrera_ColocaCorredor(i, false);
    LoadBar_Progress(0.75f);
    CarreraHud_Crea(Titulo(d));
    return true;
}

// Puts a loaded race into its first phase, then hands over to the viewer if it is a replay.
void Arranca() {
    EstadoCarrera& c = g_Carrera;
    // One movement step is made before the orbit is started, because the orbit takes the runner's
    // position and heading at that moment.
    Carrera_MueveLocal();
    OrbitaPrimero();
    c.iPresentado = 0;
    c.iModoCamara1 = c.iModoCamara2 = CamaraInicial();
    g_iCntArrive = 0;
    Carrera_CreaRadares();
    c.fTiempoAtrezo = 10000.0f;
    Carrera_ReiniciaVelocidades();
    c.iSeguido1 = g_iJugadorActual;
    c.iSeguido2 = g_iJugador2;
    c.bEnJuego = true;
    c.iCuadroRepe = 0;
    // Competitions and network races open with the presentation. A practice race goes straight to
    // the walk to the blocks, so it must start the waiting state itself and take away the
    // presentation's texts, panel and flag.
    if (EnCompeticion() || g_bRed) {
        c.iFase = FASE_PRESENTACION;
    } else {
        c.iFase = FASE_HACIA_TACOS;
        Carrera_InicioEspera();
        g_RenderList2D.DeleteText(&c.hud.pPresNombre);
        g_RenderList2D.DeleteText(&c.hud.pPresLinea);
        if (c.hud.pPresPanel) c.hud.pPresPanel->m_bVisible = 0;
        if (c.hud.pPresBandera) c.hud.pPresBandera->m_bVisible = 0;
    }
    LoadBar_Progress(1.0f);
    LoadBar_Remove();
    g_bFalta = 0;
    // The assignment inside the test is intended: the model is kept in apAtrezo[3] and, if it
    // loaded, starts hidden.
    if ((c.apAtrezo[3] = Carrera_Modelo("radar_m2.o3d", g_pDataDat))) c.apAtrezo[3]->m_bVisible = 0;
    g_bPrimeraPulsacion1 = g_bPrimeraPulsacion2 = 1;
    g_bTeclaAlterna = g_bTeclaAlterna2 = 0;
    reinicia_cuadro_texto();
    if (!g_bRepeticion) SonidoInicio();
    // The state set above is that of a live race; a replay turns play off, goes back to frame 0
    // and swaps the race display for the viewer.
    if (g_bRepeticion) {
        c.bEnJuego = false;
        c.bDesdeFichero = true;
        c.iCuadroRepe = 0;
        g_iCntArrive = 0;
        CarreraHud_Borra();
        Carrera_CreaVisor();
    }
    ReferenciasCamara();
}

}  // namespace

// Hides blocks, assistants and the first two props, the cones and their bases. The other entries
// of apAtrezo are not touched. Carrera_Reinicia shows the blocks again.
void Velocidad_OcultaAtrezo() {
    EstadoCarrera& c = g_Carrera;
    for (int i = 0; i < kMaxCorredores; ++i) {
        if (c.apTacos[i]) c.apTacos[i]->m_bVisible = 0;
        if (c.apAyudante[i]) c.apAyudante[i]->m_bVisible = 0;
    }
    for (int k = 0; k < 2; ++k)
        if (c.apAtrezo[k]) c.apAtrezo[k]->m_bVisible = 0;
}

// The flag is the one difference from the hurdles' tuning, which passes false to the same reader.
bool velocidad_LoadIni() { return Carrera_LeeAjustes(true); }

bool Initvelocidad() {
    Start3DEngine();
    Q7_Log("screen: Initvelocidad\n");
    const CarreraDef* def = Carrera_Def(g_iPrueba);
    // Events 0, 1 and 2 are accepted; higher numbers belong to the hurdles and are answered as not
    // available.
    if (!def || def->iPrueba > 2) return Init_PruebaNoDisponible();
    Carrera_Reset(def);
    // The sprints leave three hooks null: they have no states of their own beyond running and
    // nothing to add to a replay frame. The shared race therefore has to test these before calling
    // them.
    g_Carrera.reglas = ReglasCarrera{EntradaVelocidad, CorriendoVelocidad, nullptr, Carrera_Reinicia, nullptr, nullptr, false};
    if (!Construye()) return Carrera_ResultadoRechazo();
    Arranca();
    if (g_bRed) CarreraRed_FinInit();
    ResyncTick();
    return true;
}

namespace {

// The one extra step of a sprint's network frame; the solo loop makes the same call itself.
void ExtrasVelocidad() { MashMeter_Bars(0, g_Carrera.hud.pBarra1, g_Carrera.hud.pBarra2); }

const ReglasRed kReglasRed = {CarreraRed_AceleraCpu, ExtrasVelocidad};

}  // namespace

bool Loopvelocidad_server() { return CarreraRed_Frame(kReglasRed); }

bool Loopvelocidad_cliente() { return CarreraRed_Frame(kReglasRed); }

void Carrera_Reinicia() {
    EstadoCarrera& c = g_Carrera;
    const CarreraDef& d = *c.pDef;
    c.iReinicios += 1;
    c.fTiempoAtrezo = 10000.0f;
    // The old path is deleted and the pointer cleared before loading, so nothing keeps pointing to
    // freed memory if the load fails. All lanes are renewed first, since the placing in the next
    // loop depends on them.
    for (int i = 0; i < Corredores(); ++i) {
        delete c.apCalle[i];
        c.apCalle[i] = nullptr;
        Carrera_CargaCalle(i, aiCalleDeSlot[i]);
    }
    for (int i = 0; i < Corredores(); ++i) {
        Carrera_ColocaCorredor(i, true);
        Corredor_PonVelAnim(i, 1.0f);
        if (c.apTacos[i]) c.apTacos[i]->m_bVisible = 1;
    }
    Carrera_InicioEspera();
    // The presentation is not repeated: runners go straight to the blocks, with phase time, race
    // clock and arrival count back at zero.
    c.iFase = FASE_HACIA_TACOS;
    c.fTiempoFase = 0.0f;
    OrbitaPrimero();
    c.iPresentado = 0;
    c.iModoCamara1 = c.iModoCamara2 = d.iPrueba >= 0 ? CamaraInicial() : 1;
    g_iCntArrive = 0;
    CarreraHud_Radares(false, false);
    // The single view returns for the walk to the blocks, along with hidden gauges, names, message
    // and frames.
    Q7Render_SetSplitScreen(0, 0);
    CarreraHud_Jugadores(false);
    CarreraHud_Mensaje(-1);
    CarreraHud_Marcos(false);
    Match_ClearSignals();
    Carrera_ReiniciaVelocidades();
    g_fCrono = 0.0f;
    c.iSeguido1 = g_iJugadorActual;
    c.iSeguido2 = g_iJugador2;
    // Runs over kMaxCorredores rather than the present runners, so no arrival or final animation
    // is left over in an unused slot.
    for (int i = 0; i < kMaxCorredores; ++i) c.abLlegado[i] = c.aiAnimFinal[i] = 0;
    c.bEnJuego = true;
    // Recording stops and the frame index returns to 0, so the next recording overwrites the
    // abandoned start.
    c.bGrabando = false;
    c.iCuadroRepe = 0;
    c.bSegundoDisparo = false;
    g_bTeclaAlterna = g_bTeclaAlterna2 = 0;
    // Clearing the false start lets the clock splits in CorriendoVelocidad run again.
    g_bFalta = 0;
    c.fAgujaP1 = c.fAgujaP2 = 0.0f;
    g_bPrimeraPulsacion1 = g_bPrimeraPulsacion2 = 1;
    // Must come after the followed slots were reset and the runners moved back, or the cameras
    // would refer to places from the abandoned race.
    ReferenciasCamara();
    ResyncTick();
    // The two warning sounds are stopped before the restart sounds begin, so they do not overlap.
    // Outside a competition the restart makes no sound here.
    if (EnCompeticion()) {
        Carrera_ParaSonido("01020101.wav");
        Carrera_ParaSonido("01020102.wav");
        Carrera_Sonido("010105.wav");
        Carrera_Sonido("01_1.wav", true);
    }
}

bool Loopvelocidad() {
    EstadoCarrera& c = g_Carrera;
    // Computer runners speed up on every frame from the blocks phase on; the hurdle loop does this
    // only once per 15 counted ticks.
    if (c.bEnJuego && c.iFase >= FASE_EN_TACOS) Carrera_AceleraCpu();
    bool pausa = false;
    if (!Carrera_Teclas(&pausa)) return false;
    Carrera_Camaras();
    // While paused the cameras have still been run once, but the phase, the clock and the runners
    // stay where they are.
    if (pausa) return true;
    Carrera_Camaras();
    // Out of play, in a replay, the frame only shows a recorded picture and the viewer decides
    // whether the loop goes on; phase, clock and sounds are skipped.
    if (!c.bEnJuego) {
        Carrera_PoneCuadro();
        return Carrera_Visor();
    }
    if (!Carrera_PasoFase()) return false;
    Carrera_Reloj();
    // Play is checked again, as the shared state may have changed during the phase step. A pause
    // stops the runners but not the needles and the decay below.
    if (c.bEnJuego && !g_bPausa) Carrera_MueveLocal();
    if (g_bTutorial) actualiza_cuadro_texto();
    Carrera_Agujas();
    Carrera_Decaimiento();
    MashMeter_Bars(0, c.hud.pBarra1, c.hud.pBarra2);
    // The frame is stored after the runners have moved, so the replay shows the positions this
    // tick ended with.
    if (c.bEnJuego && c.bGrabando) Carrera_GrabaCuadro();
    if (EnCompeticion() && !g_bRepeticion) EventSounds_RandomCrowd();
    return true;
}

void Endvelocidad() { Carrera_Libera(); }
