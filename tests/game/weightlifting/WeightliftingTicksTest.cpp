// Weightlifting played tick by tick on the sample data kit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "game/events/common/SwimWeightsTargetsGlobals.h"
#include "game/framework/VelmGlobals.h"
#include "tests/game/targets/EventTicks.h"
#include "tools/fixtures/IniWriter.h"
#include "tools/fixtures/PackWriter.h"

namespace swttest {
namespace {

// The table is looked up at each call, so key lambdas follow the turn: a nonzero g_iTurnoSplit
// reads player two's keys. In the helpers below index 0 raises the weight, 1 lowers it, 2 and 3
// are the alternate presses, 3 also confirms, and 4 is the phase command.
int Key(int i) { return (g_iTurnoSplit ? g_aiTeclasTwo : g_aiTeclasOne)[i]; }

// The helpers wait for a game state instead of a fixed number of ticks, with a tick limit as the
// last argument of RunUntil. Reaching the limit is not reported here, so tests assert the state
// they need after calling one.
class WeightliftingTicks : public EventTicks {
public:
    // Chooses `weight` with the keys and confirms it.
    void Choose(int weight) {
        // The direction is picked anew each tick from the current attempt's weight. Leaving
        // PASO_PESO also ends the run, since the keys would then no longer be choosing a weight.
        RunUntil([&] { return g_aiBarWeights[g_Halte.intento] == weight || g_Halte.paso != PASO_PESO; },
                 [&] { return std::vector<int>{g_aiBarWeights[g_Halte.intento] < weight ? Key(0) : Key(1)}; }, 200);
        Tick({Key(3)});
    }
    // Lifts with alternate presses and the phase command held until the
    // attempt is over (the window opens).
    void Lift() {
        // The count lives outside the lambda so that the presses alternate across ticks: Key(2)
        // when n is 1, Key(3) when it is 2, and so on.
        int n = 0;
        RunUntil([] { return g_Halte.estado != HALTE_ALZADA; },
                 [&] { return std::vector<int>{++n % 2 ? Key(2) : Key(3), Key(4)}; }, 2000);
    }
    // No key is pressed, so the attempt runs out by itself and its mark ends as 0.
    void Idle() {
        RunUntil([] { return g_Halte.estado != HALTE_ALZADA; }, nullptr, 2000);
    }
    // This is the same key as the phase command of the lift, so it means "close" only once
    // HALTE_VENTANA has been reached.
    void CloseWindow() { Tick({Key(4)}); }
};

// The foul sits between two valid lifts to show that it neither erases the first mark nor blocks
// the third attempt.
TEST_F(WeightliftingTicks, ThreeLiftsValidFoulValid) {
    Prepare({});
    ASSERT_TRUE(Launch(27));
    EXPECT_TRUE(Logged("screen: Inithalterofilia"));
    Choose(230);
    Lift();
    ASSERT_EQ(g_Halte.estado, HALTE_VENTANA);
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[0], 230.0f);
    CloseWindow();
    ASSERT_EQ(g_Halte.intento, 1);
    Choose(240);
    Idle();
    ASSERT_EQ(g_Halte.estado, HALTE_VENTANA);
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[1], 0.0f);
    CloseWindow();
    Choose(250);
    Lift();
    CloseWindow();
    // The condition never holds, so this plays up to ten more ticks for the event to finish after
    // its last window.
    RunUntil([] { return false; }, nullptr, 10);
    EXPECT_FALSE(running);
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[0], 230.0f);
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[1], 0.0f);
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[2], 250.0f);
    EXPECT_EQ(MiVPartida.e[0].nPuesto, 1);
    // The flag tells a played-out event from one left with Escape, which sets it.
    EXPECT_FALSE(g_bSalirPrueba);
}

// A confirmed weight is the next attempt's proposal, even below a heavier
// one the attempt was offered before.
TEST_F(WeightliftingTicks, EachConfirmedWeightIsTheNextAttemptsProposal) {
    Prepare({});
    ASSERT_TRUE(Launch(27));
    // Both later attempts start from 290, so 230 and 240 can only appear there if confirming a
    // weight overwrites a heavier proposal.
    g_aiBarWeights[1] = g_aiBarWeights[2] = 290;
    Choose(230);
    EXPECT_EQ(g_aiBarWeights[1], 230);
    Idle();
    CloseWindow();
    ASSERT_EQ(g_Halte.intento, 1);
    Choose(240);
    EXPECT_EQ(g_aiBarWeights[2], 240);
    Idle();
    CloseWindow();
    ASSERT_EQ(g_Halte.intento, 2);
    // The third attempt gets one tick of its own before the check, so a proposal changed on its
    // first step would show.
    Tick();
    EXPECT_EQ(g_aiBarWeights[2], 240) << "the third attempt offers 240";
}

TEST_F(WeightliftingTicks, PowerFallsByTheKitsDecayBetweenPresses) {
    Prepare({});
    ASSERT_TRUE(Launch(27));
    // With a decay of zero the comparison below would also pass for a power that never falls.
    ASSERT_GT(g_fDecTemporal, 0.0f) << "the kit's tuning has a decay";
    Choose(230);
    int n = 0;
    // Power is built up during PASO_ALZADA to above 0.2, so that there is something left to lose
    // in the ticks without presses.
    RunUntil([] { return g_Halte.paso == PASO_ALZADA && g_Halte.potencia > 0.2f; },
             [&] { return std::vector<int>{++n % 2 ? Key(2) : Key(3)}; }, 400);
    ASSERT_GT(g_Halte.potencia, 0.2f);
    // Each tick is compared with the one before it, with zero as the floor: a decay of 0.1 would
    // take 0.25 to 0.15, 0.05 and then 0.
    for (int i = 0; i < 3; ++i) {
        const float before = g_Halte.potencia;
        Tick();
        EXPECT_NEAR(g_Halte.potencia, std::max(before - g_fDecTemporal, 0.0f), 1e-5f) << "tick " << i;
    }
}

TEST_F(WeightliftingTicks, ProposedWeightClampedThenPaused) {
    Prepare({});
    ASSERT_TRUE(Launch(27, [] { g_aiBarWeights[0] = 500; }));
    // The mark already holds the clamped 300 before any key confirms it.
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[0], 300.0f);
    Tick({kPauseKey});
    ASSERT_EQ(g_Halte.estado, HALTE_PAUSA);
    // Twenty accepted presses would have brought the weight down to 280.
    for (int i = 0; i < 20; ++i) Tick({Key(1)});
    EXPECT_EQ(g_aiBarWeights[0], 300);  // nothing moves while paused
    Tick({kPauseKey});
    EXPECT_EQ(g_Halte.estado, HALTE_ALZADA);
    // The same key lowers the weight once play resumes, which shows that the pause was what held
    // it at 300.
    Tick({Key(1)});
    EXPECT_EQ(g_aiBarWeights[0], 299);
}

TEST_F(WeightliftingTicks, EscapeInEachStateBooksNothing) {
    // Each entry brings a fresh event to another point: the weight choice, the middle of a lift,
    // the attempts window and the pause.
    const std::function<void(WeightliftingTicks&)> reach[] = {
        [](WeightliftingTicks&) {},
        [](WeightliftingTicks& t) {
            t.Choose(220);
            int n = 0;
            t.RunUntil([] { return g_Halte.frame > 150.0f; }, [&] { return std::vector<int>{++n % 2 ? Key(2) : Key(3)}; },
                       2000);
        },
        [](WeightliftingTicks& t) {
            t.Choose(220);
            t.Lift();
        },
        [](WeightliftingTicks& t) { t.Tick({kPauseKey}); },
    };
    for (const auto& r : reach) {
        Prepare({});
        ASSERT_TRUE(Launch(27));
        r(*this);
        ASSERT_TRUE(running);
        const int state = g_Halte.estado;
        Tick({kEscape});
        EXPECT_FALSE(running) << "state " << state;
        EXPECT_TRUE(g_bSalirPrueba) << "state " << state;
        // The fixture is cycled by hand so that each route starts fresh. The last SetUp is matched
        // by the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(WeightliftingTicks, PlayerTwosTurnLiftsCompetitorZeroWithTheirKeys) {
    Prepare({});
    // Row 0 stays unfilled and is never read, because competitor zero is the one who lifts.
    float rivals[8][3];
    ASSERT_TRUE(Launch(27, [] {
        g_bSplit = 1;
        g_iTurnoSplit = 1;
    }));
    // The copy is taken after the launch, so marks set by the launch count as the baseline.
    for (int c = 1; c < 8; ++c)
        for (int a = 0; a < 3; ++a) rivals[c][a] = MiVPartida.e[c].fIntento[a];
    ASSERT_EQ(g_iTurnoSplit, 1);
    Choose(230);
    EXPECT_EQ(g_aiBarWeights[0], 230);
    int n = 0;
    // Lift() waits for the state to leave HALTE_ALZADA, which does not happen here, so the attempt
    // number is watched instead.
    RunUntil([] { return g_Halte.intento > 0; },
             [&] { return std::vector<int>{++n % 2 ? Key(2) : Key(3), Key(4)}; }, 2000);
    // Split-screen play goes on without the attempts window.
    EXPECT_EQ(g_Halte.intento, 1);
    EXPECT_EQ(g_Halte.estado, HALTE_ALZADA);
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[0], 230.0f);
    for (int c = 1; c < 8; ++c)
        for (int a = 0; a < 3; ++a) EXPECT_EQ(MiVPartida.e[c].fIntento[a], rivals[c][a]) << c << "," << a;
}

// On the mouse scheme the mouse is player one's: on his turn player two
// chooses and confirms the weight with player one's keys, not his own, and
// the option stays as set.
TEST_F(WeightliftingTicks, OnTheMouseSchemePlayerTwosTurnTakesPlayerOnesKeys) {
    TickOptions mouse;
    mouse.control = 0;
    Prepare(mouse);
    ASSERT_TRUE(Launch(27, [] {
        g_bSplit = 1;
        g_iTurnoSplit = 1;
        g_aiBarWeights[0] = 250;
    }));
    EXPECT_EQ(g_iControl, 0);
    // The key tables are named directly because Key() would pick player two's while g_iTurnoSplit
    // is 1. Four ignored presses leave 250, and player one's four then give 254.
    for (int i = 0; i < 4; ++i) Tick({g_aiTeclasTwo[0]});
    EXPECT_EQ(g_aiBarWeights[0], 250);
    for (int i = 0; i < 4; ++i) Tick({g_aiTeclasOne[0]});
    EXPECT_EQ(g_aiBarWeights[0], 254);
    // The key that must not confirm is tried first, while the step is still PASO_PESO and a wrong
    // confirmation would show.
    Tick({g_aiTeclasTwo[3]});
    EXPECT_EQ(g_Halte.paso, PASO_PESO);
    Tick({g_aiTeclasOne[3]});
    EXPECT_EQ(g_Halte.paso, PASO_APROXIMACION);
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[0], 254.0f);
}

TEST_F(WeightliftingTicks, TutorialDemonstratesTheLift) {
    TickOptions tutorial;
    tutorial.tutorial = 1;
    Prepare(tutorial);
    ASSERT_TRUE(Launch(27));
    EXPECT_EQ(g_Halte.estado, HALTE_DEMO);
    // The demonstration needs no keys, and only the end state is waited for.
    RunUntil([] { return g_Halte.estado == HALTE_FIN_TUTORIAL; }, nullptr, 5000);
    ASSERT_EQ(g_Halte.estado, HALTE_FIN_TUTORIAL);
    EXPECT_GE(g_Halte.frame, 332.0f);
    Tick({Key(4)});
    EXPECT_FALSE(running);
    EXPECT_EQ(next, Init_TicksReturn);
}

// An archive without a tuning key or without the models refuses the event:
// logged, the refusal screen, then back where the event was launched from.
TEST_F(WeightliftingTicks, IncompleteArchiveReachesTheRefusalScreen) {
    // `key` is the single tuning key written to the archive, so `logged` names the other one. A
    // null key writes both, which lets the check get as far as the missing model.
    struct Case {
        const char* key;
        const char* logged;
    } cases[] = {{"TIEMPO_PRUEBA", "#! Inithalterofilia: TIEMPO_ALZADA"},
                 {"TIEMPO_ALZADA", "#! Inithalterofilia: TIEMPO_PRUEBA"},
                 {nullptr, "#! Inithalterofilia: pesasani.o3d"}};
    for (const Case& c : cases) {
        fixtures::IniWriter ini;
        ini.Section("PRUEBA");
        for (const char* key : {"TIEMPO_ALZADA", "TIEMPO_PRUEBA"})
            if (!c.key || std::string(key) == c.key) ini.Key(key, 20);
        fixtures::PackWriter pack;
        pack.AddText("BASICOS.INI", ini.Text());
        std::remove("haltero.dat");  // never through a link into the shared kit
        ASSERT_TRUE(pack.Save("haltero.dat"));
        Prepare({});
        ASSERT_TRUE(Launch(27));
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
        EXPECT_TRUE(Logged("screen: Init_PruebaNoDisponible"));
        Tick();
        Tick({kEscape});
        EXPECT_FALSE(running) << c.logged;
        EXPECT_EQ(next, Init_TicksReturn);
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace swttest
