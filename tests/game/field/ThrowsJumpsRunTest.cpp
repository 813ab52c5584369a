// The real program in test mode on the sample data kit, played from an
// input script as a new user would: from free play the discus with the
// timing gauge and the triple jump with the keys, three attempts each, to
// the results screen and back; practice writes no replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/field/FieldRunShots.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScreenRun.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/IniWriter.h"

namespace {

using fieldrun::Shots;
using fieldrun::ShowsBoard;
using testsupport::Hex;
using testsupport::KitPictureSize;
using testsupport::KitPixel;
using testsupport::ReadShot;

void Folder(int control) {
    ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nFullScreen: 0\nEND\n")));
    fixtures::IniWriter setup;
    setup.Section("GLOBAL")
        .Key("FIGURANTES", 0)
        .Key("CONTROL", control)
        .Key("LOD", 2)
        .Key("SOMBRAS", 0)
        .Key("SONIDO", 0)
        .Key("MUSICA", 0);
    ASSERT_TRUE(setup.Save("setup.ini"));
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    std::filesystem::create_directory("screenshots");
}

// The intro, free play with country 3's men, event `event` and its start.
void ToEvent(testsupport::ScriptBuilder& s, int event) {
    s.Idle(5);
    s.Key("RETURN");
    s.Idle(5);
    s.Click(440, 251);  // the carousel twice round to free play
    s.Click(440, 251);
    s.Click(328, 251);
    s.ClickButton(528, 92);
    for (int i = 0; i < event; ++i) s.ClickButton(333, 305);
    s.ClickButton(580, 427);
}

// The HUD's panel behind the title: its dark end over the bright sky.
bool ShowsPanel(const testsupport::Shot& shot) {
    const uint32_t c = shot.Pixel(3, 20);
    return (c >> 16 & 255) < 40 && (c >> 8 & 255) < 60 && (c & 255) < 40;
}

TEST(ThrowsJumpsRun, TheDiscusWithTheGaugeFromFreePlay) {
    testsupport::ScopedTempDir dir;
    Folder(0);
    testsupport::ScriptBuilder s;
    ToEvent(s, 11);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // The swings; the power phase starts at frame 149 with the needle at
        // 0, which turns 0.35 a tick: Shift held in its hit arc only.
        s.Idle(150);
        s.Raw("keys=LSHIFT x3");
        for (int turn = 0; turn < 6; ++turn) {
            s.Idle(turn == 0 ? 10 : 13);
            s.Raw("keys=LSHIFT x5");
        }
        if (attempt == 1) s.Key("INSERT");  // HUD and power bar
        s.Idle(attempt == 1 ? 24 : 26);
        s.Raw("keys=LCONTROL x14");  // the angle, let go at about frame 302
        s.Idle(260);                 // flight, the mark, board
        s.Key("INSERT");
        s.Key("C");
        s.Idle(4);
    }
    s.Idle(60);
    s.Key("INSERT");  // the results screen
    s.Key("RETURN");
    s.Idle(30);
    s.Key("ESCAPE");
    s.Key("ESCAPE");
    s.Key("ESCAPE");
    s.Key("RETURN");
    s.Idle(10);
    ASSERT_TRUE(testsupport::WriteFile("input.txt", s.Text()));

    testsupport::GameProcess game(VELMORA_BIN, {"--input-script", "input.txt"}, dir.Path(),
                                  {"VELMORA_TEST_MODE=1", "VELMORA_TEST_DRAW_EVERY=8"});
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.Wait(900), 1) << game.Log();
    EXPECT_TRUE(testsupport::InOrder(game.Log(), {"screen: Init_FreePlay2", "screen: InitDisco",
                                                  "screen: Init_ResSaltos", "screen: Init_FreePlay2",
                                                  "Q7App: shutdown"}))
        << game.Log();
    EXPECT_EQ(game.Log().find("#!"), std::string::npos) << game.Log();
    const std::vector<std::string> shots = Shots();
    ASSERT_EQ(shots.size(), 5u);
    const testsupport::Shot power = ReadShot(shots[0]);
    ASSERT_EQ(power.width, 640);
    EXPECT_TRUE(ShowsPanel(power)) << Hex(power.Pixel(3, 20));
    EXPECT_TRUE(fieldrun::ShowsGaugeBar(power, "disco.dat"));
    for (int n = 1; n <= 3; ++n) {
        const testsupport::Shot board = ReadShot(shots[n]);
        const auto [w, h] = KitPictureSize("marcador.dat", "rinter.bmp");
        EXPECT_TRUE(ShowsBoard(board)) << "board of attempt " << n << ": "
                                       << Hex(board.Pixel(320 - w / 2 + 4, 240 - h / 2 + 4)) << " "
                                       << Hex(KitPixel("marcador.dat", "rinter.bmp", 4, 4));
    }
    EXPECT_FALSE(std::filesystem::exists("rep/rep00000.sav")) << "practice writes no replay";
}

TEST(ThrowsJumpsRun, TheTripleJumpWithTheKeysFromFreePlay) {
    testsupport::ScopedTempDir dir;
    Folder(1);
    testsupport::ScriptBuilder s;
    ToEvent(s, 6);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // Standing 100 frames, the run-up pumped with C and B, the angle
        // raised with V in the zone (from about x -89 at tick 223) and let
        // go near x 700; V again in the hop and in the step.
        s.Idle(100);
        for (int i = 0; i < 120; ++i) {
            if (attempt == 1 && i == 60) s.Raw("keys=C,INSERT");  // HUD and power bar
            s.Raw(i % 2 ? "keys=C" : "keys=B");
        }
        for (int i = 0; i < 26; ++i) s.Raw(i % 2 ? "keys=C,V" : "keys=B,V");
        s.Idle(11);
        s.Raw("keys=V x15");
        s.Idle(26);
        s.Raw("keys=V x15");
        s.Idle(300);
        s.Key("INSERT");
        s.Key("C");
        s.Idle(4);
    }
    s.Idle(60);
    s.Key("INSERT");
    s.Key("RETURN");
    s.Idle(30);
    s.Key("ESCAPE");
    s.Key("ESCAPE");
    s.Key("ESCAPE");
    s.Key("RETURN");
    s.Idle(10);
    ASSERT_TRUE(testsupport::WriteFile("input.txt", s.Text()));

    testsupport::GameProcess game(VELMORA_BIN, {"--input-script", "input.txt"}, dir.Path(),
                                  {"VELMORA_TEST_MODE=1", "VELMORA_TEST_DRAW_EVERY=8"});
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.Wait(900), 1) << game.Log();
    EXPECT_TRUE(testsupport::InOrder(game.Log(), {"screen: Init_FreePlay2", "screen: InitTripSaltoL",
                                                  "screen: Init_ResSaltos", "screen: Init_FreePlay2",
                                                  "Q7App: shutdown"}))
        << game.Log();
    const std::vector<std::string> shots = Shots();
    ASSERT_EQ(shots.size(), 5u);
    const testsupport::Shot power = ReadShot(shots[0]);
    ASSERT_EQ(power.width, 640);
    EXPECT_TRUE(ShowsPanel(power)) << Hex(power.Pixel(3, 20));
    EXPECT_TRUE(fieldrun::ShowsGaugeBar(power, "trilong.dat"));
    for (int n = 1; n <= 3; ++n) {
        const testsupport::Shot board = ReadShot(shots[n]);
        const auto [w, h] = KitPictureSize("marcador.dat", "rinter.bmp");
        EXPECT_TRUE(ShowsBoard(board)) << "board of attempt " << n << ": "
                                       << Hex(board.Pixel(320 - w / 2 + 4, 240 - h / 2 + 4)) << " "
                                       << Hex(KitPixel("marcador.dat", "rinter.bmp", 4, 4));
    }
    EXPECT_FALSE(std::filesystem::exists("rep/rep00000.sav"));
}

}  // namespace
