/*
 * Finds the game's program and replaces the running process with it, so that Bench_StartGame
 * returns only on failure.
 */
#include "quillon/BenchStart.h"

#include <cstdio>

#include "engine/app/Q7Log.h"
#include "platform/process.h"

std::string Bench_GamePath(const std::string& override) {
    if (!override.empty()) return override;
    const std::string folder = platform::ExecutableFolder();
    return folder.empty() ? std::string() : folder + "/Velmora";
}

int Bench_StartGame(const std::string& path) {
    Q7_Log("Quillon: starting %s", path.c_str());
    // This reason is printed when the path is empty, as no start is attempted then; otherwise
    // ReplaceProcess is handed the string to fill.
    std::string reason = "the program's own folder is unknown";
    if (!path.empty()) platform::ReplaceProcess(path, &reason);
    std::fprintf(stderr, "Quillon: cannot start the game %s: %s\n", path.c_str(), reason.c_str());
    return 1;
}
