// Two players at one computer in the real program (test mode, the sample
// kit, an input script): main menu, multiplayer, split screen; both names
// typed, player two's country turned back across the wrap and past player
// one's; the 100 m and the long jump ticked; the 100 m run by both players
// at once on a split screen, the long jump left with Escape (which ends the
// series), back to a cleared set-up, the selection and the main menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <filesystem>
#include <string>

#include "game/framework/services/EventTables.h"
#include "tests/game/career/MultiplayerScripts.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScreenRun.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

bool Near(uint32_t a, uint32_t b, int tolerance = 12) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255)) > tolerance) return false;
    return true;
}

void TypeName(testsupport::ScriptBuilder& s, int x, int y, const std::string& name) {
    s.Click(x, y);
    s.Retype(8, name);
}

TEST(SplitPlayRun, TwoPlayersRunAHundredOnOneScreenAndLeaveTheLongJump) {
    testsupport::ScopedTempDir dir;
    ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nFullScreen: 0\nEND\n")));
    ASSERT_TRUE(testsupport::WriteFile(
        "setup.ini", std::string("[GLOBAL]\r\nSESTADIO=1\r\nFIGURANTES=0\r\nLOD=2\r\nCORTINAS=0\r\nCONTROL=1\r\n")));
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    std::filesystem::create_directory("screenshots");
    ASSERT_TRUE(multiscript::WriteUnbeatableRecords());

    testsupport::ScriptBuilder s;
    multiscript::ToSelection(s);
    s.Key("RETURN");  // split screen is the first choice
    s.Raw("wait=screen: Init_Split");
    s.Idle(5);
    TypeName(s, 400, 273, "ALMA");  // no letter twice in a row: a held key repeats after 200 ms
    TypeName(s, 400, 348, "BRUNO");
    s.Click(578, 340);  // player two: 0 -> 9
    s.Click(578, 340);  // 9 -> 8 is player one's: 7
    s.Click(16, 235);   // row 0, the 100 m
    s.Click(126, 335);  // row 15, the long jump
    s.Click(600, 439);  // start
    s.Raw("wait=screen: Initvelocidad");
    s.Idle(5);
    s.Key("RETURN");
    for (int i = 0; i < 12; ++i) {
        s.Idle(19);
        s.Raw("keys=V");
    }
    s.Raw("wait=race: gun");
    for (int t = 0; t < 450; ++t)
        s.Raw(std::string("keys=") + (t % 2 ? "B" : "C") + (t % 3 ? "" : t % 2 ? ",NUMPAD6" : ",NUMPAD4") +
              (t == 200 ? ",INSERT" : ""));
    s.Raw("wait=screen: Init_ResCarreras");
    s.Idle(30);
    s.Key("RETURN");
    s.Raw("wait=screen: InitSaltoL");
    s.Idle(30);
    s.Key("ESCAPE");
    for (int i = 0; i < 3; ++i) {  // the attempts' results, if they show
        s.Idle(40);
        s.Key("RETURN");
    }
    s.Raw("wait=screen: Init_Split");
    s.Idle(5);
    s.Key("ESCAPE");
    multiscript::QuitFromSelection(s);
    ASSERT_TRUE(testsupport::WriteFile("input.txt", s.Text()));

    testsupport::GameProcess game(VELMORA_BIN, {"--input-script", "input.txt", "--start-screen", "menu"}, dir.Path(),
                                  {"VELMORA_TEST_MODE=1", "VELMORA_TEST_DRAW_EVERY=8"});
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.Wait(600), 1) << game.Log();
    const std::string& log = game.Log();
    EXPECT_TRUE(testsupport::InOrder(
        log, {"screen: Init_MainMenu", "screen: Init_SelectPlayers", "screen: Init_Split",
              "Split: ALMA (8) and BRUNO (7), sex 0", "screen: Init_SplitRun", "SplitRun: row 0 event 0 turn 0",
              "screen: Initvelocidad", "race: gun", "screen: Init_ResCarreras", "SplitRun: back from event 0",
              "SplitRun: row 15 event 5 turn 0", "screen: InitSaltoL", "screen: Init_Split",
              "screen: Init_SelectPlayers", "screen: Init_MainMenu"}))
        << log;
    EXPECT_EQ(log.find("#! input script"), std::string::npos) << log;
    EXPECT_EQ(log.find("screen: Initfinales"), std::string::npos);
    // Both players ran: each has a place and a time.
    const size_t back = log.find("SplitRun: back from event 0");
    ASSERT_NE(back, std::string::npos);
    int one = 0, two = 0;
    float t1 = 0, t2 = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + back, "SplitRun: back from event 0, places %d %d, results %f %f", &one, &two,
                          &t1, &t2),
              4);
    EXPECT_NE(one, two);
    EXPECT_GE(one, 1);
    EXPECT_GE(two, 1);
    EXPECT_GT(t1, 0.0f);
    EXPECT_GT(t2, 0.0f);
    // The race's screenshot: two views side by side, the divider between
    // them and each player's gauge frame on his own side.
    std::vector<std::string> shots;
    for (const auto& entry : std::filesystem::directory_iterator("screenshots")) shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u) << "the two views during the race";
    const testsupport::Shot shot = testsupport::ReadShot(shots[0]);
    ASSERT_EQ(shot.width, 640);
    for (int y : {40, 240, 440})
        EXPECT_TRUE(Near(shot.Pixel(320, y), testsupport::KitPixel("marcador.dat", "separad.bmp", 3, y)))
            << "divider at y " << y << ": " << testsupport::Hex(shot.Pixel(320, y));
    const uint32_t frame = testsupport::KitPixel("100m.dat", "angulo1.bmp", 20, 20);
    for (int x : {5, 590})
        EXPECT_TRUE(Near(shot.Pixel(x + 20, 220 + 20), frame))
            << "gauge frame at x " << x << ": " << testsupport::Hex(shot.Pixel(x + 20, 240)) << " "
            << testsupport::Hex(frame);
    // Each view has the stands at its top and the track (red) across its lower middle.
    const auto red = [&shot](int x, int y) {
        const uint32_t c = shot.Pixel(x, y);
        return (c >> 16 & 255) > (c >> 8 & 255) + 60;
    };
    for (int left : {50, 370}) {
        int track = 0, stands = 0;
        for (int x = left; x < left + 220; ++x) {
            track += red(x, 320);
            stands += red(x, 20);
        }
        EXPECT_GT(track, 110) << "the track across the view at x " << left;
        EXPECT_LT(stands, 20) << "the stands above it";
    }
}

}  // namespace
