// The scripted input source and the null devices.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/input.h"
#include "platform/input_script.h"

namespace platform {
namespace {

// Feeds the player's current tick to the game. BeginTick alone moves the script on, so repeated
// reads within a tick give the same values. The newest instance registers itself in Active, which
// is how the free functions below reach its player.
class ScriptedInput : public InputDevices {
public:
    explicit ScriptedInput(InputScript script) : m_player(std::move(script)) {
        Active() = this;
        // Long scripted series on a loaded machine may need longer waits.
        if (const char* s = std::getenv("VELMORA_SCRIPT_WAIT_S"); s && std::atoi(s) > 0)
            m_player.SetWaitLimitMs(static_cast<int64_t>(std::atoi(s)) * 1000);
    }
    ~ScriptedInput() override {
        // Clears the registration only if it is still its own: when a second instance has taken
        // over, destroying the first must leave the second active.
        if (Active() == this) Active() = nullptr;
    }
    static ScriptedInput*& Active() {
        static ScriptedInput* active = nullptr;
        return active;
    }
    InputScriptPlayer& Player() { return m_player; }

    void BeginTick() override { m_player.Advance(); }

    InputRead ReadKeyboard(uint8_t keys[256]) override {
        memset(keys, 0, 256);
        // A byte-sized code cannot index past the 256 entries. The high bit, 0x80, is
        // DirectInput's mark for a key that is down.
        for (uint8_t code : m_player.Current().keys) keys[code] = 0x80;
        return InputRead::Ok;
    }
    InputRead ReadMouse(MouseInput* mouse) override {
        *mouse = m_player.Current().mouse;
        return InputRead::Ok;
    }
    InputRead ReadJoystick(JoystickInput* joystick) override {
        *joystick = m_player.Current().hasJoystick ? m_player.Current().joystick : JoystickInput();
        return InputRead::Ok;
    }
    bool HasJoystick() const override { return m_player.HasJoystick(); }
    // Succeeds on every tick; -1 in *c tells that the tick types nothing.
    bool LastChar(int* c) const override {
        *c = m_player.Current().typedChar;
        return true;
    }

private:
    InputScriptPlayer m_player;
};

class NullInput : public InputDevices {
public:
    InputRead ReadKeyboard(uint8_t keys[256]) override {
        memset(keys, 0, 256);
        return InputRead::Ok;
    }
    InputRead ReadMouse(MouseInput* mouse) override {
        *mouse = MouseInput();
        return InputRead::Ok;
    }
    InputRead ReadJoystick(JoystickInput* joystick) override {
        *joystick = JoystickInput();
        return InputRead::Ok;
    }
    bool HasJoystick() const override { return false; }
};

std::string& ScriptPathSetting() {
    static std::string path;
    return path;
}

}  // namespace

std::unique_ptr<InputDevices> CreateNullInput() { return std::make_unique<NullInput>(); }

std::unique_ptr<InputDevices> CreateScriptedInput(const std::string& path, std::string* error) {
    // A host path from the command line or the environment, not a game path.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // Both failures return null with *error filled in, here or by the parser, so callers can print
    // it as it stands.
    if (!file) {
        *error = "cannot read " + path;
        return nullptr;
    }
    text << file.rdbuf();
    InputScript script;
    if (!ParseInputScript(text.str(), &script, error)) return nullptr;
    return std::make_unique<ScriptedInput>(std::move(script));
}

void SetInputScriptPath(const std::string& path) { ScriptPathSetting() = path; }

// Does nothing while no scripted input exists, so logging code can call it at any time.
void InputScriptLogLine(const char* line) {
    if (ScriptedInput* input = ScriptedInput::Active()) input->Player().NoteLogLine(line);
}

bool InputScriptHasWaits() {
    ScriptedInput* input = ScriptedInput::Active();
    return input && input->Player().HasWaits();
}

// The path set by SetInputScriptPath wins over the environment variable. A script that cannot be
// read or parsed is reported on standard error, and the real devices are used instead of failing.
std::unique_ptr<InputDevices> CreateDefaultInput() {
    std::string path = ScriptPathSetting();
    if (path.empty() && getenv("VELMORA_INPUT_SCRIPT")) path = getenv("VELMORA_INPUT_SCRIPT");
    if (!path.empty()) {
        std::string error;
        if (auto scripted = CreateScriptedInput(path, &error)) return scripted;
        fprintf(stderr, "input script: %s\n", error.c_str());
    }
    return CreateSdlInput();
}

}  // namespace platform
