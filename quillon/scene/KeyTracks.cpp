// Key-track evaluation of the scene nodes.
#include <cmath>

#include "quillon/scene/BenchMath.h"
#include "quillon/scene/BenchQuat.h"
#include "quillon/scene/Nodes.h"

namespace {

// The pair of keys around `time` and the fraction between them; false when
// the time lies at or outside one of them (*value set from that key).
template <typename Key, typename Value>
bool Between(const std::vector<Key>& keys, float time, int* segment, float* s, Value* value) {
    // A single key has no partner, and keys[i + 1] below would read past the end. Callers must
    // rule out an empty track first.
    if (keys.size() == 1) {
        *value = keys[0].value;
        return false;
    }
    const int i = Q7Track_Segment(keys, time);
    const Key& a = keys[static_cast<size_t>(i)];
    const Key& b = keys[static_cast<size_t>(i + 1)];
    // These two exits clamp the time to the pair's ends. Past them the time lies strictly between
    // the keys, so the fraction's divisor is above 0.
    if (time <= a.time) {
        *value = a.value;
        return false;
    }
    if (time >= b.time) {
        *value = b.value;
        return false;
    }
    *segment = i;
    *s = (time - a.time) / (b.time - a.time);
    return true;
}

CQ7Quat Normalised(const CQ7Quat& q) {
    const float squared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // A vanishing or non-finite quaternion has no direction to keep, so the identity stands in for
    // it.
    if (!(squared > 1e-12f) || !std::isfinite(squared)) return CQ7Quat();
    const float length = std::sqrt(squared);
    return CQ7Quat(q.x / length, q.y / length, q.z / length, q.w / length);
}

}  // namespace

Vec3 Q7Track_Position(const std::vector<CQ7PosKey>& keys, float time) {
    Vec3 value;
    int i = 0;
    float s = 0.0f;
    if (keys.empty() || !Between(keys, time, &i, &s, &value)) return value;
    const CQ7PosKey& a = keys[static_cast<size_t>(i)];
    const CQ7PosKey& b = keys[static_cast<size_t>(i + 1)];
    // The type of the key that starts the segment decides its shape: nonzero is a straight line, 0
    // a Hermite curve.
    if (a.type != 0) return a.value + (b.value - a.value) * s;
    float h[4];
    // The ease takes the leaving side of the first key and the arriving side of the second, as the
    // tangents below do. Weights 0 and 1 belong to the positions, 2 and 3 to the tangents.
    Q7Math_HermiteBasis(Q7Math_Ease(s, a.easeOut, b.easeIn), h);
    return a.value * h[0] + b.value * h[1] + a.outTangent * h[2] + b.inTangent * h[3];
}

CQ7Quat Q7Track_Rotation(const std::vector<CQ7RotKey>& keys, float time) {
    CQ7Quat value;
    int i = 0;
    float s = 0.0f;
    if (keys.empty()) return value;
    // Values taken straight from a key are normalised too, so every result from a track with keys
    // has unit length or is the identity.
    if (!Between(keys, time, &i, &s, &value)) return Normalised(value);
    const CQ7RotKey& a = keys[static_cast<size_t>(i)];
    const CQ7RotKey& b = keys[static_cast<size_t>(i + 1)];
    if (a.type != 0) return Normalised(Q7Quat_Slerp(a.value, b.value, s));
    const float e = Q7Math_Ease(s, a.easeOut, b.easeIn);
    // The same blend as Q7Quat_Squad, with the first key's `out` and the second's `in` as inner
    // controls and the eased fraction in place of the time.
    return Normalised(Q7Quat_Slerp(Q7Quat_Slerp(a.value, b.value, e), Q7Quat_Slerp(a.out, b.in, e),
                                    2.0f * e * (1.0f - e)));
}

float Q7Track_Visibility(const std::vector<CQ7VisKey>& keys, float time) {
    // A node without visibility keys counts as fully visible.
    if (keys.empty()) return 1.0f;
    size_t i = 0;
    while (i < keys.size() && keys[i].time < time) ++i;
    // i is the first key at or after the time, so 0 means before the track or on its first key,
    // and the size means past its end.
    if (i == 0) return keys[0].value;
    if (i == keys.size()) return keys.back().value;
    const CQ7VisKey& a = keys[i - 1];
    const CQ7VisKey& b = keys[i];
    const float span = b.time - a.time;
    if (!(span > 0.0f)) return b.value;
    // With value 1 at time 0 and 0 at time 10, time 4 gives 0.6.
    return a.value + (b.value - a.value) * ((time - a.time) / span);
}
