/*
 * Runs several CNetSession objects in one process, joined by a LoopbackHub, and checks that they
 * agree on the player table, pass messages on and refuse bad input. A session that waits inside a
 * call runs its wait pump, which lets the host answer without a second thread. Messages handed to
 * the receive callback land in one shared log, cleared before each test. The usual order is host
 * first, then the clients, then the action, a pump, and only then the comparison of tables or
 * deliveries.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/net/NetSession.h"
#include "platform/net_session.h"
#include "platform/net_transport.h"
#include "tests/support/ForwardingTransport.h"

namespace {

struct Delivery {
    uint32_t to;
    int16_t type, origin;
    uint32_t size;
};
// Shared by all machines of a test, since Record is a plain function that cannot reach the
// fixture; the to field tells the receivers apart.
std::vector<Delivery> g_deliveries;

// Reads the type and then the sender's slot from the first four bytes, so a message must be at
// least four bytes long. On a little-endian machine the bytes 7, 0, 2, 0 are logged as type 7 from
// origin 2.
void Record(void* message, uint32_t size, uint32_t, uint32_t to) {
    int16_t header[2];
    memcpy(header, message, 4);
    g_deliveries.push_back({to, header[0], header[1], size});
}

class NetSessionTest : public ::testing::Test {
protected:
    void SetUp() override { g_deliveries.clear(); }

    // The name is the machine's address on the hub: Join finds the host because it was made as
    // "host". The pump captures the fixture, so a session must not outlive it.
    std::unique_ptr<CNetSession> NewMachine(const std::string& name) {
        auto s = std::make_unique<CNetSession>(hub.CreateTransport(name));
        s->m_uTimeoutMs = 300;
        s->m_pfnReceive = Record;
        s->m_fnWaitPump = [this] { PumpAll(); };
        return s;
    }

    CNetSession& StartHost() {
        host = NewMachine("host");
        EXPECT_TRUE(host->ConnectTCPIP(nullptr));
        EXPECT_TRUE(host->CreateSession("velmora", 8, 0));
        char name[] = "anfitrion";
        EXPECT_TRUE(host->CreatePlayer(name));
        return *host;
    }

    // Stores the client in the list before it connects, so PumpAll reaches it while it still waits
    // inside a call. The returned reference stays valid when more clients join, because the vector
    // moves the pointers and not the sessions. Machine names follow the list's size (pc0, pc1), so
    // they are unique only while nothing is erased before a later Join.
    CNetSession& Join(const std::string& playerName) {
        clients.push_back(NewMachine("pc" + std::to_string(clients.size())));
        CNetSession& c = *clients.back();
        EXPECT_TRUE(c.ConnectTCPIP("host"));
        EXPECT_EQ(c.m_iNumSessions, 1);
        EXPECT_TRUE(c.JoinSession(0));
        std::vector<char> name(playerName.begin(), playerName.end());
        name.push_back(0);
        EXPECT_TRUE(c.CreatePlayer(name.data()));
        PumpAll();
        return c;
    }

    // The host is pumped first, so one round can carry a client's message to the host and the
    // relayed copy on to the other clients; the further rounds carry what those receives set off.
    // The host may be null, since some tests keep theirs in a local or destroy it.
    void PumpAll() {
        for (int round = 0; round < 3; ++round) {
            if (host) host->ReceiveMessages();
            for (auto& c : clients) c->ReceiveMessages();
        }
    }

    // Every member holds the host's table; each finds itself at its slot.
    void ExpectSameTables() {
        for (auto& c : clients) {
            ASSERT_EQ(c->m_iNumPlayers, host->m_iNumPlayers);
            // Compares the unused rows too, so a name left behind by a removed player would show.
            for (int i = 0; i < NET_MAX_PLAYERS; ++i) {
                EXPECT_EQ(c->m_aPlayers[i].id, host->m_aPlayers[i].id) << "row " << i;
                EXPECT_STREQ(c->m_aPlayers[i].szName, host->m_aPlayers[i].szName) << "row " << i;
                EXPECT_EQ(c->m_aPlayers[i].uFlags, host->m_aPlayers[i].uFlags) << "row " << i;
            }
            // A client without a player has slot -1, as the timeout test shows, so it must not be
            // in the list when this runs.
            EXPECT_EQ(c->m_aPlayers[c->m_iLocalSlot].id, static_cast<int32_t>(c->m_idLocal));
        }
    }

    int DeliveriesTo(const CNetSession& s, int16_t type) {
        int n = 0;
        for (const Delivery& d : g_deliveries) n += d.to == s.m_idLocal && d.type == type;
        return n;
    }

    // Declared first so that it is destroyed last, after the sessions whose transports it created.
    platform::LoopbackHub hub;
    std::unique_ptr<CNetSession> host;
    std::vector<std::unique_ptr<CNetSession>> clients;
};

TEST_F(NetSessionTest, JoinsBuildOneTableInTheSameOrderEverywhere) {
    StartHost();
    EXPECT_EQ(host->m_iLocalSlot, 0);
    EXPECT_EQ(host->m_aPlayers[0].uFlags, static_cast<uint32_t>(NET_PLAYER_SERVER));
    Join("ana");
    Join("bruno");
    CNetSession& late = Join("carla");
    EXPECT_EQ(host->m_iNumPlayers, 4);
    EXPECT_STREQ(host->m_aPlayers[0].szName, "ANFITRION");
    EXPECT_STREQ(host->m_aPlayers[1].szName, "ANA");
    EXPECT_STREQ(host->m_aPlayers[3].szName, "CARLA");
    EXPECT_STREQ(host->m_aPlayers[4].szName, "< >");
    EXPECT_EQ(late.m_iLocalSlot, 3);
    EXPECT_EQ(clients[0]->m_iLocalSlot, 1);
    EXPECT_EQ(host->m_aSessions[0].uCurrentPlayers, 4u);
    ExpectSameTables();
}

TEST_F(NetSessionTest, ALeaveMovesLaterPlayersDownOnEveryMachine) {
    StartHost();
    Join("ana");
    Join("bruno");
    Join("carla");
    // The closed client stays in the list while the removal is pumped through, and is erased
    // before the table check because it is no longer a member.
    clients[0]->CloseSession();
    PumpAll();
    clients.erase(clients.begin());
    EXPECT_EQ(host->m_iNumPlayers, 3);
    EXPECT_STREQ(host->m_aPlayers[1].szName, "BRUNO");
    EXPECT_STREQ(host->m_aPlayers[2].szName, "CARLA");
    EXPECT_STREQ(host->m_aPlayers[3].szName, "< >");
    // After the erase clients[0] is bruno, who moved from slot 2 to 1, and clients[1] is carla,
    // who moved from 3 to 2.
    EXPECT_EQ(clients[0]->m_iLocalSlot, 1);
    EXPECT_EQ(clients[1]->m_iLocalSlot, 2);
    ExpectSameTables();
}

TEST_F(NetSessionTest, LongNameKeepsItsFirst63Characters) {
    StartHost();
    // 63 characters and a terminator fill the 64-byte name field of the add-player message, so the
    // last 7 of the 70 are cut.
    CNetSession& c = Join(std::string(70, 'z'));
    EXPECT_EQ(std::string(c.m_aPlayers[1].szName), std::string(63, 'Z'));
    EXPECT_EQ(std::string(host->m_aPlayers[1].szName), std::string(63, 'Z'));
}

TEST_F(NetSessionTest, SearchKeepsTheFirst16Sessions) {
    std::vector<std::unique_ptr<CNetSession>> hosts;
    // These hosts are locals that PumpAll does not reach, so the search has to find them without
    // any of them receiving messages.
    for (int i = 0; i < 20; ++i) {
        hosts.push_back(NewMachine("h" + std::to_string(i)));
        hosts.back()->ConnectTCPIP(nullptr);
        ASSERT_TRUE(hosts.back()->CreateSession(("partida" + std::to_string(i)).c_str(), 8, 0));
    }
    auto seeker = NewMachine("seeker");
    EXPECT_TRUE(seeker->ConnectTCPIP(nullptr));
    EXPECT_EQ(seeker->m_iNumSessions, 16);
    EXPECT_STREQ(seeker->m_aSessions[0].szName, "PARTIDA0");
    EXPECT_STREQ(seeker->m_aSessions[15].szName, "PARTIDA15");
    EXPECT_EQ(seeker->m_aSessions[15].uMaxPlayers, 8u);
    // With 16 results kept the valid indexes are 0 to 15, so 16 and -1 are the nearest ones
    // outside.
    EXPECT_FALSE(seeker->JoinSession(16));
    EXPECT_FALSE(seeker->JoinSession(-1));
}

TEST_F(NetSessionTest, ClientBroadcastIsRelayedWithTheSendersSlot) {
    StartHost();
    Join("ana");
    CNetSession& sender = Join("bruno");
    Join("carla");
    g_deliveries.clear();
    // Only the first byte is set, so the origin in the sender's buffer is 0; the receivers must
    // still see 2, bruno's slot.
    uint8_t message[40] = {7};
    EXPECT_TRUE(sender.SendToAll(0, 0, message, sizeof message));
    PumpAll();
    ASSERT_EQ(g_deliveries.size(), 3u);
    for (const Delivery& d : g_deliveries) {
        EXPECT_EQ(d.origin, 2);
        EXPECT_EQ(d.size, 40u);
    }
    EXPECT_EQ(DeliveriesTo(*host, 7), 1);
    EXPECT_EQ(DeliveriesTo(*clients[0], 7), 1);
    EXPECT_EQ(DeliveriesTo(*clients[2], 7), 1);
    EXPECT_EQ(DeliveriesTo(sender, 7), 0);
}

TEST_F(NetSessionTest, AGuaranteedBroadcastStaysGuaranteedThroughTheHostOnALossyNetwork) {
    StartHost();
    Join("ana");
    CNetSession& sender = Join("bruno");
    Join("carla");
    hub.DropUnreliable(true);
    g_deliveries.clear();
    uint8_t lost[40] = {8};
    EXPECT_TRUE(sender.SendToAll(0, 0, lost, sizeof lost));  // unguaranteed: lost on the way
    uint8_t kept[8] = {6};
    EXPECT_TRUE(sender.SendToAll(0, NET_SEND_GUARANTEED, kept, sizeof kept));
    PumpAll();
    EXPECT_EQ(DeliveriesTo(*host, 8) + DeliveriesTo(*clients[0], 8) + DeliveriesTo(*clients[2], 8), 0);
    EXPECT_EQ(DeliveriesTo(*host, 6), 1);
    // A copy relayed without the guarantee would be dropped by the hub on this second leg, so its
    // arrival shows that the host kept the flag.
    EXPECT_EQ(DeliveriesTo(*clients[0], 6), 1) << "relayed by the host as it came";
    EXPECT_EQ(DeliveriesTo(*clients[2], 6), 1);
}

TEST_F(NetSessionTest, HostAloneSendsToNobody) {
    StartHost();
    uint8_t message[8] = {2};
    EXPECT_FALSE(host->SendToAll(0, NET_SEND_GUARANTEED, message, sizeof message));
    Join("ana");
    EXPECT_TRUE(host->SendToAll(0, NET_SEND_GUARANTEED, message, sizeof message));
    EXPECT_FALSE(host->SendToSlot(5, 0, message, sizeof message));
    // Goes to an occupied slot, so that being one byte over the limit is the only reason to refuse
    // it.
    std::vector<uint8_t> huge(platform::kNetMaxMessage + 1);
    EXPECT_FALSE(host->SendToSlot(1, 0, huge.data(), static_cast<uint32_t>(huge.size())));
}

TEST_F(NetSessionTest, ForgedOriginsAndTableMessagesFromClientsAreDropped) {
    StartHost();
    CNetSession& ana = Join("ana");
    Join("bruno");
    // A peer speaking the session protocol directly can write any origin.
    const uint8_t guid[16] = {};
    platform::NetPlayerSession rogue(hub.CreateTransport("rogue"), guid);
    platform::NetSessionInfo where;
    where.address.host = "host";
    ASSERT_TRUE(rogue.Join(where, 100));
    ASSERT_TRUE(rogue.CreatePlayer("rogue", 0));
    PumpAll();
    std::vector<uint8_t> scratch;
    uint32_t f, t;
    while (rogue.Receive(&f, &t, &scratch)) {
    }
    ASSERT_EQ(host->m_iNumPlayers, 4);
    g_deliveries.clear();

    int16_t forged[4] = {9, 1, 0, 0};  // claims to come from slot 1
    rogue.Send(host->m_aPlayers[0].id, forged, sizeof forged, true);
    rogue.Send(ana.m_idLocal, forged, sizeof forged, true);  // the host forwards it to ana as it is
    // The first two bytes are the little-endian type 0x8001, remove player, and ana's id follows
    // at offset 4. A receiver that believed it would drop her row and count 3 players instead of
    // 4.
    uint8_t table[NET_REMOVE_PLAYER_SIZE] = {0x01, 0x80};
    memcpy(table + 4, &host->m_aPlayers[1].id, 4);
    rogue.Send(host->m_aPlayers[0].id, table, sizeof table, true);  // remove-player to the host
    ana.SendToSlot(2, NET_SEND_GUARANTEED, table, sizeof table);     // and to another client
    PumpAll();
    EXPECT_TRUE(g_deliveries.empty());
    EXPECT_EQ(host->m_iNumPlayers, 4);
    EXPECT_EQ(clients[1]->m_iNumPlayers, 4);
    ExpectSameTables();
}

TEST_F(NetSessionTest, HostTableMessagesCountOnlyAtTheirExactSizes) {
    StartHost();
    CNetSession& ana = Join("ana");
    uint8_t message[80] = {};
    message[1] = 0x80;  // add player
    int32_t id = 77;
    memcpy(message + 4, &id, 4);
    memcpy(message + 8, "GHOST", 6);
    // Everything but the length is right, so a looser size check would add the row. The 80-byte
    // buffer leaves room for the extra byte.
    host->SendToSlot(1, NET_SEND_GUARANTEED, message, NET_ADD_PLAYER_SIZE - 1);
    host->SendToSlot(1, NET_SEND_GUARANTEED, message, NET_ADD_PLAYER_SIZE + 1);
    message[0] = 0x01;  // remove player
    memcpy(message + 4, &host->m_aPlayers[0].id, 4);
    host->SendToSlot(1, NET_SEND_GUARANTEED, message, NET_REMOVE_PLAYER_SIZE + 1);
    host->SendToSlot(1, NET_SEND_GUARANTEED, message, NET_REMOVE_PLAYER_SIZE - 1);
    PumpAll();
    EXPECT_EQ(ana.m_iNumPlayers, 2);
    EXPECT_EQ(ana.FindPlayer(77), -1);
    ExpectSameTables();
}

TEST_F(NetSessionTest, ClientWhoseHostNeverAnswersGivesUp) {
    // Kept out of the fixture's host member, so no pump reaches it.
    auto silent = NewMachine("host");
    silent->ConnectTCPIP(nullptr);
    silent->CreateSession("velmora", 8, 0);
    auto c = NewMachine("pc");
    c->m_fnWaitPump = nullptr;  // the host is never pumped
    ASSERT_TRUE(c->ConnectTCPIP("host"));
    // Connecting and joining succeed although the host is not pumped; creating the player is the
    // step that waits for its answer, until the 300 ms run out.
    ASSERT_TRUE(c->JoinSession(0));
    char name[] = "ana";
    EXPECT_FALSE(c->CreatePlayer(name));
    EXPECT_EQ(c->m_iLastResult, NET_ERR_TIMEOUT);
    EXPECT_EQ(c->m_iLocalSlot, -1);
}

TEST_F(NetSessionTest, AFullSessionTurnsTheNextPlayerAway) {
    // Built by hand because StartHost allows 8 players and this session must be full with 2.
    host = NewMachine("host");
    host->ConnectTCPIP(nullptr);
    ASSERT_TRUE(host->CreateSession("velmora", 2, 0));
    char name[] = "anfitrion";
    ASSERT_TRUE(host->CreatePlayer(name));
    Join("ana");
    clients.push_back(NewMachine("late"));
    CNetSession& late = *clients.back();
    ASSERT_TRUE(late.ConnectTCPIP("host"));
    EXPECT_EQ(late.m_aSessions[0].uCurrentPlayers, 2u);
    char lateName[] = "bruno";
    // The refusal may come from either step; && skips CreatePlayer when the join has already
    // failed.
    EXPECT_FALSE(late.JoinSession(0) && late.CreatePlayer(lateName));
    EXPECT_EQ(host->m_iNumPlayers, 2);
    EXPECT_EQ(clients[0]->m_iNumPlayers, 2);
}

TEST_F(NetSessionTest, LostHostEndsTheSessionOnClients) {
    StartHost();
    CNetSession& c = Join("ana");
    host->CloseSession();
    host.reset();
    PumpAll();
    EXPECT_EQ(c.m_bInSession, 0);
    EXPECT_EQ(c.m_iNumPlayers, 0);
    EXPECT_FALSE(c.ConnectIPX());
}

// What a member sees of the player-table messages, byte for byte.
TEST_F(NetSessionTest, TableMessagesKeepTheirLayout) {
    StartHost();
    Join("ana");
    const uint8_t guid[16] = {};
    // Uses the session layer directly, so the table messages can be read as bytes instead of being
    // absorbed into a CNetSession's table.
    platform::NetPlayerSession member(hub.CreateTransport("member"), guid);
    platform::NetSessionInfo where;
    where.address.host = "host";
    ASSERT_TRUE(member.Join(where, 100));
    ASSERT_TRUE(member.CreatePlayer("carla", NET_PLAYER_SERVER));  // claims to be the server
    PumpAll();
    std::vector<std::vector<uint8_t>> got;
    std::vector<uint8_t> m;
    uint32_t from, to;
    while (member.Receive(&from, &to, &m)) got.push_back(m);
    ASSERT_EQ(got.size(), 3u);  // the whole table, host first
    // Copied now because the rows shift when ana leaves, and ids[1] must still name her at the
    // end.
    const int32_t ids[3] = {host->m_aPlayers[0].id, host->m_aPlayers[1].id, static_cast<int32_t>(member.LocalId())};
    const char* names[3] = {"ANFITRION", "ANA", "CARLA"};
    for (int row = 0; row < 3; ++row) {
        const std::vector<uint8_t>& add = got[row];
        // 4 bytes of header, 4 of id, 64 of name and 4 of flags, which puts the name at 8 and the
        // flags at 72.
        ASSERT_EQ(add.size(), 76u);
        EXPECT_EQ(add[0], 0x00);
        EXPECT_EQ(add[1], 0x80);
        EXPECT_EQ(memcmp(add.data() + 4, &ids[row], 4), 0);
        EXPECT_STREQ(reinterpret_cast<const char*>(add.data() + 8), names[row]);
        uint32_t flags;
        memcpy(&flags, add.data() + 72, 4);
        EXPECT_EQ(flags, row == 0 ? static_cast<uint32_t>(NET_PLAYER_SERVER) : 0u);
    }
    // The member asked for the server flag, but the host's table does not take it over.
    EXPECT_EQ(host->m_aPlayers[2].uFlags, 0u);

    clients[0]->CloseSession();
    PumpAll();
    ASSERT_TRUE(member.Receive(&from, &to, &m));
    ASSERT_EQ(m.size(), 8u);
    EXPECT_EQ(m[0], 0x01);
    EXPECT_EQ(m[1], 0x80);
    EXPECT_EQ(memcmp(m.data() + 4, &ids[1], 4), 0);
}

TEST_F(NetSessionTest, GarbageFromAPeerChangesNoTableAndCrashesNothing) {
    StartHost();
    CNetSession& ana = Join("ana");
    Join("bruno");
    auto raw = hub.CreateTransport("raw");
    platform::NetPeer peer = 0;
    ASSERT_TRUE(raw->Connect(platform::NetAddress{"host", 0}, &peer));
    // Joins as the session's own packets would (kind, flags, name), then
    // sends the host a message one byte over the limit and one at it.
    const uint8_t join[] = {1, 0, 0, 0, 0, 'r', 'a', 'w', 0};
    raw->Send(peer, join, sizeof join, true);
    PumpAll();
    ASSERT_EQ(host->m_iNumPlayers, 4);
    g_deliveries.clear();
    // The oversized message goes first, so the single delivery also shows that the host still
    // serves the peer after refusing it.
    for (size_t size : {platform::kNetMaxMessage + 1, platform::kNetMaxMessage}) {
        // Ten bytes of packet header come before the message, with the kind at 0 and the
        // recipient's id at 6, so byte 10 is the start of the message's own type.
        std::vector<uint8_t> data(10 + size);
        data[0] = 3;  // a message
        memcpy(data.data() + 6, &host->m_idLocal, 4);
        data[10] = 5;
        raw->Send(peer, data.data(), data.size(), true);
    }
    PumpAll();
    ASSERT_EQ(g_deliveries.size(), 1u);
    EXPECT_EQ(g_deliveries[0].size, platform::kNetMaxMessage);
    // The fixed seed makes every run send the same packets, so a failure can be repeated. Unsigned
    // arithmetic wraps, so the overflow is well defined.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int i = 0; i < 3000; ++i) {
        std::vector<uint8_t> packet(next() % 90);
        for (uint8_t& b : packet) b = static_cast<uint8_t>(next());
        if (packet.size() > 1) packet[0] = static_cast<uint8_t>(1 + i % 4);  // the session's packet kinds and more
        if (packet.size() >= 10 && i % 8 == 0) {  // addressed to a real player
            const uint8_t to[4] = {static_cast<uint8_t>(1 + next() % 4), 0, 0, 0};
            memcpy(packet.data() + 6, to, 4);
        }
        raw->Send(peer, packet.data(), packet.size(), i % 2 == 0);
        if (i % 100 == 0) PumpAll();
    }
    PumpAll();
    // Dropping the transport ends this peer, which must cost the table only its own row: 4 players
    // become 3.
    raw.reset();
    PumpAll();
    EXPECT_EQ(host->m_iNumPlayers, 3);
    EXPECT_STREQ(host->m_aPlayers[1].szName, "ANA");
    EXPECT_EQ(ana.m_iLocalSlot, 1);
    ExpectSameTables();
}

TEST_F(NetSessionTest, AFloodIsHandledOverSeveralPasses) {
    StartHost();
    CNetSession& ana = Join("ana");
    g_deliveries.clear();
    const int sent = NET_MAX_MESSAGES_PER_PASS + 500;
    uint8_t message[8] = {4};
    for (int i = 0; i < sent; ++i) host->SendToSlot(1, 0, message, sizeof message);
    // Calls the client directly, since PumpAll would run three passes and hide the limit.
    ana.ReceiveMessages();
    EXPECT_EQ(static_cast<int>(g_deliveries.size()), NET_MAX_MESSAGES_PER_PASS);
    ana.ReceiveMessages();
    EXPECT_EQ(static_cast<int>(g_deliveries.size()), sent);
}

// A transport that counts how often the network itself is asked.
class CountingTransport : public testsupport::ForwardingTransport {
public:
    using ForwardingTransport::ForwardingTransport;
    bool Poll(platform::NetEvent* event) override {
        ++polls;
        return ForwardingTransport::Poll(event);
    }
    int polls = 0;
};

// A receive pass asks the network once and then hands out what that brought
// in: no second, empty look per message.
TEST_F(NetSessionTest, AReceivePassAsksTheNetworkOnce) {
    StartHost();
    auto counting = std::make_unique<CountingTransport>(hub.CreateTransport("counted"));
    // The session takes ownership of the transport, so this plain pointer only reads the counter
    // and is valid while ana lives.
    CountingTransport* transport = counting.get();
    CNetSession ana(std::move(counting));
    ana.m_uTimeoutMs = 300;
    ana.m_pfnReceive = Record;
    ana.m_fnWaitPump = [this] { PumpAll(); };
    ASSERT_TRUE(ana.ConnectTCPIP("host"));
    ASSERT_TRUE(ana.JoinSession(0));
    char name[] = "ana";
    ASSERT_TRUE(ana.CreatePlayer(name));
    // This client is a local and not in the clients list, so PumpAll does not reach it; both sides
    // are pumped by hand until the join traffic is through.
    for (int i = 0; i < 3; ++i) {
        host->ReceiveMessages();
        ana.ReceiveMessages();
    }
    g_deliveries.clear();
    uint8_t message[8] = {4};
    for (int i = 0; i < 3; ++i) host->SendToSlot(1, NET_SEND_GUARANTEED, message, sizeof message);
    transport->polls = 0;
    ana.ReceiveMessages();
    EXPECT_EQ(g_deliveries.size(), 3u);
    EXPECT_EQ(transport->polls, 1);
    ana.ReceiveMessages();  // nothing pending
    EXPECT_EQ(transport->polls, 2);
}

TEST_F(NetSessionTest, PlayerTableHoldsAtMost64Rows) {
    CNetSession s(hub.CreateTransport("alone"));
    // Rows can be added without a connection. Ids 1 to 64 fill the table, and 65 to 70 find no
    // room.
    for (uint32_t id = 1; id <= 70; ++id) s.AddPlayer(id, "x", 0);
    EXPECT_EQ(s.m_iNumPlayers, NET_MAX_PLAYERS);
    EXPECT_EQ(s.FindPlayer(65), -1);
    s.RemovePlayer(1);
    EXPECT_EQ(s.m_iNumPlayers, NET_MAX_PLAYERS - 1);
    // Removing the first row moves the others down by one, so id 64 goes from row 63 to 62 and the
    // last row becomes unused.
    EXPECT_EQ(s.m_aPlayers[62].id, 64);
    EXPECT_STREQ(s.m_aPlayers[63].szName, "< >");
}

}  // namespace
