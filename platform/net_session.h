#pragma once
// A session of players over a NetTransport: one host and the clients that
// joined it, each machine with one local player. The host numbers the
// players, tells each client its own id, relays messages between clients
// and reports joins and leaves as system messages; a client reports the
// loss of its host the same way.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net_transport.h"

namespace platform {

constexpr size_t kNetMaxMessage = 65536;  // larger game messages are dropped
constexpr uint32_t kNetSystemId = 0;      // sender id of system messages
constexpr int kNetEventsPerPump = 256;    // transport events taken in per Receive

struct NetSystemMessage {
    enum Type : uint32_t { PlayerCreated = 1, PlayerDestroyed = 2, SessionLost = 3 };
    uint32_t type = 0;
    uint32_t player = 0;
    uint32_t flags = 0;
    char name[64] = {};
};

struct NetSessionInfo {
    uint8_t instance[16] = {};
    char name[64] = {};
    uint32_t flags = 0;
    uint32_t maxPlayers = 0;
    uint32_t curPlayers = 0;
    NetAddress address;
};

class NetPlayerSession {
public:
    NetPlayerSession(std::unique_ptr<NetTransport> transport, const uint8_t appGuid[16]);
    ~NetPlayerSession();

    // Sessions of this application that answer at `address` within timeoutMs;
    // onSession returns false to stop early.
    void EnumSessions(const std::string& address, uint32_t timeoutMs,
                      const std::function<bool(const NetSessionInfo&)>& onSession);

    // Hosts a new session; *instance receives its instance id.
    bool Create(const char* name, uint32_t maxPlayers, uint32_t flags, uint8_t instance[16]);
    // Connects to a found session, waiting at most timeoutMs.
    bool Join(const NetSessionInfo& session, uint32_t timeoutMs);
    void Close();
    bool InSession() const { return m_inSession; }
    uint32_t HostId() const { return m_hostId; }
    // A host that is not joinable answers no search and turns newcomers
    // away (a running game); a new session is joinable.
    void SetJoinable(bool joinable);

    // Creates the local player. The host numbers it at once; a client asks
    // the host, and LocalId becomes non-zero when the answer has arrived
    // through Receive's pumping.
    bool CreatePlayer(const char* name, uint32_t flags);
    uint32_t LocalId() const { return m_localId; }

    // Sends a game message from the local player to player `to`.
    bool Send(uint32_t to, const void* data, size_t size, bool guaranteed);

    // Next message without waiting: a game message with its sender and
    // receiver ids, or a system message (sender kNetSystemId, data holding a
    // NetSystemMessage). False when none is pending. Each call takes in at
    // most kNetEventsPerPump transport events, so a flood cannot hold it.
    bool Receive(uint32_t* from, uint32_t* to, std::vector<uint8_t>* data);
    // The same for one pass over everything pending: `*drained` starts
    // false; transport events are taken in only when no message is waiting
    // and no earlier call of the pass found the transport empty, so a pass
    // asks the transport for more at most once after its last event.
    bool Receive(uint32_t* from, uint32_t* to, std::vector<uint8_t>* data, bool* drained);
    // Whether the message Receive gave last was sent guaranteed (a host
    // relays it with the same delivery).
    bool LastGuaranteed() const { return m_lastGuaranteed; }
    // The transport's traffic counts.
    NetCounters Counters() const { return m_transport->Counters(); }

private:
    struct Remote {
        uint32_t id;
        NetPeer peer;
    };
    struct Inbound {
        uint32_t from, to;
        std::vector<uint8_t> data;
        bool guaranteed;
    };

    // Takes in up to kNetEventsPerPump transport events: one poll of the
    // network, then the events it had already brought in. True when they
    // ran out first.
    bool Pump();
    bool TakeInbound(uint32_t* from, uint32_t* to, std::vector<uint8_t>* data);
    void OnEvent(NetEvent& event);
    void OnHostPacket(NetPeer peer, const std::vector<uint8_t>& packet);
    void OnClientPacket(const std::vector<uint8_t>& packet);
    void OnJoinRequest(NetPeer peer, const std::vector<uint8_t>& packet);
    void PushSystem(uint32_t type, uint32_t player, uint32_t flags, const char* name);
    bool SendData(NetPeer peer, uint32_t from, uint32_t to, const void* data, size_t size, bool guaranteed);
    NetPeer PeerOfPlayer(uint32_t id) const;
    void PublishAnswer();

    std::unique_ptr<NetTransport> m_transport;
    uint8_t m_appGuid[16];
    uint8_t m_instance[16] = {};
    char m_name[64] = {};
    uint32_t m_flags = 0, m_maxPlayers = 0;
    bool m_host = false, m_inSession = false, m_joinable = true;
    bool m_lastGuaranteed = true;
    uint32_t m_localId = 0, m_hostId = 0, m_nextId = 1;
    NetPeer m_hostPeer = 0;
    std::map<NetPeer, Remote> m_remotes;  // host: the clients that have a player
    std::deque<Inbound> m_inbox;
};

}  // namespace platform
