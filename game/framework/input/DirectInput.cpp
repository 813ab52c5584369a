/*
 * Gathers the input devices into one state per tick. Update first keeps the last tick's keys,
 * buttons and actions for comparison, then reads keyboard, mouse and joystick in that order. The
 * keyboard read assigns m_iAcciones and the other two add bits to it, so it has to come first. The
 * first device to fail ends the pass, and the actions of that tick are dropped. Without devices
 * Update still succeeds and reports nothing pressed.
 */
#include "game/framework/input/DirectInput.h"

#include <cmath>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Key.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/VelmGlobals.h"
#include "platform/input_keys.h"
#include "platform/virtual_keys.h"

namespace {

constexpr int kMaxReads = 10;

// Reads one device, re-acquiring it after a lost read, at most ten times.
template <typename Read>
int ReadWithRetries(platform::InputDevices& devices, Read read, void (*clear)()) {
    // Only a lost read is retried; a failed one returns at once. After each loss the device is
    // acquired again and clear runs, so keys held before the loss do not stay down if the later
    // reads are lost too.
    for (int i = 0; i < kMaxReads; ++i) {
        platform::InputRead result = read();
        if (result == platform::InputRead::Ok) return INPUT_OK;
        if (result == platform::InputRead::Failed) return INPUT_ERR_FAILED;
        devices.Acquire();
        if (clear) clear();
    }
    return INPUT_ERR_LOST;
}

void ClearKeys() { memset(g_abTeclas, 0, sizeof g_abTeclas); }

// Tells which actions are held, not newly pressed; a press shows by comparing m_iAcciones with
// m_iAccionesAnt. Left and right Shift share a bit, as do the two Control keys and the two Enter
// keys.
int KeyboardActions() {
    using namespace platform;
    int a = 0;
    if (g_abTeclas[kKeyLeft]) a |= ACCION_IZQUIERDA;
    if (g_abTeclas[kKeyRight]) a |= ACCION_DERECHA;
    if (g_abTeclas[kKeyUp]) a |= ACCION_ARRIBA;
    if (g_abTeclas[kKeyDown]) a |= ACCION_ABAJO;
    if (g_abTeclas[kKeyLShift] || g_abTeclas[kKeyRShift]) a |= ACCION_SHIFT;
    if (g_abTeclas[kKeyLControl] || g_abTeclas[kKeyRControl]) a |= ACCION_CTRL;
    if (g_abTeclas[kKeyEscape]) a |= ACCION_ESCAPE;
    if (g_abTeclas[kKeyReturn] || g_abTeclas[kKeyNumpadEnter]) a |= ACCION_ENTER;
    return a;
}

}  // namespace

CDirectInput::CDirectInput() = default;

CDirectInput::~CDirectInput() { Shutdown(); }

bool CDirectInput::Init() { return Init(platform::CreateDefaultInput()); }

bool CDirectInput::Init(std::unique_ptr<platform::InputDevices> devices) {
    m_pDevices = std::move(devices);
    m_iMode = 0;
    m_bJoystick = m_pDevices && m_pDevices->HasJoystick() ? 1 : 0;
    m_iBoton0Ant = m_iBoton1Ant = m_iLatch0 = m_iLatch1 = 0;
    // Needs m_pDevices in place, since it asks the new devices for force feedback. With null
    // devices the state is still reset and Init returns false.
    CreateForceEffect();
    return m_pDevices != nullptr;
}

void CDirectInput::Shutdown() {
    // Must come before the reset, because stopping the force calls the devices. A second Shutdown,
    // such as the destructor's after an explicit one, finds nothing left to stop.
    ReleaseEffect();
    m_pDevices.reset();
    m_bJoystick = 0;
}

int CDirectInput::Update() {
    memcpy(g_abTeclasAnt, g_abTeclas, sizeof g_abTeclas);
    m_iMouseButtonsAnt = m_iMouseButtons;
    m_iAccionesAnt = m_iAcciones;
    m_iMouseButtons = 0;
    m_iMouseDX = m_iMouseDY = 0;
    bool joystickPass = m_pDevices && m_bJoystick && (m_iMode & INPUT_MODE_JOYSTICK);
    // The flags are left alone when the joystick will be read: ReadJoystick still needs the last
    // tick's button flags to find the edges.
    if (!joystickPass) ClearJoystickFlags();
    if (!m_pDevices) {
        ClearKeys();
        m_iAcciones = 0;
        return INPUT_OK;
    }
    m_pDevices->BeginTick();
    int result = ReadKeyboard();
    if (result == INPUT_OK && (m_iMode & INPUT_MODE_MOUSE)) result = ReadMouse();
    if (result == INPUT_OK && joystickPass) result = ReadJoystick();
    if (result != INPUT_OK) {
        m_iAcciones = 0;
        ClearJoystickFlags();
    }
    return result;
}

void CDirectInput::WaitMouseRelease() {
    // Update zeroes m_iMouseButtons before reading, so a failed read or a mode without the mouse
    // also ends the loop.
    while (m_iMouseButtons != 0 && !QuitRequested()) {
        DoEvents();
        Update();
    }
}

void CDirectInput::ClearJoystickFlags() {
    m_bJoyArriba = m_bJoyAbajo = m_bJoyIzquierda = m_bJoyDerecha = 0;
    m_bJoyBoton0 = m_bJoyBoton1 = 0;
    m_iReservado0 = m_iReservado1 = 0;
}

int CDirectInput::ReadKeyboard() {
    platform::InputDevices& d = *m_pDevices;
    int result = ReadWithRetries(d, [&d] { return d.ReadKeyboard(g_abTeclas); }, ClearKeys);
    m_iAcciones = result == INPUT_OK ? KeyboardActions() : 0;
    // Scripted keys reach no window: the engine's own table (screenshots
    // while Insert is held) takes Insert from the script instead.
    int c = 0;
    if (d.LastChar(&c)) Q7Key_SetState(g_abTeclas[platform::kKeyInsert] != 0, platform::vk::kInsert);
    return result;
}

int CDirectInput::ReadMouse() {
    platform::InputDevices& d = *m_pDevices;
    platform::MouseInput mouse;
    int result = ReadWithRetries(d, [&] { return d.ReadMouse(&mouse); }, nullptr);
    if (result != INPUT_OK) return result;
    // The division drops the fraction: with a scale of 2 a movement of 1 becomes 0. The direction
    // bits below test the raw movement, so they are set even then.
    m_iMouseDY = static_cast<int>(mouse.dy / g_fEscalaY);
    m_iMouseDX = static_cast<int>(mouse.dx / g_fEscalaX);
    if (mouse.dy < 0) m_iAcciones |= ACCION_ARRIBA;
    if (mouse.dy > 0) m_iAcciones |= ACCION_ABAJO;
    if (mouse.dx < 0) m_iAcciones |= ACCION_IZQUIERDA;
    if (mouse.dx > 0) m_iAcciones |= ACCION_DERECHA;
    if (mouse.buttons & 1) {
        m_iAcciones |= ACCION_ENTER | ACCION_SHIFT;
        m_iMouseButtons |= 1;
    }
    if (mouse.buttons & 2) {
        m_iAcciones |= ACCION_ESCAPE | ACCION_CTRL;
        m_iMouseButtons |= 2;
    }
    if (mouse.buttons & 4) m_iMouseButtons |= 4;
    return INPUT_OK;
}

int CDirectInput::ReadJoystick() {
    platform::InputDevices& d = *m_pDevices;
    platform::JoystickInput joy;
    int result = ReadWithRetries(d, [&] { return d.ReadJoystick(&joy); }, nullptr);
    if (result != INPUT_OK) return result;
    m_iJoyX = joy.x;
    m_iJoyY = joy.y;
    m_iJoyZ = joy.z;
    m_iReservado0 = m_iReservado1 = 0;
    // While the latch is set the flag was forced to 0 and no longer shows the real button, so the
    // older value is kept. Copying that 0 would make a held button count as a new press every
    // other tick.
    if (!m_iLatch0) m_iBoton0Ant = m_bJoyBoton0;
    if (!m_iLatch1) m_iBoton1Ant = m_bJoyBoton1;
    // Values from 0x4000 to 0xC000, both included, give no direction on that axis.
    m_bJoyIzquierda = joy.x < 0x4000;
    m_bJoyDerecha = joy.x > 0xC000;
    m_bJoyArriba = joy.y < 0x4000;
    m_bJoyAbajo = joy.y > 0xC000;
    if (m_bJoyIzquierda) m_iAcciones |= ACCION_IZQUIERDA;
    if (m_bJoyDerecha) m_iAcciones |= ACCION_DERECHA;
    if (m_bJoyArriba) m_iAcciones |= ACCION_ARRIBA;
    if (m_bJoyAbajo) m_iAcciones |= ACCION_ABAJO;
    // The action bits follow the raw buttons and last as long as the press, unlike the one-tick
    // flags.
    if (joy.button0) m_iAcciones |= ACCION_ENTER | ACCION_SHIFT;
    if (joy.button1) m_iAcciones |= ACCION_ESCAPE | ACCION_CTRL;
    JoystickEdges(joy.button0, joy.button1);
    return INPUT_OK;
}

// Each button flag is 1 on exactly the first tick of a press.
void CDirectInput::JoystickEdges(bool button0, bool button1) {
    m_bJoyBoton0 = button0;
    m_bJoyBoton1 = button1;
    // The latch means no change. On a press (old 0, new 1) it is 0 and the flag stays 1; on the
    // next tick the old value is 1, the latch is set and the flag drops to 0.
    m_iLatch0 = m_bJoyBoton0 == m_iBoton0Ant;
    if (m_iLatch0) m_bJoyBoton0 = 0;
    m_iLatch1 = m_bJoyBoton1 == m_iBoton1Ant;
    if (m_iLatch1) m_bJoyBoton1 = 0;
}

void CDirectInput::CreateForceEffect() { m_bEffect = m_pDevices && m_pDevices->HasForceFeedback(); }

void CDirectInput::SetForce(float x, float y) {
    m_fForceX = x;
    m_fForceY = y;
    // m_bEffect is set only when devices exist, and Shutdown clears it before dropping them, so
    // the pointer needs no test here. The force itself is stored either way.
    if (!m_bEffect) return;
    // A force of (3, 4) has magnitude 5; (1, 1) gives 1.41, cut to 1.
    int magnitude = static_cast<int>(std::sqrt(x * x + y * y));
    m_pDevices->SetForce(static_cast<int>(x), static_cast<int>(y), magnitude);
}

void CDirectInput::ReleaseEffect() {
    if (m_bEffect && m_pDevices) m_pDevices->StopForce();
    m_bEffect = false;
}

bool CDirectInput::ScriptedChar(int* c) const { return m_pDevices && m_pDevices->LastChar(c); }

int GetLastKeyChar() {
    int c = -1;
    // Characters from the devices go before those typed into the window.
    if (g_pInput && g_pInput->ScriptedChar(&c)) return c;
    return g_iLastChar;
}

CDirectInput* g_pInput = nullptr;
uint8_t g_abTeclas[256];
uint8_t g_abTeclasAnt[256];
int g_aiTeclasOne[kTeclasJugador] = {32, 34, 46, 48, 47};
int g_aiTeclasTwo[kTeclasJugador] = {203, 205, 75, 77, 76};
