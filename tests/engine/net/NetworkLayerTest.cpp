/*
 * Runs a server and a client network against each other over loopback in one process, after
 * checking the receive ring on its own. The fixture's window procedure passes socket messages to
 * both networks, and PumpUntil dispatches those messages until a condition holds; accepts,
 * connects and closes are noticed that way. Connect opens the server first because the client
 * needs the port the server got.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "engine/net/Q7Network.h"
#include "platform/fake_window_backend.h"
#include "platform/sockets.h"
#include "platform/window.h"

namespace {

uint32_t Loopback() { return platform::ResolveHost("127.0.0.1").at(0); }

TEST(NetConnection, RingCountsAndCopiesAcrossItsEnd) {
    CQ7NetConnection c;
    c.m_iWrite = 10;
    c.m_iRead = 2000;
    // The write index is behind the read index, so the count goes round the ring: 10 + 2048 - 2000
    // = 58.
    EXPECT_EQ(c.TCPPending(), 58);
    for (int i = 0; i < 58; ++i) c.m_pRing[(2000 + i) % Q7_NET_RING] = static_cast<uint8_t>(i);
    uint8_t out[100];
    EXPECT_EQ(c.ReadTCP(out, 100), 58);  // nothing more to receive
    for (int i = 0; i < 58; ++i) ASSERT_EQ(out[i], i);
    EXPECT_EQ(c.m_iRead, 10);
    EXPECT_EQ(c.TCPPending(), 0);

    // Here the data does not wrap, and the count is the plain difference 30 - 0.
    c.m_iWrite = 30;
    c.m_iRead = 0;
    EXPECT_EQ(c.ReadTCP(out, 100), 30);
}

// A server and a client of the layer in this process; the socket
// notifications come through the window messages.
class NetworkLayerTest : public ::testing::Test {
protected:
    // Static because the window procedure is a plain function with no fixture object to reach
    // through.
    static CQ7Network* s_target[2];

    static platform::MessageLong Proc(platform::WindowHandle w, uint32_t m, platform::MessageParam wp,
                                      platform::MessageLong lp) {
        if (m == Q7_WM_SOCKET) {
            // Both networks get the message, so each one is also handed notifications for the
            // other's sockets.
            for (CQ7Network* n : s_target)
                if (n) n->OnSocketNotify(wp, lp);
            return 0;
        }
        return platform::DefaultWindowProc(w, m, wp, lp);
    }

    void SetUp() override {
        platform::ResetWindowSystem();
        ASSERT_TRUE(platform::RegisterWindowClass("NetTestWnd", Proc));
        platform::WindowDesc desc;
        desc.className = "NetTestWnd";
        window = platform::CreateWindow(desc);
        server.SetNotifyWindow(window);
        client.SetNotifyWindow(window);
        s_target[0] = &server;
        s_target[1] = &client;
    }
    void TearDown() override {
        // The networks die with the fixture object after this, so the static pointers must not
        // outlive the test.
        s_target[0] = s_target[1] = nullptr;
        platform::ResetWindowSystem();
    }

    // Pumps the window messages until `done` holds (at most a minute).
    bool PumpUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The condition is tested before anything is pumped and no more once it holds. Callers
        // rely on this when the condition itself consumes data, as ReceiveUDP does.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            platform::Message m;
            while (platform::PeekMessage(&m, true)) platform::DispatchMessage(m);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void Connect() {
        ASSERT_TRUE(server.Open(true, 0, 0, 0));
        EXPECT_EQ(server.ServerListenTCP(), nullptr);  // nobody is waiting yet
        // The server was opened with port 0, so its real port is read back from the socket.
        // SocketPort gives host order while Open takes network order.
        uint16_t tcp = platform::HostToNetwork16(platform::SocketPort(server.m_Own.m_socket));
        ASSERT_TRUE(client.Open(false, 0, tcp, 0x0100007F));  // bytes 127, 0, 0, 1
        EXPECT_EQ(client.m_uServerAddress, Loopback());
        client.ConnectTCP();
        // The two ends learn of the connection through separate notifications, so both are waited
        // for.
        ASSERT_TRUE(PumpUntil([&] { return client.m_bConnected && server.m_Clients.size() == 1; }));
    }

    // Declared first, so it is built before the networks and destroyed after them.
    platform::FakeWindowBackend backend;
    platform::WindowHandle window = 0;
    CQ7Network server, client;
};
CQ7Network* NetworkLayerTest::s_target[2];

TEST_F(NetworkLayerTest, AcceptsOnNotificationAndCarriesBytesThroughTheRing) {
    Connect();
    CQ7NetConnection* peer = server.m_Clients.front();
    EXPECT_EQ(peer->m_uAddress, Loopback());

    // 3000 bytes from a ring position near its end: the data wraps.
    std::vector<uint8_t> sent(3000);
    for (size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<uint8_t>(i * 13);
    ASSERT_EQ(client.m_Own.SendTCP(sent.data(), static_cast<int>(sent.size())), 3000);
    // Equal indexes mean an empty ring. From 2000 there are 48 bytes to the end of the ring, so
    // the data must continue at index 0. No messages are pumped after the send, so nothing has
    // been received into the ring yet.
    peer->m_iWrite = peer->m_iRead = 2000;
    std::vector<uint8_t> got;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // No messages are pumped here either: ReadTCP has to fetch from the socket itself, and more
    // than once, as 3000 bytes exceed the 2048-byte ring. A read that finds nothing yet gives 0
    // and the loop tries again.
    while (got.size() < sent.size() && std::chrono::steady_clock::now() < deadline) {
        uint8_t chunk[700];
        int n = peer->ReadTCP(chunk, sizeof chunk);
        got.insert(got.end(), chunk, chunk + n);
    }
    EXPECT_EQ(got, sent);
}

TEST_F(NetworkLayerTest, ClosesAreNoticedOnBothSides) {
    Connect();
    // The closing side drops the client from its list at once, without pumping; the other side
    // learns of it from a notification.
    server.ServerCloseTCPClientSocket(server.m_Clients.front()->m_socket);
    EXPECT_TRUE(server.m_Clients.empty());
    ASSERT_TRUE(PumpUntil([&] { return !client.m_bConnected; }));
    EXPECT_NE(client.m_Own.m_socket, platform::kNoSocket);  // a fresh socket for the next try

    client.ConnectTCP();
    ASSERT_TRUE(PumpUntil([&] { return client.m_bConnected && server.m_Clients.size() == 1; }));
    client.CloseSockets();
    EXPECT_TRUE(PumpUntil([&] { return server.m_Clients.empty(); }));
}

TEST_F(NetworkLayerTest, DatagramsEndWithAZeroOnlyWhenShorterThanTheBuffer) {
    ASSERT_TRUE(server.Open(true, 0, 0, 0));
    uint16_t udp = platform::SocketPort(server.m_udpSocket);
    ASSERT_TRUE(client.Open(false, 0, 0, 0x0100007F));
    uint32_t loopback = Loopback();
    char buffer[8];
    uint32_t from = 0;
    uint16_t port = 0;
    EXPECT_EQ(server.ReceiveUDP(buffer, sizeof buffer, &from, &port), Q7_SOCKET_ERROR);  // nothing yet

    ASSERT_EQ(client.SendUDP("abc", 3, loopback, udp), 3);
    ASSERT_TRUE(PumpUntil([&] { return server.ReceiveUDP(buffer, sizeof buffer, &from, &port) == 3; }));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(from, loopback);
    // UDP ports are in host order both here and in SendUDP, unlike the TCP port given to Open.
    EXPECT_EQ(port, platform::SocketPort(client.m_udpSocket));

    // Filling with 'x' removes the old terminator. Eight bytes fill the buffer exactly, so there
    // is no room for a zero and the result is not a C string.
    memset(buffer, 'x', sizeof buffer);
    ASSERT_EQ(client.SendUDP("12345678", 8, loopback, udp), 8);
    ASSERT_TRUE(PumpUntil([&] { return server.ReceiveUDP(buffer, sizeof buffer, &from, &port) == 8; }));
    EXPECT_EQ(memcmp(buffer, "12345678", 8), 0);
}

}  // namespace
