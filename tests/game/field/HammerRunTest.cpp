// The hammer in the real program on the sample data kit: a women's
// competition through the harness's test launcher (a world record that
// replays at once and is saved, two weaker throws, the win animation, the
// finals, the podium and the results, the game block booked), then the
// replays screen of the game playing the saved file with the viewer's bar.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/field/FieldRunShots.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScreenRun.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kHammer = 12;
constexpr size_t kReplayHead = 28396, kReplayFrame = 72;

// Offsets in "testblock.sav" (the arcade state: 12 bytes, then the block).
constexpr size_t kBlock = 12;
constexpr size_t Mejor(int e) { return kBlock + 744 + 4 * e; }
constexpr size_t Medalla(int e, int k) { return kBlock + 868 + 12 * e + 4 * k; }
constexpr size_t Puesto(int c) { return kBlock + 1240 + 2708 * static_cast<size_t>(c) + 12; }

template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset) {
    T v{};
    if (offset + sizeof v <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// The three attempts as script lines. Each attempt's first tick, the turns
// with C and B (to the athlete's frame 284 for full power, 219 for about
// 80 %), V held over frames 288-299 so that letting go at 300 faces down the
// field, and C once the board is up. The first throw beats the women's
// record: its replay plays at once and is left with the viewer's last
// button; the third ends with the win animation.
std::string CompetitionScript() {
    std::string s = "- x5\nkeys=RETURN\n";
    int tick = 7;  // the next script tick
    const auto idleTo = [&](int t) {
        if (t > tick) s += "- x" + std::to_string(t - tick) + "\n";
        tick = std::max(tick, t);
    };
    const auto line = [&](const std::string& text) {
        s += text + "\n";
        ++tick;
    };
    const struct {
        int start, turnsTo, goOn;
    } attempts[3] = {{7, 285, 551}, {590, 220, 538}, {1129, 220, 0}};
    for (const auto& a : attempts) {
        idleTo(a.start + 162);
        for (bool flip = false; tick < a.start + a.turnsTo; flip = !flip) line(flip ? "keys=C" : "keys=B");
        idleTo(a.start + 287);
        for (int i = 0; i < 12; ++i) line("keys=V");
        if (!a.goOn) break;
        idleTo(a.start + a.goOn);
        line("keys=C");
        if (a.start == 7) {  // the record replay: leave it (the cursor from 320 to 440)
            idleTo(tick + 30);
            line("mouse=120,0,1");
            line("mouse=0,0,0");
        }
    }
    idleTo(tick + 700);  // the win animation, then the finals
    for (const char* key : {"ESCAPE", "ESCAPE", "RETURN", "ESCAPE", "ESCAPE"}) {
        line(std::string("keys=") + key);
        idleTo(tick + 60);
    }
    return s;
}

constexpr float kWomensRecord = 80.0f;

TEST(HammerRun, AWomensCompetitionSavesItsRecordReplayAndTheReplaysScreenPlaysIt) {
    testsupport::ScopedTempDir dir;
    const std::string competition = dir.Path() + "/competition", replays = dir.Path() + "/replays";
    for (const std::string& d : {competition, competition + "/lock", replays}) mkdir(d.c_str(), 0755);
    std::string error;

    // (1) The competition, from the test launcher.
    ASSERT_EQ(chdir(competition.c_str()), 0);
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nEND\n")));
    ASSERT_TRUE(testsupport::WriteFile("setup.ini", std::string("[GLOBAL]\r\nSESTADIO=1\r\nFIGURANTES=1\r\nCONTROL=1\r\nLOD=2\r\nCORTINAS=0\r\n")));
    ASSERT_TRUE(testsupport::WriteFile("script.txt", CompetitionScript()));
    // A "record.dat" (men's and women's world, then men's and women's
    // Olympic tables of 31) with the women's hammer records at 80 m and the
    // rest out of reach: the script's first throw, a good one but not a
    // perfect one, is a record.
    {
        std::vector<float> records(124, 1.0e6f);
        records[31 + kHammer] = records[93 + kHammer] = kWomensRecord;
        std::string bytes(records.size() * 4, '\0');
        std::memcpy(bytes.data(), records.data(), bytes.size());
        ASSERT_TRUE(testsupport::WriteFile("record.dat", bytes));
    }
    {
        testsupport::GameProcess game(VELMORA_HARNESS_BIN,
                                      {"--harness", "launcher", "--test-mode", "--input-script", "script.txt"},
                                      competition + "/lock",
                                      {"VELMORA_TEST_START=12,0,1,1", "VELMORA_TEST_DRAW_EVERY=8"});
        ASSERT_TRUE(game.Started());
        ASSERT_EQ(game.Wait(900), 1) << game.Log();
        EXPECT_TRUE(testsupport::InOrder(game.Log(), {"screen: Initmartillo", "Initmartillo: marks",
                                                      "screen: Initfinales", "screen: Initpodium",
                                                      "screen: Init_ResSaltos", "TestLauncher: back from event 12"}))
            << game.Log();
        EXPECT_EQ(game.Log().find("#!"), std::string::npos) << game.Log();
        float marks[3] = {}, best = 0.0f;
        const size_t at = game.Log().find("Initmartillo: marks");
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(std::sscanf(game.Log().c_str() + at, "Initmartillo: marks %f %f %f best %f", &marks[0],
                              &marks[1], &marks[2], &best),
                  4);
        EXPECT_GT(marks[0], kWomensRecord) << "beyond the women's record";
        EXPECT_GT(marks[1], 0.0f);
        EXPECT_LT(marks[1], marks[0]);

        const std::vector<uint8_t> file = testsupport::ReadFile("rep/rep00000.sav");
        ASSERT_GT(file.size(), kReplayHead);
        const int32_t count = At<int32_t>(file, 56);
        EXPECT_GE(count, 1);
        EXPECT_EQ(At<int32_t>(file, 52), kHammer);
        EXPECT_EQ(file.size(), kReplayHead + static_cast<size_t>(count) * kReplayFrame);
        EXPECT_FALSE(testsupport::FileExists("rep/rep00001.sav")) << "only the record throw led";

        const std::vector<uint8_t> block = testsupport::ReadFile("testblock.sav");
        ASSERT_EQ(block.size(), 28332u);
        EXPECT_NEAR(At<float>(block, Mejor(kHammer)), best, 0.005f);
        EXPECT_EQ(At<int32_t>(block, Medalla(kHammer, 0)), 1);
        EXPECT_EQ(At<int32_t>(block, Puesto(0)), 1);
        mkdir((replays + "/rep").c_str(), 0755);
        ASSERT_TRUE(testsupport::WriteFile(replays + "/rep/rep00000.sav", file));
    }

    // (2) The replays screen of the game plays it, with a screenshot of the
    // viewer's bar.
    ASSERT_EQ(chdir(replays.c_str()), 0);
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nFullScreen: 0\nEND\n")));
    std::filesystem::create_directory("screenshots");
    ASSERT_TRUE(testsupport::WriteFile("input.txt", fieldrun::ReplaysScreenScript()));
    testsupport::GameProcess game(VELMORA_BIN, {"--input-script", "input.txt"}, replays,
                                  {"VELMORA_TEST_MODE=1", "VELMORA_TEST_DRAW_EVERY=8"});
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.Wait(300), 1) << game.Log();
    EXPECT_TRUE(testsupport::InOrder(game.Log(), {"screen: Init_Repeticiones", "screen: Initmartillo",
                                                  "screen: Init_Repeticiones", "screen: Init_MainMenu",
                                                  "Q7App: shutdown"}))
        << game.Log();
    EXPECT_EQ(game.Log().find("#!"), std::string::npos) << game.Log();
    EXPECT_EQ(game.Log().find("Initmartillo: marks"), std::string::npos) << "a replay books nothing";
    const std::vector<std::string> shots = fieldrun::Shots();
    ASSERT_EQ(shots.size(), 1u);
    const testsupport::Shot shot = testsupport::ReadShot(shots[0]);
    ASSERT_EQ(shot.width, 640);
    std::string why;
    EXPECT_TRUE(fieldrun::ShowsViewerBar(shot, "martillo.dat", &why)) << why;
}

}  // namespace
