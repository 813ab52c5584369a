#pragma once
// The flight of a thrown javelin or hammer: a release (speed, angle, point,
// heading, the athlete's tilt) and the time since it give the implement's
// position and tilt, and whether it has come down. World units are
// centimetres, y up; the flight's heights are kept at half scale, so the
// horizontal distance in metres is the real projectile's and the height
// in centimetres is 50 x its height in metres.

struct ThrowRelease {
    float speed;    // launch speed V (x 0.01 in the physics)
    float angle;    // launch angle A, radians
    float x, y, z;  // release point
    float heading;  // the implement travels along heading + 1.57
    float tilt;     // the athlete's rotation x at the release
};

struct ThrowPose {
    float x, y, z;
    float pitch;      // the implement's rotation x
    bool descending;  // below its launch line's top: up < drop
    bool landed;
};

constexpr float kThrowPitchLimit = 0.5235833525657654f;
// A flight ends by then whatever its values (30 ticks a second: a minute).
constexpr int kThrowMaxTicks = 1800;

// Horizontal distance flown after t seconds, in metres: cos A x t x V x 0.01.
float Throw_Step(const ThrowRelease& r, float t);
// The javelin after t seconds: it lands when descending and its height
// reaches its tip's floor |sin(pitch) x 98| + 1. With A = 0 (or no speed)
// the pitch takes its limit.
ThrowPose Javelin_Pose(const ThrowRelease& r, float t);
// The hammer after t seconds; after a cage hit it keeps (x, z) of `atCage`
// and only falls. It lands at a height of 10 or less, descending.
ThrowPose Hammer_Pose(const ThrowRelease& r, float t, bool cage, float cageX, float cageZ);
// The hammer's release direction is valid: 60 to 120 degrees.
bool Hammer_ValidHeading(float heading);
// A foul more than 400 units out with a heading outside 70-130 degrees hits
// the cage.
bool Hammer_HitsCage(bool foul, float distance, float heading);

// Marks in metres from the x-z distance in units: the javelin adds 1.5, the
// hammer 0.8.
float Javelin_Mark(float distance);
float Hammer_Mark(float distance);
