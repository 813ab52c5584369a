// The relays' network handler: team states (17 from a human's machine, 18
// from the host) queued for the runners this machine does not drive, and
// the baton's hand-overs (19) of those teams; each after the shared checks.
#include <cmath>
#include <cstring>

#include "game/events/track/CarreraRed.h"
#include "game/events/track/Relevos.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/launcher/EventEntries.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"

namespace {

int Equipos() { return g_iNumJugadores < kMaxCorredores ? (g_iNumJugadores < 0 ? 0 : g_iNumJugadores) : kMaxCorredores; }

template <typename T>
T Lee(const void* message) {
    T m;
    std::memcpy(&m, message, sizeof m);
    return m;
}

// A team block of 17 or 18: the four records name the team, with finite values.
bool BloqueValido(const MsgEstadoEquipo& b, int team) {
    for (const EstadoRelevo& e : b.corredores)
        if (e.team != team || !std::isfinite(e.frame) || !std::isfinite(e.x) || !std::isfinite(e.z) ||
            !std::isfinite(e.heading) || !std::isfinite(e.speed))
            return false;
    return true;
}

void Encola(const MsgEstadoEquipo& b) {
    for (int r = 0; r < kPiernas; ++r) Match_QueueRelayState(&b.corredores[r], r);
}

// 17: a human's own team, from his machine.
void TomaEquipo(const void* message, int sender) {
    const MsgEstadoEquipo m = Lee<MsgEstadoEquipo>(message);
    if (sender >= Equipos() || !BloqueValido(m, sender)) return;
    Encola(m);
}

// 18 (from the host): the computer teams and the host's own.
void TomaEquipos(const void* message) {
    const MsgEstadoEquipos m = Lee<MsgEstadoEquipos>(message);
    for (int t = 0; t < Equipos(); ++t) {
        if (t == g_iJugadorActual || (g_aiHumano[t] && t != 0) || !BloqueValido(m.equipos[t], t)) continue;
        Encola(m.equipos[t]);
    }
}

// 19: the baton of a team this machine does not drive, from the machine that
// does, to a later leg (a repeat or a lagging one is ignored).
void TomaTestigo(const void* message, int sender) {
    const MsgTestigo m = Lee<MsgTestigo>(message);
    const int t = m.equipo, leg = m.corredor;
    if (t < 0 || t >= Equipos() || leg < 0 || leg >= kPiernas || CarreraRed_Conduce(t)) return;
    if (t != sender && !(sender == 0 && !g_aiHumano[t])) return;
    if (leg <= g_aiCorredorActual[t]) return;
    relevos_TomaTestigo(t, leg);
}

}  // namespace

void rec_info_relevos(void* message, uint32_t size, uint32_t from, uint32_t) {
    int sender;
    switch (CarreraRed_Recibe(message, size, from, &sender)) {
    case MSG_ESTADO_EQUIPO: TomaEquipo(message, sender); break;
    case MSG_ESTADO_EQUIPOS: TomaEquipos(message); break;
    case MSG_TESTIGO: TomaTestigo(message, sender); break;
    default: break;
    }
}
