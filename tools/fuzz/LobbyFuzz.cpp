// Lobby messages from peers: the lobby's handler on one machine of a
// three-player session (host id 1, clients 2 and 3). The input picks host
// or client, then records: sender byte (id 1, 2, 3 or a stranger) and a
// piece. Countries stay 0-9, flags 0-1, the sex 0-1 and names terminated.
#include <cstring>

#include "game/career/multiplayer/Lobby.h"
#include "game/career/multiplayer/Multiplayer.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/NetSession.h"
#include "platform/net_transport.h"
#include "tools/fuzz/FuzzSession.h"
#include "tools/fuzz/FuzzSupport.h"

// As in the match target: no frame, no event table, the competitors'
// globals' homes stay out of the fuzz library.
void DoEvents() {}
bool QuitRequested() { return false; }
NetReceiveFn EventTable_Receiver(int) { return nullptr; }
int g_iNumJugadores = 1;
int g_iJugadorActual = 0;
int g_bUseCpu = 0;
int g_iParticipantes = 8;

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

}  // namespace

void Seeds(std::vector<Seed>* seeds) {
    Bytes client{0};
    Bytes state = Message(LOBBY_ESTADO, kLobbyEstadoSize);
    state[8] = 1;
    state[12 + 4 * 3] = 1;
    state[132] = 4;
    std::memcpy(&state[164], "LEADER", 6);
    Add(&client, 0, state);
    Bytes country = Message(LOBBY_PAIS, kLobbyPaisSize);
    country[8] = 7;
    Add(&client, 2, country);
    Bytes name = Message(LOBBY_NOMBRE, kLobbyNombreSize);
    name[8] = 2;
    std::memcpy(&name[12], "THIRD", 5);
    Add(&client, 2, name);
    Add(&client, 0, Message(LOBBY_EMPIEZA, 8));
    seeds->push_back({"client", client});
    Bytes host{1};
    Add(&host, 1, Message(LOBBY_PIDE_ESTADO, 8));
    name[8] = 1;
    Add(&host, 1, name);
    Add(&host, 2, country);
    seeds->push_back({"host", host});
}

void Run(const uint8_t* data, size_t size) {
    platform::LoopbackHub hub;
    CNetSession session(hub.CreateTransport("pc"));
    Input in(data, size);
    const uint8_t setup = in.Byte();
    ThreePlayers(&session, setup & 1, 1);
    for (int i = 0; i < 3; ++i) std::strcpy(session.m_aPlayers[i].szName, "P");
    g_pRed = &session;
    g_bEmpezarRed = 0;
    g_iSexo = 0;
    std::memset(g_aPruebasElegidas, 0, sizeof g_aPruebasElegidas);
    Lobby_Reset();
    session.m_pfnReceive = rec_info_multi;
    for (int records = 0; records < 64 && !in.Empty(); ++records) {
        const uint8_t sender = in.Byte();
        Bytes message = in.Piece();
        const uint32_t from = SenderId(sender);
        if (session.m_pfnReceive == rec_info_multi)
            rec_info_multi(message.empty() ? nullptr : message.data(), static_cast<uint32_t>(message.size()), from, 0);
        Lobby_TakeStateRequest();
    }
    if (g_iSexo != 0 && g_iSexo != 1) __builtin_trap();
    for (int32_t f : g_aPruebasElegidas)
        if (f != 0 && f != 1) __builtin_trap();
    for (int8_t c : g_acPaisSlot)
        if (c < 0 || c > 9) __builtin_trap();
    for (int i = 0; i < 3; ++i)
        if (strnlen(session.m_aPlayers[i].szName, sizeof session.m_aPlayers[i].szName) > 31) __builtin_trap();
    g_pRed = nullptr;
}

}  // namespace q7fuzz
