// The network frame every race shares: set-up, send cadence, phase steps,
// tagged barriers, abort, finish booking and the race handlers' checks.
#include "game/events/track/CarreraRed.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/track/Carrera.h"
#include "game/events/track/CarreraCarga.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"
#include "game/framework/net/NetSession.h"
#include "game/framework/services/RaceClock.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/venue/Venue.h"

namespace {

// Runs a network race on each machine, from the set-up exchange to the exit. CarreraRed_Inicia
// must succeed first; after that CarreraRed_Frame does one tick at a time: abort checks, state
// sending, signals, the phase step, then clock and movement. The host decides each start step once
// all slots have reached it and signals it, and clients repeat the step when the signal arrives.
// Both sides meet in a tagged barrier after each start step, so they must pass the same barriers
// in the same order. Progress lives in g_Carrera and g_CarreraRed, which the message handlers also
// write while a wait is running.
constexpr int kKeyEscape = 1;
// Ordinary barriers use steps 1 to 254, so this value cannot match one of them.
constexpr int32_t kPasoAborto = 0xFF;

// The barrier being waited for.
int32_t g_iEtiqueta = 0;
// Kept beside the tag because NetWait is given BarreraPasada, which takes no arguments.
bool g_bBarreraAborto = false;

// The running race's own steps (CarreraRed_Frame).
const ReglasRed kSinReglas = {};
// Points at the caller's rules from each CarreraRed_Frame on; the empty set before that makes it
// valid to read at any time.
const ReglasRed* g_pReglas = &kSinReglas;

void Andando() {
    if (g_pReglas->pfnAndando)
        g_pReglas->pfnAndando();
    else
        Carrera_TodosAndando();
}

void EnTacos() {
    if (g_pReglas->pfnEnTacos)
        g_pReglas->pfnEnTacos();
    else
        Carrera_TodosEnTacos();
}

float Tick() { return static_cast<float>(g_iTickMs); }

// Clamped to 0..kMaxCorredores because the result bounds loops over per-slot arrays.
int Corredores() { return g_iNumJugadores < kMaxCorredores ? (g_iNumJugadores < 0 ? 0 : g_iNumJugadores) : kMaxCorredores; }

int Humanos() { return g_iNumHum < 1 ? 1 : g_iNumHum > 8 ? 8 : g_iNumHum; }

bool EnCompeticion() { return g_iTipoCompeticion != 0; }

// Barrier arrivals: one per sender and tag, counted by the session.
bool BarreraPasada() {
    // Without a session there is nobody to wait for, so the wait ends instead of hanging.
    if (!g_pRed) return true;
    // The abort's own barrier is normally entered with juego_abortado already set; without the
    // first test it would end at once and wait for nobody.
    if (!g_bBarreraAborto && juego_abortado) return true;  // 10 ends any barrier
    return g_pRed->TakeTagged(MSG_LLEGADA, g_iEtiqueta, Humanos());
}

bool Barrera(bool aborto) {
    RedCarrera& r = g_CarreraRed;
    if (!g_pRed) return false;
    // The counter only matches across machines if each one passes the same barriers. Race 3, first
    // barrier: the counter becomes 1, the step is 2 and the tag is 3 * 256 + 2 = 770; the abort
    // tag of that race is 1023. After 254 barriers the steps repeat.
    const int32_t paso = aborto ? kPasoAborto : (++r.iBarrera % 254) + 1;
    g_iEtiqueta = (r.iCarrera & 0xFFFFFF) << 8 | paso;
    g_bBarreraAborto = aborto;
    MatchHeader h = {MSG_LLEGADA, 0, g_iEtiqueta};
    // This machine is one of the Humanos() arrivals BarreraPasada asks for, so it books its own
    // before waiting.
    g_pRed->CountTagged(MSG_LLEGADA, g_iEtiqueta, g_pRed->m_iLocalSlot);
    g_pRed->SendToAll(0, NET_SEND_GUARANTEED, &h, sizeof h);
    return NetWait(BarreraPasada);
}

// Also true on an abort, so the caller has to test juego_abortado again after the wait.
bool SalidaRecibida() { return g_bEsperaSalida == 0 || juego_abortado; }

// Message 3 from the host's state (its draw comes after).
void EnviaPreparacion() {
    EstadoCarrera& c = g_Carrera;
    MsgPreparaCarrera m;
    // Slots without an athlete, and any padding, go out as zeros, since the struct is sent as raw
    // bytes.
    memset(&m, 0, sizeof m);
    m.h.type = MSG_PREPARA_CARRERA;
    for (int i = 0; i < 8; ++i)
        if (g_pJugadores[i]) m.atletas[i] = *g_pJugadores[i];
    m.sexo = g_iSexo;
    m.competidores = g_iNumJugadores;
    m.estadio = g_estadio;
    for (int i = 0; i < 8; ++i) {
        m.velocidad[i] = c.afVelMax[i];
        m.impulso[i] = c.afImpulsoBase[i];
        m.reaccion[i] = c.afReaccion[i];
    }
    if (g_pRed) g_pRed->SendToAll(0, NET_SEND_GUARANTEED, &m, sizeof m);
}

// The client's own finish to the host: its time parts and its reaction.
void EnviaLlegada(int i) {
    EstadoCarrera& c = g_Carrera;
    MsgTiempo m;
    memset(&m, 0, sizeof m);
    m.h.type = MSG_TIEMPO;
    const float reaccion = MiVPartida.e[i].fReaccion;
    // The float's bits travel in the header's spare field; TomaLlegada copies them back the same
    // way, so both ends must change together.
    memcpy(&m.h.unused, &reaccion, sizeof reaccion);
    m.slot = i;
    m.minutos = c.aiLlegadaMin[i];
    m.segundos = c.aiLlegadaSeg[i];
    m.centesimas = c.aiLlegadaCent[i];
    m.milesimas = c.aiLlegadaDiezmil[i];
    if (g_pRed) g_pRed->SendToServer(NET_SEND_GUARANTEED, &m, sizeof m);
}

// The end of a race that every runner finished (or the host ended).
bool Acaba() {
    // Receivers set g_bFinCarreraRed on this message, which lets their final phase end before
    // their own timer does.
    env_mensaje(MSG_FIN_CARRERA);
    if (CarreraRed_Host()) {
        // Places must be settled before the results go out, because clients overwrite theirs with
        // what they receive.
        CarreraRed_OrdenaPuestos();
        env_resultados_carrera();
    }
    CarreraRed_Barrera();
    Carrera_Sale(juego_abortado != 0);
    return false;
}

// An abort: 10 once from whoever pressed Escape, the abort's barrier, out.
bool Abandona() {
    // Every machine that sees the abort comes through here, so the shared abort tag brings them
    // together before they leave.
    Barrera(true);
    juego_abortado = 1;
    Carrera_Sale(true);
    return false;
}

// Slots of all machines count, so one runner short of the step holds the host's phase back. With
// no runners it is true at once.
bool Todos(int paso) {
    for (int i = 0; i < Corredores(); ++i)
        if (g_CarreraRed.aiPaso[i] < paso) return false;
    return true;
}

// All set: the gauge, 2000 ms to the gun, this machine's runners waiting.
void Listos() {
    EstadoCarrera& c = g_Carrera;
    const bool gauge = g_iControl == 0 && !c.iUseCpu;
    CarreraHud_Radares(gauge, false);
    c.fTiempoFase = 2000.0f;
    c.iFase = FASE_LISTOS;
    // Network finishes take their place from this counter, so it has to be zero before the gun.
    g_iCntArrive = 0;
    for (int i = 0; i < Corredores(); ++i) {
        if (!CarreraRed_Conduce(i)) continue;
        c.aiEstado[i] = CORREDOR_LISTO;
        // A reaction of 150 gives 2150, which is 150 beyond the 2000 that the phase countdown
        // starts from.
        c.afTiempo[i] = c.afReaccion[i] + 2000.0f;
    }
}

void Disparo() {
    EstadoCarrera& c = g_Carrera;
    // Set before the callers' barrier, so a message handled during that wait already finds the
    // race as started.
    c.iFase = FASE_CARRERA;
    Q7_Log("race: gun after %d drawn frames\n", static_cast<int>(g_iFramesDrawn));
    const int p1 = g_iJugadorActual;
    if (!c.iUseCpu && p1 >= 0 && p1 < kMaxCorredores) c.afTiempo[p1] = 2000.0f;
    CarreraHud_Mensaje(2);
    if (EnCompeticion()) {
        Carrera_ParaSonido("01_1.wav");
        Carrera_Sonido("02_2.wav", true);
    }
    if (g_pReglas->pfnDisparo) g_pReglas->pfnDisparo();
}

bool Presentacion() {
    EstadoCarrera& c = g_Carrera;
    const int n = Corredores();
    CarreraHud_Radares(false, false);
    bool fin = false;
    const bool host = CarreraRed_Host();
    // The host times the presentation; a client does so only when the race's rules ask for it, and
    // otherwise moves on with signal 50.
    if (host || g_pReglas->bPresentacionPropia) {
        g_abSenales[50] = 0;
        c.fTiempoFase += Tick();
        if (c.fTiempoFase >= 5000.0f) {
            c.fTiempoFase = 0.0f;
            Carrera_PresentaSiguiente();
            if (host) env_senal(50, 99);
            // With 8 runners this becomes true when iPresentado reads 9 or more after the step.
            fin = c.iPresentado >= n + 1;
        } else {
            OrbitCamera_Update();
        }
    } else if (g_abSenales[50]) {
        g_abSenales[50] = 0;
        Carrera_PresentaSiguiente();
    } else {
        OrbitCamera_Update();
    }
    if (Carrera_CortaPresentacion()) fin = true;
    // Sent only when this machine ended the presentation itself; one ended by another's signal 2,
    // tested next, does not send it again.
    if (fin) env_senal(2, 99);
    if (g_abSenales[2]) fin = true;
    if (!fin) return true;
    // Steps reached stay: a client's step cannot come before this barrier.
    Carrera_FinPresentacion();
    if (g_pReglas->pfnFinPresentacion) g_pReglas->pfnFinPresentacion();
    CarreraRed_Barrera();
    // Cleared after the barrier, so a signal raised by the time it ends does not linger into later
    // phases.
    g_abSenales[2] = g_abSenales[50] = 0;
    return true;
}

void PasosHost() {
    EstadoCarrera& c = g_Carrera;
    // At most one phase is advanced per tick, each behind its own condition.
    switch (c.iFase) {
    case FASE_HACIA_TACOS:
        if (!Todos(1)) break;
        c.iFase = FASE_ENTRANDO;
        // The signal has to precede the barrier: a client enters this barrier only on seeing it,
        // so the reverse order would leave both sides waiting.
        env_senal(3, 99);
        CarreraRed_Barrera();
        Andando();
        break;
    case FASE_ENTRANDO:
        if (!Todos(2)) break;
        c.iFase = FASE_EN_TACOS;
        env_senal(4, 99);
        CarreraRed_Barrera();
        EnTacos();
        break;
    case FASE_EN_TACOS:
        if (!Todos(3)) break;
        Listos();
        env_senal(6, 99);
        CarreraRed_Barrera();
        break;
    case FASE_LISTOS:
        // Only the host counts down to the gun; clients wait for signal 13. With 16 ms ticks the
        // 2000 ms take 125 ticks.
        c.fTiempoFase -= Tick();
        if (c.fTiempoFase > 0.0f) break;
        Disparo();
        env_senal(13, 99);
        CarreraRed_Barrera();
        Carrera_Pistola();
        break;
    default:
        break;
    }
}

// A client follows the host's signals in order; each is followed by the
// barrier.
void PasosCliente() {
    EstadoCarrera& c = g_Carrera;
    uint8_t* s = g_abSenales;
    if (s[3]) {
        s[3] = 0;
        // A repeated or late signal is cleared without entering a barrier, which would otherwise
        // put this client's barrier count ahead of the others'.
        if (c.iFase < FASE_ENTRANDO) {
            CarreraRed_Barrera();
            Andando();
        }
    }
    if (s[4]) {
        s[4] = 0;
        if (c.iFase < FASE_EN_TACOS) {
            CarreraRed_Barrera();
            EnTacos();
        }
    }
    if (s[6]) {
        s[6] = 0;
        if (c.iFase < FASE_LISTOS) {
            Listos();
            CarreraRed_Barrera();
        }
    }
    if (s[13]) {
        s[13] = 0;
        // Stricter than the tests above: the gun counts only after signal 6 has brought this
        // client to FASE_LISTOS.
        if (c.iFase == FASE_LISTOS) {
            Disparo();
            CarreraRed_Barrera();
            Carrera_Pistola();
        }
    }
    if (s[11]) {
        s[11] = 0;
        if (c.iFase == FASE_CARRERA) {
            c.fTiempoFase = 5000.0f;
            c.iFase = FASE_LLEGADOS;
        }
    }
}

// Phases; false when the race ended.
bool PasoFase() {
    EstadoCarrera& c = g_Carrera;
    switch (c.iFase) {
    case FASE_PRESENTACION: return Presentacion();
    case FASE_LLEGADOS:
        // Sent once per race; the flag also decides whether the host accepts a race-over message
        // from a client.
        if (CarreraRed_Host() && !g_CarreraRed.bSenal11) {
            g_CarreraRed.bSenal11 = true;
            env_senal(11, 99);
        }
        RaceClock_Split();
        g_iCntFrame = static_cast<int16_t>(c.iCuadroRepe + 1);
        c.fTiempoFase = g_pReglas->fCierre;
        // FASE_LLEGADOS lasts a single tick; the wait happens in FASE_FINAL, 6000 ms by default.
        c.iFase = FASE_FINAL;
        if (CarreraRed_Host()) env_senal(12, 99);
        return true;
    case FASE_FINAL:
        c.fTiempoFase -= Tick();
        if (c.fTiempoFase > 0.0f && !g_bFinCarreraRed) return true;
        return Acaba();
    default: break;
    }
    for (int i = 0; i < Corredores(); ++i) {
        if (!CarreraRed_Conduce(i)) continue;
        if (!(g_pReglas->pfnPaso ? g_pReglas->pfnPaso(i) : Carrera_PasoSalida(i))) return false;
    }
    if (CarreraRed_Host())
        PasosHost();
    else
        PasosCliente();
    return true;
}

void Mueve() {
    for (int i = 0; i < Corredores(); ++i) {
        // Runners driven elsewhere are not simulated here; they take the state queued for them by
        // the handlers.
        if (CarreraRed_Conduce(i)) {
            Carrera_MueveCorredor(i);
        } else {
            Corredor_PonVelAnim(i, 0.0f);
            aplica_estado_remoto(i);
        }
    }
}

// The movement; a client's own finish in it goes to the host (11).
void MueveYReserva() {
    EstadoCarrera& c = g_Carrera;
    const int p1 = g_iJugadorActual;
    const bool propio = p1 >= 0 && p1 < kMaxCorredores && !CarreraRed_Host();
    // Read before the movement so that only the change from not finished to finished sends the
    // message, once per race.
    const bool antes = propio && c.abLlegado[p1];
    if (g_pReglas->pfnMueve)
        g_pReglas->pfnMueve();
    else
        Mueve();
    if (propio && !antes && c.abLlegado[p1]) EnviaLlegada(p1);
}

}  // namespace

void CarreraRed_OrdenaPuestos() {
    EstadoCarrera& c = g_Carrera;
    const int n = Corredores();
    int llegados[kMaxCorredores], puestos[kMaxCorredores], k = 0;
    for (int i = 0; i < n; ++i) {
        const CountryRecord& rec = MiVPartida.e[i];
        // Runners without a sound time keep their place. Leaving out NaN also keeps the comparison
        // valid for the sort.
        if (c.abLlegado[i] && std::isfinite(rec.fResultado) && rec.fResultado > 0.0f) {
            llegados[k] = i;
            puestos[k++] = rec.nPuesto;
        }
    }
    const auto antes = [](int a, int b) {
        const CountryRecord &ra = MiVPartida.e[a], &rb = MiVPartida.e[b];
        return ra.fResultado != rb.fResultado ? ra.fResultado < rb.fResultado : ra.nPuesto < rb.nPuesto;
    };
    std::stable_sort(llegados, llegados + k, antes);
    // The finishers' places are only redistributed. Slot 0 with 105000 holds place 1 and slot 2
    // with 104000 holds place 2: the slots sort to 2, 0 and the places to 1, 2, so slot 2 gets 1
    // and slot 0 gets 2.
    std::stable_sort(puestos, puestos + k);
    for (int j = 0; j < k; ++j) {
        const int i = llegados[j];
        if (MiVPartida.e[i].nPuesto == puestos[j]) continue;
        MiVPartida.e[i].nPuesto = puestos[j];
        Carrera_TextosResultado(i);
    }
}

bool CarreraRed_Barrera() { return Barrera(false); }

bool CarreraRed_Inicia(int event) {
    RedCarrera& r = g_CarreraRed;
    r = RedCarrera{};
    r.iCiclo = 2;
    if (!g_pRed) {
        juego_abortado = 1;
        return false;
    }
    // Each machine counts races for itself, and the barrier tags match only while these counts
    // agree.
    r.iCarrera = ++g_pRed->m_iMatchRaces;
    // For race 3 this drops tags below 768: leftovers of earlier races go, while arrivals already
    // in for this race stay.
    g_pRed->DropTagsBelow(MSG_LLEGADA, (r.iCarrera & 0xFFFFFF) << 8);
    inicia_colas();
    memset(g_abSenales, 0, sizeof g_abSenales);
    memset(g_aiSenales, 0, sizeof g_aiSenales);
    pon_funcion_receptora(nullptr, event);
    g_bPausa = 0;
    g_bFinCarreraRed = 0;
    const bool host = CarreraRed_Host();
    // Must be set before the barrier, because TomaPreparacion refuses the set-up while this is 0
    // and the host may send it as soon as the barrier opens.
    g_bEsperaSalida = host ? 0 : 1;
    // The barrier comes after the handler is installed, so the host does not send the set-up to a
    // machine that cannot take it yet. The abort flag is tested again because an abort also ends
    // the wait as passed.
    if (juego_abortado || !CarreraRed_Barrera() || juego_abortado) return false;
    if (host) {
        // The set-up goes before the go: a client ignores a go while it has no set-up.
        EnviaPreparacion();
        env_mensaje(MSG_SALIDA);
    } else {
        if (!NetWait(SalidaRecibida) || juego_abortado) return false;
        Estadio_Set(g_estadio);
        g_iNumJugadores = CarreraRed_Competidores();
        // These pointers refer to the static table the set-up message filled; the next accepted
        // set-up overwrites it.
        for (int i = 0; i < 8; ++i) g_pJugadores[i] = CarreraRed_Atleta(i);
    }
    r.bIniciada = true;
    Q7_Log("race: network %s, slot %d of %d humans, %d runners\n", host ? "host" : "client", g_iJugadorActual,
           g_iNumHum, g_iNumJugadores);
    return true;
}

void CarreraRed_FinInit() { Match_ResetEasing(); }

void CarreraRed_Rechazo() {
    RedCarrera& r = g_CarreraRed;
    // Before the network step has passed, or after a 10 was sent, this does nothing at all.
    if (!g_bRed || !r.bIniciada || r.bAbortoEnviado) return;
    r.bAbortoEnviado = true;
    juego_abortado = 1;
    env_mensaje(MSG_ABORTA_CARRERA);
}

void CarreraRed_Paso(int i, int paso) {
    RedCarrera& r = g_CarreraRed;
    // Steps only rise, so repeated calls neither lower the step nor signal it again.
    if (i < 0 || i >= kMaxCorredores || paso <= r.aiPaso[i]) return;
    r.aiPaso[i] = paso;
    // Step 2 goes out as signal 52. The host needs no signal for its own runners, as it reads
    // aiPaso directly.
    if (!CarreraRed_Host() && i == g_iJugadorActual) env_senal(50 + paso, 0);
}

void CarreraRed_AceleraCpu() {
    EstadoCarrera& c = g_Carrera;
    const bool host = CarreraRed_Host();
    for (int i = 0; i < Corredores(); ++i) {
        if (!CarreraRed_Conduce(i)) continue;
        // False on a client, which therefore only rescales its runner below.
        const bool cpu = host && (!g_aiHumano[i] || (c.iUseCpu && i == g_iJugadorActual));
        if (cpu) {
            float v = g_afVelocidad[i] + c.afImpulso[i];
            // Speed 9.8 with impulse 0.5 would be 10.3; with a maximum of 10 it stays at 10.
            if (v > c.afVelMax[i]) v = c.afVelMax[i];
            g_afVelocidad[i] = Carrera_NoNegativo(v);
        }
        Corredor_Escala(i, g_afVelocidad[i]);
    }
}

bool CarreraRed_Frame(const ReglasRed& reglas) {
    EstadoCarrera& c = g_Carrera;
    RedCarrera& r = g_CarreraRed;
    g_pReglas = &reglas;
    if (NetWaitBroken()) juego_abortado = 1;  // a human left or the host is gone
    if (Key_Pressed(kKeyEscape) && !juego_abortado) {
        juego_abortado = 1;
        // Marks the 10 as sent, so a later CarreraRed_Rechazo stays quiet.
        r.bAbortoEnviado = true;
        env_mensaje(MSG_ABORTA_CARRERA);
    }
    // Tested before anything else moves, so an abort raised by a handler also leaves through the
    // abort barrier.
    if (juego_abortado) return Abandona();
    const int p1 = g_iJugadorActual;
    // The increment stands last in the condition, so ticks count only while player one is running.
    if (p1 >= 0 && p1 < kMaxCorredores && c.aiEstado[p1] >= CORREDOR_SALIENDO && ++r.iRefresco >= 15) {
        r.iRefresco = 0;
        if (c.iFase >= FASE_EN_TACOS && reglas.pfnAcelera) reglas.pfnAcelera();
    }
    Carrera_TeclasCamara();
    Carrera_Camaras();
    // A pause stops phases, clock and movement, but aborts are still seen above and a race-over
    // message can still end the race.
    if (g_bPausa) return g_bFinCarreraRed ? Acaba() : true;
    if (c.bEnJuego) {
        // From 2 the counter falls to 1 and 0 and the third tick sends, so states go out every
        // third tick in play.
        if (r.iCiclo == 0) {
            if (reglas.pfnEstados)
                reglas.pfnEstados();
            else if (CarreraRed_Host())
                env_estado_todos();
            else
                env_estado_jugador();
            r.iCiclo = 2;
        } else {
            r.iCiclo -= 1;
        }
    }
    // Must run before PasoFase, which reads the signal flags in this same tick.
    procesa_senales();
    if (!PasoFase()) return false;
    if (juego_abortado) return true;  // a barrier broke: out next tick
    if (reglas.pfnReloj)
        reglas.pfnReloj();
    else
        Carrera_Reloj();
    MueveYReserva();
    Carrera_Agujas();
    if (!reglas.bSinDecaimiento) Carrera_Decaimiento();
    if (reglas.pfnExtras) reglas.pfnExtras();
    return true;
}
