// The real program under the test X server: it opens its window, draws,
// ends on a close request in order, and a second copy returns 0 at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

class GameProcess {
public:
    // Starts the program in the current folder with VELMORA_LOG on and the
    // lock folder `lockDir`; its log is read from a pipe.
    explicit GameProcess(const std::string& lockDir, const char* extraEnv = nullptr) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> env = {"VELMORA_LOG=1", "XDG_RUNTIME_DIR=" + lockDir};
        if (extraEnv) env.push_back(extraEnv);
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("XDG_RUNTIME_DIR=", 0) != 0) env.push_back(*e);
        std::vector<char*> envp;
        for (auto& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(VELMORA_BIN), nullptr};
        if (posix_spawn(&m_pid, VELMORA_BIN, &actions, nullptr, argv, envp.data()) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_fd = fds[0];
        fcntl(m_fd, F_SETFL, O_NONBLOCK);
    }
    ~GameProcess() {
        if (m_pid > 0 && !m_done) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_fd >= 0) close(m_fd);
    }

    // Reads the log until it holds `line` or the time runs out.
    bool WaitFor(const std::string& line, int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (m_log.find(line) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end || !ReadSome(100)) return false;
        }
        return true;
    }

    // Exit status once the program has ended; -1 when it is still running.
    int Wait(int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            ReadSome(50);
            if (std::chrono::steady_clock::now() > end) return -1;
        }
        while (ReadSome(0)) {
        }
        m_done = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    void Signal(int sig) { kill(m_pid, sig); }
    bool Started() const { return m_pid > 0; }
    const std::string& Log() const { return m_log; }

private:
    bool ReadSome(int timeoutMs) {
        pollfd p{m_fd, POLLIN, 0};
        poll(&p, 1, timeoutMs);
        char buffer[4096];
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n > 0) m_log.append(buffer, static_cast<size_t>(n));
        return n > 0 || (n < 0 && errno == EAGAIN);
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    bool m_done = false;
    std::string m_log;
};

// True when the lines occur in the log in this order.
bool InOrder(const std::string& log, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        at = log.find(line, at);
        if (at == std::string::npos) return false;
    }
    return true;
}

class VelmoraRun : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nEND\n")));
    }
    testsupport::ScopedTempDir dir;
};

TEST_P(VelmoraRun, OpensItsWindowDrawsAndEndsInOrderOnATerminationSignal) {
    GameProcess game(dir.Path());
    ASSERT_TRUE(game.Started());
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
    GameProcess game(dir.Path(), "VELMORA_TEST_MODE=1");
    ASSERT_TRUE(game.WaitFor("GameFrame: first frame drawn", 60)) << game.Log();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30), 1) << game.Log();
    EXPECT_TRUE(InOrder(game.Log(), {"Q7App: close requested", "Q7App: quit", "Q7App: shutdown"}));
}

TEST_F(VelmoraRun, ASecondCopyReturnsZeroAtOnce) {
    GameProcess first(dir.Path());
    ASSERT_TRUE(first.WaitFor("GameFrame: first frame drawn", 60)) << first.Log();
    GameProcess second(dir.Path());
    EXPECT_EQ(second.Wait(30), 0) << second.Log();
    EXPECT_EQ(second.Log().find("Q7App"), std::string::npos);
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(30), 1);
}

}  // namespace
