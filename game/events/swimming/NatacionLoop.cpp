// The swimming races' frame on this computer: the race states, the clock,
// the gauges, the recording and the closing (win or lose animation, the
// won race kept as a replay, the world-record replay, the photo finish).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Marcador.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/common/EventCommon.h"
#include "game/events/swimming/Natacion.h"
#include "game/events/track/Carrera.h"
#include "game/events/track/CarreraRed.h"
#include "game/events/track/CarreraReplay.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/EventSounds.h"
#include "game/framework/services/RaceClock.h"
#include "game/framework/services/gauges/MashMeter.h"
#include "game/framework/services/gauges/Radar.h"
#include "platform/random.h"
#include "platform/test_mode.h"

namespace {

float Tick() { return static_cast<float>(g_iTickMs); }

bool EnCompeticion() { return g_iTipoCompeticion != 0; }

// Capped at kMaxCorredores, so a loop up to this count stays inside the per-slot arrays of
// g_Carrera whatever g_iNumJugadores holds.
int Nadadores() { return g_iNumJugadores < kMaxCorredores ? g_iNumJugadores : kMaxCorredores; }

// A slot outside the race gives null instead of reading past the array; callers test the result
// before using it.
CComplex2* Nadador(int i) { return i >= 0 && i < Nadadores() ? g_Carrera.apCorredor[i] : nullptr; }

// Player one alone on the screen swimming his own race.
bool UnJugador() { return !g_bSplit && !g_Carrera.iUseCpu && !g_bRed; }

// Time is added only in FASE_CARRERA, so the clock stands still after a false start and in the
// tutorial. Once player one has touched, his text takes the winner's stored result. Player two's
// text is just no longer rewritten, so it stays at his last time.
void Reloj() {
    EstadoCarrera& c = g_Carrera;
    if (c.iFase != FASE_CARRERA || g_bFalta || g_bTutorial) return;
    g_fCrono += Tick();
    const int p1 = g_iJugadorActual, p2 = g_iJugador2;
    HudCarrera& h = c.hud;
    if (c.iUseCpu || !c.abLlegado[p1])
        FormatClock(h.szTiempo1, sizeof h.szTiempo1);
    else
        std::snprintf(h.szTiempo1, sizeof h.szTiempo1, "%.31s", c.aszResultado[c.iGanador][2]);
    if (g_bSplit && p2 >= 0 && p2 < kMaxCorredores && !c.abLlegado[p2]) FormatClock(h.szTiempo2, sizeof h.szTiempo2);
}

// Index k pairs gauge, needle value and slot: 0 is player one, 1 is player two, used only on a
// split screen. The gauge floats 95 units to the side the swimmer is heading, so on the way back
// of the hundred the offset changes sign.
void Agujas() {
    EstadoCarrera& c = g_Carrera;
    const int slots[2] = {g_iJugadorActual, g_iJugador2};
    const float agujas[2] = {c.fAgujaP1, c.fAgujaP2};
    for (int k = 0; k < 2; ++k) {
        if (k == 1 && !g_bSplit) break;
        CRadar* radar = c.apRadar[k];
        CComplex2* r = Nadador(slots[k]);
        if (!radar || !r) continue;
        const bool atras = g_Natacion.bCien && g_Natacion.abVuelta[slots[k]];
        radar->SetAngle(agujas[k]);
        radar->SetBaseAngle(r->m_fRot[1] - 1.5708f);
        radar->SetPosition(r->m_fPos[0] + (atras ? -95.0f : 95.0f), r->m_fPos[1] + 280.0f, r->m_fPos[2]);
    }
}

// Loopnatacion calls it before its pause return, so the panel is kept right in paused ticks too.
void Panel() {
    const EstadoCarrera& c = g_Carrera;
    const bool visible = c.bEnJuego && c.iFase > FASE_ENTRANDO && !c.bAnimFinal && !g_bTutorial;
    g_MarcadorHud.m_bVisible = visible ? 1 : 0;
}

void FotoFinish() {
    EstadoCarrera& c = g_Carrera;
    // One shift for all: it puts the winner at x 2185 and keeps the gaps. A winner stored at 2300
    // gives dx 115, so a rival stored at 2280 stands at 2165.
    const float dx = c.aFoto[c.iGanador].fX - 2185.0f;
    for (int k = 0; k < Nadadores(); ++k) {
        CComplex2* r = Nadador(k);
        if (!r) continue;
        const FotoCorredor& f = c.aFoto[k];
        r->SetPosition(f.fX - dx, f.fY, f.fZ);
        r->SetNumAnim(static_cast<int>(f.fAnim), 0);
        r->m_iBlendLeft = 0;
        r->SetRotation(0.0f, kRumboVuelta, 0.0f);
        // In the touch animation the stored frame is not used: the winner gets frame 14 and the
        // others 12 or 13 by an even draw, so none shows as far into the touch as he does.
        if (static_cast<int>(f.fAnim) == NAT_LLEGADA)
            r->SetFrame(k == c.iGanador ? 14.0f : platform::Rand() % 10 < 5 ? 13.0f : 12.0f);
        else
            r->SetFrame(f.fCuadro);
        r->m_fSpeed = 0.0f;
    }
    c.iModoCamara1 = 48;
    c.iSeguido1 = c.iGanador;
    std::snprintf(c.hud.szAviso, sizeof c.hud.szAviso, "PHOTO-FINISH");
    if (!c.hud.pAviso) c.hud.pAviso = g_RenderList2D.AddText(308, 30, c.hud.szAviso, 1, 8);
    // From here Cierre returns at its first line, which holds the photo on the screen. The pause
    // set below also keeps natacion_Mueve and natacion_Efectos from disturbing the poses in this
    // same tick.
    c.bFotoMostrada = true;
    g_bPausa = 1;
}

void RepeRecord() {
    EstadoCarrera& c = g_Carrera;
    Carrera_RepeRecord();
    natacion_PonReproduccion();
    CarreraHud_Radares(false, false);
    std::snprintf(c.hud.szAviso, sizeof c.hud.szAviso, "NUEVO RECORD MUNDIAL");
}

// The closing (state 12); false when the race ended.
bool Cierre() {
    EstadoCarrera& c = g_Carrera;
    if (c.bFotoMostrada) return true;
    // FASE_LLEGADOS sets this to 2000, so in a solo competition race the test for 3000 below
    // already passes in the first closing tick. The other modes wait the time out.
    c.fTiempoFase -= Tick();
    const int p1 = g_iJugadorActual;
    if (UnJugador() && EnCompeticion() && c.fTiempoFase <= 3000.0f && !c.bAnimDecidida) {
        c.bAnimDecidida = true;
        c.fTiempoFase = 0.0f;
        // First place gives 0, last place 1, and places between give -1 and no animation. First is
        // tested before last, so a swimmer alone in the race counts as the winner.
        const int puesto = MiVPartida.e[p1].nPuesto;
        const int resultado = puesto == 1 ? 0 : puesto == Nadadores() ? 1 : -1;
        if (resultado >= 0 && Nadador(p1)) {
            WinLoseAnim_Start(c.pAnimLib, Nadador(p1), kNatAnimaciones, resultado, 350.0f, 345.0f, 0, 3);
            c.bAnimFinal = true;
            if (c.apRadar[0]) c.apRadar[0]->Show(false);
        }
    }
    if (c.bAnimFinal) c.iCamaraAnimFinal = WinLoseAnim_Camera(Nadador(p1));
    // With an animation running, the closing ends when its camera value reaches 0. Without one,
    // the timer decides, and it was set to 0 above, so the closing goes on in the same tick.
    const bool fin = c.bAnimFinal ? c.iCamaraAnimFinal == 0 : c.fTiempoFase <= 0.0f;
    if (!fin) return true;
    c.bAnimFinal = false;
    // bGrabado is set before the saving, so the won race is stored once although Cierre runs every
    // tick. The replay is saved before RepeRecord starts the viewer, and the return there skips
    // the photo finish in this call.
    if (EnCompeticion() && UnJugador() && !c.bGrabado && MiVPartida.e[p1].nPuesto == 1) {
        c.bGrabado = true;
        natacion_GrabaReplay();
        if (c.bRecordMundial) {
            RepeRecord();
            return true;
        }
    }
    if (EnCompeticion() && UnJugador() && c.bFotoFinish) {
        FotoFinish();
        return true;
    }
    Carrera_Sale(false);
    return false;
}

// Test mode: the frame shown, as the posed swimmers and effects record it
// again (equal to the recorded frame's sum when the replay plays alike).
void LogCuadroPuesto() {
    if (!platform::IsTestMode()) return;
    uint8_t again[sizeof(CuadroNatacion)];
    // Starting from a copy of the recorded frame leaves equal bytes wherever the capture writes
    // nothing, so the sum differs only by what was posed differently.
    std::memcpy(again, Carrera_Cuadro(g_Carrera.iCuadroRepe), sizeof again);
    Carrera_CapturaCuadro(again);
    Q7_Log("replay: frame %d of %d sum %08x\n", g_Carrera.iCuadroRepe, g_iCntFrame, Carrera_SumaCuadro(again));
}

}  // namespace

// Carries play or pause from one replay to the next: Loopnatacion writes it in each viewer frame
// and natacion_PonReproduccion sets the viewer's pause from it.
bool g_bReproduceNatacion = false;

void natacion_PonReproduccion() {
    VisorCarrera& v = g_Carrera.visor;
    v.bPausado = !g_bReproduceNatacion;
    if (v.pPausa) v.pPausa->m_bVisible = v.bPausado ? 1 : 0;
}

void natacion_Espera() {
    EstadoCarrera& c = g_Carrera;
    const bool espalda = g_Natacion.iEstilo == ESTILO_ESPALDA;
    for (int i = 0; i < Nadadores(); ++i) {
        c.aiEstado[i] = CORREDOR_ESPERA;
        // Outside backstroke each swimmer waits 2000 to 2999 ms before walking in. In backstroke
        // the wait is 0, so the first natacion_Paso moves him on. The shift of 140 is relative, so
        // the positions must be set afresh before each call.
        if (!espalda) {
            c.afTiempo[i] = 2000.0f + static_cast<float>(platform::Rand() % 1000);
            continue;
        }
        if (CComplex2* r = Nadador(i)) r->m_fPos[0] -= 140.0f;
        c.afTiempo[i] = 0.0f;
    }
}

bool Loopnatacion() {
    EstadoCarrera& c = g_Carrera;
    // Player one's steps in natacion_Paso raise this count, so speeds and strides are worked out
    // anew once in 15 counts and not in every tick.
    if (c.iCntRefresco >= 15) {
        c.iCntRefresco = 0;
        if (c.iFase > FASE_ENTRANDO) natacion_Brazada();
    }
    bool pausa = false;
    if (!Carrera_Teclas(&pausa)) return false;
    // Done before the pause return, so the cameras still answer while paused.
    Carrera_Camaras();
    Panel();
    if (pausa) return true;
    Carrera_Camaras();
    if (!c.bEnJuego) {
        Carrera_PoneCuadro();
        LogCuadroPuesto();
        const bool sigue = Carrera_Visor();
        // Stays true only while the viewer is not paused and either goes on or plays a replay from
        // a file.
        g_bReproduceNatacion = !c.visor.bPausado && (sigue || c.bDesdeFichero);
        return sigue;
    }
    // The recall of a false start can restart the race inside natacion_Paso. The loop below stops
    // as soon as the restart count changes, so the remaining slots do not step on in a race that
    // was just reset.
    const int reinicios = c.iReinicios;
    switch (c.iFase) {
    case FASE_PRESENTACION:
        Carrera_Presentacion();
        break;
    case FASE_LLEGADOS:
        RaceClock_Split();
        // Turns the last frame's index into a count: index 599 gives 600 frames.
        g_iCntFrame = static_cast<int16_t>(c.iCuadroRepe + 1);
        c.iFase = FASE_FINAL;
        c.fTiempoFase = 2000.0f;
        break;
    case FASE_FINAL:
        if (!Cierre()) return false;
        break;
    default:
        for (int i = 0; i < Nadadores() && c.iReinicios == reinicios; ++i)
            if (!natacion_Paso(i)) return false;
        break;
    }
    Reloj();
    // The pause is tested again because FotoFinish may have set it in this very tick.
    if (c.bEnJuego && !g_bPausa) {
        natacion_Mueve();
        natacion_Efectos();
    }
    if (g_bTutorial) actualiza_cuadro_texto();
    Agujas();
    Carrera_Decaimiento();
    MashMeter_Bars(0, c.hud.pBarra1, c.hud.pBarra2);
    // Recording comes after movement and effects, so the frame holds the poses of this tick. The
    // index is kept before the call, so that the log names the frame just written.
    if (c.bEnJuego && c.bGrabando && c.iFase != 0) {
        const int k = c.iCuadroRepe;
        Carrera_GrabaCuadro();
        if (platform::IsTestMode()) Q7_Log("replay: recorded frame %d sum %08x\n", k, Carrera_SumaCuadro(Carrera_Cuadro(k)));
    }
    if (EnCompeticion() && !g_bRepeticion) EventSounds_RandomCrowd();
    return true;
}

namespace {

// After the shared network movement: the swimmers' needles, panel, water
// effects and meter bars.
void ExtrasRed() {
    Panel();
    Agujas();
    natacion_Efectos();
    MashMeter_Bars(0, g_Carrera.hud.pBarra1, g_Carrera.hud.pBarra2);
}

ReglasRed Reglas() {
    ReglasRed r{natacion_Brazada, ExtrasRed};
    r.pfnPaso = natacion_Paso;
    r.pfnMueve = natacion_MueveRed;
    r.pfnReloj = Reloj;
    r.pfnEnTacos = natacion_TodosEnTacos;
    // The same 2000 ms that FASE_LLEGADOS gives the closing on one computer.
    r.fCierre = 2000.0f;
    return r;
}

const ReglasRed kReglasRed = Reglas();

}  // namespace

// Host and client run the same rules; natacion_MueveRed decides for each slot whether it is moved
// here or takes a received state.
bool Loopnatacion_server() { return CarreraRed_Frame(kReglasRed); }

bool Loopnatacion_cliente() { return CarreraRed_Frame(kReglasRed); }
