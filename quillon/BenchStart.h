#pragma once
// Starting the game in place of the benchmark.
#include <string>

// The game's program: `override` when given (the test-mode option), else the
// file "Velmora" in the folder of this program's own executable.
std::string Bench_GamePath(const std::string& override);
// Replaces this process with the game (its path as the only argument, the
// same folder and environment). Returns only when that failed: a line on
// standard error names the path and the reason, and the result is 1.
int Bench_StartGame(const std::string& path);
