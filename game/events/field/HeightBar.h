#pragma once
// What the two height events (high jump 7, pole vault 8) share: the bar
// height selection before each attempt, the bar-knock test of the athlete's
// bones against the bar and the falling of a knocked bar. The numbers of each
// event are one row of a table; the functions here are pure.
#include <cstddef>

class CComplex2;

struct HeightEventInfo {
    int event;
    float maxMen, minMen;       // cm, attempt 1
    float maxWomen, minWomen;
    float barX;                 // the bar's line, parallel to z
    float radiusBase;           // knock radius of "BASE"
    float radiusOther;          // of the seven other bones
    float fallStep;             // a knocked bar drops this much a tick
    float floorY;               // to this height
    float endLimit;             // the attempt ends once the bar is at most this
    int selectCamera;           // camera mode while selecting
};

constexpr int kAltura = 7;
constexpr int kPertiga = 8;
constexpr int kHuesosListon = 8;
constexpr float kAlturaTope = 1000.0f;  // a proposal above this starts at the maximum

// The row of event 7 or 8; null for any other.
const HeightEventInfo* Height_Info(int event);

// The bones tested against the bar, in test order.
extern const char* const kHuesosListon_Nombres[kHuesosListon];

float Distancia2D(float ax, float ay, float bx, float by);

// The selection's limits of an attempt (1-3): attempt 1 the sex's minimum,
// later attempts the last confirmed height.
void Height_Limits(const HeightEventInfo& info, int sex, int attempt, float lastConfirmed, float* min, float* max);
// One selection tick: |change| > 50 moves the height 1 cm toward the sign
// (a change of 0 or less lowers) while inside the limits; never clamped.
float Height_Step(const HeightEventInfo& info, int sex, int attempt, float lastConfirmed, float height, float change);
// A proposed height made safe to start from: not finite or negative gives
// the minimum, above kAlturaTope the maximum, others unchanged.
float Height_Proposal(const HeightEventInfo& info, int sex, int attempt, float lastConfirmed, float proposed);
// "%.2fm" of height x 0.01 into buf.
void Height_Format(char* buf, size_t size, float height);

// The knock test on bone positions (x, y) given in test order: true at the
// first one within its radius of (barX, barY), ties touching.
bool Height_TouchesAt(const HeightEventInfo& info, const float (&pos)[kHuesosListon][2], float barY);
// The same on the model's current bone matrices; bones[i] are the indices of
// kHuesosListon_Nombres (all valid).
bool Height_Touches(const HeightEventInfo& info, const CComplex2* athlete, const int (&bones)[kHuesosListon],
                    float barY);
// One falling step: above the floor the bar drops by the step, at most to
// the floor; at or below it nothing changes.
float Height_Fall(const HeightEventInfo& info, float y);
