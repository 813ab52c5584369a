// The race handlers (sprints, hurdles, distance races, relays, swimming) fed
// peers' messages: one machine of a three-player session (host id 1, clients
// 2 and 3), host or client, in a race of 2-8 runners at a phase the input
// picks; then records of a sender byte (id 1, 2, 3 or a stranger; bit 2: the
// hurdles' handler, bit 3: the distance races', bit 4: the relays', bit 5:
// the swimming's) and a piece.
// Whatever comes, the race's tables stay in range and its texts terminated.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/events/track/CarreraRed.h"
#include "game/events/track/Relevos.h"
#include "game/events/track/TrackGlobals.h"
#include "game/events/track/Vallas.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/launcher/EventEntries.h"
#include "game/framework/launcher/EventTable.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"
#include "game/framework/net/NetSession.h"
#include "game/framework/services/venue/Venue.h"
#include "platform/net_transport.h"
#include "tools/fuzz/FuzzSession.h"
#include "tools/fuzz/FuzzSupport.h"

// No frame, no event table, no race beyond its state: the handlers' homes
// outside the fuzz library stand here, each checking what it is given.
void DoEvents() {}
bool QuitRequested() { return false; }
NetReceiveFn EventTable_Receiver(int) { return nullptr; }
int g_iNumJugadores = 1;
int g_iJugadorActual = 0;
int g_bUseCpu = 0;
EstadoCarrera g_Carrera;
EstadoVallas g_Vallas;
int g_bFinCarreraRed = 0;
int g_iCntArrive = 0;
int g_estadio = 0;

const char* Estadio_Archive(int venue) { return venue >= 0 && venue < kNumEstadios ? "estadio.dat" : nullptr; }

int vallas_Fila(int i) {
    if (i < 0 || i >= kMaxCorredores) __builtin_trap();
    return g_Carrera.pDef && g_Carrera.pDef->iPrueba == 3 ? 8 - aiCalleDeSlot[i] : aiCalleDeSlot[i] - 1;
}

void vallas_Derriba(int h, int k) {
    if (h < 0 || h >= kVallas || k < 0 || k >= kFilasVallas) __builtin_trap();
    g_Vallas.aiVallaCaida[h][k] = 1;
}

void Fondo_FilaCalle(int i) {
    if (i < 0 || i >= kMaxCorredores) __builtin_trap();
}

int g_aiCalleRed[kMaxCorredores];

void Fondo_TomaCalle(int i, int calle, int punto) {
    if (i < 0 || i >= g_iNumJugadores || calle < 1 || calle > 8 || punto < 0 || i == g_iJugadorActual) __builtin_trap();
    g_aiCalleRed[i] = calle;
}

int g_aiCorredorActual[kMaxCorredores];

void relevos_TomaTestigo(int team, int leg) {
    if (team < 0 || team >= g_iNumJugadores || leg <= g_aiCorredorActual[team] || leg >= kPiernas ||
        team == g_iJugadorActual)
        __builtin_trap();
    g_aiCorredorActual[team] = leg;
}

void Carrera_TextosResultado(int i) {
    if (i < 0 || i >= kMaxCorredores) __builtin_trap();
    const AthleteRecord& a = MiVPartida.e[i].p[0];
    std::snprintf(g_Carrera.aszResultado[i][1], sizeof g_Carrera.aszResultado[i][1], "%.3s   %.63s", a.szIniciales,
                  a.szNombre);
}

namespace q7fuzz {
namespace {

Bytes Message(int type, size_t size) {
    Bytes m(size, 0);
    m[0] = static_cast<uint8_t>(type);
    return m;
}

void Add(Bytes* input, uint8_t sender, const Bytes& message) {
    input->push_back(sender);
    AppendPiece(input, message);
}

template <typename T>
void Put(Bytes* m, size_t offset, T v) {
    std::memcpy(m->data() + offset, &v, sizeof v);
}

bool Terminated(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

}  // namespace

void Seeds(std::vector<Seed>* seeds) {
    // The host of a 100 m hurdles race of four after the gun.
    Bytes host{1, 3, 3, 13};
    Bytes time = Message(MSG_TIEMPO, sizeof(MsgTiempo));
    Put(&time, 4, 150.0f);
    Put<int32_t>(&time, 8, 1);
    Put<int32_t>(&time, 16, 12);
    Add(&host, 1 | 8, time);
    Bytes valla = Message(MSG_VALLA, sizeof(MsgValla));
    Put<int32_t>(&valla, 8, 1);
    Put<int32_t>(&valla, 12, 4);
    Add(&host, 1 | 4, valla);
    Bytes signal = Message(MSG_SENAL, sizeof(MsgSenal));
    Put<int32_t>(&signal, 8, 52);
    Add(&host, 2, signal);
    Bytes calle = Message(MSG_DATOS_FONDO, sizeof(MsgDatosFondo));
    Put<int32_t>(&calle, 8, 1);
    Put<int32_t>(&calle, 12, 5);
    Put<int32_t>(&calle, 16, 40);
    Add(&host, 1 | 8, calle);
    seeds->push_back({"host", host});
    // A client waiting for its set-up, then the go and the results.
    Bytes client{0, 4, 0, 0};
    Bytes prep = Message(MSG_PREPARA_CARRERA, sizeof(MsgPreparaCarrera));
    Put<int32_t>(&prep, offsetof(MsgPreparaCarrera, competidores), 4);
    Put<int32_t>(&prep, offsetof(MsgPreparaCarrera, estadio), 2);
    Add(&client, 0, prep);
    Add(&client, 0, Message(MSG_SALIDA, 8));
    Bytes res = Message(MSG_RESULTADOS_CARRERA, sizeof(MsgResultadosCarrera));
    for (int i = 0; i < 4; ++i) Put<int32_t>(&res, offsetof(MsgResultadosCarrera, puesto) + 4 * i, i + 1);
    Add(&client, 0, res);
    Add(&client, 4, Message(MSG_ESTADO_TODOS, sizeof(MsgEstadoTodos)));
    seeds->push_back({"client", client});
    // A relay client: the host's teams (18), a baton of the host's team, the
    // other client's team (17).
    Bytes relay{0, 2, 0, 13};
    Bytes teams = Message(MSG_ESTADO_EQUIPOS, sizeof(MsgEstadoEquipos));
    for (int t = 0; t < 4; ++t)
        for (int r = 0; r < 4; ++r)
            Put<int32_t>(&teams, 8 + t * sizeof(MsgEstadoEquipo) + 8 + r * sizeof(EstadoRelevo) + 8, t);
    Add(&relay, 0 | 16, teams);
    Bytes baton = Message(MSG_TESTIGO, sizeof(MsgTestigo));
    Put<int32_t>(&baton, 12, 2);
    Add(&relay, 0 | 16, baton);
    Bytes team = Message(MSG_ESTADO_EQUIPO, sizeof(MsgEstadoEquipo));
    for (int r = 0; r < 4; ++r) Put<int32_t>(&team, 8 + r * sizeof(EstadoRelevo) + 8, 2);
    Add(&relay, 2 | 16, team);
    seeds->push_back({"relay", relay});
    // The host of a swimming race of eight after the gun: a client's state,
    // its set step and its finish through the swimming's handler.
    Bytes swim{1, 6, 0, 13};
    Bytes state = Message(MSG_ESTADO, sizeof(EstadoJugador));
    Put<int32_t>(&state, 8, 1);
    Put<int32_t>(&state, 12, 1);
    Add(&swim, 1 | 32, state);
    Put<int32_t>(&signal, 8, 53);
    Add(&swim, 2 | 32, signal);
    Put<int32_t>(&time, 16, 25);
    Add(&swim, 1 | 32, time);
    seeds->push_back({"swimming host", swim});
}

void Run(const uint8_t* data, size_t size) {
    platform::LoopbackHub hub;
    CNetSession session(hub.CreateTransport("pc"));
    Input in(data, size);
    const uint8_t setup = in.Byte();
    ThreePlayers(&session, setup & 1, 1 + ((setup >> 1) & 1));
    g_pRed = &session;
    g_bRed = 1;
    juego_abortado = 0;
    pon_jugadores_red();
    g_iNumJugadores = 2 + in.Byte() % 7;
    g_Carrera = EstadoCarrera{};
    g_Vallas = EstadoVallas{};
    g_Carrera.pDef = Carrera_Def(in.Byte() % 5);
    g_Carrera.iFase = in.Byte() % 14;
    g_CarreraRed = RedCarrera{};
    g_bEsperaSalida = session.m_bHost ? 0 : 1;
    g_iCntArrive = 0;
    inicia_colas();
    inicia_colas_relevos();
    for (int& leg : g_aiCorredorActual) leg = 0;
    for (int records = 0; records < 64 && !in.Empty(); ++records) {
        const uint8_t sender = in.Byte();
        Bytes message = in.Piece();
        const uint32_t from = SenderId(sender);
        void* bytes = message.empty() ? nullptr : message.data();
        if (sender & 32)
            rec_info_natacion(bytes, static_cast<uint32_t>(message.size()), from, 0);
        else if (sender & 16)
            rec_info_relevos(bytes, static_cast<uint32_t>(message.size()), from, 0);
        else if (sender & 8)
            rec_info_fondo(bytes, static_cast<uint32_t>(message.size()), from, 0);
        else if (sender & 4)
            rec_info_vallas(bytes, static_cast<uint32_t>(message.size()), from, 0);
        else
            rec_info_velocidad(bytes, static_cast<uint32_t>(message.size()), from, 0);
        procesa_senales();
    }
    const int n = g_iNumJugadores;
    if (g_iCntArrive < 0 || g_iCntArrive > n) __builtin_trap();
    for (int i = 0; i < kMaxCorredores; ++i) {
        if (g_Carrera.abLlegado[i] && (i >= n || MiVPartida.e[i].nPuesto < 1 || MiVPartida.e[i].nPuesto > n))
            __builtin_trap();
        if (g_CarreraRed.aiPaso[i] < 0 || g_CarreraRed.aiPaso[i] > 3) __builtin_trap();
        if (!std::isfinite(MiVPartida.e[i].fReaccion) || !std::isfinite(MiVPartida.e[i].fResultado)) __builtin_trap();
        const AthleteRecord& a = MiVPartida.e[i].p[0];
        if (!Terminated(a.szNombre, sizeof a.szNombre) || !Terminated(a.szIniciales, sizeof a.szIniciales)) __builtin_trap();
        if (AthleteRecord* r = CarreraRed_Atleta(i))
            if (!Terminated(r->szModelo, sizeof r->szModelo) || !Terminated(r->szPiel, sizeof r->szPiel)) __builtin_trap();
    }
    if (g_CarreraRed.bSetup && (CarreraRed_Competidores() < g_iNumHum || CarreraRed_Competidores() > 8)) __builtin_trap();
    for (int slot = 0; slot < 8; ++slot) {
        if (Match_QueuedStates(slot) > 4) __builtin_trap();
        for (int leg = 0; leg < kPiernas; ++leg)
            if (Match_QueuedRelayStates(slot, leg) > 4 || (slot >= n && Match_QueuedRelayStates(slot, leg) > 0))
                __builtin_trap();
    }
    g_pRed = nullptr;
}

}  // namespace q7fuzz
