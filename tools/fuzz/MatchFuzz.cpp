// Match messages from peers: the menus' and results' handler and what a
// race handler does with what passes the shared check (states and signals
// queued). One machine of a three-player session (host id 1, clients 2 and
// 3); the input picks host or client, the competitor count, then records:
// sender byte (id 1, 2, 3 or a stranger; bit 2: race handler) and a piece.
#include <cmath>
#include <cstring>
#include <memory>

#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/launcher/EventTable.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"
#include "game/framework/net/NetSession.h"
#include "platform/net_transport.h"
#include "tools/fuzz/FuzzSession.h"
#include "tools/fuzz/FuzzSupport.h"

// No frame here: nothing waits, so the waits' pump and quit stand idle;
// no event runs, so no race handler is installed; and the competitors'
// globals, whose homes (venue, gauges) stay out of the fuzz library with
// the frame and the event table (which names every event's Init).
void DoEvents() {}
bool QuitRequested() { return false; }
NetReceiveFn EventTable_Receiver(int) { return nullptr; }
int g_iNumJugadores = 1;
int g_iJugadorActual = 0;
int g_bUseCpu = 0;

namespace q7fuzz {
namespace {

// A race handler's use of what passes: states and signals queued.
void RaceHandler(void* message, uint32_t size, uint32_t from, uint32_t) {
    switch (MatchMessage_Accept(message, size, from)) {
    case MSG_ESTADO: Match_QueueState(message); break;
    case MSG_ESTADO_TODOS:
        for (int i = 0; i < 8; ++i) Match_QueueState(static_cast<uint8_t*>(message) + 8 + 40 * i);
        break;
    case MSG_SENAL: {
        MsgSenal s;
        std::memcpy(&s, message, sizeof s);
        Match_QueueSignal(s.codigo);
        break;
    }
    default: break;
    }
}

Bytes Message(int type, int origin, size_t size) {
    Bytes m(size, 0);
    m[0] = static_cast<uint8_t>(type);
    m[2] = static_cast<uint8_t>(origin);
    return m;
}

void Add(Bytes* input, uint8_t sender, const Bytes& message) {
    input->push_back(sender);
    AppendPiece(input, message);
}

bool Terminated(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

}  // namespace

void Seeds(std::vector<Seed>* seeds) {
    Bytes input{0, 6};  // a client, six competitors
    Bytes marks = Message(MSG_MARCAS, 1, sizeof(MsgMarcas));
    marks[8] = 1;
    const float m[3] = {7.5f, 8.0f, 0.0f};
    std::memcpy(marks.data() + 12, m, sizeof m);
    Add(&input, 0, Message(MSG_INFO_MENUS, 0, sizeof(MsgInfoMenus)));
    Add(&input, 0, marks);
    Add(&input, 0, Message(MSG_CONTINUA, 0, 8));
    Bytes state = Message(MSG_ESTADO, 0, sizeof(EstadoJugador));
    state[8] = 3;
    Add(&input, 4, state);
    Bytes signal = Message(MSG_SENAL, 0, sizeof(MsgSenal));
    signal[8] = 51;
    Add(&input, 4, signal);
    seeds->push_back({"match", input});
}

void Run(const uint8_t* data, size_t size) {
    platform::LoopbackHub hub;
    CNetSession session(hub.CreateTransport("pc"));
    Input in(data, size);
    const uint8_t setup = in.Byte();
    ThreePlayers(&session, setup & 1, 1 + ((setup >> 1) & 1));
    g_pRed = &session;
    g_iNumJugadores = 1 + in.Byte() % 8;
    g_bRed = 1;
    juego_abortado = 0;
    pon_rec_info_menus();
    Match_ResetMarks();
    inicia_colas();
    for (int records = 0; records < 64 && !in.Empty(); ++records) {
        const uint8_t sender = in.Byte();
        Bytes message = in.Piece();
        const uint32_t from = SenderId(sender);
        void* bytes = message.empty() ? nullptr : message.data();
        if (sender & 4)
            RaceHandler(bytes, static_cast<uint32_t>(message.size()), from, 0);
        else
            rec_info_menus(bytes, static_cast<uint32_t>(message.size()), from, 0);
        for (int slot = 0; slot < 8; ++slot) aplica_estado_remoto(slot);
        procesa_senales();
    }
    if (g_iMarcasRecibidas < 0 || g_iMarcasRecibidas > 8) __builtin_trap();
    for (const auto& row : g_afMarcas)
        for (float mark : row)
            if (!std::isfinite(mark) || (mark < 0.0f && mark != -1.0f)) __builtin_trap();
    for (const CountryRecord& c : MiVPartida.e)
        if (!Terminated(c.szPais, sizeof c.szPais) || !Terminated(c.p[0].szModelo, sizeof c.p[0].szModelo) ||
            !Terminated(c.p[0].szPiel, sizeof c.p[0].szPiel))
            __builtin_trap();
    for (int slot = 0; slot < 8; ++slot)
        if (Match_QueuedStates(slot) > 64) __builtin_trap();
    g_pRed = nullptr;
}

}  // namespace q7fuzz
