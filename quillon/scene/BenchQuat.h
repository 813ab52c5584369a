#pragma once
// Quaternion algebra of the benchmark's key tracks and model frames, beside
// the engine's CQ7Quat (ToMatrix and its shorter-way Slerp).
#include "engine/math/Q7Quat.h"
#include "engine/math/Q7Vec3.h"

// The Hamilton product a b.
CQ7Quat Q7Quat_Multiply(const CQ7Quat& a, const CQ7Quat& b);
// v := the vector part of q (v, 0) q*, then normalised.
void Q7Quat_RotateVector(const CQ7Quat& q, Vec3* v);
// Divides by the length when the squared length is above 0 and not 1.
void Q7Quat_Normalize(CQ7Quat* q);
// angle = 2 acos(w) (w clamped to -1..1); axis = (x, y, z) / sin(angle / 2),
// the zero vector when |sin(angle / 2)| <= 0.0001.
void Q7Quat_ToAxisAngle(const CQ7Quat& q, Vec3* axis, float* angle);
// A rotation of the model files' Z-up frame in the engine's Y-up frame: the
// angle negated about (ax, az, -ay); a zero quaternion gives the identity.
CQ7Quat Q7Quat_FromFileFrame(const CQ7Quat& q);
// The key tracks' interpolation from q0 (t = 0) to q1 (t = 1): spherical
// while |q0 . q1| < 0.95, else linear. q1 is never negated: quaternions more
// than 90 degrees apart in 4D blend the long way, as the models' keys were
// made. A blend that cancels out (q and -q halfway) gives q0. Not
// renormalised.
CQ7Quat Q7Quat_Slerp(const CQ7Quat& q0, const CQ7Quat& q1, float t);
// Slerp(Slerp(q0, q1, t), Slerp(a, b, t), 2t(1 - t)).
CQ7Quat Q7Quat_Squad(const CQ7Quat& q0, const CQ7Quat& q1, const CQ7Quat& a, const CQ7Quat& b, float t);
// The shortest-arc rotation taking unit vector a to unit vector b.
CQ7Quat Q7Quat_FromTo(const Vec3& a, const Vec3& b);
