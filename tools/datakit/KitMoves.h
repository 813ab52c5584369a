#pragma once
// The figure's animations (key tracks over the bones of KitModel.h).
#include "tools/datakit/KitModel.h"

namespace datakit {

// Standing at rest, breathing (30 frames).
Bytes StandingMove();
// Running cycle of 24 frames; the base moves forward by `stride` per frame.
Bytes RunMove(float stride = 22.0f);
// A medallist on the podium, 600 frames: the base stands at `at` (a height
// above the ground, x and z of the step) on every frame, or with
// `rootMotion` comes there by the base's keys of frames 1-15 (the podium
// moves the model by them).
// Frame 0 keeps the standing pelvis height (the library's base height).
Bytes PodiumMove(int place, V3 at, bool rootMotion);
// The world-record celebration (440 frames).
Bytes RecordMove();
// A photographer crouching and shooting (440 frames), variant 0-3.
Bytes PhotographerMove(int variant);
// Win (160 frames), first kind of loss (142), second kind (312); variants 0-3.
Bytes WinMove(int variant);
Bytes LoseMove(int kind, int variant);

// The races' moves (KitRaceMoves.cpp). Root motion is carried by the base's
// keys, forward being -z; the frame counts are what the races wait for.
Bytes RaceWalkIn();          // "antesala": 304 frames, into the blocks, set, drive out
Bytes RaceWaiting();         // "prep1": 540 frames behind the blocks
Bytes RaceDip();             // "llegada": 120 frames, the dip and slowing to a walk
Bytes RaceWalk();            // "anda": 30 frames
Bytes RaceEnd(int kind);     // 0-2 "final1-3", 3 "finalv", 4 "finald" (360 frames)
Bytes HurdleClear();         // "saltov": 14 frames
Bytes HurdleStumble(int k);  // 0 "trops", 1 "tropv": 26 frames
Bytes HurdleFall();          // "hostiav": 80 frames
Bytes RelayHandOver();       // "relevoda": 230 frames, slowing to a stand by 120
Bytes RelayTakeOver();       // "relevoco": 200 frames, ready at 156, running by 190

// The distance races' moves (KitDistanceMoves.cpp).
Bytes DistanceWalkIn();  // "antesala": 280 frames, 450 forward in 0-157, standing start from 217
// "saltoo": 16 frames, 0.9 of the race's running stride a frame. The
// race re-jumps at every landing while the key is held, so a clearance
// must gain nothing on a stride; 12 frames still carry a runner at a good
// pace over a barrier's fall window.
Bytes DistanceClear(float stride);
Bytes DistanceFall();    // "hostiao": 120 frames, 200 forward

}  // namespace datakit
