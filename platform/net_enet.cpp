// The real transport: ENet over UDP. Channel 0 carries reliable packets,
// channel 1 unreliable sequenced ones. Searches are raw datagrams to the
// hosts' port, answered from the host's own socket.
#include <enet/enet.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>

#include "platform/net_transport.h"

namespace platform {
namespace {

// A query is this mark and a 4-byte nonce, 8 bytes in all. An answer is the other mark, the same
// nonce and then the host's answer bytes.
constexpr char kQueryMagic[4] = {'V', 'L', 'M', 'Q'};
constexpr char kAnswerMagic[4] = {'V', 'L', 'M', 'R'};
constexpr size_t kMaxDatagram = 1400;

// The static runs the start once, even with several threads calling, and remembers a failure, so
// later calls do not try again. The shutdown is registered only after a successful start.
bool InitializeEnet() {
    static const bool ok = [] {
        if (enet_initialize() != 0) return false;
        atexit(enet_deinitialize);
        return true;
    }();
    return ok;
}

// "a.b.c.d" or "a.b.c.d:port"; the port defaults to `port`.
bool ParseAddress(const std::string& text, uint16_t port, ENetAddress* out) {
    std::string host = text;
    size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        host = text.substr(0, colon);
        long p = strtol(text.c_str() + colon + 1, nullptr, 10);
        if (p <= 0 || p > 65535) return false;
        port = static_cast<uint16_t>(p);
    }
    out->port = port;
    return enet_address_set_host(out, host.c_str()) == 0;
}

class EnetTransport;
// ENet's intercept callback receives the host but no pointer of ours, so Poll leaves its transport
// here while it services the socket. Being per thread, it keeps transports polled on different
// threads apart.
thread_local EnetTransport* t_servicing = nullptr;

// Owns at most one ENet host, either listening or connecting; Host and Connect both close the
// previous one first. Callers see peers as numbers, and m_peers and m_ids map them both ways, so
// the two must change together. Events come out through Poll or PollQueued, one per call.
class EnetTransport : public NetTransport {
public:
    explicit EnetTransport(const NetConfig& config) : m_config(config) {}
    ~EnetTransport() override { Close(); }

    bool Host(int maxPeers) override {
        Close();
        ENetAddress address;
        address.host = ENET_HOST_ANY;
        address.port = m_config.port;
        // The arguments after the address are the peer limit, raised to at least 1, two channels,
        // and no bandwidth limit in either direction.
        m_host = enet_host_create(&address, maxPeers > 0 ? maxPeers : 1, 2, 0, 0);
        if (!m_host) return false;
        m_host->maximumPacketSize = kNetMaxPacket;
        m_host->intercept = &EnetTransport::Intercept;
        m_hosting = true;
        return true;
    }

    void SetSearchAnswer(const std::vector<uint8_t>& answer) override { m_answer = answer; }

    void Search(const std::string& address, uint32_t timeoutMs, const AnswerFn& onAnswer) override;

    // True means only that the attempt has begun. The id in *peer is already valid, and the
    // Connected event arrives later through Poll with the same id.
    bool Connect(const NetAddress& host, NetPeer* peer) override {
        Close();
        ENetAddress address;
        if (!ParseAddress(host.host, host.port ? host.port : m_config.port, &address)) return false;
        m_host = enet_host_create(nullptr, 1, 2, 0, 0);
        if (!m_host) return false;
        m_host->maximumPacketSize = kNetMaxPacket;
        ENetPeer* p = enet_host_connect(m_host, &address, 2, 0);
        if (!p) return false;
        *peer = Track(p);
        // Sends the connection request now instead of at the next Poll.
        enet_host_flush(m_host);
        return true;
    }

    bool Send(NetPeer peer, const void* data, size_t size, bool reliable) override {
        auto it = m_peers.find(peer);
        if (it == m_peers.end()) return false;
        // Unreliable messages wider than a datagram go as unreliable fragments:
        // ENet would otherwise send them reliably, one lost fragment holding
        // back every unreliable message after it.
        ENetPacket* packet =
            enet_packet_create(data, size, reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
        if (!packet) return false;
        // ENet takes over the packet only when the send succeeds, so it is freed here on failure.
        // Success means queued, not delivered.
        if (enet_peer_send(it->second, reliable ? 0 : 1, packet) != 0) {
            enet_packet_destroy(packet);
            return false;
        }
        enet_host_flush(m_host);
        return true;
    }

    bool Poll(NetEvent* event) override {
        if (!m_host) return false;
        ENetEvent e;
        t_servicing = this;
        for (;;) {
            // A timeout of 0 makes this return at once. The loop goes on past events that
            // Translate drops, so false means that nothing is left or the service failed.
            int got = enet_host_service(m_host, &e, 0);
            if (got <= 0) break;
            if (Translate(e, event)) {
                t_servicing = nullptr;
                return true;
            }
        }
        t_servicing = nullptr;
        return false;
    }

    // Events of datagrams an earlier service already read: no socket call.
    bool PollQueued(NetEvent* event) override {
        if (!m_host) return false;
        ENetEvent e;
        // Only hands out events already queued and receives nothing, so Intercept cannot run and
        // t_servicing need not be set.
        while (enet_host_check_events(m_host, &e) > 0)
            if (Translate(e, event)) return true;
        return false;
    }

    void Disconnect(NetPeer peer) override {
        auto it = m_peers.find(peer);
        if (it == m_peers.end()) return;
        enet_peer_disconnect(it->second, 0);
        enet_host_flush(m_host);
        // The id is forgotten at once. Packets still on their way from this peer, and its final
        // disconnect event, are then dropped by Translate, so the caller gets no Disconnected
        // event for its own call.
        m_ids.erase(it->second);
        m_peers.erase(it);
    }

    // Lets the peers see the disconnection (briefly waiting for their
    // acknowledgements), then frees the host.
    void Close() override {
        if (!m_host) return;
        // The "later" form lets packets already queued go out before the disconnection.
        for (auto& p : m_peers) enet_peer_disconnect_later(p.second, 0);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        ENetEvent e;
        // Forget empties m_peers as the peers acknowledge, so this ends early when all have, and
        // after 300 ms otherwise.
        while (!m_peers.empty() && std::chrono::steady_clock::now() < deadline) {
            if (enet_host_service(m_host, &e, 10) <= 0) continue;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) Forget(e.peer);
        }
        // Must come before the host is destroyed, as its totals go with it. With 100 bytes from
        // earlier hosts and 40 from this one, m_closed becomes 140.
        m_closed = Counters();
        enet_host_destroy(m_host);
        m_host = nullptr;
        m_hosting = false;
        m_peers.clear();
        m_ids.clear();
    }

    NetCounters Counters() const override {
        NetCounters c = m_closed;
        if (m_host) {
            c.sentBytes += m_host->totalSentData;
            c.receivedBytes += m_host->totalReceivedData;
            c.sentDatagrams += m_host->totalSentPackets;
            c.receivedDatagrams += m_host->totalReceivedPackets;
        }
        return c;
    }

private:
    NetPeer Track(ENetPeer* p) {
        // Numbers go on counting up across Close, so an old id does not come to mean a peer of a
        // later connection.
        NetPeer id = m_nextPeer++;
        m_peers[id] = p;
        m_ids[p] = id;
        // The 0 keeps ENet's default retry limit; the minimum and maximum times are both set to
        // the configured timeout.
        enet_peer_timeout(p, 0, m_config.peerTimeoutMs, m_config.peerTimeoutMs);
        return id;
    }

    void Forget(ENetPeer* p) {
        auto it = m_ids.find(p);
        if (it == m_ids.end()) return;
        m_peers.erase(it->second);
        m_ids.erase(it);
    }

    // False means the event is of no interest and the caller should fetch the next one.
    bool Translate(ENetEvent& e, NetEvent* out) {
        auto it = m_ids.find(e.peer);
        switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // Unguaranteed messages are small and few: never thin them out
            // when the round trip time wobbles.
            enet_peer_throttle_configure(e.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
            out->kind = NetEvent::Connected;
            // An outgoing connection was tracked in Connect and keeps its number; a peer joining a
            // host gets its number here.
            out->peer = it != m_ids.end() ? it->second : Track(e.peer);
            out->data.clear();
            return true;
        case ENET_EVENT_TYPE_RECEIVE:
            if (it == m_ids.end()) {
                // The packet is ours to free even when its peer is no longer known.
                enet_packet_destroy(e.packet);
                return false;
            }
            out->kind = NetEvent::Received;
            out->peer = it->second;
            out->data.assign(e.packet->data, e.packet->data + e.packet->dataLength);
            enet_packet_destroy(e.packet);
            return true;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (it == m_ids.end()) return false;
            out->kind = NetEvent::Disconnected;
            out->peer = it->second;
            out->data.clear();
            // Comes after the id is copied out, since Forget erases the entry that "it" points to.
            Forget(e.peer);
            return true;
        default:
            return false;
        }
    }

    // Answers search queries that reach the host's socket.
    static int Intercept(ENetHost* host, ENetEvent*) {
        EnetTransport* self = t_servicing;
        // Returning 0 passes the datagram on to ENet, returning 1 marks it as handled. A query is
        // swallowed even when there is no answer to give, as it is not ENet traffic.
        if (host->receivedDataLength != 8 || memcmp(host->receivedData, kQueryMagic, 4) != 0) return 0;
        if (!self || !self->m_hosting || self->m_answer.empty()) return 1;
        std::vector<uint8_t> reply(8 + self->m_answer.size());
        memcpy(reply.data(), kAnswerMagic, 4);
        memcpy(reply.data() + 4, host->receivedData + 4, 4);
        memcpy(reply.data() + 8, self->m_answer.data(), self->m_answer.size());
        ENetBuffer buffer;
        buffer.data = reply.data();
        buffer.dataLength = reply.size();
        // Sent from the host's own socket, so the searcher sees the game port as the sender's and
        // can connect to that address.
        enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
        return 1;
    }

    NetConfig m_config;
    ENetHost* m_host = nullptr;
    NetCounters m_closed;  // of the hosts closed before this one
    bool m_hosting = false;
    std::vector<uint8_t> m_answer;
    std::map<NetPeer, ENetPeer*> m_peers;
    std::map<ENetPeer*, NetPeer> m_ids;
    NetPeer m_nextPeer = 1;
};

// Uses a socket of its own, so it works with or without an open host. It blocks the caller until
// the time is up, the wait fails or onAnswer returns false.
void EnetTransport::Search(const std::string& address, uint32_t timeoutMs, const AnswerFn& onAnswer) {
    ENetAddress target;
    if (!ParseAddress(address.empty() ? m_config.searchAddress : address, m_config.port, &target)) return;
    ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (s == ENET_SOCKET_NULL) return;
    // Sending to a broadcast address is refused by the system unless this is set.
    enet_socket_set_option(s, ENET_SOCKOPT_BROADCAST, 1);
    enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
    uint8_t query[8];
    memcpy(query, kQueryMagic, 4);
    // Ties answers to this search, so late ones to an earlier search are ignored.
    uint32_t nonce = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    memcpy(query + 4, &nonce, 4);
    ENetBuffer buffer{query, sizeof query};
    enet_socket_send(s, &target, &buffer, 1);

    std::set<std::pair<uint32_t, uint16_t>> seen;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t data[kMaxDatagram];
    for (;;) {
        // Worked out again each round, so a stream of datagrams cannot stretch the search beyond
        // timeoutMs.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
        if (enet_socket_wait(s, &wait, static_cast<enet_uint32>(left.count())) != 0) break;
        if (!(wait & ENET_SOCKET_WAIT_RECEIVE)) continue;
        ENetAddress from;
        ENetBuffer in{data, sizeof data};
        int length = enet_socket_receive(s, &from, &in, 1);
        // The length test also covers errors and empty reads, and it must come first, as the
        // comparisons need 8 received bytes.
        if (length < 8 || memcmp(data, kAnswerMagic, 4) != 0 || memcmp(data + 4, &nonce, 4) != 0) continue;
        // Reports each address and port once, even if its answer arrives twice.
        if (!seen.insert({from.host, from.port}).second) continue;
        char ip[64];
        if (enet_address_get_host_ip(&from, ip, sizeof ip) != 0) continue;
        // The 8-byte header is cut off: a datagram of 50 bytes passes on 42.
        if (!onAnswer(std::vector<uint8_t>(data + 8, data + length), NetAddress{ip, from.port})) break;
    }
    enet_socket_destroy(s);
}

// Unset, empty, malformed and out-of-range values all give the fallback; a port of 70000 is
// ignored, not clamped.
uint32_t EnvNumber(const char* name, uint32_t fallback, uint32_t lo, uint32_t hi) {
    const char* text = getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    unsigned long v = strtoul(text, &end, 10);
    return (*end || v < lo || v > hi) ? fallback : static_cast<uint32_t>(v);
}

}  // namespace

NetConfig NetConfigFromEnvironment() {
    NetConfig c;
    c.port = static_cast<uint16_t>(EnvNumber("VELMORA_NET_PORT", c.port, 1, 65535));
    if (const char* search = getenv("VELMORA_NET_SEARCH"); search && *search) c.searchAddress = search;
    c.peerTimeoutMs = EnvNumber("VELMORA_NET_TIMEOUT_MS", c.peerTimeoutMs, 100, 600000);
    return c;
}

std::unique_ptr<NetTransport> CreateEnetTransport(const NetConfig& config) {
    if (!InitializeEnet()) return nullptr;
    return std::make_unique<EnetTransport>(config);
}

}  // namespace platform
