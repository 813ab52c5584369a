#pragma once
// The figure's animations (key tracks over the bones of KitModel.h).
#include "tools/datakit/KitModel.h"

namespace datakit {

// Standing at rest, breathing (30 frames).
Bytes StandingMove();
// Running cycle of 24 frames; the base moves forward by `stride` per frame.
Bytes RunMove(float stride = 22.0f);
// A medallist on the podium, 600 frames: the base stands at `at` (a height
// above the ground, x and z of the step) on every frame, or only on frame 0
// when `rootMotion` (the podium then moves the model by the base's keys).
Bytes PodiumMove(int place, V3 at, bool rootMotion);
// The world-record celebration (440 frames).
Bytes RecordMove();
// A photographer crouching and shooting (440 frames), variant 0-3.
Bytes PhotographerMove(int variant);
// Win (160 frames), first kind of loss (142), second kind (312); variants 0-3.
Bytes WinMove(int variant);
Bytes LoseMove(int kind, int variant);

}  // namespace datakit
