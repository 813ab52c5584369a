// The field events' power and angle meters.
#include <cmath>
#include <cstdio>

#include "engine/draw2d/Q7Bitmap2D.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldGlobals.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/services/gauges/Radar.h"

namespace {

constexpr float kVuelta = 6.2832f;
constexpr float kJumpCap = 6.2832f;
constexpr float kJumpScale = 28.6478f;

bool Joystick() { return g_pInput && g_pInput->m_bJoystick; }
int Actions() { return g_pInput ? g_pInput->m_iAcciones : 0; }

// Adds one step per call, so the caller decides how long the angle rises. It stops at `cap`
// without wrapping, and the read-out text is refreshed each time.
void RaiseAngle(float cap, float scale) {
    g_fAngulo += g_fAngVelocidad;
    if (g_fAngulo > cap) g_fAngulo = cap;
    FieldEvent_AngleText(scale);
}

}  // namespace

// Power grows only when the two keys alternate: g_bTeclaAlterna at 0 waits for the first key and
// at 1 for the second, so repeating one key adds nothing. The joystick buttons count only for turn
// 0.
void FieldEvent_PowerKeys() {
    bool a, b;
    if (g_iTurnoSplit == 0) {
        a = Key_Pressed(g_aiTeclasOne[2]) || (Joystick() && g_pInput->m_bJoyBoton0);
        b = Key_Pressed(g_aiTeclasOne[3]) || (Joystick() && g_pInput->m_bJoyBoton1);
    } else {
        a = Key_Pressed(g_aiTeclasTwo[2]);
        b = Key_Pressed(g_aiTeclasTwo[3]);
    }
    if (a && g_bTeclaAlterna == 0) {
        g_bTeclaAlterna = 1;
        g_fFuerza += g_fIncTeclaOk;
    }
    // Tested after the first key with the flag it may just have changed, so both keys going down
    // in one tick, with the flag at 0, add two increments.
    if (b && g_bTeclaAlterna == 1) {
        g_bTeclaAlterna = 0;
        g_fFuerza += g_fIncTeclaOk;
    }
}

void FieldEvent_UpdatePower() {
    // The computer's power is taken as computed, past the limits and the bar drawing below.
    if (g_bUseCpu) {
        g_fFuerza = g_fCpuFuerza;
        return;
    }
    const bool held = g_iControl != 0 ? Key_Held(g_aiTeclasOne[2]) : (Actions() & ACCION_SHIFT) != 0;
    g_bTeclaFuerza = held ? 1 : 0;
    if (g_bControl) {
        FieldEvent_PowerKeys();
    } else {
        // With the needle meter, a tick without the key leaves both power and bar as they are. A
        // held tick adds or subtracts depending on whether the needle is in the hit arc.
        if (!held) return;
        if (Radar_InHitArc(g_pRadar))
            g_fFuerza += g_fIncPulsaVerde;
        else
            g_fFuerza -= g_fDecPulsaRojo;
    }
    // A non-finite power restarts at 0, and a maximum that is not positive also forces 0, so the
    // bar gets a usable value.
    if (!std::isfinite(g_fFuerza) || g_fFuerza < 0.0f) g_fFuerza = 0.0f;
    if (g_fFuerza > g_fMaxFuerza) g_fFuerza = g_fMaxFuerza > 0.0f ? g_fMaxFuerza : 0.0f;
    FieldEvent_DrawBar();
}

// Rows to cut from the top of the bar. With height 100 and maximum 1000, power 250 gives 100 - 25
// + 1 = 76, full power gives 1 and no power gives 101. An unusable power or maximum also gives
// height + 1, the empty bar.
int FieldEvent_BarCut(int height, float power, float maxPower) {
    if (!(maxPower > 0.0f) || !std::isfinite(maxPower) || !std::isfinite(power)) return height + 1;
    const float h = static_cast<float>(height);
    return static_cast<int>(h - h * power / maxPower + 1.0f);
}

void FieldEvent_DrawBar() {
    if (!g_pBmpBarraFuerza) return;
    const int h = static_cast<int>(g_pBmpBarraFuerza->GetHeight());
    g_pBmpBarraFuerza->m_iCutTop = FieldEvent_BarCut(h, g_fFuerza, g_fMaxFuerza);
}

void FieldEvent_TurnNeedle() {
    // The needle turns towards negative angles and fmod keeps the sign, so values stay between
    // minus one turn and zero once below zero: -6.2 less 0.2 becomes -0.1168.
    g_fAgujaRadar = std::fmod(g_fAgujaRadar - g_fVelVelocimetro, kVuelta);
    if (g_pRadar) g_pRadar->SetAngle(g_fAgujaRadar);
}

void FieldEvent_PowerDecay() {
    // Power at or below one step is left alone, so the decay cannot push it under zero.
    if (g_fFuerza > g_fDecTemporal) g_fFuerza -= g_fDecTemporal;
    FieldEvent_DrawBar();
}

void FieldEvent_AngleText(float scale) {
    const float shown = g_fAngulo * scale;
    // The range is checked before the cast, since converting a float that does not fit an int is
    // undefined. The value is cut, not rounded: 1.5 with scale 28.6478 is 42.97 and shows "42".
    const int value = std::isfinite(shown) && std::fabs(shown) < 1e6f ? static_cast<int>(shown) : 0;
    std::snprintf(g_szAngulo, sizeof g_szAngulo, "%02d", value);
}

void FieldEvent_AngleKeys(float cap, float scale) {
    bool up = false;
    if (g_iTurnoSplit != 0) {
        up = Key_Held(g_aiTeclasTwo[4]);
    } else {
        up = Key_Held(g_aiTeclasOne[4]);
        if (Joystick() && g_pInput->m_bJoyAbajo) {
            up = true;
            // Remembers that the stick raised the angle, for events that allow it;
            // FieldEvent_AngleControlHeld listens to the stick only once this is set.
            if (g_pCampo && g_pCampo->angleJoystick) g_bAnguloJoystick = 1;
        }
    }
    if (up) RaiseAngle(cap, scale);
}

bool FieldEvent_AngleHeld() {
    return g_iControl != 0 ? Key_Held(g_aiTeclasOne[3]) : (Actions() & ACCION_CTRL) != 0;
}

bool FieldEvent_AngleControlHeld() {
    if (g_iTurnoSplit != 0) return Key_Held(g_aiTeclasTwo[4]);
    return Key_Held(g_aiTeclasOne[4]) || (g_bAnguloJoystick && Joystick() && g_pInput->m_bJoyAbajo);
}

void FieldEvent_UpdateAngle() {
    if (g_bUseCpu) {
        g_fAngulo = g_fCpuAngulo;
        return;
    }
    const bool held = FieldEvent_AngleHeld();
    g_bTeclaAngulo = held ? 1 : 0;
    if (g_bControl) {
        FieldEvent_AngleKeys(g_pCampo ? g_pCampo->angleCap : kJumpCap, g_pCampo ? g_pCampo->angleScale : kJumpScale);
        return;
    }
    if (!held) return;
    // The first held tick hides the gauge and clears the request, so later ticks do not hide it
    // again.
    if (g_bOcultarRadar) {
        if (g_pRadar) g_pRadar->Show(false);
        g_bOcultarRadar = 0;
    }
    RaiseAngle(kJumpCap, kJumpScale);
}

float FieldEvent_Distance(float ax, float ay, float az, float bx, float by, float bz) {
    const float dx = ax - bx, dy = ay - by, dz = az - bz;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
