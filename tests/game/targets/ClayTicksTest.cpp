// Clay-pigeon shooting played tick by tick on the sample data kit.
#include <gtest/gtest.h>

#include "game/events/common/SwimWeightsTargetsGlobals.h"
#include "game/events/targets/clay/Clay.h"
#include "game/events/targets/clay/ClayObjects.h"
#include "game/framework/VelmGlobals.h"
#include "tests/game/targets/EventTicks.h"

namespace swttest {
namespace {

int Key(int i) { return g_aiTeclasOne[i]; }

class ClayTicks : public EventTicks {
public:
    // Holds the aim command 8 ticks and releases it 1, round after round.
    std::vector<int> HoldEight() {
        // Calls 1 to 8 hold the key and call 9 lets go. Eight ticks at 0.5 give an aim of 4,
        // inside the window that breaks a clay. The count runs on across rounds.
        if (++n % 9 == 0) return {};
        return {Key(4)};
    }
    void RunRound(bool shoot) {
        // Stops on any change of state, a pause included, so the tests check which state was
        // reached.
        RunUntil([] { return g_Plato.estado != PLATO_RONDA; },
                 [&] { return shoot ? HoldEight() : std::vector<int>{}; }, 3000);
    }
    // The empty tick parts this press from a key still held when the round ended, so it arrives as
    // a new one.
    void CloseWindow() {
        Tick();
        Tick({Key(4)});
    }
    int n = 0;
};

TEST_F(ClayTicks, TimedReleasesBreakClaysAndAnIdleRoundAddsNothing) {
    Prepare({});
    ASSERT_TRUE(Launch(29));
    EXPECT_TRUE(Logged("screen: Inittiroplato"));
    RunRound(true);
    ASSERT_EQ(g_Plato.estado, PLATO_VENTANA);
    const float hits = MiVPartida.e[0].fIntento[0];
    EXPECT_GE(hits, 5.0f);
    EXPECT_LE(hits, 15.0f);
    CloseWindow();
    ASSERT_EQ(g_Plato.ronda, 1);
    RunRound(false);
    ASSERT_EQ(g_Plato.estado, PLATO_VENTANA);
    // The marks are running totals: a round without hits repeats the mark before it.
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[1], hits);
    CloseWindow();
    RunRound(false);
    CloseWindow();
    // The condition is never met, so this ends at the hand-over or after ten ticks.
    RunUntil([] { return false; }, nullptr, 10);
    EXPECT_FALSE(running);
    EXPECT_FALSE(g_bSalirPrueba);
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[2], hits);
}

TEST_F(ClayTicks, TutorialRoundByTheComputer) {
    TickOptions tutorial;
    tutorial.tutorial = 1;
    Prepare(tutorial);
    ASSERT_TRUE(Launch(29));
    EXPECT_EQ(g_Plato.estado, PLATO_DEMO);
    RunUntil([] { return g_Plato.estado == PLATO_FIN_TUTORIAL; }, nullptr, 5000);
    ASSERT_EQ(g_Plato.estado, PLATO_FIN_TUTORIAL);
    EXPECT_GT(g_Plato.aciertos, 0);
    Tick({Key(4)});  // only a new left click leaves
    EXPECT_TRUE(running);
    input->mouse.buttons = 1;
    Tick();
    EXPECT_FALSE(running);
    EXPECT_EQ(next, Init_TicksReturn);
}

// On the mouse scheme player two's turn aims with player one's held key
// (the gauge controller's keys), not with his own aim key.
TEST_F(ClayTicks, OnTheMouseSchemePlayerTwosTurnAimsWithPlayerOnesKey) {
    TickOptions mouse;
    mouse.control = 0;
    Prepare(mouse);
    ASSERT_TRUE(Launch(29, [] {
        g_bSplit = 1;
        g_iTurnoSplit = 1;
    }));
    EXPECT_EQ(g_iControl, 0);
    // Waits until there is a clay to aim at, so that an aim of zero after player two's key cannot
    // come from a missing target.
    RunUntil([] { return g_Plato.paso == 1 && tiroplato_Platos().Objetivo() >= 0; }, nullptr, 600);
    ASSERT_GE(tiroplato_Platos().Objetivo(), 0);
    Tick({g_aiTeclasTwo[4]});
    EXPECT_FLOAT_EQ(g_Plato.punteria, 0.0f);
    Tick({g_aiTeclasOne[3]});
    // One tick of aiming, 0.5.
    EXPECT_FLOAT_EQ(g_Plato.punteria, 0.5f);
}

TEST_F(ClayTicks, PauseAndEscapeInEachStateBookNothing) {
    const int states[] = {PLATO_RONDA, PLATO_PAUSA, PLATO_VENTANA};
    for (int state : states) {
        Prepare({});
        ASSERT_TRUE(Launch(29));
        if (state == PLATO_PAUSA) {
            Tick({kPauseKey});
            ASSERT_EQ(g_Plato.estado, PLATO_PAUSA);
            const float frame = tiroplato_Secuencia().frame;
            for (int i = 0; i < 30; ++i) Tick();
            EXPECT_EQ(g_Plato.estado, PLATO_PAUSA);
            // Compared exactly, because a paused sequence must not be stepped at all.
            EXPECT_EQ(tiroplato_Secuencia().frame, frame);
        }
        if (state == PLATO_VENTANA) RunRound(false);
        ASSERT_EQ(g_Plato.estado, state);
        Tick();
        Tick({kEscape});
        EXPECT_FALSE(running) << state;
        EXPECT_TRUE(g_bSalirPrueba) << state;
        // Each state gets a fresh log and fresh globals. The last SetUp is matched by the TearDown
        // that the test framework runs after the body.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace swttest
