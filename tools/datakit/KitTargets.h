#pragma once
// The weightlifting and shooting archives' layout and moves in the kit
// (AreaTargets.cpp), shared with the tests that check them.
#include "tools/datakit/KitModel.h"

namespace datakit {

// The lift: 360 frames; the bar leaves the floor at 80, reaches the hips
// at 170, the shoulders at 235 and the top (arms straight up) at 313-317;
// it lands at 330.
constexpr int kLiftFrames = 360;
Pose LiftPose(int frame);
// Where the bar's middle is in the lifter's space at a frame.
V3 LiftBar(int frame);

// The archer's move: 300 frames; the draw to 59, the tension to 155, the
// aim held from 156, the release at 200.
constexpr int kArcherFrames = 300;
Pose ArcherPose(int frame);
// The pistol: 200 frames; loading to 32, the arm rising 40-136, the shot
// 136-156, lowered from 156.
constexpr int kPistolFrames = 200;
Pose PistolPose(int frame);
// The shotgun: 200 frames; the gun rises to 180, recoils to 190.
constexpr int kShotgunFrames = 200;
Pose ShotgunPose(int frame);

// The archery and pistol power (MAX_FUERZA): the long jump's presses
// (INC_TECLA_OK about 0.06, the section both read) fill it in 12-20.
constexpr double kTargetPowerMen = 0.85, kTargetPowerWomen = 0.75;

// The ranges: the archery butt's face centre, the pistol target's centre.
constexpr float kButtX = 4952.0f, kButtY = 130.0f, kButtZ = 505.0f;
constexpr float kPistolTargetX = 3450.0f, kPistolTargetY = 200.0f, kPistolTargetZ = -1005.0f;
// The lifting platform's top and the shooting stands' height.
constexpr float kPlatformTop = 118.0f;
constexpr float kStandTop = 84.0f;

}  // namespace datakit
