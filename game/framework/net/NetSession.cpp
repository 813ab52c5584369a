/*
 * Runs one network session and its player table on top of a platform transport. Connecting builds
 * the session object; after that a session is listed, created or joined, and the local player is
 * created and waits for its slot. The host owns the table: it gives newcomers a row, sends rows
 * out and relays client broadcasts, while clients apply the rows they get and broadcast through
 * the host. ReceiveMessages sorts incoming traffic into system events, table changes and game
 * messages, and counts barrier arrivals before the receive handler runs.
 */
#include "game/framework/net/NetSession.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "game/framework/VelmGlobals.h"

CNetSession* g_pRed = nullptr;

namespace {

// Identifies the game's sessions.
const uint8_t kAppGuid[16] = {0x5b, 0x1e, 0x7a, 0x3c, 0x90, 0x4d, 0x4e, 0x2f,
                              0xa1, 0x66, 0x0d, 0x83, 0x52, 0xc7, 0x19, 0xe4};

// Keeps at most 63 characters and always ends the text; a null text gives an empty one.
void CopyUpper(char (&out)[64], const char* text) {
    size_t i = 0;
    for (; text && text[i] && i < 63; ++i) out[i] = static_cast<char>(toupper(static_cast<unsigned char>(text[i])));
    out[i] = 0;
}

// Callers must have made sure of four bytes, as ReceiveMessages does with its size test.
int16_t TypeOf(const std::vector<uint8_t>& m) { return static_cast<int16_t>(m[0] | (m[1] << 8)); }
int16_t OriginOf(const std::vector<uint8_t>& m) { return static_cast<int16_t>(m[2] | (m[3] << 8)); }

void SetOrigin(void* message, int16_t origin) { memcpy(static_cast<uint8_t*>(message) + 2, &origin, 2); }

int32_t ReadI32(const uint8_t* p) {
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

}  // namespace

CNetSession::CNetSession() : CNetSession(nullptr) {}

// A transport given here is the one ConnectTCPIP uses; with null it creates an ENet transport
// itself.
CNetSession::CNetSession(std::unique_ptr<platform::NetTransport> transport) : m_pTransport(std::move(transport)) {
    memset(m_aSessions, 0, sizeof m_aSessions);
    for (NetSessionEntry& s : m_aSessions) strcpy(s.szName, "< >");
    ClearPlayers();
}

CNetSession::~CNetSession() = default;

bool CNetSession::Result(bool ok, int error) {
    m_iLastResult = ok ? NET_OK : error;
    return ok;
}

// Clears what is tied to player rows: tagged arrivals, arrival counts and the table. The
// registered barrier tags and m_iLocalSlot stay as they are.
void CNetSession::ClearPlayers() {
    m_Tagged.clear();
    m_iMatchRaces = 0;
    memset(m_aiArrivals, 0, sizeof m_aiArrivals);
    memset(m_aPlayers, 0, sizeof m_aPlayers);
    for (NetPlayerEntry& p : m_aPlayers) strcpy(p.szName, "< >");
    m_iNumPlayers = 0;
    m_aSessions[0].uCurrentPlayers = 0;
}

bool CNetSession::ConnectTCPIP(const char* address) {
    // A second call keeps the first address and only refreshes the session list.
    if (m_bConnected) {
        EnumSessions();
        return Result(true, NET_OK);
    }
    if (!m_pTransport) m_pTransport = platform::CreateEnetTransport(platform::NetConfigFromEnvironment());
    if (!m_pTransport) return Result(false, NET_ERR_GENERIC);
    // The transport moves into the session object, so m_pTransport is empty from here on.
    m_pSession = std::make_unique<platform::NetPlayerSession>(std::move(m_pTransport), kAppGuid);
    snprintf(m_szHostAddress, sizeof m_szHostAddress, "%s", address ? address : "");
    m_bConnected = 1;
    EnumSessions();
    return Result(true, NET_OK);
}

bool CNetSession::ConnectIPX() { return Result(false, NET_ERR_UNSUPPORTED); }

bool CNetSession::EnumSessions() {
    m_iNumSessions = 0;
    for (NetSessionEntry& s : m_aSessions) strcpy(s.szName, "< >");
    if (!m_pSession) return Result(false, NET_ERR_GENERIC);
    // Each session found fills the same row in both arrays, which lets JoinSession turn a listed
    // row back into an address. The callback returns false once the list is full, since one more
    // call would write past its end.
    m_pSession->EnumSessions(m_szHostAddress, m_uSearchMs, [this](const platform::NetSessionInfo& info) {
        NetSessionEntry& s = m_aSessions[m_iNumSessions];
        CopyUpper(s.szName, info.name);
        memcpy(s.guidInstance, info.instance, 16);
        s.uFlags = info.flags;
        s.uMaxPlayers = info.maxPlayers;
        s.uCurrentPlayers = info.curPlayers;
        m_aSessionAddresses[m_iNumSessions] = info;
        return ++m_iNumSessions < NET_MAX_SESSIONS;
    });
    return Result(true, NET_OK);
}

bool CNetSession::CreateSession(const char* name, uint32_t maxPlayers, uint32_t flags) {
    m_iLocalSlot = -1;
    ClearPlayers();
    m_bInSession = 1;
    m_bHost = 1;
    if (!m_pSession) return Result(false, NET_ERR_GENERIC);
    char upper[64];
    CopyUpper(upper, name);
    uint8_t instance[16];
    // The extra bits go to the session layer alone; the list row below records the flags as the
    // caller gave them.
    if (!m_pSession->Create(upper, maxPlayers, flags | 0xB040, instance)) return Result(false, NET_ERR_GENERIC);
    // A full list does not make the creation fail; the session just gets no row.
    if (m_iNumSessions < NET_MAX_SESSIONS) {
        NetSessionEntry& s = m_aSessions[m_iNumSessions++];
        strcpy(s.szName, upper);
        memcpy(s.guidInstance, kAppGuid, 16);
        s.uFlags = flags;
        s.uMaxPlayers = maxPlayers;
        s.uCurrentPlayers = 0;
    }
    return Result(true, NET_OK);
}

bool CNetSession::JoinSession(int row) {
    m_iLocalSlot = -1;
    ClearPlayers();
    m_bInSession = 1;
    m_bHost = 0;
    // The row refers to the latest EnumSessions, so a new search changes which session a number
    // means.
    if (!m_pSession || row < 0 || row >= m_iNumSessions) return Result(false, NET_ERR_NOSESSION);
    // A failed join is reported as a timeout whatever its cause.
    return Result(m_pSession->Join(m_aSessionAddresses[row], m_uTimeoutMs), NET_ERR_TIMEOUT);
}

bool CNetSession::CloseSession() {
    if (!m_pSession) return Result(false, NET_ERR_GENERIC);
    // The session object is kept, so another session can be created or joined without connecting
    // again.
    m_pSession->Close();
    ClearPlayers();
    m_bInSession = 0;
    return Result(true, NET_OK);
}

void CNetSession::SetJoinable(bool joinable) {
    if (m_pSession) m_pSession->SetJoinable(joinable);
}

bool CNetSession::CreatePlayer(char* name) {
    // The caller's own buffer is turned to upper case, so it must be writable.
    for (char* c = name; c && *c; ++c) *c = static_cast<char>(toupper(static_cast<unsigned char>(*c)));
    if (!m_pSession || !m_pSession->CreatePlayer(name, m_bHost ? NET_PLAYER_SERVER : 0))
        return Result(false, NET_ERR_GENERIC);
    m_idLocal = m_pSession->LocalId();
    // The host enters itself in the empty table and so gets slot 0. m_idLocal has to be set before
    // this call, because AddPlayer compares against it to set m_iLocalSlot. The loop below then
    // ends on its first pass.
    if (m_bHost) AddPlayer(m_idLocal, name, NET_PLAYER_SERVER);
    // A client learns its id and slot from the host's answer and table
    // messages; a host that never answers ends the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_uTimeoutMs);
    for (;;) {
        if (m_fnWaitPump) m_fnWaitPump();
        ReceiveMessages();
        // On a client the slot becomes valid when ReceiveMessages applies a table row whose id is
        // the local one.
        if (m_iLocalSlot >= 0) return Result(true, NET_OK);
        if (!m_pSession->InSession() || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Result(false, NET_ERR_TIMEOUT);
}

bool CNetSession::SendToId(uint32_t id, uint32_t flags, const void* message, uint32_t size) {
    bool ok = m_pSession->Send(id, message, size, (flags & NET_SEND_GUARANTEED) != 0);
    return Result(ok, NET_ERR_GENERIC);
}

bool CNetSession::SendToServer(uint32_t flags, void* message, uint32_t size) {
    if (!m_bConnected || size < 4 || m_iNumPlayers < 1) return false;
    // Origin 0 tells a receiving host that the message is for it alone; it relays only those with
    // -1.
    SetOrigin(message, 0);
    return SendToId(m_aPlayers[0].id, flags, message, size);
}

bool CNetSession::SendToSlot(int slot, uint32_t flags, void* message, uint32_t size) {
    if (!m_bConnected || size < 4 || slot < 0 || slot >= m_iNumPlayers) return false;
    SetOrigin(message, 0);
    return SendToId(m_aPlayers[slot].id, flags, message, size);
}

bool CNetSession::SendToAll(int, uint32_t flags, void* message, uint32_t size) {
    if (!m_bConnected || size < 4) return false;
    if (!m_bHost) {
        // A client does not reach the other clients itself: -1 asks the host to relay, and the
        // host replaces it with the sender's slot.
        SetOrigin(message, -1);
        return m_iNumPlayers > 0 && SendToId(m_aPlayers[0].id, flags, message, size);
    }
    SetOrigin(message, 0);
    bool sent = false;
    // Starts at 1 because row 0 is the host itself, so a host without clients returns false.
    for (int slot = 1; slot < m_iNumPlayers; ++slot) sent = SendToId(m_aPlayers[slot].id, flags, message, size);
    return sent;
}

bool CNetSession::ReceiveMessages() {
    if (!m_bConnected || !m_pSession) return false;
    std::vector<uint8_t> message;
    uint32_t from = 0, to = 0;
    bool drained = false;
    // The cap keeps a busy link from holding the caller; what is left waits for the next call.
    for (int n = 0; n < NET_MAX_MESSAGES_PER_PASS && m_pSession->Receive(&from, &to, &message, &drained); ++n) {
        // A client may learn its id only now. It is picked up before the message is handled,
        // because AddPlayer needs it to recognise the local row.
        if (!m_idLocal) m_idLocal = m_pSession->LocalId();
        if (from == platform::kNetSystemId) {
            platform::NetSystemMessage system;
            if (message.size() != sizeof system) continue;
            memcpy(&system, message.data(), sizeof system);
            HandleSystemMessage(system);
        } else if (message.size() > 3) {
            // A type with its top bit set is a player-table message; the others belong to the
            // game.
            if (TypeOf(message) & 0x8000)
                OnTableMessage(message, from);
            else
                OnGameMessage(message, from, to);
        }
    }
    return false;
}

// Player-table messages count only from the host and at their exact sizes.
void CNetSession::OnTableMessage(const std::vector<uint8_t>& m, uint32_t from) {
    if (m_bHost || from != m_pSession->HostId()) return;
    uint16_t type = static_cast<uint16_t>(TypeOf(m));
    if (type == NET_MSG_ADD_PLAYER && m.size() == NET_ADD_PLAYER_SIZE) {
        // One byte longer than the field in the message, whose 64 characters may lack an ending
        // zero.
        char name[65];
        memcpy(name, m.data() + 8, 64);
        name[64] = 0;
        AddPlayer(static_cast<uint32_t>(ReadI32(m.data() + 4)), name, static_cast<uint32_t>(ReadI32(m.data() + 72)));
    } else if (type == NET_MSG_REMOVE_PLAYER && m.size() == NET_REMOVE_PLAYER_SIZE) {
        RemovePlayer(static_cast<uint32_t>(ReadI32(m.data() + 4)));
    }
}

// On the host a client's broadcast (origin -1) takes the sender's slot as
// origin and goes on to every other client (guaranteed if it came so); any other origin but 0 from a
// client is forged and dropped. Only the host stamps a slot: a client drops
// a message another client sent it directly with an origin other than 0.
void CNetSession::OnGameMessage(std::vector<uint8_t>& m, uint32_t from, uint32_t to) {
    uint32_t size = static_cast<uint32_t>(m.size());
    if (!m_bHost && from != m_pSession->HostId() && OriginOf(m) != 0) return;
    if (m_bHost) {
        int sender = FindPlayer(from);
        int16_t origin = OriginOf(m);
        // The test on sender drops unknown ids, which give -1, as well as the host's own row 0.
        if (sender < 1 || (origin != -1 && origin != 0)) return;
        if (origin == -1) {
            // Relayed with the delivery it came with: a barrier arrival, an
            // abort or a signal must not vanish on the way to a third player.
            const bool guaranteed = m_pSession->LastGuaranteed();
            // From the client in slot 2 of four players, origin -1 becomes 2, copies go to slots 1
            // and 3, and the host then handles the message itself with origin 2.
            SetOrigin(m.data(), static_cast<int16_t>(sender));
            for (int slot = 1; slot < m_iNumPlayers; ++slot)
                if (slot != sender) m_pSession->Send(m_aPlayers[slot].id, m.data(), size, guaranteed);
        }
    }
    // Counted here and not in the handler, so an arrival is kept even when no handler is installed
    // or a handler ignores the type. The last four bytes choose the kind: 0 adds to the slot's
    // count, another value is stored as a tagged arrival.
    if (size == 8 && BarrierIndex(TypeOf(m)) >= 0) {
        const int32_t tag = ReadI32(m.data() + 4);
        if (tag != 0)
            CountTagged(TypeOf(m), tag, SenderRow(m, from));
        else
            CountArrival(TypeOf(m), SenderRow(m, from));
    }
    if (m_pfnReceive) m_pfnReceive(m.data(), size, from, to);
}

// On a client what came through the host carries its first sender's slot as
// origin; anything else is known by its sender's row.
int CNetSession::SenderRow(const std::vector<uint8_t>& m, uint32_t from) const {
    if (!m_bHost && m_iNumPlayers > 0 && from == static_cast<uint32_t>(m_aPlayers[0].id)) return OriginOf(m);
    return FindPlayer(from);
}

// The origin is returned as it came, without a check against the number of players, so the caller
// must test the range before using it as an index.
int CNetSession::SenderSlot(const void* message, uint32_t size, uint32_t from) const {
    if (!message || size < 4) return -1;
    if (!m_bHost && m_iNumPlayers > 0 && from == static_cast<uint32_t>(m_aPlayers[0].id)) {
        int16_t origin;
        memcpy(&origin, static_cast<const uint8_t*>(message) + 2, 2);
        return origin;
    }
    return FindPlayer(from);
}

int CNetSession::BarrierIndex(int type) const {
    // Free entries hold 0, so type 0 would match one of them and has to be excluded.
    for (int i = 0; i < kMaxBarrierTags; ++i)
        if (type != 0 && m_aiBarrierTags[i] == type) return i;
    return -1;
}

bool CNetSession::AddBarrierTag(int type) {
    // A known type succeeds without taking a second entry; zero and negative types are refused.
    if (type <= 0 || BarrierIndex(type) >= 0) return type > 0;
    for (int& tag : m_aiBarrierTags)
        if (tag == 0) {
            tag = type;
            return true;
        }
    return false;
}

void CNetSession::CountArrival(int type, int slot, int n) {
    const int tag = BarrierIndex(type);
    // An unregistered type or an unknown sender, slot -1, counts nothing.
    if (tag < 0 || slot < 0 || slot >= NET_MAX_PLAYERS) return;
    m_aiArrivals[tag][slot] += n;
}

int CNetSession::Arrivals(int type, int slot) const {
    const int tag = BarrierIndex(type);
    return tag < 0 || slot < 0 || slot >= NET_MAX_PLAYERS ? 0 : m_aiArrivals[tag][slot];
}

bool CNetSession::TakeArrivals(int type, int rows) {
    const int tag = BarrierIndex(type);
    if (tag < 0 || rows < 0 || rows > NET_MAX_PLAYERS) return false;
    // Tests the rows first and takes afterwards, so a failed try leaves the counts as they were
    // and a wait can repeat it. Zero rows pass at once.
    for (int r = 0; r < rows; ++r)
        if (m_aiArrivals[tag][r] < 1) return false;
    for (int r = 0; r < rows; ++r) --m_aiArrivals[tag][r];
    return true;
}

void CNetSession::CountTagged(int type, int32_t tag, int slot) {
    // A player's arrival with the same type and tag is stored once; repeats are ignored.
    if (tag == 0 || BarrierIndex(type) < 0 || slot < 0 || slot >= m_iNumPlayers || HasTagged(type, tag, slot)) return;
    // Stored by player id and not by slot, so it stays with its player when RemovePlayer moves the
    // rows.
    const int32_t id = m_aPlayers[slot].id;
    int own = 0;
    for (const Tagged& t : m_Tagged) own += t.id == id;
    // The limit per sender counts its entries of all types together. A sender at the limit loses
    // its own oldest entry, so it cannot push out those of others. The oldest of the whole list
    // goes only when the list is full and the sender is below its limit.
    if (own >= kMaxTaggedPerSender) {
        for (auto it = m_Tagged.begin(); it != m_Tagged.end(); ++it)
            if (it->id == id) {
                // The loop must stop here, since erase invalidates the iterator.
                m_Tagged.erase(it);
                break;
            }
    } else if (m_Tagged.size() >= static_cast<size_t>(kMaxTagged)) {
        m_Tagged.erase(m_Tagged.begin());
    }
    m_Tagged.push_back({type, tag, id});
}

bool CNetSession::HasTagged(int type, int32_t tag, int slot) const {
    if (slot < 0 || slot >= m_iNumPlayers) return false;
    for (const Tagged& t : m_Tagged)
        if (t.type == type && t.tag == tag && t.id == m_aPlayers[slot].id) return true;
    return false;
}

bool CNetSession::TakeTagged(int type, int32_t tag, int rows) {
    // Rows are matched through their players' ids, so more rows than players cannot be met.
    if (rows < 0 || rows > m_iNumPlayers) return false;
    for (int r = 0; r < rows; ++r)
        if (!HasTagged(type, tag, r)) return false;
    std::vector<Tagged> kept;
    // Rebuilds the list without the taken entries and keeps its order, on which dropping the
    // oldest depends.
    for (const Tagged& t : m_Tagged) {
        bool taken = false;
        for (int r = 0; r < rows && !taken; ++r)
            taken = t.type == type && t.tag == tag && t.id == m_aPlayers[r].id;
        if (!taken) kept.push_back(t);
    }
    m_Tagged.swap(kept);
    return true;
}

// Tag 5 removes this type's entries with tags up to 4 and keeps those from 5 on; other types are
// untouched.
void CNetSession::DropTagsBelow(int type, int32_t tag) {
    std::vector<Tagged> kept;
    for (const Tagged& t : m_Tagged)
        if (t.type != type || t.tag >= tag) kept.push_back(t);
    m_Tagged.swap(kept);
}

void CNetSession::SendAddPlayer(int toSlot, const NetPlayerEntry& row) {
    // Type at 0, id at 4, name at 8 and flags at 72, the offsets OnTableMessage reads. Bytes 2 and
    // 3 stay 0.
    uint8_t m[NET_ADD_PLAYER_SIZE] = {};
    int16_t type = static_cast<int16_t>(NET_MSG_ADD_PLAYER);
    memcpy(m, &type, 2);
    memcpy(m + 4, &row.id, 4);
    memcpy(m + 8, row.szName, 64);
    memcpy(m + 72, &row.uFlags, 4);
    SendToId(m_aPlayers[toSlot].id, NET_SEND_GUARANTEED, m, sizeof m);
}

void CNetSession::HandleSystemMessage(const platform::NetSystemMessage& message) {
    switch (message.type) {
    case platform::NetSystemMessage::PlayerCreated: {
        if (!m_bHost) break;
        NetPlayerEntry added = {};
        added.id = static_cast<int32_t>(message.player);
        CopyUpper(added.szName, message.name);
        added.uFlags = message.flags & ~NET_PLAYER_SERVER;  // only the host's own player is the server
        // Present clients hear of the newcomer before it enters the table; in the other order this
        // loop would reach the newcomer too and give it its own row twice. Afterwards it gets the
        // table from row 0 up, itself included, so its slots match the host's. With one client
        // present, that client gets the new row 2 and the newcomer gets rows 0, 1 and 2.
        for (int slot = 1; slot < m_iNumPlayers; ++slot) SendAddPlayer(slot, added);
        AddPlayer(message.player, message.name, added.uFlags);
        int newcomer = FindPlayer(message.player);
        // When the table was full AddPlayer added nothing, newcomer is -1 and no rows are sent.
        for (int row = 0; newcomer >= 0 && row < m_iNumPlayers; ++row) SendAddPlayer(newcomer, m_aPlayers[row]);
        break;
    }
    case platform::NetSystemMessage::PlayerDestroyed: {
        if (!m_bHost) break;
        uint8_t m[NET_REMOVE_PLAYER_SIZE] = {};
        int16_t type = static_cast<int16_t>(NET_MSG_REMOVE_PLAYER);
        memcpy(m, &type, 2);
        memcpy(m + 4, &message.player, 4);
        // The player that left is still in the table here, so it is skipped by id; its row goes
        // after the loop.
        for (int slot = 1; slot < m_iNumPlayers; ++slot)
            if (m_aPlayers[slot].id != static_cast<int32_t>(message.player))
                SendToId(m_aPlayers[slot].id, NET_SEND_GUARANTEED, m, sizeof m);
        RemovePlayer(message.player);
        break;
    }
    case platform::NetSystemMessage::SessionLost:
        // This clears m_bInSession, which ends a running wait through Broken.
        CloseSession();
        break;
    default:
        break;
    }
}

void CNetSession::AddPlayer(uint32_t id, const char* name, uint32_t flags) {
    if (m_iNumPlayers >= NET_MAX_PLAYERS) return;
    // Rows are appended in order of arrival, so clients get the host's slot numbers by adding rows
    // in the order it sent them.
    NetPlayerEntry& row = m_aPlayers[m_iNumPlayers];
    row.id = static_cast<int32_t>(id);
    CopyUpper(row.szName, name);
    row.uFlags = flags;
    row.reserved = 0;
    // The count is raised only below, so here it is still the index of the new row.
    if (id == m_idLocal) m_iLocalSlot = m_iNumPlayers;
    m_aSessions[0].uCurrentPlayers = static_cast<uint32_t>(++m_iNumPlayers);
}

void CNetSession::RemovePlayer(uint32_t id) {
    int row = FindPlayer(id);
    if (row < 0) return;
    // Later rows move down by one: when slot 1 of four leaves, slots 2 and 3 become 1 and 2. Slot
    // numbers held elsewhere are therefore out of date after a removal.
    memmove(&m_aPlayers[row], &m_aPlayers[row + 1], (m_iNumPlayers - row - 1) * sizeof(NetPlayerEntry));
    // The counts move with their players, or a player would inherit the arrivals of the one
    // before. The freed last column is zeroed for the next to join.
    for (int* counts : m_aiArrivals) {
        memmove(&counts[row], &counts[row + 1], (m_iNumPlayers - row - 1) * sizeof(int));
        counts[m_iNumPlayers - 1] = 0;
    }
    --m_iNumPlayers;
    memset(&m_aPlayers[m_iNumPlayers], 0, sizeof(NetPlayerEntry));
    strcpy(m_aPlayers[m_iNumPlayers].szName, "< >");
    m_aSessions[0].uCurrentPlayers = static_cast<uint32_t>(m_iNumPlayers);
    // The local row may have moved down too; it becomes -1 when the local player was the one
    // removed.
    m_iLocalSlot = FindPlayer(m_idLocal);
}

platform::NetCounters CNetSession::Counters() const {
    return m_pSession ? m_pSession->Counters() : platform::NetCounters{};
}

int CNetSession::FindPlayer(uint32_t id) const {
    // Stops at m_iNumPlayers, so id 0 does not match the zeroed free rows.
    for (int row = 0; row < m_iNumPlayers; ++row)
        if (m_aPlayers[row].id == static_cast<int32_t>(id)) return row;
    return -1;
}
