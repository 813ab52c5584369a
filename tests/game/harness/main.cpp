// VelmoraHarness: the game's start-up and frame with a harness screen first.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/framework/core/VelmApp.h"
#include "tests/game/harness/Harness.h"

namespace {

// The command line wins over the environment: the name after the first --harness, then a nonempty
// VELMORA_HARNESS, then "launcher" if a start is set.
std::string ChosenScreen(int argc, char** argv) {
    // Stopping one short matters: argv[argc] is null and cannot become a std::string, so a
    // trailing --harness is ignored.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--harness") == 0) return argv[i + 1];
    const char* env = std::getenv("VELMORA_HARNESS");
    if (env && *env) return env;
    const char* start = std::getenv("VELMORA_TEST_START");  // the test launcher's variable
    return start && *start ? "launcher" : "";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string name = ChosenScreen(argc, argv);
    const HarnessScreen* screen = FindHarnessScreen(name);
    if (!screen) {
        std::fprintf(stderr, "VelmoraHarness: --harness <name> (or VELMORA_HARNESS) with one of:\n");
        for (const HarnessScreen& s : HarnessScreens()) std::fprintf(stderr, "  %-12s %s\n", s.name.c_str(), s.about.c_str());
        return 2;
    }
    // Must come before VelmMain, which takes over from here; argv goes on whole, --harness
    // included.
    VelmApp_SetFirstScreen(screen->init);
    return VelmMain(argc, argv);
}
