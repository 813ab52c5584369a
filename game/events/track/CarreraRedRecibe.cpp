// The race handlers: every message's size, sender and range checks and what
// a race takes from it (set-up, go, states, signals, results, finishes,
// race over, abort, knocked hurdles).
#include <cmath>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "game/events/track/Carrera.h"
#include "game/events/track/CarreraRed.h"
#include "game/events/track/Fondo.h"
#include "game/events/track/Vallas.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/launcher/EventEntries.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"
#include "game/framework/net/NetSession.h"
#include "game/framework/services/venue/Venue.h"

// Checks incoming race messages and writes what they carry into the shared race state that the
// frame code reads. A handler passes its message to CarreraRed_Recibe, which identifies the
// sender, applies the common types and returns the type, or 0 when it was dropped; the hurdle and
// distance handlers then act on their own types. Sets of values are validated in full before the
// first write, so a refused message leaves the race unchanged. The handlers do not run race phases
// themselves: they set flags, queue signals and states, or book finishes, and the next frame or
// wait reacts.
RedCarrera g_CarreraRed;

namespace {

// The competitors the host sent (message 3), texts terminated.
AthleteRecord g_aAtletasRed[8];
// Held apart from g_iNumJugadores until CarreraRed_Inicia copies it over, after the wait for the
// go.
int g_iCompetidoresRed = 0;

int Corredores() { return g_iNumJugadores < kMaxCorredores ? (g_iNumJugadores < 0 ? 0 : g_iNumJugadores) : kMaxCorredores; }

int Humanos() { return g_iNumHum < 1 ? 1 : g_iNumHum > 8 ? 8 : g_iNumHum; }

// Copies the bytes out, so the buffer need not be aligned for T. It reads sizeof(T) bytes without
// knowing the length, so the size has to be checked beforehand.
template <typename T>
T Lee(const void* message) {
    T m;
    memcpy(&m, message, sizeof m);
    return m;
}

// One NaN or infinity would spread through every later speed or time calculation, so the whole
// array is refused.
bool Finitos(const float* v, int n) {
    for (int k = 0; k < n; ++k)
        if (!std::isfinite(v[k])) return false;
    return true;
}

// A finishing time's parts in range.
bool TiempoValido(int min, int seg, int cent, int diezmil) {
    return min >= 0 && min <= 99 && seg >= 0 && seg <= 59 && cent >= 0 && cent <= 99 && diezmil >= 0 && diezmil <= 99;
}

float Resultado(int min, int seg, int cent, int diezmil) {
    // The time in ten-thousandths of a second: 1 min 2 s, 34 and 56 give (62 * 100 + 34) * 100 +
    // 56 = 623456.
    return static_cast<float>(((min * 60 + seg) * 100 + cent) * 100 + diezmil);
}

// Overwrites the last character whatever it is, so a full-length text loses one; size must be at
// least 1.
void Termina(char* text, size_t size) { text[size - 1] = 0; }

// At most size - 1 characters of a text that may lack its end.
void Copia(char* out, size_t size, const char* text, size_t textSize) {
    // The size limits are tested before text[n] is read. With size 4, "ABCDE" becomes "ABC" and
    // its terminator.
    size_t n = 0;
    while (n + 1 < size && n < textSize && text[n]) ++n;
    memcpy(out, text, n);
    out[n] = 0;
}

bool Disparado() {
    const int f = g_Carrera.iFase;
    // The phases from the gun onwards; finishes and, on a client, the race-over message count only
    // in these.
    return f == FASE_CARRERA || f == FASE_LLEGADOS || f == FASE_FINAL;
}

// Message 3 on a client: once, before its go, whole or not at all.
void TomaPreparacion(const void* message) {
    RedCarrera& r = g_CarreraRed;
    // A repeat, or a set-up outside the wait for the go, must not replace athletes the race
    // already points to.
    if (r.bSetup || !g_bEsperaSalida) return;
    const MsgPreparaCarrera m = Lee<MsgPreparaCarrera>(message);
    // Every human needs a slot, so fewer competitors than humans is refused, as is a venue that
    // Estadio_Archive does not know.
    if (m.competidores < Humanos() || m.competidores > 8 || m.sexo < 0 || m.sexo > 1 || !Estadio_Archive(m.estadio))
        return;
    if (!Finitos(m.velocidad, 8) || !Finitos(m.impulso, 8) || !Finitos(m.reaccion, 8)) return;
    EstadoCarrera& c = g_Carrera;
    for (int i = 0; i < 8; ++i) {
        AthleteRecord& a = g_aAtletasRed[i];
        // The texts came from another machine and may lack an end, so each is terminated right
        // after the copy.
        a = m.atletas[i];
        Termina(a.szNombre, sizeof a.szNombre);
        Termina(a.szIniciales, sizeof a.szIniciales);
        Termina(a.szModelo, sizeof a.szModelo);
        Termina(a.szPiel, sizeof a.szPiel);
        c.afVelMax[i] = m.velocidad[i];
        c.afImpulsoBase[i] = m.impulso[i];
        c.afReaccion[i] = m.reaccion[i];
    }
    g_iCompetidoresRed = m.competidores;
    g_iSexo = m.sexo;
    g_estadio = m.estadio;
    // Set last: it is what allows the go to release the wait, so a go never starts a race on a
    // refused set-up.
    r.bSetup = true;
}

// Message 9 on a client: the host's places, times and reactions replace
// this machine's, when every row of the race is sound.
bool TomaResultados(const void* message) {
    const MsgResultadosCarrera m = Lee<MsgResultadosCarrera>(message);
    const int n = Corredores();
    // All rows are checked before any is written; one bad row drops the whole message and this
    // machine keeps its own results.
    if (!Finitos(m.reaccion, 8)) return false;
    for (int i = 0; i < n; ++i)
        if (!TiempoValido(m.minutos[i], m.segundos[i], m.centesimas[i], m.milesimas[i]) || m.puesto[i] < 1 ||
            m.puesto[i] > n)
            return false;
    EstadoCarrera& c = g_Carrera;
    for (int i = 0; i < n; ++i) {
        // The narrowing loses nothing, since TiempoValido has limited each part to 0..99.
        c.aiLlegadaMin[i] = static_cast<int16_t>(m.minutos[i]);
        c.aiLlegadaSeg[i] = static_cast<int16_t>(m.segundos[i]);
        c.aiLlegadaCent[i] = static_cast<int16_t>(m.centesimas[i]);
        c.aiLlegadaDiezmil[i] = static_cast<int16_t>(m.milesimas[i]);
        CountryRecord& rec = MiVPartida.e[i];
        rec.nPuesto = m.puesto[i];
        rec.fReaccion = m.reaccion[i];
        // The lane is not in the message; it comes from this machine's own lane table.
        rec.nCalle = aiCalleDeSlot[i];
        rec.fResultado = Resultado(m.minutos[i], m.segundos[i], m.centesimas[i], m.milesimas[i]);
        AthleteRecord& a = rec.p[0];
        Copia(a.szIniciales, sizeof a.szIniciales, m.iniciales[i], sizeof m.iniciales[i]);
        Copia(a.szNombre, sizeof a.szNombre, m.nombre[i], sizeof m.nombre[i]);
        Carrera_TextosResultado(i);
    }
    return true;
}

// Message 11 on the host: a client's own runner finished. Booked once,
// after the gun; the reaction rides in the header's spare bytes.
bool TomaLlegada(const void* message, int sender) {
    EstadoCarrera& c = g_Carrera;
    const MsgTiempo m = Lee<MsgTiempo>(message);
    const int s = m.slot, n = Corredores();
    // A client may report only its own slot, and slot 0 is the host's. A second finish for the
    // same slot fails on abLlegado, so the arrival counter cannot rise twice.
    if (s != sender || s < 1 || s >= n || s >= Humanos() || c.abLlegado[s] || !Disparado()) return false;
    if (!TiempoValido(m.minutos, m.segundos, m.centesimas, m.milesimas)) return false;
    float reaccion;
    memcpy(&reaccion, &m.h.unused, sizeof reaccion);
    // Read before the counter goes up, because it chooses the final animation below.
    const bool primero = g_iCntArrive == 0;
    c.aiLlegadaMin[s] = static_cast<int16_t>(m.minutos);
    c.aiLlegadaSeg[s] = static_cast<int16_t>(m.segundos);
    c.aiLlegadaCent[s] = static_cast<int16_t>(m.centesimas);
    c.aiLlegadaDiezmil[s] = static_cast<int16_t>(m.milesimas);
    CountryRecord& rec = MiVPartida.e[s];
    rec.fResultado = Resultado(m.minutos, m.segundos, m.centesimas, m.milesimas);
    // The place by order of arrival: with two already in, this one is third.
    // CarreraRed_OrdenaPuestos corrects it by time before the results are sent.
    rec.nPuesto = g_iCntArrive + 1;
    rec.nCalle = aiCalleDeSlot[s];
    // A reaction out of range is left out, but the finish itself still counts.
    if (std::isfinite(reaccion) && reaccion > 0.0f && reaccion < 100000.0f) rec.fReaccion = reaccion;
    c.abLlegado[s] = 1;
    g_CarreraRed.abReservado[s] = true;
    g_iCntArrive += 1;
    c.aiAnimFinal[s] = primero ? c.pDef->iAnimFinalV : c.pDef->iAnimFinalD;
    Carrera_TextosResultado(s);
    Q7_Log("race: slot %d finished over the network, place %d\n", s, rec.nPuesto);
    // The last finisher may be a remote one, so the phase has to be advanced from here too.
    if (g_iCntArrive >= n) {
        c.fTiempoFase = 5000.0f;
        c.iFase = FASE_LLEGADOS;
    }
    return true;
}

// Signals: who may send each code.
void TomaSenal(const void* message, int sender) {
    const MsgSenal m = Lee<MsgSenal>(message);
    const int code = m.codigo;
    const bool host = CarreraRed_Host();
    switch (code) {
    case 3: case 4: case 6: case 11: case 12: case 13: case 50:
        // These are the host's decisions, so they count only from slot 0 and only on a client.
        if (sender == 0 && !host) Match_QueueSignal(code);
        break;
    case 51: case 52: case 53:
        if (host && sender >= 1 && sender < Humanos() && sender < 8) {
            int& paso = g_CarreraRed.aiPaso[sender];
            if (code - 50 > paso) paso = code - 50;
        }
        break;
    case 2:
        // Any player may cut the presentation short, so this code is taken from every sender.
        Match_QueueSignal(code);
        break;
    default:
        break;
    }
}

void TomaEstados(const void* message) {
    const MsgEstadoTodos m = Lee<MsgEstadoTodos>(message);
    const int n = Corredores();
    for (int i = 0; i < n; ++i) {
        // Takes the host's runner and the computer runners only. Other humans' states are accepted
        // from their own machines as MSG_ESTADO, and an entry whose slot does not match its
        // position is skipped.
        if (i == g_iJugadorActual || (g_aiHumano[i] && i != 0) || m.estados[i].slot != i) continue;
        Match_QueueState(&m.estados[i]);
    }
}

}  // namespace

// False without a session, so such a machine takes the client's branches.
bool CarreraRed_Host() { return g_pRed && g_pRed->m_bHost; }

bool CarreraRed_Conduce(int i) {
    if (i < 0 || i >= kMaxCorredores) return false;
    if (i == g_iJugadorActual) return true;
    // Computer runners belong to the host alone, so each one is simulated once and followed
    // everywhere else.
    return CarreraRed_Host() && !g_aiHumano[i];
}

AthleteRecord* CarreraRed_Atleta(int i) { return i >= 0 && i < 8 ? &g_aAtletasRed[i] : nullptr; }

int CarreraRed_Competidores() { return g_iCompetidoresRed; }

int CarreraRed_Recibe(void* message, uint32_t size, uint32_t from, int* sender) {
    *sender = -1;
    const int type = MatchMessage_Accept(message, size, from);
    if (!type) return 0;
    const int s = MatchMessage_Sender(message, from);
    // Nothing from outside the match or from this machine.
    if (s < 0 || s >= Humanos() || s == g_iJugadorActual) return 0;
    *sender = s;
    const bool host = CarreraRed_Host();
    switch (type) {
    case MSG_ESTADO: {
        const EstadoJugador e = Lee<EstadoJugador>(message);
        // A client may speak only for its own slot; the host's runner arrives in MSG_ESTADO_TODOS
        // instead.
        if (s == 0 || e.slot != s) return 0;
        Match_QueueState(&e);
        return type;
    }
    case MSG_SALIDA:
        // A go without an accepted set-up is ignored and the client keeps waiting.
        if (g_CarreraRed.bSetup) g_bEsperaSalida = 0;
        return type;
    case MSG_PREPARA_CARRERA: TomaPreparacion(message); return type;
    // A toggle rather than a value: a second message lifts the pause again.
    case MSG_HUD: g_bPausa = g_bPausa ? 0 : 1; return type;
    case MSG_SENAL: TomaSenal(message, s); return type;
    case MSG_RESULTADOS_CARRERA: return TomaResultados(message) ? type : 0;
    // Only raises the flag: running waits other than the abort's end on it, and the frame does the
    // leaving.
    case MSG_ABORTA_CARRERA: juego_abortado = 1; return type;
    // The host test comes first, so a client never books another machine's finish.
    case MSG_TIEMPO: return host && TomaLlegada(message, s) ? type : 0;
    case MSG_FIN_CARRERA:
        // Only once the race is run (an early or stale 12 would cut the
        // after-race phase): after the gun, on the host after its signal 11.
        if (host ? g_CarreraRed.bSenal11 : Disparado()) g_bFinCarreraRed = 1;
        return type;
    case MSG_ESTADO_TODOS: TomaEstados(message); return type;
    case MSG_LLEGADA:
    case MSG_LLEGADA2: return type;  // counted by the session
    default: return type;            // the race's own (14, 16, 19) or nothing
    }
}

namespace {

// A runner of another machine, reported by the machine that drives it.
bool RunnerDe(int sender, int slot) {
    // Refusing the runners driven here keeps a message from overriding the local simulation.
    if (slot < 0 || slot >= Corredores() || CarreraRed_Conduce(slot)) return false;
    // Slot 1 may be reported by sender 1, while a computer runner in slot 5 is taken only from
    // sender 0.
    return slot == sender || (sender == 0 && !g_aiHumano[slot]);
}

}  // namespace

bool CarreraRed_VallaValida(int sender, int slot, int hurdle) {
    return hurdle >= 0 && hurdle <= 9 && RunnerDe(sender, slot);
}

bool CarreraRed_CalleValida(int sender, int slot, int lane, int index) {
    return lane >= 1 && lane <= 8 && index >= 0 && RunnerDe(sender, slot);
}

void rec_info_velocidad(void* message, uint32_t size, uint32_t from, uint32_t) {
    int sender;
    CarreraRed_Recibe(message, size, from, &sender);
}

void rec_info_vallas(void* message, uint32_t size, uint32_t from, uint32_t) {
    int sender;
    // A dropped message returns 0 and stops here, so sender is used only after the common checks
    // have passed.
    if (CarreraRed_Recibe(message, size, from, &sender) != MSG_VALLA) return;
    MsgValla m;
    memcpy(&m, message, sizeof m);
    if (!CarreraRed_VallaValida(sender, m.calle, m.valla)) return;
    vallas_Derriba(m.valla, vallas_Fila(m.calle));
    Q7_Log("race: hurdle %d knocked by slot %d over the network\n", m.valla, m.calle);
}

void rec_info_fondo(void* message, uint32_t size, uint32_t from, uint32_t) {
    int sender;
    const int type = CarreraRed_Recibe(message, size, from, &sender);
    // A finish changes only the sender's row, while the host's results rewrite them all. Both have
    // just set the lane from aiCalleDeSlot, so the correction has to come after CarreraRed_Recibe.
    if (type == MSG_TIEMPO || type == MSG_RESULTADOS_CARRERA) {
        // The rows' lanes are the ones the runners ran in.
        for (int i = 0; i < Corredores(); ++i)
            if (type == MSG_RESULTADOS_CARRERA || i == sender) Fondo_FilaCalle(i);
        return;
    }
    if (type != MSG_DATOS_FONDO) return;
    MsgDatosFondo m;
    memcpy(&m, message, sizeof m);
    if (CarreraRed_CalleValida(sender, m.a, m.b, m.c)) Fondo_TomaCalle(m.a, m.b, m.c);
}
