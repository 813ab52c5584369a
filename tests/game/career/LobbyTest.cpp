// The network lobby's messages on the in-process transport: the game (as
// host or as client) against test peers that send built bytes, forged,
// short, long and out of turn; a leave; the start; and the match runner's
// end when the session is lost.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/career/multiplayer/Lobby.h"
#include "game/career/multiplayer/Multiplayer.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/NetSession.h"
#include "platform/net_transport.h"

namespace {

// Builds raw lobby messages byte by byte and delivers them between sessions that share one
// in-memory hub on one thread. A test opens a host, joins peers, then hands one of those sessions
// to Play, which points the lobby's globals and receive handler at it. Sends only queue bytes for
// the other sessions, so a test calls Pump before it checks the globals or the player table. Row 0
// is the host's and each join takes the next row, so the order of the Join calls fixes the slot
// numbers used in the messages.
std::vector<uint8_t> Msg(int type, uint32_t size) {
    std::vector<uint8_t> m(size, 0);
    m[0] = static_cast<uint8_t>(type);
    return m;
}
// Copies four bytes in the machine's own byte order with no bounds check, so at + 4 must not
// exceed the message's size.
void Put(std::vector<uint8_t>& m, size_t at, int32_t v) { std::memcpy(&m[at], &v, 4); }
// The country fills bytes 8 to 11, so a message cut to 11 bytes is left without one rather than
// written past its end.
std::vector<uint8_t> Pais(int32_t country, uint32_t size = kLobbyPaisSize) {
    auto m = Msg(LOBBY_PAIS, size);
    if (size >= 12) Put(m, 8, country);
    return m;
}
// Up to 32 name bytes go in from offset 12, so a full-length name needs at least 44 bytes. A
// caller that passes a smaller size must pass a short name too.
std::vector<uint8_t> Nombre(int32_t slot, const std::string& name, uint32_t size = kLobbyNombreSize) {
    auto m = Msg(LOBBY_NOMBRE, size);
    Put(m, 8, slot);
    std::memcpy(&m[12], name.data(), name.size() < 32 ? name.size() : 32);
    return m;
}

class LobbyTest : public ::testing::Test {
protected:
    // The lobby's state is in globals that outlive a test, so what an earlier test ticked or
    // started has to be cleared here.
    void SetUp() override {
        std::memset(g_aPruebasElegidas, 0, sizeof g_aPruebasElegidas);
        g_bEmpezarRed = 0;
        g_iSexo = 0;
    }
    // Runs before the fixture's sessions are destroyed, so the global never points at a dead one.
    void TearDown() override {
        g_pRed = nullptr;
        g_bEmpezarRed = 0;
    }
    // The wait hook pumps the fixture's sessions, so a session that waits for an answer can get it
    // although nothing else runs on this thread. The short time-out keeps a wait without an answer
    // from holding up the test.
    std::unique_ptr<CNetSession> Machine(const std::string& name) {
        auto s = std::make_unique<CNetSession>(hub.CreateTransport(name));
        s->m_uTimeoutMs = 300;
        s->m_fnWaitPump = [this] { Pump(); };
        return s;
    }
    // One round is not enough: an answer sent to a session already visited in that round is read
    // only in the next.
    void Pump() {
        for (int round = 0; round < 3; ++round)
            for (CNetSession* s : All()) s->ReceiveMessages();
    }
    // The host comes first, so a client's message that it passes on can reach the peers in the
    // same round. A session kept outside host and peers is not pumped.
    std::vector<CNetSession*> All() {
        std::vector<CNetSession*> all;
        if (host) all.push_back(host.get());
        for (auto& p : peers) all.push_back(p.get());
        return all;
    }
    CNetSession& Host(const char* name) {
        host = Machine("host");
        EXPECT_TRUE(host->ConnectTCPIP(nullptr));
        EXPECT_TRUE(host->CreateSession("VELMORA", 8, 0));
        // CreatePlayer gets a writable copy, terminator included, instead of the caller's literal.
        std::vector<char> n(name, name + std::strlen(name) + 1);
        EXPECT_TRUE(host->CreatePlayer(n.data()));
        return *host;
    }
    CNetSession& Join(const char* name) {
        peers.push_back(Machine("pc" + std::to_string(peers.size())));
        // The reference stays good when later joins grow the vector, because the vector holds
        // pointers and the session itself does not move.
        CNetSession& c = *peers.back();
        EXPECT_TRUE(c.ConnectTCPIP("host"));
        EXPECT_TRUE(c.JoinSession(0));
        std::vector<char> n(name, name + std::strlen(name) + 1);
        EXPECT_TRUE(c.CreatePlayer(n.data()));
        Pump();
        return c;
    }
    // The game under test is `game`: its handler is the lobby's.
    void Play(CNetSession& game) {
        // The global is set before the reset, and the handler goes in last, so no lobby message is
        // handled on state from before the reset.
        g_pRed = &game;
        Lobby_Reset();
        game.m_pfnReceive = rec_info_multi;
    }
    // Takes the message by value because the send wants a writable buffer; the caller can go on
    // using its own copy.
    static void SendAll(CNetSession& from, std::vector<uint8_t> m) {
        from.SendToAll(0, NET_SEND_GUARANTEED, m.data(), static_cast<uint32_t>(m.size()));
    }
    // A client's message with origin 0, straight to the host.
    static void SendForged(CNetSession& from, std::vector<uint8_t> m) {
        from.SendToServer(NET_SEND_GUARANTEED, m.data(), static_cast<uint32_t>(m.size()));
    }

    // Declared first so that it is destroyed last, after the sessions whose transports it created.
    platform::LoopbackHub hub;
    std::unique_ptr<CNetSession> host;
    std::vector<std::unique_ptr<CNetSession>> peers;
};

TEST_F(LobbyTest, TheHostTakesOnlyWhatEachSenderMaySend) {
    CNetSession& game = Host("game");
    CNetSession& ana = Join("ana");
    CNetSession& bruno = Join("bruno");
    Play(game);
    // A mark in the host's own row, different from every country sent below, so that a write to
    // the wrong row shows up.
    g_acPaisSlot[0] = 4;
    struct Case {
        const char* what;
        CNetSession* from;
        std::vector<uint8_t> message;
        bool forged;
        int country1;  // slot 1's country after it
    };
    // Sex 1 and country 2 for row 0 both differ from what the host holds, so taking this state
    // would fail the checks below.
    auto estado = Msg(LOBBY_ESTADO, kLobbyEstadoSize);
    Put(estado, 8, 1);
    Put(estado, 132, 2);
    // The cases run in order on the same lobby, so a refused message must leave the value of the
    // case before it. Ana's 3 survives until the message with origin 0 brings 6, which lands in
    // her row and not in row 0: the real sender decides the row.
    const Case cases[] = {
        {"own country", &ana, Pais(3), false, 3},
        {"country 10", &ana, Pais(10), false, 3},
        {"country 259 (low byte 3)", &ana, Pais(259), false, 3},
        {"country -1", &ana, Pais(-1), false, 3},
        {"one byte short", &ana, Pais(5, 11), false, 3},
        {"one byte long", &ana, Pais(5, 13), false, 3},
        {"origin 0 from a client", &ana, Pais(6), true, 6},
        {"a state from a client", &ana, estado, false, 6},
        {"a start from a client", &bruno, Msg(LOBBY_EMPIEZA, 8), false, 6},
        {"a forged start", &bruno, Msg(LOBBY_EMPIEZA, 8), true, 6},
    };
    for (const Case& c : cases) {
        if (c.forged) {
            SendForged(*c.from, c.message);
        } else {
            SendAll(*c.from, c.message);
        }
        // Pumping after each message ties a failure to the case that caused it.
        Pump();
        EXPECT_EQ(g_acPaisSlot[1], c.country1) << c.what;
        EXPECT_EQ(g_acPaisSlot[0], 4) << c.what << ": the host's own row";
        EXPECT_EQ(g_iSexo, 0) << c.what;
        EXPECT_EQ(g_bEmpezarRed, 0) << c.what;
    }
    EXPECT_EQ(g_acPaisSlot[2], 8) << "bruno never sent a country";

    // Names: only the sender's own row, cut to 29.
    const std::string longName(31, 'N');
    SendAll(ana, Nombre(1, longName));
    SendAll(ana, Nombre(2, "THIEF"));
    SendAll(ana, Nombre(0, "THIEF"));
    SendAll(ana, Nombre(9, "THIEF"));
    SendForged(bruno, Nombre(0, "THIEF"));
    SendAll(bruno, Nombre(2, "BRUNO", 43));
    Pump();
    EXPECT_EQ(std::string(game.m_aPlayers[1].szName), std::string(29, 'N'));
    EXPECT_STREQ(game.m_aPlayers[2].szName, "BRUNO");
    EXPECT_STREQ(game.m_aPlayers[0].szName, "GAME");
}

TEST_F(LobbyTest, StateRequestsReadinessAndALeave) {
    CNetSession& game = Host("game");
    CNetSession& ana = Join("ana");
    CNetSession& bruno = Join("bruno");
    CNetSession& carla = Join("carla");
    Play(game);
    EXPECT_FALSE(Lobby_AllReady());
    // Repeated requests collapse into one pending request, which the first take clears.
    for (int i = 0; i < 100; ++i) SendAll(ana, Msg(LOBBY_PIDE_ESTADO, 8));
    Pump();
    EXPECT_TRUE(Lobby_TakeStateRequest()) << "one answer this tick";
    EXPECT_FALSE(Lobby_TakeStateRequest()) << "not a hundred";
    EXPECT_FALSE(Lobby_AllReady()) << "bruno and carla have not spoken";
    SendAll(bruno, Nombre(2, "BRUNO"));
    SendAll(carla, Msg(LOBBY_PIDE_ESTADO, 8));
    // Different countries for bruno and carla make it visible below whether each row moved with
    // its player.
    SendAll(bruno, Pais(7));
    SendAll(carla, Pais(5));
    Pump();
    EXPECT_TRUE(Lobby_AllReady());

    // Ana leaves: bruno and carla move up a row with their countries.
    ana.CloseSession();
    Pump();
    // The session has already closed the gap in its player table; this call makes the lobby's own
    // rows follow. Countries 8, 7, 5 in rows 1 to 3 become 7, 5 and a fresh 8.
    Lobby_FollowLeaves();
    ASSERT_EQ(game.m_iNumPlayers, 3);
    EXPECT_EQ(g_acPaisSlot[1], 7);
    EXPECT_EQ(g_acPaisSlot[2], 5);
    EXPECT_EQ(g_acPaisSlot[3], 8);
    EXPECT_TRUE(Lobby_AllReady());
    // A newcomer is not ready until his request arrives.
    CNetSession& dora = Join("dora");
    Lobby_FollowLeaves();
    // Dora sits in row 3, which carla held while ready, so this also shows that the row's old
    // readiness is not inherited.
    EXPECT_FALSE(Lobby_AllReady());
    SendAll(dora, Msg(LOBBY_PIDE_ESTADO, 8));
    Pump();
    EXPECT_TRUE(Lobby_AllReady());
}

TEST_F(LobbyTest, AClientTakesTheHostsStateAndStart) {
    CNetSession& hostPeer = Host("leader");
    CNetSession& game = Join("game");
    CNetSession& other = Join("other");
    Play(game);
    std::strcpy(game.m_aPlayers[1].szName, "ME");
    // Layout used here: sex at 8, 30 event flags from 12, 8 countries from 132, and names of 30
    // bytes each from 164. Flag 15 is therefore at 12 + 60 = 72.
    auto estado = Msg(LOBBY_ESTADO, kLobbyEstadoSize);
    Put(estado, 8, 1);
    Put(estado, 12 + 4 * 15, 7);  // any non-zero flag is 1
    Put(estado, 132, 3);
    Put(estado, 132 + 4, 9);
    Put(estado, 132 + 8, 10);  // out of range: kept
    std::memcpy(&estado[164], "LEADER", 6);
    std::memcpy(&estado[164 + 30], "NOT ME", 6);
    std::memset(&estado[164 + 60], 'X', 30);  // no terminator
    SendAll(hostPeer, estado);
    Pump();
    EXPECT_EQ(g_iSexo, 1);
    EXPECT_EQ(g_aPruebasElegidas[15], 1);
    EXPECT_EQ(g_acPaisSlot[0], 3);
    EXPECT_EQ(g_acPaisSlot[1], 9) << "the local row's country comes from the host";
    EXPECT_EQ(g_acPaisSlot[2], 8);
    EXPECT_STREQ(game.m_aPlayers[0].szName, "LEADER");
    EXPECT_STREQ(game.m_aPlayers[1].szName, "ME");
    EXPECT_EQ(std::string(game.m_aPlayers[2].szName), std::string(29, 'X'));

    // Another client's state, relayed by the host, is not the host's.
    auto forged = estado;
    // Sex 0 would turn the stored 1 back, so an accepted forgery would show.
    Put(forged, 8, 0);
    SendAll(other, forged);
    Pump();
    EXPECT_EQ(g_iSexo, 1);
    // A sex outside 0-1 is ignored.
    Put(estado, 8, 2);
    SendAll(hostPeer, estado);
    Pump();
    EXPECT_EQ(g_iSexo, 1);

    // The start and a match message in the same pass: the start installs
    // the match handler, which keeps the second.
    auto start = Msg(LOBBY_EMPIEZA, 8);
    const uint32_t seed = 12345;
    std::memcpy(&start[4], &seed, 4);
    SendAll(hostPeer, start);
    SendAll(hostPeer, Pais(4));  // after the start: not the lobby's any more
    Pump();
    EXPECT_EQ(g_bEmpezarRed, 1);
    EXPECT_EQ(game.m_pfnReceive, &rec_info_menus);
    EXPECT_EQ(g_acPaisSlot[0], 3);
    EXPECT_EQ(g_iParticipantes, 4) << "three players, at least four competitors";
    EXPECT_STREQ(MiVPartida.e[1].p[13].szNombre, "ME");
    // The lobby's country 9 is stored as 10 in the match record, which counts from one.
    EXPECT_EQ(MiVPartida.e[1].p[0].nPais, 10);
    EXPECT_EQ(game.m_bInSession, 1) << "the series keeps the session";
}

TEST_F(LobbyTest, ARunningGameIsNotFoundAndTurnsNewcomersAway) {
    CNetSession& game = Host("game");
    Join("ana");
    Play(game);
    Lobby_TakeStart(7);
    // Not added to peers, so Pump leaves it alone; its own wait hook still pumps the host.
    auto late = Machine("late");
    ASSERT_TRUE(late->ConnectTCPIP("host"));
    EXPECT_EQ(late->m_iNumSessions, 0);
    game.CloseSession();
    ASSERT_TRUE(game.CreateSession("VELMORA", 8, 0));
    ASSERT_TRUE(late->EnumSessions());
    EXPECT_EQ(late->m_iNumSessions, 1) << "a new session is found again";
}

// Leaving the lobby after the help box or the options popup was opened
// closes the session all the same, clears the network flag, the venue and
// gives back the competitor count; only the start keeps the session.
TEST_F(LobbyTest, LeavingClosesTheSessionUnlessTheSeriesStarts) {
    CNetSession& game = Host("game");
    Join("ana");
    Play(game);
    g_iParticipantesRed = 6;
    g_iParticipantes = 8;
    g_bRed = 1;
    g_iModoEstadio = 1;
    g_bAyudaRed = g_bOpcionesRed = 1;
    End_MultiMenu();
    EXPECT_EQ(game.m_bInSession, 0);
    EXPECT_EQ(g_bRed, 0);
    EXPECT_EQ(g_iModoEstadio, 0);
    EXPECT_EQ(g_iParticipantes, 6);

    // The first call closed the session and cleared the flag, so both are set up again to see them
    // kept.
    ASSERT_TRUE(game.CreateSession("VELMORA", 8, 0));
    g_bRed = 1;
    g_bEmpezarRed = 1;
    End_MultiMenu();
    EXPECT_EQ(game.m_bInSession, 1) << "the series keeps it";
    EXPECT_EQ(g_bRed, 1);
}

TEST_F(LobbyTest, TheRunnerEndsTheSeriesWhenAPlayerLeaves) {
    CNetSession& game = Host("game");
    CNetSession& ana = Join("ana");
    Join("bruno");
    Play(game);
    g_aPruebasElegidas[0] = g_aPruebasElegidas[11] = 1;
    juego_abortado = 0;
    g_bRed = 1;
    ASSERT_TRUE(Init_MultiRun());
    EXPECT_FALSE(Loop_MultiRun());
    EXPECT_EQ(g_iPrueba, 0);
    // The event returns to the runner's Init, which is why the test calls Init and Loop again
    // below as if the event had ended.
    EXPECT_EQ(g_pfnRetorno, Init_MultiRun);
    // Bruno stays joined, so a single leaver is enough to end the series.
    ana.CloseSession();
    Pump();
    ASSERT_TRUE(Init_MultiRun());
    EXPECT_FALSE(Loop_MultiRun());
    EXPECT_EQ(g_pfnInit, Init_MultiMenu);
    EXPECT_EQ(g_aPruebasElegidas[11], 1) << "the discus was not started";
    EXPECT_EQ(game.m_bInSession, 0);
    EXPECT_EQ(g_bRed, 0);
    EXPECT_EQ(g_iModoEstadio, 0);
}

}  // namespace
