// The javelin in the real program, played from free play as a new user
// would on the sample data kit: men of the third country, three full-power
// throws with the keys, the results screen, back to the main menu and quit.
// Screenshots of the run-up (full power bar, the player's flag on the panel)
// and of the official measuring the first throw.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"
#include "tests/support/ScreenRun.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

// Script ticks of one attempt from its first: the run-up (the athlete's
// frames 123-249), V held from frame 251 in the throw window (250-275); a
// full-power throw has landed, been measured and its board is up before
// tick 586, where C goes on and the next attempt begins.
constexpr int kRunUp = 123, kRunUpEnd = 249, kAngleFrom = 251, kAngleTicks = 12, kAttempt = 586;

struct Rgb {
    int r, g, b;
};
Rgb At(const testsupport::Shot& s, int x, int y) {
    const uint32_t c = s.Pixel(x, y);
    return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
}

// The official's shirt (the kit's yellow) near the middle of the picture,
// where the measuring camera keeps him.
int YellowNearMiddle(const testsupport::Shot& s) {
    int n = 0;
    for (int y = 140; y < 280; ++y)
        for (int x = 240; x < 400; ++x) {
            const Rgb c = At(s, x, y);
            n += c.r > 170 && c.g > 130 && c.b < 90;
        }
    return n;
}

TEST(JavelinRun, ThreeThrowsFromFreePlayEndOnTheResultsScreenWithoutAReplay) {
    testsupport::ScopedTempDir dir;
    ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nFullScreen: 0\nEND\n")));
    ASSERT_TRUE(testsupport::WriteFile("setup.ini", std::string("[GLOBAL]\r\nFIGURANTES=1\r\nCONTROL=1\r\n")));
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    std::filesystem::create_directory("screenshots");

    testsupport::ScriptBuilder s;
    s.Idle(5);
    s.Key("RETURN");  // past the intro
    s.Idle(5);
    s.Click(440, 251);  // the carousel to free play
    s.Click(440, 251);
    s.Click(328, 251);
    s.ClickButton(528, 92);  // the third country's men
    for (int e = 0; e < 10; ++e) s.ClickButton(333, 305);
    s.ClickButton(580, 427);  // start
    constexpr int kFirst = 57;  // the event's first tick (its last tick of loading was the click)
    int tick = 58;              // the next script tick to write
    const auto idleTo = [&](int t) {
        if (t > tick) s.Idle(t - tick);
        tick = std::max(tick, t);
    };
    const auto hold = [&](const std::string& keys) {
        s.Raw("keys=" + keys);
        ++tick;
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int start = kFirst + kAttempt * attempt;
        idleTo(start + kRunUp);
        for (bool flip = false; tick < start + kRunUpEnd; flip = !flip)
            hold(std::string(flip ? "C" : "B") + (attempt == 0 && tick == start + 245 ? ",INSERT" : ""));
        idleTo(start + kAngleFrom);
        for (int i = 0; i < kAngleTicks; ++i) hold("V");
        if (attempt == 0) {
            idleTo(start + 560);  // the official measuring
            hold("INSERT");
        }
        idleTo(start + kAttempt);
        hold("C");  // on to the next attempt (after the third, the results)
    }
    idleTo(tick + 100);
    s.Key("RETURN");  // the results screen back to free play
    s.Idle(20);
    s.Key("ESCAPE");
    s.Idle(10);
    s.Key("ESCAPE");
    s.Idle(10);
    s.Key("ESCAPE");  // the main menu asks
    s.Idle(5);
    s.Key("RETURN");
    s.Idle(10);
    ASSERT_TRUE(testsupport::WriteFile("input.txt", s.Text()));

    testsupport::GameProcess game(VELMORA_BIN, {"--input-script", "input.txt"}, dir.Path(),
                                  {"VELMORA_TEST_MODE=1", "VELMORA_TEST_DRAW_EVERY=8"});
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.Wait(600), 1) << game.Log();
    EXPECT_TRUE(testsupport::InOrder(game.Log(), {"screen: Init_FreePlay2", "screen: InitJabalina",
                                                  "InitJabalina: marks", "screen: Init_ResSaltos",
                                                  "screen: Init_FreePlay2", "Q7App: shutdown"}))
        << game.Log();
    EXPECT_EQ(game.Log().find("#!"), std::string::npos) << game.Log();
    float marks[3] = {}, best = 0.0f;
    const size_t at = game.Log().find("InitJabalina: marks");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(game.Log().c_str() + at, "InitJabalina: marks %f %f %f best %f", &marks[0], &marks[1],
                          &marks[2], &best),
              4);
    for (float m : marks) EXPECT_GT(m, 0.9f * 98.48f) << "every throw valid and near the men's record";
    EXPECT_FLOAT_EQ(best, *std::max_element(marks, marks + 3));
    EXPECT_FALSE(testsupport::FileExists("rep/rep00000.sav")) << "practice keeps no replay";

    std::vector<std::string> shots;
    for (const auto& entry : std::filesystem::directory_iterator("screenshots")) shots.push_back(entry.path());
    std::sort(shots.begin(), shots.end());
    ASSERT_EQ(shots.size(), 2u);
    const testsupport::Shot runUp = testsupport::ReadShot(shots[0]), measuring = testsupport::ReadShot(shots[1]);
    ASSERT_EQ(runUp.width, 640);
    ASSERT_EQ(measuring.width, 640);
    // The power bar (16 x 150 at 602, 258) full: red at the top, green below.
    const Rgb top = At(runUp, 610, 262), bottom = At(runUp, 610, 400);
    EXPECT_TRUE(top.r > 200 && top.g < 90) << testsupport::Hex(runUp.Pixel(610, 262));
    EXPECT_TRUE(bottom.g > 170 && bottom.r < 90) << testsupport::Hex(runUp.Pixel(610, 400));
    // The panel's flag (at 16, 406) is the kit's flag of the player's country.
    bool flag = false;
    for (int n = 0; n < 32 && !flag; ++n) {
        const std::string name = "f" + std::to_string(n) + ".bmp";
        const auto [w, h] = testsupport::KitPictureSize("marcador.dat", name.c_str());
        if (w < 8 || h < 8) continue;
        flag = true;
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{4, 3}, {w / 2, h / 2}, {w - 5, h - 4}})
            flag = flag && runUp.Pixel(16 + x, 406 + y) == testsupport::KitPixel("marcador.dat", name.c_str(), x, y);
    }
    EXPECT_TRUE(flag) << testsupport::Hex(runUp.Pixel(30, 410));
    // The official in his yellow shirt in the middle of the measuring shot.
    EXPECT_GT(YellowNearMiddle(measuring), 40);
}

}  // namespace
