// The target events' shared rules without a display: ring score, aim sway
// (player and computer), sweep step, leader test and the computer's power.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/events/field/FieldGlobals.h"
#include "game/events/common/SwimWeightsTargetsGlobals.h"
#include "game/events/targets/Targets.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "platform/random.h"

namespace {

TEST(TargetRules, RingsFiveApartFromTheCentre) {
    // A ring includes its outer edge: a distance of 5 scores 10 and 6 scores 9. The diagonal cases
    // show that fractions do not count: (36, 36) is 50.9 away and still scores 1 like 50, while
    // (37, 36) is 51.6 away and scores 0 like 51.
    struct Case {
        int dx, dy, points;
    } cases[] = {{0, 0, 10}, {5, 0, 10}, {3, 4, 10}, {6, 0, 9}, {0, -10, 9}, {11, 0, 8},
                 {46, 0, 1}, {50, 0, 1}, {0, 51, 0}, {-51, 0, 0}, {37, 36, 0}, {36, 36, 1}, {35, 35, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(tiroarco_Puntos(kDianaX + c.dx, kDianaY + c.dy), c.points) << c.dx << "," << c.dy;
}

TEST(TargetRules, SweepStepFromThePower) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The step falls from 9 without power to 3 at full power, and more than full stays at 3. For
    // 1.99 of 2 the drop is 6 * 0.995 = 5.97, cut to 5, so the step is 4. A maximum that is zero,
    // negative or not a number gives the slowest-power step, 9.
    struct Case {
        float power, max;
        int step;
    } cases[] = {{0, 2, 9}, {2, 2, 3}, {1, 2, 6}, {1.99f, 2, 4}, {5, 2, 3}, {1, 0, 9}, {1, -1, 9}, {nan, 2, 9}, {1, nan, 9}};
    for (const Case& c : cases) EXPECT_EQ(Diana_Paso(c.power, c.max), c.step) << c.power << "/" << c.max;
}

class AimSway : public ::testing::Test {
protected:
    void SetUp() override {
        g_pInput = new CDirectInput;
        g_iControl = 0;
        g_bControl = 0;
        g_iTurnoSplit = 0;
        g_bUseCpu = 0;
        // Ten ticks make a second, so the 500 ms before the vertical cursor can be stopped are
        // five ticks.
        g_iDeltaMs = 100;
        g_Diana = EstadoDiana{};
    }
    void TearDown() override {
        delete g_pInput;
        g_pInput = nullptr;
        g_bUseCpu = 0;
    }
    // Sways until the aim is complete, the fire held from tick `fireFrom`
    // (-1 never); the ticks it took.
    int Sway(int step, int fireFrom) {
        g_Diana.paso = step;
        for (int tick = 0; tick < 1000; ++tick) {
            // Written straight into the input object, with no Update that would read devices.
            g_pInput->m_iAcciones = fireFrom >= 0 && tick >= fireFrom ? ACCION_CTRL : 0;
            if (!tiroarco_Oscilacion()) return tick + 1;
        }
        return -1;
    }
};

TEST_F(AimSway, PlayerStopsBothCursors) {
    struct Case {
        int step, fireFrom, ticks, x, y;
    } cases[] = {
        {9, -1, 44, kAimX0, kAimY0},   // out and back twice, stops at the starts
        {3, -1, 132, kAimX0, kAimY0},
        {9, 0, 6, 524, 398},           // horizontal at once, vertical from 500 ms
        {9, 3, 9, 551, 398},
        {3, 0, 6, 518, 368},
    };
    // With step 9 and fire from tick 3, x stops after four steps at 515 + 36 = 551, then y after
    // five at 353 + 45 = 398, nine ticks in all. Without fire the sweeps cover the same way at
    // either step: 44 * 9 = 132 * 3 = 396.
    for (const Case& c : cases) {
        // The framework has already run SetUp once, so its input object is deleted before a new
        // one is made.
        TearDown();
        SetUp();
        EXPECT_EQ(Sway(c.step, c.fireFrom), c.ticks) << "step " << c.step << " fire " << c.fireFrom;
        EXPECT_EQ(g_Diana.x, c.x) << "step " << c.step << " fire " << c.fireFrom;
        EXPECT_EQ(g_Diana.y, c.y) << "step " << c.step << " fire " << c.fireFrom;
        EXPECT_EQ(g_Diana.vertical, 0);
    }
}

TEST_F(AimSway, ComputerStopsAtOrPastItsPoints) {
    struct Case {
        int shot, step, x, y;
    } cases[] = {{0, 9, 560, 380}, {1, 9, 542, 425}, {2, 9, 587, 407}, {0, 3, 560, 380}, {1, 3, 542, 422}, {2, 3, 581, 401}};
    // The cursors move in whole steps and stop at the first position that reaches the point, so
    // the step changes the result: shot 2 ends at x = 515 + 8 * 9 = 587 or at 515 + 22 * 3 = 581.
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        g_bUseCpu = 1;
        g_Diana.disparo = c.shot;
        g_pInput->m_iAcciones = ACCION_CTRL;  // the player's fire is ignored
        EXPECT_GT(Sway(c.step, 0), 0);
        EXPECT_EQ(g_Diana.x, c.x) << "shot " << c.shot << " step " << c.step;
        EXPECT_EQ(g_Diana.y, c.y) << "shot " << c.shot << " step " << c.step;
    }
}

TEST(TargetRules, LeaderAmongThePlayingCompetitors) {
    // Clears all marks, then puts the totals in the third one; slots without a total stay at 0.
    // The list must not be longer than the competitors' array.
    auto set = [](std::initializer_list<float> totals) {
        int i = 0;
        for (auto& e : MiVPartida.e) e.fIntento[0] = e.fIntento[1] = e.fIntento[2] = 0.0f;
        for (float t : totals) MiVPartida.e[i++].fIntento[2] = t;
    };
    g_iNumJugadores = 4;
    set({50, 50, 40, 30});
    EXPECT_EQ(tiroarco_Lider(), 0);  // ties lead
    set({50, 60, 40, 30});
    // Neither first nor last among the four gives -1.
    EXPECT_EQ(tiroarco_Lider(), -1);
    set({20, 60, 40, 30, 10, 10});
    // With 20 the player is last of the four; the tens in slots 4 and 5 would lift him off last
    // place if they counted. Either 1 or 2 is accepted as the answer.
    const int last = tiroarco_Lider();  // rivals from 4 on do not count
    EXPECT_TRUE(last == 1 || last == 2) << last;
    set({50, 40, 40, 40, 90});
    EXPECT_EQ(tiroarco_Lider(), 0);
    g_iNumJugadores = 8;
}

// The attempt's replay is kept when no other playing competitor has any of
// his three marks above the player's mark of this attempt: a tie keeps it.
TEST(TargetRules, NobodyAboveTheAttemptsMarkAmongThePlayingCompetitors) {
    const struct {
        const char* what;
        int slot, attempt;
        float rival;
        int rivalSlot, rivalAttempt;
        bool kept;
    } cases[] = {
        {"a rival below", 3, 2, 59.0f, 1, 3, true},       {"a rival equal", 3, 2, 60.0f, 1, 3, true},
        {"a rival above", 3, 2, 61.0f, 1, 1, false},      {"above in slot 0", 3, 2, 61.0f, 0, 2, false},
        {"above in the last slot", 3, 2, 61.0f, 5, 3, false}, {"beyond the competitors", 3, 2, 99.0f, 6, 3, true},
        {"player's own later mark", 3, 2, 99.0f, 3, 3, true},
    };
    // Six playing means slots 0 to 5, so the 99 in slot 6 is ignored.
    g_iNumJugadores = 6;
    for (const auto& c : cases) {
        for (auto& e : MiVPartida.e) e.fIntento[0] = e.fIntento[1] = e.fIntento[2] = 0.0f;
        g_iJugadorActual = c.slot;
        // Attempts count from 1 and marks from 0: the 60 of attempt 2 goes into fIntento[1].
        MiVPartida.e[c.slot].fIntento[c.attempt - 1] = 60.0f;
        MiVPartida.e[c.rivalSlot].fIntento[c.rivalAttempt - 1] = c.rival;
        EXPECT_EQ(Diana_NadieMejor(c.attempt), c.kept) << c.what;
    }
    g_iJugadorActual = 0;
    g_iNumJugadores = 8;
}

TEST(TargetRules, ComputerPowerDrawBelowAFractionalSpread) {
    AthleteRecord athlete{};
    athlete.afValores[B_FUERZA] = 50.0f;
    athlete.afValores[B_SALTO] = 10.0f;
    // The test's athlete lives on the stack, so the saved pointer must be back in place before the
    // function returns.
    AthleteRecord* saved = g_pJugadores[0];
    g_pJugadores[0] = &athlete;
    g_fMaxFuerzaCpu = 2.0f;
    platform::SeedRand(7);
    for (float spread : {0.0f, 0.5f, 0.99f, 1.0f})
        for (int i = 0; i < 20; ++i) {
            athlete.afValores[E_FUERZA] = spread;
            // The two base values add up to 60, taken as hundredths of the maximum 2.0: 60 * 0.02
            // = 1.2. A spread of 1 or less adds nothing to it.
            EXPECT_FLOAT_EQ(Diana_PotenciaCpu(), 1.2f) << spread;
        }
    athlete.afValores[E_FUERZA] = 3.0f;
    for (int i = 0; i < 20; ++i) {
        const float p = Diana_PotenciaCpu();
        // Undoes that sum to recover the drawn number, which must be whole and, for a spread of 3,
        // one of 0, 1 or 2. The tolerance covers float rounding only.
        const float r = (p / 0.02f) - 60.0f;
        EXPECT_NEAR(r, std::round(r), 1e-3f) << p;
        EXPECT_TRUE(std::round(r) >= 0.0f && std::round(r) <= 2.0f) << p;
    }
    g_pJugadores[0] = saved;
}

}  // namespace
