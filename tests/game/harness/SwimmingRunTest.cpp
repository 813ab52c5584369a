// The swimming races in the real game: the harness's test launcher starts
// Initnatacion through the game's launcher on the sample data kit under the
// test X server, in test mode with input scripts that wait for the gun, then
// stroke (the alternate keys) and breathe (V every 110 ticks).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/game/harness/RunTestSupport.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

using runtest::At;
using runtest::Read;
using testsupport::GameProcess;
using testsupport::InOrder;

void PrepareFolder(const std::string& script) {
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nEND\n"));
    testsupport::WriteFile("setup.ini",
                           std::string("[GLOBAL]\r\nSESTADIO=1\r\nFIGURANTES=0\r\nLOD=2\r\nCORTINAS=0\r\nCONTROL=1\r\n"));
    testsupport::WriteFile("script.txt", script);
    mkdir("screenshots", 0755);
}

std::unique_ptr<GameProcess> Start(const std::string& lock, const std::string& start) {
    mkdir(lock.c_str(), 0700);
    return std::make_unique<GameProcess>(
        VELMORA_HARNESS_BIN,
        std::vector<std::string>{"--harness", "launcher", "--test-mode", "--input-script", "script.txt"}, lock,
        std::vector<std::string>{"VELMORA_TEST_START=" + start, "VELMORA_TEST_DRAW_EVERY=4"});
}

std::string Idle(int ticks) {
    std::string s;
    for (int t = 0; t < ticks; ++t) s += "-\n";
    return s;
}

// Strokes from the gun on, a breath every 110 ticks.
std::string Swim(int ticks) {
    std::string s;
    for (int t = 0; t < ticks; ++t)
        s += std::string("keys=") + (t % 2 ? "B" : "C") + (t % 110 == 109 ? ",V" : "") + "\n";
    return s;
}

class SwimmingRun : public ::testing::Test {
protected:
    // `prefix`, the wait for the gun, the race's strokes, then the keys
    // that leave whatever follows the race; waits for the end.
    std::unique_ptr<GameProcess> Race(const std::string& start, const std::string& prefix, int strokes) {
        std::string script = prefix + "wait=race: gun\n" + Swim(strokes);
        for (int i = 0; i < 8; ++i) script += "- x20\nkeys=RETURN\n- x20\nkeys=ESCAPE\n";
        PrepareFolder(script);
        auto game = Start(dir.Path() + "/lock", start);
        EXPECT_EQ(game->Wait(900), 1) << game->Log();
        return game;
    }

    testsupport::ScopedTempDir dir;
};

TEST_F(SwimmingRun, AWonFiftyFreestyleIsBookedAndKeptAsAReplay) {
    // The presentation cut with V, swimmer after swimmer.
    std::string prefix = Idle(5) + "keys=RETURN\n";
    for (int i = 0; i < 10; ++i) prefix += Idle(19) + "keys=V\n";
    auto game = Race("19,0,1,0", prefix, 800);
    EXPECT_TRUE(InOrder(game->Log(), {"screen: Initnatacion", "race: gun", "screen: Init_ResCarreras",
                                      "TestLauncher: back from event 19 places 1"}))
        << game->Log();
    const std::string block = Read("testblock.sav");
    ASSERT_EQ(block.size(), 28332u);
    const float time = At<float>(block, runtest::Resultado(0));
    EXPECT_GT(time, 17000.0f);
    EXPECT_LT(time, 26000.0f);
    EXPECT_EQ(At<int32_t>(block, runtest::Puesto(0)), 1);
    // The replay: header, game block, frames of 1408 bytes.
    const std::string replay = Read("rep/rep00000.sav");
    ASSERT_GT(replay.size(), 64u + 28332u);
    EXPECT_EQ((replay.size() - 64 - 28332) % 1408, 0u);
    const size_t frames = (replay.size() - 64 - 28332) / 1408;
    EXPECT_GE(frames, 400u);
    EXPECT_EQ(At<int32_t>(replay, 52), 19);
    EXPECT_EQ(static_cast<size_t>(At<int32_t>(replay, 56)), frames);
}

TEST_F(SwimmingRun, APracticeHundredBackstrokeTurnsAndReachesTheResults) {
    auto game = Race("22,0,0,0", Idle(5) + "keys=RETURN\n", 1700);
    EXPECT_TRUE(InOrder(game->Log(), {"screen: Initnatacion", "race: gun", "TestLauncher: back from event 22"}))
        << game->Log();
    const float time = At<float>(Read("testblock.sav"), runtest::Resultado(0));
    EXPECT_GT(time, 40000.0f);
    EXPECT_LT(time, 60000.0f);
    EXPECT_FALSE(testsupport::FileExists("rep/rep00000.sav")) << "practice keeps no replay";
}

}  // namespace
