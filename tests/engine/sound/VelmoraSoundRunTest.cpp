// The real program opens its sound device at start-up, plays the menus'
// music once the intro is skipped and closes the device at the end: on OpenAL Soft's wave writer that
// leaves a finished, audible WAV file. The sample kit gives it its menus; the
// music is the test's own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/FixtureFiles.h"
#include "tools/fixtures/OggWriter.h"

extern char** environ;

TEST(VelmoraSoundRunTest, StartUpPlaysMusicAndShutdownClosesTheDevice) {
    testsupport::ScopedTempDir dir;
    ASSERT_EQ(mkdir("musica", 0777), 0);
    ASSERT_TRUE(fixtures::SaveBytes("musica/menus.ogg", fixtures::MakeOggVorbis(2, 44100, 44100)));
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    const std::string out = dir.Path() + "/out.wav";
    ASSERT_TRUE(testsupport::WriteFile("al.conf", "[general]\nsample-type = int16\n[wave]\nfile = " + out + "\n"));
    // The intro is silent: an early Enter goes on to the main menu and its music.
    ASSERT_TRUE(testsupport::WriteFile("script.txt", std::string("- x5\nkeys=RETURN\n")));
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
    char* argv[] = {const_cast<char*>(VELMORA_BIN), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "log.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, VELMORA_BIN, &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    // The music starts with the main menu (however long start-up takes under
    // load) and fades in over a second: two more seconds of output after it.
    auto log = [] {
        const auto bytes = testsupport::ReadFile("log.txt");
        return std::string(bytes.begin(), bytes.end());
    };
    for (int i = 0; i < 600 && log().find("screen: Init_MainMenu") == std::string::npos; ++i) platform::SleepMs(100);
    const size_t menuAt = testsupport::ReadFile(out).size();
    for (int i = 0; i < 300 && testsupport::ReadFile(out).size() < menuAt + 2 * 44100 * 4; ++i) platform::SleepMs(100);
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);

    const auto wav = testsupport::ReadFile(out);
    ASSERT_GT(wav.size(), 44100u * 4);
    EXPECT_GT(testsupport::WavPeak(wav), 3000);  // finished (sizes written on closing) and audible
}
