// The swimming races in the real game: the harness's test launcher starts
// Initnatacion through the game's launcher on the sample data kit under the
// test X server, in test mode with input scripts that wait for the gun, then
// stroke (the alternate keys) and breathe (V every 110 ticks).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/field/FieldRunShots.h"
#include "tests/game/harness/RunTestSupport.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScreenRun.h"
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

std::string Idle(int ticks) {
    std::string s;
    for (int t = 0; t < ticks; ++t) s += "-\n";
    return s;
}

// Strokes from the gun on, a breath every 110 ticks; a screenshot on the
// ticks of `shots`.
std::string Swim(int ticks, const std::vector<int>& shots = {}) {
    std::string s;
    for (int t = 0; t < ticks; ++t) {
        s += std::string("keys=") + (t % 2 ? "B" : "C") + (t % 110 == 109 ? ",V" : "");
        for (int shot : shots)
            if (t == shot) s += ",INSERT";
        s += "\n";
    }
    return s;
}

// The sums a run logged per replay frame: "replay: <what> <k> ... sum <hex>",
// the last one of each frame.
std::map<int, uint32_t> FrameSums(const std::string& log, const std::string& what) {
    std::map<int, uint32_t> sums;
    std::istringstream lines(log);
    const std::string head = "replay: " + what + " ";
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(head), sum = line.find(" sum ");
        if (at == std::string::npos || sum == std::string::npos) continue;
        sums[std::stoi(line.substr(at + head.size()))] = static_cast<uint32_t>(std::stoul(line.substr(sum + 5), nullptr, 16));
    }
    return sums;
}

// FNV-1a of each 1408-byte frame of a replay file.
std::vector<uint32_t> FileSums(const std::string& replay) {
    std::vector<uint32_t> sums;
    for (size_t at = 64 + 28332; at + 1408 <= replay.size(); at += 1408) {
        uint32_t h = 2166136261u;
        for (size_t i = at; i < at + 1408; ++i) h = (h ^ static_cast<uint8_t>(replay[i])) * 16777619u;
        sums.push_back(h);
    }
    return sums;
}

// Water as the pool's texture lit: blue over green over red.
bool Water(uint32_t c) {
    const int r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
    return b > 80 && b > r + 50 && g > r + 20;
}

double WaterShare(const testsupport::Shot& shot, int y0, int y1) {
    int water = 0, all = 0;
    for (int y = y0; y < y1; y += 4)
        for (int x = 0; x < 640; x += 4, ++all) water += Water(shot.Pixel(x, y));
    return all ? static_cast<double>(water) / all : 0.0;
}

bool Dark(uint32_t c) { return (c >> 16 & 255) < 24 && (c >> 8 & 255) < 24 && (c & 255) < 24; }

class SwimmingRun : public ::testing::Test {
protected:
    // In `folder` (under the test's own): `prefix`, the wait for the gun,
    // `swim`, then the keys that leave whatever follows the race; waits
    // for the end.
    std::unique_ptr<GameProcess> Race(const std::string& folder, const std::string& start, const std::string& prefix,
                                      const std::string& swim) {
        const std::string path = dir.Path() + "/" + folder;
        mkdir(path.c_str(), 0755);
        EXPECT_EQ(chdir(path.c_str()), 0);
        std::string script = prefix + "wait=race: gun\n" + swim;
        for (int i = 0; i < 8; ++i) script += "- x20\nkeys=RETURN\n- x20\nkeys=ESCAPE\n";
        PrepareFolder(script);
        auto game = Start(path + "/lock", start);
        EXPECT_EQ(game->Wait(900), 1) << game->Log();
        return game;
    }

    testsupport::ScopedTempDir dir;
};

TEST_F(SwimmingRun, AWonFiftyFreestyleIsKeptAsAReplayThatPlaysBackAlike) {
    // The presentation cut with V, swimmer after swimmer.
    std::string prefix = Idle(5) + "keys=RETURN\n";
    for (int i = 0; i < 10; ++i) prefix += Idle(19) + "keys=V\n";
    auto game = Race("one", "19,0,1,0", prefix, Swim(800));
    EXPECT_TRUE(InOrder(game->Log(), {"screen: Initnatacion", "race: gun", "screen: Init_ResCarreras",
                                      "TestLauncher: back from event 19 places 1"}))
        << game->Log();
    const std::string block = Read("testblock.sav");
    ASSERT_EQ(block.size(), 28332u);
    const float time = At<float>(block, runtest::Resultado(0));
    EXPECT_GT(time, 17000.0f);
    EXPECT_LT(time, 26000.0f);
    EXPECT_EQ(At<int32_t>(block, runtest::Puesto(0)), 1);
    // The replay: header, game block, frames of 1408 bytes, each as it was
    // recorded.
    const std::string replay = Read("rep/rep00000.sav");
    ASSERT_GT(replay.size(), 64u + 28332u);
    EXPECT_EQ((replay.size() - 64 - 28332) % 1408, 0u);
    const std::vector<uint32_t> sums = FileSums(replay);
    const int frames = static_cast<int>(sums.size());
    EXPECT_GE(frames, 400);
    EXPECT_EQ(At<int32_t>(replay, 52), 19);
    EXPECT_EQ(At<int32_t>(replay, 56), frames);
    const std::map<int, uint32_t> recorded = FrameSums(game->Log(), "recorded frame");
    for (int k = 0; k < frames; ++k) {
        ASSERT_EQ(recorded.count(k), 1u) << "frame " << k << " was not recorded";
        ASSERT_EQ(recorded.at(k), sums[k]) << "frame " << k << " differs from its recording";
    }

    // The same race again: the same file.
    auto again = Race("two", "19,0,1,0", prefix, Swim(800));
    EXPECT_TRUE(Read("rep/rep00000.sav") == replay) << "two runs kept different replays";

    // The replays screen plays it: every frame in order, posed as recorded.
    const std::string path = dir.Path() + "/replays";
    mkdir(path.c_str(), 0755);
    ASSERT_EQ(chdir(path.c_str()), 0);
    PrepareFolder("");
    mkdir("rep", 0755);
    ASSERT_TRUE(testsupport::WriteFile("rep/rep00000.sav", replay));
    testsupport::ScriptBuilder s;
    fieldrun::ToFirstReplay(s);
    s.Idle(10);
    s.Raw("mouse=-49,0");  // it opens paused: the play button
    s.Raw("mouse=0,0,1");
    s.Raw("mouse=0,0,0");
    s.Raw("wait=replay: frame " + std::to_string(frames - 1) + " of " + std::to_string(frames));
    s.Key("INSERT");
    fieldrun::LeaveViewerAndQuit(s, 184);  // the cursor from 271 to 455
    ASSERT_TRUE(testsupport::WriteFile("script.txt", s.Text()));
    mkdir("lock", 0700);
    GameProcess viewer(VELMORA_BIN, {"--input-script", "script.txt"}, path + "/lock",
                       {"VELMORA_TEST_MODE=1", "VELMORA_TEST_DRAW_EVERY=8"});
    ASSERT_EQ(viewer.Wait(300), 1) << viewer.Log();
    EXPECT_TRUE(InOrder(viewer.Log(), {"screen: Init_Repeticiones", "screen: Initnatacion", "screen: Init_Repeticiones",
                                       "screen: Init_MainMenu", "Q7App: shutdown"}))
        << viewer.Log();
    EXPECT_EQ(viewer.Log().find("#!"), std::string::npos) << viewer.Log();
    const std::map<int, uint32_t> played = FrameSums(viewer.Log(), "frame");
    for (int k = 0; k < frames; ++k) {
        ASSERT_EQ(played.count(k), 1u) << "frame " << k << " was not shown";
        ASSERT_EQ(played.at(k), sums[k]) << "frame " << k << " plays back otherwise than recorded";
    }
    const std::vector<std::string> shots = fieldrun::Shots();
    ASSERT_EQ(shots.size(), 1u);
    const testsupport::Shot shot = testsupport::ReadShot(shots[0]);
    ASSERT_EQ(shot.width, 640);
    std::string why;
    EXPECT_TRUE(fieldrun::ShowsViewerBar(shot, "natacion.dat", &why)) << why;
}

TEST_F(SwimmingRun, AFreePlayHundredBackstrokeTurnsAndReachesTheResults) {
    // Screenshots on the first length and after the turn.
    auto game = Race("one", "22,0,0,0", Idle(5) + "keys=RETURN\n", Swim(1700, {300, 1100}));
    EXPECT_TRUE(InOrder(game->Log(), {"screen: Initnatacion", "race: gun", "TestLauncher: back from event 22"}))
        << game->Log();
    const std::string block = Read("testblock.sav");
    const float time = At<float>(block, runtest::Resultado(0));
    EXPECT_GT(time, 40000.0f);
    EXPECT_LT(time, 60000.0f);
    EXPECT_EQ(At<float>(block, runtest::Mejor(22)), time) << "the player's best of the event";
    EXPECT_FALSE(testsupport::FileExists("rep/rep00000.sav")) << "practice keeps no replay";
    const std::vector<std::string> shots = fieldrun::Shots();
    ASSERT_EQ(shots.size(), 2u);
    for (const std::string& name : shots) {
        const testsupport::Shot shot = testsupport::ReadShot(name);
        ASSERT_EQ(shot.width, 640) << name;
        // The pool fills much of the picture.
        EXPECT_GT(WaterShare(shot, 100, 400), 0.25) << name;
        // The panel darkens its bands' left ends, not the scene between them.
        EXPECT_TRUE(Dark(shot.Pixel(3, 28)) && Dark(shot.Pixel(3, 457)))
            << name << " " << testsupport::Hex(shot.Pixel(3, 28)) << " " << testsupport::Hex(shot.Pixel(3, 457));
        EXPECT_FALSE(Dark(shot.Pixel(3, 441))) << name << " " << testsupport::Hex(shot.Pixel(3, 441));
        // The title ("100 m backstroke", to x 141) reads on a band as dark
        // as the record lines', not on the panel's fading end.
        int brightest = 0;
        for (int y = 36; y < 40; ++y)
            for (int x = 100; x < 150; ++x)
                for (int shift : {0, 8, 16}) brightest = std::max(brightest, static_cast<int>(shot.Pixel(x, y) >> shift & 255));
        EXPECT_LE(brightest, 48) << name << ": the title's band";
        // The gauge: its frame and the bar of a swimmer stroking.
        EXPECT_TRUE(fieldrun::Near(shot.Pixel(590 + 4, 220 + 4), testsupport::KitPixel("natacion.dat", "angulo1.bmp", 4, 4)))
            << name << " " << testsupport::Hex(shot.Pixel(594, 224));
        EXPECT_TRUE(fieldrun::ShowsGaugeBar(shot, "natacion.dat")) << name;
    }
}

// The race timing harness: two races in one process, each booked and
// timed, then the harness quits.
TEST_F(SwimmingRun, TheTimingHarnessRunsTwoRacesInARow) {
    PrepareFolder("");
    mkdir("lock", 0700);
    GameProcess game(VELMORA_HARNESS_BIN, {"--harness", "racespeed", "--test-mode"}, dir.Path() + "/lock",
                     {"VELMORA_RACE_SPEED=19+21,1,3000", "VELMORA_TEST_DRAW_EVERY=8"});
    ASSERT_EQ(game.Wait(600), 1) << game.Log();
    EXPECT_TRUE(InOrder(game.Log(), {"racespeed: Init of event 19", "racespeed: event 19 ticks",
                                     "racespeed: Init of event 21", "racespeed: event 21 ticks", "Q7App: shutdown"}))
        << game.Log();
    EXPECT_EQ(game.Log().find("#!"), std::string::npos) << game.Log();
}

}  // namespace
