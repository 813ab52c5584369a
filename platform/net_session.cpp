/*
 * Runs a player session as small tagged packets over a transport, with the host as the centre
 * through which clients reach each other. Create or Join fixes the role, and CreatePlayer then
 * obtains a player id, at once on the host or through a join and welcome exchange on a client.
 * Receive drives the rest: it pumps transport events into OnEvent, which splits them by role, and
 * hands out game and system messages from one shared inbox. A host that stops calling Receive
 * therefore admits nobody and relays nothing.
 */
#include "platform/net_session.h"

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

namespace platform {
namespace {

enum PacketKind : uint8_t { kJoin = 1, kWelcome = 2, kData = 3 };
// 1 + 1 + 4 + 4 bytes: the sender id starts at offset 2, the receiver id at 6 and the payload at
// 10.
constexpr size_t kDataHeader = 10;  // kind, guaranteed, from, to
static_assert(kNetMaxMessage + kDataHeader <= kNetMaxPacket, "a largest message fits one packet");
constexpr char kAnswerMagic[4] = {'V', 'L', 'M', 'S'};
// Magic, application id, instance id, name and three numbers, 112 bytes in all. PublishAnswer
// writes them in this order and EnumSessions reads them at fixed offsets, so both must change
// together.
constexpr size_t kAnswerSize = 4 + 16 + 16 + 64 + 12;

// Lowest byte first whatever the machine's byte order: 0x01020304 goes out as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void CopyName(char (&out)[64], const char* text, size_t length) {
    // Reads no further than length, so text from a packet needs no terminator. A field of 64
    // letters keeps its first 63.
    size_t n = strnlen(text, length < 63 ? length : 63);
    memcpy(out, text, n);
    out[n] = 0;
}

using Clock = std::chrono::steady_clock;

// Runs step until it answers true or timeoutMs pass (real time, so that a
// test clock cannot stop it).
bool WaitFor(uint32_t timeoutMs, const std::function<bool()>& step) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The step runs before the deadline is checked, so a timeout of 0 still gives it one try.
        if (step()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

NetPlayerSession::NetPlayerSession(std::unique_ptr<NetTransport> transport, const uint8_t appGuid[16])
    : m_transport(std::move(transport)) {
    memcpy(m_appGuid, appGuid, sizeof m_appGuid);
}

NetPlayerSession::~NetPlayerSession() { Close(); }

void NetPlayerSession::EnumSessions(const std::string& address, uint32_t timeoutMs,
                                    const std::function<bool(const NetSessionInfo&)>& onSession) {
    m_transport->Search(address, timeoutMs, [&](const std::vector<uint8_t>& a, const NetAddress& from) {
        // Foreign answers and the empty answer of a host that is not joinable are skipped;
        // returning true keeps the search going.
        if (a.size() != kAnswerSize || memcmp(a.data(), kAnswerMagic, 4) != 0 ||
            memcmp(a.data() + 4, m_appGuid, 16) != 0)
            return true;
        NetSessionInfo info;
        memcpy(info.instance, a.data() + 20, 16);
        CopyName(info.name, reinterpret_cast<const char*>(a.data() + 36), 64);
        info.flags = GetU32(a.data() + 100);
        info.maxPlayers = GetU32(a.data() + 104);
        info.curPlayers = GetU32(a.data() + 108);
        info.address = from;
        return onSession(info);
    });
}

bool NetPlayerSession::Create(const char* name, uint32_t maxPlayers, uint32_t flags, uint8_t instance[16]) {
    Close();
    // maxPlayers includes the host's own player, so 4 players leave room for 3 peers.
    if (maxPlayers < 1 || !m_transport->Host(static_cast<int>(maxPlayers) - 1)) return false;
    std::random_device random;
    for (uint8_t& b : m_instance) b = static_cast<uint8_t>(random());
    memcpy(instance, m_instance, 16);
    CopyName(m_name, name, 64);
    m_flags = flags;
    m_maxPlayers = maxPlayers;
    // m_joinable must be true before PublishAnswer runs, or a session created after
    // SetJoinable(false) would publish an empty answer.
    m_host = m_inSession = m_joinable = true;
    m_localId = m_hostId = 0;
    // Ids start at 1 because 0 means no player yet and is also kNetSystemId.
    m_nextId = 1;
    PublishAnswer();
    return true;
}

void NetPlayerSession::SetJoinable(bool joinable) {
    m_joinable = joinable;
    if (m_host && m_inSession) PublishAnswer();
}

bool NetPlayerSession::Join(const NetSessionInfo& session, uint32_t timeoutMs) {
    Close();
    NetPeer peer = 0;
    if (!m_transport->Connect(session.address, &peer)) return false;
    bool failed = false;
    bool connected = WaitFor(timeoutMs, [&] {
        NetEvent e;
        // The loop stops right at Connected, leaving later events for Pump. Events of other peers
        // are discarded.
        while (!failed && m_transport->Poll(&e)) {
            if (e.peer != peer) continue;
            if (e.kind == NetEvent::Connected) return true;
            failed = e.kind == NetEvent::Disconnected;
        }
        return failed;
    });
    // The step also answers true on failure, to end the wait early, so both flags need testing.
    if (!connected || failed) {
        m_transport->Disconnect(peer);
        return false;
    }
    m_hostPeer = peer;
    m_host = false;
    m_inSession = true;
    m_localId = m_hostId = 0;
    return true;
}

void NetPlayerSession::Close() {
    m_transport->Close();
    m_remotes.clear();
    m_inbox.clear();
    m_host = m_inSession = false;
    m_localId = m_hostId = 0;
    m_hostPeer = 0;
}

bool NetPlayerSession::CreatePlayer(const char* name, uint32_t flags) {
    if (!m_inSession || m_localId) return false;
    if (m_host) {
        m_localId = m_hostId = m_nextId++;
        PublishAnswer();
        return true;
    }
    std::vector<uint8_t> join{kJoin};
    PutU32(join, flags);
    char cut[64];
    CopyName(cut, name, 64);
    // The name goes with its terminator: "Bob" makes 1 + 4 + 4 = 9 bytes.
    join.insert(join.end(), cut, cut + strlen(cut) + 1);
    return m_transport->Send(m_hostPeer, join.data(), join.size(), true);
}

bool NetPlayerSession::Send(uint32_t to, const void* data, size_t size, bool guaranteed) {
    if (!m_inSession || size > kNetMaxMessage) return false;
    if (!m_host) return SendData(m_hostPeer, m_localId, to, data, size, guaranteed);
    // Only remote players have a peer, so the host gets false for its own id as well as for an
    // unknown one.
    NetPeer peer = PeerOfPlayer(to);
    return peer && SendData(peer, m_localId, to, data, size, guaranteed);
}

bool NetPlayerSession::Receive(uint32_t* from, uint32_t* to, std::vector<uint8_t>* data) {
    Pump();
    return TakeInbound(from, to, data);
}

bool NetPlayerSession::Receive(uint32_t* from, uint32_t* to, std::vector<uint8_t>* data, bool* drained) {
    // With 600 events waiting that each bring a message, three pumps take 256, 256 and 88; the
    // third runs dry and sets *drained.
    if (m_inbox.empty() && !*drained) *drained = Pump();
    return TakeInbound(from, to, data);
}

bool NetPlayerSession::TakeInbound(uint32_t* from, uint32_t* to, std::vector<uint8_t>* data) {
    if (m_inbox.empty()) return false;
    Inbound& in = m_inbox.front();
    *from = in.from;
    *to = in.to;
    data->swap(in.data);
    m_lastGuaranteed = in.guaranteed;
    m_inbox.pop_front();
    return true;
}

// One look at the network, then the events it brought in.
bool NetPlayerSession::Pump() {
    NetEvent e;
    for (int n = 0; n < kNetEventsPerPump; ++n) {
        // True means the transport ran dry. After exactly 256 events the answer is false even if
        // none remain, as the end was not yet seen.
        if (!(n == 0 ? m_transport->Poll(&e) : m_transport->PollQueued(&e))) return true;
        OnEvent(e);
    }
    return false;
}

void NetPlayerSession::OnEvent(NetEvent& e) {
    if (!m_inSession) return;
    if (m_host) {
        auto it = m_remotes.find(e.peer);
        if (e.kind == NetEvent::Received) {
            OnHostPacket(e.peer, e.data);
        } else if (e.kind == NetEvent::Disconnected && it != m_remotes.end()) {
            // The id is saved first because erasing the entry invalidates the iterator.
            uint32_t id = it->second.id;
            m_remotes.erase(it);
            PushSystem(NetSystemMessage::PlayerDestroyed, id, 0, "");
            PublishAnswer();
        }
        return;
    }
    if (e.peer != m_hostPeer) return;
    if (e.kind == NetEvent::Received) {
        OnClientPacket(e.data);
    } else if (e.kind == NetEvent::Disconnected) {
        // m_localId stays set, so the SessionLost message still carries it as receiver, and
        // messages already in the inbox can still be read.
        m_inSession = false;
        m_hostPeer = 0;
        PushSystem(NetSystemMessage::SessionLost, 0, 0, "");
    }
}

// The sender of a client's packet is always the player of its peer.
void NetPlayerSession::OnHostPacket(NetPeer peer, const std::vector<uint8_t>& p) {
    if (p.empty()) return;
    if (p[0] == kJoin) return OnJoinRequest(peer, p);
    auto it = m_remotes.find(peer);
    if (p[0] != kData || p.size() < kDataHeader || it == m_remotes.end()) return;
    size_t size = p.size() - kDataHeader;
    if (size > kNetMaxMessage) return;
    uint32_t from = it->second.id, to = GetU32(p.data() + 6);
    if (to == m_localId) {
        m_inbox.push_back({from, to, std::vector<uint8_t>(p.begin() + kDataHeader, p.end()), p[1] != 0});
        return;
    }
    NetPeer target = PeerOfPlayer(to);
    // Relays with the sender's delivery mode; a message to an unknown player is dropped.
    if (target) SendData(target, from, to, p.data() + kDataHeader, size, p[1] != 0);
}

void NetPlayerSession::OnJoinRequest(NetPeer peer, const std::vector<uint8_t>& p) {
    // Needs the kind, four flag bytes and at least one name byte. A repeated join is ignored, so a
    // peer keeps its one id.
    if (p.size() < 6 || m_remotes.count(peer)) return;
    uint32_t players = static_cast<uint32_t>(m_remotes.size()) + (m_localId ? 1 : 0);
    if (players >= m_maxPlayers || !m_joinable) {
        m_transport->Disconnect(peer);
        return;
    }
    char name[64];
    CopyName(name, reinterpret_cast<const char*>(p.data() + 5), p.size() - 5);
    uint32_t id = m_nextId++;
    m_remotes[peer] = {id, peer};
    std::vector<uint8_t> welcome{kWelcome};
    PutU32(welcome, id);
    // A host without a player sends 0 here and no later packet corrects it, so the host's player
    // should be created before clients join.
    PutU32(welcome, m_hostId);
    m_transport->Send(peer, welcome.data(), welcome.size(), true);
    PushSystem(NetSystemMessage::PlayerCreated, id, GetU32(p.data() + 1), name);
    PublishAnswer();
}

void NetPlayerSession::OnClientPacket(const std::vector<uint8_t>& p) {
    if (p.empty()) return;
    // Accepted only while there is no id, so a second welcome cannot renumber the player.
    if (p[0] == kWelcome && p.size() == 9 && !m_localId) {
        m_localId = GetU32(p.data() + 1);
        m_hostId = GetU32(p.data() + 5);
    } else if (p[0] == kData && p.size() >= kDataHeader && p.size() - kDataHeader <= kNetMaxMessage) {
        m_inbox.push_back({GetU32(p.data() + 2), GetU32(p.data() + 6),
                           std::vector<uint8_t>(p.begin() + kDataHeader, p.end()), p[1] != 0});
    }
}

void NetPlayerSession::PushSystem(uint32_t type, uint32_t player, uint32_t flags, const char* name) {
    NetSystemMessage m;
    m.type = type;
    m.player = player;
    m.flags = flags;
    CopyName(m.name, name, 64);
    // The struct is copied as raw bytes, which works because system messages stay in this process
    // and never become packets.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&m);
    m_inbox.push_back({kNetSystemId, m_localId, std::vector<uint8_t>(bytes, bytes + sizeof m), true});
}

bool NetPlayerSession::SendData(NetPeer peer, uint32_t from, uint32_t to, const void* data, size_t size,
                                bool guaranteed) {
    // The flag travels in the packet because a NetEvent does not tell how its data was delivered.
    std::vector<uint8_t> packet{kData, static_cast<uint8_t>(guaranteed ? 1 : 0)};
    packet.reserve(kDataHeader + size);
    PutU32(packet, from);
    PutU32(packet, to);
    packet.insert(packet.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return m_transport->Send(peer, packet.data(), packet.size(), guaranteed);
}

NetPeer NetPlayerSession::PeerOfPlayer(uint32_t id) const {
    for (const auto& r : m_remotes)
        if (r.second.id == id) return r.first;
    return 0;
}

void NetPlayerSession::PublishAnswer() {
    if (!m_joinable) {
        // An empty answer fails the size check in EnumSessions, which hides the session from
        // searches.
        m_transport->SetSearchAnswer({});
        return;
    }
    std::vector<uint8_t> a(kAnswerMagic, kAnswerMagic + 4);
    a.insert(a.end(), m_appGuid, m_appGuid + 16);
    a.insert(a.end(), m_instance, m_instance + 16);
    a.insert(a.end(), m_name, m_name + 64);
    PutU32(a, m_flags);
    PutU32(a, m_maxPlayers);
    // Counted as in OnJoinRequest. The answer is a snapshot, so it must be published again
    // whenever a player comes or goes.
    PutU32(a, static_cast<uint32_t>(m_remotes.size()) + (m_localId ? 1 : 0));
    m_transport->SetSearchAnswer(a);
}

}  // namespace platform
