#pragma once
// The fixed-tick frame that drives the screen slots, its tick clock, the
// message pump of waiting loops and the 3D set-up of the events.
#include <cstdint>

// One pass: one tick of logic, a screen change when the Loop ends, drawing
// when on time (then a wait for the next tick), nothing drawn when late.
// True when the pass was on time (it drew, given a GL context).
bool GameFrame();
// The drawing of a pass: network messages taken, render lists updated, the
// running screen's picture, the curtain, presented.
void DrawFrame();
// Milliseconds of the game's clock (wraps at 2^32; compare differences).
uint32_t GetTimeMs();
// g_iTickMs := 1000 / rate, at least 1; a rate of 0 gives 0.
void SetTickRate(int ticksPerSecond);
// Restarts the engine's game clock; the next tick is 10 ms from now.
void ResyncTick();
// Removes and dispatches every pending window message. A quit is left in
// place (and stays posted), so every waiting loop must test QuitRequested.
void PumpMessages();
void DoEvents();
// True once the program has been asked to end (close or quit message).
bool QuitRequested();
bool Start3DEngine();
bool End3DEngine();
// The six menu fonts g_Fonts[0..5], generated from strips of g_pDataDat.
void LoadMenuFonts();
void FreeMenuFonts();
// The character orders of the strips: 0 the 100-character order, 1 the
// 88-character one.
const char* MenuFontOrder(int which);
// The 3D list through g_Camara over the screen, or in split view (g_bSplit
// with the event's two views on) g_Camara on the left half and g_Camara2
// on the right.
void Draw3DPass();
// Light 0, the sky dome when one exists, and the 3D projection of one view.
void SetupLightsAndProjection();
// Waits until the clock reaches `tick` (yielding; on the test clock it moves
// the clock there). Wrap-safe: a tick in the past returns at once.
void WaitForTick(uint32_t tick);
// True once when the characters typed last (no pause over 500 ms between
// them, a repeated character taken once) spell the word. The word is upper
// case already when `upperCase` is set, else it is compared upper-cased.
bool CheckTypedWord(const char* word, bool upperCase = true);
void ResetTypedWord();

// The viewport and scissor boxes of the two halves of the split view.
struct SplitViewBoxes {
    int viewport[2][4];
    int scissor[2][4];
};
SplitViewBoxes SplitViewLayout(int width, int height);
