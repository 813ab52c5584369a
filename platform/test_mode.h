#pragma once
// The test mode of the game: it runs on the test clock, which the frame
// moves on by one tick per pass, and on a fixed random seed, so that a run
// is the same every time. Switched on by the environment variable
// VELMORA_TEST_MODE (any value but "0" or empty) or the option --test-mode.
#include <cstdint>

namespace platform {

constexpr uint32_t kTestModeSeed = 1;
constexpr uint32_t kTestClockStartMs = 1000;

// Looks at the environment and the program's arguments.
bool TestModeRequested(int argc, char** argv);
// Test clock from kTestClockStartMs on, the seed fixed to kTestModeSeed.
void EnableTestMode();
bool IsTestMode();
// In test mode, VELMORA_TEST_DRAW_EVERY=N (N > 1) lets the frame draw one
// pass in N; 1 outside test mode or without the variable.
int TestDrawEvery();
// In test mode, VELMORA_SHOT_TEXTS=1 writes beside each screenshot the
// frame's texts and their boxes.
bool ShotTextsRequested();

}  // namespace platform
