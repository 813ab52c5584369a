// The high jump and the pole vault in the real program on the sample data
// kit, played from one input script as a new user would, with the mouse and
// the gauge: from free play the men's high jump (the bar raised with the
// mouse and confirmed, Shift while the needle is in the green, Ctrl to
// arch, three attempts, the results and back), the women's pole vault for
// one attempt, then the high jump's tutorial, which the computer plays; and
// a men's competition with a record replay that the replays screen plays.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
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

// The script a tick a line, with the menus' mouse kept in layout units.
class Script {
public:
    int Now() const { return static_cast<int>(m_lines.size()); }
    void Line(const std::string& line) { m_lines.push_back(line); }
    void IdleTo(int tick) {
        while (Now() < tick) Line("-");
    }
    void Idle(int ticks) { IdleTo(Now() + ticks); }
    void Key(const std::string& name) {
        Line("keys=" + name);
        Line("-");
    }
    void Click(int x, int y) {
        Line("mouse=" + std::to_string(x - m_x) + "," + std::to_string(y - m_y));
        m_x = x;
        m_y = y;
        Line("mouse=0,0,1");
        Line("-");
    }
    void ClickButton(int x, int y) { Click(x + 20, y + 12); }
    // Back in the menus after an event the mouse starts in the middle again;
    // against the top-left corner it is at (0, 0).
    void Home() {
        Line("mouse=-2000,-2000");
        m_x = m_y = 0;
    }
    std::string Text() const {
        std::string s;
        for (const std::string& l : m_lines) s += l + "\n";
        return s;
    }

private:
    std::vector<std::string> m_lines;
    int m_x = 320, m_y = 240;
};

// The gauge's needle turns 0.12 a tick from the power phase's first tick
// (kept as the game keeps it, in float); Shift counts only while it is in
// the green arc (angle above -1.15 or below -5.16).
std::vector<bool> NeedleInArc(int ticks) {
    std::vector<bool> in;
    float a = 0.0f;
    for (int k = 0; k < ticks; ++k) {
        a = std::fmod(a - 0.12f, 6.2832f);
        in.push_back(!(a >= -5.16f && a <= -1.15f));
    }
    return in;
}

struct Attempt {
    int raise = 0;        // ticks of mouse=60,0 (a centimetre each)
    bool shot = false;    // a screenshot of the selection
    bool play = true;     // the gauge and the arch, or nothing at all
    bool boardShot = false;
};

// One attempt from its first tick: the selection (the mouse, a screenshot,
// Ctrl confirms), then, the athlete's frame f falling on tick confirm + f,
// Shift in the gauge's arcs of the power frames and Ctrl over the arch
// frames; C goes on once the attempt is over.
void PlayAttempt(Script& s, const Attempt& a, int powerFrom, int powerTo, int archFrom, int archTo, int over) {
    s.Idle(2);
    for (int i = 0; i < a.raise; ++i) s.Line("mouse=60,0");
    if (a.shot) s.Line("keys=INSERT");
    s.Line("keys=LCONTROL");
    const int confirm = s.Now() - 1;
    if (a.play) {
        const std::vector<bool> arc = NeedleInArc(powerTo - powerFrom + 1);
        for (int f = powerFrom; f <= powerTo; ++f) {
            if (!arc[f - powerFrom]) continue;
            s.IdleTo(confirm + f);
            s.Line("keys=LSHIFT");
        }
        for (int f = archFrom; f <= archTo; ++f) {
            s.IdleTo(confirm + f);
            s.Line("keys=LCONTROL");
        }
    }
    s.IdleTo(confirm + over);
    if (a.boardShot) s.Line("keys=INSERT");
    s.Line("keys=C");
}

// The bar's paint as lit: reddish grey, unlike the grass (green), the
// track (dark red) and the mats (blue).
bool BarPaint(uint32_t c) {
    const int r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
    return r > 100 && r >= g && g > 90 && r >= b;
}

// The highest row below the horizon where the bar crosses column x; -1
// when none does.
int BarRow(const testsupport::Shot& shot, int x) {
    for (int y = 300; y < 400; ++y)
        if (BarPaint(shot.Pixel(x, y))) return y;
    return -1;
}

std::string Column(const testsupport::Shot& shot, int x) {
    std::string s;
    for (int y = 280; y < 400; y += 4) s += std::to_string(y) + ":" + Hex(shot.Pixel(x, y)) + " ";
    return s;
}

std::vector<float> Marks(const std::string& log, const std::string& init) {
    const size_t at = log.find(init + ": marks");
    float m[4] = {-1, -1, -1, -1};
    if (at == std::string::npos ||
        std::sscanf(log.c_str() + at + init.size(), ": marks %f %f %f best %f", &m[0], &m[1], &m[2], &m[3]) != 4)
        return {};
    return {m[0], m[1], m[2], m[3]};
}

TEST(HeightsRun, HighJumpAndPoleVaultFromFreePlayThenTheTutorial) {
    testsupport::ScopedTempDir dir;
    ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nFullScreen: 0\nEND\n")));
    fixtures::IniWriter setup;
    setup.Section("GLOBAL").Key("FIGURANTES", 1).Key("CONTROL", 0).Key("SONIDO", 0).Key("MUSICA", 0);
    ASSERT_TRUE(setup.Save("setup.ini"));
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    std::filesystem::create_directory("screenshots");

    Script s;
    s.Idle(5);
    s.Key("RETURN");  // past the intro
    s.Idle(5);
    s.Click(440, 251);  // the carousel to free play
    s.Click(440, 251);
    s.Click(328, 251);
    s.ClickButton(528, 92);  // the third country's men
    for (int e = 0; e < 7; ++e) s.ClickButton(333, 305);
    s.ClickButton(580, 427);  // start
    // The high jump: 2.20 and 2.30 cleared, then 2.50 without power.
    PlayAttempt(s, {20, true, true, false}, 235, 346, 357, 376, 520);
    PlayAttempt(s, {10, false, true, true}, 235, 346, 357, 376, 520);
    PlayAttempt(s, {20, true, false, false}, 235, 346, 357, 376, 520);
    s.Idle(60);
    s.Key("RETURN");  // the results screen back to free play
    s.Idle(10);
    s.Key("ESCAPE");  // to the countries
    s.Idle(10);
    s.Home();
    s.ClickButton(67, 300);  // the third country's women
    for (int e = 0; e < 8; ++e) s.ClickButton(333, 305);  // the pole vault
    s.ClickButton(580, 427);
    PlayAttempt(s, {0, true, true, false}, 173, 344, 382, 399, 520);
    s.Key("ESCAPE");  // leave at the second vault's selection
    s.Idle(10);
    s.Key("ESCAPE");  // to the countries
    s.Idle(10);
    s.Key("ESCAPE");  // the main menu, still on free play
    s.Idle(10);
    s.Home();
    s.Click(440, 251);  // on to the tutorials
    s.Click(440, 251);
    s.Click(328, 251);
    s.ClickButton(55, 367);  // the high jump's
    s.Idle(1100);
    s.Key("ESCAPE");  // the jump over: back to the tutorials
    s.Idle(10);
    s.Key("ESCAPE");  // the main menu
    s.Idle(10);
    s.Key("ESCAPE");  // which asks
    s.Idle(5);
    s.Key("RETURN");
    s.Idle(10);
    ASSERT_TRUE(testsupport::WriteFile("input.txt", s.Text()));

    testsupport::GameProcess game(VELMORA_BIN, {"--input-script", "input.txt"}, dir.Path(),
                                  {"VELMORA_TEST_MODE=1", "VELMORA_TEST_DRAW_EVERY=8"});
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.Wait(600), 1) << game.Log();
    const std::string& log = game.Log();
    EXPECT_TRUE(testsupport::InOrder(
        log, {"screen: Init_FreePlay2", "screen: Initaltura", "Initaltura: marks", "screen: Init_ResSaltos",
              "screen: Init_FreePlay2", "screen: Init_FreePlay1", "screen: Initpertiga", "Initpertiga: marks",
              "screen: Init_MainMenu", "screen: Init_TutorialMenu", "screen: Initaltura", "Initaltura: marks",
              "screen: Init_TutorialMenu", "screen: Init_MainMenu", "Q7App: shutdown"}))
        << log;
    EXPECT_EQ(log.find("#!"), std::string::npos) << log;

    const std::vector<float> jump = Marks(log, "Initaltura");
    ASSERT_EQ(jump.size(), 4u) << log;
    EXPECT_FLOAT_EQ(jump[0], 2.20f);
    EXPECT_FLOAT_EQ(jump[1], 2.30f);
    EXPECT_FLOAT_EQ(jump[2], 0.0f) << "no power: under the bar";
    EXPECT_FLOAT_EQ(jump[3], 2.30f);
    const std::vector<float> vault = Marks(log.substr(log.find("screen: Initpertiga")), "Initpertiga");
    ASSERT_EQ(vault.size(), 4u) << log;
    EXPECT_GT(vault[0], 3.2f) << "the proposal cleared";
    const std::vector<float> tutorial = Marks(log.substr(log.find("screen: Init_TutorialMenu")), "Initaltura");
    ASSERT_EQ(tutorial.size(), 4u) << log;
    EXPECT_FLOAT_EQ(tutorial[2], 2.00f) << "the computer clears 2.00 in the tutorial";
    EXPECT_FALSE(testsupport::FileExists("rep/rep00000.sav")) << "practice keeps no replay";

    // Shots: the high jump's selection at 2.20, the board after the second
    // attempt, the selection at 2.50, the pole vault's selection.
    const std::vector<std::string> shots = Shots();
    ASSERT_EQ(shots.size(), 4u);
    const testsupport::Shot low = ReadShot(shots[0]), board = ReadShot(shots[1]), high = ReadShot(shots[2]),
                            vaultBar = ReadShot(shots[3]);
    ASSERT_EQ(low.width, 640);
    for (int x : {200, 320, 440}) {
        const int lowRow = BarRow(low, x), highRow = BarRow(high, x);
        EXPECT_GT(lowRow, 0) << "the selection's camera shows the bar at x " << x << ": " << Column(low, x);
        EXPECT_GT(highRow, 0) << x << ": " << Column(high, x);
        EXPECT_LT(highRow, lowRow - 10) << "30 cm higher at x " << x;
    }
    EXPECT_TRUE(ShowsBoard(board)) << Hex(board.Pixel(320, 240));
    EXPECT_GT(BarRow(vaultBar, 320), 0) << "the pole vault's selection shows its bar: " << Column(vaultBar, 320);
}

// A men's high jump competition through the harness's test launcher with
// the keys: the first jump clears 2.40 above the record and every rival,
// its replay opens at once and is left with the viewer's last button, two
// runs without power; the finals, podium and results; then the replays
// screen of the game plays the saved file with the viewer's bar.
TEST(HeightsRun, ACompetitionRecordIsSavedAndTheReplaysScreenPlaysIt) {
    testsupport::ScopedTempDir dir;
    const std::string competition = dir.Path() + "/competition", replays = dir.Path() + "/replays";
    for (const std::string& d : {competition, competition + "/lock", replays}) mkdir(d.c_str(), 0755);
    std::string error;

    ASSERT_EQ(chdir(competition.c_str()), 0);
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nEND\n")));
    fixtures::IniWriter setup;
    setup.Section("GLOBAL").Key("FIGURANTES", 1).Key("CONTROL", 1).Key("CORTINAS", 0).Key("SONIDO", 0);
    ASSERT_TRUE(setup.Save("setup.ini"));
    Script s;
    s.Idle(5);
    s.Line("keys=RETURN");  // the launcher starts the event
    // The bar to the top (2.60), then 20 cm down; B confirms; C and B in
    // turn over the power frames, V over the arch.
    s.Idle(2);
    for (int i = 0; i < 90; ++i) s.Line("keys=D");
    for (int i = 0; i < 20; ++i) s.Line("keys=G");
    s.Line("keys=B");
    const int confirm = s.Now() - 1;
    for (int f = 237; f <= 344; ++f) {
        s.IdleTo(confirm + f);
        s.Line(f % 2 ? "keys=C" : "keys=B");
    }
    for (int f = 358; f <= 375; ++f) {
        s.IdleTo(confirm + f);
        s.Line("keys=V");
    }
    s.IdleTo(confirm + 480);
    s.Line("keys=C");  // the record: its replay plays at once
    s.Idle(30);
    s.Line("mouse=120,0,1");  // the viewer's cursor from 320 to 440: leave
    s.Line("mouse=0,0,0");
    for (int attempt = 2; attempt <= 3; ++attempt) {
        s.Idle(4);
        for (int i = 0; i < 3; ++i) s.Line("keys=B");  // the proposal, then no power
        s.Idle(500);
        s.Line("keys=C");
    }
    s.Idle(700);  // the win animation, then the finals
    for (const char* key : {"ESCAPE", "ESCAPE", "RETURN", "ESCAPE", "ESCAPE"}) {
        s.Line(std::string("keys=") + key);
        s.Idle(60);
    }
    ASSERT_TRUE(testsupport::WriteFile("script.txt", s.Text()));
    std::vector<uint8_t> file;
    {
        testsupport::GameProcess game(VELMORA_HARNESS_BIN,
                                      {"--harness", "launcher", "--test-mode", "--input-script", "script.txt"},
                                      competition + "/lock", {"VELMORA_TEST_START=7,0,1,0", "VELMORA_TEST_DRAW_EVERY=8"});
        ASSERT_TRUE(game.Started());
        ASSERT_EQ(game.Wait(600), 1) << game.Log();
        EXPECT_TRUE(testsupport::InOrder(game.Log(), {"screen: Initaltura", "Initaltura: marks", "screen: Initfinales",
                                                      "screen: Initpodium", "screen: Init_ResSaltos",
                                                      "TestLauncher: back from event 7"}))
            << game.Log();
        EXPECT_EQ(game.Log().find("#!"), std::string::npos) << game.Log();
        const std::vector<float> marks = Marks(game.Log(), "Initaltura");
        ASSERT_EQ(marks.size(), 4u) << game.Log();
        EXPECT_GT(marks[0], 2.38f) << "above the men's record";
        EXPECT_EQ(marks[1], 0.0f);
        EXPECT_EQ(marks[2], 0.0f);
        file = testsupport::ReadFile("rep/rep00000.sav");
        ASSERT_GT(file.size(), 28396u);
        int32_t event = 0, frames = 0;
        std::memcpy(&event, file.data() + 52, sizeof event);
        std::memcpy(&frames, file.data() + 56, sizeof frames);
        EXPECT_EQ(event, 7);
        EXPECT_EQ(file.size(), 28396u + static_cast<size_t>(frames) * 36u);
        EXPECT_FALSE(testsupport::FileExists("rep/rep00001.sav")) << "only the record jump led";
    }

    // The replays screen plays it, with a screenshot of the viewer's bar.
    ASSERT_EQ(chdir(replays.c_str()), 0);
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nFullScreen: 0\nEND\n")));
    mkdir("rep", 0755);
    ASSERT_TRUE(testsupport::WriteFile("rep/rep00000.sav", file));
    std::filesystem::create_directory("screenshots");
    ASSERT_TRUE(testsupport::WriteFile("input.txt", fieldrun::ReplaysScreenScript()));
    testsupport::GameProcess game(VELMORA_BIN, {"--input-script", "input.txt"}, replays,
                                  {"VELMORA_TEST_MODE=1", "VELMORA_TEST_DRAW_EVERY=8"});
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.Wait(300), 1) << game.Log();
    EXPECT_TRUE(testsupport::InOrder(game.Log(), {"screen: Init_Repeticiones", "screen: Initaltura",
                                                  "screen: Init_Repeticiones", "screen: Init_MainMenu",
                                                  "Q7App: shutdown"}))
        << game.Log();
    EXPECT_EQ(game.Log().find("#!"), std::string::npos) << game.Log();
    EXPECT_EQ(game.Log().find("Initaltura: marks"), std::string::npos) << "a replay books nothing";
    const std::vector<std::string> shots = Shots();
    ASSERT_EQ(shots.size(), 1u);
    const testsupport::Shot shot = ReadShot(shots[0]);
    ASSERT_EQ(shot.width, 640);
    std::string why;
    EXPECT_TRUE(fieldrun::ShowsViewerBar(shot, "altura.dat", &why)) << why;
}

}  // namespace
