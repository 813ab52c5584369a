// Round trip of a small guaranteed message host -> client -> host over ENet
// on 127.0.0.1 (median of 1,000) through the session, the same ping-pong in
// bare ENet for reference, and one ReceiveMessages pass with nothing pending.
// Both ends run in this thread, pumped in turn.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <enet/enet.h>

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

// Services `host` without waiting until a packet arrives; false after 2 s.
bool AwaitPacket(ENetHost* host) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    ENetEvent e;
    while (std::chrono::steady_clock::now() < end) {
        if (enet_host_service(host, &e, 0) > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(e.packet);
            return true;
        }
    }
    return false;
}

void SendReliable(ENetHost* host, ENetPeer* peer, const uint8_t* message, size_t size) {
    enet_peer_send(peer, 0, enet_packet_create(message, size, ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host);
}

// The same ping-pong in bare ENet: the message with the session's 10-byte
// header, reliable both ways, flushed at once, each side serviced until it
// arrives.
void BM_BareEnetRoundTrip(benchmark::State& state) {
    if (enet_initialize() != 0) return state.SkipWithError("no ENet");
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = static_cast<uint16_t>(20000 + getpid() % 20000);
    ENetHost* server = enet_host_create(&address, 1, 2, 0, 0);
    ENetHost* client = enet_host_create(nullptr, 1, 2, 0, 0);
    enet_address_set_host(&address, "127.0.0.1");
    ENetPeer* toServer = client && server ? enet_host_connect(client, &address, 2, 0) : nullptr;
    ENetPeer* toClient = nullptr;
    bool connected = false;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (toServer && !(connected && toClient) && std::chrono::steady_clock::now() < end) {
        ENetEvent e;
        if (enet_host_service(server, &e, 1) > 0 && e.type == ENET_EVENT_TYPE_CONNECT) toClient = e.peer;
        if (enet_host_service(client, &e, 1) > 0 && e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
    }
    if (!connected || !toClient) {
        state.SkipWithError("no connection");
    } else {
        uint8_t message[8 + 10] = {3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 5};
        std::vector<double> micros;
        for (auto _ : state) {
            micros.clear();
            for (int i = 0; i < 1000; ++i) {
                auto start = std::chrono::steady_clock::now();
                SendReliable(server, toClient, message, sizeof message);
                if (!AwaitPacket(client)) return state.SkipWithError("lost");
                SendReliable(client, toServer, message, sizeof message);
                if (!AwaitPacket(server)) return state.SkipWithError("lost");
                micros.push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            }
        }
        std::sort(micros.begin(), micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    }
    if (client) enet_host_destroy(client);
    if (server) enet_host_destroy(server);
}
BENCHMARK(BM_BareEnetRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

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
