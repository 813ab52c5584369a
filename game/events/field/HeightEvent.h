#pragma once
// What the two height events share beyond the pure rules of HeightBar.h:
// the per-attempt state, the bar selection tick, the knock-test bones, the
// bar's placing, the replay viewer's tick and the teardown.
#include "game/events/field/HeightBar.h"

class CComplex2;
class CQ7Pack;

// The state both height events keep per attempt.
struct HeightState {
    int selecting = 0;          // choosing the bar height
    float lastConfirmed = 0;    // cm, the previous attempt's confirmed height
    char prompt[20] = {};
    int bones[kHuesosListon] = {};
    int barFalling = 0;
    float reached = 0;          // the take-off's reachable height
    float rate = 0;             // x-rotation change per tick in the flight
    float correction = 0;       // y added per tick after the landing
    int failSound = 0;
    float stepMs = 0, stepPeriod = 1000;  // the run-up's step sound
    float pauseMs = 0;          // the tutorial's caption pause
};

// The selection tick both events share: input by turn and CONTROL, the
// height's step, mark line and bar, the held confirm. True on the confirm.
bool Height_SelectTick(const HeightEventInfo& info, HeightState& s, float* height, CComplex2* bar,
                       CComplex2* supports);
// The prompt at the attempt start: `text` into the prompt buffer, shown at
// (200, 230) in font 1 over a band that names the controls; the band goes
// when the confirmation blanks the buffer.
void Height_ShowPrompt(HeightState& s, const char* text);
// The controls line while the prompt shows, else "".
const char* Height_PromptControls();
// The selection input of this tick: the held confirm and the change.
void Height_ReadInput(int* confirm, float* change);

// The knock test's eight bones of the athlete; false naming the first missing.
bool Height_FindBones(const CComplex2* athlete, HeightState& s, const char** member);
// The bar and its supports at height y (either may be null).
void Height_PlaceBar(CComplex2* bar, CComplex2* supports, float y);
// The replay viewer's tick: the frame applied, the camera, the viewer's bar;
// false when the event left. Leaving the viewer starts the next attempt.
bool Height_ViewerTick(void (*apply)(int frame), int* state);
// Escape then ends the event with its results (the third attempt over).
bool Height_ResultStands(int state, int finalState);
// The End both share: marks logged, network results, the HUD, the archive,
// the moves, sounds and venue freed, the tuning restored.
void Height_End(CQ7Pack** archive, bool* ready);
