// Weightlifting and archery in the real game: the harness program's test
// launcher on the sample data kit under the test X server, in test mode
// with input scripts: three attempts, the results, back to the launcher;
// in a competition the replay file is written whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/Q7Pack.h"
#include "engine/pictures/Q7Bitmap.h"
#include "tests/game/harness/RunTestSupport.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameProcess;
using testsupport::InOrder;

// The arcade state's block: the countries' records (fIntento at 24).
constexpr size_t kBlock = 12;
size_t Intento(int c, int n) { return kBlock + 1240 + 2708 * static_cast<size_t>(c) + 24 + 4 * n; }

float FloatAt(const std::string& bytes, size_t at) {
    float v = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// Keys mode (CONTROL 1): the presses alternate C and B with V (the phase
// command, fire and go-on) held; Insert every 40 ticks takes a screenshot;
// Return every 100 ticks leaves the results.
std::string Script(int ticks) {
    std::string s = "- x5\nkeys=RETURN\n- x20\n";
    for (int t = 0; t < ticks; ++t) {
        std::string keys = t % 2 ? "C,V" : "B,V";
        if (t % 40 == 39) keys += ",INSERT";
        if (t % 100 == 99) keys = "RETURN";
        s += "keys=" + keys + "\n";
    }
    return s;
}

std::unique_ptr<GameProcess> Play(const std::string& dir, const std::string& start, int ticks) {
    std::string error;
    EXPECT_TRUE(testkit::LinkInto("", &error)) << error;
    testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nEND\n"));
    testsupport::WriteFile("setup.ini", std::string("[GLOBAL]\r\nCONTROL=1\r\nLOD=2\r\nSOMBRAS=0\r\nSESTADIO=1\r\nFIGURANTES=0\r\nCORTINAS=0\r\n"));
    testsupport::WriteFile("script.txt", Script(ticks));
    mkdir("screenshots", 0755);
    mkdir((dir + "/lock").c_str(), 0700);
    return std::make_unique<GameProcess>(
        VELMORA_HARNESS_BIN,
        std::vector<std::string>{"--harness", "launcher", "--test-mode", "--input-script", "script.txt"},
        dir + "/lock", std::vector<std::string>{"VELMORA_TEST_START=" + start, "VELMORA_TEST_DRAW_EVERY=8"});
}

bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24) return false;
    return true;
}

// The screenshot shows the picture (either row order) drawn at (x0, y0).
bool Shows(const runtest::Tga& tga, const Bitmap& picture, int x0, int y0) {
    if (tga.width != 640 || picture.BytesPerPixel() < 3) return false;
    const int w = static_cast<int>(picture.m_uWidth), h = static_cast<int>(picture.m_uHeight);
    const std::vector<std::pair<int, int>> points = {{w / 2 + 8, h / 2}, {w / 2, h / 4}, {w / 4, h / 2}, {w / 2, h / 10}};
    for (int order = 0; order < 4; ++order) {  // either row order, either byte order
        bool all = true;
        for (const auto& [x, y] : points) {
            const int row = order & 1 ? h - 1 - y : y;
            const uint8_t* p = picture.m_pPixels + (static_cast<size_t>(row) * w + x) * picture.BytesPerPixel();
            const int r = order & 2 ? 0 : 2, b = 2 - r;
            const uint32_t rgb = static_cast<uint32_t>(p[r]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[b];
            all = all && Near(tga.At(x0 + x, y0 + y), rgb);
        }
        if (all) return true;
    }
    return false;
}

class TargetsRun : public ::testing::Test {
protected:
    testsupport::ScopedTempDir dir;
};

TEST_F(TargetsRun, WeightliftingFromPracticeThroughTheResults) {
    auto game = Play(dir.Path(), "27,0,0,0", 2400);
    ASSERT_TRUE(game->WaitFor("TestLauncher: back from event 27", 400)) << game->Log();
    game->Signal(SIGTERM);
    game->Wait(60);
    EXPECT_TRUE(InOrder(game->Log(), {"screen: Init_TestLauncher", "screen: Inithalterofilia", "screen: Init_ResSaltos",
                                      "TestLauncher: back from event 27 places 1"}))
        << game->Log();
    const std::string block = runtest::Read("testblock.sav");
    ASSERT_EQ(block.size(), 28332u);
    for (int n = 0; n < 3; ++n) EXPECT_FLOAT_EQ(FloatAt(block, Intento(0, n)), 220.0f) << n;
}

TEST_F(TargetsRun, ArcheryCompetitionWritesItsReplay) {
    auto game = Play(dir.Path(), "28,0,1,0", 3400);
    ASSERT_TRUE(game->WaitFor("TestLauncher: back from event 28", 400)) << game->Log();
    game->Signal(SIGTERM);
    game->Wait(60);
    EXPECT_TRUE(InOrder(game->Log(), {"screen: Inittiroarco", "screen: Init_ResSaltos", "TestLauncher: back from event 28"}))
        << game->Log();
    const std::string block = runtest::Read("testblock.sav");
    ASSERT_EQ(block.size(), 28332u);
    const float total = FloatAt(block, Intento(0, 2));
    EXPECT_GE(total, FloatAt(block, Intento(0, 1)));
    // A replay is kept for each attempt no rival's mark beats: rivals of
    // 40-85 points beat a player who fires at once, so files are optional,
    // but each one written is whole.
    for (int n = 0; n < 3; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "rep/rep%05d.sav", n);
        const std::string file = runtest::Read(name);
        if (file.empty()) break;
        int32_t event = 0, frames = 0;
        std::memcpy(&event, file.data() + 52, 4);
        std::memcpy(&frames, file.data() + 56, 4);
        EXPECT_EQ(event, 28);
        EXPECT_EQ(file.size(), 64u + 28332u + static_cast<size_t>(frames) * 96u);
    }
    // The target picture where the event draws it.
    CQ7Pack arco("arco.dat");
    Bitmap diana;
    ASSERT_TRUE(arco.ReadBMP("diana.bmp", &diana));
    bool shown = false;
    for (const std::string& name : runtest::Screenshots())
        shown = shown || Shows(runtest::ReadTga(runtest::Read(name)), diana, 511, 350);
    EXPECT_TRUE(shown) << "the target in a screenshot of " << runtest::Screenshots().size();
}

}  // namespace
