// The network match messages between machines of one in-process network:
// layouts on the wire, the shared acceptance check, the menus' handler,
// the barriers and waits, remote states and signals.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Q7Complex2.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"
#include "game/framework/net/NetSession.h"
#include "platform/fake_window_backend.h"
#include "platform/net_transport.h"

namespace {

// Runs several CNetSession machines in one process and one thread over a loopback hub and checks
// the match code against them. That code works on globals such as g_pRed, MiVPartida, g_afMarcas
// and the arrival counter, which the machines share, so a test chooses the acting machine by
// pointing g_pRed at its session. Messages are sent under From() and delivered by PumpAll(), and
// the test then reads the globals, the session's arrival counts or the bytes that Keep() stored.
// The remote state and signal tests at the end need no session: they fill the queues directly and
// step the apply functions tick by tick.
struct Received {
    std::vector<uint8_t> bytes;
    uint32_t from;
};
std::vector<Received> g_received;

// Put in place of a session's match handler to look at raw messages. It copies the bytes, so a
// test can read them after the call whatever becomes of the session's buffer.
void Keep(void* message, uint32_t size, uint32_t from, uint32_t) {
    const uint8_t* p = static_cast<const uint8_t*>(message);
    g_received.push_back({std::vector<uint8_t>(p, p + size), from});
}

// Copies instead of casting, so a field can be read at an offset that does not suit its alignment.
// The offset is not checked: assert the size of the message first.
template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset) {
    T v;
    memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// The tests rely on this cast: host in slot 0, ana in slot 1 (clients[0]), bruno in slot 2
// (clients[1]). With six competitors, rows 3 to 5 are computer players and rows 6 and 7 are
// unused.
class Match : public ::testing::Test {
protected:
    void SetUp() override {
        g_received.clear();
        host = NewMachine("host");
        EXPECT_TRUE(host->ConnectTCPIP(nullptr));
        EXPECT_TRUE(host->CreateSession("velmora", 8, 0));
        char name[] = "anfitrion";
        EXPECT_TRUE(host->CreatePlayer(name));
        // The order of the joins decides the slots, so swapping these two lines would change whose
        // row is 1 and whose is 2.
        Join("ana");
        Join("bruno");
        g_iNumJugadores = 6;
        // Must come before pon_rec_info_menus(), which takes the number of humans and the local
        // slot from the session in g_pRed.
        Use(*host);
        pon_rec_info_menus();
        // The globals outlive a test, so marks, abort flag, continue flag and arrival count are
        // put back here.
        Match_ResetMarks();
        juego_abortado = 0;
        g_bContinuar = 0;
        g_iLlegadas = 0;
    }
    void TearDown() override {
        // The sessions die with the fixture, so the global must not keep pointing at one. The wait
        // limit is removed because the environment would carry it into later tests.
        g_pRed = nullptr;
        unsetenv("VELMORA_NET_WAIT_MS");
    }

    std::unique_ptr<CNetSession> NewMachine(const std::string& name) {
        auto s = std::make_unique<CNetSession>(hub.CreateTransport(name));
        s->m_uTimeoutMs = 300;
        // With a single thread, a machine that waits for an answer has to let the others run, or
        // the answer would never be produced. The lambda holds this, so a session must not outlive
        // the fixture.
        s->m_fnWaitPump = [this] { PumpAll(); };
        return s;
    }

    void Join(const char* player) {
        // Stored before it connects, so that PumpAll() already serves the new machine while it
        // waits to join.
        clients.push_back(NewMachine(player));
        CNetSession& c = *clients.back();
        EXPECT_TRUE(c.ConnectTCPIP("host"));
        EXPECT_TRUE(c.JoinSession(0));
        // CreatePlayer() takes a writable char pointer, so the literal is copied with its
        // terminator: "ana" becomes four chars.
        std::vector<char> name(player, player + strlen(player) + 1);
        EXPECT_TRUE(c.CreatePlayer(name.data()));
        PumpAll();
    }

    // g_pRed is "this machine" for the code under test.
    void Use(CNetSession& machine) { g_pRed = &machine; }

    void PumpAll() {
        // PumpAll() also runs inside a wait of the code under test, which must find its own
        // session in g_pRed again afterwards.
        CNetSession* was = g_pRed;
        // One pass may not be enough: a client's broadcast travels through the host, and what it
        // sets off there can need another pass.
        for (int round = 0; round < 3; ++round) {
            if (host) Pump(*host);
            for (auto& c : clients) Pump(*c);
        }
        g_pRed = was;
    }
    void Pump(CNetSession& machine) {
        CNetSession* was = g_pRed;
        // Handlers run inside ReceiveMessages() and take g_pRed for their own machine, so it has
        // to name the receiver during the call.
        g_pRed = &machine;
        machine.ReceiveMessages();
        g_pRed = was;
    }

    // Sends from a machine with its own session as g_pRed.
    template <typename F>
    void From(CNetSession& machine, F send) {
        CNetSession* was = g_pRed;
        g_pRed = &machine;
        send();
        g_pRed = was;
    }

    platform::FakeWindowBackend window;
    // Declared before the sessions, so it is destroyed after them: their transports come from this
    // hub.
    platform::LoopbackHub hub;
    std::unique_ptr<CNetSession> host;
    std::vector<std::unique_ptr<CNetSession>> clients;
};

TEST_F(Match, MarksAndGameBlockTravelByteForByte) {
    clients[1]->m_pfnReceive = Keep;
    MiVPartida.e[0].fIntento[0] = 8.12f;
    MiVPartida.e[0].fIntento[2] = 7.5f;
    for (int i = 0; i < 8; ++i) MiVPartida.e[i].fIntento[1] = static_cast<float>(i) + 0.25f;
    strcpy(MiVPartida.e[4].szPais, "KENIA");
    From(*host, [] {
        // The sender's slot picks the row of marks that is sent, and the number of humans decides
        // where the computer rows begin in the block.
        g_iJugadorActual = 0;
        g_iNumHum = 3;
        env_resultados_saltos();
        env_info_menus();
    });
    PumpAll();
    ASSERT_EQ(g_received.size(), 2u);
    const std::vector<uint8_t>& marks = g_received[0].bytes;
    // Eight bytes of header, four of slot and three floats make 24, so the marks lie at 12, 16 and
    // 20.
    ASSERT_EQ(marks.size(), 24u);
    EXPECT_EQ(At<int16_t>(marks, 0), 32);
    EXPECT_EQ(At<int32_t>(marks, 8), 0);
    EXPECT_EQ(At<float>(marks, 12), 8.12f);
    EXPECT_EQ(At<float>(marks, 20), 7.5f);
    const std::vector<uint8_t>& block = g_received[1].bytes;
    ASSERT_EQ(block.size(), 28520u);
    // Past the header and 1240 bytes, the entries follow 2708 bytes apart with the country 40
    // bytes in. Entry 4 gives 8 + 1240 + 10832 + 40 = 12120.
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + 8 + 1240 + 4 * 2708 + 40), "KENIA");
    for (int i = 0; i < 8; ++i) {
        const float want = i >= 3 && i < 6 ? static_cast<float>(i) + 0.25f : 0.0f;  // computer rows only
        // The rows of marks start 24 bytes apart and + 4 is the second attempt. Row 7 starts at
        // 28508, and its three floats end at 28520, the size of the block.
        EXPECT_EQ(At<float>(block, 28340 + 24 * i + 4), want) << i;
    }
}

TEST_F(Match, TheSharedCheckTakesExactSizesAndHostOnlyTypesFromTheHost) {
    const uint32_t hostId = static_cast<uint32_t>(host->m_aPlayers[0].id);
    const uint32_t anaId = static_cast<uint32_t>(host->m_aPlayers[1].id);
    struct Case {
        int type;
        uint32_t size;
        bool hostOnly;
    };
    const Case cases[] = {{1, 40, false},  {2, 8, true},     {3, 1620, true},  {4, 8, true},    {5, 16, false},
                          {6, 8, false},   {7, 40, false},   {8, 16, false},   {9, 680, true},  {10, 8, false},
                          {11, 28, false}, {12, 8, false},   {13, 328, true},  {14, 16, false}, {15, 8, false},
                          {16, 20, false}, {17, 184, false}, {18, 1480, true}, {19, 28, false}, {30, 8, false},
                          {31, 8, true},   {32, 24, false},  {33, 28520, true}};
    // Larger than the biggest case plus one, 28521 bytes, so the oversized calls still describe
    // memory that exists.
    std::vector<uint8_t> m(30000);
    Use(*clients[0]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        int16_t header[2] = {static_cast<int16_t>(c.type), 0};
        memcpy(m.data(), header, 4);
        // The check answers with the type when it accepts and 0 when it refuses, so one byte more
        // or less must give 0.
        EXPECT_EQ(MatchMessage_Accept(m.data(), c.size, hostId), c.type);
        EXPECT_EQ(MatchMessage_Accept(m.data(), c.size + 1, hostId), 0);
        EXPECT_EQ(MatchMessage_Accept(m.data(), c.size - 1, hostId), 0);
        EXPECT_EQ(MatchMessage_Accept(m.data(), c.size, anaId) != 0, !c.hostOnly);  // a client sent it
        header[1] = 2;  // came through the host from slot 2
        memcpy(m.data(), header, 4);
        EXPECT_EQ(MatchMessage_Accept(m.data(), c.size, hostId) != 0, !c.hostOnly);
    }
    // Type 20 lies in the gap of the table between 19 and 30. Its size of 8 is valid for other
    // types, so the refusal is due to the type.
    const int16_t stray[2] = {20, 0};
    memcpy(m.data(), stray, 4);
    EXPECT_EQ(MatchMessage_Accept(m.data(), 8, hostId), 0);
    const int16_t go[2] = {2, 0};
    memcpy(m.data(), go, 4);
    Use(*host);  // the host takes no host-only message from anyone
    EXPECT_EQ(MatchMessage_Accept(m.data(), 8, anaId), 0);
}

TEST_F(Match, MarksAreTakenOnlyFromTheirOwnHumanFinitelyAndARepeatReplaces) {
    CNetSession& ana = *clients[0];
    From(ana, [] {
        // Run as ana, this sets the current player to slot 1, so env_resultados_saltos() sends her
        // row.
        pon_rec_info_menus();
        MiVPartida.e[1].fIntento[0] = 7.0f;
        env_resultados_saltos();  // slot 1, its own
    });
    PumpAll();
    EXPECT_EQ(g_afMarcas[1][0], 7.0f);
    EXPECT_EQ(g_iMarcasRecibidas, 1);
    From(ana, [] {
        MiVPartida.e[1].fIntento[0] = 7.5f;
        env_resultados_saltos();
    });
    PumpAll();
    EXPECT_EQ(g_afMarcas[1][0], 7.5f);
    EXPECT_EQ(g_iMarcasRecibidas, 1) << "a repeat replaces";

    MsgMarcas forged = {};
    forged.h.type = MSG_MARCAS;
    forged.marcas[0] = 9.0f;
    forged.slot = 2;  // bruno's row, sent by ana
    From(ana, [&] { g_pRed->SendToAll(0, NET_SEND_GUARANTEED, &forged, sizeof forged); });
    forged.slot = 1;
    // The slot is right this time but the second mark is not a number. The first mark, 9.0, must
    // not be stored either: the message is refused whole.
    forged.marcas[1] = std::nanf("");
    From(ana, [&] { g_pRed->SendToAll(0, NET_SEND_GUARANTEED, &forged, sizeof forged); });
    PumpAll();
    EXPECT_EQ(g_afMarcas[2][0], -1.0f);
    EXPECT_EQ(g_afMarcas[1][0], 7.5f);
    EXPECT_EQ(g_iMarcasRecibidas, 1);

    // A first mark of -1 (no valid attempt) is stored as 0, not as the
    // "nothing received" -1: a repeat does not count the row again.
    Match_ResetMarks();
    for (int repeat = 0; repeat < 2; ++repeat) {
        From(ana, [] {
            MiVPartida.e[1].fIntento[0] = -1.0f;
            MiVPartida.e[1].fIntento[1] = 6.0f;
            env_resultados_saltos();
        });
        PumpAll();
        EXPECT_EQ(g_afMarcas[1][0], 0.0f);
        EXPECT_EQ(g_afMarcas[1][1], 6.0f);
        EXPECT_EQ(g_iMarcasRecibidas, 1) << "repeat " << repeat;
    }
}

TEST_F(Match, OnlyTheHostMayContinueAbortNothingElseOrSendTheBlock) {
    Use(*clients[1]);
    pon_rec_info_menus();
    clients[1]->m_pfnReceive = rec_info_menus;
    g_afMarcas[2][0] = 6.5f;  // bruno's own row
    // Ana sends both host-only messages, and neither may have an effect on any machine.
    From(*clients[0], [] {
        env_mensaje(MSG_CONTINUA);
        env_info_menus();
    });
    PumpAll();
    EXPECT_EQ(g_bContinuar, 0);
    for (int i = 0; i < 8; ++i) MiVPartida.e[i].fIntento[2] = 5.0f + static_cast<float>(i);
    strcpy(MiVPartida.e[0].szPais, "HOSTLAND");
    From(*host, [] {
        g_iNumHum = 3;
        env_mensaje(MSG_CONTINUA);
        env_info_menus();
    });
    // The machines share this one struct, so it is wiped after sending. HOSTLAND can then only
    // come back out of the received block.
    memset(&MiVPartida, 0, sizeof MiVPartida);
    Use(*clients[1]);
    PumpAll();
    EXPECT_EQ(g_bContinuar, 1);
    EXPECT_STREQ(MiVPartida.e[0].szPais, "HOSTLAND");
    EXPECT_EQ(g_afMarcas[2][0], 6.5f) << "a human's row stays";
    // Row i was sent with 5 + i as its third mark, so row 3 holds 8 and row 5 holds 10.
    EXPECT_EQ(g_afMarcas[3][2], 8.0f);
    EXPECT_EQ(g_afMarcas[5][2], 10.0f);
    EXPECT_EQ(g_afMarcas[6][0], -1.0f) << "beyond the competitors";
}

// A client still loading an attempt event may take the host's block before
// its own Init empties the marks: the rivals' marks of that block stay.
TEST_F(Match, AnAttemptEventsResetKeepsTheRivalsMarksOfAnEarlyBlock) {
    Use(*clients[0]);
    pon_rec_info_menus();
    clients[0]->m_pfnReceive = rec_info_menus;
    for (int i = 0; i < 8; ++i) MiVPartida.e[i].fIntento[0] = 6.0f + static_cast<float>(i);
    From(*host, [] {
        g_iNumHum = 3;
        env_info_menus();
    });
    PumpAll();
    ASSERT_EQ(g_afMarcas[4][0], 10.0f);
    g_afMarcas[1][0] = 7.0f;  // a human's marks of the event before
    g_iMarcasRecibidas = 1;
    // Clears the rows below g_iNumHum, here 0 to 2, and the count of marks received, but leaves
    // the computer rows 3 to 5 as the block filled them.
    Match_ResetHumanMarks();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g_afMarcas[i][0], -1.0f) << i;
    EXPECT_EQ(g_iMarcasRecibidas, 0);
    for (int i = 3; i < 6; ++i) EXPECT_EQ(g_afMarcas[i][0], 6.0f + static_cast<float>(i)) << i;
}

TEST_F(Match, HumansComeFromTheSessionBoundedToEight) {
    Use(*clients[1]);
    pon_rec_info_menus();
    EXPECT_EQ(g_iNumHum, 3);
    EXPECT_EQ(g_iJugadorActual, 2);
    EXPECT_EQ(g_aiHumano[2], 1);
    EXPECT_EQ(g_aiHumano[3], 0);
    EXPECT_EQ(juego_abortado, 0);
    CNetSession big(hub.CreateTransport("big"));
    // Twelve players are entered by hand with ids 100 to 111, and the local one is the last, in
    // slot 11. The count is cut to 8, and as slot 11 has no competitor row the current player
    // falls back to 0 and the match is aborted.
    for (int i = 0; i < 12; ++i) big.AddPlayer(100 + i, "p", 0);
    big.m_idLocal = 111;
    big.m_iLocalSlot = 11;
    Use(big);
    pon_funcion_receptora(nullptr, 32);
    EXPECT_EQ(g_iNumHum, 8);
    EXPECT_EQ(g_iJugadorActual, 0);
    EXPECT_EQ(juego_abortado, 1) << "a local slot beyond the eight competitors";
    // The local session is destroyed at the end of this body, before TearDown runs.
    g_pRed = nullptr;
}

TEST_F(Match, AnEarlyArrivalIsKeptForTheNextBarrier) {
    // Ana runs ahead through two barriers while the host is still elsewhere
    // (no handler installed); bruno arrives at the first only.
    host->m_pfnReceive = nullptr;
    for (int i = 0; i < 2; ++i) From(*clients[0], [] { env_mensaje(MSG_LLEGADA); });
    From(*clients[1], [] { env_mensaje(MSG_LLEGADA); });
    PumpAll();
    // The session itself counts arrivals by row, even with no handler installed, so nothing is
    // lost while the host is elsewhere.
    EXPECT_EQ(host->Arrivals(MSG_LLEGADA, 1), 2);
    Use(*host);
    // The host's own arrival is the 1. With one each from ana and bruno that makes the three
    // humans, and the barrier uses up only one per row: ana goes from 2 to 1.
    g_iLlegadas = 1;
    EXPECT_TRUE(espera_llegadas());
    EXPECT_EQ(host->Arrivals(MSG_LLEGADA, 1), 1);
    From(*clients[1], [] { env_mensaje(MSG_LLEGADA); });
    Use(*host);
    g_iLlegadas = 1;
    EXPECT_TRUE(espera_llegadas()) << "ana's second arrival was kept";
    EXPECT_EQ(juego_abortado, 0);
}

TEST_F(Match, BarriersGiveUpOnTimeLeaveOrLoss) {
    setenv("VELMORA_NET_WAIT_MS", "150", 1);
    Use(*host);
    const auto start = std::chrono::steady_clock::now();
    g_iLlegadas = 1;
    EXPECT_FALSE(espera_llegadas()) << "nobody else arrives";
    // Without bruno and ana the wait must last its full limit before it gives up and marks the
    // match aborted.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    EXPECT_EQ(juego_abortado, 1);

    // A leave ends the wait at once, long before its limit (the bound is
    // generous for a loaded machine).
    setenv("VELMORA_NET_WAIT_MS", "120000", 1);
    juego_abortado = 0;
    clients[1]->CloseSession();  // bruno leaves
    const auto leave = std::chrono::steady_clock::now();
    g_iLlegadas = 1;
    EXPECT_FALSE(espera_llegadas());
    EXPECT_LT(std::chrono::steady_clock::now() - leave, std::chrono::seconds(60));
    EXPECT_EQ(juego_abortado, 1);

    juego_abortado = 0;
    host->CloseSession();  // ana loses the session
    Use(*clients[0]);
    g_iNumHum = 2;
    EXPECT_FALSE(espera_salida());
    EXPECT_EQ(juego_abortado, 1);
}

TEST_F(Match, TaggedArrivalsCountOncePerSenderAndTagAndAnEarlierRacesAreDropped) {
    auto arrive = [this](CNetSession& m, int32_t tag) {
        // Builds the bare header by hand because the tag in its last field is what is tested here.
        From(m, [&m, tag] {
            MatchHeader h = {MSG_LLEGADA, 0, tag};
            m.SendToAll(0, NET_SEND_GUARANTEED, &h, sizeof h);
        });
    };
    host->m_pfnReceive = nullptr;  // counted below every handler
    arrive(*clients[0], 0x0102);
    arrive(*clients[0], 0x0102);  // a repeat is the same arrival
    arrive(*clients[1], 0x0101);  // a barrier of the race before
    arrive(*clients[1], 0x0203);  // bruno is already in the next race
    PumpAll();
    // The host's own arrival does not travel over the network, so it is entered directly as row 0.
    host->CountTagged(MSG_LLEGADA, 0x0102, 0);
    EXPECT_EQ(host->Arrivals(MSG_LLEGADA, 1), 0) << "tagged arrivals are not the menus' untagged ones";
    // Asks for rows 0 to 2 together. A failed take uses up nothing: once bruno's arrival is added
    // below, the same call succeeds.
    EXPECT_FALSE(host->TakeTagged(MSG_LLEGADA, 0x0102, 3)) << "bruno's arrival had another tag";
    arrive(*clients[1], 0x0102);
    PumpAll();
    EXPECT_TRUE(host->TakeTagged(MSG_LLEGADA, 0x0102, 3));
    EXPECT_FALSE(host->TakeTagged(MSG_LLEGADA, 0x0102, 3)) << "taken once";
    // Forgets tags under the given value: 0x0101 goes and 0x0203 stays.
    host->DropTagsBelow(MSG_LLEGADA, 0x0200);
    EXPECT_FALSE(host->HasTagged(MSG_LLEGADA, 0x0101, 2));
    EXPECT_TRUE(host->HasTagged(MSG_LLEGADA, 0x0203, 2)) << "the next race's arrival stays";

    // A player flooding tags forgets only his own oldest, not another's arrival.
    arrive(*clients[0], 0x0204);
    // The 300 different tags are more than is kept for one player, so bruno's older 0x0203 is
    // pushed out. The room is per player, which is why ana's 0x0204 survives.
    for (int32_t k = 0; k < 300; ++k) arrive(*clients[1], 0x0300 + k);
    PumpAll();
    EXPECT_TRUE(host->HasTagged(MSG_LLEGADA, 0x0204, 1)) << "ana's arrival outlives bruno's flood";
    EXPECT_TRUE(host->HasTagged(MSG_LLEGADA, 0x0300 + 299, 2));
    EXPECT_FALSE(host->HasTagged(MSG_LLEGADA, 0x0203, 2)) << "bruno's oldest went first";
}

TEST_F(Match, ArrivalCountsMoveWithTheirRowsWhenAPlayerLeaves) {
    From(*clients[1], [] { env_mensaje(MSG_LLEGADA); });
    PumpAll();
    EXPECT_EQ(host->Arrivals(MSG_LLEGADA, 2), 1);
    // When row 1 empties, bruno moves up from row 2 and his count has to move with him, or a
    // barrier would look for his arrival in the wrong row.
    clients[0]->CloseSession();
    PumpAll();
    EXPECT_EQ(host->m_iNumPlayers, 2);
    EXPECT_EQ(host->Arrivals(MSG_LLEGADA, 1), 1) << "bruno is row 1 now";
    EXPECT_EQ(host->Arrivals(MSG_LLEGADA, 2), 0);
}

class RemoteStates : public ::testing::Test {
protected:
    void SetUp() override {
        // Four competitors with the local one in slot 1 leave 0, 2 and 3 as the slots whose states
        // may be queued.
        g_iNumJugadores = 4;
        g_iJugadorActual = 1;
        inicia_colas();
        for (int i = 0; i < 8; ++i) g_apModeloAtleta[i] = nullptr;
    }
    // The tests put a local model in this global, which would dangle once the test body ends.
    void TearDown() override { g_apModeloAtleta[2] = nullptr; }
    static EstadoJugador State(int slot, float x, float z) {
        EstadoJugador s = {};
        s.h.type = MSG_ESTADO;
        s.slot = slot;
        s.anim = -1;
        s.x = x;
        s.z = z;
        s.heading = 1.0f;
        return s;
    }
};

TEST_F(RemoteStates, OnlyOtherCompetitorsWithFiniteStatesAreQueuedTheNewestFour) {
    // The slots are refused for different reasons: -1 is negative, 1 is the local player, 4 is the
    // first beyond the competitors and 8 is beyond the eight rows.
    for (int slot : {-1, 1, 4, 8}) {
        EstadoJugador s = State(slot, 1, 1);
        Match_QueueState(&s);
    }
    EstadoJugador bad = State(2, std::nanf(""), 0);
    Match_QueueState(&bad);
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(Match_QueuedStates(slot), 0) << slot;
    for (int i = 0; i < 70; ++i) {
        EstadoJugador s = State(2, static_cast<float>(i), 0);
        Match_QueueState(&s);
    }
    EXPECT_EQ(Match_QueuedStates(2), 4);
    CComplex2 model;
    g_apModeloAtleta[2] = &model;
    aplica_estado_remoto(2);
    // Of the x values 0 to 69 the queue keeps 66 to 69. The first tick goes a third of the way
    // from 0 to 66, which is 22.
    EXPECT_NEAR(model.m_fPos[0], 66.0f / 3.0f, 1e-4) << "all but the newest four were dropped";
}

TEST_F(RemoteStates, EachStateIsReachedOverThreeTicksOnePerTick) {
    CComplex2 model;
    g_apModeloAtleta[2] = &model;
    const float xs[3] = {30, 60, 90};
    for (float x : xs) {
        EstadoJugador s = State(2, x, -9);
        Match_QueueState(&s);
    }
    aplica_estado_remoto(2);
    EXPECT_FLOAT_EQ(model.m_fPos[0], 10.0f);
    EXPECT_FLOAT_EQ(model.m_fPos[2], -3.0f);
    // The heading is already at its full value after one tick, while the position has covered a
    // third of its way.
    EXPECT_FLOAT_EQ(model.m_fRot[1], 1.0f);
    aplica_estado_remoto(2);
    // Each new state starts from where the model stands, not from the previous target: from 10
    // towards 60 the step is 50 / 3, giving about 26.67.
    EXPECT_FLOAT_EQ(model.m_fPos[0], 10.0f + 50.0f / 3.0f);
    aplica_estado_remoto(2);
    aplica_estado_remoto(2);  // queue empty: the last third again, twice
    aplica_estado_remoto(2);
    // The third state sets a step of (90 - 26.67) / 3, about 21.11, and three such steps give
    // 47.78, 68.89 and 90.
    EXPECT_NEAR(model.m_fPos[0], 90.0f, 1e-3);
    aplica_estado_remoto(2);  // then it holds
    EXPECT_NEAR(model.m_fPos[0], 90.0f, 1e-3);
    EXPECT_NEAR(model.m_fPos[2], -9.0f, 1e-3);
}

TEST_F(RemoteStates, EveryRelayRunnerOfATeamEasesOnItsOwn) {
    // The relay runners have queues of their own, by team and runner, which inicia_colas() in
    // SetUp is not relied on to empty.
    inicia_colas_relevos();
    CComplex2 models[4];
    for (int r = 0; r < 4; ++r) {
        g_apModeloRelevo[2][r] = &models[r];
        EstadoRelevo s = {};
        s.team = 2;
        s.anim = -1;
        s.x = 30.0f * (r + 1);
        s.visible = r < 2;
        Match_QueueRelayState(&s, r);
    }
    // One state each, then an empty queue: every runner goes the other two
    // thirds over two ticks and holds.
    for (int tick = 0; tick < 4; ++tick)
        for (int r = 0; r < 4; ++r) aplica_estado_relevos(2, r);
    for (int r = 0; r < 4; ++r) {
        // Runner 3 goes to 40, 80 and 120 and must stay there on the fourth tick, untouched by the
        // other runners' shorter ways.
        EXPECT_NEAR(models[r].m_fPos[0], 30.0f * (r + 1), 1e-3) << r;
        EXPECT_EQ(models[r].m_bVisible, r < 2 ? 1 : 0) << r;
        // The models are local to this test, and TearDown does not clear the relay pointers.
        g_apModeloRelevo[2][r] = nullptr;
    }
}

TEST(MatchSignals, CountsFlagsAndDropsCodesOutside0To99) {
    inicia_colas();
    g_aiSenales[0] = 0;
    memset(g_abSenales, 0, sizeof g_abSenales);
    // Code 51 goes to counter 0 and 53 to counter 2, so two 51s give 2. Code 7 only sets its flag,
    // and 100 and -1 are dropped as they would index outside the flags.
    for (int code : {51, 51, 7, 100, -1, 53}) Match_QueueSignal(code);
    procesa_senales();
    EXPECT_EQ(g_aiSenales[0], 2);
    EXPECT_EQ(g_aiSenales[2], 1);
    EXPECT_EQ(g_abSenales[7], 1);
    EXPECT_EQ(g_abSenales[51], 0);
    // These globals outlive the test, so the counters and the flag are left at zero for whatever
    // runs next.
    g_aiSenales[0] = g_aiSenales[2] = 0;
    g_abSenales[7] = 0;
}

}  // namespace
