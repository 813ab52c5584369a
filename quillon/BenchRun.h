#pragma once
// The benchmark's start-up and end as Quillon's main runs them, for the
// programs that drive its frames themselves (the scene harness of the tests
// and the frame-time measurement): settings forced, then the given
// "KEY=VALUE,..." overrides, the window, GL and the scene.

// False (nothing to end) when the overrides do not parse or no window with
// OpenGL can be made.
bool Bench_StartScene(const char* overrides);
// Finishes the measurement at once: the next pass writes the settings and
// the message loop ends and tears everything down.
void Bench_EndScene();
