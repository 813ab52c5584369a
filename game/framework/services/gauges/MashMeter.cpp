/*
 * Turns key presses into the two players' running speeds and shows those speeds as bars. An update
 * picks one of two input styles from g_bAlternaTeclas: alternate presses of two keys, or an action
 * held while a radar's needle is judged. Both styles raise a player's speed slot through the same
 * diminishing gain, and the bars read the slots afterwards. The toggles and locks are globals, so
 * a press carries its effect into later ticks.
 */
#include "game/framework/services/gauges/MashMeter.h"

#include "engine/draw2d/Q7Bitmap2D.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/services/gauges/Radar.h"

float g_afVelocidad[8] = {};
float g_fMaxVelocidad = 0.0f;
int g_bUseCpu = 0;
int g_bControl = 0;
int g_bTeclaAlterna = 0;
int g_bTeclaAlterna2 = 0;
int g_bPrimeraPulsacion1 = 0;
int g_bPrimeraPulsacion2 = 0;
// References to the globals above, not separate flags: writing g_bControl also switches
// g_bAlternaTeclas, and the other pairs behave alike.
int& g_bAlternaTeclas = g_bControl;
int& g_bAlternaP1 = g_bTeclaAlterna;
int& g_bAlternaP2 = g_bTeclaAlterna2;
int& g_bVelBloqueadaP1 = g_bPrimeraPulsacion1;
int& g_bVelBloqueadaP2 = g_bPrimeraPulsacion2;

namespace {

// The speed of a slot; null for a slot outside 0-7.
float* SpeedOf(int slot) { return slot >= 0 && slot < 8 ? &g_afVelocidad[slot] : nullptr; }

// speed += (1 - speed / max) x gain, capped at max, while below max.
void Gain(float* speed, float gain) {
    // A maximum of zero must stop here, before the division. With a maximum of 10 and a gain of 2,
    // speed 5 rises by 1 but speed 9 by just 0.2.
    if (!(g_fMaxVelocidad > 0.0f) || !(*speed < g_fMaxVelocidad)) return;
    *speed += (1.0f - *speed / g_fMaxVelocidad) * gain;
    if (*speed > g_fMaxVelocidad) *speed = g_fMaxVelocidad;
}

// The toggle holds which key is due: 0 waits for the first, 1 for the second. Repeating a key adds
// nothing, and if both arrive together just the due one counts. The toggle flips even without a
// speed slot.
void Alternate(float* speed, int* toggle, bool first, bool second) {
    if (!*toggle && first) {
        if (speed) Gain(speed, g_fIncTeclaOk);
        *toggle = 1;
    } else if (*toggle && second) {
        if (speed) Gain(speed, g_fIncTeclaOk);
        *toggle = 0;
    }
}

void Timed(float* speed, int* lock, bool held, const CRadar* radar) {
    if (!speed) return;
    if (!held) {
        // The 0.001 written during a locked hold is above zero, so letting go afterwards passes
        // this test and unlocks.
        if (*speed > 0.0f) *lock = 0;
        return;
    }
    if (*lock) {
        *speed = 0.001f;
    } else if (Radar_InHitArc(radar) && *speed < g_fMaxVelocidad) {
        Gain(speed, g_fIncPulsaVerde);
    } else {
        *speed -= g_fDecPulsaRojo;
        if (*speed < 0.0f) *speed = 0.0f;
    }
}

bool ShiftHeld() { return g_pInput && (g_pInput->m_iAcciones & ACCION_SHIFT); }

void CutBar(CBitmap2D* bar, float speed) {
    if (!bar) return;
    float ratio = g_fMaxVelocidad > 0.0f ? speed / g_fMaxVelocidad : 0.0f;
    if (!(ratio >= 0.0f)) ratio = 0.0f;
    if (ratio > 1.0f) ratio = 1.0f;
    const float h = bar->GetHeight();
    // A bar 100 high at a quarter of the maximum is cut by 100 - 25 + 1 = 76.
    bar->m_iCutTop = static_cast<int>(h - h * ratio + 1.0f);
}

}  // namespace

void MashMeter_AlternateP1() {
    const bool joystick = g_pInput && g_pInput->m_bJoystick;
    const bool first = Key_Pressed(g_aiTeclasOne[2]) || (joystick && g_pInput->m_bJoyBoton0);
    const bool second = Key_Pressed(g_aiTeclasOne[3]) || (joystick && g_pInput->m_bJoyBoton1);
    Alternate(SpeedOf(g_iJugadorActual), &g_bAlternaP1, first, second);
}

void MashMeter_AlternateP2() {
    Alternate(SpeedOf(g_iJugador2), &g_bAlternaP2, Key_Pressed(g_aiTeclasTwo[2]), Key_Pressed(g_aiTeclasTwo[3]));
}

void MashMeter_UpdateP1(int a, int b, const CRadar* radar) {
    // UpdateP2 tests g_iControl the other way round, so one player gets the key and the other
    // Shift.
    const bool held = g_iControl ? Key_Held(g_aiTeclasOne[2]) : ShiftHeld();
    float* speed = SpeedOf(g_iJugadorActual);
    // Set before the input is handled, so a gain or loss in this same call starts from 1.
    if (g_bTutorialEvento && a == b && speed) *speed = 1.0f;
    if (g_bAlternaTeclas) {
        MashMeter_AlternateP1();
        return;
    }
    Timed(speed, &g_bVelBloqueadaP1, held, radar);
}

void MashMeter_UpdateP2(int a, int b, const CRadar* radar) {
    // The timed style takes player two's key from g_aiTeclasOne, while the alternate style uses
    // g_aiTeclasTwo.
    const bool held = g_iControl ? ShiftHeld() : Key_Held(g_aiTeclasOne[2]);
    float* speed = SpeedOf(g_iJugador2);
    if (g_bTutorialEvento && a == b && speed) *speed = 1.0f;
    if (g_bAlternaTeclas) {
        MashMeter_AlternateP2();
        return;
    }
    Timed(speed, &g_bVelBloqueadaP2, held, radar);
}

void MashMeter_Bars(int, CBitmap2D* barOne, CBitmap2D* barTwo) {
    // Without the first bar, the second is not updated either.
    if (!barOne) return;
    const float* one = SpeedOf(g_iJugadorActual);
    CutBar(barOne, one ? *one : 0.0f);
    if (!g_bSplit || !barTwo) return;
    const float* two = SpeedOf(g_iJugador2);
    CutBar(barTwo, two ? *two : 0.0f);
}
