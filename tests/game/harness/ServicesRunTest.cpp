// The harness program's services screen on the sample data kit under the
// test X server, driven by an input script: its report, saved game block
// and screenshots, and a second run giving the same bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/harness/RunTestSupport.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"
#include "tools/datakit/Catalog.h"

// Runs the harness program twice as a separate process and checks what each run leaves in its
// folder. RunOnce lays out the folder, writes the script, calls RunHarness and gathers log,
// report, block and screenshots into a HarnessRun. ExpectedSpeeds then works out the mashing
// speeds again from the tuning values in the report, so the test is not tied to one set of
// numbers. The script's ticks, the screen's stage constants and ExpectedSpeeds must agree. Both
// runs must give the same report, block and pictures.
extern char** environ;

namespace {

using runtest::Read;
using runtest::ReadTga;
using runtest::Screenshots;
using runtest::Tga;

// Runs the harness in the current folder; its log goes to "harness.log".
// The exit status, or -1 when it had to be killed after `seconds`.
int RunHarness(const std::vector<std::string>& args, int seconds) {
    char here[4096] = {};
    if (!getcwd(here, sizeof here)) return -2;
    // Inherited XDG_RUNTIME_DIR and VELMORA_ variables are dropped below, so that settings of the
    // calling shell neither double these two nor reach the run.
    std::vector<std::string> env = {"VELMORA_LOG=1", std::string("XDG_RUNTIME_DIR=") + here};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0 && std::strncmp(*e, "VELMORA_", 8) != 0) env.push_back(*e);
    std::vector<char*> envp, argv = {const_cast<char*>(VELMORA_HARNESS_BIN)};
    // envp and argv hold bare pointers into env and copies, so neither vector may grow or go away
    // before posix_spawn returns. Both pointer lists must end with a null.
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "harness.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, VELMORA_HARNESS_BIN, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -2;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs, so this polls every 50 ms until
    // it ends or the time is up.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A death by signal is reported the way a shell does it: SIGKILL, 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The script of the run, one line per tick from tick 1.
std::string Script() {
    // Ticks 1-29 idle, 30 asks for the first screenshot, 31-60 move the mouse and 61-90 hold
    // Shift. After the strokes 101-110 idle, 111 asks for the second screenshot as the attempts
    // window appears, and Escape comes on tick 140.
    std::string s = "- x29\nkeys=INSERT\nmouse=10,40 x30\nkeys=LSHIFT x30\n";
    const char* presses[5] = {"C", "B", "C", "C", "B"};  // ticks 91, 93, 95, 97, 99
    // Each stroke takes two ticks, one down and one empty, so that the second C of C, C is a new
    // press and not a held key.
    for (const char* key : presses) s += std::string("keys=") + key + "\n-\n";
    s += "- x10\nkeys=INSERT\n- x28\nkeys=ESCAPE\n";
    return s;
}

int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// The report's lines by their first word(s).
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream s(text);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
}

// Callers end the prefix with a space, so that a number is matched whole. With no such line the
// result is empty, and sscanf then leaves the caller's starting values as they were.
std::string LineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) return l;
    return "";
}

// The mashing rules over the run's input: the needle sweeps -0.1 a tick
// from tick 61 while Shift is held; then C, B, C, C, B alternate keys.
void ExpectedSpeeds(float inc, float green, float red, float max, float* arc, float* radar, float* keys) {
    float s = 0.0f, angle = 0.0f;
    // Each gain shrinks as the speed nears max: with max 10, speed 5 and by 1 it is 0.5, giving
    // 5.5.
    const auto gain = [&](float by) {
        if (s < max) s = std::fmin(s + (1.0f - s / max) * by, max);
    };
    for (int tick = 61; tick <= 90; ++tick) {
        angle = std::fmod(angle - 0.1f, 6.2832f);
        // The needle stands at about -1.1 on tick 71 and -1.2 on tick 72, so 61-71 are eleven hits
        // and 72-90 nineteen misses, each costing red but never taking the speed below 0.
        const bool hit = !(angle >= -5.16f && angle <= -1.15f);
        if (hit && s < max)
            gain(green);
        else
            s = std::fmax(s - red, 0.0f);
        if (tick == 71) *arc = s;
    }
    *radar = s;
    // Press 3 is the second C in a row and earns nothing; the very first C counts, so four of the
    // five strokes gain.
    for (int press = 0; press < 5; ++press)
        if (press != 3) gain(inc);
    *keys = s;
}

struct HarnessRun {
    std::string report;
    std::vector<std::string> shots;  // file contents
    std::string block;
    std::string log;
    int status = -3;
};

HarnessRun RunOnce() {
    HarnessRun run;
    std::string error;
    if (!testkit::LinkInto("", &error)) {
        // ASSERT macros need a function returning void, so the failure is added by hand; the
        // status, still -3, then stops the test at its first check.
        ADD_FAILURE() << error;
        return run;
    }
    testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nEND\n"));
    testsupport::WriteFile("setup.ini", std::string("[GLOBAL]\r\nSESTADIO=1\r\nFIGURANTES=1\r\nLOD=0\r\nCONTROL=0\r\n"));
    testsupport::WriteFile("script.txt", Script());
    mkdir("screenshots", 0755);
    run.status = RunHarness({"--harness", "services", "--test-mode", "--input-script", "script.txt"}, 150);
    run.log = Read("harness.log");
    run.report = Read("harness_services.txt");
    run.block = Read("harness_partida.sav");
    for (const std::string& name : Screenshots()) run.shots.push_back(Read(name));
    return run;
}

TEST(HarnessServices, RunsTheServicesOnTheKitAndShowsEachOne) {
    HarnessRun first;
    {
        testsupport::ScopedTempDir dir;
        first = RunOnce();
    }
    // A normal end of the harness gives exit status 1, not 0.
    ASSERT_EQ(first.status, 1) << first.log;
    EXPECT_NE(first.log.find("screen: Init_HarnessServices"), std::string::npos);
    const std::vector<std::string> lines = Lines(first.report);
    EXPECT_EQ(LineStarting(lines, "venue "), "venue 1 estadio.dat") << first.report;
    EXPECT_EQ(LineStarting(lines, "competitors "), "competitors 8");
    for (int i = 0; i < 8; ++i) {
        const std::string slot = LineStarting(lines, "slot " + std::to_string(i) + " ");
        EXPECT_NE(slot.find(" athlete 2 "), std::string::npos) << slot;
        // Starting at -1 makes an absent line fail either check: slot 0 wants exactly 0, the
        // rivals values between 1 and 12.
        float m[3] = {-1, -1, -1};
        std::sscanf(LineStarting(lines, "marks " + std::to_string(i) + " ").c_str(), "marks %*d %f %f %f", &m[0],
                    &m[1], &m[2]);
        for (float v : m) {
            if (i == 0) EXPECT_EQ(v, 0.0f);  // the player's own attempts come later
            else EXPECT_TRUE(v > 1.0f && v < 12.0f) << "slot " << i << ": " << v;
        }
    }
    EXPECT_EQ(LineStarting(lines, "orbit "), "orbit 1200.00");
    float inc = 0, green = 0, red = 0, max = 0, arc = -1, radar = -1, keys = -1;
    std::sscanf(LineStarting(lines, "tuning ").c_str(), "tuning %f %f %f %f", &inc, &green, &red, &max);
    std::sscanf(LineStarting(lines, "speed arc ").c_str(), "speed arc %f", &arc);
    std::sscanf(LineStarting(lines, "speed radar ").c_str(), "speed radar %f", &radar);
    std::sscanf(LineStarting(lines, "speed keys ").c_str(), "speed keys %f", &keys);
    EXPECT_GT(inc * green * red * max, 0.0f) << "the kit's tuning for the player's country";
    float wantArc = 0, wantRadar = 0, wantKeys = 0;
    ExpectedSpeeds(inc, green, red, max, &wantArc, &wantRadar, &wantKeys);
    EXPECT_GT(arc, 1.0f);
    EXPECT_NEAR(arc, wantArc, 1e-4);
    EXPECT_NEAR(radar, wantRadar, 1e-4);
    EXPECT_NEAR(keys, wantKeys, 1e-4);
    EXPECT_EQ(LineStarting(lines, "runners "), "runners 4");
    for (int i = 0; i < 4; ++i) {
        float x0, z0, x1, z1;
        int point = -1;
        ASSERT_EQ(std::sscanf(LineStarting(lines, "runner " + std::to_string(i) + " ").c_str(),
                              "runner %*d from %f %f to %f %f point %d", &x0, &z0, &x1, &z1, &point),
                  5);
        EXPECT_GT(std::hypot(x1 - x0, z1 - z0), 1000.0f) << i;
        EXPECT_GE(point, 0);
    }
    for (int row = 0; row < 8; ++row) EXPECT_NE(LineStarting(lines, "window " + std::to_string(row) + " "), "");

    ASSERT_EQ(first.block.size(), 28332u);
    // Past the 12-byte header the first country record begins at 1240, and its name 40 bytes
    // further on: offset 1292 of the file.
    const char* country = first.block.data() + 12 + 1240 + 40;
    EXPECT_STREQ(country, datakit::kCountryTable[0].name);
    EXPECT_NE(LineStarting(lines, "slot 0 ").find(std::string("country ") + country), std::string::npos);

    ASSERT_EQ(first.shots.size(), 2u) << first.log;
    const Tga sky = ReadTga(first.shots[0]), hud = ReadTga(first.shots[1]);
    ASSERT_EQ(sky.width, 640);
    ASSERT_EQ(hud.width, 640);
    const uint32_t top = sky.At(470, 8), bottom = sky.At(320, 470);
    EXPECT_GT(Channel(top, 0), Channel(top, 16) + 40) << std::hex << top;       // the dome's blue sky
    EXPECT_GT(Channel(bottom, 16), Channel(bottom, 0)) << std::hex << bottom;  // over the ground
    EXPECT_LT(hud.At(1, 28), 0x101010u) << std::hex << hud.At(1, 28);  // the board's black band edge
    // Under the attempts window's corner the scene shows at about half.
    const uint32_t open = sky.At(120, 150), halved = hud.At(120, 150);
    for (int shift : {0, 8, 16}) EXPECT_NEAR(Channel(halved, shift), Channel(open, shift) / 2, 12) << shift;
    EXPECT_LT(hud.At(580, 260), 0x202020u) << std::hex << hud.At(580, 260);  // the bar's empty half
    // The mask drops the low four bits of each channel, so the pixel passes when at least one
    // channel is 16 or more: 0x0F0F0F fails, 0x100000 passes.
    EXPECT_GT(hud.At(580, 370) & 0xF0F0F0, 0u) << std::hex << hud.At(580, 370);
    EXPECT_LT(sky.At(580, 370), 0x202020u);  // hidden until its first update

    HarnessRun second;
    {
        testsupport::ScopedTempDir dir;
        second = RunOnce();
    }
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.report, first.report);
    EXPECT_EQ(second.block, first.block);
    EXPECT_TRUE(second.shots == first.shots) << "the screenshots differ between two runs";
}

}  // namespace
