// Round trip of a small guaranteed message host -> client -> host over ENet
// on 127.0.0.1 (median of 1,000), and one ReceiveMessages pass with nothing
// pending. Both ends run in this thread, pumped in turn.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "game/framework/net/NetSession.h"
#include "platform/net_transport.h"

namespace {

int g_received[2];  // messages of type 5 seen by the host (0) and the client (1)

void HostReceive(void*, uint32_t, uint32_t, uint32_t) { g_received[0]++; }
void ClientReceive(void*, uint32_t, uint32_t, uint32_t) { g_received[1]++; }

struct Pair {
    std::unique_ptr<CNetSession> host, client;
    bool ok = false;
};

// The host is pumped on a second thread while the client searches and
// joins; afterwards both run on this thread only.
std::unique_ptr<Pair> Connect() {
    platform::NetConfig config;
    config.port = static_cast<uint16_t>(40000 + getpid() % 20000);
    config.searchAddress = "127.0.0.1";
    auto p = std::make_unique<Pair>();
    p->host = std::make_unique<CNetSession>(platform::CreateEnetTransport(config));
    p->client = std::make_unique<CNetSession>(platform::CreateEnetTransport(config));
    p->host->m_uSearchMs = p->client->m_uSearchMs = 100;
    p->host->m_pfnReceive = HostReceive;
    p->client->m_pfnReceive = ClientReceive;
    char hostName[] = "host", clientName[] = "client";
    p->host->ConnectTCPIP(nullptr);
    p->host->CreateSession("bench", 8, 0);
    p->host->CreatePlayer(hostName);
    std::atomic<bool> joined{false};
    std::thread pump([&] {
        while (!joined) p->host->ReceiveMessages();
    });
    p->ok = p->client->ConnectTCPIP(nullptr) && p->client->m_iNumSessions > 0 && p->client->JoinSession(0) &&
            p->client->CreatePlayer(clientName);
    joined = true;
    pump.join();
    for (int i = 0; i < 100; ++i) p->host->ReceiveMessages();
    p->ok = p->ok && p->host->m_iNumPlayers == 2;
    return p;
}

void BM_GuaranteedRoundTrip(benchmark::State& state) {
    std::unique_ptr<Pair> pair = Connect();
    Pair& p = *pair;
    if (!p.ok) {
        state.SkipWithError("no session");
        return;
    }
    uint8_t message[8] = {5};
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < 1000; ++i) {
            int host = g_received[0], client = g_received[1];
            auto start = std::chrono::steady_clock::now();
            p.host->SendToSlot(1, NET_SEND_GUARANTEED, message, sizeof message);
            while (g_received[1] == client) p.client->ReceiveMessages();
            p.client->SendToServer(NET_SEND_GUARANTEED, message, sizeof message);
            while (g_received[0] == host) p.host->ReceiveMessages();
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_GuaranteedRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReceiveMessagesIdle(benchmark::State& state) {
    std::unique_ptr<Pair> pair = Connect();
    Pair& p = *pair;
    if (!p.ok) {
        state.SkipWithError("no session");
        return;
    }
    for (auto _ : state) p.host->ReceiveMessages();
}
BENCHMARK(BM_ReceiveMessagesIdle);

}  // namespace

BENCHMARK_MAIN();
