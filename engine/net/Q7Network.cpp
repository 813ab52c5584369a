/*
 * Runs one UDP socket and one TCP socket for either role, server or client. Open creates both,
 * then binds them on a server or resolves the server's address on a client. Later TCP changes come
 * in through OnSocketNotify, which accepts clients, drops them or reopens the client's own socket.
 * Received TCP bytes pass through each connection's ring, which is filled on demand by ReadTCP.
 * SetNotifyWindow has to come before Open, since the window is handed over when the TCP socket is
 * created.
 */
#include "engine/net/Q7Network.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/app/Q7Globals.h"

CQ7Network g_Network;

namespace {

constexpr uint32_t kTcpEvents = platform::kSocketOob | platform::kSocketAccept | platform::kSocketConnect |
                                platform::kSocketClose;

}  // namespace

CQ7NetConnection::CQ7NetConnection() : m_pRing(new uint8_t[Q7_NET_RING]) {}

CQ7NetConnection::~CQ7NetConnection() { delete[] m_pRing; }

// Equal indices mean an empty ring. Adding the ring size keeps the difference positive after a
// wrap: write 10, read 2040 gives 18.
int CQ7NetConnection::TCPPending() const { return (m_iWrite - m_iRead + Q7_NET_RING) % Q7_NET_RING; }

int CQ7NetConnection::FillTCPRing() {
    // One byte stays free, otherwise a full ring would have equal indices and look empty.
    int room = Q7_NET_RING - 1 - TCPPending();
    if (room <= 0) return 0;
    // The free space may continue at the start of the buffer. With write 2000 and read 100, 1900
    // bytes wait and 147 fit: 48 up to the end, then 99 from the start.
    int first = std::min(room, Q7_NET_RING - m_iWrite);
    int got = platform::ReceiveSocket(m_socket, m_pRing + m_iWrite, first);
    if (got <= 0) return got;
    m_iWrite = (m_iWrite + got) % Q7_NET_RING;
    // A short receive ends the call, and so does free space that was all in one piece. Past this
    // line m_iWrite has wrapped to 0, so the second part cannot run over the end.
    if (got < first || room == first) return got;
    got = platform::ReceiveSocket(m_socket, m_pRing + m_iWrite, room - first);
    if (got > 0) m_iWrite += got;
    // A result of 0 or less here can follow bytes stored by the first receive; TCPPending counts
    // them.
    return got;
}

int CQ7NetConnection::ReadTCP(void* buffer, int length) {
    if (length <= 0) return 0;
    // The result is not needed: if nothing arrives, the caller gets what already waits, possibly 0
    // bytes.
    if (TCPPending() < length) FillTCPRing();
    int count = std::min(length, TCPPending());
    int first = std::min(count, Q7_NET_RING - m_iRead);
    memcpy(buffer, m_pRing + m_iRead, first);
    memcpy(static_cast<uint8_t*>(buffer) + first, m_pRing, count - first);
    m_iRead = (m_iRead + count) % Q7_NET_RING;
    return count;
}

int CQ7NetConnection::SendTCP(const void* data, int length) {
    // A negative length would turn into a huge size_t, so it is raised to 0.
    return platform::SendSocket(m_socket, data, static_cast<size_t>(std::max(length, 0)));
}

CQ7Network::CQ7Network() = default;

CQ7Network::~CQ7Network() {
    CloseSockets();
    // CloseSockets covers only the network's own two sockets; accepted clients are owned by the
    // list and end here.
    for (CQ7NetConnection* c : m_Clients) {
        platform::CloseSocket(c->m_socket);
        delete c;
    }
}

bool CQ7Network::InitNetwork() {
    m_uTargetAddress = m_uSourceAddress = 0;
    m_uTargetPort = m_uSourcePort = 0;
    if (!platform::LocalHostName(m_szHostName, sizeof m_szHostName)) return false;
    std::vector<uint32_t> addresses = platform::ResolveHost(m_szHostName);
    m_uLocalAddress = addresses.empty() ? 0 : addresses.back();
    return true;
}

void CQ7Network::EndNetwork() { CloseSockets(); }

void CQ7Network::CloseSockets() {
    platform::CloseSocket(m_udpSocket);
    platform::CloseSocket(m_Own.m_socket);
    // Clearing the handles keeps a later close from hitting a number the system has since given to
    // another socket.
    m_udpSocket = m_Own.m_socket = platform::kNoSocket;
}

bool CQ7Network::OpenTCP() {
    m_Own.m_socket = platform::OpenTcpSocket();
    if (m_Own.m_socket == platform::kNoSocket) return false;
    platform::WatchSocket(m_Own.m_socket, m_hNotifyWnd, Q7_WM_SOCKET, kTcpEvents);
    return true;
}

bool CQ7Network::Open(bool server, uint16_t udpPort, uint16_t tcpPort, uint32_t address) {
    m_bServer = server;
    CloseSockets();
    m_udpSocket = platform::OpenUdpSocket(true);
    if (m_udpSocket == platform::kNoSocket || !OpenTCP()) return false;
    m_uUdpPort = platform::HostToNetwork16(udpPort);
    m_uTcpPort = platform::HostToNetwork16(tcpPort);
    if (server) {
        if (!platform::BindSocket(m_udpSocket, 0, m_uUdpPort) || !platform::BindSocket(m_Own.m_socket, 0, m_uTcpPort))
            return false;
    } else {
        char text[16];
        snprintf(text, sizeof text, "%u.%u.%u.%u", address & 0xFF, (address >> 8) & 0xFF, (address >> 16) & 0xFF,
                 address >> 24);
        std::vector<uint32_t> found = platform::ResolveHost(text);
        if (found.empty()) return false;
        m_uServerAddress = found.front();
    }
    m_uTargetAddress = 0;
    m_uTargetPort = m_uUdpPort;
    return true;
}

int CQ7Network::SendUDP(const void* data, int length, uint32_t address, uint16_t port) {
    m_uTargetAddress = address;
    m_uTargetPort = port;
    return platform::SendToSocket(m_udpSocket, data, static_cast<size_t>(std::max(length, 0)), address, port);
}

int CQ7Network::ReceiveUDP(void* buffer, int size, uint32_t* address, uint16_t* port) {
    uint32_t from = 0;
    uint16_t fromPort = 0;
    int length = platform::ReceiveFromSocket(m_udpSocket, buffer, static_cast<size_t>(std::max(size, 0)), &from,
                                             &fromPort);
    // The buffer must be at least one byte longer than the datagram for the terminator, the source
    // fields and the outputs to be written.
    if (length >= 0 && length < size) {
        static_cast<char*>(buffer)[length] = 0;
        m_uSourceAddress = from;
        m_uSourcePort = fromPort;
        if (address) *address = from;
        if (port) *port = fromPort;
    }
    return length;
}

bool CQ7Network::ConnectTCP() {
    if (platform::ConnectSocket(m_Own.m_socket, m_uServerAddress, m_uTcpPort) != 0) return false;
    m_bConnected = true;
    return true;
}

CQ7NetConnection* CQ7Network::ServerListenTCP() {
    if (!platform::ListenSocket(m_Own.m_socket, 0)) return nullptr;
    return ServerAcceptTCP();
}

CQ7NetConnection* CQ7Network::ServerAcceptTCP() {
    uint32_t address = 0;
    uint16_t port = 0;
    platform::SocketHandle s = platform::AcceptSocket(m_Own.m_socket, &address, &port);
    if (s == platform::kNoSocket) return nullptr;
    CQ7NetConnection* c = new (std::nothrow) CQ7NetConnection;
    if (!c) {
        platform::CloseSocket(s);
        return nullptr;
    }
    c->m_socket = s;
    c->m_uAddress = m_uSourceAddress = address;
    c->m_uPort = m_uSourcePort = port;
    c->m_fAcceptTime = g_fGameTime;
    m_Clients.push_back(c);
    return c;
}

CQ7NetConnection* CQ7Network::FindClient(platform::SocketHandle s) {
    for (CQ7NetConnection* c : m_Clients)
        if (c->m_socket == s) return c;
    return nullptr;
}

void CQ7Network::ServerCloseTCPClientSocket(platform::SocketHandle s) {
    // An unknown socket is ignored. For a known one, pointers obtained from ServerAcceptTCP or
    // FindClient are invalid after this call.
    CQ7NetConnection* c = FindClient(s);
    if (!c) return;
    platform::CloseSocket(c->m_socket);
    m_Clients.remove(c);
    delete c;
}

void CQ7Network::OnSocketNotify(uintptr_t wParam, intptr_t lParam) {
    platform::SocketHandle s = static_cast<platform::SocketHandle>(wParam);
    uint32_t event = static_cast<uint32_t>(lParam) & 0xFFFF;
    // A notification with an error code in its upper half is dropped before it changes any state.
    if ((static_cast<uint32_t>(lParam) >> 16) != 0) return;
    bool own = s == m_Own.m_socket;
    if (event == platform::kSocketConnect && !m_bServer && own) {
        m_bConnected = true;
    } else if (event == platform::kSocketAccept && m_bServer && own) {
        ServerAcceptTCP();
    } else if (event == platform::kSocketClose && m_bServer) {
        // No check against the own socket is needed, because only sockets found in m_Clients are
        // closed.
        ServerCloseTCPClientSocket(s);
    } else if (event == platform::kSocketClose && own) {
        m_bConnected = false;
        platform::CloseSocket(m_Own.m_socket);
        // A fresh socket, watched again, lets the client call ConnectTCP without another Open.
        OpenTCP();
    }
}
