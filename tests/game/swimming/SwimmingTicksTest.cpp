// The swimming races run headless on the sample data kit, Init to the
// hand-over, tick by tick with scripted keys: every race's marks and places,
// the start rules, breathing, turns and touches, false starts, the closing
// and the replay frames; and the rules as pure functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/app/Q7Globals.h"
#include "engine/pictures/Q7Image.h"
#include "engine/pictures/Q7Textura.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/swimming/Natacion.h"
#include "game/events/track/CarreraReplay.h"
#include "game/events/track/TrackGlobals.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/Records.h"
#include "game/framework/replays/Replay.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/RaceClock.h"
#include "platform/random.h"
#include "tests/game/track/RaceTestSupport.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"
#include "tools/datakit/KitModel.h"
#include "tools/fixtures/IniWriter.h"

namespace {

using racetest::Keys;
using racetest::Outcome;
using racetest::RaceRun;

// Drives whole swimming races through the game's own loop. A test sets up with NewGame, adjusts
// globals if it needs to, calls Init, then steps with Tick or Run and ends with Finish. Key
// scripts read the live race state to choose each tick's keys, and the m_after hook samples
// runners and results as the race goes on, since many states are gone by its end. All of this
// works on shared globals, so tests reseed the random source and put back the modes they change.
class Swimming : public RaceRun {
protected:
    // The control mode is set after the base SetUp so that it is the last value written. The
    // scripts rely on it, as they press key entries 2 and 3 in turn.
    void SetUp() override {
        RaceRun::SetUp();
        g_iControl = 1;  // alternate keys
    }
};

// Player one mashing from the gun, breathing when the sign shows, cutting
// the presentation; Escape leaves a record replay.
Keys Swim(int tick) {
    // Entry 4 has two uses: here it cuts the presentation, and in the water it is the breath key.
    if (tick == 2) return {g_aiTeclasOne[4]};
    if (!g_Carrera.bEnJuego) return {1};
    // Pressing nothing until the race phase matters, because a stroke key before the gun counts as
    // a false start.
    if (g_Carrera.iFase != FASE_CARRERA) return {};
    Keys k{tick % 2 ? g_aiTeclasOne[2] : g_aiTeclasOne[3]};
    // The breath joins the stroke key instead of replacing it, so the alternation goes on
    // unbroken. The due flag has to be checked first, since a breath taken too early halves the
    // speed.
    if (g_Natacion.abRespiraDebida[0] && tick % 4 == 0) k.push_back(g_aiTeclasOne[4]);
    return k;
}

// Sixteen runs cover events 19 to 26 for both sexes: run 5, for example, gives event 19 + 5 / 2 =
// 21 and sex 1.
TEST_F(Swimming, EveryRaceRunsToTheHandOverWithPlacesTimesAndTheTurnOnlyInTheHundreds) {
    for (int run = 0; run < 16; ++run) {
        const int event = 19 + run / 2, sex = run % 2;
        // The same seed and freshly loaded records for each run keep one race's outcome from
        // depending on the races before it.
        platform::SeedRand(7);
        Records_Load();
        NewGame(event, sex, 1, 8);
        ASSERT_TRUE(Init()) << event;
        bool turned = false;
        float marks[8] = {};
        int places[8] = {};
        float turnAt[8];
        std::fill(turnAt, turnAt + 8, 0.0f);
        // The hook holds references to this iteration's locals, so it has to be cleared before
        // they go out of scope.
        m_after = [&] {
            for (int i = 0; i < 8; ++i) {
                const CComplex2* r = g_Carrera.apCorredor[i];
                if (r && r->m_iAnim == NAT_VUELTA) {
                    turned = true;
                    // Only the first tick of the turn is kept, with zero meaning not seen yet.
                    // Swimmers approach the far wall from larger x, so the value is negative: 375
                    // units short of it reads -375.
                    if (turnAt[i] == 0.0f) turnAt[i] = kMuroLejano - r->m_fPos[0];
                }
                // The mark and place are taken once, on the first tick the swimmer counts as
                // arrived.
                if (g_Carrera.abLlegado[i] && marks[i] == 0.0f) {
                    // Results are in tenths of a millisecond: 224100 * 0.1 * 0.001 gives 22.41
                    // seconds.
                    marks[i] = MiVPartida.e[i].fResultado * 0.1f * 0.001f;
                    places[i] = MiVPartida.e[i].nPuesto;
                }
            }
        };
        const Outcome o = Run(9000, Swim);
        m_after = nullptr;
        ASSERT_TRUE(o.ended) << event;
        // Sorting the places and comparing them with 1 to 8 catches a tie, a gap and a swimmer
        // left without a place in one check.
        std::vector<int> sorted(places, places + 8);
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << event;
        EXPECT_EQ(turned, Natacion_Cien(event)) << event;
        // Each swimmer starts the turn on the tick it passes the race's turn
        // distance from the far wall (freestyle 375, backstroke 395, 281 else).
        const float turnDistance = event <= 20 ? 375.0f : event <= 22 ? 395.0f : 281.0f;
        // In the 50 m races nobody turns and turnAt stays zero, so the loop is skipped. The 80
        // units allow for the distance covered within a tick: in the backstroke the turn must
        // start from -395 up to, but not including, -315.
        for (int i = 0; turned && i < 8; ++i) {
            EXPECT_GE(turnAt[i], -turnDistance) << event << " slot " << i;
            EXPECT_LT(turnAt[i], -turnDistance + 80.0f) << event << " slot " << i;
        }
        float slowest = 0, fastestCpu = 1e9f;
        // Slot 0 is the scripted player, so the spread of the computers' marks starts at slot 1.
        for (int i = 1; i < 8; ++i) {
            slowest = std::max(slowest, marks[i]);
            fastestCpu = std::min(fastestCpu, marks[i]);
        }
        // Good play wins; the kit's computers swim the men's 50 m freestyle
        // in 22-30 s and the women's 100 m breaststroke over a minute.
        EXPECT_EQ(places[0], 1) << event << " " << sex;
        if (event == 19 && sex == 0) {
            EXPECT_GE(fastestCpu, 22.0f);
            EXPECT_LE(slowest, 30.0f);
        }
        if (event == 24 && sex == 1) {
            EXPECT_GT(fastestCpu, 60.0f);
        }
        // Result rows: from a minute on the minutes show.
        for (int i = 0; i < 8; ++i) {
            // Column 2 of the result row holds the mark as text. A colon must appear exactly when
            // the mark is 60 seconds or more, so both a missing and a needless minutes part fail.
            const std::string row = g_Carrera.aszResultado[i][2];
            EXPECT_EQ(row.find(':') != std::string::npos, marks[i] >= 60.0f) << row;
        }
        Finish();
    }
}


// Player one pressing the two keys in turn at `perSecond` (30 ticks a
// second), breathing when the sign shows.
racetest::Script PressRate(int perSecond) {
    // The rate is captured by value because the returned script outlives this call.
    return [perSecond](int tick) -> Keys {
        if (tick == 2) return {g_aiTeclasOne[4]};
        if (!g_Carrera.bEnJuego) return {1};
        if (g_Carrera.iFase != FASE_CARRERA) return {};
        Keys k;
        // Integer division gives the number of presses due by this tick, and a key goes down only
        // when that number changes. At 15 a second, tick 4 gives 2 and presses, tick 5 still gives
        // 2 and rests, and tick 6 gives 3 and presses the other key. At 30 the number changes on
        // every tick.
        const int n = tick * perSecond / 30;
        if (n != (tick - 1) * perSecond / 30) k.push_back(n % 2 ? g_aiTeclasOne[2] : g_aiTeclasOne[3]);
        if (g_Natacion.abRespiraDebida[0] && tick % 4 == 0) k.push_back(g_aiTeclasOne[4]);
        return k;
    };
}

TEST_F(Swimming, AVeryGoodSwimmerNearsTheRecordAndOnlyFlatOutPassesIt) {
    // 15 presses a second (a very good player) lands within a few per cent
    // of the record, at or behind it; 30 (every tick, the most the keys
    // give) passes it by at most 3 %.
    for (int run = 0; run < 16; ++run) {
        const int event = 19 + run / 2, sex = run % 2;
        float ratio[2] = {};
        // Both rates swim the same event from the same seed and reloaded records, so the press
        // rate is the only thing that differs between the two ratios.
        for (int k = 0; k < 2; ++k) {
            platform::SeedRand(7);
            Records_Load();
            NewGame(event, sex, 1, 8);
            ASSERT_TRUE(Init()) << event;
            // The record is copied before the race, so a faster mark booked at the end cannot
            // become its own yardstick.
            const float wr = sex ? g_afMWRec[event] : g_afHWRec[event];
            float mark = 0.0f;
            m_after = [&] {
                // A single factor of 0.1 leaves the mark in milliseconds, the unit of the record
                // it is divided by.
                if (g_Carrera.abLlegado[0] && mark == 0.0f) mark = MiVPartida.e[0].fResultado * 0.1f;
            };
            const Outcome o = Run(9000, PressRate(k == 0 ? 15 : 30));
            m_after = nullptr;
            ASSERT_TRUE(o.ended) << event;
            ratio[k] = mark / wr;
            Finish();
        }
        std::printf("event %d sex %d: 15/s %.3f, 30/s %.3f of the record\n", event, sex, ratio[0], ratio[1]);
        // For a record of 20000 ms, 15 presses a second must land between 19900 and 21000 ms, and
        // 30 presses from 19400 up to, but not including, 20000 ms.
        EXPECT_GE(ratio[0], 0.995f) << event << " " << sex;
        EXPECT_LE(ratio[0], 1.05f) << event << " " << sex;
        EXPECT_LT(ratio[1], 1.0f) << event << " " << sex;
        EXPECT_GE(ratio[1], 0.97f) << event << " " << sex;
    }
}

TEST(SwimmingRules, CrossingsStridesBreathMarksAndPresentationOrder) {
    // A mark hit exactly counts; the way back mirrors it.
    EXPECT_TRUE(Natacion_Cruza(-400.0f, -330.0f, -330.0f));
    // The arguments are the position before, the mark and the position now. A crossing needs
    // before < mark <= now.
    EXPECT_TRUE(Natacion_Cruza(-331.0f, -330.0f, -320.0f));
    // Starting on the mark is no crossing, so a swimmer who lands on it exactly is counted on that
    // tick and not again on the next.
    EXPECT_FALSE(Natacion_Cruza(-330.0f, -330.0f, -320.0f));
    EXPECT_FALSE(Natacion_Cruza(-500.0f, -330.0f, -400.0f));
    // Both results fit the wall's position minus the swimmer's. Short of the far wall on the way
    // out this is negative, and short of the start wall on the way back it is positive.
    EXPECT_FLOAT_EQ(Natacion_Distancia(kMuroLejano + 330.0f, false), -330.0f);
    EXPECT_FLOAT_EQ(Natacion_Distancia(kMuroSalida - 330.0f, true), 330.0f);
    // The undrowned swim and start rows fit 0.6 plus the speed: 0.5 gives 1.1 and a standstill
    // gives 0.6. Drowning pins the swim stride to 0.6, while the turn and the finish stay at 1.0
    // even when drowning.
    struct Stride {
        float speed;
        int anim;
        bool drowning;
        float factor;
    } strides[] = {{0.5f, NAT_NADO, false, 1.1f}, {0.5f, NAT_VUELTA, false, 1.0f}, {0.5f, NAT_LLEGADA, true, 1.0f},
                   {0.5f, NAT_NADO, true, 0.6f}, {0.0f, NAT_SALIDA, false, 0.6f}};
    for (const Stride& s : strides) EXPECT_FLOAT_EQ(Natacion_Zancada(s.speed, s.anim, s.drowning), s.factor);
    // The limit is exclusive: exactly 3499 ms is not yet due.
    EXPECT_FALSE(Natacion_RespiraDebida(3499.0f));
    EXPECT_TRUE(Natacion_RespiraDebida(3499.5f));
    EXPECT_FLOAT_EQ(Natacion_Marca(0, 22, 41, 0), 224100.0f);
    // One minute and 5 seconds make 650000 tenths of a millisecond, 43 hundredths add 4300, and
    // the last argument adds its 20 unscaled, which gives 654320.
    EXPECT_FLOAT_EQ(Natacion_Marca(1, 5, 43, 20), 654320.0f);
    // Each list is a left-to-right order of slots. Slots are added to the right and left in turn
    // around slot 0, so odd slots end up on one side and even ones on the other.
    const std::vector<std::vector<int>> orders = {{0}, {0, 1}, {2, 0, 1}, {2, 0, 1, 3}, {4, 2, 0, 1, 3},
                                                  {4, 2, 0, 1, 3, 5}, {6, 4, 2, 0, 1, 3, 5}, {6, 4, 2, 0, 1, 3, 5, 7}};
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(std::vector<int>(Natacion_Orden(n), Natacion_Orden(n) + n), orders[n - 1]) << n;
    // The per-race table: finish, turn, touch, set and dive-end for every race.
    const struct {
        int event;
        float finish, turn, touch, set, diveEnd;
    } rows[] = {
        {19, 330, 375, 27, 204, 314}, {20, 330, 375, 27, 204, 314}, {21, 426, 395, 42, 119, 195},
        {22, 426, 395, 42, 119, 195}, {23, 330, 281, 27, 204, 314}, {24, 330, 281, 27, 204, 314},
        {25, 330, 281, 27, 204, 314}, {26, 330, 281, 27, 204, 314},
    };
    // Exact comparison works here because these small whole numbers have exact float values. The
    // turn distance is checked for the 50 m events too, although no swimmer turns in them.
    for (const auto& r : rows) {
        const ConstantesNatacion c = Natacion_Constantes(r.event);
        EXPECT_EQ(c.fLlegada, r.finish) << r.event;
        EXPECT_EQ(c.fVuelta, r.turn) << r.event;
        EXPECT_EQ(c.fToque, r.touch) << r.event;
        EXPECT_EQ(c.fListo, r.set) << r.event;
        EXPECT_EQ(c.fFinSalto, r.diveEnd) << r.event;
    }
    // Constants by stroke: backstroke differs but for the on-block and stroke sound frames.
    const ConstantesNatacion free = Natacion_Constantes(19), back = Natacion_Constantes(22),
                             breast = Natacion_Constantes(23), fly = Natacion_Constantes(26);
    EXPECT_EQ(back.fTaco, free.fTaco);
    EXPECT_EQ(back.fSonido, free.fSonido);
    EXPECT_NE(back.fLlegada, free.fLlegada);
    EXPECT_NE(back.fListo, free.fListo);
    EXPECT_EQ(breast.fVuelta, 281.0f);
    EXPECT_EQ(fly.fSonido, 10.0f);
    EXPECT_EQ(breast.fLlegada, free.fLlegada);
}

// Cutting the presentation sends every swimmer to wait behind the block
// with a drawn time, but the backstroke swimmers go into the water at once
// without a draw; then the commentary's draw and the crowd's chance.
TEST_F(Swimming, ThePresentationsEndDrawsAWaitOnlyForSwimmersBehindTheBlock) {
    const struct {
        int event, draws;
    } rows[] = {{19, 4 + 2}, {21, 0 + 2}};
    for (const auto& r : rows) {
        NewGame(r.event, 0, 1, 4);
        ASSERT_TRUE(Init()) << r.event;
        // One tick without keys brings the race into its presentation, so the cut below is the
        // only event in the tick being measured.
        ASSERT_TRUE(Tick({}));
        ASSERT_EQ(g_Carrera.iFase, FASE_PRESENTACION) << r.event;
        std::vector<int> stream;
        platform::SeedRand(77);
        // One value more than the expected draws is stored. After reseeding and cutting, the next
        // value must be the one at index draws: for event 19 six draws are used up, so stream[6]
        // comes next. A draw too many or too few would shift the stream.
        for (int k = 0; k <= r.draws; ++k) stream.push_back(platform::Rand());
        platform::SeedRand(77);
        ASSERT_TRUE(Tick({g_aiTeclasOne[4]}));
        ASSERT_EQ(g_Carrera.iFase, FASE_HACIA_TACOS) << r.event;
        EXPECT_EQ(platform::Rand(), stream[r.draws]) << r.event;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(g_Carrera.aiEstado[i], CORREDOR_ESPERA) << r.event;
            // The backstroke swimmers still pass through the waiting state, but with a zero timer,
            // which shows that no waiting time was drawn for them.
            if (r.event == 21) EXPECT_EQ(g_Carrera.afTiempo[i], 0.0f);
        }
        Finish();
    }
}

// Practice, one swimmer: keys pressed relative to the gun.
TEST_F(Swimming, TheGunDecidesFalseStartsAndReactions) {
    struct Row {
        const char* what;
        std::function<bool()> press;  // at the start of a tick
        bool falseStart;
        float reaction;
    } rows[] = {
        {"before the gun", [] { return g_Carrera.aiEstado[0] == CORREDOR_LISTO && g_Carrera.fTiempoFase > 1000.0f; },
         true, 0.0f},
        {"in the gun's tick",
         [] {
             // With no more than one tick left, the gun goes off within this very tick. A press
             // made at its start still counts as early.
             return g_Carrera.aiEstado[0] == CORREDOR_LISTO && g_Carrera.iFase != FASE_CARRERA &&
                    g_Carrera.fTiempoFase <= static_cast<float>(g_iTickMs);
         },
         true, 0.0f},
        {"300 ms after", [] { return g_Carrera.iFase == FASE_CARRERA && g_Carrera.afTiempo[0] <= 1700.0f; }, false,
         150.0f},
        {"never", [] { return false; }, false, 900.0f},
    };
    for (const Row& r : rows) {
        platform::SeedRand(3);
        NewGame(19, 0, 0, 1);
        ASSERT_TRUE(Init()) << r.what;
        bool sawFalse = false;
        float before = 0.0f;  // the window's timer at the start of the leaving tick
        for (int t = 0; t < 700 && g_Carrera.aiEstado[0] != CORREDOR_SALIENDO && !sawFalse; ++t) {
            // The timer has to be read before the tick, because the tick in which the swimmer
            // leaves also changes it.
            before = g_Carrera.afTiempo[0];
            Keys k;
            // The press condition can hold for several ticks, so the key alternates with t to make
            // each one a new press.
            if (r.press()) k.push_back(g_aiTeclasOne[2 + t % 2]);
            ASSERT_TRUE(Tick(k));
            sawFalse = g_Carrera.aiEstado[0] == NADADOR_RETIRADA;
        }
        EXPECT_EQ(sawFalse, r.falseStart) << r.what;
        if (!r.falseStart) {
            EXPECT_EQ(g_Carrera.aiEstado[0], CORREDOR_SALIENDO) << r.what;
            // Half the time since the gun (the meter takes the second press).
            const float expected = r.reaction == 900.0f ? 900.0f : (2000.0f - before) * 0.5f;
            EXPECT_FLOAT_EQ(MiVPartida.e[0].fReaccion, expected) << r.what;
            EXPECT_NEAR(MiVPartida.e[0].fReaccion, r.reaction, 40.0f) << r.what;
        } else {
            EXPECT_EQ(g_bFalta, 1) << r.what;
        }
        Finish();
    }
}

// The script presses as soon as swimmer 0 is set and the gun has not gone, so he starts falsely
// every time he is called up.
TEST_F(Swimming, ASecondFalseStartEndsTheRaceWithoutBookingTheFirstRestartsIt) {
    platform::SeedRand(4);
    NewGame(20, 1, 1, 4);
    ASSERT_TRUE(Init());
    int restarts = 0, lastPhase = 0;
    const Outcome o = Run(4000, [&](int t) -> Keys {
        if (t == 2) return {g_aiTeclasOne[4]};
        const int phase = g_Carrera.aiEstado[0];
        // A restart shows as the step from withdrawing back to waiting, so the previous tick's
        // state is kept. Only the first false start may produce one; the second ends the event.
        if (phase == CORREDOR_ESPERA && lastPhase == NADADOR_RETIRADA) ++restarts;
        lastPhase = phase;
        if (phase == CORREDOR_LISTO && g_Carrera.iFase != FASE_CARRERA) return {g_aiTeclasOne[2]};
        return {};
    });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(g_bSalirPrueba, 1);
    EXPECT_EQ(g_Carrera.aiSalidasNulas[0], 2);
}

TEST_F(Swimming, BreathingEarlyHalvesTheSpeedAndALateBreathSlowsTheStride) {
    platform::SeedRand(5);
    NewGame(19, 0, 0, 1);
    ASSERT_TRUE(Init());
    // Swim to the stroke, mashing.
    int t = 0;
    // The swim has to reach the stroke first, because breathing is tested on a swimmer already in
    // the water.
    for (; t < 900 && g_Carrera.aiEstado[0] != CORREDOR_CORRIENDO; ++t) ASSERT_TRUE(Tick(Swim(t)));
    // Forty ticks are about 1.3 seconds, enough to build up speed without making a breath due. The
    // two assertions below guard that precondition.
    for (int k = 0; k < 40; ++k, ++t) ASSERT_TRUE(Tick({g_aiTeclasOne[2 + t % 2]}));
    ASSERT_GT(g_Natacion.afRespira[0], 1000.0f);
    ASSERT_LT(g_Natacion.afRespira[0], 3500.0f);
    const float v = g_afVelocidad[0];
    // Only the breath key is pressed, so no stroke adds speed and the result can be worked out: a
    // speed of 0.4 becomes 0.2 less one tick's decay.
    ASSERT_TRUE(Tick({g_aiTeclasOne[4]}));  // not due: halved (then the tick's decay)
    EXPECT_NEAR(g_afVelocidad[0], v * 0.5f - g_fDecTemporal, 0.002f);
    // No breath: due above 3499 ms, the stride 0.6 from 7500 ms.
    for (int k = 0; k < 300 && g_Natacion.afRespira[0] < 7600.0f; ++k, ++t) ASSERT_TRUE(Tick({g_aiTeclasOne[2 + t % 2]}));
    EXPECT_TRUE(g_Natacion.abRespiraDebida[0]);
    // The extra ticks give the model's scale time to take on the drowning stride before it is
    // read.
    for (int k = 0; k < 16; ++k, ++t) ASSERT_TRUE(Tick({g_aiTeclasOne[2 + t % 2]}));
    EXPECT_FLOAT_EQ(g_Carrera.apCorredor[0]->m_fScale[0], 0.6f);
    ASSERT_TRUE(Tick({g_aiTeclasOne[4]}));  // due: cleared, the counter restarts
    EXPECT_FALSE(g_Natacion.abRespiraDebida[0]);
    EXPECT_LT(g_Natacion.afRespira[0], 100.0f);
}

// In a split-screen race on the alternate keys player two breathes with his
// fifth key (keypad 5): his mashing keys and player one's breath key do not.
TEST_F(Swimming, PlayerTwoBreathesWithHisOwnFifthKey) {
    platform::SeedRand(6);
    NewGame(21, 0, 1, 3);
    // The split flag goes in after NewGame and before Init, so the race is built with two human
    // players.
    g_bSplit = 1;
    ASSERT_TRUE(Init());
    // Two kinds of index are in play: the race arrays go by slot, which for player two is
    // g_iJugador2, while the breathing arrays go by player, so his entry is 1.
    const int two = g_iJugador2;
    const auto mash = [](int t) -> Keys { return {g_aiTeclasOne[2 + t % 2], g_aiTeclasTwo[2 + t % 2]}; };
    int t = 0;
    for (; t < 900 && g_Carrera.aiEstado[two] != CORREDOR_CORRIENDO; ++t)
        ASSERT_TRUE(Tick(t == 2 ? Keys{g_aiTeclasOne[4]} : g_Carrera.iFase == FASE_CARRERA ? mash(t) : Keys{}));
    ASSERT_EQ(g_Carrera.aiEstado[two], CORREDOR_CORRIENDO);
    // The bound of 400 ticks is about 13 seconds, well past the 3.5 seconds after which a breath
    // is due, so the loop ends by the flag unless mashing clears it.
    for (int k = 0; k < 400 && !g_Natacion.abRespiraDebida[1]; ++k, ++t) ASSERT_TRUE(Tick(mash(t)));
    ASSERT_TRUE(g_Natacion.abRespiraDebida[1]) << "mashing is no breath";
    // Both players keep mashing in the two test ticks, so the one added key is the only difference
    // that could clear the flag.
    Keys one = mash(t++);
    one.push_back(g_aiTeclasOne[4]);
    ASSERT_TRUE(Tick(one));
    EXPECT_TRUE(g_Natacion.abRespiraDebida[1]) << "player one's breath key";
    Keys own = mash(t++);
    own.push_back(g_aiTeclasTwo[4]);
    ASSERT_TRUE(Tick(own));
    EXPECT_FALSE(g_Natacion.abRespiraDebida[1]);
    EXPECT_LT(g_Natacion.afRespira[1], 100.0f);
}

TEST_F(Swimming, SplitScreenTwoPlayersFinishWithoutReplayOrClosing) {
    platform::SeedRand(6);
    NewGame(21, 0, 1, 3);
    g_bSplit = 1;
    ASSERT_TRUE(Init());
    const Outcome o = Run(5000, [](int t) -> Keys {
        if (t == 2) return {g_aiTeclasOne[4]};
        // Neither player breathes in this script, so the race must also reach its end with both of
        // them short of air.
        if (g_Carrera.iFase != FASE_CARRERA) return {};
        return {g_aiTeclasOne[2 + t % 2], g_aiTeclasTwo[2 + t % 2]};
    });
    EXPECT_TRUE(o.ended);
    EXPECT_FALSE(g_Carrera.bAnimFinal);
    EXPECT_FALSE(g_Carrera.bGrabado);
    // An empty read stands for no replay file having been written.
    EXPECT_TRUE(testsupport::ReadFile("rep/rep00000.sav").empty());
    for (int i = 0; i < 3; ++i) EXPECT_GE(MiVPartida.e[i].nPuesto, 1);
}

TEST_F(Swimming, DrawsAndTuningKeepSpeedsAndReactionsInRange) {
    // The spread goes into three ratings at once and the reflexes into a fourth. The expected
    // reactions fit ten times (100 minus reflexes), held at zero: 40 gives 600 and 120 gives 0.
    struct Row {
        const char* what;
        float spread, reflexes;
        float reactionMin, reactionMax;
    } rows[] = {{"spread 0", 0.0f, 40.0f, 600.0f, 600.0f},
                {"spread 0.5", 0.5f, 40.0f, 600.0f, 600.0f},
                {"spread NaN", std::nanf(""), 40.0f, 600.0f, 600.0f},
                {"reflexes 120", 10.0f, 120.0f, 0.0f, 0.0f}};
    for (const Row& r : rows) {
        platform::SeedRand(9);
        NewGame(19, 0, 1, 8);
        for (int i = 0; i < 8; ++i) {
            // The ratings are overwritten between NewGame, which sets up the athletes, and Init,
            // which derives speeds and reactions from them.
            AthleteRecord* a = g_pJugadores[i];
            a->afValores[E_VELOCIDAD] = r.spread;
            a->afValores[E_CORRER] = r.spread;
            a->afValores[E_CONCENTRACION] = r.spread;
            a->afValores[B_REFLEJOS] = r.reflexes;
        }
        ASSERT_TRUE(Init()) << r.what;
        for (int i = 0; i < g_iNumJugadores; ++i) {
            // A NaN fails both of these comparisons, so the pair also proves that the top speed is
            // a real number.
            EXPECT_GE(g_Carrera.afVelMax[i], 0.0f) << r.what;
            EXPECT_LE(g_Carrera.afVelMax[i], g_fMaxVelocidad) << r.what;
            EXPECT_GE(g_Carrera.afReaccion[i], r.reactionMin) << r.what;
            // The upper limit applies to the narrow spreads and to NaN, which needs its own test
            // because NaN < 1 is false. The row with spread 10 is checked from below only.
            if (r.spread < 1.0f || !std::isfinite(r.spread)) {
                EXPECT_LE(g_Carrera.afReaccion[i], r.reactionMax) << r.what;
            }
            EXPECT_TRUE(std::isfinite(g_Carrera.afImpulsoBase[i])) << r.what;
        }
        Finish();
    }
}

// The swimmers wear the swimsuits of "models2\SKINS.DAT", not the track
// kit of "MODELS\SKINS.DAT" (the same picture names in both).
TEST_F(Swimming, SwimmersWearTheSwimmersSkins) {
    NewGame(19, 1, 1, 2);
    ASSERT_TRUE(Init());
    for (int i = 0; i < 2; ++i) {
        const CComplex2* r = g_Carrera.apCorredor[i];
        ASSERT_NE(r, nullptr);
        std::string skin = g_pJugadores[i]->szPiel, texture;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold.
        for (char& ch : skin) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        for (int m = 0; m < r->GetNumMaterials(); ++m) {
            const CQ7Image* material = r->GetMaterial(m);
            if (material->m_Name == skin && material->m_pTexture) texture = material->m_pTexture->m_pszName;
        }
        for (char& ch : texture) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // A search from the end limited to position 0 is a starts-with test. If no material
        // matched, the texture name is empty and the check fails.
        EXPECT_EQ(texture.rfind("MODELS2\\", 0), 0u) << "slot " << i << ": " << texture;
    }
    Finish();
}

TEST_F(Swimming, RacesWithoutTheirDataAreRefusedAndLeaveNothingWaiting) {
    // Builds the bytes of a tuning file with a single BASE section, so a row can leave out or
    // spoil one key and keep the others valid.
    auto ini = [](const std::vector<std::pair<std::string, double>>& keys) {
        fixtures::IniWriter w;
        w.Section("BASE");
        for (const auto& [k, v] : keys) w.Key(k, v);
        const std::string text = w.Text();
        return std::vector<uint8_t>(text.begin(), text.end());
    };
    struct Row {
        const char* what;
        int event;
        std::function<void()> spoil;
        const char* logged;
    } rows[] = {
        {"short finish", 19,
         [] {
             // The filter drops the original entry and the list adds its replacement. Twenty
             // frames are too few for this event, whose touch comes at frame 27.
             racetest::RewriteArchive("natacion.dat", [](const std::string& e) { return e != "LLEGADA.O3D"; },
                                      {{"llegada.o3d", datakit::Animation(20, [](int) { return datakit::Pose{}; })}});
         },
         "llegada.o3d"},
        {"short start", 22,
         [] {
             // The limit is tested at its edge: 195 frames counted from 0 end at 194, one short of
             // the backstroke's dive-end at 195.
             racetest::RewriteArchive("natacion.dat", [](const std::string& e) { return e != "ESALIDA.O3D"; },
                                      {{"esalida.o3d", datakit::Animation(195, [](int) { return datakit::Pose{}; })}});
         },
         "esalida.o3d"},
        {"no lane", 20,
         [] { racetest::RewriteArchive("natacion.dat", [](const std::string& e) { return e != "CAMPIS7.O3D"; }, {}); },
         "campis"},
        {"missing top speed", 23,
         [&ini] {
             racetest::RewriteArchive("natacion.dat", [](const std::string& e) { return e != "50MB.INI"; },
                                      {{"50mb.ini", ini({{"IMPULSO", 0.3}, {"VEL_VELOCIMETRO", 0.1}})}});
         },
         "50mb.ini MAX_VELOCIDAD_TIOS"},
        {"negative push", 25,
         [&ini] {
             // The other two keys hold usable values, so only the negative push can cause the
             // refusal.
             racetest::RewriteArchive("natacion.dat", [](const std::string& e) { return e != "50MM.INI"; },
                                      {{"50mm.ini", ini({{"MAX_VELOCIDAD_TIOS", 0.5}, {"IMPULSO", -1},
                                                         {"VEL_VELOCIMETRO", 0.1}})}});
         },
         "50mm.ini IMPULSO"},
        {"network without a session", 19, [] { g_bRed = 1; }, "partida en red interrumpida"},
    };
    for (const Row& r : rows) {
        // The kit is linked in again for each row, so the archive spoiled by the previous one does
        // not carry over.
        ASSERT_TRUE(testkit::LinkInto());
        NewGame(r.event, 0, 1, 2);
        r.spoil();
        racetest::ClearLog();
        // Init returns true even when the race is refused: the refusal shows in the log and in the
        // loop pointer, which leads to the unavailable screen instead of the race.
        ASSERT_TRUE(Init()) << r.what;
        EXPECT_TRUE(racetest::Logged("#! Initnatacion")) << r.what;
        EXPECT_TRUE(racetest::Logged(r.logged)) << r.what;
        EXPECT_TRUE(racetest::Logged("screen: Init_PruebaNoDisponible")) << r.what;
        EXPECT_NE(g_pfnLoop, Loopnatacion) << r.what;
        // These globals outlive the row and would make the next one look like a broken network
        // game.
        g_bRed = 0;
        juego_abortado = 0;
        Finish();
        ::unlink("natacion.dat");
    }
}

struct Pose {
    int anim, frame;
    float x, z, heading;
    // Floats are compared exactly on purpose, since playback must restore the recorded values and
    // not merely come close.
    bool operator==(const Pose& o) const {
        return anim == o.anim && frame == o.frame && x == o.x && z == o.z && heading == o.heading;
    }
};

// The slot must hold a swimmer, as the pointer is used unchecked.
Pose PoseOf(int slot) {
    const CComplex2* r = g_Carrera.apCorredor[slot];
    return {r->m_iAnim, r->GetFrame(), r->m_fPos[0], r->m_fPos[2], r->m_fRot[1]};
}

TEST_F(Swimming, AWonRaceIsSavedAndPlaysBackFrameForFrame) {
    platform::SeedRand(8);
    NewGame(19, 0, 1, 3);
    ASSERT_TRUE(Init());
    std::vector<std::vector<Pose>> live;
    m_after = [&] {
        if (!g_Carrera.bEnJuego || !g_Carrera.bGrabando) return;
        std::vector<Pose> poses;
        for (int i = 0; i < 3; ++i) poses.push_back(PoseOf(i));
        // A pose is added only when the recorder has moved on to a new frame, so live[k] matches
        // recorded frame k even if a tick records nothing.
        if (static_cast<int>(live.size()) < g_Carrera.iCuadroRepe) live.push_back(poses);
    };
    // Escape once the race stands: it books and saves as the closing would.
    const Outcome o = Run(5000, [](int t) -> Keys {
        if (g_Carrera.iFase == FASE_FINAL) return {1};
        return Swim(t);
    });
    ASSERT_TRUE(o.ended);
    m_after = nullptr;
    ASSERT_EQ(MiVPartida.e[0].nPuesto, 1);
    EXPECT_EQ(g_bSalirPrueba, 0);
    const int frames = g_iCntFrame;
    ASSERT_GT(frames, 300);
    // Poses beyond the final frame count are cut, so the live list and the saved replay have the
    // same length.
    live.resize(frames);
    // Each frame takes 1408 bytes: 301 frames, the fewest allowed above, make 64 + 28332 + 423808
    // = 452204 bytes.
    EXPECT_EQ(testsupport::ReadFile("rep/rep00000.sav").size(), 64u + 28332u + frames * 1408u);
    // The frames carry the water: the entry splash once, then the wake.
    int splash = 0, wake = 0;
    for (int f = 0; f < frames; ++f) {
        CuadroNatacion q;
        // The recorded frame is copied into a typed object rather than read through a cast
        // pointer, which avoids alignment and aliasing trouble.
        std::memcpy(&q, Carrera_Cuadro(f), sizeof q);
        // The visibility flags are summed as numbers, so each total is the count of frames in
        // which the effect shows.
        splash += q.aaiVisibleEf[EF_ENTRADA][0];
        wake += q.aaiVisibleEf[EF_ESTELA][0];
        EXPECT_EQ(q.aafPosEf[EF_ESPUMA][0][1], 283.0f) << f;
    }
    EXPECT_GT(splash, 5);
    EXPECT_GT(wake, frames / 2);
    Finish();

    // From here the same event runs as a replay of file 0, the one just saved. Clearing the play
    // flag makes the first viewing open paused.
    g_bRepeticion = 1;
    g_iRepeticion = 0;
    g_iModoJuego = 7;
    g_iPrueba = 19;
    g_bReproduceNatacion = false;
    ASSERT_TRUE(Init());
    EXPECT_FALSE(g_Carrera.bEnJuego);
    // The viewer opens paused, its cursor at (320, 444); play is kept for
    // the next replay.
    EXPECT_TRUE(g_Carrera.visor.bPausado);
    EXPECT_EQ(g_Carrera.visor.iCursorX, 320);
    EXPECT_EQ(g_Carrera.visor.iCursorY, 444);
    // While paused, ticks pass without moving the replay on from frame 0.
    for (int t = 0; t < 3; ++t) ASSERT_TRUE(Tick({}));
    EXPECT_EQ(g_Carrera.iCuadroRepe, 0);
    g_Carrera.visor.bPausado = false;  // the play button
    // This tick lets the viewer take note of the play state. The replay is then closed and opened
    // again, so the comparison starts at frame 0 with playback already running.
    ASSERT_TRUE(Tick({}));
    Finish();
    ASSERT_TRUE(Init());
    EXPECT_FALSE(g_Carrera.visor.bPausado);
    int k = 0;
    m_after = [&] {
        // Guards live against being read past its end should the hook run more often than there
        // are frames.
        if (k >= frames) return;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(PoseOf(i), live[k][i]) << "frame " << k << " slot " << i;
        ++k;
    };
    Run(frames);
    EXPECT_EQ(k, frames);
    ASSERT_FALSE(Tick({1}));  // Escape leaves the viewer
}

TEST_F(Swimming, DamagedReplayFilesAreRefusedAndChangeNothing) {
    NewGame(19, 0, 1, 2);
    // A tiny valid replay of ten zeroed frames is saved through the real writer, and its bytes
    // become the template that each row damages.
    Replay_SetHeader(10, 10, 19, "50/X/22.10");
    std::vector<uint8_t> frames(10 * sizeof(CuadroNatacion));
    ASSERT_TRUE(Replay_Save(frames.data(), sizeof(CuadroNatacion)));
    const std::vector<uint8_t> good = testsupport::ReadFile("rep/rep00000.sav");
    const float nan = std::nanf("");
    struct Row {
        const char* what;
        int count, event, venue;
        size_t cut;
        bool poison;
    } rows[] = {{"short", 10, 19, 10, 64, false},       {"5001 frames", 5001, 19, 10, 0, false},
                {"event 5", 10, 5, 10, 0, false},      {"venue 99", 10, 19, 99, 0, false},
                {"a NaN", 10, 19, 10, 0, true},        {"good", 10, 19, 10, 0, false}};
    for (const Row& r : rows) {
        std::vector<uint8_t> bad = good;
        // The header ends at byte 64, with the event at offset 52, the frame count at 56 and the
        // venue at 60. Rows that damage something else write the original values back.
        std::memcpy(bad.data() + 52, &r.event, 4);
        std::memcpy(bad.data() + 56, &r.count, 4);
        std::memcpy(bad.data() + 60, &r.venue, 4);
        if (r.cut) bad.resize(bad.size() - r.cut);
        // The NaN goes 936 bytes into the last frame, so a check that stops at the first frames
        // would miss it.
        if (r.poison) std::memcpy(bad.data() + bad.size() - 1408 + 928 + 8, &nan, 4);
        ::unlink("rep/rep00000.sav");
        ASSERT_TRUE(testsupport::WriteFile("rep/rep00000.sav", bad));
        g_iPrueba = 19;
        // 77 is a marker: a refused file must leave it untouched, while the good one replaces it
        // with its 10 frames. The good row comes last and proves that the template itself loads.
        g_iCntFrame = 77;
        const bool ok = natacion_LeeReplay(0);
        EXPECT_EQ(ok, std::string(r.what) == "good") << r.what;
        EXPECT_EQ(g_iCntFrame, ok ? 10 : 77) << r.what;
    }
}

}  // namespace

namespace {

TEST_F(Swimming, TheTutorialFreestyleSwimsItselfWithoutAClockAndBooksNothing) {
    NewGame(19, 0, 0, 1);
    g_iModoJuego = 4;
    g_bTutorial = 1;
    ASSERT_TRUE(Init());
    EXPECT_EQ(g_bUseCpu, 1);
    bool dived = false;
    // The state is latched on each tick, because the swimmer has left the swimming state by the
    // time the run ends.
    m_after = [&dived] { dived = dived || g_Carrera.aiEstado[0] == CORREDOR_CORRIENDO; };
    // No script is passed, so the swimmer can get to the end only if the computer steers him.
    ASSERT_TRUE(Run(6000).ended);
    EXPECT_TRUE(dived);
    EXPECT_EQ(g_fCrono, 0.0f);
    EXPECT_EQ(MiVPartida.e[0].fResultado, 0.0f);
    EXPECT_EQ(MiVPartida.fMejor[19], 0.0f);
}

}  // namespace
