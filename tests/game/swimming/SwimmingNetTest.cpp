// The swimming race over the network in the test process: its handler fed
// hostile peers' messages, and a whole 50 m run by the game as host with a
// test peer playing the client.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/app/Q7Globals.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/swimming/Natacion.h"
#include "game/events/track/CarreraRed.h"
#include "game/events/track/TrackGlobals.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/launcher/EventEntries.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"
#include "tests/game/track/RaceNetFixture.h"
#include "tests/support/ForwardingTransport.h"
#include "tools/datakit/KitModel.h"

namespace {

using namespace racenet;

// What a message may change on the receiving machine.
struct Snapshot {
    std::vector<uint8_t> records;  // MiVPartida
    int steps[8];
    bool booked[8];
    bool setUp;
    int arrived, aborted, over, paused, waiting, competitors, sex, venue;
    int finished[8];
    int queued[8];
    uint8_t signals[100];

    // Not a pure read: procesa_senales() runs before g_abSenales is copied, so both snapshots hold
    // the signals as they stand after that call. MiVPartida is copied as raw bytes, so a change in
    // any of its fields shows without naming them here.
    static Snapshot Take() {
        Snapshot s;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&MiVPartida);
        s.records.assign(p, p + sizeof MiVPartida);
        std::memcpy(s.steps, g_CarreraRed.aiPaso, sizeof s.steps);
        std::memcpy(s.booked, g_CarreraRed.abReservado, sizeof s.booked);
        s.setUp = g_CarreraRed.bSetup;
        s.arrived = g_iCntArrive;
        s.aborted = juego_abortado;
        s.over = g_bFinCarreraRed;
        s.paused = g_bPausa;
        s.waiting = g_bEsperaSalida;
        s.competitors = CarreraRed_Competidores();
        s.sex = g_iSexo;
        s.venue = g_estadio;
        for (int i = 0; i < 8; ++i) {
            s.finished[i] = g_Carrera.abLlegado[i];
            s.queued[i] = Match_QueuedStates(i);
        }
        procesa_senales();
        std::memcpy(s.signals, g_abSenales, sizeof s.signals);
        return s;
    }
    // Empty when equal, else what differs.
    std::string Diff(const Snapshot& o) const {
        std::string d;
        if (records != o.records) d += " records";
        if (std::memcmp(steps, o.steps, sizeof steps)) d += " steps";
        if (std::memcmp(booked, o.booked, sizeof booked) || setUp != o.setUp) d += " network-state";
        if (arrived != o.arrived) d += " arrivals";
        if (aborted != o.aborted || over != o.over || paused != o.paused || waiting != o.waiting) d += " flags";
        if (competitors != o.competitors || sex != o.sex || venue != o.venue) d += " set-up";
        if (std::memcmp(finished, o.finished, sizeof finished)) d += " finished";
        if (std::memcmp(queued, o.queued, sizeof queued)) d += " queues";
        if (std::memcmp(signals, o.signals, sizeof signals)) d += " signals";
        return d;
    }
};

// One hostile message: who sends it, its bytes and the size it claims.
struct Hostile {
    const char* what;
    int from;  // 0 the host, 1 and 2 the clients, -1 nobody in the session
    std::vector<uint8_t> bytes;
};

template <typename T>
std::vector<uint8_t> Bytes(const T& m, size_t size = sizeof(T)) {
    // The buffer is first made large enough for the whole struct, then cut or padded to the wanted
    // size. A state of 40 bytes asked for as 39 loses its last byte; asked for as 41 it gains a
    // zero. T must be trivially copyable.
    std::vector<uint8_t> b(size > sizeof m ? size : sizeof m, 0);
    std::memcpy(b.data(), &m, sizeof m);
    b.resize(size);
    return b;
}

EstadoJugador Estado(int slot, float x) {
    EstadoJugador e = Make<EstadoJugador>(MSG_ESTADO);
    e.slot = slot;
    e.anim = NAT_NADO;
    e.x = x;
    e.speed = 1.0f;
    return e;
}

// All eight slots get a state with the same x. With the 8-byte header and eight states of 40 bytes
// the message is 328 bytes long, the figure used in the traffic limit further down.
MsgEstadoTodos Todos(float x) {
    MsgEstadoTodos m = Make<MsgEstadoTodos>(MSG_ESTADO_TODOS);
    for (int i = 0; i < 8; ++i) m.estados[i] = Estado(i, x);
    return m;
}

// The per-slot values are filled for all eight slots whatever the count, so a message with a count
// of 0 or 9 is wrong in that one field only.
MsgPreparaCarrera Preparacion(int count, int sex) {
    MsgPreparaCarrera m = Make<MsgPreparaCarrera>(MSG_PREPARA_CARRERA);
    m.competidores = count;
    m.sexo = sex;
    m.estadio = 2;
    for (int i = 0; i < 8; ++i) {
        m.velocidad[i] = 1.0f;
        m.impulso[i] = 0.1f;
        m.reaccion[i] = 150.0f;
    }
    return m;
}

// Slot i gets 25 + i seconds and place i + 1, so slot 1 has 26 seconds and place 2. Slots from
// count on keep what Make() gave them.
MsgResultadosCarrera Resultados(int count) {
    MsgResultadosCarrera m = Make<MsgResultadosCarrera>(MSG_RESULTADOS_CARRERA);
    for (int i = 0; i < count; ++i) {
        m.segundos[i] = 25 + i;
        m.puesto[i] = i + 1;
        m.reaccion[i] = 150.0f;
    }
    return m;
}

class SwimmingNet : public RaceNet {
protected:
    // Each message from its sender through rec_info_natacion must leave
    // the machine as it was.
    void ExpectNoChange(const std::vector<Hostile>& table) {
        for (const Hostile& h : table) {
            // Each row has its own snapshot, so a message that does change something fails its own
            // row and not the ones after it.
            const Snapshot before = Snapshot::Take();
            std::vector<uint8_t> bytes = h.bytes;
            // The spare byte is not part of the size handed to the handler, which is still
            // h.bytes.size().
            bytes.push_back(0);
            // 999 stands for a sender who is not in the session; other rows use the session id of
            // the machine at that index.
            const uint32_t from = h.from < 0 ? 999u : Id(*Machines()[h.from]);
            rec_info_natacion(bytes.data(), static_cast<uint32_t>(h.bytes.size()), from, 0);
            EXPECT_EQ(before.Diff(Snapshot::Take()), "") << h.what;
        }
    }
    // Puts the race globals into a fresh state without running an Init. Emptying RedCarrera also
    // forgets the set-up and the steps, and the arrival count, finish flags and state queues must
    // start empty, since the tests check them for exact values.
    void Race(int event, int competitors) {
        g_iNumJugadores = competitors;
        g_Carrera.pDef = Natacion_Def(event);
        g_CarreraRed = RedCarrera{};
        g_iCntArrive = 0;
        for (int& f : g_Carrera.abLlegado) f = 0;
        inicia_colas();
    }
};

TEST_F(SwimmingNet, TheHostTakesNothingAPeerMayNotSendNorOutOfRange) {
    Network(true, 2);  // the game hosts; clients in slots 1 and 2; slot 3 a computer swimmer
    Race(19, 4);
    // The valid finish further down is accepted in this phase, so the finishes in the table are
    // refused for what is wrong in them and not because no race is running.
    g_Carrera.iFase = FASE_CARRERA;
    // A well-formed finish for slot 1: in its row only the sender is wrong.
    MsgTiempo overlong = Tiempo(1, 25, 0, 0, 150.0f);
    EstadoJugador inf = Estado(1, 0.0f);
    // Slot, sender and size are right, so the infinite heading is the sole reason to refuse this
    // state.
    inf.heading = INFINITY;
    std::vector<Hostile> table = {
        {"1 not finite", 1, Bytes(inf)},
        {"1 for another client's slot", 1, Bytes(Estado(2, 0.0f))},
        {"1 for the host's slot", 1, Bytes(Estado(0, 0.0f))},
        {"1 for a computer swimmer", 1, Bytes(Estado(3, 0.0f))},
        {"1 one byte short", 1, Bytes(Estado(1, 0.0f), 39)},
        {"1 one byte long", 1, Bytes(Estado(1, 0.0f), 41)},
        {"13 from a client", 1, Bytes(Todos(0.0f))},
        {"11 for another slot", 1, Bytes(Tiempo(2, 25, 0, 0, 150.0f))},
        {"11 for the host's slot", 1, Bytes(Tiempo(0, 25, 0, 0, 150.0f))},
        {"11 for a slot past the count", 1, Bytes(Tiempo(4, 25, 0, 0, 150.0f))},
        {"11 with 60 seconds", 1, Bytes(Tiempo(1, 60, 0, 0, 150.0f))},
        {"11 with 100 hundredths", 1, Bytes(Tiempo(1, 25, 100, 0, 150.0f))},
        {"11 with negative thousandths", 1, Bytes(Tiempo(1, 25, 0, -1, 150.0f))},
        {"11 from nobody in the session", -1, Bytes(overlong)},
        {"3 from a client", 1, Bytes(Preparacion(4, 0))},
        {"9 from a client", 1, Bytes(Resultados(4))},
        {"2 from a client", 1, Bytes(MatchHeader{MSG_SALIDA, 0, 0})},
        {"4 from a client", 1, Bytes(MatchHeader{MSG_HUD, 0, 0})},
        {"10 from nobody in the session", -1, Bytes(MatchHeader{MSG_ABORTA_CARRERA, 0, 0})},
        {"5 one byte short", 1, Bytes(Senal(51), 15)},
        {"an unknown type", 1, Bytes(MatchHeader{77, 0, 0})},
    };
    // The sender is the client in slot 2, who may report steps such as 52 but not give these
    // signals, which are the host's.
    for (int code : {3, 4, 6, 11, 12, 13, 50}) table.push_back({"a host's signal from a client", 2, Bytes(Senal(code))});
    ExpectNoChange(table);

    // A client's finish is booked once, with its own time and reaction.
    rec_info_natacion(Bytes(Tiempo(1, 25, 43, 12, 171.0f)).data(), sizeof(MsgTiempo), Id(*clients[0]), 0);
    ASSERT_EQ(g_iCntArrive, 1);
    EXPECT_EQ(MiVPartida.e[1].nPuesto, 1);
    // 25 * 10000 + 43 * 100 + 12 = 254312, so the record is in ten-thousandths of a second here.
    // The whole-race tests read the same field in milliseconds once the event has ended.
    EXPECT_NEAR(MiVPartida.e[1].fResultado, 254312.0f, 0.5f);
    EXPECT_FLOAT_EQ(MiVPartida.e[1].fReaccion, 171.0f);
    // The repeat brings a better time, 24 seconds, and still must not replace the booked one.
    ExpectNoChange({{"11 repeated", 1, Bytes(Tiempo(1, 24, 0, 0, 100.0f))}});

    // Steps: once per slot and step, later steps kept.
    rec_info_natacion(Bytes(Senal(52)).data(), sizeof(MsgSenal), Id(*clients[1]), 0);
    // Code 52 stands for step 52 - 50 = 2, stored for the slot of the sender.
    EXPECT_EQ(g_CarreraRed.aiPaso[2], 2);
    ExpectNoChange({{"52 twice", 2, Bytes(Senal(52))}, {"51 after 52", 2, Bytes(Senal(51))}});
    // A state for the sender's own swimmer is queued.
    rec_info_natacion(Bytes(Estado(1, 0.0f)).data(), sizeof(EstadoJugador), Id(*clients[0]), 0);
    EXPECT_EQ(Match_QueuedStates(1), 1);
}

TEST_F(SwimmingNet, AClientTakesOneSoundSetUpAndResultsCutToTheirFields) {
    Network(false, 2);  // the game is the client in slot 1; another client in slot 2
    ASSERT_EQ(g_iJugadorActual, 1);
    Race(20, 4);
    // The client must be waiting, or the early go in the table could not show a change. The same
    // flag falls to 0 when the go comes after the set-up.
    g_bEsperaSalida = 1;
    // This is a valid set-up. The table sends it from the wrong machine and one byte short, and
    // the host then sends it whole.
    MsgPreparaCarrera noEnd = Preparacion(4, 1);
    MsgEstadoTodos nan = Todos(0.0f);  // only the computer swimmer of slot 3, not finite
    // Slot -1 blanks the other seven entries, so the one left to judge is the computer swimmer's
    // with its NaN.
    for (EstadoJugador& e : nan.estados) e.slot = -1;
    nan.estados[3].slot = 3;
    nan.estados[3].x = std::nanf("");
    std::vector<Hostile> table = {
        {"3 with count 0", 0, Bytes(Preparacion(0, 0))},
        {"3 with count 9", 0, Bytes(Preparacion(9, 0))},
        {"3 with fewer than the humans", 0, Bytes(Preparacion(2, 0))},
        {"3 with sex 2", 0, Bytes(Preparacion(4, 2))},
        {"3 from another client", 2, Bytes(noEnd)},
        {"3 one byte short", 0, Bytes(noEnd, sizeof noEnd - 1)},
        {"2 before the set-up", 0, Bytes(MatchHeader{MSG_SALIDA, 0, 0})},
        {"11 on a client", 0, Bytes(Tiempo(0, 25, 0, 0, 150.0f))},
        {"13 from another client", 2, Bytes(Todos(0.0f))},
        {"13 not finite", 0, Bytes(nan)},
        {"1 from the host", 0, Bytes(Estado(0, 0.0f))},
        {"a host's signal from another client", 2, Bytes(Senal(13))},
        {"a step report to a client", 2, Bytes(Senal(53))},
    };
    ExpectNoChange(table);
    // Fills the name with no terminator. The receiver must end it inside the field, which is why
    // the length checked below is one less than the field.
    std::memset(noEnd.atletas[3].szNombre, 'N', sizeof noEnd.atletas[3].szNombre);
    rec_info_natacion(Bytes(noEnd).data(), sizeof noEnd, Id(*host), 0);
    ASSERT_TRUE(g_CarreraRed.bSetup);
    EXPECT_EQ(CarreraRed_Competidores(), 4);
    EXPECT_EQ(g_iSexo, 1);
    EXPECT_EQ(std::strlen(CarreraRed_Atleta(3)->szNombre), sizeof noEnd.atletas[3].szNombre - 1);
    // A second set-up is refused even though it is valid by itself; its count of 5 would otherwise
    // replace the 4.
    ExpectNoChange({{"3 twice", 0, Bytes(Preparacion(5, 0))}});
    rec_info_natacion(Bytes(MatchHeader{MSG_SALIDA, 0, 0}).data(), 8, Id(*host), 0);
    EXPECT_EQ(g_bEsperaSalida, 0);

    // Results: places 1-n and times in range, or nothing; 30-byte texts end
    // inside their fields.
    MsgResultadosCarrera bad = Resultados(4);
    bad.puesto[2] = 0;
    MsgResultadosCarrera nine = Resultados(4);
    nine.puesto[3] = 9;
    MsgResultadosCarrera late = Resultados(4);
    late.segundos[1] = 60;
    ExpectNoChange({{"9 with place 0", 0, Bytes(bad)}, {"9 with place 9", 0, Bytes(nine)},
                    {"9 with 60 seconds", 0, Bytes(late)}});
    MsgResultadosCarrera res = Resultados(4);
    std::memset(res.iniciales[1], 'I', sizeof res.iniciales[1]);
    std::memset(res.nombre[1], 'B', sizeof res.nombre[1]);
    rec_info_natacion(Bytes(res).data(), sizeof res, Id(*host), 0);
    const AthleteRecord& a = MiVPartida.e[1].p[0];
    EXPECT_EQ(MiVPartida.e[1].nPuesto, 2);
    EXPECT_EQ(std::string(a.szIniciales), std::string(sizeof a.szIniciales - 1, 'I'));
    // The record's name field is longer than the one in the message, so all the bytes sent are
    // kept. The initials are cut to their field less one for the terminator.
    EXPECT_EQ(std::strlen(a.szNombre), sizeof res.nombre[1]);
    // Slot 1 has 26 seconds: 26 * 10000 = 260000.
    EXPECT_FLOAT_EQ(MiVPartida.e[1].fResultado, 260000.0f);
}

// Player one cuts the presentation, mashes from the gun and breathes when
// the sign shows.
racetest::Keys Nada(int tick) {
    // The one key before the gun, at tick 2, is the one that cuts the presentation. After that
    // nothing is pressed until the race phase, when two keys alternate on odd and even ticks.
    if (tick == 2) return {g_aiTeclasOne[4]};
    if (g_Carrera.iFase != FASE_CARRERA) return {};
    racetest::Keys k{tick % 2 ? g_aiTeclasOne[2] : g_aiTeclasOne[3]};
    // On every fourth tick only, so the key is up again in between and each press counts as a new
    // one.
    if (g_Natacion.abRespiraDebida[0] && tick % 4 == 0) k.push_back(g_aiTeclasOne[4]);
    return k;
}

TEST_F(SwimmingNet, TheGameHostsRacesAClientPeerSwimsThemAndBothHaveTheResults) {
    Network(true, 1);
    CNetSession& peer = *clients[0];
    peer.m_pfnReceive = Keep;
    // A 50 m freestyle, then a 100 m backstroke (the swimmers start in the
    // water and turn) as the match's second race.
    const int events[] = {19, 22};
    for (int race = 1; race <= 2; ++race) {
        const int event = events[race - 1];
        SCOPED_TRACE(event);
        // Without this the second race would find the set-up, go and results that the first race
        // left here.
        g_peerGot.clear();
        NewGame(event, 0, 1, 4);
        // The peer lives in this same thread and cannot act while Init() is running, so its
        // arrival has to be on the way beforehand.
        ArrivalsAhead(peer, race);
        ASSERT_TRUE(Init());
        ASSERT_EQ(g_pfnLoop, Loopnatacion_server);
        From(peer, Senal(53));  // the peer's swimmer is set before the host's steps
        PumpAll();
        const Received* prep = PeerGot(MSG_PREPARA_CARRERA);
        ASSERT_TRUE(prep);
        EXPECT_EQ(prep->bytes.size(), sizeof(MsgPreparaCarrera));
        ASSERT_TRUE(PeerGot(MSG_SALIDA));

        bool seenGun = false, finishSent = false, turned = false;
        float peerX = 0.0f;
        int tick = 0;
        // Run() is given no peer, so this hook plays it: it pumps the network, moves the peer's
        // swimmer and sends its finish. It holds references to the locals of this round of the
        // loop.
        m_after = [&] {
            PumpAll();
            ++tick;
            CComplex2* remote = g_Carrera.apCorredor[1];
            if (g_Carrera.apCorredor[0] && g_Carrera.apCorredor[0]->m_iAnim == NAT_VUELTA) turned = true;
            if (g_Carrera.iFase == FASE_CARRERA && !seenGun) {
                seenGun = true;
                EXPECT_EQ(g_Carrera.abLlegado[1], 0);
                // The peer starts from where the game placed its swimmer; x falls by 20 with each
                // state sent.
                peerX = remote->m_fPos[0];
            }
            // The peer's swimmer moves on with every state; it touches 25.43 s in.
            if (seenGun && !finishSent && tick % 3 == 0) {
                peerX -= 20.0f;
                From(peer, Estado(1, peerX), false);
            }
            // g_fCrono is in milliseconds, so 25430 is the 25.43 seconds that the finish reports.
            // finishSent makes this a single message and also stops the states.
            if (seenGun && !finishSent && g_fCrono >= 25430.0f) {
                finishSent = true;
                From(peer, Tiempo(1, 25, 43, 0, 180.0f));
            }
        };
        const racetest::Outcome o = Run(6000, Nada);
        // The hook refers to locals that end with this round, so it must be gone before Finish()
        // and the next race.
        m_after = nullptr;
        ASSERT_TRUE(o.ended) << o.ticks;
        EXPECT_TRUE(seenGun);
        // Only the 100 m race has a turn, so the turning animation must be seen there and must not
        // be seen over 50 m.
        EXPECT_EQ(turned, Natacion_Cien(event));
        EXPECT_TRUE(finishSent);
        // If the swimmer has already been released, the check compares 0 with 0 and passes.
        EXPECT_FLOAT_EQ(g_Carrera.apCorredor[1] ? g_Carrera.apCorredor[1]->m_fPos[1] : 0.0f, 0.0f)
            << "a remote swimmer swims in the water";
        EXPECT_EQ(g_iCntArrive, 4);
        EXPECT_NEAR(MiVPartida.e[1].fResultado, 25430.0f, 0.05f) << "booked in ms";
        EXPECT_FLOAT_EQ(MiVPartida.e[1].fReaccion, 180.0f);
        EXPECT_TRUE(PlacesOnceEach(4));
        EXPECT_TRUE(racetest::Logged("slot 1 finished over the network"));

        // The peer saw the host's steps, states, the race over and the results.
        int states = 0;
        std::vector<int> signals;
        // The first byte of a message gives its type. The signal is copied into a struct because
        // the byte vector promises no alignment for it.
        for (const Received& r : g_peerGot) {
            states += r.bytes[0] == MSG_ESTADO_TODOS;
            if (r.bytes[0] == MSG_SENAL) {
                MsgSenal s;
                std::memcpy(&s, r.bytes.data(), sizeof s);
                signals.push_back(s.codigo);
            }
        }
        // At 30 ticks a second the 25.43 seconds to the peer's finish are about 763 ticks, or some
        // 254 states.
        EXPECT_GT(states, 200) << "13 every third tick";
        const size_t bytes = PeerBytes();
        const double perTick = static_cast<double>(bytes) / o.ticks;
        std::printf("host to client: %.1f message bytes a tick over %d ticks\n", perTick, o.ticks);
        // 328 / 3 + 8 is about 117 bytes a tick, so sending the states on each tick would break
        // the limit.
        EXPECT_LT(perTick, 328.0 / 3 + 8.0) << "13 every third tick and little else";
        for (int code : {2, 3, 4, 6, 13, 11, 12})
            EXPECT_NE(std::find(signals.begin(), signals.end(), code), signals.end()) << code;
        ASSERT_TRUE(PeerGot(MSG_FIN_CARRERA));
        MsgResultadosCarrera m;
        ASSERT_TRUE(PeerResults(&m));
        EXPECT_EQ(m.segundos[1], 25);
        EXPECT_EQ(m.centesimas[1], 43);
        EXPECT_EQ(m.puesto[1], MiVPartida.e[1].nPuesto);
        for (int i = 2; i < 4; ++i)
            EXPECT_GE(m.segundos[i] + 60 * m.minutos[i], 20) << "computer swimmer " << i;
        Finish();
    }
}

// A transport that calls `look` before each poll of the network.
class Mira : public testsupport::ForwardingTransport {
public:
    // Takes ownership of the inner transport. look must not be empty, since Poll() calls it
    // without a check.
    Mira(std::unique_ptr<platform::NetTransport> inner, std::function<void()> look)
        : ForwardingTransport(std::move(inner)), m_look(std::move(look)) {}
    bool Poll(platform::NetEvent* event) override {
        m_look();
        return ForwardingTransport::Poll(event);
    }

private:
    std::function<void()> m_look;
};

TEST_F(SwimmingNet, TheGameSwimsAsAClientOfAPeerHostAndTakesItsResults) {
    // The peer host sends the set-up and the go once the game listens with
    // its race handler installed, as a host does after the Init's barrier.
    bool prepared = false;
    MsgPreparaCarrera prep = Preparacion(4, 0);
    // Must be set before Network(), which builds the transports. The wrapper is the way for the
    // peer host to act during Init(): the single thread is busy there, but the game's own polls
    // still call the hook.
    m_wrap = [&](const std::string& name, std::unique_ptr<platform::NetTransport> t)
        -> std::unique_ptr<platform::NetTransport> {
        if (name != "c0") return t;
        return std::make_unique<Mira>(std::move(t), [&] {
            // Polls may come before the client exists, so the list is checked before clients[0] is
            // used.
            if (prepared || !clients.size() || clients[0]->m_pfnReceive != rec_info_natacion) return;
            // Set before the sends, so that a poll in the middle of them could not send the set-up
            // twice.
            prepared = true;
            From(*host, prep);
            From(*host, MatchHeader{MSG_SALIDA, 0, 0});
        });
    };
    Network(false, 1);  // the game is the client in slot 1
    CNetSession& peer = *host;
    peer.m_pfnReceive = Keep;
    NewGame(19, 0, 1, 4);
    ArrivalsAhead(peer, 1);
    // The hook holds prep by reference and reads it when it sends, so the athletes filled in here,
    // before Init(), are in the message. Empty slots are skipped.
    for (int i = 0; i < 8; ++i)
        if (g_pJugadores[i]) prep.atletas[i] = *g_pJugadores[i];
    ASSERT_TRUE(Init());
    std::string log;
    for (const std::string& line : racetest::LogLines()) log += line;
    ASSERT_EQ(g_pfnLoop, Loopnatacion_cliente) << log;
    EXPECT_TRUE(prepared);
    ASSERT_EQ(g_iNumJugadores, 4);

    // The host answers each step the game reports, fires the gun 2 s after
    // the set, and ends the race once the game's swimmer has touched.
    size_t seen = 0;
    int tick = 0, setAt = -1, finishes = 0, states = 0;
    bool gun = false, over = false;
    MsgTiempo finish{};
    m_after = [&] {
        PumpAll();
        ++tick;
        for (; seen < g_peerGot.size(); ++seen) {
            const std::vector<uint8_t>& b = g_peerGot[seen].bytes;
            if (b[0] == MSG_ESTADO) ++states;
            if (b[0] == MSG_TIEMPO) {
                ++finishes;
                std::memcpy(&finish, b.data(), sizeof finish);
            }
            if (b[0] != MSG_SENAL) continue;
            MsgSenal m;
            std::memcpy(&m, b.data(), sizeof m);
            // The three reports are answered with 3, 4 and 6. The last one also starts the wait
            // for the gun, which is 60 ticks at 30 a second.
            if (m.codigo == 51) From(peer, Senal(3));
            if (m.codigo == 52) From(peer, Senal(4));
            if (m.codigo == 53) {
                From(peer, Senal(6));
                setAt = tick;
            }
        }
        if (setAt >= 0 && !gun && tick >= setAt + 60) {
            gun = true;
            From(peer, Senal(13));
        }
        if (gun && tick % 3 == 0) From(peer, Todos(0.0f), false);
        if (finishes && !over) {
            over = true;
            MsgResultadosCarrera res = Resultados(4);
            // Minutes and thousandths are not sent back: the time is checked to be at most 40
            // seconds, and the final comparison uses seconds and hundredths alone.
            res.segundos[1] = finish.segundos;
            res.centesimas[1] = finish.centesimas;
            // Resultados() gives slot 0 the first place, so both places are swapped to keep 1 to 4
            // once each.
            res.puesto[0] = 2;
            res.puesto[1] = 1;
            From(peer, Senal(11));
            From(peer, res);
            From(peer, MatchHeader{MSG_FIN_CARRERA, 0, 0});
        }
    };
    const racetest::Outcome o = Run(4000, Nada);
    ASSERT_TRUE(o.ended) << o.ticks;
    ASSERT_TRUE(gun);
    EXPECT_EQ(finishes, 1) << "11 once, at the touch";
    EXPECT_EQ(finish.slot, 1);
    EXPECT_GE(finish.segundos + 60 * finish.minutos, 15);
    EXPECT_LE(finish.segundos + 60 * finish.minutos, 40);
    EXPECT_GT(states, 200) << "1 every third tick";
    const size_t bytes = PeerBytes();
    const double perTick = static_cast<double>(bytes) / o.ticks;
    std::printf("client to host: %.1f message bytes a tick over %d ticks\n", perTick, o.ticks);
    // One state of 40 bytes every third tick is about 13.3 bytes a tick, which leaves 4 for
    // signals and the finish.
    EXPECT_LT(perTick, 40.0 / 3 + 4.0);
    // The host's results stand: the game's swimmer first, with its time.
    EXPECT_EQ(MiVPartida.e[1].nPuesto, 1);
    EXPECT_EQ(MiVPartida.e[0].nPuesto, 2);
    // Seconds and hundredths make hundredths, and times 10 they are milliseconds: 25 and 43 would
    // give 25430.
    EXPECT_NEAR(MiVPartida.e[1].fResultado, (finish.segundos * 100 + finish.centesimas) * 10.0f, 0.05f);
}

TEST_F(SwimmingNet, ARaceRefusedOnOneMachineSendsTheAbortSoNobodyWaits) {
    Network(true, 1);
    CNetSession& peer = *clients[0];
    peer.m_pfnReceive = Keep;
    NewGame(19, 0, 1, 4);
    // The filter keeps every entry except LLEGADA.O3D, and the 20-frame animation with empty poses
    // goes in under the same name in lower case.
    racetest::RewriteArchive("natacion.dat", [](const std::string& e) { return e != "LLEGADA.O3D"; },
                             {{"llegada.o3d", datakit::Animation(20, [](int) { return datakit::Pose{}; })}});
    racetest::ClearLog();
    // Init() still returns true: a refused race is not a failed start, as the game goes on to the
    // screen that says the event is not available.
    ASSERT_TRUE(Init());
    EXPECT_TRUE(racetest::Logged("#! Initnatacion: animaciones"));
    EXPECT_TRUE(racetest::Logged("screen: Init_PruebaNoDisponible"));
    EXPECT_EQ(juego_abortado, 1);
    PumpAll();
    int aborts = 0;
    for (const Received& r : g_peerGot) aborts += r.bytes[0] == MSG_ABORTA_CARRERA;
    // Exactly one abort: with none the peer would go on waiting for the race.
    EXPECT_EQ(aborts, 1);
    // The flag is global, so it is cleared before the event is closed and other tests run.
    juego_abortado = 0;
    Finish();
    ::unlink("natacion.dat");
}

}  // namespace
