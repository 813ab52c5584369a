// The frame-rate rule and the two files it writes, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "BenchTestSupport.h"
#include "quillon/BenchConfig.h"
#include "quillon/BenchSettings.h"
#include "quillon/BenchmarkApp.h"
#include "platform/files.h"
#include "tests/support/TestSupport.h"

namespace {

// Two stages are checked: the pure rule that turns frame counts into a rate and a rate into
// settings, and the writing of those settings to system.cfg and setup.ini. The rule tests need no
// state. The file tests go through SaveFor, which resets the global configuration, forces the
// measuring values and lets the application save, then read the files back from a temporary
// folder. Golden files pin one slow rate completely; the other rates are checked value by value
// through Written.
TEST(BenchRule, EachBoundStartsItsRow) {
    // Each row of the rule appears with its first and last rate, so a bound moved by one fails: 69
    // still gives 640 and 70 gives 800. The last entry shows that a negative rate falls into the
    // lowest row.
    const struct {
        int fps;
        int width, shadows, detail, people, furniture, localViewer, antialiasing, anisotropic;
    } rows[] = {
        {0, 640, 0, 0, 0, 0, 0, 0, 0},      {39, 640, 0, 0, 0, 0, 0, 0, 0},     {40, 640, 1, 0, 0, 0, 0, 0, 0},
        {49, 640, 1, 0, 0, 0, 0, 0, 0},     {50, 640, 1, 1, 1, 0, 1, 0, 0},     {59, 640, 1, 1, 1, 0, 1, 0, 0},
        {60, 640, 1, 2, 1, 1, 1, 0, 0},     {69, 640, 1, 2, 1, 1, 1, 0, 0},     {70, 800, 1, 2, 1, 1, 1, 0, 0},
        {79, 800, 1, 2, 1, 1, 1, 0, 0},     {80, 1024, 1, 2, 1, 1, 1, 0, 0},    {89, 1024, 1, 2, 1, 1, 1, 0, 0},
        {90, 1024, 1, 2, 1, 1, 1, 0, 1},    {119, 1024, 1, 2, 1, 1, 1, 0, 1},   {120, 1024, 1, 2, 1, 1, 1, 2, 1},
        {179, 1024, 1, 2, 1, 1, 1, 2, 1},   {180, 1024, 1, 2, 1, 1, 1, 4, 1},   {299, 1024, 1, 2, 1, 1, 1, 4, 1},
        {300, 1024, 1, 2, 1, 1, 1, 8, 1},   {5000, 1024, 1, 2, 1, 1, 1, 8, 1},  {-3, 640, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& r : rows) {
        const BenchSettings s = Bench_SettingsForFps(r.fps);
        EXPECT_EQ(s.screenWidth, r.width) << r.fps;
        // Every width keeps the 4:3 shape in whole numbers: 640 gives 480, 800 gives 600 and 1024
        // gives 768.
        EXPECT_EQ(s.screenHeight, r.width * 3 / 4) << r.fps;
        EXPECT_EQ(s.shadows, r.shadows) << r.fps;
        EXPECT_EQ(s.detail, r.detail) << r.fps;
        EXPECT_EQ(s.backgroundPeople, r.people) << r.fps;
        EXPECT_EQ(s.furniture, r.furniture) << r.fps;
        EXPECT_EQ(s.localViewer, r.localViewer) << r.fps;
        EXPECT_EQ(s.antialiasing, r.antialiasing) << r.fps;
        EXPECT_EQ(s.anisotropic, r.anisotropic) << r.fps;
    }
}

TEST(BenchRule, FramesBecomeARateByAFifthTruncated) {
    EXPECT_EQ(Bench_FpsOfFrames(0), 0);
    EXPECT_EQ(Bench_FpsOfFrames(4), 0);
    // 1499 / 5 is 299.8, and dropping the fraction keeps it below the bound at 300.
    EXPECT_EQ(Bench_FpsOfFrames(1499), 299);
    EXPECT_EQ(Bench_FpsOfFrames(1500), 300);
    // The largest 32-bit count divided by 5 still fits a signed int, so the result must not turn
    // negative.
    EXPECT_EQ(Bench_FpsOfFrames(4294967295u), 858993459);
    EXPECT_EQ(Bench_SettingsForFps(Bench_FpsOfFrames(1499)).antialiasing, 4);
    // One frame more than the line above crosses the bound and doubles the antialiasing from 4 to
    // 8.
    EXPECT_EQ(Bench_SettingsForFps(Bench_FpsOfFrames(1500)).antialiasing, 8);
}

TEST(BenchRule, RendererNamesThatTurnBufferObjectsOff) {
    // A match takes both the name and the model number. Case matters too: "Radeon" and "RADEON"
    // are accepted but "radeon" is not. An empty or null name leaves buffer objects on.
    const struct {
        const char* renderer;
        bool off;
    } cases[] = {{"RADEON 9700 PRO x86/SSE2", false}, {"Radeon 7500 DDR x86/SSE2", true},
                 {"RADEON 7000", true},               {"RADEON 8500 x86", true},
                 {"radeon 7500 ddr", false},          {"GeForce 7500", false},
                 {"llvmpipe (LLVM 15.0.6, 256 bits)", false}, {"", false},
                 {nullptr, false}};
    for (const auto& c : cases) EXPECT_EQ(Bench_RendererDisablesVBO(c.renderer), c.off) << (c.renderer ? c.renderer : "null");
}

class BenchFiles : public BenchBuildTest {
protected:
    // Both files are written under fixed relative names, so each test gets its own folder and
    // cannot read another's output.
    testsupport::ScopedTempDir dir;
};

// The measuring configuration, then the program's own settings step for
// the rate (no GL context here: the renderer's name reads as "").
BenchSettings SaveFor(int fps) {
    // The configuration is global and survives from one call to the next. Without this reset,
    // values saved for an earlier rate could leak into the next one, above all in the loop over
    // all rows.
    g_Config.SetDefaults();
    Bench_ForceConfiguration();
    g_BenchmarkApp.SaveSettingsForFps(fps);
    // The chosen settings come back by value, so a later SaveFor does not change a result already
    // held.
    return g_BenchmarkApp.m_Chosen;
}

// A rate of 35 lies in the lowest row, so detail is 0 and LOD, which runs the other way, is 2 - 0
// = 2.
TEST_F(BenchFiles, SlowMachineWritesDetailZeroAndLodTwo) {
    SaveFor(35);
    EXPECT_EQ(testsupport::ReadFile("system.cfg"),
              testsupport::ReadFile(std::string(BENCH_GOLDEN_DIR) + "/system_35fps.cfg"));
    EXPECT_EQ(testsupport::ReadFile("setup.ini"),
              testsupport::ReadFile(std::string(BENCH_GOLDEN_DIR) + "/setup_35fps.ini"));
}

TEST_F(BenchFiles, FastMachineWritesDetailTwoAndLodZero) {
    const BenchSettings s = SaveFor(200);
    // This text is built afresh from the returned settings; only system.cfg is read from disk in
    // this test.
    const std::string ini = Bench_SetupIniText(s);
    EXPECT_NE(ini.find("\r\nDETALLE=2\r\n"), std::string::npos);
    EXPECT_NE(ini.find("\r\nLOD=0\r\n"), std::string::npos);
    const auto cfg = testsupport::ReadFile("system.cfg");
    const std::string text(cfg.begin(), cfg.end());
    // The line ends on both sides make each match a complete line, so a value such as 4 cannot
    // match the start of 48.
    for (const char* line : {"\r\nScrWd: 1024\r\n", "\r\nAntialising: 4\r\n", "\r\nWaitVBlank: 1\r\n",
                             "\r\nLocalViewer:      1\r\n", "\r\nShaderDetail:     3\r\n",
                             "\r\nUseOcclFlares:    1\r\n", "\r\nAnisotropicFilter: 1\r\n", "\r\nMaxAnisotropic: 8\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // ModelLodLevel and UseLodDistance stay as forced and are not written.
    EXPECT_EQ(g_Config.ModelLODLevel, 3);
    EXPECT_EQ(text.find("ModelLod"), std::string::npos);
}

// The value written after "\r\n<key>" and its separator (":" and spaces in
// system.cfg, "=" in setup.ini); -1 when the key is missing.
int Written(const std::string& file, const std::string& key) {
    const auto bytes = testsupport::ReadFile(file);
    const std::string text(bytes.begin(), bytes.end());
    // The line break before the key ties it to the start of a line, so a key on the very first
    // line is not found. The first line that begins with the key wins; pass the full name, not a
    // shared beginning.
    size_t at = text.find("\r\n" + key);
    if (at == std::string::npos) return -1;
    // Skips the two line-break characters and the key; for "ScrWd: 1024" the loop then passes the
    // colon and the space and stops at the 1.
    at += 2 + key.size();
    while (at < text.size() && (text[at] == ':' || text[at] == '=' || text[at] == ' ')) ++at;
    // Reading stops at the carriage return. Text that is not a number reads as 0, while a missing
    // key gives -1, which no row expects.
    return std::atoi(text.c_str() + at);
}

TEST_F(BenchFiles, EveryRateRowIsWrittenWithItsOwnValues) {
    // The rule's table, one rate in each row, against the files on disk.
    const struct {
        int fps;
        int width, height, shadows, detail, people, furniture, localViewer, antialiasing, anisotropic;
    } rows[] = {
        {39, 640, 480, 0, 0, 0, 0, 0, 0, 0},   {45, 640, 480, 1, 0, 0, 0, 0, 0, 0},
        {55, 640, 480, 1, 1, 1, 0, 1, 0, 0},   {65, 640, 480, 1, 2, 1, 1, 1, 0, 0},
        {75, 800, 600, 1, 2, 1, 1, 1, 0, 0},   {85, 1024, 768, 1, 2, 1, 1, 1, 0, 0},
        {100, 1024, 768, 1, 2, 1, 1, 1, 0, 1}, {150, 1024, 768, 1, 2, 1, 1, 1, 2, 1},
        {200, 1024, 768, 1, 2, 1, 1, 1, 4, 1}, {400, 1024, 768, 1, 2, 1, 1, 1, 8, 1},
    };
    for (const auto& r : rows) {
        // Adds the rate to any failure message below, as the checks themselves do not name their
        // row.
        SCOPED_TRACE(r.fps);
        // Writes both files again for this rate, so every value read below belongs to this row.
        SaveFor(r.fps);
        EXPECT_EQ(Written("setup.ini", "DETALLE"), r.detail);
        EXPECT_EQ(Written("setup.ini", "LOD"), 2 - r.detail);
        EXPECT_EQ(Written("setup.ini", "SOMBRAS"), r.shadows);
        EXPECT_EQ(Written("setup.ini", "FIGURANTES"), r.people);
        EXPECT_EQ(Written("setup.ini", "MOBILIARION"), r.furniture);
        EXPECT_EQ(Written("system.cfg", "ScrWd"), r.width);
        EXPECT_EQ(Written("system.cfg", "ScrHg"), r.height);
        EXPECT_EQ(Written("system.cfg", "LocalViewer"), r.localViewer);
        EXPECT_EQ(Written("system.cfg", "Antialising"), r.antialiasing);
        EXPECT_EQ(Written("system.cfg", "AnisotropicFilter"), r.anisotropic);
    }
}

TEST_F(BenchFiles, UnwritableSettingsFileStillWritesTheOptionFile) {
    // A directory in the file's place makes opening it for writing fail whatever rights the user
    // running the tests has.
    ASSERT_TRUE(platform::MakeDirectory("system.cfg"));
    const BenchSettings s = Bench_SettingsForFps(60);
    // The result stays true although system.cfg could not be written.
    EXPECT_TRUE(Bench_WriteSettingsFiles(s));
    EXPECT_TRUE(testsupport::FileExists("setup.ini"));
}

TEST_F(BenchFiles, UnwritableOptionFileLeavesNoPartialFile) {
    ASSERT_TRUE(platform::MakeDirectory("setup.ini"));
    // Here the result is false although system.cfg was written: in both tests it follows the
    // option file, whose presence makes a later start skip the measurement.
    EXPECT_FALSE(Bench_WriteSettingsFiles(Bench_SettingsForFps(60)));
    EXPECT_TRUE(testsupport::FileExists("system.cfg"));
}

}  // namespace
