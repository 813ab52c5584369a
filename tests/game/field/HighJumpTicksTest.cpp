// The high jump played tick by tick on the sample data kit, nothing drawn:
// clears, low take-offs and knocks with their marks, the selection, the
// record replay, the tutorial's computer jump, refused Inits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/app/Q7Globals.h"
#include "game/framework/services/venue/GameBlock.h"
#include "game/framework/services/venue/Venue.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/HeightEvent.h"
#include "game/events/field/HighJump.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/results/Results.h"
#include "game/framework/screens/Tutorial.h"
#include "tests/game/field/FieldTicks.h"
#include "tests/support/TestSupport.h"
#include "tools/datakit/KitHeights.h"
#include "tools/fixtures/PackWriter.h"

namespace {

// PC keyboard scan codes, the form in which Tick() and RunUntil() take the keys held down for a
// tick.
constexpr int D = 32, G = 34, C = 46, B = 48, V = 47;

// A player: raises or lowers the bar to `height` then confirms with B, mashes
// C/B up to a share of the maximum power, holds V (the arch) for `arch`
// ticks from the take-off, and presses C to go on.
struct Jumper {
    float height = 0;  // 0: confirm the proposal
    // Share of g_fMaxFuerza at which the mashing stops. 0 presses no power key, since g_fFuerza <
    // 0 does not hold for an athlete who has built up nothing.
    float power = 1.0f;
    int arch = 20;
    // Ticks V has been down in this attempt, counted against `arch`.
    int held = 0;
    bool flip = false;
    // The bar's height on the previous selection tick; -1 matches no real height, so a first tick
    // is not taken for a stuck bar.
    float last = -1;

    // Gives the keys for one tick and moves the player's own counters on, so it has to be called
    // once per tick and in order. The choice rests on the game's state, not on a script of ticks,
    // so a longer run-up or selection does not put the player out of step.
    std::vector<int> Keys() {
        flip = !flip;
        const int state = g_iEstadoAltura;
        if (state == 2 && g_Altura.selecting) {
            // Toward the height while it moves, then the confirm.
            const float h = g_afBarHeights[g_iIntento - 1];
            // A bar that did not move since the last tick has met a limit, so B confirms it there
            // instead of pressing on until the tick limit. A target of 200 over a floor of 220
            // presses G once, sees 220 again and confirms 220.
            const bool stuck = h == last;
            last = h;
            // The target has to be a height the bar's steps land on exactly. Were it stepped over,
            // D and G would take turns, the bar would keep moving and `stuck` would not end the
            // selection.
            if (height > 0 && h < height && !stuck) return {D};
            if (height > 0 && h > height && !stuck) return {G};
            return {B};
        }
        // Forgotten outside the selection: the next attempt may propose the very height just
        // confirmed, and an old value would make its first tick look stuck.
        last = -1;
        // State 2 lasts past the confirmation, so clearing the count here gives the same Jumper a
        // full arch in its next attempt.
        if (state == 2) held = 0;
        // The keys take turns because one held key builds little power, which the held-key run in
        // PerfectTimingClearsJustAboveTheRecordAndHoldingTheKeyStaysLow checks.
        if ((state == 3 || state == 4) && g_fFuerza < power * g_fMaxFuerza) return {flip ? C : B};
        if (state == 6 && g_pAtleta->GetFrame() >= 357 && held < arch) {
            ++held;
            return {V};
        }
        // C goes down on every other tick, so the game sees it released between presses.
        if (state == 7 && flip) return {C};
        return {};
    }
};

class HighJumpTicks : public fieldtest::FieldTicks {
protected:
    // Plays the current attempt up to its end (state 7).
    void JumpUntilOver(Jumper& j) {
        // The third argument is a limit in ticks. RunUntil can therefore come back without state
        // 7, and the two asserts tell a finished jump from a run that ended or stalled.
        RunUntil([] { return g_iEstadoAltura == 7; }, [&] { return j.Keys(); }, 1500);
        ASSERT_TRUE(running);
        ASSERT_EQ(g_iEstadoAltura, 7);
    }
    // Takes the player by value, so the caller's counters stay as they were. It can start in
    // mid-attempt: after JumpUntilOver it just presses C until the attempt number changes or play
    // stops for a replay or the hand-over.
    void PlayAttempt(Jumper j) {
        const int attempt = g_iIntento;
        RunUntil([&] { return g_iIntento != attempt || !g_bEnJuego; }, [&] { return j.Keys(); }, 1500);
    }
    // Attempts count from 1 and the stored marks from 0; competitor 0 is the player. Marks are in
    // metres, bar heights in centimetres.
    float Mark(int attempt) const { return MiVPartida.e[0].fIntento[attempt - 1]; }
};

TEST_F(HighJumpTicks, AClearALowTakeOffAndAKnockScoreTheirMarksAndTheKnockedBarFallsTo68) {
    Prepare({});
    ASSERT_TRUE(Launch(kAltura));
    EXPECT_EQ(g_iModoCamara1, 57) << "selecting";
    ASSERT_TRUE(Tick());  // the attempt starts: the bar at the proposal
    // The bar's middle and a point 200 to either side of it, so a camera that shows just one end
    // fails.
    for (float along : {-200.0f, 0.0f, 200.0f})
        EXPECT_TRUE(fieldtest::InCameraView(57, datakit::kAlturaListonX, g_pListonAltura->m_fPos[1],
                                            datakit::kAlturaListonZ + along))
            << "the selection's camera shows the bar at " << along;
    Jumper clear;
    clear.height = 220;
    JumpUntilOver(clear);
    EXPECT_EQ(g_bFalta, 0);
    // Height follows from power alone: reaching 220 takes 220 / 280 - 0.6, about 0.186 of power.
    EXPECT_NEAR(g_Altura.reached, (g_fFuerza + 0.6f) * 280.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Mark(1), 2.20f);
    EXPECT_STREQ(g_szIntento1, "2.20m");
    EXPECT_EQ(g_pBmpCelda1->m_pImage, g_pImgValido);
    EXPECT_FLOAT_EQ(g_pListonAltura->m_fPos[1], 220.0f) << "a cleared bar stays";
    PlayAttempt(clear);

    // Attempt 2 cannot go below 220; with power 0 the athlete reaches 168.
    Jumper low;
    // Below the floor on purpose: the Jumper finds the bar stuck and confirms it where it is.
    low.height = 200;
    low.power = 0.0f;
    JumpUntilOver(low);
    EXPECT_FLOAT_EQ(g_afBarHeights[1], 220.0f) << "the floor is the last confirmed height";
    // With no power the formula leaves (0 + 0.6) * 280 = 168, well under the bar at 220.
    EXPECT_FLOAT_EQ(g_Altura.reached, 168.0f);
    EXPECT_EQ(g_bFalta, 1);
    EXPECT_EQ(Mark(2), 0.0f);
    EXPECT_STREQ(g_szIntento2, "Foul");
    EXPECT_EQ(g_pBmpCelda2->m_pImage, g_pImgInvalido);
    PlayAttempt(low);

    // Attempt 3 without the arch: the legs knock the bar, which falls by 8 a
    // tick; the attempt waits at frame 424 until it is down at 68.
    Jumper knock;
    knock.height = 225;
    // With 0 the test `held < arch` fails from the start and V is not pressed at all.
    knock.arch = 0;
    std::vector<float> fall;
    RunUntil([] { return g_iEstadoAltura == 7; },
             [&] {
                 // Sampled while the keys are chosen, so the list holds one height for each tick
                 // of the fall.
                 if (g_iEstadoAltura == 6 && g_Altura.barFalling) fall.push_back(g_pListonAltura->m_fPos[1]);
                 return knock.Keys();
             },
             1500);
    ASSERT_EQ(g_iEstadoAltura, 7);
    // Has to be fatal: the next check indexes the list, which stays empty if the bar did not fall.
    ASSERT_GE(fall.size(), 3u);
    EXPECT_FLOAT_EQ(fall[0] - fall[1], 8.0f);
    // From 225 down to 68 is 157, which is no multiple of 8, so the last step is cut short to stop
    // exactly at 68.
    EXPECT_FLOAT_EQ(g_pListonAltura->m_fPos[1], 68.0f);
    EXPECT_EQ(g_pAtleta->GetFrame(), 424);
    EXPECT_EQ(Mark(3), 0.0f);
    PlayAttempt(knock);
    EXPECT_FALSE(running);
    EXPECT_EQ(next, Init_ResSaltos);
    // The best of 2.20, 0 and 0: the two fouls leave the first mark standing.
    EXPECT_FLOAT_EQ(MiVPartida.fMejor[kAltura], 2.20f);
    EXPECT_EQ(g_pAtletaAnims, nullptr) << "the End freed the library";
}

TEST_F(HighJumpTicks, PerfectTimingClearsJustAboveTheRecordAndHoldingTheKeyStaysLow) {
    // Full power reaches at most 4.5 cm above the record (2.38 m, 2.04 m);
    // a perfect run-up clears 2 cm above it, the women's shorter figure too
    // (its heels once came down through every bar from 1.80 up).
    // A bar well below the record is cleared all the more.
    for (int sex = 0; sex < 2; ++sex)
        for (float above : {2.0f, -24.0f}) {
            // Gives bars of 240 and 214 for the men, 206 and 180 for the women.
            const float record = sex ? 204.0f : 238.0f, bar = record + above;
            SCOPED_TRACE(bar);
            Prepare({sex});
            ASSERT_TRUE(Launch(kAltura));
            // Bounds the power setting itself: at most 242.5 / 280 - 0.6, about 0.266, for the men
            // and 208.5 / 280 - 0.6, about 0.145, for the women.
            EXPECT_LE((g_fMaxFuerza + 0.6f) * 280.0f, record + 4.5f) << "the most any power reaches";
            Jumper best;
            best.height = bar;
            JumpUntilOver(best);
            EXPECT_EQ(g_bFalta, 0) << "reached " << g_Altura.reached;
            EXPECT_FLOAT_EQ(Mark(1), bar * 0.01f);
            // A fresh fixture for the next round. The calls come as TearDown then SetUp because
            // the framework has already run one SetUp and will run the last TearDown itself.
            TearDown();
            SetUp();
        }

    // A power key held through the run-up instead of the two in turn.
    Prepare({});
    ASSERT_TRUE(Launch(kAltura));
    float power = 0.0f;
    RunUntil([] { return g_iEstadoAltura == 6; },
             [&] {
                 // Copied on each tick up to state 6, so what remains is the power at the end of
                 // the run-up.
                 power = g_fFuerza;
                 // B is needed first to confirm the bar; from then on C stays down without a
                 // release.
                 return std::vector<int>{g_Altura.selecting ? B : C};
             },
             1500);
    ASSERT_EQ(g_iEstadoAltura, 6);
    EXPECT_LT(power, 0.4f * g_fMaxFuerza);
}

// With the mouse and the gauge: the bar raised with the mouse and confirmed
// with Ctrl, Shift only while the needle is in the arc, Ctrl to arch.
TEST_F(HighJumpTicks, TheMouseAndTheGaugeClearRisingBars) {
    // Scan codes again: left Shift and left Ctrl.
    constexpr int kShift = 42, kCtrl = 29;
    fieldtest::TickOptions gauge;
    gauge.control = 0;
    Prepare(gauge);
    ASSERT_TRUE(Launch(kAltura));
    // The heights have to rise, since a confirmed bar is the floor of the next attempt and this
    // player moves it up only. The last one is 2 cm above the men's record of 238.
    for (float bar : {200.0f, 230.0f, 240.0f}) {
        SCOPED_TRACE(bar);
        int arched = 0;
        const int attempt = g_iIntento;
        RunUntil([] { return g_iEstadoAltura == 7; },
                 [&]() -> std::vector<int> {
                     // The movement stays in `input` until overwritten; without this reset the bar
                     // would go on rising after reaching its height.
                     input->mouse.dx = 0;
                     if (g_iEstadoAltura == 2 && g_Altura.selecting) {
                         if (g_afBarHeights[attempt - 1] < bar) {
                             input->mouse.dx = 60;
                             return {};
                         }
                         return {kCtrl};
                     }
                     // The pointer is tested first because the gauge may not exist yet on a tick
                     // of these states.
                     if ((g_iEstadoAltura == 3 || g_iEstadoAltura == 4) && g_pRadar && g_pRadar->InHitArc())
                         return {kShift};
                     if (g_iEstadoAltura == 6 && g_pAtleta->GetFrame() >= 357 && arched < 20) {
                         ++arched;
                         return {kCtrl};
                     }
                     return {};
                 },
                 1500);
        ASSERT_EQ(g_iEstadoAltura, 7);
        EXPECT_FLOAT_EQ(g_afBarHeights[attempt - 1], bar);
        EXPECT_EQ(g_bFalta, 0) << "reached " << g_Altura.reached;
        EXPECT_FLOAT_EQ(Mark(attempt), bar * 0.01f);
        // The third attempt has no successor to change g_iIntento, so the end of the run stops the
        // loop as well.
        RunUntil([&] { return g_iIntento != attempt || !running; }, [] { return std::vector<int>{C}; }, 10);
    }
}

TEST_F(HighJumpTicks, RivalsStayBelowTheRecordAndTheBarsFollowThemInCompetition) {
    for (int sex = 0; sex < 2; ++sex) {
        SCOPED_TRACE(sex);
        fieldtest::TickOptions o;
        o.sex = sex;
        o.competition = 1;
        Prepare(o);
        ASSERT_TRUE(Launch(kAltura));
        const float record = sex == 0 ? 2.38f : 2.04f;
        float best[8] = {};
        for (int c = 1; c < 8; ++c) {
            // Slot 0 is the player and stays 0; the rivals' best marks go in slots 1 to 7.
            for (float m : MiVPartida.e[c].fIntento) best[c] = std::max(best[c], m);
            EXPECT_LT(best[c], record) << c;
            EXPECT_GT(best[c], 0.85f * record) << c;
        }
        // Sorts the rivals alone, lowest first, so best[7] is the leader and best[5] the third.
        std::sort(best + 1, best + 8);
        // Each proposal is one centimetre above a rival: a leader at 2.30 puts the third attempt's
        // bar at 231, and the second and third rivals set those of attempts 2 and 1.
        EXPECT_NEAR(g_afBarHeights[2], best[7] * 100.0f + 1.0f, 0.01f);
        EXPECT_NEAR(g_afBarHeights[1], best[6] * 100.0f + 1.0f, 0.01f);
        EXPECT_NEAR(g_afBarHeights[0], best[5] * 100.0f + 1.0f, 0.01f);
        TearDown();
        SetUp();
    }
}

TEST_F(HighJumpTicks, AHeldConfirmTakesTheProposalAndWildProposalsStartAtALimit) {
    Prepare({});
    // NaN fails every ordered comparison, so a plain "too low, too high" check would let it
    // through; the selection has to start at 190 all the same.
    ASSERT_TRUE(Launch(kAltura, [] { g_afBarHeights[0] = std::nanf(""); }));
    Tick({B});  // state 0 -> 2
    EXPECT_STREQ(Height_PromptControls(), "D: UP   G: DOWN   HOLD B: CONFIRM") << "the keys under the prompt";
    // B is still down from the tick before, so this is a held key and not a new press.
    Tick({B});
    EXPECT_STREQ(Height_PromptControls(), "") << "the controls go with the prompt";
    EXPECT_EQ(g_Altura.selecting, 0) << "confirmed on the first selection tick";
    EXPECT_FLOAT_EQ(g_afBarHeights[0], 190.0f);
    EXPECT_FLOAT_EQ(g_afBarHeights[1], 190.0f) << "copied into the next attempt";
    EXPECT_STREQ(g_Altura.prompt, " ");
    EXPECT_EQ(g_bGrabando, 1) << "recording from the confirmation";
    EXPECT_STREQ(g_szIntento1, "1.90m");
}

TEST_F(HighJumpTicks, ARecordReplaysAtOnceFromFrameOneAndItsFramesReencodeAlike) {
    Prepare({0, 1});
    // Lowered from the real record so that a plain 2.20 m jump beats it.
    ASSERT_TRUE(Launch(kAltura, [] { g_afHWRec[kAltura] = 2.10f; }));
    Jumper j;
    j.height = 220;
    JumpUntilOver(j);
    RunUntil([] { return g_bEnJuego == 0; }, [&] { return j.Keys(); }, 100);
    ASSERT_EQ(g_bEnJuego, 0) << "the record replay starts at once";
    EXPECT_EQ(g_iCuadroRepe, 1);
    EXPECT_FLOAT_EQ(g_fRecordPrueba, 2.20f);
    const std::vector<uint8_t> file = testsupport::ReadFile("rep/rep00000.sav");
    ASSERT_GT(g_iCntFrame, 100);
    // A fixed part of 28396 bytes, then the recorded frames and nothing more. At 36 bytes a frame,
    // 100 frames would make 31996.
    EXPECT_EQ(file.size(), 28396u + static_cast<size_t>(g_iCntFrame) * sizeof(AlturaFrame));
    // Copied first, because altura_GrabaCuadro writes back into the same array the loop reads
    // from.
    std::vector<AlturaFrame> recorded(g_aReplayAltura, g_aReplayAltura + g_iCntFrame);
    for (int i = 0; i < g_iCntFrame; ++i) {
        // Round trip: the frame is put on the models, then recorded again from them. A field that
        // one of the two functions forgets comes back different.
        altura_AplicaCuadro(i);
        altura_GrabaCuadro(i);
        const AlturaFrame& a = recorded[i];
        const AlturaFrame& b = g_aReplayAltura[i];
        // Compared byte for byte, so a float off by its last bit fails too; the message prints the
        // fields to show which one.
        ASSERT_EQ(std::memcmp(&a, &b, sizeof(AlturaFrame)), 0)
            << "frame " << i << ": " << a.anim << "/" << b.anim << " " << a.frame << "/" << b.frame << " " << a.x << "/"
            << b.x << " " << a.y << "/" << b.y << " " << a.state << "/" << b.state << " " << a.camMode << "/"
            << b.camMode << " " << a.barY << "/" << b.barY << " " << a.matFrame << "/" << b.matFrame << " "
            << a.matShown << "/" << b.matShown;
    }
}

TEST_F(HighJumpTicks, TheTutorialsComputerClears200AndRecordsNothing) {
    Prepare({});
    // Makes the frame times uneven, so the caption check below would catch a pause measured in
    // frames.
    jitter = 12;
    ASSERT_TRUE(Launch(kAltura, [] { g_bTutorial = 1; }));
    EXPECT_EQ(g_iIntento, 3);
    EXPECT_EQ(g_bUseCpu, 1);
    EXPECT_EQ(g_Altura.selecting, 0);
    RunUntil([] { return g_bPausa != 0; }, nullptr, 10);
    ASSERT_NE(g_bPausa, 0) << "the first caption pauses";
    const int paused = RunUntil([] { return g_bPausa == 0; }, nullptr, 400);
    // The pause is counted in game ticks: with a tick of 20 ms, say, it would last 150, give or
    // take 2.
    EXPECT_NEAR(paused, 3000 / g_iTickMs, 2) << "3 s of ticks, whatever the frame time";
    RunUntil([] { return g_iEstadoAltura == 7; }, nullptr, 3000);
    ASSERT_EQ(g_iEstadoAltura, 7);
    EXPECT_FLOAT_EQ(g_pListonAltura->m_fPos[1], 200.0f);
    EXPECT_EQ(g_bFalta, 0);
    EXPECT_FLOAT_EQ(Mark(3), 2.00f);
    EXPECT_EQ(g_iCuadroRepe, 0) << "nothing recorded";
    // The condition is never met, so C gets up to 50 ticks to leave the tutorial.
    RunUntil([] { return false; }, [] { return std::vector<int>{C}; }, 50);
    EXPECT_FALSE(running);
    EXPECT_FALSE(testsupport::FileExists("rep/rep00000.sav"));
}

TEST_F(HighJumpTicks, AnInitThatCannotBuildTheEventRefusesItAndLeavesNothingBehind) {
    // A settings file without MAX_FUERZA_TIOS, the key its row expects to be named in the log.
    const std::string basics = "[BASE]\r\nANG_INIT=0\r\nANG_VELOCIDAD=0.12\r\nVEL_VELOCIMETRO=0.12\r\nMAX_FUERZA_TIAS=0.15\r\n";
    struct Row {
        // What the log has to name right after "#! Initaltura: "; the match is a prefix, so more
        // text may follow.
        const char* member;
        // Changes archives on disk, so it runs ahead of Prepare.
        std::function<void()> before;
        // Changes the game block inside Launch, once the competitors are assigned.
        std::function<void()> prepared;
    } rows[] = {
        {"altura.o3d",
         [] {
             // The member is present but its animation is built with 424 in place of the kit's
             // own; Init has to look inside it, not just find it.
             fieldtest::RewriteArchive("altura.dat", "",
                                       {{"ALTURA.O3D", datakit::Animation(424, [](int f) {
                                             return datakit::AlturaPose(false, f);
                                         })}});
         },
         nullptr},
        {"autoani.o3d", [] { fieldtest::RewriteArchive("altura.dat", "autoani.o3d", {}); }, nullptr},
        {"liston.o3d", [] { fieldtest::RewriteArchive("altura.dat", "liston.o3d", {}); }, nullptr},
        {"Colchani.o3d", [] { fieldtest::RewriteArchive("altura.dat", "Colchani.o3d", {}); }, nullptr},
        {"MAX_FUERZA_TIOS",
         [&] {
             fieldtest::RewriteArchive("altura.dat", "",
                                       {{"BASICOS.INI", std::vector<uint8_t>(basics.begin(), basics.end())}});
         },
         nullptr},
        {"TALOND",
         [] {
             // A body with head, hands and left heel but no TALOND, so the model loads and the
             // search for that one part fails.
             datakit::StaticPart parts[2] = {{"BASE", {}, {0, 90, 0}}, {"CABEZA", {}, {0, 150, 0}}};
             std::vector<datakit::StaticPart> body;
             for (auto& p : parts) {
                 p.mesh.Box({-10, -10, -10}, {10, 10, 10}, {0, 0, 1, 1});
                 body.push_back(p);
             }
             datakit::StaticPart hand{"MANOD", {}, {20, 100, 0}};
             hand.mesh.Box({-3, -3, -3}, {3, 3, 3}, {0, 0, 1, 1});
             body.push_back(hand);
             // One mesh serves three parts: push_back copies it, so renaming `hand` leaves the
             // parts already added alone.
             hand.name = "MANOI";
             body.push_back(hand);
             hand.name = "TALONI";
             body.push_back(hand);
             fixtures::PackWriter pack;
             pack.Add("ALTA.O3D", datakit::StaticModel(body, {"skin1.bmp"}), true);
             std::remove("noheel.dat");
             ASSERT_TRUE(pack.Save("noheel.dat"));
         },
         [] { std::strcpy(g_pJugadores[0]->szModelo, "noheel.dat"); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.member);
        if (r.before) r.before();
        Prepare({});
        ASSERT_TRUE(Launch(kAltura, [&] {
            // Comes before the row's own change, which writes through g_pJugadores[0] and needs
            // the player in place.
            Event_AssignCompetitors();
            if (r.prepared) r.prepared();
        }));
        bool logged = false;
        for (const std::string& l : log) logged |= l.find(std::string("#! Initaltura: ") + r.member) != std::string::npos;
        EXPECT_TRUE(logged);
        EXPECT_NE(g_pfnLoop, Loopaltura) << "the refusal screen runs";
        // These four show that a refusal halfway through frees what was already loaded, whichever
        // step failed.
        EXPECT_EQ(g_pAtletaAnims, nullptr);
        EXPECT_EQ(g_pPackAltura, nullptr);
        EXPECT_EQ(g_pRadar, nullptr);
        EXPECT_EQ(g_RenderList3D.ObjectCount(), 0);
        // No keys are sent, so the refusal screen has to go away by itself within 200 ticks.
        RunUntil([] { return false; }, nullptr, 200);
        EXPECT_EQ(next, fieldtest::Init_FieldTestReturn);
        TearDown();
        SetUp();
        // Clears this row's archives so that the next row does not build on them.
        for (const char* own : {"altura.dat", "noheel.dat"}) std::remove(own);
    }
}

TEST_F(HighJumpTicks, DamagedReplayFieldsKeepWhatTheModelsShowAndTheFileReplaysFromTheMenus) {
    Prepare({0, 1});
    ASSERT_TRUE(Launch(kAltura, [] { g_afHWRec[kAltura] = 2.10f; }));
    Jumper j;
    j.height = 215;
    JumpUntilOver(j);
    RunUntil([] { return g_bEnJuego == 0; }, [&] { return j.Keys(); }, 100);
    ASSERT_TRUE(testsupport::FileExists("rep/rep00000.sav"));
    // Kept across the restart to compare with the count the viewer reads back from the file.
    const int frames = g_iCntFrame;
    TearDown();
    SetUp();
    // From the replays screen: the viewer at frame 1 of the file's frames.
    Prepare({0, 1});
    ASSERT_TRUE(testsupport::FileExists("rep/rep00000.sav"));
    ASSERT_TRUE(Launch(kAltura, [] {
        // Asks for stored replay number 0, the rep00000.sav written above.
        g_bRepeticion = 1;
        g_iRepeticion = 0;
    }));
    EXPECT_EQ(g_bEnJuego, 0);
    EXPECT_EQ(g_iCuadroRepe, 1);
    EXPECT_EQ(g_iCntFrame, frames);
    // The stored bytes: anim, frame, x, z, y, state, camera, bar, mat frame, mat flag.
    AlturaFrame good{1, 200, 4000.0f, 893.6f, 95.0f, 6, 44, 215.0f, 12.0f, 1};
    // Fixes the layout of saved replays, low byte first: 4000.0f is 0x457A0000 and appears as 0,
    // 0, 0x7a, 0x45. Moving or resizing a field of AlturaFrame breaks this check before it breaks
    // old files.
    const uint8_t golden[36] = {1, 0, 200, 0, 0, 0, 0x7a, 0x45, 0x66, 0x66, 0x5f, 0x44, 0, 0, 0xbe, 0x42, 6, 0, 0, 0,
                                44, 0, 0, 0, 0, 0, 0x57, 0x43, 0, 0, 0x40, 0x41, 1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&good, golden, sizeof golden), 0);
    // Applied first to give the models known values; the damaged frame after it must leave those
    // in place.
    g_aReplayAltura[5] = good;
    altura_AplicaCuadro(5);
    const float nan = std::nanf("");
    // Animation, state, camera and mat flag out of range, and NaN or infinity for the positions,
    // the bar and the mat frame.
    g_aReplayAltura[6] = AlturaFrame{7, 210, nan, std::numeric_limits<float>::infinity(), nan, 99, 999, nan, nan, 3};
    altura_AplicaCuadro(6);
    EXPECT_EQ(g_pAtleta->m_iAnim, 1);
    EXPECT_FLOAT_EQ(g_pAtleta->m_fPos[0], 4000.0f);
    EXPECT_FLOAT_EQ(g_pAtleta->m_fPos[2], 893.6f);
    EXPECT_FLOAT_EQ(g_pAtleta->m_fPos[1], 95.0f);
    EXPECT_EQ(g_iEstadoAltura, 6);
    EXPECT_EQ(g_iModoCamara1, 44);
    EXPECT_FLOAT_EQ(g_pListonAltura->m_fPos[1], 215.0f);
    EXPECT_EQ(g_pColchonAni->m_bVisible, 1);
    EXPECT_EQ(g_pColchon->m_bVisible, 0);
    // The viewer goes on playing with the damaged frame still in its array.
    RunUntil([] { return false; }, nullptr, 20);
    EXPECT_TRUE(running);
}

}  // namespace

