#pragma once
// The high jump's and the pole vault's layout and moves in the kit
// (AreaHeights.cpp), shared with the tests that check them through the
// engine: where the athletes start, where the bars and mats lie, and the
// poses of the jumps by frame.
#include "tools/datakit/KitModel.h"

namespace datakit {

// High jump: the athlete starts at (5409.13, 5, 893.6) heading 3pi/2 and
// runs toward -x, curving in frames kAlturaCurva to the bar's middle (z
// kAlturaListonZ, where the selection's camera looks); the bar's line at x
// 3583.034; the mats beyond it. The jump "altura.o3d" has 425 frames:
// still to 119, the run-up to the take-off at 357 about 100 before the bar,
// the hips at their top kAlturaCumbre from 366, over the bar's line at
// about 373, on the mat at 382, lying to 424.
constexpr float kAlturaX = 5409.13f, kAlturaY = 5.0f, kAlturaZ = 893.6f;
constexpr float kAlturaListonX = 3583.034f, kAlturaListonZ = 0.0f;
constexpr int kAlturaCurva[2] = {160, 330};
constexpr int kAlturaFrames = 425;
constexpr int kAlturaBatida = 357, kAlturaCaida = 382;
constexpr float kAlturaCumbre = 250.0f;  // the pelvis at the top of the move (cm)
constexpr float kColchonX0 = 3240.0f, kColchonX1 = 3560.0f, kColchonAlto = 50.0f;
constexpr int kColchonFrames = 59;
// cpu: the computer's jump, laid flat over the bar by its own pose.
Pose AlturaPose(bool cpu, int frame);
float AlturaStride(int frame);
// The run's step across (toward the bar's middle) of a frame, in the move's x.
float AlturaDrift(int frame);

// Pole vault: the athlete starts at (517.665, 5, 4882.294) heading 3pi/2,
// the plant at 378 near x -3357, over the bar's line x -3834 in frames
// 400-420, on the mats (at -4214.542, 0, 4905.294) by 440. "animatio.o3d"
// 501 frames, "autoani.o3d" 475, "anitioma.o3d" 472 (the run goes on).
constexpr float kPertigaX = 517.665f, kPertigaY = 5.0f, kPertigaZ = 4882.294f;
constexpr float kPertigaListonX = -3834.0f, kPertigaListonZ = 4905.0f;
constexpr float kPertigaClavaX = -3357.3203f;
constexpr float kPertigaColchonX = -4214.542f, kPertigaColchonZ = 4905.294f;
constexpr int kPertigaFrames = 501, kPertigaCpuFrames = 475, kPertigaFalloFrames = 472;
constexpr int kPertigaBatida = 345, kPertigaClava = 378;
constexpr float kPertigaCumbre = 710.0f;
// which: 0 the vault, 1 the computer's vault, 2 the failed run.
Pose PertigaPose(int which, int frame);
float PertigaStride(int which, int frame);

}  // namespace datakit
