#pragma once
// The game's input devices: keyboard, mouse and first joystick, read once
// per tick into the key arrays, the action bits, the mouse movement in
// layout units and the joystick directions with press edges.
#include <cstdint>
#include <memory>

#include "platform/input.h"

// Action bits common to all devices.
enum {
    ACCION_IZQUIERDA = 0x01,
    ACCION_DERECHA = 0x02,
    ACCION_ARRIBA = 0x04,
    ACCION_ABAJO = 0x08,
    ACCION_SHIFT = 0x10,
    ACCION_CTRL = 0x20,
    ACCION_ESCAPE = 0x40,
    ACCION_ENTER = 0x80,
};

// Mode bits (InitSys sets both).
enum { INPUT_MODE_MOUSE = 1, INPUT_MODE_JOYSTICK = 2 };

// Update's result: 0, or the failure of the device that kept failing.
enum { INPUT_OK = 0, INPUT_ERR_LOST = -1, INPUT_ERR_FAILED = -2 };

class CDirectInput {
public:
    CDirectInput();
    ~CDirectInput();

    // Opens the devices: the input script when one is named (option or
    // VELMORA_INPUT_SCRIPT), else the real ones. Mode 0.
    bool Init();
    // Same with given devices (tests, null backend).
    bool Init(std::unique_ptr<platform::InputDevices> devices);
    void Shutdown();

    void SetMode(int bits) { m_iMode = bits; }
    // Reads every device; INPUT_OK or the error of a device that failed
    // ten reads in a row (the actions are then 0 for this tick).
    int Update();
    // Pumps the messages and reads the devices while a mouse button is
    // held, so that a click does not carry over; ends early on a quit.
    void WaitMouseRelease();

    void CreateForceEffect();
    // Stores the force and applies it as a constant force of magnitude
    // sqrt(x*x + y*y) in direction (x, y).
    void SetForce(float x, float y);
    void ReleaseEffect();

    // Typed character source for GetLastKeyChar: true with *c when the
    // devices supply characters themselves (the input script).
    bool ScriptedChar(int* c) const;

    float m_fForceX = 0, m_fForceY = 0;
    int m_iMode = 0;
    int m_iAcciones = 0, m_iAccionesAnt = 0;
    int m_iJoyX = 0, m_iJoyY = 0, m_iJoyZ = 0;
    int m_iMouseDX = 0, m_iMouseDY = 0;
    int m_iMouseButtons = 0, m_iMouseButtonsAnt = 0;
    int m_bJoyArriba = 0, m_bJoyAbajo = 0, m_bJoyIzquierda = 0, m_bJoyDerecha = 0;
    int m_bJoyBoton0 = 0, m_bJoyBoton1 = 0;  // 1 only on the first tick of a press
    int m_iReservado0 = 0, m_iReservado1 = 0;
    int m_iBoton0Ant = 0, m_iBoton1Ant = 0, m_iLatch0 = 0, m_iLatch1 = 0;
    int m_bJoystick = 0;
    bool m_bEffect = false;

private:
    int ReadKeyboard();
    int ReadMouse();
    int ReadJoystick();
    void JoystickEdges(bool button0, bool button1);
    void ClearJoystickFlags();

    std::unique_ptr<platform::InputDevices> m_pDevices;
};

// The last character typed into the frame window, -1 before the first and
// after any key release; reading does not clear it.
int GetLastKeyChar();
