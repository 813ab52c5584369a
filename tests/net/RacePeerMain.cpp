// race_peer: a test peer that joins the network game at 127.0.0.1 (the
// transport's settings from the environment: VELMORA_NET_PORT, ...) as one
// more player and plays its runner in the races (RacePeer.h), reporting on
// standard error. It runs until the session is lost, SIGTERM, or --seconds.
//   race_peer [--forge] [--finish-ms N] [--knock H] [--seconds S] [--name NAME]
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "game/framework/net/NetSession.h"
#include "platform/net_transport.h"
#include "tests/net/RacePeer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
racepeer::RacePeer* g_peer = nullptr;

void OnSignal(int) { g_stop = 1; }

void Receive(void* message, uint32_t size, uint32_t from, uint32_t) {
    if (g_peer) g_peer->OnMessage(message, size, from);
}

void Flush() {
    if (!g_peer) return;
    const std::string report = g_peer->TakeReport();
    if (!report.empty()) {
        std::fputs(report.c_str(), stderr);
        std::fflush(stderr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    racepeer::Options options;
    int seconds = 300;
    std::string name = "forastero";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--forge")
            options.forge = true;
        else if (a == "--finish-ms" && more)
            options.finishMs = std::atoi(argv[++i]);
        else if (a == "--knock" && more)
            options.knock = std::atoi(argv[++i]);
        else if (a == "--seconds" && more)
            seconds = std::atoi(argv[++i]);
        else if (a == "--name" && more)
            name = argv[++i];
        else {
            std::fprintf(stderr, "usage: race_peer [--forge] [--finish-ms N] [--knock H] [--seconds S] [--name NAME]\n");
            return 2;
        }
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);

    auto forging = std::make_unique<racepeer::ForgingTransport>(
        platform::CreateEnetTransport(platform::NetConfigFromEnvironment()));
    racepeer::ForgingTransport* transport = forging.get();
    CNetSession session(std::move(forging));
    session.m_uSearchMs = 250;
    if (!session.ConnectTCPIP("127.0.0.1")) return 1;
    // A loaded machine may take a while to open the game: search for a minute.
    for (int tries = 0; session.m_iNumSessions == 0 && tries < 240 && !g_stop; ++tries) session.EnumSessions();
    std::vector<char> player(name.begin(), name.end());
    player.push_back(0);
    if (session.m_iNumSessions == 0 || !session.JoinSession(0) || !session.CreatePlayer(player.data())) {
        std::fprintf(stderr, "peer: could not join\n");
        return 1;
    }
    racepeer::RacePeer peer(session, transport, options);
    g_peer = &peer;
    session.m_pfnReceive = Receive;
    std::fprintf(stderr, "peer: joined, slot %d\n", session.m_iLocalSlot);
    std::fflush(stderr);

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!g_stop && session.m_bInSession && std::chrono::steady_clock::now() < end) {
        session.ReceiveMessages();
        Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::fprintf(stderr, "peer: leaving (%s), %d forged messages sent\n",
                 g_stop ? "asked" : session.m_bInSession ? "time" : "session lost", peer.Forged());
    session.CloseSession();
    g_peer = nullptr;
    return 0;
}
