// The races in the real game: the harness's test launcher starts the real
// race Inits through the game's launcher on the sample data kit under the
// test X server, in test mode with input scripts (one pass in four drawn)
// that idle until the gun is logged and mash the running keys from the next
// tick.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/harness/RunTestSupport.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

using runtest::At;
using runtest::PrepareFolder;
using runtest::Read;
using testsupport::GameProcess;
using testsupport::InOrder;

std::unique_ptr<GameProcess> Start(const std::string& lock, const std::string& start) {
    mkdir(lock.c_str(), 0700);
    return std::make_unique<GameProcess>(
        VELMORA_HARNESS_BIN,
        std::vector<std::string>{"--harness", "launcher", "--test-mode", "--input-script", "script.txt"}, lock,
        std::vector<std::string>{"VELMORA_TEST_START=" + start, "VELMORA_TEST_DRAW_EVERY=8"});
}

// Lines of a script that play `ticks` ticks of the keys `line(t)` gives.
template <typename Line>
std::string Ticks(int ticks, Line line) {
    std::string s;
    for (int t = 0; t < ticks; ++t) s += line(t) + "\n";
    return s;
}

class TrackRun : public ::testing::Test {
protected:
    // Runs `prefix`, idles until the gun is logged, then plays `race` (ticks
    // after the gun), then the keys that leave whatever follows the race,
    // and waits for the end.
    std::unique_ptr<GameProcess> Race(const std::string& start, const std::string& prefix, const std::string& race) {
        std::string script = prefix + "wait=race: gun after\n" + race;
        for (int i = 0; i < 6; ++i) script += "- x20\nkeys=RETURN\n- x20\nkeys=ESCAPE\n";
        PrepareFolder(script);
        auto game = Start(dir.Path() + "/lock", start);
        EXPECT_EQ(game->Wait(600), 1) << game->Log();
        return game;
    }

    testsupport::ScopedTempDir dir;
};

// Player one's running keys in turn, and Insert (a screenshot) every 60.
std::string Mash(int t) { return std::string("keys=") + (t % 2 ? "B" : "C") + (t % 60 == 30 ? ",INSERT" : ""); }

// Scripts have one line per tick: no repeats in a prefix.
std::string Idle(int ticks) { return Ticks(ticks, [](int) { return std::string("-"); }); }

// Starts the event and cuts the presentation with the jump key, runner
// after runner.
std::string PresentationCut() {
    std::string s = Idle(5) + "keys=RETURN\n";
    for (int i = 0; i < 12; ++i) s += Idle(19) + "keys=V\n";
    return s;
}

TEST_F(TrackRun, AHundredAgainstSevenBeatsTheRecordAndIsBookedSavedAndReplayable) {
    // Every record 15 s: the men's 100 m one is beaten.
    std::string records(496, '\0');
    for (int i = 0; i < 124; ++i) {
        const float v = 15000.0f;
        std::memcpy(&records[4 * i], &v, 4);
    }
    testsupport::WriteFile("record.dat", records);
    auto game = Race("0,0,1,0", PresentationCut(), Ticks(450, Mash));
    EXPECT_TRUE(InOrder(game->Log(), {"screen: Initvelocidad", "race: gun", "screen: Initfinales", "screen: Initpodium",
                                      "screen: Init_ResCarreras", "TestLauncher: back from event 0 places 1"}))
        << game->Log();
    const std::string block = Read("testblock.sav");
    ASSERT_EQ(block.size(), 28332u);
    const float time = At<float>(block, runtest::Resultado(0));
    EXPECT_LT(time, 15000.0f);
    EXPECT_FLOAT_EQ(At<float>(block, runtest::Mejor(0)), time);
    EXPECT_EQ(At<int32_t>(block, runtest::Medalla(0, 0)), 1);
    EXPECT_EQ(At<int32_t>(block, runtest::Puesto(0)), 1);
    EXPECT_FLOAT_EQ(At<float>(Read("record.dat"), 0), time) << "the men's 100 m record";
    // The replay: header, game block, frames of 128 bytes.
    const std::string replay = Read("rep/rep00000.sav");
    ASSERT_GT(replay.size(), 64u + 28332u);
    const size_t frames = (replay.size() - 64 - 28332) / 128;
    EXPECT_EQ((replay.size() - 64 - 28332) % 128, 0u);
    EXPECT_GE(frames, 100u);
    EXPECT_LE(frames, 5000u);
}

TEST_F(TrackRun, AnEarlyJumpKnocksAWomensHurdleAndTheRaceIsBooked) {
    // The jump key from the first ticks: every take-off too early.
    auto game = Race("3,0,0,1", Idle(5) + "keys=RETURN\n",
                     Ticks(600, [](int t) { return Mash(t) + (t % 20 == 10 ? ",V" : "") + (t % 15 == 7 ? ",INSERT" : ""); }));
    EXPECT_TRUE(InOrder(game->Log(), {"screen: Initvallas", "race: gun", "knocked by slot 0", "screen: Init_ResCarreras",
                                      "TestLauncher: back from event 3 places 1"}))
        << game->Log();
    const float time = At<float>(Read("testblock.sav"), runtest::Resultado(0));
    EXPECT_GT(time, 11000.0f);
    EXPECT_LT(time, 25000.0f);
}

TEST_F(TrackRun, TwoPlayersRunAHundredOnASplitScreen) {
    auto game = Race("0,0,1,0,1", PresentationCut(),
                     Ticks(450, [](int t) { return Mash(t) + (t % 3 ? "" : t % 2 ? ",NUMPAD6" : ",NUMPAD4"); }));
    EXPECT_TRUE(InOrder(game->Log(), {"screen: Initvelocidad", "race: gun", "screen: Init_ResCarreras",
                                      "TestLauncher: back from event 0"}))
        << game->Log();
    const std::string block = Read("testblock.sav");
    const float one = At<float>(block, runtest::Resultado(0)), two = At<float>(block, runtest::Resultado(1));
    EXPECT_GT(one, 8000.0f);
    EXPECT_GT(two, one) << "player two mashes slower";
    EXPECT_LT(two, 20000.0f);
    EXPECT_LT(At<int32_t>(block, runtest::Puesto(0)), At<int32_t>(block, runtest::Puesto(1)));
}

}  // namespace
