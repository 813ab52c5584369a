#pragma once
// The engine's own small network layer: a UDP socket for broadcasts and
// datagrams and a non-blocking TCP socket whose events (accept, connect,
// close) arrive as message Q7_WM_SOCKET of the window given to
// SetNotifyWindow, which hands them to OnSocketNotify. A server binds both
// ports and accepts connections; a client connects by address. Each TCP
// connection reads into a 2048-byte ring. Addresses and ports are kept in
// network order.
#include <cstdint>
#include <list>

#include "platform/sockets.h"

constexpr uint32_t Q7_WM_SOCKET = 0x0400 + 1;
constexpr int Q7_SOCKET_ERROR = -1;
constexpr int Q7_NET_RING = 2048;

class CQ7NetConnection {
public:
    CQ7NetConnection();
    ~CQ7NetConnection();
    CQ7NetConnection(const CQ7NetConnection&) = delete;
    CQ7NetConnection& operator=(const CQ7NetConnection&) = delete;

    // Bytes waiting in the ring (at most 2047).
    int TCPPending() const;
    // Receives what the ring can take; the last receive result.
    int FillTCPRing();
    // Copies up to `length` bytes out, receiving first when fewer wait.
    int ReadTCP(void* buffer, int length);
    int SendTCP(const void* data, int length);

    platform::SocketHandle m_socket = platform::kNoSocket;
    float m_fAcceptTime = 0;
    uint32_t m_uAddress = 0;
    uint16_t m_uPort = 0;
    uint8_t* m_pRing;
    int m_iWrite = 0, m_iRead = 0;
};

class CQ7Network {
public:
    CQ7Network();
    ~CQ7Network();

    bool InitNetwork();
    void EndNetwork();
    void CloseSockets();
    // Window that receives the socket notifications (message Q7_WM_SOCKET).
    void SetNotifyWindow(platform::WindowHandle window) { m_hNotifyWnd = window; }

    bool OpenTCP();
    // address: IPv4 address, lowest byte first, of the server (clients only).
    bool Open(bool server, uint16_t udpPort, uint16_t tcpPort, uint32_t address);
    int SendUDP(const void* data, int length, uint32_t address, uint16_t port);
    int ReceiveUDP(void* buffer, int size, uint32_t* address, uint16_t* port);
    bool ConnectTCP();
    // Listens and takes a connection already waiting (null when none); the
    // rest are taken on their accept notifications.
    CQ7NetConnection* ServerListenTCP();
    CQ7NetConnection* ServerAcceptTCP();
    CQ7NetConnection* FindClient(platform::SocketHandle s);
    void ServerCloseTCPClientSocket(platform::SocketHandle s);
    // One notification: wParam the socket, lParam the event | error << 16.
    void OnSocketNotify(uintptr_t wParam, intptr_t lParam);

    bool m_bServer = false;
    platform::SocketHandle m_udpSocket = platform::kNoSocket;
    uint16_t m_uUdpPort = 0, m_uTcpPort = 0;
    uint32_t m_uServerAddress = 0;
    char m_szHostName[256] = {};
    uint32_t m_uTargetAddress = 0;
    uint16_t m_uTargetPort = 0;
    uint32_t m_uSourceAddress = 0;
    uint16_t m_uSourcePort = 0;
    uint32_t m_uLocalAddress = 0;
    bool m_bConnected = false;
    CQ7NetConnection m_Own;  // the client's connection; its socket is the TCP socket
    std::list<CQ7NetConnection*> m_Clients;

private:
    platform::WindowHandle m_hNotifyWnd = 0;
};
