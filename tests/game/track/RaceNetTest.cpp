// Network races in the test process: the game's session and test peers on
// one in-process network. The race handlers' checks message by message, and
// a whole sprint run by the game as host with a peer playing the client.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Q7Globals.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/track/Carrera.h"
#include "game/events/track/CarreraRed.h"
#include "game/events/track/Fondo.h"
#include "game/events/track/Relevos.h"
#include "game/events/track/TrackGlobals.h"
#include "game/events/track/Vallas.h"
#include "game/events/track/Velocidad.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/launcher/EventEntries.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"
#include "game/framework/net/NetSession.h"
#include "platform/net_transport.h"
#include "tests/game/track/RaceNetFixture.h"
#include "tests/game/track/RaceTestSupport.h"
#include "tests/support/ForwardingTransport.h"

namespace {

using namespace racenet;

// In a distance-race message, a is the slot, b the lane and c the index on the runner's path. The
// handler rows compare b and c with g_Fondo.aiCalle and g_Fondo.aiPuntoCamino for slot a.
MsgDatosFondo Calle(int slot, int lane, int index) {
    MsgDatosFondo m = Make<MsgDatosFondo>(MSG_DATOS_FONDO);
    m.a = slot;
    m.b = lane;
    m.c = index;
    return m;
}

// Hand calls the handlers directly with the sender's id, so each refusal is decided by the handler
// alone and its effect can be read on the next line. The parts run in order on shared globals: the
// place booked by the finish is checked again after the refused results table.
TEST_F(RaceNet, TheHostsHandlerTakesOnlyWhatEachSenderMaySendWithinRange) {
    Network(true, 2);  // the game hosts; peers in slots 1 and 2; slot 3 a computer runner
    ASSERT_EQ(g_iNumHum, 3);
    // Four competitors with three humans leave slot 3 to the computer and make slot 4 the first
    // one out of range.
    g_iNumJugadores = 4;
    g_Carrera.pDef = Carrera_Def(3);
    g_Carrera.iFase = FASE_CARRERA;
    // No Init runs here, so the arrival count, the arrival flags and the knocked hurdles that the
    // handler works on are cleared by hand.
    g_iCntArrive = 0;
    for (int& f : g_Carrera.abLlegado) f = 0;
    for (auto& row : g_Vallas.aiVallaCaida)
        for (int& k : row) k = 0;
    CNetSession& a = *clients[0];
    CNetSession& b = *clients[1];
    auto valla = [](int slot, int h) {
        MsgValla m = Make<MsgValla>(MSG_VALLA);
        m.calle = slot;
        m.valla = h;
        return m;
    };
    // The count covers the whole table, so a refused message that wrote to the wrong hurdle or
    // runner would show up too.
    auto knocked = [] {
        int n = 0;
        for (auto& row : g_Vallas.aiVallaCaida)
            for (int k : row) n += k;
        return n;
    };
    // Knocked hurdles: only the sender's own runner, hurdles 0-9, exact size.
    Hand(rec_info_vallas, a, valla(2, 1));       // another human's runner
    Hand(rec_info_vallas, a, valla(1, 10));      // no hurdle 10
    Hand(rec_info_vallas, a, valla(1, -1));
    Hand(rec_info_vallas, a, valla(0, 1));       // the host's own runner
    Hand(rec_info_vallas, a, valla(3, 1));       // a computer runner: the host's
    // The message is 20 bytes long. Hand fills the buffer from the message and leaves zeros past
    // it, so these two rows differ from a good one only in the size passed along.
    Hand(rec_info_vallas, a, valla(1, 1), 19);   // one byte short
    Hand(rec_info_vallas, a, valla(1, 1), 21);   // one byte long
    Hand(rec_info_vallas, a, valla(4, 1));       // no slot 4 in a race of four
    EXPECT_EQ(knocked(), 0);
    // Hurdle 9 is the last one, so this row holds the upper edge of the range against the refused
    // 10 above.
    Hand(rec_info_vallas, a, valla(1, 9));
    EXPECT_EQ(knocked(), 1);
    // The table is indexed by hurdle first and then by the row that vallas_Fila gives for the
    // slot, not by the slot itself.
    EXPECT_EQ(g_Vallas.aiVallaCaida[9][vallas_Fila(1)], 1);

    // Finishes: from the runner's own machine, in range, booked once.
    Hand(rec_info_vallas, a, Tiempo(2, 12, 0, 0, 150.0f));   // b's runner
    // This and the next two spoil one field each: seconds stop at 59, hundredths at 99, and the
    // last part may not be negative. All three name the sender's own runner, so ownership cannot
    // be what refuses them.
    Hand(rec_info_vallas, a, Tiempo(1, 60, 0, 0, 150.0f));   // 60 s
    Hand(rec_info_vallas, a, Tiempo(1, 12, 100, 0, 150.0f));
    Hand(rec_info_vallas, a, Tiempo(1, 12, 0, -1, 150.0f));
    EXPECT_EQ(g_iCntArrive, 0);
    Hand(rec_info_vallas, a, Tiempo(1, 12, 34, 56, 171.0f));
    // The repeat is faster and has another reaction time, so if it replaced the first finish, both
    // the result and the reaction below would change.
    Hand(rec_info_vallas, a, Tiempo(1, 11, 0, 0, 100.0f));  // a repeat
    EXPECT_EQ(g_iCntArrive, 1);
    EXPECT_EQ(MiVPartida.e[1].nPuesto, 1);
    // The handler books ten-thousandths of a second: 12 s, 34 hundredths and 56 give 12 * 10000 +
    // 34 * 100 + 56 = 123456.
    EXPECT_FLOAT_EQ(MiVPartida.e[1].fResultado, 123456.0f);
    EXPECT_FLOAT_EQ(MiVPartida.e[1].fReaccion, 171.0f);
    EXPECT_EQ(MiVPartida.e[1].nCalle, aiCalleDeSlot[1]);
    // Column 2 of the row holds the time as text. It stops at the hundredths, so the 56 is
    // dropped.
    EXPECT_STREQ(g_Carrera.aszResultado[1][2], "12.34") << "the message's time, as the host's own rows";

    // Signals: steps only from clients, host codes only from the host.
    g_CarreraRed = RedCarrera{};
    // Codes from 51 up carry a step, which is the code less 50: 52 makes it step 2 and 51 step 1.
    // The stored step only grows, so the 51 that follows leaves aiPaso[2] at 2.
    Hand(rec_info_vallas, b, Senal(52));
    Hand(rec_info_vallas, b, Senal(51));  // an earlier step keeps the later one
    Hand(rec_info_vallas, a, Senal(100));
    Hand(rec_info_vallas, a, Senal(13));
    EXPECT_EQ(g_CarreraRed.aiPaso[2], 2);
    // The signals are processed before the check, so a 13 that the handler had merely stored would
    // still come to light in g_abSenales.
    procesa_senales();
    EXPECT_EQ(g_abSenales[13], 0) << "a client cannot fire the gun";

    // States: a client's own runner only, finite; host-only types refused.
    inicia_colas();
    // One state is reused and changed a field at a time: first another runner's slot, then its own
    // slot with a NaN, then a finite x. The last two differ in x alone.
    EstadoJugador e = Make<EstadoJugador>(MSG_ESTADO);
    e.slot = 2;
    Hand(rec_info_velocidad, a, e);
    e.slot = 1;
    e.x = std::nanf("");
    Hand(rec_info_velocidad, a, e);
    // Both queues are summed, as the first state names slot 2 and the second slot 1.
    EXPECT_EQ(Match_QueuedStates(1) + Match_QueuedStates(2), 0);
    e.x = 5.0f;
    Hand(rec_info_velocidad, a, e);
    EXPECT_EQ(Match_QueuedStates(1), 1);
    g_bPausa = 0;
    Hand(rec_info_velocidad, a, MatchHeader{MSG_HUD, 0, 0});
    EXPECT_EQ(g_bPausa, 0) << "4 comes from the host only";
    Hand(rec_info_velocidad, a, Make<MsgResultadosCarrera>(MSG_RESULTADOS_CARRERA));
    // The place is still the 1 booked by the finish above; a results table taken from a client
    // would have replaced it.
    EXPECT_EQ(MiVPartida.e[1].nPuesto, 1);

    // Race over and abort: from humans of the match only.
    juego_abortado = 0;
    g_bFinCarreraRed = 0;
    // Hand can only speak for a machine in the session, so the stranger's abort is built as raw
    // bytes, with the type in byte 0, and passed with an id that no player has.
    std::vector<uint8_t> abort(8, 0);
    abort[0] = MSG_ABORTA_CARRERA;
    rec_info_velocidad(abort.data(), 8, 999, 0);  // nobody in the session
    EXPECT_EQ(juego_abortado, 0);
    // Race over: only once every runner is in (the host's signal 11).
    g_Carrera.iFase = FASE_EN_TACOS;
    Hand(rec_info_velocidad, b, MatchHeader{MSG_FIN_CARRERA, 0, 0});
    g_Carrera.iFase = FASE_CARRERA;
    Hand(rec_info_velocidad, b, MatchHeader{MSG_FIN_CARRERA, 0, 0});
    EXPECT_EQ(g_bFinCarreraRed, 0) << "a 12 before the after-race phase";
    // The same message has now been refused in the blocks and again while racing without signal
    // 11. With the flag set nothing else changes, so the flag is what lets it through.
    g_CarreraRed.bSenal11 = true;
    Hand(rec_info_velocidad, b, MatchHeader{MSG_FIN_CARRERA, 0, 0});
    EXPECT_EQ(g_bFinCarreraRed, 1);
    // The same kind of message that the stranger sent is taken here, because b is a human of the
    // match.
    Hand(rec_info_velocidad, b, MatchHeader{MSG_ABORTA_CARRERA, 0, 0});
    EXPECT_EQ(juego_abortado, 1);
}

// The game's own session is clients[0] and the messages come from the host. The set-up must come
// first: a go that arrives without one leaves g_bEsperaSalida at 1, and a set-up already taken is
// not replaced.
TEST_F(RaceNet, AClientTakesTheSetUpOnceBeforeItsGoAndOnlySoundResults) {
    Network(false, 1);  // the game is the client in slot 1
    ASSERT_EQ(g_iJugadorActual, 1);
    g_iNumJugadores = 4;
    g_Carrera.pDef = Carrera_Def(0);
    g_CarreraRed = RedCarrera{};
    g_bEsperaSalida = 1;
    MsgPreparaCarrera prep = Make<MsgPreparaCarrera>(MSG_PREPARA_CARRERA);
    // Five competitors against the local g_iNumJugadores of 4, so the count read back later can
    // only have come from the message.
    prep.competidores = 5;
    prep.estadio = 3;
    prep.sexo = 1;
    std::memset(prep.atletas[2].szNombre, 'A', sizeof prep.atletas[2].szNombre);  // no end
    // The go before the set-up does not pass; bad set-ups are not taken.
    Hand(rec_info_velocidad, *host, MatchHeader{MSG_SALIDA, 0, 0});
    EXPECT_EQ(g_bEsperaSalida, 1);
    // The unary plus turns each lambda without captures into a plain function pointer. Without it
    // the lambdas would have different types and could not share one initializer list.
    for (auto spoil : {+[](MsgPreparaCarrera& m) { m.competidores = 9; }, +[](MsgPreparaCarrera& m) { m.competidores = 1; },
                       +[](MsgPreparaCarrera& m) { m.sexo = 2; }, +[](MsgPreparaCarrera& m) { m.estadio = 15; },
                       +[](MsgPreparaCarrera& m) { m.impulso[7] = std::nanf(""); }}) {
        // Each round starts from a fresh copy of the good set-up, so a refusal comes from the one
        // field that spoil changed: too many or too few competitors, the sex, the stadium or a NaN
        // impulse.
        MsgPreparaCarrera bad = prep;
        spoil(bad);
        Hand(rec_info_velocidad, *host, bad);
        EXPECT_FALSE(g_CarreraRed.bSetup);
    }
    // From a client machine the set-up is refused outright (host-only).
    Hand(rec_info_velocidad, *clients[0], prep);
    EXPECT_FALSE(g_CarreraRed.bSetup);
    Hand(rec_info_velocidad, *host, prep);
    ASSERT_TRUE(g_CarreraRed.bSetup);
    EXPECT_EQ(CarreraRed_Competidores(), 5);
    // The name was filled to its last byte with no terminator. The stored copy is one character
    // shorter than the field, because its last byte must hold the end of the string.
    EXPECT_EQ(std::strlen(CarreraRed_Atleta(2)->szNombre), sizeof prep.atletas[2].szNombre - 1);
    // The second set-up is as sound as the first and differs only in its count, so a count that
    // stays at 5 shows that it was ignored.
    prep.competidores = 6;
    Hand(rec_info_velocidad, *host, prep);
    EXPECT_EQ(CarreraRed_Competidores(), 5) << "taken once";
    // This is the same go that was refused at the start; it clears the wait now because the set-up
    // has been taken.
    Hand(rec_info_velocidad, *host, MatchHeader{MSG_SALIDA, 0, 0});
    EXPECT_EQ(g_bEsperaSalida, 0);

    // Results: the whole table or nothing.
    MsgResultadosCarrera res = Make<MsgResultadosCarrera>(MSG_RESULTADOS_CARRERA);
    // Row i gets i + 10 seconds, place i + 1 and a reaction of 150 + i, so each row has its own
    // values and a mix-up between slots would show.
    for (int i = 0; i < 4; ++i) {
        res.segundos[i] = 10 + i;
        res.puesto[i] = i + 1;
        res.reaccion[i] = 150.0f + i;
    }
    // This name also fills its field without a terminator, but here all its characters are
    // expected back: the athlete's name has room for them and the end as well.
    std::memset(res.nombre[1], 'B', sizeof res.nombre[1]);
    // Place 4 differs from the 2 that the table holds for this slot, so the checks can tell a
    // table taken from one refused.
    MiVPartida.e[1].nPuesto = 4;
    MsgResultadosCarrera bad = res;
    // The fault is in row 3 while the check reads row 1. A handler that copied rows until it met
    // the bad one would already have changed row 1 to place 2.
    bad.puesto[3] = 5;  // no fifth place in a race of four
    Hand(rec_info_velocidad, *host, bad);
    EXPECT_EQ(MiVPartida.e[1].nPuesto, 4);
    bad = res;
    bad.reaccion[0] = std::nanf("");
    Hand(rec_info_velocidad, *host, bad);
    EXPECT_EQ(MiVPartida.e[1].nPuesto, 4);
    Hand(rec_info_velocidad, *host, res);
    EXPECT_EQ(MiVPartida.e[1].nPuesto, 2);
    // Row 1 holds 11 s and nothing smaller, which in ten-thousandths of a second is 11 * 10000 =
    // 110000.
    EXPECT_FLOAT_EQ(MiVPartida.e[1].fResultado, 110000.0f);
    EXPECT_FLOAT_EQ(MiVPartida.e[1].fReaccion, 151.0f);
    EXPECT_EQ(std::strlen(MiVPartida.e[1].p[0].szNombre), sizeof res.nombre[1]);
    // A finish message is the host's business.
    g_iCntArrive = 0;
    // The phase is right and the time is in range, so only the game's role as a client keeps this
    // finish from being counted.
    g_Carrera.iFase = FASE_CARRERA;
    Hand(rec_info_velocidad, *host, Tiempo(0, 10, 0, 0, 100.0f));
    EXPECT_EQ(g_iCntArrive, 0);
    // Race over: taken after the gun, not before it (an earlier race's).
    g_bFinCarreraRed = 0;
    g_Carrera.iFase = FASE_LISTOS;
    Hand(rec_info_velocidad, *host, MatchHeader{MSG_FIN_CARRERA, 0, 0});
    EXPECT_EQ(g_bFinCarreraRed, 0);
    g_Carrera.iFase = FASE_CARRERA;
    Hand(rec_info_velocidad, *host, MatchHeader{MSG_FIN_CARRERA, 0, 0});
    EXPECT_EQ(g_bFinCarreraRed, 1);
    // RaceNet's TearDown does not reset this flag, so the test clears what it has set.
    g_bFinCarreraRed = 0;
}

TEST_F(RaceNet, TheGameHostsAHundredAClientPeerFinishesItAndBothHaveTheResults) {
    // The peer arrives early at every barrier and, once the race is set up,
    // signals its steps at once (a step before the host's phase step is
    // kept); its finish before the gun is not taken.
    CNetSession& peer = HostWithPeer(0, 0, 1, 4);
    // Nothing sends for the peer while Init runs. Its arrivals at the barriers must already be on
    // the network, which is why HostWithPeer sends them first.
    ASSERT_TRUE(Init());
    ASSERT_EQ(g_pfnLoop, Loopvelocidad_server);
    From(peer, Senal(51));
    From(peer, Senal(53));
    // This early finish has a valid time and names the peer's own runner, so it can be turned away
    // only for coming before the gun.
    From(peer, Tiempo(1, 9, 0, 0, 120.0f));
    PumpAll();
    const Received* prep = PeerGot(MSG_PREPARA_CARRERA);
    ASSERT_TRUE(prep);
    ASSERT_EQ(prep->bytes.size(), sizeof(MsgPreparaCarrera));
    // The kept messages are plain bytes, so the count is copied from its field's offset instead of
    // being read through a cast pointer, which would break aliasing and perhaps alignment.
    int32_t count;
    std::memcpy(&count, prep->bytes.data() + offsetof(MsgPreparaCarrera, competidores), 4);
    EXPECT_EQ(count, 4);
    ASSERT_TRUE(PeerGot(MSG_SALIDA));

    bool sent = false, seenGun = false;
    int statesSeen = 0;
    // While Run has control, this hook plays the peer. PumpAll delivers what is waiting in both
    // directions first, so the peer acts on the current state.
    m_after = [&] {
        PumpAll();
        // The latch makes this check run once, on the first sight of the race phase and before the
        // peer sends its real finish below. Later on abLlegado[1] would rightly be set.
        if (g_Carrera.iFase == FASE_CARRERA && !seenGun) {
            seenGun = true;
            EXPECT_EQ(g_Carrera.abLlegado[1], 0) << "a finish before the gun";
        }
        if (seenGun && !sent) {
            sent = true;
            From(peer, Tiempo(2, 9, 0, 0, 120.0f));  // not the peer's runner
            From(peer, Tiempo(1, 9, 87, 12, 163.0f));
            From(peer, Tiempo(1, 8, 0, 0, 100.0f));  // a repeat
        }
    };
    const racetest::Outcome o = Run(4000, racetest::Perfect);
    EXPECT_TRUE(o.ended) << o.ticks;
    // Counted after the run from everything that was kept; byte 0 of a message is its type.
    for (const Received& r : g_peerGot) statesSeen += r.bytes[0] == MSG_ESTADO_TODOS;
    EXPECT_GT(statesSeen, 20);
    EXPECT_TRUE(seenGun);
    EXPECT_EQ(g_iCntArrive, 4);
    // The message's 9, 87 and 12 make 98712 ten-thousandths of a second. By the end of the race
    // the result stands in milliseconds, a tenth of that: 9871.2. The handler tests read it before
    // this change and so expect the larger unit.
    EXPECT_NEAR(MiVPartida.e[1].fResultado, 9871.2f, 0.01f) << "booked in ms: 9.87 s and 1.2 tenths of a ms";
    EXPECT_FLOAT_EQ(MiVPartida.e[1].fReaccion, 163.0f);
    EXPECT_TRUE(PlacesOnceEach(4));
    // The peer got the race-over message and the results it will take.
    ASSERT_TRUE(PeerGot(MSG_FIN_CARRERA));
    MsgResultadosCarrera m;
    ASSERT_TRUE(PeerResults(&m));
    // The table splits the time back into the parts the peer sent, 9, 87 and 12, so nothing is
    // lost on the way through the host.
    EXPECT_EQ(m.segundos[1], 9);
    EXPECT_EQ(m.centesimas[1], 87);
    EXPECT_EQ(m.milesimas[1], 12);
    EXPECT_EQ(m.puesto[1], MiVPartida.e[1].nPuesto);
    EXPECT_FLOAT_EQ(m.reaccion[1], 163.0f);
    EXPECT_EQ(g_bFinCarreraRed, 0);
}

// Finishes are booked as they reach the host: a client's faster time that
// arrives last still takes first place, in the host's rows and in 9.
TEST_F(RaceNet, AClientsFasterFinishArrivingLastTakesItsPlaceByTime) {
    CNetSession& peer = HostWithPeer(0, 0, 1, 4);
    ASSERT_TRUE(Init());
    From(peer, Senal(51));
    From(peer, Senal(53));
    PumpAll();
    bool sent = false;
    // The peer holds its finish back until the other three runners are booked. Its 5 s beats them
    // all, so taking places in order of arrival would give it 4 instead of 1.
    m_after = [&] {
        PumpAll();
        if (!sent && g_iCntArrive == 3) {
            sent = true;
            From(peer, Tiempo(1, 5, 0, 0, 150.0f));
        }
    };
    const racetest::Outcome o = Run(4000, racetest::Perfect);
    ASSERT_TRUE(o.ended) << o.ticks;
    ASSERT_TRUE(sent);
    EXPECT_EQ(MiVPartida.e[1].nPuesto, 1);
    // Column 0 is the place as text. It must agree with nPuesto, so the rows have to follow when a
    // late finish moves the others down.
    EXPECT_STREQ(g_Carrera.aszResultado[1][0], "1");
    EXPECT_TRUE(PlacesOnceEach(4));
    // Every pair is compared, so the order by time holds for the whole field and not just for the
    // peer's runner. Equal times may stand in either order.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (MiVPartida.e[i].nPuesto < MiVPartida.e[j].nPuesto) {
                EXPECT_LE(MiVPartida.e[i].fResultado, MiVPartida.e[j].fResultado) << i << " before " << j;
            }
        }
    }
    MsgResultadosCarrera m;
    ASSERT_TRUE(PeerResults(&m));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.puesto[i], MiVPartida.e[i].nPuesto) << i;
}

TEST_F(RaceNet, AnEscapeSendsTheAbortOnceAndALostClientEndsTheRace) {
    CNetSession& peer = HostWithPeer(3, 1, 1, 3);
    // A barrier's number is the race in the high byte and the step in the low one, here 256 + 255
    // = 511. ArrivalsAhead covers only steps 1 to 12, so the abort's step 0xFF needs its own
    // arrival.
    From(peer, MatchHeader{MSG_LLEGADA, 0, 1 << 8 | 0xFF});  // the abort's barrier
    ASSERT_TRUE(Init());
    m_after = [&] { PumpAll(); };
    // The key is down during tick 40 alone; the count below then shows that this one press sent a
    // single abort.
    const racetest::Outcome o = Run(200, [](int tick) { return tick == 40 ? racetest::Keys{1} : racetest::Keys{}; });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(juego_abortado, 1);
    int aborts = 0;
    for (const Received& r : g_peerGot) aborts += r.bytes[0] == MSG_ABORTA_CARRERA;
    EXPECT_EQ(aborts, 1);
    EXPECT_EQ(g_bSalirPrueba, 1) << "nothing booked";

    // A second race of the match: the peer is cut off mid-race.
    Finish();
    // The first race left the abort flag at 1 and an abort among the kept messages. Without the
    // reset, the last check of this test could pass on the old value.
    juego_abortado = 0;
    g_peerGot.clear();
    NewGame(3, 1, 1, 3);
    // The barriers of the second race are numbered from 2 << 8 | 1 = 513, so the arrivals sent for
    // the first race do not answer them.
    ArrivalsAhead(peer, 2);
    ASSERT_TRUE(Init());
    EXPECT_EQ(g_bFinCarreraRed, 0);
    // One tick is run first, so the peer is lost from a race under way and not while it is being
    // set up.
    ASSERT_TRUE(Tick({}));
    peer.CloseSession();
    m_after = [&] { PumpAll(); };
    const racetest::Outcome lost = Run(400);
    EXPECT_TRUE(lost.ended) << "the host left the race on its own";
    EXPECT_EQ(juego_abortado, 1);
}

// The size is kept apart from the message, so a row can announce one byte fewer or more than the
// message really has.
struct LaneRow {
    const char* what;
    int from;  // 0 the host, 1 and 2 the clients, -1 a stranger
    MsgDatosFondo m;
    uint32_t size;
    bool taken;
};

// The origin in the header names the client whose message the host is passing on. The message is
// taken by value, so the caller's copy stays as it was.
MsgDatosFondo Relayed(MsgDatosFondo m, int origin) {
    m.h.origin = static_cast<int16_t>(origin);
    return m;
}

// The distance race's handler row by row: the game hosts (or is client 1),
// peers in slots 1 and 2, slot 3 a computer runner.
class RaceNetLanes : public RaceNet {
public:
    void Rows(bool gameHosts, const std::vector<LaneRow>& rows) {
        Network(gameHosts, 2);
        ASSERT_EQ(g_iNumHum, 3);
        g_iNumJugadores = 4;
        g_Carrera.pDef = Fondo_Def(13);
        for (const LaneRow& r : rows) {
            // Both tables are refilled with 99 before each row. No row uses that as a lane or
            // index, so a change is seen at once and no row depends on the one before it.
            for (int i = 0; i < 8; ++i) g_Fondo.aiCalle[i] = g_Fondo.aiPuntoCamino[i] = 99;
            std::vector<uint8_t> bytes(r.size + 1, 0);
            // A short row copies only its own size. A long row copies the whole message and leaves
            // the extra byte zero.
            std::memcpy(bytes.data(), &r.m, std::min<size_t>(r.size, sizeof r.m));
            const uint32_t from = r.from < 0 ? 999u : r.from == 0 ? Id(*host) : Id(*clients[r.from - 1]);
            rec_info_fondo(bytes.data(), r.size, from, 0);
            // A slot outside the arrays would make the test itself read out of bounds, so slot 0
            // is looked at instead. For the row with slot -1 it must still hold 99.
            const int slot = r.m.a >= 0 && r.m.a < 8 ? r.m.a : 0;
            // A message counts as taken only when both the lane and the index have arrived, so a
            // half-written entry fails a row that expects it to be taken.
            EXPECT_EQ(g_Fondo.aiCalle[slot] == r.m.b && g_Fondo.aiPuntoCamino[slot] == r.m.c, r.taken) << r.what;
        }
    }
};

const uint32_t kCalleSize = sizeof(MsgDatosFondo);

// The refused lanes 0 and 9 and the index -1 lie just outside the limits. The two rows that are
// taken sit on the edges: lane 8, and lane 1 with index 0.
TEST_F(RaceNetLanes, TheHostTakesAClientsLaneChangeForItsOwnRunnerOnlyWithinRange) {
    Rows(true, {
                   {"lane 0", 1, Calle(1, 0, 40), kCalleSize, false},
                   {"lane 9", 1, Calle(1, 9, 40), kCalleSize, false},
                   {"index -1", 1, Calle(1, 3, -1), kCalleSize, false},
                   {"another human's runner", 1, Calle(2, 3, 40), kCalleSize, false},
                   {"the host's own runner", 1, Calle(0, 3, 40), kCalleSize, false},
                   {"a computer runner (the host's)", 1, Calle(3, 3, 40), kCalleSize, false},
                   {"no slot 4 in a race of four", 1, Calle(4, 3, 40), kCalleSize, false},
                   {"slot -1", 1, Calle(-1, 3, 40), kCalleSize, false},
                   {"a stranger", -1, Calle(1, 3, 40), kCalleSize, false},
                   {"one byte short", 1, Calle(1, 3, 40), kCalleSize - 1, false},
                   {"one byte long", 1, Calle(1, 3, 40), kCalleSize + 1, false},
                   {"its own runner, lane 8", 1, Calle(1, 8, 40), kCalleSize, true},
                   {"its own runner, lane 1, index 0", 2, Calle(2, 1, 0), kCalleSize, true},
               });
}

// The game is in slot 1 here. What the host sends under its own name may move only its own and the
// computer runners; under another client's origin it may move only that client's runner.
TEST_F(RaceNetLanes, AClientTakesTheHostsComputerRunnersAndTheOtherHumansOwnOnly) {
    Rows(false, {
                    {"the client's own runner", 0, Calle(1, 3, 40), kCalleSize, false},
                    {"the other client's runner, as the host's", 0, Calle(2, 3, 40), kCalleSize, false},
                    {"a computer runner, relayed as the other client's", 0, Relayed(Calle(3, 3, 40), 2), kCalleSize,
                     false},
                    {"the other client's own runner, relayed", 0, Relayed(Calle(2, 5, 7), 2), kCalleSize, true},
                    {"a computer runner from the other client", 2, Calle(3, 3, 40), kCalleSize, false},
                    {"a computer runner from the host", 0, Calle(3, 2, 12), kCalleSize, true},
                });
}

TEST_F(RaceNet, TheGameHostsAnEightHundredAClientChangesLaneAndFinishesWithTheHostsRows) {
    CNetSession& peer = HostWithPeer(13, 0, 1, 4);
    // The flag is set on purpose before Init, which must clear it.
    g_bFinCarreraRed = 1;  // left by an earlier race
    ASSERT_TRUE(Init());
    ASSERT_EQ(g_pfnLoop, Loopfondo_server);
    EXPECT_EQ(g_bFinCarreraRed, 0) << "phase 12 would be cut short";
    EXPECT_TRUE(racetest::Logged("race: network host, slot 0 of 2 humans, 4 runners"));
    // The peer's runner reaches every step at once.
    for (int code : {51, 52, 53}) From(peer, Senal(code));
    PumpAll();
    ASSERT_TRUE(PeerGot(MSG_PREPARA_CARRERA));

    bool seenGun = false, moved = false, finished = false;
    // The host's own lane changes are counted from the log and compared at the end with the
    // messages the peer received.
    int hostsOwnLanes = 0;
    m_after = [&] {
        PumpAll();
        if (g_Carrera.iFase == FASE_CARRERA) seenGun = true;
        // The lane change waits until the host's runner is running as well as for the gun, and
        // moved keeps it from being sent twice.
        if (seenGun && !moved && g_Carrera.aiEstado[0] == CORREDOR_CORRIENDO) {
            moved = true;
            From(peer, Calle(1, 5, 100000));  // index past the path: taken modulo its points
        }
        // The peer's runner finishes once the host's own has.
        if (!finished && g_Carrera.abLlegado[0]) {
            finished = true;
            // It is refused for its 60 seconds. Its reaction of 210 differs from the good finish's
            // 187, so the later check shows which of the two was booked.
            From(peer, Tiempo(1, 60, 43, 21, 210.0f));  // no 60th second
            MsgTiempo t = Tiempo(1, 52, 34, 56, 187.0f);
            // Tiempo fills only the seconds and smaller parts, so the minute is added here: 1 min
            // 52 s 34 hundredths, shown in the row as 01:52.34.
            t.minutos = 1;
            From(peer, t);
            From(peer, t);  // a repeat
        }
    };
    // Player one's rhythm above the zone until his level is full, then in it.
    const racetest::Outcome o = Run(12000, [](int tick) -> racetest::Keys {
        const int p1 = g_iJugadorActual;
        // Odd ticks press nothing, so the key is released between strokes and the next stroke
        // counts as a new one. Before the runner is ready, no key is pressed at all.
        if (g_Carrera.aiEstado[p1] < CORREDOR_LISTO || tick % 2) return {};
        // The speed aimed for is 85 percent of the maximum until fVelocidad reaches 0.999, and 55
        // percent from then on. Above that speed the next line presses nothing and lets the runner
        // slow down.
        const float share = g_Fondo.aJugador[0].fVelocidad >= 0.999f ? 0.55f : 0.85f;
        if (g_afVelocidad[p1] >= share * g_fMaxVelocidad) return {};
        // g_bTeclaAlterna picks which of the player's two running keys is pressed, so the strokes
        // alternate as the game expects.
        return {g_bTeclaAlterna ? g_aiTeclasOne[3] : g_aiTeclasOne[2]};
    });
    EXPECT_TRUE(o.ended) << o.ticks;
    EXPECT_TRUE(seenGun);
    // The handler logs the peer's changes with the words "over the network"; lines about a slot
    // without them are the host's own runners.
    for (const std::string& line : racetest::LogLines())
        hostsOwnLanes += line.find("race: slot") != std::string::npos && line.find("over the network") == std::string::npos;
    // The peer's lane change: taken, its path index reduced.
    EXPECT_TRUE(racetest::Logged("race: slot 1 to lane 5 over the network"));
    EXPECT_EQ(g_Fondo.aiCalle[1], 5);
    // Every lane change of the host's runners went out as 16.
    int lanes = 0;
    for (const Received& r : g_peerGot) {
        if (r.bytes[0] != MSG_DATOS_FONDO) continue;
        ASSERT_EQ(r.bytes.size(), sizeof(MsgDatosFondo));
        MsgDatosFondo m;
        std::memcpy(&m, r.bytes.data(), sizeof m);
        EXPECT_NE(m.a, 1) << "the peer's own runner is the peer's";
        EXPECT_GE(m.b, 1);
        EXPECT_LE(m.b, 8);
        EXPECT_GE(m.c, 0);
        ++lanes;
    }
    // Equal counts mean that each logged change was sent once, with none missing and none
    // repeated.
    EXPECT_EQ(lanes, hostsOwnLanes);
    // The finishes: places 1-4 once each, the peer's booked once from its message.
    EXPECT_EQ(g_iCntArrive, 4);
    EXPECT_TRUE(PlacesOnceEach(4));
    EXPECT_FLOAT_EQ(MiVPartida.e[1].fReaccion, 187.0f);
    // The lane of the result is the one the runner moved to during the race, not the one it
    // started in.
    EXPECT_EQ(MiVPartida.e[1].nCalle, 5);
    // A remote finisher's row reads as a local one: from the minute on.
    EXPECT_STREQ(g_Carrera.aszResultado[1][2], "01:52.34");
    EXPECT_STREQ(g_Carrera.aszResultado[1][4], "5");
    const char* local = g_Carrera.aszResultado[0][2];
    // The length is tested first, so the two characters are only looked at when they exist. The
    // shape is two digits each for minutes, seconds and hundredths.
    EXPECT_TRUE(std::strlen(local) == 8 && local[2] == ':' && local[5] == '.') << local;
    char lane[8];
    std::snprintf(lane, sizeof lane, "%d", g_Fondo.aiCalle[0]);
    EXPECT_STREQ(g_Carrera.aszResultado[0][4], lane);
    // Results and the race-over message went to the peer.
    ASSERT_TRUE(PeerGot(MSG_FIN_CARRERA));
    MsgResultadosCarrera m;
    ASSERT_TRUE(PeerResults(&m));
    EXPECT_EQ(m.minutos[1], 1);
    EXPECT_EQ(m.segundos[1], 52);
    EXPECT_EQ(m.puesto[1], MiVPartida.e[1].nPuesto);
    const size_t bytes = PeerBytes();
    std::printf("800 m over the network: %d ticks, %d lane changes sent, %.1f payload bytes a tick into the client\n",
                o.ticks, lanes, static_cast<double>(bytes) / o.ticks);
}

// Relays: team states (17, 18) and batons (19).
MsgTestigo Testigo(int team, int leg) {
    // The leg counts from 0, so a hand-over brings leg 1, 2 or 3.
    MsgTestigo m = Make<MsgTestigo>(MSG_TESTIGO);
    m.equipo = team;
    m.corredor = leg;
    return m;
}

// Each of the four runners' blocks carries the type and the team again, so a test can spoil a
// single block and leave the rest sound.
MsgEstadoEquipo Equipo(int team) {
    MsgEstadoEquipo m = Make<MsgEstadoEquipo>(MSG_ESTADO_EQUIPO);
    for (EstadoRelevo& e : m.corredores) {
        e.h.type = MSG_ESTADO_EQUIPO;
        e.team = team;
        e.x = 100.0f;
    }
    return m;
}

// The host's whole ticks timed from one Loop to the next (the Loop, the
// models' poses and the in-process network; no drawing in these runs).
std::vector<double> g_tickUs;
// The default value means that no tick has been timed yet; a test sets it back so that the time
// since an earlier run is not counted.
std::chrono::steady_clock::time_point g_lastTick;
// It stands in for the game's loop in g_pfnLoop and measures from one entry to the next, so
// whatever happens between two loops is included. The first call only sets the start, so n calls
// give n - 1 samples.
bool LoopCronometrado() {
    const auto now = std::chrono::steady_clock::now();
    if (g_lastTick != std::chrono::steady_clock::time_point{})
        g_tickUs.push_back(std::chrono::duration<double, std::micro>(now - g_lastTick).count());
    g_lastTick = now;
    return Looprelevos_server();
}

// Summed over the team's four runners: one team state that is taken whole adds 4, and one that is
// refused adds 0.
int Encolados(int team) {
    int n = 0;
    for (int r = 0; r < 4; ++r) n += Match_QueuedRelayStates(team, r);
    return n;
}

class RelayNet : public RaceNet {
protected:
    // A relay of `teams` without models: the handler's checks alone.
    void Relevo(int teams) {
        g_iNumJugadores = teams;
        g_Carrera.pDef = Relevos_Def(17);
        g_Carrera.iFase = FASE_CARRERA;
        // A finish writes its row through the rules' text function. No Init sets the rules here,
        // so the relays' own function is put in place by hand.
        g_Carrera.reglas.pfnTextos = relevos_Textos;
        for (int& leg : g_aiCorredorActual) leg = 0;
        for (int& f : g_Carrera.abLlegado) f = 0;
        g_iCntArrive = 0;
        inicia_colas_relevos();
    }
};

TEST_F(RelayNet, TheHostTakesBatonsAndTeamStatesOnlyFromTheTeamsOwnerWithinRange) {
    Network(true, 2);  // the game hosts team 0; peers run teams 1 and 2; team 3 is a computer team
    Relevo(4);
    CNetSession& a = *clients[0];
    CNetSession& b = *clients[1];
    // The rows are not independent. Team 1's leg carries over from one to the next, so leg1 is the
    // running value: the earlier leg and the repeat are refused because leg 2 has already been
    // reached.
    struct Row {
        const char* what;
        CNetSession* from;
        MsgTestigo m;
        uint32_t size;
        int leg1;  // team 1's leg after the row
    } rows[] = {
        {"leg 4", &a, Testigo(1, 4), 28, 0},
        {"leg -1", &a, Testigo(1, -1), 28, 0},
        {"team n", &a, Testigo(4, 1), 28, 0},
        {"one byte short", &a, Testigo(1, 1), 27, 0},
        {"one byte long", &a, Testigo(1, 1), 29, 0},
        {"another human's team", &b, Testigo(1, 1), 28, 0},
        {"the host's own team", &a, Testigo(0, 1), 28, 0},
        {"a computer team the host drives", &a, Testigo(3, 1), 28, 0},
        {"from its owner", &a, Testigo(1, 2), 28, 2},
        {"an earlier leg", &a, Testigo(1, 1), 28, 2},
        {"a repeat", &a, Testigo(1, 2), 28, 2},
        {"a later leg", &a, Testigo(1, 3), 28, 3},
    };
    for (const Row& r : rows) {
        Hand(rec_info_relevos, *r.from, r.m, r.size);
        EXPECT_EQ(g_aiCorredorActual[1], r.leg1) << r.what;
        // The other three teams must stay at leg 0 after every row, so a baton booked to the wrong
        // team is caught too.
        EXPECT_EQ(g_aiCorredorActual[0] + g_aiCorredorActual[2] + g_aiCorredorActual[3], 0) << r.what;
    }
    std::vector<uint8_t> stranger(sizeof(MsgTestigo), 0);
    // The message itself is good and team 2 belongs to a peer, so only the unknown sender id can
    // refuse it.
    const MsgTestigo t = Testigo(2, 1);
    std::memcpy(stranger.data(), &t, sizeof t);
    rec_info_relevos(stranger.data(), sizeof t, 999, 0);
    EXPECT_EQ(g_aiCorredorActual[2], 0) << "a stranger";

    // 17: a client's own team only, whole, finite; 18 is the host's.
    MsgEstadoEquipo otra = Equipo(2);
    // Three blocks belong to the sender's team and one to team 2. Had the handler queued block by
    // block, three states would be waiting at the check below.
    MsgEstadoEquipo mezcla = Equipo(1);
    mezcla.corredores[3].team = 2;
    MsgEstadoEquipo nan = Equipo(1);
    nan.corredores[2].heading = std::nanf("");
    for (const MsgEstadoEquipo& m : {otra, mezcla, nan}) Hand(rec_info_relevos, a, m);
    // All the fields are good here, so the size of 183 is what refuses it.
    Hand(rec_info_relevos, a, Equipo(1), 183);
    Hand(rec_info_relevos, a, Make<MsgEstadoEquipos>(MSG_ESTADO_EQUIPOS));
    EXPECT_EQ(Encolados(0) + Encolados(1) + Encolados(2) + Encolados(3), 0);
    Hand(rec_info_relevos, a, Equipo(1));
    EXPECT_EQ(Encolados(1), 4);

    // 11 of a relay team: its row as the relays' own (minutes, seconds, hundredths).
    Hand(rec_info_relevos, a, Tiempo(1, 41, 23, 5, 150.0f));
    EXPECT_EQ(g_iCntArrive, 1);
    // With no minutes, the row starts at the seconds, and the final 5 is dropped as in the other
    // races.
    EXPECT_STREQ(g_Carrera.aszResultado[1][2], "41.23");
    EXPECT_EQ(g_Carrera.aiAnimFinal[1], REL_FINALV);
}

TEST_F(RelayNet, AClientTakesTheHostsTeamsAndItsBatonsButNotItsOwnTeam) {
    Network(false, 2);  // the game is team 1; the host team 0, a peer team 2, team 3 a computer team
    ASSERT_EQ(g_iJugadorActual, 1);
    Relevo(4);
    MsgEstadoEquipos todos = Make<MsgEstadoEquipos>(MSG_ESTADO_EQUIPOS);
    for (int t = 0; t < 4; ++t) todos.equipos[t] = Equipo(t);
    // One bad block costs only its own team: team 0 is still queued from the same message, while
    // team 3 gets nothing, not even its three good runners.
    todos.equipos[3].corredores[0].frame = std::nanf("");
    Hand(rec_info_relevos, *host, todos);
    EXPECT_EQ(Encolados(0), 4);
    EXPECT_EQ(Encolados(1) + Encolados(2), 0) << "its own team, another human's";
    EXPECT_EQ(Encolados(3), 0) << "a block with a NaN";
    todos.equipos[3].corredores[0].frame = 2.0f;
    Hand(rec_info_relevos, *host, todos);
    EXPECT_EQ(Encolados(3), 4);
    Hand(rec_info_relevos, *clients[1], Equipo(2));
    EXPECT_EQ(Encolados(2), 4) << "the other client's own team, through the host";

    // A baton is taken only from whoever drives the team: the host for its own team 0 and the
    // computer's team 3, the other client for team 2. The three refused ones come first, while
    // every leg is still 0.
    Hand(rec_info_relevos, *host, Testigo(1, 1));
    EXPECT_EQ(g_aiCorredorActual[1], 0) << "a team this machine drives";
    Hand(rec_info_relevos, *host, Testigo(2, 1));
    EXPECT_EQ(g_aiCorredorActual[2], 0) << "a human team from the host";
    Hand(rec_info_relevos, *clients[1], Testigo(3, 1));
    EXPECT_EQ(g_aiCorredorActual[3], 0) << "a computer team from a client";
    Hand(rec_info_relevos, *host, Testigo(3, 1));
    Hand(rec_info_relevos, *clients[1], Testigo(2, 2));
    Hand(rec_info_relevos, *host, Testigo(0, 3));
    EXPECT_EQ(g_aiCorredorActual[3], 1);
    EXPECT_EQ(g_aiCorredorActual[2], 2);
    EXPECT_EQ(g_aiCorredorActual[0], 3);
}

TEST_F(RelayNet, TheGameHostsAFourByHundredAClientPeerRunsTeamOneAndBothHaveTheResults) {
    CNetSession& peer = HostWithPeer(17, 0, 1, 4);
    ASSERT_TRUE(Init());
    ASSERT_EQ(g_pfnLoop, Looprelevos_server);
    // Init chooses the loop, so the timed one can replace it only after that choice has been
    // checked.
    g_pfnLoop = LoopCronometrado;
    g_tickUs.clear();
    g_lastTick = {};
    From(peer, Senal(51));
    From(peer, Senal(52));
    From(peer, Senal(53));
    int gun = -1, tick = 0;
    m_after = [&] {
        PumpAll();
        ++tick;
        if (g_Carrera.iFase == FASE_CARRERA && gun < 0) gun = tick;
        if (gun < 0) return;
        const int t = tick - gun;
        // Team states go out every third tick without a guarantee, as a lost one is soon followed
        // by another. Batons and the finish are guaranteed, because they are sent once.
        if (t % 3 == 0) From(peer, Equipo(1), false);
        // At 300, 600 and 900 ticks after the gun, t / 300 gives legs 1, 2 and 3 in turn.
        if (t == 300 || t == 600 || t == 900) From(peer, Testigo(1, t / 300));
        if (t == 950) {
            From(peer, Testigo(1, 1));  // late: the baton stays with leg 3
            From(peer, Tiempo(1, 41, 23, 5, 163.0f));
        }
    };
    const racetest::Outcome o = Run(5000, racetest::Perfect);
    EXPECT_TRUE(o.ended) << o.ticks;
    ASSERT_GE(gun, 0);
    EXPECT_EQ(g_iCntArrive, 4);
    EXPECT_EQ(g_aiCorredorActual[1], 3);
    EXPECT_STREQ(g_Carrera.aszResultado[1][2], "41.23");
    EXPECT_FLOAT_EQ(MiVPartida.e[1].fReaccion, 163.0f);
    EXPECT_TRUE(PlacesOnceEach(4));
    for (int t = 0; t < 4; ++t)
        if (t != 1) {
            EXPECT_EQ(g_aiCorredorActual[t], 3) << t;
            // Results are in milliseconds by now, so this asks for more than 30 s: a team booked
            // without running its four legs would fall below it.
            EXPECT_GT(MiVPartida.e[t].fResultado, 30000.0f) << t;
        }
    // The peer saw the host's teams (18) and their hand-overs (19), then the results.
    int estados = 0, testigos[4] = {};
    for (const Received& r : g_peerGot) {
        estados += r.bytes[0] == MSG_ESTADO_EQUIPOS;
        if (r.bytes[0] != MSG_TESTIGO) continue;
        MsgTestigo m;
        std::memcpy(&m, r.bytes.data(), sizeof m);
        // Team 1 is the peer's own, so the host must not send its batons back.
        ASSERT_TRUE(m.equipo >= 0 && m.equipo < 4 && m.equipo != 1);
        // The last leg seen for each team starts at 0, so the first baton must be 1, then 2, then
        // 3. A repeat or a gap breaks the sequence.
        EXPECT_EQ(m.corredor, testigos[m.equipo] + 1) << "each hand-over once, in order";
        testigos[m.equipo] = m.corredor;
    }
    EXPECT_GT(estados, 100);
    // Three teams with three hand-overs each make 9, the sum of their last legs.
    EXPECT_EQ(testigos[0] + testigos[2] + testigos[3], 9);
    MsgResultadosCarrera m;
    ASSERT_TRUE(PeerResults(&m));
    EXPECT_EQ(m.segundos[1], 41);
    EXPECT_EQ(m.puesto[1], MiVPartida.e[1].nPuesto);
    // Once sorted, the middle element is the median and the last one the worst. The times are only
    // printed; no limit is checked, as they depend on the machine.
    std::sort(g_tickUs.begin(), g_tickUs.end());
    if (!g_tickUs.empty())
        std::printf("4 x 100 m host tick without drawing: median %.0f us, worst %.0f us over %zu ticks\n",
                    g_tickUs[g_tickUs.size() / 2], g_tickUs.back(), g_tickUs.size());
}

// The game's transport calls `hook` at each poll: a peer answers while the
// game waits inside its Init.
class HookTransport : public testsupport::ForwardingTransport {
public:
    // The hook is held by pointer and not copied, so the test can fill it in after the session has
    // been built around this transport.
    HookTransport(std::unique_ptr<platform::NetTransport> inner, std::function<void()>* hook)
        : ForwardingTransport(std::move(inner)), m_hook(hook) {}
    bool Poll(platform::NetEvent* event) override {
        // Until the test sets the hook it is empty, and calling an empty std::function throws,
        // hence the check.
        if (*m_hook) (*m_hook)();
        return ForwardingTransport::Poll(event);
    }

private:
    std::function<void()>* m_hook;
};

TEST_F(RelayNet, AFourByFourHundredClientShowsItsNextRunnerTwelveSecondsAfterTheGun) {
    // The game runs team 1; a peer plays the host.
    std::function<void()> onPoll;
    host = Machine("host");
    ASSERT_TRUE(host->ConnectTCPIP(nullptr));
    ASSERT_TRUE(host->CreateSession("velmora", 8, 0));
    char hostName[] = "anfitrion", name[] = "cliente";
    ASSERT_TRUE(host->CreatePlayer(hostName));
    // The game's session is put together here and not by Machine, so that its transport is the one
    // with the hook. The timeout and the wait pump that Machine would have set follow by hand.
    clients.push_back(std::make_unique<CNetSession>(std::make_unique<HookTransport>(hub.CreateTransport("c0"), &onPoll)));
    CNetSession& game = *clients.back();
    game.m_uTimeoutMs = 500;
    game.m_fnWaitPump = [this] { PumpAll(); };
    ASSERT_TRUE(game.ConnectTCPIP("host"));
    ASSERT_TRUE(game.JoinSession(0));
    ASSERT_TRUE(game.CreatePlayer(name));
    PumpAll();
    g_pRed = &game;
    g_bRed = 1;
    pon_jugadores_red();
    CNetSession& anfitrion = *host;
    // The kept messages are those that reach the host this time, as the peer under test control
    // plays the host.
    anfitrion.m_pfnReceive = Keep;
    NewGame(18, 0, 1, 4);
    MsgPreparaCarrera prep = Make<MsgPreparaCarrera>(MSG_PREPARA_CARRERA);
    for (int i = 0; i < 8; ++i)
        if (g_pJugadores[i]) prep.atletas[i] = *g_pJugadores[i];
    prep.competidores = 4;
    prep.estadio = g_estadio;
    ArrivalsAhead(anfitrion, 1);
    From(anfitrion, MatchHeader{MSG_LLEGADA, 0, 1 << 8 | 0xFF});  // the abort's barrier
    bool setUp = false;
    onPoll = [&] {
        // It acts once, when the game waits for the go. PumpAll also polls for the game, but the
        // g_pRed test leaves out polls made while another session stands there. setUp is set
        // before sending, so a poll during the sending cannot start it again.
        if (setUp || !g_bEsperaSalida || g_pRed != &game) return;
        setUp = true;
        // The set-up goes before the go, since a client does not take a go without one.
        From(anfitrion, prep);
        From(anfitrion, MatchHeader{MSG_SALIDA, 0, 0});
    };
    ASSERT_TRUE(Init());
    ASSERT_EQ(g_pfnLoop, Looprelevos_cliente);
    const int me = g_iJugadorActual;
    int sent = 0, listos = 0, gun = -1, tick = 0;
    bool hiddenBefore = false, shownAfter = false, sentShown = false;
    m_after = [&] {
        PumpAll();
        ++tick;
        const int paso = g_CarreraRed.aiPaso[me];
        // The host's phase signals follow the client's steps: 2 at once, 3 after step 1, 4 after
        // step 2 and 6 after step 3. The comma keeps the send and the new count under the same
        // condition.
        if (sent == 0) From(anfitrion, Senal(2)), sent = 1;
        if (sent == 1 && paso >= 1) From(anfitrion, Senal(3)), sent = 2;
        if (sent == 2 && paso >= 2) From(anfitrion, Senal(4)), sent = 3;
        if (sent == 3 && paso >= 3) From(anfitrion, Senal(6)), sent = 4;
        // The count goes up only in ticks spent in FASE_LISTOS, because && stops before it
        // otherwise. On the 60th such tick the gun, signal 13, is sent.
        if (sent == 4 && g_Carrera.iFase == FASE_LISTOS && ++listos == 60) From(anfitrion, Senal(13)), sent = 5;
        if (g_Carrera.iFase == FASE_CARRERA && gun < 0) gun = tick;
        if (gun < 0) return;
        // Race time is counted in ticks since the client saw the gun, so it depends on the length
        // of a tick and not on the real clock.
        const int ms = (tick - gun) * g_iTickMs;
        CComplex2* next = g_apRelevista[1][me];
        // The two windows lie on either side of 12 s and leave at least half a second for the
        // exact tick of the change. Both the flag and the model must agree, and a window that is
        // never reached leaves its result false.
        if (ms > 11000 && ms < 11500 && next) hiddenBefore = !g_aiVisibleRelevo[1][me] && !next->m_bVisible;
        if (ms > 12500 && ms < 13000 && next) shownAfter = g_aiVisibleRelevo[1][me] && next->m_bVisible;
        if (ms > 13500 && !sentShown) {
            sentShown = true;
            for (const Received& r : g_peerGot) {
                if (r.bytes[0] != MSG_ESTADO_EQUIPO) continue;
                MsgEstadoEquipo m;
                std::memcpy(&m, r.bytes.data(), sizeof m);
                // A state that shows the second runner must also name the client's own team, or
                // the earlier success is taken back.
                if (m.corredores[1].visible) shownAfter = shownAfter && m.corredores[1].team == me;
            }
            // The rest of the race is not needed, so the host aborts it. The arrival for the
            // abort's barrier was sent before Init.
            From(anfitrion, MatchHeader{MSG_ABORTA_CARRERA, 0, 0});
        }
    };
    const racetest::Outcome o = Run(2500, racetest::Mash);
    EXPECT_TRUE(o.ended) << o.ticks;
    ASSERT_GE(gun, 0) << "the host's gun reached the client";
    EXPECT_TRUE(hiddenBefore);
    EXPECT_TRUE(shownAfter);
    int visibles = 0;
    for (const Received& r : g_peerGot) {
        if (r.bytes[0] != MSG_ESTADO_EQUIPO) continue;
        MsgEstadoEquipo m;
        std::memcpy(&m, r.bytes.data(), sizeof m);
        // Block 1 is the runner of the second leg; a single state with it visible is enough to
        // show that the change is sent as well as drawn.
        visibles += m.corredores[1].visible != 0;
    }
    EXPECT_GT(visibles, 0) << "the client's states show its next runner too";
}

}  // namespace
