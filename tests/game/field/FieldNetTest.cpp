// A networked javelin between two machines of one in-process network: the
// event runs on the host; the other machine is a bare session that answers
// the barriers and sends its own marks and aborts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/scene/Q7Complex2.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/Javelin.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"
#include "game/framework/net/NetSession.h"
#include "platform/fake_window_backend.h"
#include "platform/net_transport.h"
#include "tests/game/net/SessionPair.h"
#include "tests/game/field/FieldTicks.h"

namespace {

// Both machines live in this one process and share all globals, so the test chooses who is acting
// by pointing g_pRed at the host's or the client's session. A test prepares the event, connects,
// queues the client's arrivals and only then launches, because the launch waits at a barrier and
// nothing else runs to answer it. The event then ticks on the host, and the messages that reached
// the client are kept in g_atClient to be checked.
constexpr int C = 46, B = 48, V = 47, kEscape = 1;
constexpr int kJavelin = 10;

std::vector<std::vector<uint8_t>> g_atClient;
// Copies the bytes, so that they can still be read after the receive call has returned.
void Keep(void* message, uint32_t size, uint32_t, uint32_t) {
    const uint8_t* p = static_cast<const uint8_t*>(message);
    g_atClient.emplace_back(p, p + size);
}

class FieldNet : public fieldtest::FieldTicks {
protected:
    // The event is torn down while its session still exists. g_pRed is then cleared before the
    // sessions go, so it never points at a deleted one, and the shortened wait is removed so that
    // it cannot reach the next test.
    void TearDown() override {
        FieldTicks::TearDown();
        g_pRed = nullptr;
        host.reset();
        client.reset();
        unsetenv("VELMORA_NET_WAIT_MS");
    }
    // The host (this machine, g_pRed) and one client, both human.
    void Connect() {
        g_atClient.clear();
        testnet::ConnectHostAndClient(hub, host, client);
        // A failed assertion inside the helper only returns from the helper, so this stops the
        // code below from using sessions that may not exist.
        if (HasFatalFailure()) return;
        client->m_pfnReceive = Keep;
        host->ReceiveMessages();
        g_pRed = host.get();
        g_bRed = 1;
        juego_abortado = 0;
        // The count of arrivals is cleared here, so Arrival has to come after Connect or it would
        // be lost.
        g_iLlegadas = 0;
    }
    // The client sends (its session as g_pRed) and the host may read.
    template <typename F>
    void FromClient(F send) {
        CNetSession* was = g_pRed;
        g_pRed = client.get();
        send();
        g_pRed = was;
    }
    void Arrival() { FromClient([] { env_mensaje(6); }); }
    // The send takes its marks from the current player's entry, so entry 1 is filled and made
    // current just for the call. Both are then restored: the host shares this memory, and marks
    // left in place would make it seem that the message had delivered them.
    void ClientMarks(float a, float b, float c) {
        const int slot = g_iJugadorActual;
        float keep[3];
        std::memcpy(keep, MiVPartida.e[1].fIntento, sizeof keep);
        MiVPartida.e[1].fIntento[0] = a;
        MiVPartida.e[1].fIntento[1] = b;
        MiVPartida.e[1].fIntento[2] = c;
        g_iJugadorActual = 1;
        FromClient([] { env_resultados_saltos(); });
        g_iJugadorActual = slot;
        std::memcpy(MiVPartida.e[1].fIntento, keep, sizeof keep);
    }
    // The first two bytes of a message are its type, low byte first. The list grows from Connect
    // onwards, so the result covers the whole match and not just what arrived since the last call.
    std::vector<std::vector<uint8_t>> ClientGot(int type) {
        CNetSession* was = g_pRed;
        g_pRed = client.get();
        client->ReceiveMessages();
        g_pRed = was;
        std::vector<std::vector<uint8_t>> out;
        for (const auto& m : g_atClient)
            if (m.size() >= 2 && (m[0] | m[1] << 8) == type) out.push_back(m);
        return out;
    }

    platform::FakeWindowBackend window;
    // Declared before the sessions, so it is destroyed after them.
    platform::LoopbackHub hub;
    std::unique_ptr<CNetSession> host, client;
};

// Plays the throw one tick at a time: C and B in turn to build power, V during frames 252 to 263
// for the angle, then C on every other tick, so that it counts as a new press, to go on.
std::vector<int> Throw(bool& flip) {
    flip = !flip;
    const int frame = g_pAtleta->GetFrame();
    if (g_iEstadoJabalina == 3) return {flip ? C : B};
    if (g_iEstadoJabalina == 4 && frame >= 252 && frame < 264) return {V};
    if (g_iEstadoJabalina == 6 && g_fTiempoFase > 100.0f && flip) return {C};
    return {};
}

TEST_F(FieldNet, EachMachineSendsItsMarksAndTakesTheOthers) {
    Prepare({0, 1});
    Connect();
    Arrival();
    ASSERT_TRUE(Launch(kJavelin));
    ASSERT_EQ(g_pfnLoop, Loopjabalina) << "the barrier passed";
    EXPECT_EQ(g_iNumHum, 2);
    EXPECT_EQ(g_iJugadorActual, 0);
    EXPECT_EQ(g_pJugadores[0], &MiVPartida.e[0].p[0]) << "the local country's first athlete";
    EXPECT_EQ(ClientGot(33).size(), 1u) << "the host sent the game block";
    ClientMarks(70.0f, 0.0f, 71.5f);
    bool flip = false;
    RunUntil([] { return false; }, [&] { return Throw(flip); }, 3000);
    EXPECT_FALSE(running);
    EXPECT_FALSE(testsupport::FileExists("rep/rep00000.sav")) << "no replays in a network game";
    EXPECT_EQ(g_afMarcas[1][0], 70.0f);
    EXPECT_EQ(g_afMarcas[1][2], 71.5f);
    const auto marks = ClientGot(32);
    ASSERT_EQ(marks.size(), 1u);
    float sent[3];
    // The three marks start 12 bytes into the message. They are copied as raw floats, which is why
    // they can be compared for exact equality below.
    std::memcpy(sent, marks[0].data() + 12, sizeof sent);
    for (int n = 0; n < 3; ++n) {
        EXPECT_GT(sent[n], 90.0f) << n;
        EXPECT_EQ(sent[n], MiVPartida.e[0].fIntento[n]) << n;
    }
}

TEST_F(FieldNet, EscapeOnOneMachineEndsTheEventOnBoth) {
    Prepare({0, 1});
    Connect();
    Arrival();
    Arrival();  // the client's arrival for the abort's barrier comes early and is kept
    ASSERT_TRUE(Launch(kJavelin));
    bool flip = false;
    RunUntil([] { return g_iEstadoJabalina == 3; }, [&] { return Throw(flip); }, 300);
    EXPECT_FALSE(Tick({kEscape}));
    EXPECT_EQ(juego_abortado, 1);
    EXPECT_EQ(ClientGot(30).size(), 1u) << "the other machine is told to abort";
    // The other way round: an abort from the client ends the host's event on its next tick.
    TearDown();
    SetUp();
    Prepare({0, 1});
    Connect();
    Arrival();
    Arrival();
    ASSERT_TRUE(Launch(kJavelin));
    Tick();
    FromClient([] { env_mensaje(30); });
    EXPECT_FALSE(Tick());
    EXPECT_EQ(g_bSalirPrueba, 1);
    EXPECT_EQ(next, fieldtest::Init_FieldTestReturn);
}

TEST_F(FieldNet, APlayerGoneEndsTheEventOnTheNextTickNotAfterTheAttempts) {
    Prepare({0, 1});
    Connect();
    Arrival();
    ASSERT_TRUE(Launch(kJavelin));
    EXPECT_TRUE(Tick());
    client->CloseSession();
    // The host has to process the departure first. Its player count then drops to 1, and the next
    // tick acts on that.
    host->ReceiveMessages();
    ASSERT_EQ(host->m_iNumPlayers, 1);
    EXPECT_FALSE(Tick());
    EXPECT_EQ(juego_abortado, 1);
    EXPECT_EQ(g_bSalirPrueba, 1);
}

TEST_F(FieldNet, ABarrierGivenUpEndsTheEventOnItsFirstTick) {
    // No arrival is sent in this test, so the launch waits out this time and gives up. It still
    // succeeds, with the match marked as aborted, and the first tick then ends the event.
    setenv("VELMORA_NET_WAIT_MS", "200", 1);
    Prepare({0, 1});
    Connect();
    ASSERT_TRUE(Launch(kJavelin));
    EXPECT_EQ(juego_abortado, 1);
    EXPECT_FALSE(Tick());
    EXPECT_EQ(g_bSalirPrueba, 1);
}

}  // namespace
