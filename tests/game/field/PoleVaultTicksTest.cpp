// The pole vault played tick by tick on the sample data kit, nothing drawn:
// clears, failed runs and missed swings with their marks and falling bars,
// the recording's room for the vault, replays, refused Inits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/PoleVault.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/results/Results.h"
#include "game/framework/services/venue/GameBlock.h"
#include "game/framework/services/venue/Venue.h"
#include "tests/game/field/FieldTicks.h"
#include "tests/support/TestSupport.h"
#include "tools/datakit/KitHeights.h"

namespace {

// Key codes: D raises the bar and G lowers it during the selection. B also confirms the height,
// and later builds power in turn with C.
constexpr int D = 32, G = 34, C = 46, B = 48, V = 47;

// A vaulter: the bar to `height` then B, C/B in turn up to a share of the
// maximum power, V held for `angle` ticks from frame 382, C to go on.
struct Vaulter {
    // In the unit of the bar's y, so 400 becomes a mark of 4.00. With 0 the proposed height is
    // taken as it stands.
    float height = 0;
    float power = 1.0f;
    int angle = 14;
    // Ticks V has been down in this attempt. It is cleared in state 2 once the selection is over,
    // so one vaulter can serve several attempts.
    int held = 0;
    bool flip = false;
    // The bar height seen on the previous call of the selection, or -1 outside it.
    float last = -1;

    std::vector<int> Keys() {
        flip = !flip;
        const int state = g_iEstadoPertiga;
        if (state == 2 && g_Pertiga.selecting) {
            const float h = g_afBarHeights[g_iIntento - 1];
            // The height did not change since the last call, so another press would not help and B
            // confirms what is there. Without this, a wish beyond the range of the bar would press
            // D until the limit runs out.
            const bool stuck = h == last;
            last = h;
            if (height > 0 && h < height && !stuck) return {D};
            if (height > 0 && h > height && !stuck) return {G};
            return {B};
        }
        last = -1;
        if (state == 2) held = 0;
        // Pumping ends at frame 345 at the latest, even if the wanted power has not been reached
        // by then.
        if ((state == 3 || state == 4) && g_pAtleta->GetFrame() < 345 && g_fFuerza < power * g_fMaxFuerza)
            return {flip ? C : B};
        // V starts at frame 382 and is counted in ticks, so angle 14 means 14 calls from there on.
        // With angle 0 the condition cannot hold and the swing goes unused.
        if ((state == 5 || state == 6) && g_pAtleta->GetFrame() >= 382 && held < angle) {
            ++held;
            return {V};
        }
        if (state == 7 && flip) return {C};
        return {};
    }
};

class PoleVaultTicks : public fieldtest::FieldTicks {
protected:
    // Stops in state 7, while the mark, the bar and the athlete's last frame can still be checked.
    // The vaulter is passed by reference, so its counters carry on into later calls.
    void VaultUntilOver(Vaulter& v) {
        RunUntil([] { return g_iEstadoPertiga == 7; }, [&] { return v.Keys(); }, 2000);
        ASSERT_TRUE(running);
        ASSERT_EQ(g_iEstadoPertiga, 7);
    }
    // Plays on until the attempt number changes or play is paused. It works on a copy, which
    // leaves the caller's counters untouched.
    void PlayAttempt(Vaulter v) {
        const int attempt = g_iIntento;
        RunUntil([&] { return g_iIntento != attempt || !g_bEnJuego; }, [&] { return v.Keys(); }, 2000);
    }
    float Mark(int attempt) const { return MiVPartida.e[0].fIntento[attempt - 1]; }
};

TEST_F(PoleVaultTicks, WomenClearAFailedRunEndsAt471AndAMissedSwingDropsTheBarTo110) {
    fieldtest::TickOptions women;
    women.sex = 1;
    Prepare(women);
    ASSERT_TRUE(Launch(kPertiga));
    EXPECT_EQ(g_iModoCamara1, 58) << "selecting";
    ASSERT_TRUE(Tick());  // the attempt starts: the bar at the proposal
    // The middle of the bar and a point 225 to either side of it, so a camera that shows only part
    // of the bar fails.
    for (float along : {-225.0f, 0.0f, 225.0f})
        EXPECT_TRUE(fieldtest::InCameraView(58, datakit::kPertigaListonX, g_pListonP->m_fPos[1],
                                            datakit::kPertigaListonZ + along))
            << "the selection's camera shows the bar at " << along;
    Vaulter clear;
    clear.height = 400;
    VaultUntilOver(clear);
    EXPECT_EQ(g_bFalta, 0) << "reached " << g_Pertiga.reached;
    EXPECT_FLOAT_EQ(Mark(1), 4.00f);
    EXPECT_EQ(g_pAtleta->GetFrame(), 500);
    EXPECT_EQ(g_pPertigaActual, g_apPertigas[2]) << "the planted pole";
    // The attempt was left in state 7; this goes on to the second one.
    PlayAttempt(clear);

    // Power 0: a woman reaches 300, below the bar: the failed run.
    Vaulter weak;
    // No height is asked for, so the proposed bar of 400 is accepted. A reach of 300 then lies 100
    // below it.
    weak.power = 0.0f;
    int failedAt = -1;
    RunUntil([] { return g_iEstadoPertiga == 7; },
             [&] {
                 // The key callback runs before each tick and notes the frame at which state 9 is
                 // first seen. Waiting for state 7 alone would lose that frame, as the failed run
                 // plays on to 471.
                 if (failedAt < 0 && g_iEstadoPertiga == 9) failedAt = g_pAtleta->GetFrame();
                 return weak.Keys();
             },
             2000);
    ASSERT_EQ(g_iEstadoPertiga, 7);
    EXPECT_FLOAT_EQ(g_Pertiga.reached, 300.0f);
    EXPECT_EQ(failedAt, 346) << "from the take-off's frame on";
    EXPECT_EQ(g_pAtleta->m_iAnim, 2);
    EXPECT_EQ(g_pAtleta->GetFrame(), 471);
    EXPECT_EQ(g_pColchon2->m_bVisible, 1);
    EXPECT_EQ(Mark(2), 0.0f);
    EXPECT_STREQ(g_szIntento2, "Foul");
    // In a failed run the bar must stay at 400. This is the contrast to the missed swing further
    // down, where it ends at 110.
    EXPECT_FLOAT_EQ(g_pListonP->m_fPos[1], 400.0f) << "no knock test in a failed run";
    PlayAttempt(weak);

    // The angle never used: the vault fails at 393 and the bar falls to 110.
    Vaulter still;
    still.angle = 0;
    int failFrame = -1;
    RunUntil([] { return g_iEstadoPertiga == 7; },
             [&] {
                 // The flag is looked at from state 5 on and only its first appearance is kept, so
                 // the frame belongs to the moment of the failure and not to its end.
                 if (failFrame < 0 && g_iEstadoPertiga >= 5 && g_bFalta) failFrame = g_pAtleta->GetFrame();
                 return still.Keys();
             },
             2000);
    ASSERT_EQ(g_iEstadoPertiga, 7);
    EXPECT_EQ(failFrame, 394) << "seen the tick after frame 393";
    EXPECT_FLOAT_EQ(g_pListonP->m_fPos[1], 110.0f);
    EXPECT_EQ(Mark(3), 0.0f);
    PlayAttempt(still);
    // The third attempt was the last, so the event leaves its loop, and the best mark is still the
    // 4.00 of the first attempt.
    EXPECT_FALSE(running);
    EXPECT_EQ(next, Init_ResSaltos);
    EXPECT_FLOAT_EQ(MiVPartida.fMejor[kPertiga], 4.00f);
}

TEST_F(PoleVaultTicks, PerfectTimingClearsAtMostFiveAboveTheRecord) {
    Prepare({});
    ASSERT_TRUE(Launch(kPertiga));
    Vaulter best;
    // 598 lies between the record of 595 and the upper limit of 600 checked below, so the vault
    // needs near perfect power and timing to clear it.
    best.height = 598;
    VaultUntilOver(best);
    EXPECT_EQ(g_bFalta, 0) << "reached " << g_Pertiga.reached;
    EXPECT_FLOAT_EQ(Mark(1), 5.98f);
    EXPECT_LE(g_Pertiga.reached, 595.0f + 5.0f);
}

TEST_F(PoleVaultTicks, ALongSelectionLeavesTheVaultRoomInTheRecording) {
    Prepare({});
    ASSERT_TRUE(Launch(kPertiga));
    Tick();  // state 0 -> 2, recording from the attempt start
    // The recording index is moved forward by hand, with 400 frames left, in place of playing a
    // long selection tick by tick.
    g_iCuadroRepe = kPertigaReplayFrames - 400;  // as after two minutes of choosing
    Tick({B});
    EXPECT_EQ(g_Pertiga.selecting, 0);
    // Confirming the height starts the recording again near 0, so the time spent choosing takes no
    // room from the vault.
    EXPECT_LE(g_iCuadroRepe, 2);
    Vaulter v;
    VaultUntilOver(v);
    EXPECT_LT(g_iCuadroRepe, kPertigaReplayFrames - 1) << "the vault was not squeezed into the last frame";
}

TEST_F(PoleVaultTicks, ARecordReplaysFromFrameOneAndDamagedFieldsKeepWhatIsShown) {
    Prepare({0, 1});
    // A record of 4.50 is low enough for the bar at 480 to break it and start the replay.
    ASSERT_TRUE(Launch(kPertiga, [] { g_afHWRec[kPertiga] = 4.50f; }));
    Vaulter v;
    v.height = 480;
    VaultUntilOver(v);
    RunUntil([] { return g_bEnJuego == 0; }, [&] { return v.Keys(); }, 100);
    ASSERT_EQ(g_bEnJuego, 0);
    EXPECT_EQ(g_iCuadroRepe, 1);
    const std::vector<uint8_t> file = testsupport::ReadFile("rep/rep00000.sav");
    EXPECT_EQ(file.size(), 28396u + static_cast<size_t>(g_iCntFrame) * sizeof(PertigaFrame));
    // A copy is needed because recording writes into the same array that is being replayed;
    // without it each frame would be compared with itself.
    std::vector<PertigaFrame> recorded(g_aReplayPertiga, g_aReplayPertiga + g_iCntFrame);
    for (int i = 0; i < g_iCntFrame; ++i) {
        pertiga_AplicaCuadro(i);
        pertiga_GrabaCuadro(i);
        ASSERT_EQ(std::memcmp(&recorded[i], &g_aReplayPertiga[i], sizeof(PertigaFrame)), 0) << "frame " << i;
    }
    // The bytes pin the size, field order and padding of PertigaFrame. Replay files store these
    // structs as they lie in memory, so a moved field would make existing files unreadable.
    const uint8_t golden[60] = {0,    0, 0x90, 1, 0, 0, 0x7a, 0xc5, 0, 0, 0x16, 0x44, 0, 0, 0x99, 0x45,
                                0,    0, 0x80, 0x3f, 6, 0, 0, 0, 35, 0, 0, 0, 0, 0, 0x16, 0x44,
                                2,    0, 0, 0, 0, 0, 0x90, 1, 0, 0, 0x60, 0xc5, 0, 0, 0xa0, 0x40,
                                0,    0, 0x99, 0x45, 0, 0, 0x20, 0x41, 0, 0, 0, 0};
    PertigaFrame good{0, 400, -4000.0f, 600.0f, 4896.0f, 1.0f, 6, 35, 600.0f, 2, 0, 400, -3584.0f, 5.0f, 4896.0f, 10.0f, 0};
    EXPECT_EQ(std::memcmp(&good, golden, sizeof golden), 0);
    // The good frame is applied first to give the scene known values. Whatever the damaged frame
    // fails to replace can then be recognised afterwards.
    g_aReplayPertiga[3] = good;
    pertiga_AplicaCuadro(3);
    const float nan = std::nanf("");
    // Not-a-number in the positions, an animation and a camera out of range and a pole index of 4,
    // one past the four poles. Each of these must be ignored by itself, without stopping the
    // frame.
    g_aReplayPertiga[4] = PertigaFrame{5, 401, nan, nan, nan, nan, 42, 999, nan, 4, 3, 401, nan, 0, 0, nan, 2};
    pertiga_AplicaCuadro(4);
    EXPECT_EQ(g_pPertigaActual, g_apPertigas[2]) << "a pole outside 0-3 keeps the shown one";
    EXPECT_FLOAT_EQ(g_pAtleta->m_fPos[0], -4000.0f);
    EXPECT_FLOAT_EQ(g_pAtleta->m_fRot[0], 1.0f);
    EXPECT_EQ(g_iModoCamara1, 35);
    EXPECT_FLOAT_EQ(g_pListonP->m_fPos[1], 600.0f);
    EXPECT_FLOAT_EQ(g_pPertigaActual->m_fPos[0], -3584.0f);
    EXPECT_EQ(g_pColchon1->m_bVisible, 1);
}

TEST_F(PoleVaultTicks, AnInitThatCannotBuildTheEventRefusesItAndLeavesNothingBehind) {
    struct Row {
        const char* member;
        std::function<void()> before;
    } rows[] = {
        {"animatio.o3d",
         [] {
             // The animation can be read but has 500 frames, so the length is what gets it
             // refused. The other rows take a member out of the archive instead.
             fieldtest::RewriteArchive("pertiga.dat", "",
                                       {{"ANIMATIO.O3D", datakit::Animation(500, [](int f) {
                                             return datakit::PertigaPose(0, f);
                                         })}});
         }},
        {"anitioma.o3d", [] { fieldtest::RewriteArchive("pertiga.dat", "anitioma.o3d", {}); }},
        {"error.o3d", [] { fieldtest::RewriteArchive("pertiga.dat", "error.o3d", {}); }},
        {"colchon2.o3d", [] { fieldtest::RewriteArchive("pertiga.dat", "colchon2.o3d", {}); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.member);
        // The archive has to be altered before Prepare, so that the launch finds the damaged one.
        r.before();
        Prepare({});
        ASSERT_TRUE(Launch(kPertiga, [] { Event_AssignCompetitors(); }));
        bool logged = false;
        // The member's name must stand right after the prefix, so a row passes only if its own
        // member caused the refusal.
        for (const std::string& l : log) logged |= l.find(std::string("#! Initpertiga: ") + r.member) != std::string::npos;
        EXPECT_TRUE(logged);
        EXPECT_NE(g_pfnLoop, Looppertiga);
        EXPECT_EQ(g_pAtletaAnims, nullptr);
        EXPECT_EQ(g_pPackPertiga, nullptr);
        EXPECT_EQ(g_RenderList3D.ObjectCount(), 0);
        // The refused event still has to lead back to the launching screen, which takes some
        // ticks.
        RunUntil([] { return false; }, nullptr, 200);
        EXPECT_EQ(next, fieldtest::Init_FieldTestReturn);
        TearDown();
        SetUp();
        // Deleted so that the damaged archive does not reach the next row.
        std::remove("pertiga.dat");
    }
}

TEST_F(PoleVaultTicks, WithTheKeysOnlyTheAngleKeyCountsAsUsingTheAngleInTheSwing) {
    Prepare({});  // CONTROL 1: the angle key is V, B is a power key
    ASSERT_TRUE(Launch(kPertiga));
    Vaulter noAngle;
    // The vaulter itself presses no angle key, so B is the only key down during the swing.
    noAngle.angle = 0;
    int failFrame = -1;
    RunUntil([] { return g_iEstadoPertiga == 7; },
             [&] {
                 if (failFrame < 0 && g_iEstadoPertiga >= 5 && g_bFalta) failFrame = g_pAtleta->GetFrame();
                 std::vector<int> keys = noAngle.Keys();
                 // Added for state 5 alone. The vaulter returns no keys there with angle 0, so
                 // nothing else mixes with B.
                 if (g_iEstadoPertiga == 5) keys.push_back(B);  // B held through the swing
                 return keys;
             },
             2000);
    ASSERT_EQ(g_iEstadoPertiga, 7);
    EXPECT_EQ(g_bAnguloUsado, 0) << "B is no angle key";
    // The same frame as in the missed swing without any key: holding B must neither save the vault
    // nor shift the moment it fails.
    EXPECT_EQ(failFrame, 394) << "the unused angle fails the vault at frame 393";
    EXPECT_EQ(Mark(1), 0.0f);
}

}  // namespace
