/*
 * Wraps non-blocking IPv4 sockets and reports their events as window messages. Watches maps each
 * watched descriptor to its target window and connection state; listen, accept and connect update
 * that state, PollWatchedSockets derives from it what to poll for, and Notice turns the results
 * into posts. The state is recorded only for sockets already watched, so WatchSocket has to come
 * before ListenSocket or ConnectSocket for their notices to arrive.
 */
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace platform {
namespace {

// Where to post and which events are wanted, plus the state that decides what is polled. The two
// posted flags stop a lasting condition from being posted again at every poll.
struct Watch {
    WindowHandle window = 0;
    uint32_t message = 0;
    uint32_t events = 0;
    bool connecting = false;     // waiting for the end of a connection attempt
    bool connected = false;      // only a connected socket can be closed by its peer
    bool listening = false;
    bool acceptPosted = false;   // waits for AcceptSocket before the next notice
    bool closePosted = false;
};

std::map<SocketHandle, Watch>& Watches() {
    static std::map<SocketHandle, Watch> watches;
    return watches;
}

bool MakeNonBlocking(SocketHandle s) {
    int flags = fcntl(s, F_GETFL, 0);
    return flags >= 0 && fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0;
}

SocketHandle OpenSocket(int type) {
    SocketHandle s = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (s < 0) return kNoSocket;
    if (!MakeNonBlocking(s)) {
        close(s);
        return kNoSocket;
    }
    return s;
}

// Address and port are stored unconverted, as they already are in network order.
sockaddr_in MakeAddress(uint32_t address, uint16_t port) {
    sockaddr_in a;
    memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = port;
    return a;
}

// Events the watcher did not ask for are dropped. A refused connection (error 111 on Linux) is
// packed as 0x10 | 111 << 16 = 0x006F0010.
void Post(SocketHandle s, const Watch& w, uint32_t event, int error) {
    if (!(w.events & event)) return;
    PostMessage(w.window, w.message, static_cast<MessageParam>(s),
                static_cast<MessageLong>(event | (static_cast<uint32_t>(error & 0xFFFF) << 16)));
}

// What one poll result means for a watched socket.
void Notice(SocketHandle s, Watch& w, short revents) {
    if (w.connecting && (revents & (POLLOUT | POLLERR | POLLHUP))) {
        int error = 0;
        socklen_t length = sizeof error;
        // Poll only says that the attempt ended; SO_ERROR says how, with 0 for success.
        getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length);
        // Cleared so the result is posted once. After a failure connected stays false too, and
        // later poll results for the socket are ignored until a new attempt.
        w.connecting = false;
        w.connected = error == 0;
        Post(s, w, kSocketConnect, error);
        return;
    }
    if (w.listening) {
        if ((revents & POLLIN) && !w.acceptPosted) {
            // A waiting connection keeps POLLIN set, so without this flag each poll would post
            // again; AcceptSocket clears it.
            w.acceptPosted = true;
            Post(s, w, kSocketAccept, 0);
        }
        return;
    }
    if (!w.connected) return;
    if ((revents & POLLPRI)) Post(s, w, kSocketOob, 0);
    // A hangup also persists, so the close is posted once per watch.
    if ((revents & (POLLRDHUP | POLLHUP | POLLERR)) && !w.closePosted) {
        w.closePosted = true;
        Post(s, w, kSocketClose, 0);
    }
}

}  // namespace

SocketHandle OpenTcpSocket() { return OpenSocket(SOCK_STREAM); }

SocketHandle OpenUdpSocket(bool broadcast) {
    SocketHandle s = OpenSocket(SOCK_DGRAM);
    int on = broadcast ? 1 : 0;
    if (s != kNoSocket) setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    return s;
}

void CloseSocket(SocketHandle s) {
    if (s == kNoSocket) return;
    // The watch goes first because the system reuses descriptor numbers: a leftover entry would
    // attach to the next socket given the same number.
    UnwatchSocket(s);
    close(s);
}

bool BindSocket(SocketHandle s, uint32_t address, uint16_t port) {
    int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a = MakeAddress(address, port);
    return bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

bool ListenSocket(SocketHandle s, int backlog) {
    if (listen(s, backlog > 0 ? backlog : SOMAXCONN) != 0) return false;
    auto it = Watches().find(s);
    if (it != Watches().end()) it->second.listening = true;
    return true;
}

SocketHandle AcceptSocket(SocketHandle s, uint32_t* address, uint16_t* port) {
    auto it = Watches().find(s);
    // Cleared even if the accept below fails, so the next waiting connection is announced again.
    if (it != Watches().end()) it->second.acceptPosted = false;
    sockaddr_in a;
    socklen_t length = sizeof a;
    SocketHandle c = accept4(s, reinterpret_cast<sockaddr*>(&a), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (c < 0) return kNoSocket;
    if (address) *address = a.sin_addr.s_addr;
    if (port) *port = a.sin_port;
    // An accepted socket reports the listener's events, like its parent.
    if (it != Watches().end()) {
        // Adding an entry to a std::map leaves iterators valid, so it still points at the
        // listener.
        WatchSocket(c, it->second.window, it->second.message, it->second.events);
        // No ConnectSocket runs on an accepted socket, so it is marked here; otherwise its close
        // would never be noticed.
        Watches()[c].connected = true;
    }
    return c;
}

int ConnectSocket(SocketHandle s, uint32_t address, uint16_t port) {
    sockaddr_in a = MakeAddress(address, port);
    auto it = Watches().find(s);
    // An immediate success is told by the return value 0 alone; no kSocketConnect is posted for
    // it.
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        if (it != Watches().end()) it->second.connected = true;
        return 0;
    }
    if (errno != EINPROGRESS) return -1;
    if (it != Watches().end()) it->second.connecting = true;
    return 1;
}

int SendSocket(SocketHandle s, const void* data, size_t length) {
    // MSG_NOSIGNAL turns a write to a closed connection into -1 instead of a SIGPIPE. Fewer bytes
    // than asked may be sent, so callers must check the count.
    ssize_t n = send(s, data, length, MSG_NOSIGNAL);
    return n < 0 ? -1 : static_cast<int>(n);
}

int ReceiveSocket(SocketHandle s, void* buffer, size_t length) {
    // On a TCP socket 0 means the peer has finished sending, while -1 also covers nothing to read
    // yet.
    ssize_t n = recv(s, buffer, length, 0);
    return n < 0 ? -1 : static_cast<int>(n);
}

int SendToSocket(SocketHandle s, const void* data, size_t length, uint32_t address, uint16_t port) {
    sockaddr_in a = MakeAddress(address, port);
    ssize_t n = sendto(s, data, length, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return n < 0 ? -1 : static_cast<int>(n);
}

int ReceiveFromSocket(SocketHandle s, void* buffer, size_t length, uint32_t* address, uint16_t* port) {
    sockaddr_in a;
    socklen_t size = sizeof a;
    ssize_t n = recvfrom(s, buffer, length, 0, reinterpret_cast<sockaddr*>(&a), &size);
    if (n < 0) return -1;
    if (address) *address = a.sin_addr.s_addr;
    if (port) *port = a.sin_port;
    return static_cast<int>(n);
}

// The port is in network order, and 0 when the query fails.
uint16_t SocketPort(SocketHandle s) {
    sockaddr_in a;
    socklen_t size = sizeof a;
    if (getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) != 0) return 0;
    return a.sin_port;
}

bool LocalHostName(char* name, size_t size) {
    if (size == 0 || gethostname(name, size) != 0) return false;
    // gethostname may leave a truncated name without its terminating zero.
    name[size - 1] = 0;
    return true;
}

std::vector<uint32_t> ResolveHost(const char* name) {
    std::vector<uint32_t> found;
    addrinfo hints;
    memset(&hints, 0, sizeof hints);
    // The socket type is left open, so getaddrinfo may list the same address once per type and the
    // result can hold repeats.
    hints.ai_family = AF_INET;
    addrinfo* list = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &list) != 0) return found;
    for (addrinfo* a = list; a; a = a->ai_next)
        found.push_back(reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(list);
    return found;
}

// Watching a socket again changes its target and events but keeps its connection state.
void WatchSocket(SocketHandle s, WindowHandle window, uint32_t message, uint32_t events) {
    Watch& w = Watches()[s];
    w.window = window;
    w.message = message;
    w.events = events;
}

void UnwatchSocket(SocketHandle s) { Watches().erase(s); }

void PollWatchedSockets() {
    std::map<SocketHandle, Watch>& watches = Watches();
    if (watches.empty()) return;
    std::vector<pollfd> fds;
    for (const auto& entry : watches) {
        const Watch& w = entry.second;
        // With 0 wanted, poll can still report errors and hangups, which Notice ignores for an
        // unconnected socket. The tests run in rising priority, so listening overrides the others.
        short wanted = 0;
        if (w.connecting) wanted = POLLOUT;
        if (w.connected) wanted = POLLPRI | POLLRDHUP;
        if (w.listening) wanted = POLLIN;
        fds.push_back({entry.first, wanted, 0});
    }
    if (poll(fds.data(), fds.size(), 0) <= 0) return;
    for (const pollfd& p : fds) {
        // Looked up anew by descriptor, and skipped if the socket is no longer watched.
        auto it = watches.find(p.fd);
        if (p.revents && it != watches.end()) Notice(p.fd, it->second, p.revents);
    }
}

}  // namespace platform
