// The real program under the test X server: it opens its window, draws,
// ends on a close request in order, a second copy in its data folder
// returns 0 at once, and losing the display ends it at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

using testsupport::GameProcess;
using testsupport::InOrder;

// The TEST_F cases share this parameterized fixture. They must not call GetParam(), which has a
// value only inside TEST_P.
class VelmoraRun : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // The relative path lands in the temporary folder because the member dir is built before
        // SetUp() runs. The size written here is the one the log must report for the frame window.
        ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nEND\n")));
    }
    testsupport::ScopedTempDir dir;
};

TEST_P(VelmoraRun, OpensItsWindowDrawsAndEndsInOrderOnATerminationSignal) {
    GameProcess game(VELMORA_BIN, {}, dir.Path());
    ASSERT_TRUE(game.Started());
    // The signal waits for the first drawn frame, so that it meets the running game and not its
    // start-up.
    ASSERT_TRUE(game.WaitFor("GameFrame: first frame drawn", 60)) << game.Log();
    EXPECT_NE(game.Log().find("frame window 640x480, OpenGL ready"), std::string::npos);
    game.Signal(GetParam());
    EXPECT_EQ(game.Wait(30), 1) << game.Log();
    EXPECT_TRUE(InOrder(game.Log(), {"Q7App: close requested", "Q7App: main window destroyed",
                                     "Q7App: frame window destroyed", "Q7App: quit",
                                     "Velmora: finalize", "Q7App: shutdown"}))
        << game.Log();
}

INSTANTIATE_TEST_SUITE_P(Signals, VelmoraRun, ::testing::Values(SIGTERM, SIGINT));

TEST_F(VelmoraRun, TestModeRunsOnTheTestClockAndEndsTheSameWay) {
    GameProcess game(VELMORA_BIN, {}, dir.Path(), {"VELMORA_TEST_MODE=1"});
    ASSERT_TRUE(game.WaitFor("GameFrame: first frame drawn", 60)) << game.Log();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30), 1) << game.Log();
    EXPECT_TRUE(InOrder(game.Log(), {"Q7App: close requested", "Q7App: quit", "Q7App: shutdown"}));
}

// One copy per data folder: a second copy in the same folder says which lock
// stopped it and returns 0; a copy in another folder plays at the same time.
TEST_F(VelmoraRun, ASecondCopyInTheSameFolderSaysSoAndReturnsZero) {
    GameProcess first(VELMORA_BIN, {}, dir.Path());
    // The first copy must be running before the second one starts, or either of them could win the
    // lock.
    ASSERT_TRUE(first.WaitFor("GameFrame: first frame drawn", 60)) << first.Log();
    GameProcess second(VELMORA_BIN, {}, dir.Path());
    EXPECT_EQ(second.Wait(30), 0) << second.Log();
    // No engine line at all in the log: the second copy gives up before Q7App has started.
    EXPECT_EQ(second.Log().find("Q7App"), std::string::npos);
    const std::string said = "Velmora is already running (lock: " + dir.Path() + "/Velmora-";
    // rfind() with position 0 matches only at the start of the log, so the message must be the
    // first thing written. The part of the lock's name between "Velmora-" and ".lock" is left
    // open.
    EXPECT_EQ(second.Log().rfind(said, 0), 0u) << second.Log();
    EXPECT_NE(second.Log().find(".lock)\n"), std::string::npos) << second.Log();

    const std::string other = dir.Path() + "/other";
    ASSERT_TRUE(std::filesystem::create_directory(other));
    std::filesystem::copy_file("system.cfg", other + "/system.cfg");
    // A child process inherits the working directory, so the test enters the other folder just
    // while the third copy is started. The path argument stays the same as for the first two
    // copies.
    std::filesystem::current_path(other);
    GameProcess elsewhere(VELMORA_BIN, {}, dir.Path());
    std::filesystem::current_path(dir.Path());
    EXPECT_TRUE(elsewhere.WaitFor("GameFrame: first frame drawn", 60)) << elsewhere.Log();
    // The first copy must still end normally, which shows that the refused one did not disturb it.
    for (GameProcess* game : {&first, &elsewhere}) {
        game->Signal(SIGTERM);
        EXPECT_EQ(game->Wait(30), 1) << game->Log();
    }
}

// A private X server for one test: started with -displayfd, ended at will.
class PrivateXServer {
public:
    // Xvfb picks a free display number itself and writes it, with a newline, to descriptor 3,
    // which is the write end of the pipe. If the pipe or the start fails, Display() stays empty
    // and the test is skipped.
    PrivateXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>("3"),
                        const_cast<char*>("-screen"), const_cast<char*>("0"), const_cast<char*>("1024x768x24"),
                        const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
        if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv, environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must close its own write end: otherwise read() would block for good, instead
        // of reporting the end of the pipe, when the server dies without writing a number.
        close(fds[1]);
        char number[16] = {};
        // Reads byte by byte up to the newline, the end of the pipe or 15 characters, so the
        // zero-filled buffer stays terminated.
        for (size_t got = 0; m_pid > 0 && got < sizeof number - 1;) {
            const ssize_t n = read(fds[0], number + got, 1);
            if (n <= 0 || number[got] == '\n') break;
            ++got;
        }
        close(fds[0]);
        if (number[0] >= '0' && number[0] <= '9') m_display = std::string(":") + number;
        // The newline that ended the loop is still in the buffer: ":97\n" becomes ":97". On an
        // empty string npos + 1 wraps to 0, and erasing from 0 does no harm.
        m_display.erase(m_display.find_last_not_of("\n") + 1);
    }
    ~PrivateXServer() { End(); }
    const std::string& Display() const { return m_display; }
    // Returns only after the server has been reaped. Clearing m_pid keeps the destructor from
    // signalling a process number that may since belong to another process.
    void End() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// The X server ending under the game: the game ends within 2 s with one line
// that says why, leaves no crash report, and its files stay as they were.
TEST_F(VelmoraRun, LosingTheDisplayEndsTheGameAtOnceWithALine) {
    PrivateXServer x;
    if (x.Display().empty()) GTEST_SKIP() << "no Xvfb to lose";
    const std::string setup = "[GLOBAL]\r\nDETALLE=1\r\nSHADLVL=812.500000\r\n";
    ASSERT_TRUE(testsupport::WriteFile("setup.ini", setup));
    const std::vector<uint8_t> config = testsupport::ReadFile("system.cfg");
    const std::string crashes = dir.Path() + "/crashes";
    ASSERT_TRUE(std::filesystem::create_directory(crashes));
    // DISPLAY puts the game on the private server, so ending that server leaves the display of the
    // other tests alone.
    GameProcess game(VELMORA_BIN, {}, dir.Path(), {"DISPLAY=" + x.Display(), "VELMORA_CRASH_DIR=" + crashes});
    ASSERT_TRUE(game.WaitFor("GameFrame: first frame drawn", 60)) << game.Log();

    x.End();
    // The clock starts once End() has returned, when the server is known to be gone.
    const auto lost = std::chrono::steady_clock::now();
    const int status = game.Wait(30);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - lost).count();
    EXPECT_EQ(status, 1) << game.Log();
    EXPECT_LT(seconds, 2.0) << game.Log();
    const std::string line = "Velmora: the display " + x.Display() + " is gone";
    EXPECT_NE(game.Log().find(line), std::string::npos) << game.Log();
    // "terminate" is how the C++ runtime's message about an uncaught exception begins.
    EXPECT_EQ(game.Log().find("terminate"), std::string::npos) << game.Log();
    EXPECT_TRUE(std::filesystem::is_empty(crashes)) << "a crash report was written";
    EXPECT_EQ(testsupport::ReadFile("setup.ini"), std::vector<uint8_t>(setup.begin(), setup.end()));
    EXPECT_EQ(testsupport::ReadFile("system.cfg"), config);
}

}  // namespace
