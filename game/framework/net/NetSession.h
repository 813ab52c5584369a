#pragma once
// The game's network session, g_pRed: up to eight players, one of them the
// host, with one player table in the same order on every machine (a
// player's slot is its row). Messages start with an int16 type and an
// int16 origin slot; types with the top bit set are the session's own
// player-table messages. Everything runs on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/net_session.h"

// Send flag: reliable, ordered delivery.
enum { NET_SEND_GUARANTEED = 1 };

enum {
    NET_MSG_ADD_PLAYER = 0x8000,     // 76 bytes: id at 4, char[64] name at 8, flags at 72
    NET_MSG_REMOVE_PLAYER = 0x8001,  // 8 bytes: id at 4
    NET_ADD_PLAYER_SIZE = 76,
    NET_REMOVE_PLAYER_SIZE = 8,
    NET_PLAYER_SERVER = 0x100,       // flags of the host's player
    NET_MAX_SESSIONS = 16,
    NET_MAX_PLAYERS = 64,
    NET_MAX_MESSAGES_PER_PASS = 4096,
};

// Results kept in m_iLastResult.
enum { NET_OK = 0, NET_ERR_GENERIC = -1, NET_ERR_UNSUPPORTED = -2, NET_ERR_TIMEOUT = -3, NET_ERR_NOSESSION = -4 };

struct NetSessionEntry {
    char szName[64];           // upper-cased; "< >" when empty
    uint8_t guidInstance[16];
    uint8_t reserved[16];
    uint32_t uFlags;
    uint32_t uMaxPlayers;
    uint32_t uCurrentPlayers;
};

struct NetPlayerEntry {
    int32_t id;
    char szName[64];  // upper-cased, at most 63 characters; "< >" when empty
    uint32_t uFlags;
    uint32_t reserved;
};
static_assert(sizeof(NetPlayerEntry) == 76, "player rows are 76 bytes");

// Receive handler: (message, size, sender id, receiver id); keeps no pointer
// to the message.
typedef void (*NetReceiveFn)(void* message, uint32_t size, uint32_t from, uint32_t to);

class CNetSession {
public:
    // The transport defaults to ENet with the settings of the environment.
    CNetSession();
    explicit CNetSession(std::unique_ptr<platform::NetTransport> transport);
    ~CNetSession();
    CNetSession(const CNetSession&) = delete;
    CNetSession& operator=(const CNetSession&) = delete;

    // Opens the network (once) and searches for sessions; `address` names
    // the host to ask, null or empty asks the whole local network.
    bool ConnectTCPIP(const char* address);
    // There is no IPX network here: always fails.
    bool ConnectIPX();
    bool EnumSessions();
    bool CreateSession(const char* name, uint32_t maxPlayers, uint32_t flags);
    bool JoinSession(int row);
    bool CloseSession();
    // The host of a running game answers no search and turns newcomers away.
    void SetJoinable(bool joinable);
    // Creates the local player (name upper-cased in place) and waits until
    // its slot is known, at most m_uTimeoutMs.
    bool CreatePlayer(char* name);

    bool SendToServer(uint32_t flags, void* message, uint32_t size);
    bool SendToSlot(int slot, uint32_t flags, void* message, uint32_t size);
    bool SendToAll(int ignored, uint32_t flags, void* message, uint32_t size);
    // Handles the pending messages without waiting, at most
    // NET_MAX_MESSAGES_PER_PASS of them (the rest wait for the next pass, so
    // a flooding peer cannot hold the main thread); always false.
    bool ReceiveMessages();

    void AddPlayer(uint32_t id, const char* name, uint32_t flags);
    void RemovePlayer(uint32_t id);
    int FindPlayer(uint32_t id) const;
    // The row of a received game message's first sender: on a client what
    // came through the host carries it as its origin.
    int SenderSlot(const void* message, uint32_t size, uint32_t from) const;
    void HandleSystemMessage(const platform::NetSystemMessage& message);
    // The transport's traffic counts (zero before ConnectTCPIP).
    platform::NetCounters Counters() const;

    // Barrier arrivals. A game message whose type is a barrier tag (6 from
    // the start; the races add theirs) is counted for its sender's row as it
    // arrives, before any handler sees it, so no arrival is lost while the
    // screens change handlers. Counts move with their rows and are cleared
    // with the table.
    static constexpr int kMaxBarrierTags = 4;
    bool AddBarrierTag(int type);
    void CountArrival(int type, int slot, int n = 1);
    int Arrivals(int type, int slot) const;
    // When rows 0 .. rows-1 each hold an arrival of the type: one taken from
    // each, true. Otherwise nothing changes.
    bool TakeArrivals(int type, int rows);
    // Tagged arrivals: a barrier message whose bytes 4-7 hold a non-zero
    // tag counts once per sender and tag (a repeat is the same arrival),
    // apart from the untagged counts above. TakeTagged: when rows 0 ..
    // rows-1 each hold the tag, it is taken from all of them, true.
    // DropTagsBelow forgets the tags of that type below `tag` (an earlier
    // race's). At most kMaxTaggedPerSender are kept of one sender (its
    // oldest forgotten first, so a flooding player loses only his own) and
    // kMaxTagged in all.
    static constexpr int kMaxTagged = 256;
    static constexpr int kMaxTaggedPerSender = 32;
    void CountTagged(int type, int32_t tag, int slot);
    bool HasTagged(int type, int32_t tag, int slot) const;
    bool TakeTagged(int type, int32_t tag, int rows);
    void DropTagsBelow(int type, int32_t tag);

    int m_bHost = 0;
    uint32_t m_idLocal = 0;
    int m_bConnected = 0;
    int m_iLocalSlot = -1;
    int m_bInSession = 0;
    char m_szHostAddress[128] = {};
    int m_iLastResult = NET_OK;
    NetReceiveFn m_pfnReceive = nullptr;
    // Races of the match begun in this session (their barriers' tags).
    int m_iMatchRaces = 0;

    NetSessionEntry m_aSessions[NET_MAX_SESSIONS];
    int m_iNumSessions = 0;
    NetPlayerEntry m_aPlayers[NET_MAX_PLAYERS];
    int m_iNumPlayers = 0;

    // Waits of JoinSession and CreatePlayer, and the session search.
    uint32_t m_uTimeoutMs = 5000;
    uint32_t m_uSearchMs = 2000;
    // Called while CreatePlayer waits (pumps the window messages).
    std::function<void()> m_fnWaitPump;

private:
    void ClearPlayers();
    bool SendToId(uint32_t id, uint32_t flags, const void* message, uint32_t size);
    bool Result(bool ok, int error);
    void OnGameMessage(std::vector<uint8_t>& message, uint32_t from, uint32_t to);
    void OnTableMessage(const std::vector<uint8_t>& message, uint32_t from);
    void SendAddPlayer(int toSlot, const NetPlayerEntry& row);

    int BarrierIndex(int type) const;
    int SenderRow(const std::vector<uint8_t>& message, uint32_t from) const;

    int m_aiBarrierTags[kMaxBarrierTags] = {6, 0, 0, 0};
    int m_aiArrivals[kMaxBarrierTags][NET_MAX_PLAYERS] = {};
    struct Tagged {
        int type;
        int32_t tag;
        int32_t id;  // the sender's player id, so rows may move
    };
    std::vector<Tagged> m_Tagged;

    std::unique_ptr<platform::NetTransport> m_pTransport;  // until ConnectTCPIP
    std::unique_ptr<platform::NetPlayerSession> m_pSession;
    platform::NetSessionInfo m_aSessionAddresses[NET_MAX_SESSIONS];
};
