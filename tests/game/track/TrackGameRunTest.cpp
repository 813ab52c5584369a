// The races in the real program, in test mode on the sample data kit, as a
// new user reaches them: the tutorial's 200 m and 4 x 100 m start untouched
// (the computer runs player one) and Escape goes back to the picker; a won 100 m's replay (saved by a headless run in the same
// folder) plays from the replays screen and Escape goes back to it.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "game/framework/VelmGlobals.h"
#include "tests/game/track/RaceTestSupport.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScreenRun.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameProcess;
using testsupport::InOrder;

// From the main menu, the carousel's mode `steps` to the right.
void Mode(testsupport::ScriptBuilder& s, int steps) {
    for (int i = 0; i < steps; ++i) s.Click(440, 251);
    s.Click(328, 251);
}

std::unique_ptr<GameProcess> Play(const testsupport::ScriptBuilder& s, const std::string& folder) {
    EXPECT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nFullScreen: 0\nEND\n")));
    EXPECT_TRUE(testsupport::WriteFile("input.txt", s.Text()));
    return std::make_unique<GameProcess>(VELMORA_BIN, std::vector<std::string>{"--input-script", "input.txt"},
                                         folder,
                                         std::vector<std::string>{"VELMORA_TEST_MODE=1", "VELMORA_TEST_DRAW_EVERY=8"});
}

// Reads the log until the lines are in it in order, or the time runs out.
bool WaitInOrder(GameProcess& game, const std::vector<std::string>& lines, int seconds) {
    for (int waited = 0; waited < seconds; ++waited) {
        if (InOrder(game.Log(), lines)) return true;
        if (game.WaitFor("\x01", 1)) break;  // never logged: reads for a second
    }
    return InOrder(game.Log(), lines);
}

class TrackGameRun : public racetest::RaceRun {};

TEST_F(TrackGameRun, TheTutorialTwoHundredStartsItselfAndEscapeGoesBackToThePicker) {
    testsupport::ScriptBuilder s;
    s.Idle(5);
    s.Key("RETURN");  // past the intro
    s.Idle(5);
    Mode(s, 4);
    s.ClickButton(136, 150);  // the sprint
    s.Idle(900);              // untouched past the gun
    s.Key("ESCAPE");
    s.Idle(10);
    auto game = Play(s, dir.Path());
    const bool back = WaitInOrder(*game, {"screen: Init_TutorialMenu", "screen: Initvelocidad", "race: gun",
                                          "screen: Init_TutorialMenu"},
                                  300);
    game->Signal(SIGTERM);
    game->Wait(60);
    EXPECT_TRUE(back) << game->Log();
    EXPECT_EQ(game->Log().find("screen: Init_ResCarreras"), std::string::npos) << "nothing is booked";
    EXPECT_EQ(game->Log().find("#! Initvelocidad"), std::string::npos);
}

TEST_F(TrackGameRun, TheTutorialRelayStartsItselfAndEscapeGoesBackToThePicker) {
    testsupport::ScriptBuilder s;
    s.Idle(5);
    s.Key("RETURN");
    s.Idle(5);
    Mode(s, 4);
    s.ClickButton(203, 110);  // the relay
    s.Idle(900);              // the computer runs player one's team past the gun
    s.Key("ESCAPE");
    s.Idle(10);
    auto game = Play(s, dir.Path());
    const bool back = WaitInOrder(*game, {"screen: Init_TutorialMenu", "screen: Initrelevos", "race: gun",
                                          "screen: Init_TutorialMenu"},
                                  300);
    game->Signal(SIGTERM);
    game->Wait(60);
    EXPECT_TRUE(back) << game->Log();
    EXPECT_EQ(game->Log().find("screen: Init_ResCarreras"), std::string::npos) << "nothing is booked";
    EXPECT_EQ(game->Log().find("#! Initrelevos"), std::string::npos) << game->Log();
}

TEST_F(TrackGameRun, AWonHundredsReplayPlaysFromTheReplaysScreen) {
    NewGame(0, 0, 1, 4);
    ASSERT_TRUE(Init());
    ASSERT_TRUE(Run(5000, racetest::Perfect).ended);
    ASSERT_EQ(MiVPartida.e[0].nPuesto, 1);
    Finish();
    ASSERT_TRUE(testsupport::FileExists("rep/rep00000.sav"));

    testsupport::ScriptBuilder s;
    s.Idle(5);
    s.Key("RETURN");
    s.Idle(5);
    Mode(s, 7);
    s.ClickButton(578, 424);  // plays the first
    s.Idle(200);
    s.Raw("keys=INSERT");
    s.Idle(100);
    s.Key("ESCAPE");
    s.Idle(10);
    auto game = Play(s, dir.Path());
    const bool back = WaitInOrder(*game, {"screen: Init_Repeticiones", "screen: Initvelocidad",
                                          "screen: Init_Repeticiones"},
                                  300);
    game->Signal(SIGTERM);
    game->Wait(60);
    EXPECT_TRUE(back) << game->Log();
    EXPECT_EQ(game->Log().find("#! Initvelocidad"), std::string::npos) << game->Log();
}

}  // namespace
