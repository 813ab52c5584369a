#pragma once
// Message transport between machines: one host that accepts peers, clients
// that connect to it, reliable ordered and unreliable sequenced packets, and
// a search whose queries the hosts answer. Backends: ENet over UDP, and an
// in-process hub for tests. Everything is non-blocking except Search.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using NetPeer = uint32_t;  // non-zero while connected

// Largest packet a transport carries: a 64 KiB message and its session
// header. The real transport drops larger incoming packets before
// assembling them and refuses to send them.
constexpr size_t kNetMaxPacket = 65536 + 64;

// Where a host can be reached: an IPv4 address text and port for ENet, the
// hub name of the host for the in-process transport.
struct NetAddress {
    std::string host;
    uint16_t port = 0;
};

// What a transport put on and took off the network since it was made: the
// real transport's own counts (datagrams and their bytes with ENet's
// protocol headers, UDP/IP headers not included); zero for transports that
// keep none.
struct NetCounters {
    uint64_t sentBytes = 0, receivedBytes = 0;
    uint64_t sentDatagrams = 0, receivedDatagrams = 0;
};

struct NetEvent {
    enum Kind { Connected, Disconnected, Received } kind = Received;
    NetPeer peer = 0;
    std::vector<uint8_t> data;  // Received only
};

class NetTransport {
public:
    virtual ~NetTransport() = default;

    // Accepts up to maxPeers peers and answers searches (see SetSearchAnswer).
    virtual bool Host(int maxPeers) = 0;
    // The bytes a host answers to every search query.
    virtual void SetSearchAnswer(const std::vector<uint8_t>& answer) = 0;

    // Asks the hosts at `address` (empty: every host the configured search
    // address reaches) and calls onAnswer for each answer until it returns
    // false or timeoutMs pass.
    using AnswerFn = std::function<bool(const std::vector<uint8_t>& answer, const NetAddress& from)>;
    virtual void Search(const std::string& address, uint32_t timeoutMs, const AnswerFn& onAnswer) = 0;

    // Starts connecting to a host; Connected (or Disconnected on failure)
    // follows from Poll. False when the attempt cannot even start.
    virtual bool Connect(const NetAddress& host, NetPeer* peer) = 0;

    // Queues a packet; reliable packets arrive once and in order.
    virtual bool Send(NetPeer peer, const void* data, size_t size, bool reliable) = 0;

    // Next event, without waiting; false when none is pending.
    virtual bool Poll(NetEvent* event) = 0;
    // Next event the transport has already taken in, without asking the
    // network again; by default the same as Poll.
    virtual bool PollQueued(NetEvent* event) { return Poll(event); }

    // Drops one peer (it sees Disconnected) or every peer and the host.
    virtual void Disconnect(NetPeer peer) = 0;
    virtual void Close() = 0;

    virtual NetCounters Counters() const { return {}; }
};

// Settings of the real transport; from the environment by default:
// VELMORA_NET_PORT (host port), VELMORA_NET_SEARCH (search address),
// VELMORA_NET_TIMEOUT_MS (time after which a silent peer is dropped).
struct NetConfig {
    uint16_t port = 28960;
    std::string searchAddress = "255.255.255.255";
    uint32_t peerTimeoutMs = 5000;
};
NetConfig NetConfigFromEnvironment();

std::unique_ptr<NetTransport> CreateEnetTransport(const NetConfig& config);

// In-process network: transports made on one hub reach each other by name.
// Delivery is immediate; a search with an empty address reaches every host
// of the hub in creation order.
class LoopbackHub {
public:
    LoopbackHub();
    ~LoopbackHub();
    std::unique_ptr<NetTransport> CreateTransport(const std::string& name);
    // Loses every unreliable packet sent from now on (a lossy network).
    void DropUnreliable(bool drop);
    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace platform
