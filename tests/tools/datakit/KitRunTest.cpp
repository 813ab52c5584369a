// The real game on the kit, in test mode, under the test X server and
// OpenAL Soft's wave writer: it draws its first screen, the intro (not
// black), plays the main menu's audible music once Enter skips the intro,
// and ends with status 1 on SIGTERM. Prints the time from
// start to the first drawn frame.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

std::string FirstScreenshot() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("screenshots", ec))
        if (e.path().extension() == ".tga") return e.path().string();
    return "";
}

}  // namespace

TEST(KitRun, TheGameDrawsItsFirstScreenPlaysMusicAndEndsOnSigterm) {
    testsupport::ScopedTempDir dir;
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nEND\n")));
    ASSERT_EQ(mkdir("screenshots", 0777), 0);
    ASSERT_TRUE(testsupport::WriteFile("script.txt", std::string("- x30\nkeys=INSERT\n-\nkeys=RETURN\n")));
    const std::string out = dir.Path() + "/out.wav";
    ASSERT_TRUE(testsupport::WriteFile("al.conf", "[general]\nsample-type = int16\n[wave]\nfile = " + out + "\n"));

    std::vector<std::string> env = {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + dir.Path() + "/al.conf",
                                     "XDG_RUNTIME_DIR=" + dir.Path(), "VELMORA_TEST_MODE=1", "VELMORA_LOG=1",
                                     "VELMORA_INPUT_SCRIPT=" + dir.Path() + "/script.txt"};
    for (char** e = environ; *e; ++e) {
        const std::string var(*e);
        if (var.rfind("ALSOFT_", 0) != 0 && var.rfind("XDG_RUNTIME_DIR=", 0) != 0 && var.rfind("VELMORA_", 0) != 0)
            env.push_back(var);
    }
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* argv[] = {const_cast<char*>(VELMORA_BIN), nullptr};
    pid_t pid = -1;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(posix_spawn(&pid, VELMORA_BIN, &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);

    // Start-up to the first drawn frame, from the log.
    std::string log;
    double firstFrameMs = -1;
    for (int i = 0; i < 600 && firstFrameMs < 0; ++i) {
        pollfd p{fds[0], POLLIN, 0};
        poll(&p, 1, 100);
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) log.append(buffer, static_cast<size_t>(n));
        if (log.find("GameFrame: first frame drawn") != std::string::npos)
            firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    EXPECT_GE(firstFrameMs, 0) << log;
    std::printf("start-up to the first drawn frame on the kit: %.0f ms\n", firstFrameMs);

    // A screenshot of the first screen and two seconds of sound after it
    // (the music plays by then; a loaded machine starts it late).
    size_t atShot = 0;
    for (int i = 0; i < 300; ++i) {
        const size_t size = testsupport::ReadFile(out).size();
        if (atShot == 0 && !FirstScreenshot().empty()) atShot = size + 1;
        if (atShot != 0 && size >= atShot + 2 * 44100 * 4) break;
        platform::SleepMs(100);
    }
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(fds[0]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);

    const std::string shot = FirstScreenshot();
    ASSERT_FALSE(shot.empty());
    const auto tga = testsupport::ReadFile(shot);
    ASSERT_GT(tga.size(), 18u + 640u * 480u * 4u - 1u);
    int lit = 0;
    for (size_t i = 18; i + 3 < tga.size(); i += 4) lit += (tga[i] | tga[i + 1] | tga[i + 2]) > 40;
    EXPECT_GT(lit, 640 * 480 / 20) << "the first screen is (nearly) black";

    const auto wav = testsupport::ReadFile(out);
    ASSERT_GT(wav.size(), 44100u * 4);
    EXPECT_GT(testsupport::WavPeak(wav), 3000);  // finished (sizes written on closing) and audible
}
