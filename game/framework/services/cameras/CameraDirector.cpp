/*
 * Places a camera for a numbered shot, once per call, from the followed model's position and
 * heading. CameraDirector_Update tries the following shots, then the moving ones, then the fixed
 * tables; a mode found in none leaves the camera as it was. Many shots keep their progress in the
 * globals below, which several modes share, so a shot's starting values must be set before it
 * begins. Speeds and easing are per call, not per second. The director sets position and angles
 * only; the caller still has to apply the camera.
 */
#include "game/framework/services/cameras/CameraDirector.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/Q7Complex2.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/services/EventTables.h"
#include "game/framework/services/cameras/Camara.h"
#include "platform/input_keys.h"
#include "platform/random.h"

CCamara g_Camara;
CCamara g_Camara2;
// Zero until TvCameras_Load fills it, so mode 2 needs that call first.
float g_vTvCam[4][3];

// Remembered point of modes 0, 1, 4, 46 and 47. Mode 4 stores an offset from the model here and
// the others a venue position, so a change between them eases on from a value of the other kind.
float g_fCamX = 0.0f, g_fCamZ = 0.0f;
float g_fCam2X = 0.0f, g_fCam2Z = 0.0f;
// Shared in the same way: an offset in mode 6, a venue position in modes 20 and 40.
float g_fCamOrbX = -1.0f, g_fCamOrbZ = 0.0f;
float g_fCamPrevX = 0.0f, g_fCamPrevZ = 0.0f;
float g_fCam2PrevX = 0.0f, g_fCam2PrevZ = 0.0f;
float g_fCamOrbAngle = 0.0f;
float g_fCamOrbDist = 250.0f;
float g_fCamDriftX = 0.0f, g_fCamDriftY = 0.0f, g_fCamDriftZ = 0.0f;

float g_fCamAltura = 0.0f;
float g_fCamDollyX = 0.0f, g_fCamDollyZ = 0.0f;
// A step counter in mode 13 and a "first call done" flag in mode 14.
int g_iCamDollyCnt = 0;
float g_fCamDriftD = 0.0f;
// Modes 34, 35 and 42 use A as the arc angle and B as a changing height. Mode 32 reads A, C and B
// as x, y and z, and mode 43 adds A and B to x and z.
float g_fCamParamA = 0.0f, g_fCamParamB = 0.0f, g_fCamParamC = 0.0f;
float g_fCamSplineT = 0.0f;
int g_iCamSplineSeg = 0;
float g_fCamFocusX = 0.0f, g_fCamFocusY = 0.0f, g_fCamFocusZ = 0.0f, g_fCamFocusBlend = 0.0f;
float g_fCamHighX = 0.0f, g_fCamHighZ = 0.0f;
float g_fCamThrowX = 0.0f, g_fCamThrowZ = 0.0f;
float g_fCamOffX = 0.0f, g_fCamOffY = 0.0f, g_fCamOffZ = 0.0f;
float g_fCamZoom = 0.0f, g_fCamZoomStep = 0.0f, g_fCamZoomLimit = 0.0f;

// Second names for the same storage: writing g_fSueltaX moves the focus point of modes 26, 28 and
// 32, and g_fZoomObjetivo is the limit of mode 30.
float& g_fSueltaX = g_fCamFocusX;
float& g_fSueltaY = g_fCamFocusY;
float& g_fSueltaZ = g_fCamFocusZ;
float& g_fMezclaCamara = g_fCamFocusBlend;
float& g_fZoomPaso = g_fCamZoomStep;
float& g_fZoomObjetivo = g_fCamZoomLimit;
float& g_fMarcaX = g_fCamHighX;
float& g_fMarcaZ = g_fCamHighZ;

namespace {

constexpr float kPi = 3.14159265f;
// Just under a quarter turn, where Arc stops.
constexpr float kArcLimit = 1.57075f;
constexpr float kChaseWeight = 0.45454544f * 100.0f;

const float kFlyX[7] = {-4000, -3000, -2000, -1000, 1000, 3500, 3000};
const float kFlyZ[7] = {-5500, -5500, -6000, -6000, -6000, -5500, -5500};
// Added to the spline parameter on each call, one value per segment: 0.013 crosses the first
// segment in 77 calls.
const float kFlySpeed[6] = {0.013f, 0.008f, 0.022f, 0.017f, 0.015f, 0.01f};

struct Orbit {
    float cx = 0, cy = 0, cz = 0, angle = 0, speed = 0, height = 0;
} g_orbit;

// The followed model as the director sees it.
struct Target {
    float x, y, z, h;
};

Target TargetOf(const CComplex2* model) {
    // Without a model the shots follow the venue's origin with heading 0.
    if (!model) return {0.0f, 0.0f, 0.0f, 0.0f};
    return {model->m_fPos[0], model->m_fPos[1], model->m_fPos[2], model->m_fRot[1]};
}

// Camera shots at a fixed venue position with fixed angles.
struct FixedAngles {
    int mode;
    float x, y, z, pitch, yaw;
};
// Yaws are used as they stand, even beyond a full turn. Modes 9 and 19 differ only in x.
const FixedAngles kFixedAngles[] = {
    {8, -1827.0f, 64.0f, -5602.15f, 0.321137f, 1.0879f},
    {9, -7495.3f, 240.0f, -4093.8f, -0.4371f, -3.8575f},
    {10, -3593.0f, 69.0f, -5742.86f, 0.1611f, 5.3078f},
    {11, -7587.45f, 62.41f, 3563.84f, -0.003f, -7.6316f},
    {12, 4711.44f, 30.75f, -3696.67f, 0.1199f, 1.7309f},
    {19, -8495.3f, 240.0f, -4093.8f, -0.4371f, -3.8575f},
    {49, 1629.397f, 668.523f, 1104.954f, -0.4371f, -3.4575f},
    {50, -2330.9883f, 152.713f, 444.79395f, -0.234006f, -1.580421f},
    {51, 4691.7163f, 201.85477f, 652.46893f, -0.254006f, -2.050422f},
    {53, -2144.8823f, 282.9064f, -1013.7108f, -0.174006f, -1.620421f},
    {54, 3134.4314f, 228.18509f, -1005.4922f, 0.015994f, -1.550421f},
    {55, -2197.5767f, 191.69603f, -1076.562f, -0.124006f, -1.480419f},
    {57, 4077.0918f, 264.5017f, -31.538532f, 0.066663f, 1.511917f},
    {58, -3159.1616f, 305.20908f, 4898.518f, 0.229999f, 1.566276f},
};

// Camera shots at a fixed venue position looking at the model, raised by
// `lift` (or at a fixed height when `fixedY` is set).
struct FixedLook {
    int mode;
    float x, y, z, lift;
};
// Modes 44 and 45 share a position and differ in the height they look at.
const FixedLook kFixedLooks[] = {
    {25, -6797.2065f, 131.14197f, -265.60507f, 90.0f},
    {29, -5049.401f, 543.604f, -3448.047f, 0.0f},
    {36, 4551.155f, 464.18747f, 4132.983f, 0.0f},
    {37, -9037.98f, 109.29f, 790.16f, 160.0f},
    {38, 721.33344f, 34.917732f, 5020.0747f, 0.0f},
    {44, 5535.6367f, 98.50216f, 1043.4952f, 0.0f},
    {45, 5535.6367f, 98.50216f, 1043.4952f, 90.0f},
    {56, 1001.6093f, 514.6713f, -985.65356f, 350.0f},
};

// Camera shots at an offset from the model looking at it, raised by `lift`.
struct Offset {
    int mode;
    float dx, dy, dz, lift;
};
const Offset kOffsets[] = {
    {7, -571.56f, 350.0f, -100.0f, 50.0f}, {15, 500.0f, 90.0f, 0.0f, 80.0f},
    {21, -400.0f, 300.0f, -400.0f, 0.0f},  {22, -300.0f, 200.0f, -300.0f, 80.0f},
};

// Closes a tenth of the gap per call: from 0 toward 100 the point goes to 10, then 19.
void Ease(float* px, float* pz, float tx, float tz) {
    *px = (9.0f * *px + tx) / 10.0f;
    *pz = (9.0f * *pz + tz) / 10.0f;
}

// Smooths the point toward the target, faster while the model moves in z;
// the previous model position is then updated.
void Chase(float* px, float* pz, float* prevX, float* prevZ, const Target& m, float tx, float tz) {
    // The share of the gap closed is 1 / (10 + s). A model that moved 2 units since the last call
    // gives s of about 90.9, so the point covers about 1% of the gap instead of 10%.
    float s = std::fabs(m.x - *prevX) * kChaseWeight;
    float t = std::fabs(m.z - *prevZ) * kChaseWeight;
    // The z movement alone decides for both axes: under 1 unit, both fall back to a plain tenth.
    if (std::fabs(m.z - *prevZ) < 1.0f) s = t = 0.0f;
    *px = (*px * (9.0f + s) + tx) / (10.0f + s);
    *pz = (*pz * (9.0f + t) + tz) / (10.0f + t);
    *prevX = m.x;
    *prevZ = m.z;
}

// LookAt measures from the camera's current position, so a shot sets the position first to aim
// from where it now stands.
void Look(CCamara* c, float x, float y, float z) { c->LookAt(x, y, z, 1.0f); }

bool Swimming() { return IsSwimmingEvent(g_iPrueba); }

void MouseOrbit(float* px, float* pz, bool mouse) {
    // Mode 6 passes false: it shows the orbit at the angle and distance last set, without reading
    // the mouse.
    if (mouse && g_pInput) {
        g_fCamOrbDist += static_cast<float>(g_pInput->m_iMouseDY);
        g_fCamOrbAngle += static_cast<float>(g_pInput->m_iMouseDX) * 0.01f;
    }
    // The limits are applied on every call, so a distance set elsewhere is brought into 200 to
    // 1200 as well.
    if (g_fCamOrbDist < 200.0f) g_fCamOrbDist = 200.0f;
    if (g_fCamOrbDist > 1200.0f) g_fCamOrbDist = 1200.0f;
    *px = -std::sin(g_fCamOrbAngle) * g_fCamOrbDist;
    *pz = std::cos(g_fCamOrbAngle) * g_fCamOrbDist;
}

void ChaseShot(CCamara* c, const Target& m, float* px, float* pz, float* prevX, float* prevZ) {
    // At heading 0 the goal is 350 units from the model toward +z. The caller's pointers choose
    // the memory, which lets modes 1 and 39 follow two models without disturbing each other.
    Chase(px, pz, prevX, prevZ, m, m.x - 350.0f * std::sin(m.h), m.z + 350.0f * std::cos(m.h));
    c->SetPosition(*px, m.y + (Swimming() ? 550.0f : 300.0f), *pz);
    Look(c, m.x, m.y + (Swimming() ? 350.0f : 150.0f), m.z);
}

void TvShot(CCamara* c, const Target& m) {
    const float model[3] = {m.x, m.y, m.z};
    int best = 0;
    float bestDistance = Point_Distance(g_vTvCam[0], model);
    for (int k = 1; k < 4; ++k) {
        const float d = Point_Distance(g_vTvCam[k], model);
        // Strictly nearer, so of two equally near cameras the lower index wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    const float* tv = g_vTvCam[best];
    c->SetPosition(tv[0], tv[1] + (Swimming() ? 250.0f : 0.0f), tv[2]);
    Look(c, m.x, m.y + (Swimming() ? 350.0f : 150.0f), m.z);
    // Slides along the aim just set so that about 800 units remain: from 2000 away it moves 1200
    // forward, from 500 away 300 back. It has to follow Look, whose angles give the direction.
    c->MoveAlongView(bestDistance - 800.0f);
}

// Position (the looking and the blend stepping as modes 26, 28 and 32 do).
void FocusShot(CCamara* c, const Target& m, float px, float py, float pz, float step) {
    c->SetPosition(px, py, pz);
    // Blend 0 looks at the focus point raised by 90, blend 1 at the model, values between on the
    // line joining them.
    const float k = 1.0f - g_fCamFocusBlend;
    Look(c, m.x + (g_fCamFocusX - m.x) * k, m.y + (g_fCamFocusY + 90.0f - m.y) * k,
         m.z + (g_fCamFocusZ - m.z) * k);
    // Not used by this shot: it lowers the height offset that mode 24 reads.
    g_fCamOffY -= 15.0f;
    // The last step may pass 1: from 0 in steps of 0.03 the blend ends at about 1.02 after 34
    // calls.
    if (g_fCamFocusBlend < 1.0f) g_fCamFocusBlend += step;
}

void Arc(CCamara* c, const Target& m, float radius, float height, float lookY, float step) {
    // The angle is used before it is stepped, so the first call shows the starting value. Angle 0
    // is on the model's +x side, and the limit is almost at its +z side. The height is a venue
    // height, not relative to the model.
    const float a = g_fCamParamA;
    c->SetPosition(m.x + radius * std::cos(a), height, m.z + radius * std::sin(a));
    Look(c, m.x, lookY, m.z);
    g_fCamParamA += step;
    if (g_fCamParamA >= kArcLimit) g_fCamParamA = kArcLimit;
}

void SplineShot(CCamara* c, const Target& m) {
    // A negative segment switches the shot off and leaves the camera untouched. From segment 6 on
    // the flight is over: the position stays and the camera keeps turning to the model.
    if (g_iCamSplineSeg < 0) return;
    if (g_iCamSplineSeg < 6) {
        const int seg = g_iCamSplineSeg;
        c->SetPosition(Spline_Value(kFlyX, g_fCamSplineT, seg, 7), 200.0f,
                       Spline_Value(kFlyZ, g_fCamSplineT, seg, 7));
        g_fCamSplineT += kFlySpeed[seg];
        // The next segment starts at exactly 0; what t had beyond 1 is dropped.
        if (g_fCamSplineT >= 1.0f) {
            g_fCamSplineT = 0.0f;
            ++g_iCamSplineSeg;
        }
    }
    Look(c, m.x, m.y, m.z);
}

void FreeFlight(CCamara* c) {
    if (!g_pInput) return;
    // Adds to the camera's own angles, so the flight continues from wherever the previous shot
    // pointed.
    c->SetAngles(c->pitch - static_cast<float>(g_pInput->m_iMouseDY) * 0.01f,
                 c->yaw - static_cast<float>(g_pInput->m_iMouseDX) * 0.01f, 0.0f);
    float speed = 50.0f;
    // Shift wins when Control is held too.
    if (g_abTeclas[platform::kKeyLShift] || g_abTeclas[platform::kKeyRShift])
        speed = 250.0f;
    else if (g_abTeclas[platform::kKeyLControl] || g_abTeclas[platform::kKeyRControl])
        speed = 10.0f;
    // Bits 1 and 4 move forward and win over bit 2, which moves back.
    if (g_pInput->m_iMouseButtons & (1 | 4))
        c->MoveAlongView(speed);
    else if (g_pInput->m_iMouseButtons & 2)
        c->MoveAlongView(-speed);
}

// The first row with the mode is used, so a mode number should appear in one table only.
bool TableShot(CCamara* c, int mode, const Target& m) {
    for (const FixedAngles& f : kFixedAngles) {
        if (f.mode != mode) continue;
        c->SetPosition(f.x, f.y, f.z);
        c->SetAngles(f.pitch, f.yaw, 0.0f);
        return true;
    }
    for (const FixedLook& f : kFixedLooks) {
        if (f.mode != mode) continue;
        c->SetPosition(f.x, f.y, f.z);
        Look(c, m.x, m.y + f.lift, m.z);
        return true;
    }
    for (const Offset& f : kOffsets) {
        if (f.mode != mode) continue;
        c->SetPosition(m.x + f.dx, m.y + f.dy, m.z + f.dz);
        Look(c, m.x, m.y + f.lift, m.z);
        return true;
    }
    return false;
}

// A point eased toward `radius` off the model's front-left diagonal, at a
// fixed height (and shifted in z); looking at the model, moved and raised.
struct Diagonal {
    float radius, height, zShift, lookDx, lookLift;
};

void DiagonalShot(CCamara* c, const Target& m, float* px, float* pz, const Diagonal& d) {
    // An eighth of a turn off the heading: at heading 0 and radius 800 the goal is about 566 units
    // from the model toward -x and -z.
    const float q = m.h - kPi / 4.0f;
    Ease(px, pz, m.x + d.radius * std::sin(q), m.z - d.radius * std::cos(q));
    // The shift is added for the camera only; stored in the eased point, it would feed into the
    // next call.
    c->SetPosition(*px, d.height, *pz + d.zShift);
    Look(c, m.x + d.lookDx, m.y + d.lookLift, m.z);
}

// Shots that follow the model with a remembered point.
bool FollowShot(CCamara* c, int mode, const Target& m) {
    switch (mode) {
    case 0:
        DiagonalShot(c, m, &g_fCamX, &g_fCamZ, {800.0f, 500.0f, 0.0f, 0.0f, 150.0f});
        return true;
    case 1:
        ChaseShot(c, m, &g_fCamX, &g_fCamZ, &g_fCamPrevX, &g_fCamPrevZ);
        return true;
    case 39:
        ChaseShot(c, m, &g_fCam2X, &g_fCam2Z, &g_fCam2PrevX, &g_fCam2PrevZ);
        return true;
    case 4:
    case 6: {
        float* px = mode == 4 ? &g_fCamX : &g_fCamOrbX;
        float* pz = mode == 4 ? &g_fCamZ : &g_fCamOrbZ;
        // Here the remembered pair is an offset, recomputed from angle and distance each time, and
        // the model's position is added below.
        MouseOrbit(px, pz, mode == 4);
        c->SetPosition(m.x + *px, m.y + 200.0f, m.z + *pz);
        Look(c, m.x, m.y + 150.0f, m.z);
        return true;
    }
    case 20:
        DiagonalShot(c, m, &g_fCamOrbX, &g_fCamOrbZ, {800.0f, 300.0f, 400.0f, -100.0f, 150.0f});
        return true;
    case 40:
        DiagonalShot(c, m, &g_fCamOrbX, &g_fCamOrbZ, {600.0f, 300.0f, 0.0f, 0.0f, 100.0f});
        return true;
    case 23:
    case 24:
        Ease(&g_fCamThrowX, &g_fCamThrowZ, m.x - 250.0f * std::sin(m.h), m.z + 250.0f * std::cos(m.h));
        if (mode == 23) {
            c->SetPosition(g_fCamThrowX - 60.0f, m.y + 150.0f, g_fCamThrowZ - 60.0f);
            Look(c, m.x, m.y + 100.0f, m.z);
        } else {
            // No Look here: the camera keeps the angles it had, and the offsets set by the event
            // shift it from the eased point.
            c->SetPosition(g_fCamOffX + g_fCamThrowX + 50.0f, m.y + g_fCamOffY,
                           g_fCamOffZ + g_fCamThrowZ + 50.0f);
        }
        return true;
    case 46:
        Chase(&g_fCamX, &g_fCamZ, &g_fCamPrevX, &g_fCamPrevZ, m, m.x - 150.0f * std::sin(m.h),
              m.z + 150.0f * std::cos(m.h));
        c->SetPosition(g_fCamX, m.y + 1200.0f, g_fCamZ);
        Look(c, m.x, m.y + 150.0f, m.z);
        return true;
    case 47: {
        // A quarter turn added to the heading, so at heading 0 the goal lies 850 units toward -x.
        const float side = m.h + 1.5707964f;
        Chase(&g_fCamX, &g_fCamZ, &g_fCamPrevX, &g_fCamPrevZ, m, m.x - 850.0f * std::sin(side),
              m.z + 850.0f * std::cos(side));
        c->SetPosition(g_fCamX, m.y + (Swimming() ? 600.0f : 400.0f), g_fCamZ);
        Look(c, m.x, m.y + (Swimming() ? 300.0f : 100.0f), m.z);
        return true;
    }
    default:
        return false;
    }
}

// Shots whose parameters the events set and the director advances.
bool MovingShot(CCamara* c, int mode, const Target& m) {
    switch (mode) {
    case 2:
        TvShot(c, m);
        return true;
    case 5:
    case 33:
    case 41: {
        // Mode 5 stands at (-407, -191) from the model, mode 33 at the opposite (407, 191), and
        // mode 41 at (507, 191).
        const float sign = mode == 5 ? -1.0f : 1.0f;
        const float dx = mode == 41 ? 507.0f : 407.0f;
        c->SetPosition(m.x + sign * dx, mode == 41 ? 150.0f : g_fCamAltura, m.z + sign * 191.0f);
        if (mode == 5)
            Look(c, m.x, m.y + 150.0f, m.z);
        else
            Look(c, m.x, 107.0f, m.z);
        return true;
    }
    case 13:
        Look(c, m.x, m.y + 150.0f, m.z);
        c->SetPosition(g_fCamDollyX, g_fCamAltura, g_fCamDollyZ);
        // The counter grows by 2 per call, so from 0 the camera moves on 96 calls, 192 units along
        // each axis, and then stands still.
        if (g_iCamDollyCnt < 191) {
            g_fCamDollyX += 2.0f;
            g_fCamDollyZ -= 2.0f;
        }
        g_iCamDollyCnt += 2;
        return true;
    case 14:
        c->SetPosition(g_fCamDriftX, g_fCamDriftY, g_fCamDriftZ);
        Look(c, m.x, m.y, m.z);
        if (g_fCamDriftX < -3333.0f) {
            g_fCamDriftX += 10.0f;
            g_fCamDriftY += 4.0f;
            // The first call finds the flag at 0 and skips the z drift; the flag is set below.
            if (g_iCamDollyCnt != 0) g_fCamDriftZ -= 2.0f;
        }
        g_iCamDollyCnt = 1;
        return true;
    case 16:
        // The offset starts 400 short in x when g_fCamDriftD is 0 and gains 3 per call, so the
        // camera draws level with the model on x after about 134 calls. Height and z come from the
        // values mode 14 also uses.
        c->SetPosition(m.x - 400.0f + g_fCamDriftD, g_fCamDriftY, g_fCamDriftZ);
        Look(c, m.x, m.y, m.z);
        g_fCamDriftZ -= 1.0f;
        g_fCamDriftD += 3.0f;
        return true;
    case 17:
        SplineShot(c, m);
        return true;
    case 18:
        c->SetPosition(m.x - 300.0f * std::sin(m.h), m.y + 180.0f, m.z + 300.0f * std::cos(m.h));
        Look(c, m.x, m.y + 150.0f, m.z);
        return true;
    case 26:
        FocusShot(c, m, -6797.2065f, 131.14197f, -265.60507f, 0.03f);
        return true;
    case 27:
        c->SetPosition(-6661.0693f, 179.3411f, -3465.8904f);
        Look(c, -6310.0f, 90.0f, -3230.0f);
        return true;
    case 28:
        FocusShot(c, m, -6579.86f, 158.24721f, -3411.3965f, 0.05f);
        return true;
    case 30:
        c->SetPosition(-5049.401f, 543.604f, -3448.047f);
        Look(c, m.x, m.y, m.z);
        // The position is set afresh above, so g_fCamZoom is the whole distance travelled and not
        // an addition to the last call.
        c->MoveAlongView(g_fCamZoom);
        // Stops 20 steps short of the limit: with step 10 and limit 1000 the zoom grows from 0 to
        // 800.
        if (g_fCamZoomLimit - 20.0f * g_fCamZoomStep > g_fCamZoom) g_fCamZoom += g_fCamZoomStep;
        return true;
    case 31:
        c->SetPosition(m.x - 300.0f, 145.6948f, 797.3984f);
        Look(c, m.x, m.y + 90.0f, m.z);
        return true;
    case 32:
        FocusShot(c, m, g_fCamParamA, g_fCamParamC, g_fCamParamB, 0.015f);
        return true;
    case 34:
        Arc(c, m, 449.588f, g_fCamParamB + g_fCamAltura, m.y, 0.02f);
        // Raised after the shot is placed, so the change shows on the next call. From 0 the climb
        // takes 25 calls.
        if (g_fCamParamB < 250.0f) g_fCamParamB += 10.0f;
        return true;
    case 35:
        Arc(c, m, 449.588f, g_fCamParamB + g_fCamAltura, m.y, 0.02f);
        if (g_fCamParamB > -50.0f) g_fCamParamB -= 2.0f;
        return true;
    case 42:
        Arc(c, m, 549.588f, g_fCamParamB + 150.0f, 80.0f, 0.01f);
        // Half a unit per call: from 0 the camera rises from 150 to 300 over 300 calls.
        if (g_fCamParamB < 150.0f) g_fCamParamB += 0.5f;
        return true;
    case 43:
        c->SetPosition(g_fCamHighX + g_fCamParamA + 900.0f, 810.0f, g_fCamHighZ + g_fCamParamB + 1000.0f);
        Look(c, m.x, m.y, m.z);
        return true;
    case 48:
        c->SetPosition(2273.0f, 412.0f, -5760.5317f);
        Look(c, 2273.481f, 50.0f, -142.53174f);
        return true;
    case 52:
        c->SetPosition(m.x - 300.0f, m.y + 130.0f, m.z - 300.0f);
        Look(c, m.x, 140.0f, m.z);
        return true;
    case 64:
        FreeFlight(c);
        return true;
    default:
        return false;
    }
}

}  // namespace

void CameraDirector_Update(CCamara* camera, int mode, CComplex2* model) {
    if (!camera) return;
    const Target m = TargetOf(model);
    // The mode numbers of the three stages do not overlap. A mode added to two of them would be
    // answered by the earlier one.
    if (FollowShot(camera, mode, m)) return;
    if (MovingShot(camera, mode, m)) return;
    TableShot(camera, mode, m);
}

void TvCameras_Load(CQ7Pack* archive) {
    CFileIni ini;
    ini.LoadFromPack("camaras.ini", archive);
    for (int k = 0; k < 4; ++k) {
        char section[16];
        // Sections count from 1 and the array from 0: TV_CAM1 fills g_vTvCam[0].
        std::snprintf(section, sizeof section, "TV_CAM%d", k + 1);
        g_vTvCam[k][0] = ini.get_value_float(section, "CORX");
        g_vTvCam[k][1] = ini.get_value_float(section, "CORY");
        g_vTvCam[k][2] = ini.get_value_float(section, "CORZ");
    }
}

void OrbitCamera_Start(float cx, float cy, float cz, float angle) {
    g_orbit.cx = cx;
    g_orbit.cy = cy;
    g_orbit.cz = cz;
    g_orbit.angle = angle;
    // With a non-negative Rand, the height is 101 to 150 above the centre and the speed 0.002 to
    // 0.0029 radians per update.
    g_orbit.height = static_cast<float>(150 - platform::Rand() % 50);
    g_orbit.speed = 0.002f + static_cast<float>(platform::Rand() % 10) * 0.0001f;
    // Places both cameras at once, so they do not show their old position until the next update.
    OrbitCamera_Update();
}

void OrbitCamera_Update() {
    const float s = 200.0f * std::sin(g_orbit.angle);
    const float c = 200.0f * std::cos(g_orbit.angle);
    // Stepped after the sine and cosine are taken, so the starting angle itself is shown.
    g_orbit.angle += g_orbit.speed;
    for (CCamara* camera : {&g_Camara, &g_Camara2}) {
        camera->SetPosition(g_orbit.cx + s, g_orbit.cy + g_orbit.height, g_orbit.cz + c);
        // The point looked at is 150 above the centre, at or above the camera's own height, so the
        // view is level or slightly upward.
        camera->LookAt(g_orbit.cx, g_orbit.cy + 150.0f, g_orbit.cz, 1.0f);
    }
}

float Point_Distance(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Cubic through the table: t 0 gives entry i and t 1 entry i + 1, with slopes m0 and m1 there.
// Needs n of at least 3 and i from 0 to n - 2, or it reads outside the table.
float Spline_Value(const float* table, float t, int i, int n) {
    const float p0 = table[i], p1 = table[i + 1];
    // Inside the table a slope is half the difference of the two neighbours. At either end one
    // neighbour is lacking, so the slope of the parabola through the three nearest entries is
    // used. For kFlyX and segment 0 both slopes are 1000, and t 0.5 gives -3500.
    const float m0 = i == 0 ? 2.0f * p1 - 1.5f * p0 - 0.5f * table[2] : (p1 - table[i - 1]) / 2.0f;
    const float m1 = i + 1 == n - 1 ? 1.5f * p1 - 2.0f * p0 + 0.5f * table[i - 1] : (table[i + 2] - p0) / 2.0f;
    return p0 + m0 * t + (3.0f * (p1 - p0) - 2.0f * m0 - m1) * t * t +
           (2.0f * (p0 - p1) + m0 + m1) * t * t * t;
}
