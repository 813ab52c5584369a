// The real Quillon under the test X server, in a folder of the benchmark's
// sample data, with a stand-in for the game that records how it was started.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "quillon/BenchSettings.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestSupport.h"
#include "tools/quillondata/BenchData.h"

namespace {

class QuillonRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here makes the framework skip the test body, so no process runs on
        // incomplete data.
        ASSERT_TRUE(quillondata::WriteBenchData(dir.Path(), false, &error)) << error;
    }
    // Quillon in test mode with `game` (the stand-in) as its game.
    std::unique_ptr<testsupport::GameProcess> Start(const std::string& game = STANDIN_BIN,
                                                    std::vector<std::string> env = {}) {
        // Test mode is what lets --game-binary choose the game; the last test turns it off and
        // builds its process by hand for that reason.
        env.push_back("VELMORA_TEST_MODE=1");
        return std::make_unique<testsupport::GameProcess>(QUILLON_BIN, std::vector<std::string>{"--game-binary", game},
                                                          dir.Path(), env);
    }
    std::string Text(const char* file) {
        const auto bytes = testsupport::ReadFile(file);
        return std::string(bytes.begin(), bytes.end());
    }
    // The one line the stand-in wrote, checked for how it was started.
    void ExpectGameStartedOnce() {
        const std::string log = Text("standin.log");
        EXPECT_EQ(log, "argc=1 argv=" + std::string(STANDIN_BIN) + " cwd=" + dir.Path() + " fds=\n");
    }
    // As a fixture member it outlives the process objects local to each test, which work inside
    // this folder.
    testsupport::ScopedTempDir dir;
};

TEST_F(QuillonRun, MeasuresWritesTheSettingsOfItsRateAndBecomesTheGame) {
    auto quillon = Start();
    EXPECT_EQ(quillon->Wait(120), 0) << quillon->Log();  // the stand-in's status
    const std::string& log = quillon->Log();
    // The order matters as much as the lines: settings must be on disk and the application shut
    // down before the game takes over.
    EXPECT_TRUE(testsupport::InOrder(log, {"Quillon: shader detail 1, GPU path 2", "frame window 1024x768, OpenGL ready",
                                           "Quillon: measuring", "Quillon: fps ", "Quillon: settings written",
                                           "Q7App: shutdown", "Quillon: starting " + std::string(STANDIN_BIN)}))
        << log;
    int fps = -1;
    const size_t at = log.find("Quillon: fps ");
    // Fatal on purpose: the offset is added to a pointer below, and npos would point outside the
    // text.
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(log.c_str() + at, "Quillon: fps %d", &fps), 1);
    // At 10 ms a frame, five counted seconds hold about 500 frames, and 500 / 5 = 100.
    EXPECT_EQ(fps, 100);  // 10 ms a frame on the test clock
    const BenchSettings s = Bench_SettingsForFps(fps);
    EXPECT_EQ(Text("setup.ini"), Bench_SetupIniText(s));
    const std::string cfg = Text("system.cfg");
    // The rate 100 falls in the row from 90 to 119: full size and anisotropic filtering, but no
    // antialiasing yet. The newline put before each line in the search ties the match to the start
    // of a line.
    for (const std::string line : {"ScrWd: 1024\r\n", "ScrHg: 768\r\n", "Antialising: 0\r\n", "WaitVBlank: 1\r\n",
                                   "ShaderDetail:     3\r\n", "UseARBVBO:        1\r\n", "AnisotropicFilter: 1\r\n"})
        EXPECT_NE(cfg.find("\n" + line), std::string::npos) << line << cfg;
    ExpectGameStartedOnce();
}

TEST_F(QuillonRun, ATerminationSignalInTheWarmUpWritesNothingAndStillStartsTheGame) {
    auto quillon = Start();
    // Waiting for this line makes sure the signal arrives once measuring has begun, not during
    // start-up.
    ASSERT_TRUE(quillon->WaitFor("Quillon: measuring", 60)) << quillon->Log();
    quillon->Signal(SIGTERM);
    EXPECT_EQ(quillon->Wait(60), 0) << quillon->Log();
    EXPECT_EQ(quillon->Log().find("Quillon: fps"), std::string::npos) << quillon->Log();
    EXPECT_FALSE(testsupport::FileExists("setup.ini"));
    EXPECT_FALSE(testsupport::FileExists("system.cfg"));
    ExpectGameStartedOnce();
}

TEST_F(QuillonRun, WithoutOpenGLItEndsWithZeroWritingAndStartingNothing) {
    // SDL's dummy video driver offers no OpenGL, so start-up fails before any measurement.
    auto quillon = Start(STANDIN_BIN, {"SDL_VIDEODRIVER=dummy"});
    EXPECT_EQ(quillon->Wait(60), 0) << quillon->Log();
    EXPECT_NE(quillon->Log().find("ZRVOSKE: ERROR: El sistema no soporta OpenGL acelerado"), std::string::npos)
        << quillon->Log();
    EXPECT_FALSE(testsupport::FileExists("setup.ini"));
    EXPECT_FALSE(testsupport::FileExists("system.cfg"));
    EXPECT_FALSE(testsupport::FileExists("standin.log"));
}

TEST_F(QuillonRun, WithAnOptionFileItStartsTheGameAtOnce) {
    ASSERT_TRUE(testsupport::WriteFile("setup.ini", std::string("[GLOBAL]\r\nDETALLE=1\r\n")));
    ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\r\nEND\r\n")));
    auto quillon = Start();
    EXPECT_EQ(quillon->Wait(30), 0) << quillon->Log();
    // No application line at all means that no window was opened and nothing was measured.
    EXPECT_EQ(quillon->Log().find("Q7App"), std::string::npos) << quillon->Log();
    // An existing settings file must come through unchanged, even one as short as this.
    EXPECT_EQ(Text("system.cfg"), "ScrWd: 640\r\nEND\r\n");
    ExpectGameStartedOnce();
}

TEST_F(QuillonRun, AMissingGameEndsWithStatusOneAndALineNamingIt) {
    // The option file alone is enough to skip the measurement, so the run goes straight to
    // starting the game.
    ASSERT_TRUE(testsupport::WriteFile("setup.ini", std::string("[GLOBAL]\r\n")));
    // The folder "no" does not exist either, which yields the system's "No such file or directory"
    // text.
    const std::string missing = dir.Path() + "/no/Velmora";
    auto quillon = Start(missing);
    EXPECT_EQ(quillon->Wait(30), 1) << quillon->Log();
    EXPECT_NE(quillon->Log().find("Quillon: cannot start the game " + missing + ": No such file or directory"),
              std::string::npos)
        << quillon->Log();
}

TEST_F(QuillonRun, OutsideTestModeTheGameIsTheFileBesideTheRealProgram) {
    // Quillon and the stand-in named "Velmora" in one folder, started through
    // a link from another: the link's folder holds no game.
    namespace fs = std::filesystem;
    fs::create_directories("real");
    fs::create_directories("link");
    fs::copy_file(QUILLON_BIN, "real/Quillon");
    fs::copy_file(STANDIN_BIN, "real/Velmora");
    fs::permissions("real/Quillon", fs::perms::owner_all);
    // The target is absolute because a relative one would be looked up from the link's own folder.
    fs::create_symlink(dir.Path() + "/real/Quillon", "link/Quillon");
    ASSERT_TRUE(testsupport::WriteFile("setup.ini", std::string("[GLOBAL]\r\n")));
    // The option names a file that does not exist; if it were obeyed outside test mode, the run
    // would end with status 1 as in the test above.
    testsupport::GameProcess quillon(dir.Path() + "/link/Quillon", {"--game-binary", "/nowhere"}, dir.Path(),
                                     {"VELMORA_TEST_MODE=0"});
    EXPECT_EQ(quillon.Wait(30), 0) << quillon.Log();
    // The game's path comes from the real program's folder, while the working folder stays the one
    // Quillon was started in.
    EXPECT_EQ(Text("standin.log"), "argc=1 argv=" + dir.Path() + "/real/Velmora cwd=" + dir.Path() + " fds=\n");
}

}  // namespace
