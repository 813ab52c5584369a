/*
 * Holds the numbers and the arithmetic for choosing a bar height, testing whether the athlete
 * touches the bar and letting a knocked bar fall. Callers fetch the row of their event with
 * Height_Info and pass it to the other functions, which keep no state between calls. Height_Limits
 * is the common base of the selection step and of the check on a proposed height. Height_Touches
 * only collects bone positions and leaves the decision to Height_TouchesAt.
 */
#include "game/events/field/HeightBar.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/Q7Complex2.h"

// The order matters: Height_TouchesAt gives index 0 its own radius, and the bone indices in
// HeightState follow the same order.
const char* const kHuesosListon_Nombres[kHuesosListon] = {"BASE",   "MANOI",        "MANOD",        "TALONI",
                                                          "TALOND", "PANTORRILLAD", "PANTORRILLAI", "CABEZA"};

namespace {

const HeightEventInfo kAlturas[2] = {
    {kAltura, 260.0f, 190.0f, 230.0f, 140.0f, 3583.034f, 10.0f, 15.0f, 8.0f, 68.0f, 68.0f, 57},
    {kPertiga, 635.0f, 450.0f, 497.0f, 320.0f, -3834.0f, 10.0f, 10.0f, 10.0f, 110.0f, 125.0f, 58},
};

}  // namespace

const HeightEventInfo* Height_Info(int event) {
    if (event == kAltura) return &kAlturas[0];
    if (event == kPertiga) return &kAlturas[1];
    return nullptr;
}

float Distancia2D(float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    return std::sqrt(dx * dx + dy * dy);
}

void Height_Limits(const HeightEventInfo& info, int sex, int attempt, float lastConfirmed, float* min, float* max) {
    *max = sex == 0 ? info.maxMen : info.maxWomen;
    *min = attempt <= 1 ? (sex == 0 ? info.minMen : info.minWomen) : lastConfirmed;
}

float Height_Step(const HeightEventInfo& info, int sex, int attempt, float lastConfirmed, float height, float change) {
    // Written as a negated comparison so that a NaN change leaves the height alone. A change of 70
    // turns 200 into 201, while 50 does nothing.
    if (!(std::fabs(change) > 50.0f)) return height;
    float min, max;
    Height_Limits(info, sex, attempt, lastConfirmed, &min, &max);
    if (change > 0.0f) return height < max ? height + 1.0f : height;
    return height > min ? height - 1.0f : height;
}

float Height_Proposal(const HeightEventInfo& info, int sex, int attempt, float lastConfirmed, float proposed) {
    float min, max;
    Height_Limits(info, sex, attempt, lastConfirmed, &min, &max);
    // After attempt 1 the minimum is the last confirmed height. If that is not finite, the minimum
    // for the sex replaces it.
    if (!std::isfinite(min)) min = sex == 0 ? info.minMen : info.minWomen;
    if (!std::isfinite(proposed) || proposed < 0.0f) return min;
    if (proposed > kAlturaTope) return max;
    return proposed;
}

void Height_Format(char* buf, size_t size, float height) {
    if (!buf || size == 0) return;
    // A height of 198 gives "1.98m"; one that is not finite gives "0.00m".
    std::snprintf(buf, size, "%.2fm", std::isfinite(height) ? height * 0.01f : 0.0f);
}

bool Height_TouchesAt(const HeightEventInfo& info, const float (&pos)[kHuesosListon][2], float barY) {
    for (int i = 0; i < kHuesosListon; ++i) {
        const float radius = i == 0 ? info.radiusBase : info.radiusOther;
        if (Distancia2D(info.barX, barY, pos[i][0], pos[i][1]) <= radius) return true;
    }
    return false;
}

bool Height_Touches(const HeightEventInfo& info, const CComplex2* athlete, const int (&bones)[kHuesosListon],
                    float barY) {
    if (!athlete) return false;
    float pos[kHuesosListon][2];
    for (int i = 0; i < kHuesosListon; ++i) {
        float x = 0, y = 0, z = 0;
        athlete->GetSubObjMatrixPos(bones[i], &x, &y, &z);
        pos[i][0] = x;
        pos[i][1] = y;
    }
    return Height_TouchesAt(info, pos, barY);
}

float Height_Fall(const HeightEventInfo& info, float y) {
    if (!(y > info.floorY)) return y;
    y -= info.fallStep;
    // Stops the last step at the floor: in the high jump 75 - 8 = 67 becomes 68.
    return y < info.floorY ? info.floorY : y;
}
