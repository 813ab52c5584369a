#pragma once
// Maths the benchmark's model, material and particle systems add to the
// engine's: four-component point transforms, rotation in place, the wave of
// the material scripts, the ease and Hermite curves of the key tracks, and
// the camera vectors of the current view.
#include <cstdint>

#include "engine/math/Q7Matrix.h"

// A periodic value of the material scripts: type 1 constant (the minimum),
// 2 sine, 4 sawtooth; every other type is 0.
struct CQ7Wave {
    uint32_t type = 0;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float frequency = 0.0f;
    float phase = 0.0f;
};

// Type 1: minimum; type 2: minimum + (sin((t + phase) x frequency) + 1) x
// (maximum - minimum) / 2; type 4: minimum + fmod((t + phase) x frequency,
// 1) x (maximum - minimum), negative for a negative argument; else 0.
float Q7Math_Wave(const CQ7Wave& wave, float t);

// out := M (x, y, z, 1), all four components, no division.
void Q7Mat_TransformPoint4(const CQ7Matrix& m, const Vec3& p, float out[4]);
// v := the 3 x 3 part of M applied to v.
void Q7Mat_RotateVector(const CQ7Matrix& m, Vec3* v);

// The key tracks' ease of s in 0..1 with ease-in a and ease-out b (both
// scaled down when a + b exceeds 1).
float Q7Math_Ease(float s, float a, float b);
// Hermite weights 2s^3 - 3s^2 + 1, -2s^3 + 3s^2, s^3 - 2s^2 + s, s^3 - s^2.
void Q7Math_HermiteBasis(float s, float out[4]);

// The camera of the last CQ7Camera::Apply in world terms: the eye, the look
// direction, up and side, and the camera matrix (the view's rigid inverse).
struct CQ7CameraFrame {
    Vec3 eye, look, up, side;
    CQ7Matrix camera;
};
extern CQ7CameraFrame g_CameraFrame;
// Takes the frame from the view matrix (g_mView) of the last Apply.
void Q7Camera_StoreFrame();
