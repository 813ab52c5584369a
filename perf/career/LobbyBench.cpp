// The network lobby's host tick with seven clients on the in-process
// transport: the pump with the lobby handler (every client's name every
// fifth tick, a country now and then, relayed by the host), the readiness
// and leave bookkeeping, and the host's state every fifth tick. Counters:
// the host's bytes a second out and in at 60 ticks a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/career/multiplayer/Lobby.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/net/NetSession.h"
#include "platform/net_transport.h"

namespace {

struct Lobby7 {
    Lobby7() {
        host = Machine("host");
        host->ConnectTCPIP(nullptr);
        host->CreateSession("VELMORA", 8, 0);
        char name[] = "LEADER";
        host->CreatePlayer(name);
        for (int i = 0; i < 7; ++i) {
            clients.push_back(Machine("pc" + std::to_string(i)));
            CNetSession& c = *clients.back();
            c.ConnectTCPIP("host");
            c.JoinSession(0);
            std::string n = "PLAYER" + std::to_string(i + 1);
            std::vector<char> buffer(n.begin(), n.end());
            buffer.push_back(0);
            c.CreatePlayer(buffer.data());
            Pump();
        }
        g_pRed = host.get();
        Lobby_Reset();
        host->m_pfnReceive = rec_info_multi;
    }
    std::unique_ptr<CNetSession> Machine(const std::string& name) {
        auto s = std::make_unique<CNetSession>(hub.CreateTransport(name));
        s->m_fnWaitPump = [this] { Pump(); };
        return s;
    }
    void Pump() {
        if (host) host->ReceiveMessages();
        for (auto& c : clients) c->ReceiveMessages();
    }
    platform::LoopbackHub hub;
    std::unique_ptr<CNetSession> host;
    std::vector<std::unique_ptr<CNetSession>> clients;
};

void BM_LobbyHostTickSevenClients(benchmark::State& state) {
    Lobby7 lobby;
    int tick = 0;
    double out = 0, in = 0, worst = 0;
    for (auto _ : state) {
        if (tick % 5 == 0) {  // what the clients send between two host ticks
            for (auto& c : lobby.clients) {
                g_pRed = c.get();
                uint8_t name[kLobbyNombreSize];
                Lobby_BuildNombre(name);
                c->SendToAll(0, NET_SEND_GUARANTEED, name, sizeof name);
                in += sizeof name;
                out += 6.0 * sizeof name;  // relayed to the six others
            }
            g_pRed = lobby.host.get();
        }
        const auto start = std::chrono::steady_clock::now();
        lobby.host->ReceiveMessages();
        Lobby_FollowLeaves();
        const bool asked = Lobby_TakeStateRequest();
        if (tick % 5 == 0 || asked) {
            uint8_t estado[kLobbyEstadoSize];
            Lobby_BuildEstado(estado);
            lobby.host->SendToAll(0, NET_SEND_GUARANTEED, estado, sizeof estado);
            out += 7.0 * sizeof estado;
        }
        benchmark::DoNotOptimize(Lobby_AllReady());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        for (auto& c : lobby.clients) c->ReceiveMessages();  // the clients drain theirs
        ++tick;
    }
    state.counters["worst_us"] = worst * 1e6;
    state.counters["out_B/s"] = out / tick * 60.0;
    state.counters["in_B/s"] = in / tick * 60.0;
    g_pRed = nullptr;
}
BENCHMARK(BM_LobbyHostTickSevenClients)->Unit(benchmark::kMicrosecond)->UseManualTime()->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
