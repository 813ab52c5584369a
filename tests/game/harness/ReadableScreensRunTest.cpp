// The screens a new player reads on the sample data kit: the results of a
// race and of a field event (the harness's launcher) at 640 x 480, 800 x 600
// and 1024 x 768 with the race's replay in the game's viewer, and in the game
// at 800 x 600 the medal table, the career's athlete screen, its options
// popup and a message bubble, a tutorial caption and the refusal screen.
// Every screenshot comes with the frame's texts and their boxes (test mode,
// VELMORA_SHOT_TEXTS=1):
// each text lies inside its scissor box and the screen, and no two texts
// overlap. The shots of the last run stay in the build folder
// (readable_screens/) for a reviewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/framework/results/ResultsScreen.h"
#include "tests/game/harness/RunTestSupport.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScreenRun.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameProcess;
using testsupport::InOrder;

struct ScreenSize {
    int width, height;
};
constexpr ScreenSize kGameSize{800, 600};

struct DrawnText {
    int x, y, w, h;
    int clipX, clipY, clipW, clipH;  // -1 when not clipped
    std::string text;
};

// The frame's texts that show: a text drawn before a picture that covers it
// (the screen under an overlay) is left out.
std::vector<DrawnText> ReadTexts(const std::string& path) {
    std::vector<DrawnText> texts;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        int px = 0, py = 0, pw = 0, ph = 0;
        if (std::sscanf(line.c_str(), "P %d %d %d %d", &px, &py, &pw, &ph) == 4) {
            texts.erase(std::remove_if(texts.begin(), texts.end(),
                                       [&](const DrawnText& t) {
                                           return t.x >= px && t.y >= py && t.x + t.w <= px + pw &&
                                                  t.y + t.h <= py + ph;
                                       }),
                        texts.end());
            continue;
        }
        DrawnText t{};
        unsigned colour = 0;
        int used = 0;
        if (std::sscanf(line.c_str(), "%d %d %d %d %d %d %d %d %x %n", &t.x, &t.y, &t.w, &t.h, &t.clipX, &t.clipY,
                        &t.clipW, &t.clipH, &colour, &used) < 9)
            continue;
        t.text = line.substr(static_cast<size_t>(used));
        if (t.w > 0 && !t.text.empty()) texts.push_back(t);
    }
    return texts;
}

std::string Describe(const DrawnText& t) {
    std::ostringstream s;
    s << "\"" << t.text << "\" at " << t.x << "," << t.y << " " << t.w << "x" << t.h;
    if (t.clipW >= 0) s << " in box " << t.clipX << "," << t.clipY << " " << t.clipW << "x" << t.clipH;
    return s.str();
}

// Whether the text lies in the rectangle, give or take `slack` pixels
// across and `slack` + 2 down (a line's top rows above the capitals are
// empty).
bool Inside(const DrawnText& t, int x, int y, int w, int h, int slack) {
    return t.x >= x - slack && t.y >= y - slack - 2 && t.x + t.w <= x + w + slack && t.y + t.h <= y + h + slack;
}

// The faults of one frame's texts: outside the screen or their box, or over
// another text (a copy of the same text a few pixels off is its shadow).
std::vector<std::string> TextFaults(const std::vector<DrawnText>& texts, ScreenSize size) {
    std::vector<std::string> faults;
    for (const DrawnText& t : texts) {
        if (!Inside(t, 0, 0, size.width, size.height, 0)) faults.push_back("off the screen: " + Describe(t));
        if (t.clipW >= 0 && !Inside(t, t.clipX, t.clipY, t.clipW, t.clipH, 1)) faults.push_back("cut by its box: " + Describe(t));
    }
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const DrawnText &a = texts[i], &b = texts[j];
            if (a.text == b.text && std::abs(a.x - b.x) <= 4 && std::abs(a.y - b.y) <= 4) continue;
            const int across = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
            const int down = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
            if (across > 1 && down > 1) faults.push_back("overlap: " + Describe(a) + " and " + Describe(b));
        }
    return faults;
}

// The shots of the run and their text lists, copied into the build folder
// under `prefix` (earlier copies of that prefix go first).
std::vector<std::string> KeepShots(const std::string& prefix) {
    const std::vector<std::string> shots = runtest::Screenshots();
    const std::filesystem::path keep = std::filesystem::path(READABLE_SHOTS_DIR);
    std::error_code ec;
    std::filesystem::create_directories(keep, ec);
    for (const auto& entry : std::filesystem::directory_iterator(keep, ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) std::filesystem::remove(entry.path(), ec);
    for (size_t i = 0; i < shots.size(); ++i) {
        const std::string base = shots[i].substr(0, shots[i].size() - 4);
        char name[64];
        std::snprintf(name, sizeof name, "%s%02zu", prefix.c_str(), i);
        std::filesystem::copy_file(shots[i], keep / (std::string(name) + ".tga"),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        std::filesystem::copy_file(base + ".txt", keep / (std::string(name) + ".txt"),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    return shots;
}

// Checks the shot `index` of `shots` as the screen `screen`: its size, that
// it has texts (at least `least`, and every one of `expected`), and their
// faults. Returns the texts.
std::vector<DrawnText> CheckShot(const std::vector<std::string>& shots, size_t index, const char* screen, size_t least,
                                 const std::vector<std::string>& expected = {}, ScreenSize size = kGameSize) {
    SCOPED_TRACE(screen);
    if (index >= shots.size()) {
        ADD_FAILURE() << "no shot " << index;
        return {};
    }
    const runtest::Tga shot = runtest::ReadTga(runtest::Read(shots[index]));
    EXPECT_EQ(shot.width, size.width);
    EXPECT_EQ(shot.height, size.height);
    const std::vector<DrawnText> texts = ReadTexts(shots[index].substr(0, shots[index].size() - 4) + ".txt");
    EXPECT_GE(texts.size(), least);
    for (const std::string& want : expected)
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const DrawnText& t) { return t.text == want; }))
            << want;
    for (const std::string& fault : TextFaults(texts, size)) ADD_FAILURE() << fault;
    return texts;
}

void Folder(const std::string& script, ScreenSize size = kGameSize) {
    runtest::PrepareFolder(script);
    testsupport::WriteFile("system.cfg", "ScrWd: " + std::to_string(size.width) + "\nScrHg: " +
                                             std::to_string(size.height) + "\nFullScreen: 0\nEND\n");
}

class ReadableScreensRun : public ::testing::Test {
protected:
    testsupport::ScopedTempDir dir;
};

// From the harness's launcher: the 100 m (the keys mashed from the gun,
// Escape to the podium, then to the results), then the shot put (the keys
// mashed through its three attempts), at each screen size. Each reaction
// percentage stands above its row's bar. At 1024 x 768 the game then plays
// the race's replay: the viewer's cursor shows the bar through its black.
TEST_F(ReadableScreensRun, TheResultsOfARaceAndOfAFieldEvent) {
    std::string s = "- x5\nkeys=RETURN\n";
    for (int i = 0; i < 12; ++i) s += "- x19\nkeys=V\n";
    s += "wait=race: gun after\n";
    for (int t = 0; t < 450; ++t) s += std::string("keys=") + (t % 2 ? "B" : "C") + "\n";
    s += "keys=ESCAPE wait=screen: Initpodium\n- x60\nkeys=INSERT\n-\n";
    s += "keys=ESCAPE wait=screen: Init_ResCarreras\n- x30\nkeys=INSERT\n-\n";
    s += "keys=ESCAPE wait=TestLauncher: back\n- x5\nkeys=RETURN\n";
    s += "keys=C keys=B keys=C keys=B keys=V wait=screen: Init_ResSaltos\n- x30\nkeys=INSERT\n-\n";
    s += "keys=ESCAPE wait=TestLauncher: back\n- x5\nkeys=ESCAPE\n- x5\n";
    for (const ScreenSize size : {ScreenSize{640, 480}, ScreenSize{800, 600}, ScreenSize{1024, 768}}) {
        const std::string name = std::to_string(size.width);
        SCOPED_TRACE(name);
        std::filesystem::remove_all("screenshots");
        std::filesystem::remove_all("rep");
        Folder(s, size);
        std::filesystem::create_directory("lock");
        GameProcess game(VELMORA_HARNESS_BIN, {"--harness", "launcher", "--test-mode", "--input-script", "script.txt"},
                         dir.Path() + "/lock",
                         {"VELMORA_TEST_START=0+9,0,1,0", "VELMORA_TEST_DRAW_EVERY=8", "VELMORA_SHOT_TEXTS=1"});
        ASSERT_EQ(game.Wait(600), 1) << game.Log();
        EXPECT_TRUE(InOrder(game.Log(), {"race: gun", "screen: Init_ResCarreras", "screen: Init_ResSaltos"}))
            << game.Log();
        const std::vector<std::string> shots = KeepShots("results_" + name + "_");
        ASSERT_EQ(shots.size(), 3u);
        CheckShot(shots, 0, "podium", 1, {"ESCAPE, C or V: continue"}, size);
        std::vector<DrawnText> percents = CheckShot(shots, 1, "race results", 40, {}, size);
        CheckShot(shots, 2, "field event results", 40, {}, size);
        percents.erase(std::remove_if(percents.begin(), percents.end(),
                                      [](const DrawnText& t) { return t.text.empty() || t.text.back() != '%'; }),
                       percents.end());
        std::sort(percents.begin(), percents.end(), [](const DrawnText& a, const DrawnText& b) { return a.y < b.y; });
        EXPECT_EQ(percents.size(), 8u);
        for (size_t row = 0; row < percents.size(); ++row) {
            const int bar = (kResultsRowY + kResultsRowStep * static_cast<int>(row) + kResultsReactionBarDown) *
                            size.height / 480;
            EXPECT_LE(percents[row].y + percents[row].h, bar) << Describe(percents[row]) << " reaches its bar";
        }
    }
    // The race's replay from the replays screen (mode 7), the viewer's
    // cursor (16 x 16, black but for its arrow) where it starts, 320, 440.
    testsupport::ScriptBuilder r;
    const auto click = [&r](int x, int y) { r.Click(x * 8 / 5, y * 8 / 5); };
    r.Idle(5);
    r.Key("RETURN");
    r.Raw("wait=screen: Init_MainMenu");
    r.Idle(3);
    r.Home();
    for (int i = 0; i < 7; ++i) click(440, 251);
    click(328, 251);
    r.Raw("wait=screen: Init_Repeticiones");
    r.Idle(3);
    r.Home();
    click(578 + 20, 424 + 12);
    r.Raw("wait=screen: Initvelocidad");
    r.Idle(150);
    r.Key("INSERT");
    r.Key("ESCAPE");
    r.Raw("wait=screen: Init_Repeticiones");
    r.Key("ESCAPE");
    r.Raw("wait=screen: Init_MainMenu");
    r.Key("ESCAPE");
    r.Idle(3);
    r.Key("RETURN");
    r.Idle(10);
    std::filesystem::remove_all("screenshots");
    Folder(r.Text(), {1024, 768});
    GameProcess game(VELMORA_BIN, {"--input-script", "script.txt"}, dir.Path() + "/lock",
                     {"VELMORA_TEST_MODE=1", "VELMORA_TEST_DRAW_EVERY=8", "VELMORA_SHOT_TEXTS=1"});
    ASSERT_EQ(game.Wait(300), 1) << game.Log();
    EXPECT_TRUE(InOrder(game.Log(), {"screen: Init_Repeticiones", "screen: Initvelocidad", "Q7App: shutdown"}))
        << game.Log();
    const std::vector<std::string> shots = KeepShots("replay_");
    ASSERT_EQ(shots.size(), 1u);
    const runtest::Tga viewer = runtest::ReadTga(runtest::Read(shots[0]));
    ASSERT_EQ(viewer.width, 1024);
    CheckShot(shots, 0, "replay viewer", 0, {}, {1024, 768});
    int black = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 12; x < 16; ++x) {  // the picture's black corner, over the bar
            const int sx = (320 + x) * 8 / 5, sy = (440 + y) * 8 / 5;
            const int row = viewer.topDown ? sy : viewer.height - 1 - sy;
            const uint8_t* px = &viewer.pixels[(static_cast<size_t>(row) * viewer.width + sx) * 4];
            black += px[0] == 0 && px[1] == 0 && px[2] == 0;
        }
    EXPECT_EQ(black, 0) << "the cursor's black corner is drawn";
}

// The game itself: the medal table of a competition, the career's athlete
// screen, its options popup and the calendar's bubble, the swimming
// tutorial's first caption and the refusal of a damaged replay. (The podium
// and a replay are shot by the results' runs.)
TEST_F(ReadableScreensRun, MedalTableCareerTutorialAndRefusal) {
    // Mouse moves are screen pixels: layout points times 1.25 at 800 x 600,
    // from the top-left corner the mouse is sent to when a screen opens.
    testsupport::ScriptBuilder s;
    const auto home = [&s](const char* screen) {
        s.Raw(std::string("wait=") + screen);
        s.Idle(3);
        s.Home();
    };
    const auto click = [&s](int x, int y) { s.Click(x * 5 / 4, y * 5 / 4); };
    const auto button = [&s](int x, int y) { s.Click((x + 20) * 5 / 4, (y + 12) * 5 / 4); };
    const auto next = [&] { click(440, 251); };
    const auto ball = [&] { click(328, 251); };
    s.Idle(5);
    s.Key("RETURN");
    home("screen: Init_MainMenu");
    // Competition: the team screen, the events menu, the medal table.
    ball();
    home("screen: Init_TeamMenu");
    button(581, 424);
    home("screen: Init_PruebaMenu");
    button(40, 293);
    s.Raw("wait=screen: Init_Medallero");
    s.Idle(5);
    s.Key("INSERT");  // shot 0
    s.Key("ESCAPE");
    s.Idle(3);
    s.Home();
    button(462, 423);
    s.Idle(3);
    s.Key("RETURN");
    home("screen: Init_MainMenu");
    // Career: a new athlete, its screen, the options popup, the calendar's bubble.
    next();
    ball();
    home("screen: Init_Creador");
    button(580, 427);
    home("screen: Init_Atletas");
    s.Idle(5);
    s.Key("INSERT");  // shot 1
    button(400, 433);
    s.Raw("wait=screen: Init_MConfiguracion");
    s.Idle(5);
    s.Key("INSERT");  // shot 2
    s.Key("ESCAPE");
    s.Idle(3);
    s.Home();
    button(355, 452);
    home("screen: Init_Manager");
    click(561, 446);
    s.Raw("wait=bubble: manager 3");
    s.Idle(3);
    s.Key("INSERT");  // shot 3
    s.Press();
    s.Idle(3);
    s.Key("ESCAPE");
    s.Idle(3);
    s.Key("RETURN");
    home("screen: Init_MainMenu");
    // The tutorial (mode 4): swimming's first caption.
    for (int i = 0; i < 3; ++i) next();
    ball();
    home("screen: Init_TutorialMenu");
    button(514, 367);
    s.Raw("wait=screen: Initnatacion");
    s.Idle(20);
    s.Key("INSERT");  // shot 4
    s.Key("ESCAPE");
    home("screen: Init_TutorialMenu");
    s.Key("ESCAPE");
    home("screen: Init_MainMenu");
    // Replays (mode 7): the damaged one is refused.
    for (int i = 0; i < 3; ++i) next();
    ball();
    home("screen: Init_Repeticiones");
    button(578, 424);
    s.Raw("wait=screen: Init_PruebaNoDisponible");
    s.Idle(3);
    s.Key("INSERT");  // shot 5
    s.Key("RETURN");
    home("screen: Init_Repeticiones");
    s.Key("ESCAPE");
    home("screen: Init_MainMenu");
    s.Key("ESCAPE");
    s.Idle(3);
    s.Key("RETURN");
    s.Idle(10);
    Folder(s.Text());
    std::filesystem::create_directory("rep");
    std::vector<uint8_t> replay(64 + 32, 0);
    std::memcpy(replay.data(), "50 M FREESTYLE 22.10", 20);
    const int32_t event = 19;
    std::memcpy(replay.data() + 52, &event, sizeof event);
    ASSERT_TRUE(testsupport::WriteFile("rep/rep00000.sav", replay));

    GameProcess game(VELMORA_BIN, {"--input-script", "script.txt"}, dir.Path(),
                     {"VELMORA_TEST_MODE=1", "VELMORA_TEST_DRAW_EVERY=8", "VELMORA_SHOT_TEXTS=1"});
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.Wait(420), 1) << game.Log();
    EXPECT_TRUE(InOrder(game.Log(), {"screen: Init_Medallero", "screen: Init_Atletas", "bubble: manager 3",
                                     "screen: Initnatacion", "screen: Init_PruebaNoDisponible", "Q7App: shutdown"}))
        << game.Log();
    const std::vector<std::string> shots = KeepShots("game_");
    ASSERT_EQ(shots.size(), 6u);
    CheckShot(shots, 0, "medal table", 93);
    CheckShot(shots, 1, "career athlete screen", 10);
    CheckShot(shots, 2, "career options popup", 1);
    CheckShot(shots, 3, "career bubble", 1);
    CheckShot(shots, 4, "tutorial caption", 1);
    CheckShot(shots, 5, "refusal screen", 2, {"NOT AVAILABLE"});
}

}  // namespace
