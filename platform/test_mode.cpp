/*
 * Decides from the environment and the arguments whether a run is a test run, and on request fixes
 * the clock and the random seed. The draw interval and the screenshot text flag are read once,
 * when the mode is switched on, and their getters give neutral answers until then.
 */
#include "platform/test_mode.h"

#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/random.h"

namespace platform {
namespace {
bool g_testMode = false;
int g_drawEvery = 1;
bool g_shotTexts = false;
}

bool TestModeRequested(int argc, char** argv) {
    const char* env = std::getenv("VELMORA_TEST_MODE");
    if (env && *env && std::strcmp(env, "0") != 0) return true;
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strcmp(argv[i], "--test-mode") == 0) return true;
    return false;
}

void EnableTestMode() {
    g_testMode = true;
    UseTestClock(true, kTestClockStartMs);
    // The fixed seed goes in between unlocking and locking again.
    LockRandSeed(false);
    SeedRand(kTestModeSeed);
    LockRandSeed(true);
    const char* every = std::getenv("VELMORA_TEST_DRAW_EVERY");
    const long n = every ? std::strtol(every, nullptr, 10) : 1;
    // "4" gives 4; "abc", "0" and "101" give 1.
    g_drawEvery = n > 1 && n <= 100 ? static_cast<int>(n) : 1;
    const char* texts = std::getenv("VELMORA_SHOT_TEXTS");
    g_shotTexts = texts && std::strcmp(texts, "1") == 0;
}

bool IsTestMode() { return g_testMode; }

int TestDrawEvery() { return g_testMode ? g_drawEvery : 1; }

bool ShotTextsRequested() { return g_testMode && g_shotTexts; }

}  // namespace platform
