/*
 * Runs two needle gauges and turns keyboard, joystick and mouse state into action bits for two
 * players. An update clears the bits, polls the devices according to the mode and, in the sweep
 * mode, steps one shared angle that both dials receive. Create has to come before SetMode, because
 * it resets the mode to 0 and SetMode shows or hides just the radars that exist at that moment.
 */
#include "game/framework/services/gauges/Radar.h"

#include <cmath>
#include <new>

#include "engine/scene/Q7Complex2.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"

namespace {

constexpr float kTurn = 6.2832f;

}  // namespace

bool Key_Held(int code) { return code >= 0 && code < 256 && g_abTeclas[code] != 0; }
bool Key_WasHeld(int code) { return code >= 0 && code < 256 && g_abTeclasAnt[code] != 0; }
bool Key_Pressed(int code) { return Key_Held(code) && !Key_WasHeld(code); }

CRadar::CRadar() {
    m_pNeedle = new (std::nothrow) CComplex2("radar.o3d", g_pDataDat);
    m_pMarker = new (std::nothrow) CComplex2("radar_m.o3d", g_pDataDat);
}

CRadar::~CRadar() {
    // The 3D list deletes both parts, so they are merely forgotten here; a delete would free them
    // twice.
    m_pNeedle = nullptr;
    m_pMarker = nullptr;
}

void CRadar::SetPosition(float x, float y, float z) {
    for (CComplex2* part : {m_pNeedle, m_pMarker})
        if (part) part->SetPosition(x, y, z);
}

// Stores the base without turning anything; the parts follow at the next SetAngle.
void CRadar::SetBaseAngle(float a) { m_fBase = std::fmod(a, kTurn); }

void CRadar::SetAngle(float a) {
    // fmod keeps the sign, so a falling sweep stays between -6.2832 and 0, the range InHitArc is
    // written for: -7 becomes about -0.717.
    m_fAngle = std::fmod(a, kTurn);
    if (m_pNeedle) m_pNeedle->SetRotation(0.0f, m_fAngle + m_fBase, 0.0f);
    if (m_pMarker) m_pMarker->SetRotation(0.0f, m_fBase, 0.0f);
}

// The hit arc runs across the wrap at 0. Sweeping down from 0 in steps of 0.1, the needle still
// hits at about -1.1 and misses from about -1.2 until it is below -5.16.
bool CRadar::InHitArc() const { return !(m_fAngle >= -5.16f && m_fAngle <= -1.15f); }

void CRadar::Show(bool flag) {
    for (CComplex2* part : {m_pNeedle, m_pMarker})
        if (part) part->m_bVisible = flag ? 1 : 0;
}

bool Radar_InHitArc(const CRadar* radar) { return radar && radar->InHitArc(); }

void CRadarControl::Create() {
    Destroy();
    for (Player& p : m_Players) p.radar = new (std::nothrow) CRadar;
    m_fSpeed = 0.1f;
    m_fAngle = 0.0f;
    m_bCreated = true;
}

void CRadarControl::SetMode(int m) {
    m_iMode = m;
    for (Player& p : m_Players)
        if (p.radar) p.radar->Show(m == 2);
}

void CRadarControl::Update() {
    if (!m_bCreated) return;
    // Cleared before the mode is tested, so a mode that polls nothing reports no stale actions.
    for (Player& p : m_Players) p.actions = 0;
    if (m_iMode == 1) {
        PollKeys(0);
        PollKeys(1);
    } else if (m_iMode == 2) {
        // Polled before the needle moves, so a press is judged against the angle set by the
        // previous update.
        PollSweep(0);
        PollSweep(1);
        m_fAngle -= m_fSpeed;
        for (Player& p : m_Players)
            if (p.radar) p.radar->SetAngle(m_fAngle);
    }
}

void CRadarControl::Destroy() {
    m_iMode = 0;
    if (!m_bCreated) return;
    for (Player& p : m_Players) {
        p.actions = p.toggle = 0;
        delete p.radar;
        p.radar = nullptr;
    }
    m_bCreated = false;
}

float CRadarControl::GetGain() const {
    // Mode 3 has a gain although Update polls no actions in it.
    if (m_iMode == 1 || m_iMode == 3) return g_fIncTeclaOk;
    return m_iMode == 2 ? g_fIncPulsaVerde : 0.0f;
}

void CRadarControl::PollKeys(int p) {
    Player& player = m_Players[p];
    // With g_iTurnoSplit set, both players read g_aiTeclasTwo here, whereas PollSweep then gives
    // both g_aiTeclasOne.
    const int* keys = (p == 0 && !g_iTurnoSplit) ? g_aiTeclasOne : g_aiTeclasTwo;
    if (p == 0 && g_pInput && g_pInput->m_bJoystick) {
        if (player.toggle & 1) {
            if (g_pInput->m_bJoyBoton1) player.toggle &= ~1;
        } else if (g_pInput->m_bJoyBoton0) {
            player.toggle |= 1;
            player.actions |= RADAR_HIT;
        }
        if (g_pInput->m_bJoyAbajo) player.actions |= RADAR_SECOND;
        if (g_pInput->m_bJoyIzquierda) player.actions |= RADAR_DIR_A;
        if (g_pInput->m_bJoyDerecha) player.actions |= RADAR_DIR_B;
    }
    // Joystick and keyboard share the toggle, so a start from one can be ended by the other. The
    // presses start, start, stop, start yield RADAR_HIT on the first and last.
    if (player.toggle & 1) {
        if (Key_Pressed(keys[3])) player.toggle &= ~1;
    } else if (Key_Pressed(keys[2])) {
        player.toggle |= 1;
        player.actions |= RADAR_HIT;
    }
    if (Key_Held(keys[4])) player.actions |= RADAR_SECOND;
    if (Key_Held(keys[0])) player.actions |= RADAR_DIR_A;
    if (Key_Held(keys[1])) player.actions |= RADAR_DIR_B;
}

void CRadarControl::PollSweep(int p) {
    Player& player = m_Players[p];
    // The action is tested as held, not newly pressed, so a long hold sets a bit every tick and
    // changes from miss to hit as the needle moves. A null radar gives a miss.
    const int hitOrMiss = Radar_InHitArc(player.radar) ? RADAR_HIT : RADAR_MISS;
    if (p == 0 && !g_iTurnoSplit) {
        if (!g_pInput) return;
        if (g_pInput->m_iAcciones & ACCION_SHIFT) player.actions |= hitOrMiss;
        if (g_pInput->m_iAcciones & ACCION_CTRL) player.actions |= RADAR_SECOND;
        // The limits are exclusive: a movement of 50 gives no direction, 51 gives RADAR_DIR_A.
        if (g_pInput->m_iMouseDX > 50) player.actions |= RADAR_DIR_A;
        if (g_pInput->m_iMouseDX < -50) player.actions |= RADAR_DIR_B;
        return;
    }
    const int* keys = g_aiTeclasOne;
    if (Key_Held(keys[2])) player.actions |= hitOrMiss;
    if (Key_Held(keys[3])) player.actions |= RADAR_SECOND;
    if (Key_Held(keys[0])) player.actions |= RADAR_DIR_A;
    if (Key_Held(keys[1])) player.actions |= RADAR_DIR_B;
}
