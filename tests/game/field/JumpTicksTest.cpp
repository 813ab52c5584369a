// The long and the triple jump played tick by tick on the sample data kit,
// nothing drawn: take-offs each side of the foul lines, the jump factors
// with their floors, the angle lock of the hop and the step, running past
// the board, the podium with its replay, the world record replay, the
// tutorial, refused files and Inits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Q7Globals.h"
#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/Discus.h"
#include "game/events/field/LongJump.h"
#include "game/framework/services/Path.h"
#include "game/framework/services/models/BackgroundRunners.h"
#include "game/framework/services/venue/Venue.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/launcher/Launcher.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "game/framework/results/Results.h"
#include "game/framework/screens/Tutorial.h"
#include "tests/game/field/FieldTicks.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"
#include "tools/datakit/KitModel.h"
#include "tools/datakit/KitThrowsJumps.h"
#include "tools/fixtures/PackWriter.h"

namespace {

// Key codes in the form Keys() returns them and Tick() takes them. C and B build power, V raises
// the angle.
constexpr int C = 46, B = 48, V = 47, kEscape = 1;
// Event numbers as Launch() takes them. They also index the record and best mark tables.
constexpr int kLong = 5, kTriple = 6;
// Bytes in a replay file before its first frame. The file size checks below add the frame count
// times the frame size to it.
constexpr size_t kHead = 28396;

// A player: pumps C and B up to a share of the maximum power from the run
// start to the take-off, raises the angle with V for `angleTicks` ticks and
// lets go when the athlete passes `releaseX` (never when it is 0); in the
// triple the angle is raised again for `hopTicks` in the hop and the step;
// C goes on once the motion has ended.
struct Jumper {
    // Selects the geometry and the state numbers: both events run on g_iEstadoSalto, but the same
    // number can mean another phase in the other event.
    bool triple = false;
    float power = 1.0f;
    // 0 takes the default release 40 units before the foul line, which is 1936.28 in the long jump
    // and 833.28 in the triple. A negative value keeps V up for the whole run.
    float releaseX = 0.0f;
    int angleTicks = 21;
    int hopTicks = 21;
    // Toggled on each call of Keys(), so it gives the alternation of C and B and the gaps between
    // presses of C.
    bool flip = false;

    // The x from which the mark is measured. The foul line lies 37.72 units before it in both
    // events, so a legal take-off still has to cover that distance before the mark turns positive.
    float Board() const { return triple ? 911.0f : 2014.0f; }
    float FoulLine() const { return triple ? 873.28f : 1976.28f; }
    float Release() const { return releaseX != 0.0f ? releaseX : FoulLine() - 40.0f; }

    // Asked for one tick's keys at a time. It reads the live globals, so the answer depends on the
    // state the previous tick left behind.
    std::vector<int> Keys() {
        const int s = g_iEstadoSalto;
        flip = !flip;
        std::vector<int> keys;
        const bool pumping = s >= 3 && s <= 6;
        // Pumping stops as soon as the power reaches the wanted share. With power 0 the test fails
        // from the start, as long as the power is not negative, and no key is pressed.
        if (pumping && g_fFuerza < power * g_fMaxFuerza) keys.push_back(flip ? C : B);
        const float x = g_pAtleta->m_fPos[0];
        // The window opens 33 units of run per wanted tick before the release: 21 ticks make 693
        // units, so the long jump holds V from x 1243.28 up to 1936.28. The tick count is
        // therefore approximate and depends on the running speed.
        if (s == 6 && releaseX >= 0.0f && x >= Release() - 33.0f * angleTicks && x < Release()) keys.push_back(V);
        const int frame = g_pAtleta->GetFrame();
        // The hop and the step are timed by animation frame, not by position. With hopTicks 21, V
        // is down for frames 10 to 30 of the hop and 50 to 70 of the step. The long jump also has
        // a state 8, hence the test of triple.
        if (triple && s == 8 && frame >= 10 && frame < 10 + hopTicks) keys.push_back(V);
        if (triple && s == 10 && frame >= 50 && frame < 50 + hopTicks) keys.push_back(V);
        const bool over = triple ? s == 14 : s == 9;
        // C goes down on every second call, so the game sees separate presses and not one held
        // key.
        if (over && flip) keys.push_back(C);
        return keys;
    }
};

// Fixture for both jumps. A test calls Prepare, then Launch, then lets RunUntil ask a Jumper for
// keys until a state is reached. UntilLanded stops while the attempt is still on show, so its mark
// and objects can be checked; PlayAttempt runs on until the attempt has been left. A test that has
// used UntilLanded and needs the next attempt calls PlayAttempt as well.
class JumpTicks : public fieldtest::FieldTicks {
protected:
    // Until the motion has ended (or the win/lose animation began).
    void UntilLanded(Jumper& j) {
        // The motion ends in state 9 in the long jump and 14 in the triple; the win or lose
        // animation is 11 and 17. Both are accepted because the last attempt of a series can go
        // straight to the animation.
        const int end = j.triple ? 14 : 9, final = j.triple ? 17 : 11;
        RunUntil([&] { return g_iEstadoSalto == end || g_iEstadoSalto == final; }, [&] { return j.Keys(); }, 1500);
        // A fatal assertion in a helper returns from the helper alone, so the calling test goes on
        // after a failure here.
        ASSERT_TRUE(running);
        ASSERT_TRUE(g_iEstadoSalto == end || g_iEstadoSalto == final);
    }
    // The number of the last replay file written.
    static int LastReplay() {
        // Looks at numbers 0 to 19 and keeps the highest one found, so gaps do not matter. The
        // result is -1 when there is no file.
        int n = -1;
        char name[32];
        for (int i = 0; i < 20; ++i) {
            std::snprintf(name, sizeof name, "rep/rep%05d.sav", i);
            if (testsupport::FileExists(name)) n = i;
        }
        return n;
    }
    // Takes the jumper by value, so the caller's flip is left as it was. Besides a new attempt
    // number, a cleared g_bEnJuego ends the wait, because a replay pauses play without changing
    // the attempt.
    void PlayAttempt(Jumper j) {
        const int attempt = g_iIntento;
        RunUntil([&] { return g_iIntento != attempt || !g_bEnJuego; }, [&] { return j.Keys(); }, 2500);
    }
    // Attempts count from 1 as in g_iIntento, the array from 0. Entry 0 is the competitor the
    // tests play.
    float Mark(int attempt) const { return MiVPartida.e[0].fIntento[attempt - 1]; }
    float Record(int event) const { return g_iSexo == 0 ? g_afHWRec[event] : g_afMWRec[event]; }
};

TEST_F(JumpTicks, TheBestJumpsReachALittleBeyondTheRecordAndTheMarkIsTheRootPastTheBoard) {
    for (int event : {kLong, kTriple}) {
        for (int sex = 0; sex < 2; ++sex) {
            // The trace number joins both loop values: 51 is the long jump with sex 1, 60 the
            // triple with sex 0.
            SCOPED_TRACE(event * 10 + sex);
            Prepare({sex});
            ASSERT_TRUE(Launch(event));
            Jumper best;
            best.triple = event == kTriple;
            float x50 = 0.0f;
            const int landing = best.triple ? 128 : 50;
            RunUntil([&] {
                // The stop condition doubles as a probe: it notes x on the last frame before the
                // landing frame, 49 in the long jump and 127 in the triple. Waiting for the end
                // state first would be too late, as the athlete has moved on by then.
                if ((g_iEstadoSalto == 8 || g_iEstadoSalto == 13) && g_pAtleta->GetFrame() == landing - 1)
                    x50 = g_pAtleta->m_fPos[0];
                return g_iEstadoSalto == (best.triple ? 14 : 9);
            }, [&] { return best.Keys(); }, 1500);
            ASSERT_EQ(g_bFalta, 0);
            EXPECT_GT(Mark(1), 0.0f);
            // A band, not an exact mark: full power and the default timing must beat the record by
            // at least 0.5 % and by no more than 3 %. For a record of 8.00 that is 8.04 to 8.24.
            EXPECT_GE(Mark(1), 1.005f * Record(event));
            EXPECT_LE(Mark(1), 1.03f * Record(event));
            EXPECT_TRUE(g_pMarcaSalto->IsVisible());
            EXPECT_GT(x50, best.Board());
            // Each combination needs a fresh fixture, so it is taken down and set up by hand. The
            // order leaves the fixture set up after the last pass, ready for the TearDown that
            // gtest itself calls.
            TearDown();
            SetUp();
        }
    }
}


TEST_F(JumpTicks, TheLongJumpsFoulLineAndTheBoardDecideTheTakeOff) {
    struct Row {
        const char* what;
        // The line itself still counts as a legal take-off: 1976.28 passes and 1976.3 is a foul.
        // The values bracket the comparison closely, so a change from "past" to "on or past" shows
        // up here.
        float x;  // the athlete's x as the take-off tick begins
        bool foul;
    } rows[] = {{"on the foul line", 1976.28f, false}, {"just past it", 1976.3f, true}, {"past the board", 2020.0f, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Prepare({});
        ASSERT_TRUE(Launch(kLong));
        Jumper j;
        RunUntil([] { return g_iEstadoSalto == 7; }, [&] { return j.Keys(); }, 900);
        ASSERT_EQ(g_iEstadoSalto, 7);
        // The run is played normally up to state 7, then x is overwritten before the tick that
        // judges the take-off. This tests exact positions that the running step would hardly ever
        // hit.
        g_pAtleta->m_fPos[0] = r.x;
        Tick(j.Keys());
        EXPECT_EQ(g_bFalta, r.foul ? 1 : 0);
        EXPECT_EQ(g_iEstadoSalto, r.foul ? 10 : 8);
        EXPECT_EQ(g_pJuez->m_iAnim, r.foul ? 2 : 3) << "the judge's red or white flag";
        UntilLanded(j);
        // A foul books exactly 0 and shows the foul text in the attempt's cell. The jumper still
        // has to play the motion out, hence UntilLanded before both branches.
        if (r.foul) {
            EXPECT_EQ(Mark(1), 0.0f);
            EXPECT_STREQ(g_szIntento1, g_szFalta);
            EXPECT_FALSE(g_pArenaSalto->IsVisible() && g_pMarcaSalto->IsVisible());
        } else {
            EXPECT_GT(Mark(1), 5.0f);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(JumpTicks, NeverRaisingTheAngleRunsPastTheBoardAndAnEarlyWeakJumpLandsBehindIt) {
    Prepare({});
    ASSERT_TRUE(Launch(kLong));
    Jumper never;
    // Negative, so V is never pressed and the athlete runs on until the event itself ends the run.
    never.releaseX = -1.0f;
    RunUntil([] { return g_iEstadoSalto == 7; }, [&] { return never.Keys(); }, 900);
    EXPECT_GT(g_pAtleta->m_fPos[0], 2014.0f);
    // The angle was not raised, so the factor stays at its floor of 0.35 even with full power.
    EXPECT_FLOAT_EQ(g_fFactorSalto, 0.35f);
    UntilLanded(never);
    EXPECT_EQ(g_bFalta, 1);
    EXPECT_EQ(Mark(1), 0.0f);
    // UntilLanded stopped inside the first attempt. This plays it out, so that the next jumper
    // starts on attempt 2.
    PlayAttempt(never);

    Jumper early;
    early.power = 0.0f;
    // A release at 1100 with two ticks of angle holds V from x 1034 up to 1100, far before the
    // board at 2014. The short flight then has to end behind the board.
    early.releaseX = 1100.0f;
    early.angleTicks = 2;
    UntilLanded(early);
    EXPECT_FLOAT_EQ(g_fFactorSalto, 0.35f) << "no power: the floor";
    EXPECT_EQ(g_bFalta, 0) << "no foul, only no jump";
    // Three outcomes are kept apart: a foul books 0, a valid jump a positive mark, and a legal
    // take-off that lands short a negative one. The cell shows the foul text for the negative mark
    // too, so the text alone does not tell whether g_bFalta was set.
    EXPECT_LT(Mark(2), 0.0f) << "a landing behind the board keeps its negative mark";
    EXPECT_GT(Mark(2), -10.0f);
    EXPECT_STREQ(g_szIntento2, g_szFalta);
    EXPECT_FALSE(g_pMarcaSalto->IsVisible());
}

TEST_F(JumpTicks, BetweenAttemptsTheRunnersBehindSteerTowardOneNewPointTogether) {
    for (int event : {kLong, kTriple}) {
        SCOPED_TRACE(event);
        fieldtest::TickOptions o;
        o.competition = 1;
        Prepare(o);
        ASSERT_TRUE(Launch(event));
        ASSERT_EQ(BackgroundRunners_Count(), 4);
        Jumper weak;
        weak.triple = event == kTriple;
        // Any jump that ends the attempt will do here, as the check is about what happens when the
        // next attempt starts.
        weak.power = 0.5f;
        PlayAttempt(weak);
        ASSERT_EQ(g_iIntento, 2);
        ASSERT_TRUE(Tick());  // the second attempt starts
        // The value of the point is free apart from the limit below. What counts is that the other
        // three runners hold the same one as runner 0, so it is read once and compared.
        const int point = BackgroundRunners_Path(0)->GetCurrent();
        EXPECT_LT(point, 299);
        for (int i = 1; i < 4; ++i) EXPECT_EQ(BackgroundRunners_Path(i)->GetCurrent(), point) << i;
        TearDown();
        SetUp();
    }
}

// A phase's factor as the rule gives it: sin(angle) x power x share, at
// least 0.35.
float ByHand(float angle, float power, float share) {
    // For example, a sine of 0.5 with power 1.6 and share 0.7 gives 0.56 and is kept, while power
    // 0.5 gives 0.175 and is lifted to 0.35. The shares used below are 0.7 for the hop, 0.85 for
    // the step and 1.0 for the jump.
    const float k = std::sin(angle) * power * share;
    return k > 0.35f ? k : 0.35f;
}

TEST_F(JumpTicks, TheTriplesAngleLocksWhenLetGoAndStartsAgainAtTheStep) {
    Prepare({});
    ASSERT_TRUE(Launch(kTriple));
    Jumper j;
    j.triple = true;
    // V is let go at frame 18 of the hop, which leaves time to press it again before frame 40 and
    // see that the lock holds.
    j.hopTicks = 8;
    RunUntil([] { return g_iEstadoSalto == 7; }, [&] { return j.Keys(); }, 900);
    ASSERT_EQ(g_iEstadoSalto, 7);
    // Checked before the next tick, because the take-off resets g_fAngulo and the factor could no
    // longer be worked out from it.
    EXPECT_FLOAT_EQ(g_fFactorHop, ByHand(g_fAngulo, g_fFuerza, 0.7f));
    // V was held for about 21 ticks of the run. Asking for more than 10 steps proves that the
    // angle rose without depending on the exact running speed.
    EXPECT_GT(g_fAngulo, g_fAngInit + 10 * g_fAngVelocidad);
    Tick(j.Keys());
    ASSERT_EQ(g_iEstadoSalto, 8);
    EXPECT_FLOAT_EQ(g_fAngulo, g_fAngInit) << "the take-off resets the angle";
    RunUntil([] { return g_bBloqueoAngulo != 0; }, [&] { return j.Keys(); }, 60);
    ASSERT_EQ(g_bBloqueoAngulo, 1);
    // Kept as the reference for two checks: further presses must not move the angle, and the
    // step's factor must be built from it.
    const float locked = g_fAngulo;
    EXPECT_GT(locked, g_fAngInit);
    RunUntil([] { return g_pAtleta->GetFrame() >= 40; }, [] { return std::vector<int>{V}; }, 60);
    EXPECT_FLOAT_EQ(g_fAngulo, locked) << "pressing again changes nothing";
    RunUntil([] { return g_iEstadoSalto == 10; }, nullptr, 60);
    // The angle raised during the hop feeds the step's factor, not the hop's own, which was fixed
    // at the take-off. The landing then puts the angle back to its start and clears the lock, so
    // the step can be steered afresh.
    EXPECT_FLOAT_EQ(g_fFactorStep, ByHand(locked, g_fFuerza, 0.85f));
    EXPECT_FLOAT_EQ(g_fAngulo, g_fAngInit);
    EXPECT_EQ(g_bBloqueoAngulo, 0);
    EXPECT_TRUE(g_pArena1->IsVisible()) << "the hop's footprint";
    // No keys are pressed in the step, so the last factor must come from the starting angle with
    // the full share, or from the floor if that is higher.
    RunUntil([] { return g_iEstadoSalto == 13; }, nullptr, 80);
    EXPECT_FLOAT_EQ(g_fFactorJump, ByHand(g_fAngInit, g_fFuerza, 1.0f)) << "no angle in the step";
    EXPECT_TRUE(g_pArena2->IsVisible());
    UntilLanded(j);
    EXPECT_GT(Mark(1), 0.0f);
}

TEST_F(JumpTicks, ATripleRunPastTheBoardFailsAtTheCyclesFrame13AndATakeOffPastTheLineIsAFoul) {
    Prepare({});
    ASSERT_TRUE(Launch(kTriple));
    Jumper never;
    never.triple = true;
    never.releaseX = -1.0f;
    // The triple uses state 16 for a failed run, where the long jump goes to state 10. The athlete
    // keeps the running animation 3 in it until it gives way to state 15 with animation 5.
    RunUntil([] { return g_iEstadoSalto == 16; }, [&] { return never.Keys(); }, 900);
    ASSERT_EQ(g_iEstadoSalto, 16);
    EXPECT_GT(g_pAtleta->m_fPos[0], 911.0f);
    EXPECT_EQ(g_pAtleta->m_iAnim, 3);
    RunUntil([] { return g_iEstadoSalto != 16; }, nullptr, 40);
    EXPECT_EQ(g_iEstadoSalto, 15);
    EXPECT_EQ(g_pAtleta->m_iAnim, 5);
    UntilLanded(never);
    EXPECT_EQ(Mark(1), 0.0f);
    EXPECT_FALSE(g_pArenaSalto->IsVisible() || g_pArena1->IsVisible() || g_pMarcaSalto->IsVisible());
    PlayAttempt(never);

    Jumper late;
    late.triple = true;
    RunUntil([] { return g_iEstadoSalto == 7; }, [&] { return late.Keys(); }, 900);
    // Only 0.02 past the line at 873.28. A late take-off joins the same state 16 as running past
    // the board, but here the foul is set by the take-off test itself.
    g_pAtleta->m_fPos[0] = 873.3f;
    Tick(late.Keys());
    EXPECT_EQ(g_iEstadoSalto, 16);
    EXPECT_EQ(g_bFalta, 1);
    EXPECT_EQ(g_pJuez->m_iAnim, 2);
}

TEST_F(JumpTicks, ACompetitionSeriesBooksPlacesSavesTheLeadingReplayAndPlaysItBack) {
    for (int event : {kLong, kTriple}) {
        SCOPED_TRACE(event);
        Prepare({0, 1});
        ASSERT_TRUE(Launch(event, [] {
            // The rivals get fixed marks from 5.1 to 5.7, so the player's 0.9 power jump leads
            // whatever the event.
            for (int i = 1; i < 8; ++i)
                for (float& m : MiVPartida.e[i].fIntento) m = 5.0f + i * 0.1f;
        }));
        // A snapshot taken after the launch, to prove later that the series touched no rival's
        // marks.
        const PartidaData before = MiVPartida;
        Jumper valid;
        valid.triple = event == kTriple;
        valid.power = 0.9f;
        PlayAttempt(valid);
        // A copy of the valid jumper that does not use the angle. It gives the series a middle
        // attempt of 0 that must not spoil the place won by the first.
        Jumper foul = valid;
        foul.releaseX = -1.0f;
        EXPECT_EQ(g_iIntento, 2) << Mark(1);
        PlayAttempt(foul);
        EXPECT_EQ(g_iIntento, 3) << Mark(2) << " " << running;
        EXPECT_EQ(Mark(2), 0.0f);
        UntilLanded(valid);
        const int frameSize = event == kTriple ? 60 : 36;
        EXPECT_EQ(g_iEstadoSalto, event == kTriple ? 17 : 11) << "the leader's win animation after attempt 3";
        // The condition is constantly false, so the run can end only when the event leaves its
        // loop or the limit is used up. The check of running tells the two apart.
        RunUntil([] { return false; }, [&] { return valid.Keys(); }, 600);
        EXPECT_FALSE(running);
        EXPECT_EQ(next, Initpodium);
        for (int i = 1; i < 8; ++i)
            for (int a = 0; a < 3; ++a) EXPECT_EQ(MiVPartida.e[i].fIntento[a], before.e[i].fIntento[a]);
        EXPECT_EQ(MiVPartida.e[0].nPuesto, 1);
        const int number = LastReplay();
        char name[32];
        std::snprintf(name, sizeof name, "rep/rep%05d.sav", number);
        const std::vector<uint8_t> file = testsupport::ReadFile(name);
        ASSERT_GT(file.size(), kHead);
        int32_t stored, count;
        // The header holds the event number at byte 52 and the frame count at byte 56. They are
        // copied out with memcpy, as a byte buffer gives no promise of alignment.
        std::memcpy(&stored, file.data() + 52, 4);
        std::memcpy(&count, file.data() + 56, 4);
        EXPECT_EQ(stored, event);
        // A recording of 100 frames would take 28396 + 3600 = 31996 bytes in the long jump and
        // 34396 in the triple, so missing or extra bytes at the end are noticed.
        EXPECT_EQ(file.size(), kHead + static_cast<size_t>(count) * frameSize);

        // Played from the replays screen: paused, frames applied whole.
        TearDown();
        SetUp();
        Prepare({0, 1});
        // These three are set between Prepare and Launch, because the Init chooses between a live
        // event and a stored replay while it builds.
        g_bRepeticion = 1;
        g_iRepeticion = number;
        g_iModoJuego = 7;
        ASSERT_TRUE(Launch(event));
        ASSERT_EQ(g_bEnJuego, 0);
        EXPECT_EQ(g_iModoCamara1, 1);
        EXPECT_EQ(g_iCntFrame, count);
        // A round trip: the frame is applied to the scene, then recorded from the scene into the
        // same slot. The slot is overwritten by this, so it is compared with the bytes read from
        // the file earlier. A field that was recorded but not applied would show the scene's old
        // value.
        for (int i = 0; i < count; ++i) {
            const uint8_t* stored_frame = file.data() + kHead + static_cast<size_t>(frameSize) * i;
            if (event == kTriple) {
                TripSaltoL_AplicaCuadro(i);
                TripSaltoL_GrabaCuadro(i);
                ASSERT_EQ(std::memcmp(&g_aCuadrosTripSaltoL[i], stored_frame, 60), 0) << "frame " << i;
            } else {
                SaltoL_AplicaCuadro(i);
                SaltoL_GrabaCuadro(i);
                ASSERT_EQ(std::memcmp(&g_aCuadrosSaltoL[i], stored_frame, 36), 0) << "frame " << i;
            }
        }
        Tick();
        input->mouse.dx = 120;  // leave (x 440)
        input->mouse.buttons = 1;
        Tick();
        EXPECT_FALSE(running);
        EXPECT_EQ(next, fieldtest::Init_FieldTestReturn);
        TearDown();
        SetUp();
    }
}

TEST_F(JumpTicks, ALongJumpWorldRecordReplaysFromFrame0AndLeadsToTheFinals) {
    Prepare({0, 1});
    ASSERT_TRUE(Launch(kLong, [] {
        for (int i = 1; i < 8; ++i)
            for (float& m : MiVPartida.e[i].fIntento) m = 5.0f + i * 0.1f;
        // The record is lowered so that a full power jump is sure to break it. This happens in the
        // launch callback, before the event starts.
        g_afHWRec[kLong] = 7.0f;
    }));
    Jumper j;
    UntilLanded(j);
    // The record replay shows itself by clearing g_bEnJuego, which pauses play.
    RunUntil([] { return g_bEnJuego == 0; }, [&] { return j.Keys(); }, 100);
    ASSERT_EQ(g_bEnJuego, 0);
    EXPECT_EQ(g_iCuadroRepe, 0);
    EXPECT_STREQ(g_szRecordTexto, "NUEVO RECORD MUNDIAL");
    EXPECT_FLOAT_EQ(g_fRecordPrueba, Mark(1));
    input->mouse.dx = 120;
    input->mouse.buttons = 1;
    Tick();
    // The button is released and one more tick played before play is expected to go on with
    // attempt 2.
    input->mouse.buttons = 0;
    Tick();
    EXPECT_EQ(g_bEnJuego, 1);
    EXPECT_EQ(g_iIntento, 2);
    Jumper weak;
    // Weaker jumps fill attempts 2 and 3, so the record from the first stays the best mark.
    weak.power = 0.6f;
    PlayAttempt(weak);
    PlayAttempt(weak);
    RunUntil([] { return false; }, [&] { return weak.Keys(); }, 600);
    EXPECT_FALSE(running);
    // Against the same rival marks, the series without a record in the test before ended at
    // Initpodium.
    EXPECT_EQ(next, Initfinales);
}


TEST_F(JumpTicks, TheTutorialsComputerJumpsOnceFromPast511WithFullFactorsAndBooksNothing) {
    Prepare({});
    // Set after Prepare and before Launch, since the Init reads them to hand the athlete to the
    // computer and to start at attempt 3. Starting at the last attempt is what limits the tutorial
    // to one jump.
    g_bTutorial = 1;
    g_iModoJuego = 4;
    ASSERT_TRUE(Launch(kTriple));
    EXPECT_EQ(g_bUseCpu, 1);
    EXPECT_EQ(g_iIntento, 3);
    EXPECT_FALSE(g_pBmpCelda1->m_bVisible || g_pBmpBandera->m_bVisible) << "no cells or flag";
    // No keys are given: the computer does the running and the take-off. The limit is far higher
    // than for a Jumper.
    RunUntil([] { return g_iEstadoSalto == 7; }, nullptr, 4000);
    ASSERT_EQ(g_iEstadoSalto, 7);
    EXPECT_GT(g_pAtleta->m_fPos[0], 511.0f);
    // The test for x 511 comes before the tick's movement, so the athlete may already be further
    // on when state 7 is seen. Two steps of 40 are allowed, up to 591.
    EXPECT_LT(g_pAtleta->m_fPos[0], 511.0f + 2 * 40.0f) << "the tick's step after the take-off test";
    RunUntil([] { return g_iEstadoSalto == 14; }, nullptr, 4000);
    ASSERT_EQ(g_iEstadoSalto, 14);
    EXPECT_EQ(g_bFalta, 0);
    EXPECT_FLOAT_EQ(g_fFactorHop, 1.0f);
    EXPECT_FLOAT_EQ(g_fFactorStep, 1.0f);
    EXPECT_FLOAT_EQ(g_fFactorJump, 1.0f);
    // The mark stands under attempt 3, the one the tutorial starts with.
    EXPECT_GT(Mark(3), 10.0f);
    const PartidaData before = MiVPartida;
    RunUntil([] { return false; }, [] { return std::vector<int>{C}; }, 10);
    EXPECT_FALSE(running);
    EXPECT_EQ(next, fieldtest::Init_FieldTestReturn);
    EXPECT_EQ(MiVPartida.fMejor[kTriple], before.fMejor[kTriple]) << "the tutorial books nothing";
    EXPECT_FALSE(testsupport::FileExists("rep/rep00000.sav"));
}


TEST_F(JumpTicks, AnInitThatCannotBuildItsEventRefusesItAndLeavesNothingBehind) {
    // A long jump replay first, for the triple jump to refuse.
    Prepare({0, 1});
    ASSERT_TRUE(Launch(kLong));
    Jumper j;
    UntilLanded(j);
    RunUntil([] { return g_iIntento == 2; }, [&] { return j.Keys(); }, 100);
    ASSERT_TRUE(testsupport::FileExists("rep/rep00000.sav"));
    TearDown();
    SetUp();
    // Each row damages one thing the Init needs. The text in member is what the log must show
    // after "#! ", so a refusal for another reason does not pass.
    struct Row {
        int event;
        const char* member;
        std::function<void()> before;    // files of the test folder, before the kit is linked
        std::function<void()> prepared;  // the game block, after PonPrueba
    } rows[] = {
        {11, "InitDisco: discot.o3d",
         [] { fieldtest::RewriteArchive("disco.dat", "", {{"DISCOT.O3D", datakit::Animation(300, datakit::DiscusPose)}}); },
         nullptr},
        {9, "InitPeso: MANOD",
         [] {
             // The body model gets the head as its single part, so the lookup of the hand MANOD
             // has to fail.
             datakit::StaticPart head{"CABEZA", {}, {0, 150, 0}};
             head.mesh.Box({-10, -10, -10}, {10, 10, 10}, {0, 0, 1, 1});
             fixtures::PackWriter body;
             body.Add("ALTA.O3D", datakit::StaticModel({head}, {"skin1.bmp"}), true);
             std::remove("nohand.dat");
             ASSERT_TRUE(body.Save("nohand.dat"));
         },
         [] { std::strcpy(g_pJugadores[0]->szModelo, "nohand.dat"); }},
        {5, "InitSaltoL: szModelo/szPiel", nullptr, [] { std::strcpy(g_pJugadores[0]->szModelo, "..\\x.dat"); }},
        {5, "InitSaltoL: LEN_JUMP",
         [] {
             // Only LEN_JUMP is out of range; the other values are filled in so that the refusal
             // can be pinned on that one entry.
             const std::string basics =
                 "[BASE]\r\nLEN_JUMP=-1\r\nANG_INIT=0.3491\r\nANG_VELOCIDAD=0.06\r\nVEL_VELOCIMETRO=0.35\r\n"
                 "MAX_FUERZA_TIOS=1.7\r\nMAX_FUERZA_TIAS=1.45\r\n";
             fieldtest::RewriteArchive("longjump.dat", "",
                                       {{"BASICOS.INI", std::vector<uint8_t>(basics.begin(), basics.end())}});
         },
         nullptr},
        {6, "InitTripSaltoL: ciclo.o3d",
         [] {
             // The cycle is a well formed animation but has 12 frames, so the length check must
             // refuse it and not the reader.
             fieldtest::RewriteArchive("trilong.dat", "",
                                       {{"CICLO.O3D", datakit::Animation(12, [](int f) { return datakit::JumpPose(true, f); })}});
         },
         nullptr},
        {6, "InitTripSaltoL: replay", nullptr, [] {
             // Number 0 is the long jump replay written at the start of this test. Asking the
             // triple for it must fail on the event stored in the header.
             g_bRepeticion = 1;
             g_iRepeticion = 0;
             g_iModoJuego = 7;
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.member);
        if (r.before) r.before();
        Prepare({});
        const float best = MiVPartida.fMejor[r.event];
        // Launch succeeds even though the Init refuses: the refusal shows in the log and the
        // globals, not in the result. The competitors are assigned first because the rows write
        // through g_pJugadores[0].
        ASSERT_TRUE(Launch(r.event, [&] {
            Event_AssignCompetitors();
            if (r.prepared) r.prepared();
        }));
        bool logged = false;
        for (const std::string& l : log) logged |= l.find(std::string("#! ") + r.member) != std::string::npos;
        EXPECT_TRUE(logged);
        // From here on the checks ask for a full clean-up: no jump loop installed, the shared
        // pointers null and the render list empty, although the rows fail at different depths of
        // the build.
        EXPECT_NE(g_pfnLoop, LoopSaltoL);
        EXPECT_NE(g_pfnLoop, LoopTripSaltoL);
        EXPECT_EQ(g_pAtletaAnims, nullptr);
        EXPECT_EQ(g_pJuezAnims, nullptr);
        EXPECT_EQ(g_pPackSalto, nullptr);
        EXPECT_EQ(g_pPackCeldas, nullptr);
        EXPECT_EQ(g_pRadar, nullptr);
        EXPECT_EQ(g_RenderList3D.ObjectCount(), 0);
        RunUntil([] { return false; }, nullptr, 200);
        EXPECT_EQ(next, fieldtest::Init_FieldTestReturn) << "the launching screen again";
        EXPECT_EQ(MiVPartida.fMejor[r.event], best);
        TearDown();
        SetUp();
        // Removed after the set-up so that one row's altered archive does not reach the next.
        // Names the row did not create are simply not found, and that result is ignored.
        for (const char* own : {"disco.dat", "longjump.dat", "trilong.dat", "nohand.dat"}) std::remove(own);
    }
}

TEST_F(JumpTicks, AJitteredFrameTimeChangesNoMarkAndEscapeLeavesFromAnyState) {
    float steady[2];
    for (int pass = 0; pass < 2; ++pass) {
        Prepare({});
        // The first pass runs with even frame times, the second with a jitter of 15. Both throws
        // use the same keys, so a difference in the mark can come only from the timing.
        jitter = pass * 15;
        ASSERT_TRUE(Launch(11));
        struct {
            bool flip = false;
            std::vector<int> Keys() {
                flip = !flip;
                const int frame = g_pAtleta->GetFrame();
                if (g_iEstadoDisco == 3 && g_fFuerza < g_fMaxFuerza) return {flip ? C : B};
                // V is held for the 12 frames from 293 to 304. Tying it to the frame and not to a
                // tick count keeps the input equal in both passes.
                if (g_iEstadoDisco == 4 && frame >= 293 && frame < 305) return {V};
                return {};
            }
        } thrower;
        RunUntil([] { return g_iEstadoDisco == 6; }, [&] { return thrower.Keys(); }, 1500);
        steady[pass] = Mark(1);
        if (pass == 1) {
            EXPECT_GT(steady[0], 60.0f);
            EXPECT_FLOAT_EQ(steady[1], steady[0]);
        }
        // Escape must end the loop in that very tick, and the animations must already be released
        // when it returns.
        EXPECT_FALSE(Tick({kEscape}));
        EXPECT_EQ(g_bSalirPrueba, 1);
        EXPECT_EQ(g_pAtletaAnims, nullptr);
        TearDown();
        SetUp();
    }
    for (int event : {kLong, kTriple}) {
        // One state before the run, one during it and one in the air, so the clean-up is tried
        // from three different points of an attempt.
        for (int state : {2, 6, 8}) {
            SCOPED_TRACE(event * 100 + state);
            Prepare({});
            jitter = 15;
            ASSERT_TRUE(Launch(event));
            Jumper j;
            j.triple = event == kTriple;
            RunUntil([&] { return g_iEstadoSalto == state; }, [&] { return j.Keys(); }, 900);
            ASSERT_EQ(g_iEstadoSalto, state);
            EXPECT_FALSE(Tick({kEscape}));
            EXPECT_EQ(next, fieldtest::Init_FieldTestReturn);
            EXPECT_EQ(g_pPackSalto, nullptr);
            TearDown();
            SetUp();
        }
    }
}

}  // namespace
