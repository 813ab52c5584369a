// Three processes on 127.0.0.1 play one session over the real transport:
// a host and two clients join, exchange guaranteed and unguaranteed
// messages (one of 28,520 bytes), one client leaves, then the host quits.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/framework/net/NetSession.h"
#include "platform/net_transport.h"
#include "tests/support/GameProcess.h"

namespace {

constexpr uint32_t kBigSize = 28520;
constexpr int kProcessSeconds = 40;  // generous: a loaded machine runs sanitised builds

// What a process has received so far, by message type.
struct Inbox {
    int count[64] = {};
    int origin[64] = {};
    bool bigIntact = false;
};
Inbox g_inbox;

void Receive(void* message, uint32_t size, uint32_t, uint32_t) {
    int16_t header[2];
    memcpy(header, message, 4);
    if (header[0] < 0 || header[0] >= 64) return;
    g_inbox.count[header[0]]++;
    g_inbox.origin[header[0]] = header[1];
    if (header[0] == 33) {
        const uint8_t* p = static_cast<const uint8_t*>(message);
        bool intact = size == kBigSize;
        for (uint32_t i = 8; intact && i < size; ++i) intact = p[i] == static_cast<uint8_t>(i * 7);
        g_inbox.bigIntact = intact;
    }
}

std::unique_ptr<CNetSession> NewSession(uint16_t port) {
    platform::NetConfig config;
    config.port = port;
    config.searchAddress = "127.0.0.1";
    config.peerTimeoutMs = 5000;
    auto net = std::make_unique<CNetSession>(platform::CreateEnetTransport(config));
    net->m_uTimeoutMs = 10000;
    net->m_uSearchMs = 200;
    net->m_pfnReceive = Receive;
    return net;
}

// Pumps the session until `done` holds; false after the process deadline.
bool PumpUntil(CNetSession& net, const std::function<bool()>& done) {
    static const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kProcessSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        net.ReceiveMessages();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool SendHeader(CNetSession& net, int16_t type, bool toAll, uint32_t flags, uint32_t size = 8) {
    std::vector<uint8_t> m(size);
    memcpy(m.data(), &type, 2);
    if (type == 33)
        for (uint32_t i = 8; i < size; ++i) m[i] = static_cast<uint8_t>(i * 7);
    return toAll ? net.SendToAll(0, flags, m.data(), size) : net.SendToServer(flags, m.data(), size);
}

// Each role answers 0 on success, else the number of the step that failed.
int RunHost(uint16_t port) {
    auto net = NewSession(port);
    char name[] = "host";
    if (!net->ConnectTCPIP(nullptr) || !net->CreateSession("velmora", 8, 0) || !net->CreatePlayer(name)) return 1;
    if (!PumpUntil(*net, [&] { return net->m_iNumPlayers == 3; })) return 2;
    int32_t stayer = net->m_aPlayers[2].id;  // the client at slot 2 stays
    if (!SendHeader(*net, 33, true, NET_SEND_GUARANTEED, kBigSize) || !SendHeader(*net, 1, true, 0, 40)) return 3;
    if (!PumpUntil(*net, [&] { return g_inbox.count[21] == 2 && g_inbox.count[22] == 1; })) return 4;
    if (g_inbox.origin[22] != 2) return 5;
    if (!PumpUntil(*net, [&] { return net->m_iNumPlayers == 2 && g_inbox.count[23] == 1; })) return 6;
    if (net->m_aPlayers[1].id != stayer || strcmp(net->m_aPlayers[2].szName, "< >") != 0) return 7;
    net->CloseSession();
    return 0;
}

int RunClient(uint16_t port, const char* player) {
    auto net = NewSession(port);
    if (!net->ConnectTCPIP("127.0.0.1")) return 11;
    if (!PumpUntil(*net, [&] { return net->EnumSessions() && net->m_iNumSessions == 1; })) return 12;
    if (strcmp(net->m_aSessions[0].szName, "VELMORA") != 0 || !net->JoinSession(0)) return 13;
    std::string name = player;
    if (!net->CreatePlayer(&name[0])) return 14;
    if (!PumpUntil(*net, [&] { return net->m_iNumPlayers == 3; })) return 15;
    if (!PumpUntil(*net, [&] { return g_inbox.count[33] == 1 && g_inbox.count[1] == 1; })) return 16;
    if (!g_inbox.bigIntact || !SendHeader(*net, 21, false, NET_SEND_GUARANTEED)) return 17;
    if (net->m_iLocalSlot == 1) {
        // Leaves once the other client's broadcast has come through the host.
        if (!PumpUntil(*net, [&] { return g_inbox.count[22] == 1; }) || g_inbox.origin[22] != 2) return 18;
        net->CloseSession();
        return 0;
    }
    if (!SendHeader(*net, 22, true, 0)) return 19;
    if (!PumpUntil(*net, [&] { return net->m_iNumPlayers == 2; }) || net->m_iLocalSlot != 1) return 20;
    if (!SendHeader(*net, 23, false, NET_SEND_GUARANTEED)) return 21;
    if (!PumpUntil(*net, [&] { return net->m_bInSession == 0; })) return 22;
    return net->m_iNumPlayers == 0 ? 0 : 23;
}

uint16_t FreeUdpPort() { return static_cast<uint16_t>(testsupport::FreeUdpPort()); }

pid_t Spawn(const std::function<int()>& role) {
    pid_t pid = fork();
    if (pid == 0) _exit(role());
    return pid;
}

// Exit code of the child, or -1 when it had to be killed.
int Reap(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(EnetSession, HostAndTwoClientsInThreeProcesses) {
    uint16_t port = FreeUdpPort();
    ASSERT_NE(port, 0);
    pid_t host = Spawn([port] { return RunHost(port); });
    pid_t first = Spawn([port] { return RunClient(port, "ana"); });
    pid_t second = Spawn([port] { return RunClient(port, "bruno"); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kProcessSeconds + 5);
    EXPECT_EQ(Reap(host, deadline), 0) << "host";
    EXPECT_EQ(Reap(first, deadline), 0) << "first client";
    EXPECT_EQ(Reap(second, deadline), 0) << "second client";
}

}  // namespace

namespace {

// Pumps both ends until `done` holds (at most ten seconds).
bool PollUntil(platform::NetTransport& a, platform::NetTransport& b, platform::NetEvent* last,
               const std::function<bool(const platform::NetEvent&)>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        for (platform::NetTransport* t : {&a, &b})
            while (t->Poll(last))
                if (done(*last)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A host and a client connected over ENet on 127.0.0.1.
class EnetTransport : public ::testing::Test {
protected:
    void SetUp() override {
        platform::NetConfig config;
        config.port = FreeUdpPort();
        ASSERT_NE(config.port, 0);
        host = platform::CreateEnetTransport(config);
        client = platform::CreateEnetTransport(config);
        ASSERT_TRUE(host->Host(1));
        ASSERT_TRUE(client->Connect(platform::NetAddress{"127.0.0.1", config.port}, &toHost));
        platform::NetEvent e;
        int connected = 0;
        ASSERT_TRUE(PollUntil(*host, *client, &e, [&](const platform::NetEvent& ev) {
            return ev.kind == platform::NetEvent::Connected && ++connected == 2;
        }));
    }
    std::unique_ptr<platform::NetTransport> host, client;
    platform::NetPeer toHost = 0;
};

TEST_F(EnetTransport, CarriesA64KiBMessageAndRefusesLargerPackets) {
    platform::NetEvent e;

    std::vector<uint8_t> packet(platform::kNetMaxPacket + 1, 0x5a);
    EXPECT_FALSE(client->Send(toHost, packet.data(), packet.size(), true));
    packet.resize(platform::kNetMaxPacket);
    ASSERT_TRUE(client->Send(toHost, packet.data(), packet.size(), true));
    ASSERT_TRUE(PollUntil(*host, *client, &e,
                          [](const platform::NetEvent& ev) { return ev.kind == platform::NetEvent::Received; }));
    EXPECT_EQ(e.data, packet);
    // ENet's own counts: the whole packet in fragments, with their headers.
    const platform::NetCounters sent = client->Counters(), got = host->Counters();
    EXPECT_GT(sent.sentBytes, packet.size());
    EXPECT_GT(got.receivedBytes, packet.size());
    EXPECT_GT(sent.sentDatagrams, packet.size() / 1500);
}

// An unreliable message wider than a datagram (the relays' 1480-byte team
// states) goes as unreliable fragments: it arrives whole and the receiver
// acknowledges nothing (reliable fragments would be acknowledged, and one
// lost would hold back the unreliable messages after it).
TEST_F(EnetTransport, AnUnreliableMessageWiderThanADatagramIsNotAcknowledged) {
    platform::NetEvent e;
    const uint64_t before = host->Counters().sentBytes;
    constexpr int kMessages = 20;
    std::vector<uint8_t> states(1480, 0x18);
    for (int k = 0; k < kMessages; ++k) ASSERT_TRUE(client->Send(toHost, states.data(), states.size(), false));
    int received = 0;
    ASSERT_TRUE(PollUntil(*host, *client, &e, [&](const platform::NetEvent& ev) {
        return ev.kind == platform::NetEvent::Received && ev.data == states && ++received == kMessages;
    }));
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < settle) {
        for (platform::NetTransport* t : {host.get(), client.get()})
            while (t->Poll(&e)) {
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LT(host->Counters().sentBytes - before, 8u * kMessages) << "acknowledgements went back";
}

}  // namespace
