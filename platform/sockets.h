#pragma once
// IPv4 sockets, non-blocking, with notifications: a watched socket's events
// arrive as a window message (wParam: the socket; lParam: the event in the
// low word, an error number in the high word), produced when the message
// pump polls the watched sockets. Addresses and ports are in network order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/window.h"

namespace platform {

using SocketHandle = int;
constexpr SocketHandle kNoSocket = -1;

// Notification events (a bit each).
enum SocketEvent : uint32_t {
    kSocketOob = 0x04,
    kSocketAccept = 0x08,   // a connection waits; posted again after the next AcceptSocket
    kSocketConnect = 0x10,  // a connection attempt ended (error word set when it failed)
    kSocketClose = 0x20,    // the peer closed the connection
};

SocketHandle OpenTcpSocket();                // non-blocking
SocketHandle OpenUdpSocket(bool broadcast);  // non-blocking
void CloseSocket(SocketHandle s);            // also stops watching it

bool BindSocket(SocketHandle s, uint32_t address, uint16_t port);
bool ListenSocket(SocketHandle s, int backlog);  // backlog <= 0: the largest
// kNoSocket when no connection waits; the new socket is non-blocking.
SocketHandle AcceptSocket(SocketHandle s, uint32_t* address, uint16_t* port);
// 0 connected, 1 in progress (kSocketConnect follows), -1 failed.
int ConnectSocket(SocketHandle s, uint32_t address, uint16_t port);

// Byte counts, or -1 (nothing to read, would block, or an error).
int SendSocket(SocketHandle s, const void* data, size_t length);
int ReceiveSocket(SocketHandle s, void* buffer, size_t length);
int SendToSocket(SocketHandle s, const void* data, size_t length, uint32_t address, uint16_t port);
int ReceiveFromSocket(SocketHandle s, void* buffer, size_t length, uint32_t* address, uint16_t* port);
uint16_t SocketPort(SocketHandle s);  // local port the socket is bound to

bool LocalHostName(char* name, size_t size);
// IPv4 addresses of a name or dotted text; empty when it does not resolve.
std::vector<uint32_t> ResolveHost(const char* name);
inline uint16_t HostToNetwork16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }

// Posts `message` to `window` for the events of `events` on this socket.
void WatchSocket(SocketHandle s, WindowHandle window, uint32_t message, uint32_t events);
void UnwatchSocket(SocketHandle s);
// Polls every watched socket without waiting and posts what happened; the
// message pump calls it whenever it fetches events.
void PollWatchedSockets();

}  // namespace platform
