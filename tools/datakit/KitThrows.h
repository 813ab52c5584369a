#pragma once
// The throws' layout and moves in the kit (AreaThrows.cpp), shared with the
// tests that check them through the engine: where the runway and the
// hammer circle lie, and the throwers' poses by frame.
#include "tools/datakit/Kit.h"
#include "tools/datakit/KitModel.h"

namespace datakit {

// Javelin: the runway x -9400 to -5900 at z 789; the throw move has 360
// frames, the run-up from 123 (about 2,800 units to 249), the crossover
// to 274, the release at 275.
constexpr float kRunwayStart = -9400.0f, kRunwayEnd = -5900.0f, kRunwayZ = 789.0f;
constexpr int kJavelinFrames = 360;
constexpr int kJavelinRelease = 275;
constexpr float kJavelinTip = 98.0f;  // the tip ahead of the javelin's origin
// The javelin's shaft in the hand's space (forward and up at the release).
constexpr V3 kJavelinGrip{0.0f, -0.947f, 0.316f};
Pose JavelinPose(int frame);
float JavelinStride(int frame);  // root motion forward in the frame

// Hammer: the circle at (-6450, -271), the cage of radius 350 open toward
// +x; the throw move has 420 frames: swings to 162, turns across the
// circle (140 units) to 286, one turn per 24 frames facing down the field
// at 300, 324 and 348, the latest release at 356, at rest by 408.
constexpr float kCircleX = -6450.0f, kCircleZ = -271.0f, kCircleRadius = 107.0f;
constexpr float kCageRadius = 350.0f, kCageOpen = 0.7f;
constexpr int kHammerFrames = 420;
constexpr int kHammerRelease = 356;
constexpr float kHammerTravel = 140.0f;
Pose HammerPose(int frame);
float HammerTurn(int frame);  // the body's turn about y (0 facing down the field)
float HammerStep(int frame);

// Helpers the throws' and jumps' areas share.
float Lerp(float a, float b, float t);   // t clamped to 0-1
float Phase(int f, int from, int to);    // (f - from) / (to - from)
// Running legs of a 24-frame cycle, `amount` 0-1.
void RunningLegs(Pose& p, int f, float amount);
// Pictures: the 18 sand splash frames (i 0-17), the ground marker, the
// direction arrow, a plain striped texture, a net.
Bytes SandSplash(int i);
Bytes GroundMarker();
Bytes DirectionArrow();
Bytes PlainTexture(uint32_t colour, uint32_t stripes);
Bytes NetTexture();
// An event archive's own HUD pictures: the sand splashes "arena02.bmp" -
// "arena19.bmp", the angle frame and the replay bar.
void AddFieldHudPictures(KitPack& p);

}  // namespace datakit
