// The hammer played tick by tick on the sample data kit, nothing drawn:
// the release by letting go in the sector, fouls and the cage, the podium,
// replays played back from their files, refused files and Inits.
#include <gtest/gtest.h>

#include <cstdio>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Q7Globals.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/Hammer.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/results/Results.h"
#include "tests/game/field/FieldTicks.h"
#include "tests/support/TestSupport.h"

namespace {

// Key codes as the tick functions take them: each tick gets a list of the keys held during it, and
// an empty list means nothing is held.
constexpr int C = 46, B = 48, V = 47, kEscape = 1;
constexpr int kHammer = 12;
// Size in bytes of a replay file's header. The 72-byte frames follow it, so a whole file measures
// kHead + count * 72.
constexpr size_t kHead = 28396;

// A player: alternate C and B through the turns up to a share of the
// maximum power, V held for `angleTicks` ticks ending the tick before
// `releaseAt` (0: never let go), C to go on once the board is up.
struct Thrower {
    float power = 1.0f;
    int releaseAt = 300;
    int angleTicks = 12;
    bool flip = false;

    // Called once a tick. The flip turns over on every call, pressed key or not, so C and B land
    // on alternate ticks, and a key held back on every second call reaches the game as separate
    // presses. The state and frame are read fresh each time, so one Thrower can serve a whole
    // attempt.
    std::vector<int> Keys() {
        const int state = g_iEstadoMartillo;
        flip = !flip;
        const int frame = g_pAtleta->GetFrame();
        if (state == 3 && g_fFuerza < power * g_fMaxFuerza) return {flip ? C : B};
        // With the defaults, V is down on frames 288 to 299 and up on frame 300, which is the
        // letting go. With releaseAt at 0 it stays down for as long as state 4 lasts.
        if (state == 4 && (releaseAt == 0 || (frame >= releaseAt - angleTicks && frame < releaseAt))) return {V};
        if (state == 6 && g_bResultadosVistos && flip) return {C};
        return {};
    }
};

class HammerTicks : public fieldtest::FieldTicks {
protected:
    // Stops at state 6 with the mark booked but the attempt still current, so g_iIntento and
    // Mark() can be checked before PlayAttempt moves on. The Thrower is taken by reference to
    // carry its flip over into later calls.
    void ThrowUntilMeasured(Thrower& t) {
        RunUntil([] { return g_iEstadoMartillo == 6; }, [&] { return t.Keys(); }, 900);
        ASSERT_TRUE(running);
        ASSERT_EQ(g_iEstadoMartillo, 6);
    }
    // Works from any point of an attempt: it ends once the attempt number changes or play stops,
    // which covers the last attempt and a replay that opens by itself.
    void PlayAttempt(Thrower t) {
        const int attempt = g_iIntento;
        RunUntil([&] { return g_iIntento != attempt || !g_bEnJuego; }, [&] { return t.Keys(); }, 1500);
    }
    // The cursor starts at x 320, so 120 to the right puts it on the viewer's leave button at x
    // 440. The second tick lets the mouse button up again.
    void LeaveViewer() {
        input->mouse.dx = 120;
        input->mouse.buttons = 1;
        Tick();
        input->mouse.buttons = 0;
        Tick();
    }
    // Attempts count from 1 and the array from 0. Entry 0 is the player.
    float Mark(int attempt) const { return MiVPartida.e[0].fIntento[attempt - 1]; }
    float Record() const { return g_iSexo == 0 ? 86.74f : 82.98f; }
};

TEST_F(HammerTicks, LettingGoFacingDownTheFieldThrowsJustBeyondTheRecord) {
    for (int sex = 0; sex < 2; ++sex) {
        SCOPED_TRACE(sex);
        Prepare({sex});
        ASSERT_TRUE(Launch(kHammer));
        Thrower perfect;
        ThrowUntilMeasured(perfect);
        EXPECT_EQ(g_bFalta, 0);
        // A quarter turn, pi / 2, is straight down the field. The tolerance is about three
        // degrees.
        EXPECT_NEAR(g_fDireccion, 1.5708f, 0.05f);
        EXPECT_FLOAT_EQ(g_fVelSalida, g_fMaxFuerza * 10.0f + 300.0f);
        std::printf("hammer sex %d: perfect %.3f of the record\n", sex, Mark(1) / Record());
        EXPECT_GE(Mark(1), 1.0f * Record());
        // For the men this allows 86.74 to about 88.04 m, so a perfect throw beats the record
        // without running far past it.
        EXPECT_LE(Mark(1), 1.015f * Record());
        PlayAttempt(perfect);
        Thrower weaker;
        weaker.power = 0.8f;
        weaker.releaseAt = 324;
        ThrowUntilMeasured(weaker);
        EXPECT_NEAR(Mark(2) / Record(), 0.72f, 0.04f);
        // Fixture rebuilt by hand so that the second sex starts from clean globals. The closing
        // SetUp pairs with the TearDown that gtest runs after the test.
        TearDown();
        SetUp();
    }
}

TEST_F(HammerTicks, OutsideTheSectorItIsAFoulAndFarOutsideItHitsTheCage) {
    Prepare({});
    ASSERT_TRUE(Launch(kHammer));
    struct Row {
        const char* what;
        int releaseAt;
        bool cage;
    } rows[] = {{"three frames early", 297, true}, {"three frames late", 303, true}, {"never let go: the automatic release at 356 faces the cage", 0, true}};
    // The three rows are the three attempts of a single launch, so each must be played to its end
    // before the next begins, and the event is over after the last.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Thrower t;
        t.releaseAt = r.releaseAt;
        RunUntil([] { return g_iEstadoMartillo == 5; }, [&] { return t.Keys(); }, 900);
        ASSERT_EQ(g_iEstadoMartillo, 5);
        EXPECT_EQ(g_bFalta, 1);
        // Set only when the player let go. The automatic release leaves it at 0, yet both count as
        // a foul here.
        EXPECT_EQ(g_bLanzado, r.releaseAt ? 1 : 0);
        // Twelve ticks of V give the same release angle as V held until the automatic release, so
        // one value serves all three rows.
        EXPECT_FLOAT_EQ(g_fAnguloSalida, 0.3926875f);
        if (!r.releaseAt) {
            EXPECT_GE(g_pAtleta->GetFrame(), 356);
        }
        float caughtX = 0.0f;
        // Stops on the tick the cage catches the hammer, so that its x can be kept and compared
        // once it is down.
        RunUntil([&] { return g_bJaula != 0 || g_iEstadoMartillo != 5; }, [&] { return t.Keys(); }, 200);
        EXPECT_EQ(g_bJaula != 0, r.cage);
        caughtX = g_pMartilloVuelo->m_fPos[0];
        ThrowUntilMeasured(t);
        if (r.cage) {
            EXPECT_FLOAT_EQ(g_pMartilloVuelo->m_fPos[0], caughtX) << "it falls straight down";
        }
        EXPECT_EQ(Mark(g_iIntento), 0.0f);
        PlayAttempt(t);
    }
    EXPECT_FALSE(running);
    EXPECT_EQ(next, Init_ResSaltos);
}

TEST_F(HammerTicks, AWinningSeriesInCompetitionGoesToThePodiumAndItsReplayPlaysBack) {
    Prepare({1, 1});
    ASSERT_TRUE(Launch(kHammer, [] {
        // Rivals 1 to 7 get marks of 31 to 37 m, well under what 0.9 of the power throws, so first
        // place is certain.
        for (int i = 1; i < 8; ++i)
            for (float& m : MiVPartida.e[i].fIntento) m = 30.0f + i;
    }));
    Thrower t;
    t.power = 0.9f;
    for (int n = 1; n <= 3; ++n) PlayAttempt(t);
    EXPECT_FALSE(running);
    EXPECT_EQ(next, Initpodium);
    EXPECT_EQ(MiVPartida.e[0].nPuesto, 1);
    const std::vector<uint8_t> file = testsupport::ReadFile("rep/rep00000.sav");
    ASSERT_GT(file.size(), kHead);
    EXPECT_EQ((file.size() - kHead) % 72, 0u);
    int32_t event, count;
    // The header keeps the event number at byte 52 and the frame count at byte 56, both as 32-bit
    // integers.
    std::memcpy(&event, file.data() + 52, 4);
    std::memcpy(&count, file.data() + 56, 4);
    EXPECT_EQ(event, kHammer);
    EXPECT_EQ(file.size(), kHead + static_cast<size_t>(count) * 72u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data())).find("Hammer/"), 0u);

    // The replays screen plays it: paused on frame 0 with the bar up; each
    // frame applied and recorded again gives the file's bytes.
    TearDown();
    SetUp();
    Prepare({1, 1});
    // These go in after Prepare and before Launch. The index picks the file: 0 is rep00000.sav.
    g_bRepeticion = 1;
    g_iRepeticion = 0;
    g_iModoJuego = 7;
    ASSERT_TRUE(Launch(kHammer));
    EXPECT_EQ(g_bEnJuego, 0);
    EXPECT_EQ(g_iCuadroRepe, 0);
    EXPECT_EQ(g_iCntFrame, count);
    EXPECT_EQ(g_bReproduciendo, 0);
    for (int i = 0; i < count; ++i) {
        martillo_AplicaCuadro(i);
        martillo_GrabaCuadro(i);
        ASSERT_EQ(std::memcmp(&g_aReplayMartillo[i], file.data() + kHead + 72u * i, 72), 0) << "frame " << i;
    }
    input->mouse.dx = -60;  // play (x 260)
    input->mouse.buttons = 1;
    Tick();
    input->mouse.buttons = 0;
    // The condition never holds, so all 40 ticks run. More than 30 frames shown proves that it
    // plays, without fixing the exact tick it starts on.
    RunUntil([] { return false; }, nullptr, 40);
    EXPECT_GT(g_iCuadroRepe, 30);
    input->mouse.dx = 180;  // leave (x 440)
    input->mouse.buttons = 1;
    Tick();
    EXPECT_FALSE(running);
    EXPECT_EQ(next, fieldtest::Init_FieldTestReturn) << "a replay books nothing";
}

// Where the file's last frame starts (the header's frame count at 56).
size_t LastFrame(const std::vector<uint8_t>& f) {
    // The bytes after the header divided by the count give the size of one frame. With 100 frames,
    // 7200 / 100 = 72, and the last frame starts 72 bytes before the end. The count must not be 0,
    // so this is for undamaged files.
    int32_t count = 0;
    std::memcpy(&count, &f[56], 4);
    return f.size() - (f.size() - kHead) / static_cast<size_t>(count);
}

TEST_F(HammerTicks, ADamagedOrForeignReplayFileIsRefusedAndChangesNothing) {
    Prepare({0, 1});
    ASSERT_TRUE(Launch(kHammer, [] {
        for (int i = 1; i < 8; ++i)
            for (float& m : MiVPartida.e[i].fIntento) m = 30.0f + i;
    }));
    Thrower t;
    PlayAttempt(t);
    // A throw that leads opens its replay at once, which stops play. It has to be left before the
    // fixture is torn down.
    if (!g_bEnJuego) LeaveViewer();
    const std::vector<uint8_t> good = testsupport::ReadFile("rep/rep00000.sav");
    // More than one frame is needed, or the rows that damage the last frame would only repeat
    // those that damage the first.
    ASSERT_GT(good.size(), kHead + 72);
    TearDown();
    SetUp();
    struct Row {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } rows[] = {
        {"cut short", [](std::vector<uint8_t>& f) { f.resize(f.size() - 10); }},
        {"another event", [](std::vector<uint8_t>& f) { f[52] = 10; }},
        {"no frames", [](std::vector<uint8_t>& f) {
             // Count and file size are both brought to zero frames, so they agree and only the
             // emptiness is left to refuse.
             std::memset(f.data() + 56, 0, 4);
             f.resize(kHead);
         }},
        {"a frame that is not a number", [](std::vector<uint8_t>& f) { std::memset(f.data() + kHead + 4, 0xFF, 4); }},
        {"an unknown hammer", [](std::vector<uint8_t>& f) { f[kHead + 52] = 7; }},
        // Every frame is checked, not the first alone.
        {"the last frame not a number", [](std::vector<uint8_t>& f) { std::memset(&f[LastFrame(f) + 4], 0xFF, 4); }},
        {"an unknown hammer in the last frame", [](std::vector<uint8_t>& f) { f[LastFrame(f) + 52] = 7; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<uint8_t> bad = good;
        r.damage(bad);
        ASSERT_TRUE(testsupport::WriteFile("rep/rep00001.sav", bad));
        Prepare({0, 1});
        PartidaData before{};
        g_bRepeticion = 1;
        g_iRepeticion = 1;
        g_iModoJuego = 7;
        // The callback copies the match data during the launch, giving the comparison below its
        // starting point.
        ASSERT_TRUE(Launch(kHammer, [&] { before = MiVPartida; }));
        bool logged = false;
        for (const std::string& l : log) logged |= l.find("#! Initmartillo: replay") != std::string::npos;
        EXPECT_TRUE(logged);
        EXPECT_NE(g_pfnLoop, Loopmartillo);
        // Compares the whole structure byte for byte, so a single field taken from the refused
        // file would show.
        EXPECT_EQ(std::memcmp(&before, &MiVPartida, sizeof before), 0) << "nothing installed";
        EXPECT_EQ(g_RenderList3D.ObjectCount(), 0);
        TearDown();
        SetUp();
    }
}

TEST_F(HammerTicks, EscapeLeavesFromEveryState) {
    for (int state : {0, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(state);
        Prepare({});
        ASSERT_TRUE(Launch(kHammer));
        Thrower t;
        // The thrower plays its way to each state, so Escape is pressed with whatever a real
        // attempt has loaded by then.
        RunUntil([&] { return g_iEstadoMartillo == state; }, [&] { return t.Keys(); }, 900);
        ASSERT_EQ(g_iEstadoMartillo, state);
        EXPECT_FALSE(Tick({kEscape}));
        EXPECT_EQ(g_bSalirPrueba, 1);
        EXPECT_EQ(next, fieldtest::Init_FieldTestReturn);
        // The event's animations must be released on this way out too, whichever state it was left
        // from.
        EXPECT_EQ(g_pMartilloManoAnims, nullptr);
        TearDown();
        SetUp();
    }
}

}  // namespace
