// The discus and the shot put played tick by tick on the sample data kit,
// nothing drawn: releases on and off the sector, the forced release, the
// bounces and the cage, the shot's contacts and its late put, the official,
// the podium with its replay, refused files and Inits.
#include <gtest/gtest.h>

#include <cstdio>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Q7Globals.h"
#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/field/Discus.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/ShotPut.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/results/Results.h"
#include "game/framework/screens/Tutorial.h"
#include "tests/game/field/FieldTicks.h"
#include "tests/support/TestSupport.h"

namespace {

// DirectInput scan codes. C and B are pressed in turn to build power, and V is held to set the
// angle.
constexpr int C = 46, B = 48, V = 47;
constexpr int kShot = 9, kDiscus = 11;

int& State(int event) { return event == kDiscus ? g_iEstadoDisco : g_iEstadoPeso; }

// A player: alternate C and B through the power phase up to a share of the
// maximum power, V held for `angleTicks` ticks ending the tick before the
// athlete's frame `releaseAt` (0: never), C to go on once the board is up.
struct Thrower {
    int event = kDiscus;
    float power = 1.0f;
    int releaseAt = 305;
    int angleTicks = 12;
    bool flip = false;

    // Meant to be asked once per tick, because each call turns flip over and so swaps C and B.
    // State 3 is the power phase, 4 the phase in which V is held and let go, 5 the flight and 6
    // the measured throw.
    std::vector<int> Keys() {
        const int state = State(event);
        flip = !flip;
        const int frame = g_pAtleta->GetFrame();
        if (state == 3 && g_fFuerza < power * g_fMaxFuerza) return {flip ? C : B};
        // The window is counted in animation frames: with releaseAt 305 and angleTicks 12, V is
        // down from frame 293 to 304 and up at 305, which lets go.
        if (state == 4 && releaseAt && frame >= releaseAt - angleTicks && frame < releaseAt) return {V};
        // C is sent on every other call only, so the game sees it pressed and released and not
        // held down.
        if (state == 6 && g_bResultadosVistos && flip) return {C};
        return {};
    }
};

class ThrowTicks : public fieldtest::FieldTicks {
protected:
    // The thrower is taken by reference, so its alternation carries on across calls. A failed
    // ASSERT here leaves only this helper, not the test that called it.
    void UntilMeasured(Thrower& t) {
        RunUntil([&] { return State(t.event) == 6; }, [&] { return t.Keys(); }, 1500);
        ASSERT_TRUE(running);
        ASSERT_EQ(State(t.event), 6);
    }
    void PlayAttempt(Thrower t) {
        const int attempt = g_iIntento;
        // The attempt number does not change after the last throw, so the end of play has to stop
        // the run as well.
        RunUntil([&] { return g_iIntento != attempt || !g_bEnJuego; }, [&] { return t.Keys(); }, 2500);
    }
    void LeaveViewer() {
        input->mouse.dx = 120;
        input->mouse.buttons = 1;
        Tick();
        input->mouse.buttons = 0;
        Tick();
    }
    // Attempts are numbered from 1 while the array starts at 0, and entry 0 is the player.
    float Mark(int attempt) const { return MiVPartida.e[0].fIntento[attempt - 1]; }
    float Record(int event) const { return g_iSexo == 0 ? g_afHWRec[event] : g_afMWRec[event]; }
};

TEST_F(ThrowTicks, ADiscusLetGoFacingDownTheFieldBouncesTwiceAndMeasuresItsFirstContact) {
    for (int sex = 0; sex < 2; ++sex) {
        SCOPED_TRACE(sex);
        Prepare({sex});
        ASSERT_TRUE(Launch(kDiscus));
        Thrower perfect;
        RunUntil([] { return g_iEstadoDisco == 5; }, [&] { return perfect.Keys(); }, 900);
        ASSERT_EQ(g_iEstadoDisco, 5);
        EXPECT_EQ(g_bFalta, 0);
        EXPECT_EQ(g_bLanzado, 1);
        EXPECT_FLOAT_EQ(g_fVelSalida, g_fMaxFuerza * 10.0f + 300.0f);
        float firstX = 0.0f, firstZ = 0.0f;
        RunUntil([] { return g_iFaseVuelo != 0; }, nullptr, 900);
        // The run stops on the tick the flight phase leaves 0, so the mark stored now is that of
        // the first contact. The bounces that follow must not change what is measured.
        firstX = g_fMarcaX;
        firstZ = g_fMarcaZ;
        EXPECT_TRUE(g_pArena1->IsVisible());
        RunUntil([] { return g_iFaseVuelo == 3; }, nullptr, 900);
        EXPECT_TRUE(g_pArena2->IsVisible());
        const float flatX = g_pDisco->m_fPos[0];
        EXPECT_GT(flatX, firstX) << "it bounces on";
        UntilMeasured(perfect);
        const float d = std::hypot(firstX - g_pAtleta->m_fPos[0], firstZ - g_pAtleta->m_fPos[2]);
        // The distance is taken over the ground from where the athlete stands, scaled by 0.01,
        // with 0.8 added: 6000 units would give 60.8.
        EXPECT_FLOAT_EQ(Mark(1), d * 0.01f + 0.8f);
        EXPECT_TRUE(g_pDisco->m_fRot[0] == 0.0f || g_pDisco->m_fRot[0] == 3.1415f) << "settled flat";
        EXPECT_GE(Mark(1), 1.01f * Record(kDiscus));
        EXPECT_LE(Mark(1), 1.03f * Record(kDiscus));
        EXPECT_TRUE(g_pJuez->m_bVisible) << "a long throw brings the official";
        // Each sex needs a fresh fixture, so it is rebuilt by hand. The framework's own TearDown
        // matches the last SetUp.
        TearDown();
        SetUp();
    }
}


TEST_F(ThrowTicks, TheHeldFollowThroughCancelsABlendStillRunning) {
    struct Row {
        int event, held, releaseAt;
    } rows[] = {{kDiscus, 366, 305}, {kShot, 52, 28}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.event);
        Prepare({});
        ASSERT_TRUE(Launch(r.event));
        Thrower t;
        t.event = r.event;
        t.releaseAt = r.releaseAt;
        RunUntil([&] { return State(r.event) == 5; }, [&] { return t.Keys(); }, 900);
        ASSERT_EQ(State(r.event), 5);
        for (int k = 0; k < 400 && g_pAtleta->m_fSpeed != 0.0f; ++k) {
            // Written before every tick, so the 0 checked after the loop must come from the very
            // tick that stopped the athlete.
            g_pAtleta->m_iBlendLeft = 5;  // as if a blend were still under way
            ASSERT_TRUE(Tick());
        }
        EXPECT_EQ(g_pAtleta->GetFrame(), r.held);
        EXPECT_EQ(g_pAtleta->m_iBlendLeft, 0);
        TearDown();
        SetUp();
    }
}

TEST_F(ThrowTicks, ADiscusOffTheSectorOrNeverLetGoIsAFoulAndFarOffItHitsTheCage) {
    Prepare({});
    ASSERT_TRUE(Launch(kDiscus));
    // Both rows are attempts of the same event, launched once. They use up the first two, leaving
    // the third for the valid throw after the loop.
    struct Row {
        const char* what;
        int releaseAt;
        bool cage;
    } rows[] = {{"too early: facing the cage", 294, true},
                {"never let go: it leaves by itself at 308, a foul", 0, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Thrower t;
        t.releaseAt = r.releaseAt;
        RunUntil([] { return g_iEstadoDisco == 5; }, [&] { return t.Keys(); }, 900);
        ASSERT_EQ(g_iEstadoDisco, 5);
        EXPECT_EQ(g_bFalta, 1);
        EXPECT_FLOAT_EQ(g_fAnguloSalida, 0.3926875f);
        if (r.releaseAt) {
            // Both throws are fouls, but only the one let go by the player gets a factor of 5 on
            // the power. The forced release keeps the 10 of a valid throw.
            EXPECT_FLOAT_EQ(g_fVelSalida, g_fFuerza * 5.0f + 300.0f) << "the player's foul halves the power's share";
        } else {
            EXPECT_NEAR(g_pAtleta->GetFrame(), 308, 1);
            EXPECT_FLOAT_EQ(g_fVelSalida, g_fFuerza * 10.0f + 300.0f);
        }
        // Also stops when the flight ends without touching the cage, so the row that misses it
        // does not run to the cap.
        RunUntil([] { return g_bJaula != 0 || g_iEstadoDisco != 5; }, nullptr, 600);
        EXPECT_EQ(g_bJaula != 0, r.cage) << g_fDireccion;
        const float caughtX = g_pDisco->m_fPos[0];
        UntilMeasured(t);
        if (r.cage) {
            EXPECT_FLOAT_EQ(g_pDisco->m_fPos[0], caughtX) << "it falls straight down";
        }
        EXPECT_EQ(Mark(g_iIntento), 0.0f);
        EXPECT_FALSE(g_pJuez->m_bVisible) << "no official for a foul";
        PlayAttempt(t);
    }
    PlayAttempt(Thrower{});
    EXPECT_GT(Mark(3), 60.0f);
    EXPECT_FALSE(running);
    EXPECT_EQ(next, Init_ResSaltos);
}

TEST_F(ThrowTicks, TheShotLandsFourTimesAndCountsItsFirstArcAndAPutAfterFrame31IsAFoul) {
    Prepare({});
    ASSERT_TRUE(Launch(kShot));
    Thrower put;
    put.event = kShot;
    put.releaseAt = 28;
    put.angleTicks = 12;
    RunUntil([] { return g_iEstadoPeso == 5; }, [&] { return put.Keys(); }, 900);
    ASSERT_EQ(g_iEstadoPeso, 5);
    EXPECT_EQ(g_bFalta, 0);
    EXPECT_FLOAT_EQ(g_fDireccion, 1.57075f);
    std::vector<float> contacts;
    float lastLine = 0.0f;
    bool countsUp = true;
    int phase = 0;
    // The condition also gathers data on each tick: the speed whenever the flight phase changes,
    // and the displayed distance during the first arc only. That distance must never fall, and its
    // last value is kept.
    RunUntil([&] {
        if (g_iFaseVuelo != phase) {
            contacts.push_back(g_fVelSalida);
            phase = g_iFaseVuelo;
        }
        if (g_iFaseVuelo == 0) {
            const float shown = std::atof(g_szIntento1);
            countsUp &= shown >= lastLine;
            lastLine = shown;
        }
        return g_iEstadoPeso != 5;
    }, nullptr, 900);
    ASSERT_EQ(contacts.size(), 3u);
    // Each contact leaves a fifth of the speed, so the third value is 0.04 of the first.
    EXPECT_NEAR(contacts[1], contacts[0] * 0.2f, 0.01f);
    EXPECT_NEAR(contacts[2], contacts[1] * 0.2f, 0.01f);
    EXPECT_TRUE(countsUp);
    EXPECT_GT(lastLine, 5.0f);
    const float best = Mark(1);
    std::printf("shot sex %d: perfect %.3f of the record\n", g_iSexo, best / Record(kShot));
    EXPECT_GE(best, 1.0f * Record(kShot));
    EXPECT_LE(best, 1.015f * Record(kShot));
    EXPECT_TRUE(g_pJuez->m_bVisible) << "from 9 m the official measures";
    PlayAttempt(put);

    Thrower late = put;
    late.releaseAt = 40;  // the angle key still held at frame 31
    late.power = 0.5f;
    RunUntil([] { return g_iEstadoPeso == 5; }, [&] { return late.Keys(); }, 900);
    EXPECT_EQ(g_bFalta, 1);
    // A late put takes an eighth of the factor of 10 used for a full discus throw, on top of the
    // same base of 300.
    EXPECT_FLOAT_EQ(g_fVelSalida, g_fFuerza * 1.25f + 300.0f);
    UntilMeasured(late);
    EXPECT_EQ(Mark(2), 0.0f);
    EXPECT_FALSE(g_pJuez->m_bVisible);
    PlayAttempt(late);

    Thrower weak = put;
    weak.power = 0.05f;
    UntilMeasured(weak);
    EXPECT_EQ(g_bFalta, 0);
    // The 9 m limit applies before the 0.8 is added to the mark, so a mark just under 9.8 still
    // counts as short.
    EXPECT_LT(Mark(3), 9.0f + 0.8f);
    EXPECT_GT(Mark(3), 0.0f);
    EXPECT_FALSE(g_pJuez->m_bVisible) << "a short put shows its mark at once";
}


TEST_F(ThrowTicks, TheDiscusTutorialsComputerThrowsOnceValidlyAndBooksNothing) {
    // The tutorial is entered in two ways, straight from the test and through the picker. The
    // throw must be the same, but the way back differs: the picker returns to its own menu.
    for (bool picker : {false, true}) {
        SCOPED_TRACE(picker);
        Prepare({});
        g_iModoJuego = 4;
        if (picker) {
            // The tutorial picker's discus.
            ASSERT_TRUE(Init_TutorialMenu());
            g_iPrueba = kDiscus;
            End_TutorialMenu();
            ASSERT_EQ(g_bTutorial, 1);
            ASSERT_TRUE(g_pfnInit && g_pfnInit());
            // Launch is bypassed on this route, so the flag that says an event is running is set
            // by hand.
            running = true;
        } else {
            g_bTutorial = 1;
            ASSERT_TRUE(Launch(kDiscus));
        }
        EXPECT_EQ(g_bUseCpu, 1);
        // Starting at the third attempt makes the computer's single throw the last one, so the
        // event ends after it.
        EXPECT_EQ(g_iIntento, 3);
        RunUntil([] { return g_iEstadoDisco == 5; }, nullptr, 4000);
        ASSERT_EQ(g_iEstadoDisco, 5);
        EXPECT_EQ(g_bFalta, 0) << "the computer's release is judged by the sector alone";
        EXPECT_LE(g_fAnguloSalida, 1.1781125f);
        RunUntil([] { return g_iEstadoDisco == 6; }, nullptr, 4000);
        EXPECT_GT(Mark(3), 20.0f);
        EXPECT_FALSE(g_pJuez->m_bVisible) << "no official in the tutorial";
        const PartidaData before = MiVPartida;
        // The condition is never true, so the run is left to end with the event, with C held down
        // for up to 200 ticks. The copy taken before it shows whether leaving changed the best
        // mark.
        RunUntil([] { return false; }, [] { return std::vector<int>{C}; }, 200);
        EXPECT_FALSE(running);
        if (picker) {
            EXPECT_EQ(g_pfnInit, Init_TutorialMenu);
        } else {
            EXPECT_EQ(next, fieldtest::Init_FieldTestReturn);
        }
        EXPECT_EQ(MiVPartida.fMejor[kDiscus], before.fMejor[kDiscus]);
        EXPECT_FALSE(testsupport::FileExists("rep/rep00000.sav"));
        TearDown();
        SetUp();
    }
}

}  // namespace
