#pragma once
// Input devices: keyboard, mouse and first joystick, read once per game tick.
// Keys are DirectInput key codes (0..255, see input_keys.h); SDL never shows
// through. Backends: the real devices (SDL), a null one (nothing pressed) and
// a scripted one that replays a text file tick for tick.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Result of reading one device.
enum class InputRead {
    Ok,
    Lost,    // device lost or not acquired: acquire and read again
    Failed,  // any other error
};

struct MouseInput {
    int dx = 0, dy = 0;  // relative movement in screen pixels since the last read
    int buttons = 0;     // bit 0 left, bit 1 right, bit 2 middle
};

struct JoystickInput {
    int x = 0x8000, y = 0x8000, z = 0x8000;  // axes 0..65535, centre 0x8000
    bool button0 = false, button1 = false;
};

class InputDevices {
public:
    virtual ~InputDevices() = default;

    // Starts a new tick: the scripted source moves to its next line.
    virtual void BeginTick() {}

    // Fills keys[256], indexed by key code, non-zero while down.
    virtual InputRead ReadKeyboard(uint8_t keys[256]) = 0;
    virtual InputRead ReadMouse(MouseInput* mouse) = 0;
    virtual InputRead ReadJoystick(JoystickInput* joystick) = 0;
    // Re-acquires a device after a Lost read.
    virtual void Acquire() {}

    virtual bool HasJoystick() const = 0;
    virtual bool HasForceFeedback() const { return false; }
    // Constant force in direction (dx, dy) of magnitude 0..10000; the
    // effect lasts 200 ms. Does nothing without force feedback.
    virtual void SetForce(int /*dx*/, int /*dy*/, int /*magnitude*/) {}
    virtual void StopForce() {}

    // Typed characters: true when this backend supplies them (the script),
    // with *c the character of this tick or -1. The real devices answer
    // false: typed characters come from the window's character messages.
    virtual bool LastChar(int* /*c*/) const { return false; }
};

// Keyboard, relative mouse and first joystick through SDL. Focus loss reads
// as every key up.
std::unique_ptr<InputDevices> CreateSdlInput();

// Nothing pressed, no joystick.
std::unique_ptr<InputDevices> CreateNullInput();

// Replays the script file at `path` (format in input_script.h); null when
// the file cannot be read or parsed (*error says why).
std::unique_ptr<InputDevices> CreateScriptedInput(const std::string& path, std::string* error);

// The script named by SetInputScriptPath, else by the environment variable
// VELMORA_INPUT_SCRIPT, else the real devices. Falls back to the real
// devices when the script cannot be read.
std::unique_ptr<InputDevices> CreateDefaultInput();
void SetInputScriptPath(const std::string& path);

}  // namespace platform
