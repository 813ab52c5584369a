// The real devices through SDL: keyboard state, relative mouse, first
// joystick and its haptic effect.
#include <SDL.h>

#include <cstring>

#include "platform/input.h"
#include "platform/input_keys.h"

namespace platform {
namespace {

struct ScancodeKey {
    SDL_Scancode scancode;
    uint8_t code;
};

// Maps SDL's physical key positions to DirectInput codes. A key with no entry here is never
// reported. Two scancodes may share a code, as the backslash and the non-US hash key do with 43;
// either one then sets it.
const ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_ESCAPE, 1}, {SDL_SCANCODE_1, 2}, {SDL_SCANCODE_2, 3}, {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5}, {SDL_SCANCODE_5, 6}, {SDL_SCANCODE_6, 7}, {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9}, {SDL_SCANCODE_9, 10}, {SDL_SCANCODE_0, 11}, {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13}, {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16}, {SDL_SCANCODE_W, 17}, {SDL_SCANCODE_E, 18}, {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20}, {SDL_SCANCODE_Y, 21}, {SDL_SCANCODE_U, 22}, {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24}, {SDL_SCANCODE_P, 25}, {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30}, {SDL_SCANCODE_S, 31}, {SDL_SCANCODE_D, 32}, {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34}, {SDL_SCANCODE_H, 35}, {SDL_SCANCODE_J, 36}, {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38}, {SDL_SCANCODE_SEMICOLON, 39}, {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41}, {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_NONUSHASH, 43}, {SDL_SCANCODE_Z, 44}, {SDL_SCANCODE_X, 45}, {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47}, {SDL_SCANCODE_B, 48}, {SDL_SCANCODE_N, 49}, {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51}, {SDL_SCANCODE_PERIOD, 52}, {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54}, {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57}, {SDL_SCANCODE_CAPSLOCK, 58}, {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60}, {SDL_SCANCODE_F3, 61}, {SDL_SCANCODE_F4, 62}, {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64}, {SDL_SCANCODE_F7, 65}, {SDL_SCANCODE_F8, 66}, {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68}, {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74}, {SDL_SCANCODE_KP_4, 75}, {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77}, {SDL_SCANCODE_KP_PLUS, 78}, {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80}, {SDL_SCANCODE_KP_3, 81}, {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_NONUSBACKSLASH, 86}, {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88}, {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_PRINTSCREEN, 183}, {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_PAUSE, 197}, {SDL_SCANCODE_HOME, 199}, {SDL_SCANCODE_UP, 200},
    {SDL_SCANCODE_PAGEUP, 201}, {SDL_SCANCODE_LEFT, 203}, {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207}, {SDL_SCANCODE_DOWN, 208}, {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_INSERT, 210}, {SDL_SCANCODE_DELETE, 211}, {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220}, {SDL_SCANCODE_APPLICATION, 221},
};

// Shifts SDL's signed axis to the unsigned range the game reads: -32768 becomes 0, the centre 0
// becomes 32768 and 32767 becomes 65535.
int AxisToRange(Sint16 value) { return static_cast<int>(value) + 32768; }

class SdlInput : public InputDevices {
public:
    SdlInput() {
        // Mouse movement is read relative, with the system cursor hidden.
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(SDL_TRUE);
        // SDL counts the starts of a subsystem, so the flag records that this object owes one
        // matching quit. If the start fails, keyboard and mouse still work and there is just no
        // joystick.
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {
            m_joystickSystem = true;
            OpenFirstJoystick();
        }
    }

    ~SdlInput() override {
        // The haptic device was opened from the joystick, so it is closed first, and both are
        // closed before their subsystems are shut down.
        if (m_haptic) SDL_HapticClose(m_haptic);
        if (m_joystick) SDL_JoystickClose(m_joystick);
        if (m_hapticSystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        if (m_joystickSystem) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(SDL_FALSE);
    }

    InputRead ReadKeyboard(uint8_t keys[256]) override {
        memset(keys, 0, 256);
        // Without keyboard focus all keys read as up, so a key held while the player switches away
        // does not stay pressed in the game.
        if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GetKeyboardFocus()) return InputRead::Ok;
        int count = 0;
        // The array shows the keys as of the last time SDL's events were pumped. Nothing here
        // pumps them, so the program's event loop must run between reads.
        const Uint8* state = SDL_GetKeyboardState(&count);
        // Keys are only ever set in this loop, never cleared, so a released key cannot undo
        // another one that shares its code. Scancodes beyond the length SDL reports are skipped.
        for (const ScancodeKey& k : kScancodeKeys)
            if (k.scancode < count && state[k.scancode]) keys[k.code] = 0x80;
        return InputRead::Ok;
    }

    InputRead ReadMouse(MouseInput* mouse) override {
        *mouse = MouseInput();
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return InputRead::Ok;
        // SDL returns the movement since the previous call and starts again from zero, so a second
        // read in the same tick gets only what came in between. The call comes before the focus
        // test: without focus the movement is still passed on and only the buttons stay 0.
        Uint32 buttons = SDL_GetRelativeMouseState(&mouse->dx, &mouse->dy);
        if (!SDL_GetMouseFocus()) return InputRead::Ok;
        // The bits are mapped one by one because SDL orders them differently: its right button is
        // mask 4 and its middle one mask 2, while the game has right as 2 and middle as 4.
        if (buttons & SDL_BUTTON_LMASK) mouse->buttons |= 1;
        if (buttons & SDL_BUTTON_RMASK) mouse->buttons |= 2;
        if (buttons & SDL_BUTTON_MMASK) mouse->buttons |= 4;
        return InputRead::Ok;
    }

    InputRead ReadJoystick(JoystickInput* joystick) override {
        *joystick = JoystickInput();
        // Failed means no joystick is open, Lost that the open one was unplugged, a case Acquire
        // handles. In both, *joystick already holds its default values.
        if (!m_joystick) return InputRead::Failed;
        if (!SDL_JoystickGetAttached(m_joystick)) return InputRead::Lost;
        // Refreshes the device state directly, so the values do not depend on when events were
        // last pumped.
        SDL_JoystickUpdate();
        int axes = SDL_JoystickNumAxes(m_joystick);
        // Axes the device lacks keep their default from JoystickInput. Buttons need no such test,
        // as SDL reads a missing one as 0.
        if (axes > 0) joystick->x = AxisToRange(SDL_JoystickGetAxis(m_joystick, 0));
        if (axes > 1) joystick->y = AxisToRange(SDL_JoystickGetAxis(m_joystick, 1));
        if (axes > 2) joystick->z = AxisToRange(SDL_JoystickGetAxis(m_joystick, 2));
        joystick->button0 = SDL_JoystickGetButton(m_joystick, 0) != 0;
        joystick->button1 = SDL_JoystickGetButton(m_joystick, 1) != 0;
        return InputRead::Ok;
    }

    // A detached joystick is looked for again (the same or another one).
    void Acquire() override {
        if (m_joystick && !SDL_JoystickGetAttached(m_joystick)) {
            if (m_haptic) SDL_HapticClose(m_haptic);
            SDL_JoystickClose(m_joystick);
            // The pointers must be null before the new search, because the loop in
            // OpenFirstJoystick runs only while m_joystick is null.
            m_haptic = nullptr;
            m_joystick = nullptr;
            OpenFirstJoystick();
        }
    }

    bool HasJoystick() const override { return m_joystick != nullptr; }
    bool HasForceFeedback() const override { return m_haptic != nullptr && m_effect >= 0; }

    void SetForce(int dx, int dy, int magnitude) override {
        if (!HasForceFeedback()) return;
        SDL_HapticEffect effect;
        memset(&effect, 0, sizeof effect);
        effect.type = SDL_HAPTIC_CONSTANT;
        effect.constant.direction.type = SDL_HAPTIC_CARTESIAN;
        // For a Cartesian direction only the ratio of dx to dy counts; the strength comes from the
        // level alone.
        effect.constant.direction.dir[0] = dx;
        effect.constant.direction.dir[1] = dy;
        // The force dies out by itself unless SetForce is called again in time.
        effect.constant.length = 200;  // ms
        // Magnitude 0..10000 as the game gives it; SDL's level is 0..32767.
        int level = (magnitude > 10000 ? 10000 : magnitude) * 32767 / 10000;
        // The cap at 10000 keeps the level within Sint16: 10000 gives 32767 and 5000 gives 16383.
        effect.constant.level = static_cast<Sint16>(level);
        // Changes the effect already stored on the device rather than making a new one, then plays
        // it once. If the update is refused, nothing is started.
        if (SDL_HapticUpdateEffect(m_haptic, m_effect, &effect) == 0) SDL_HapticRunEffect(m_haptic, m_effect, 1);
    }

    void StopForce() override {
        if (HasForceFeedback()) SDL_HapticStopEffect(m_haptic, m_effect);
    }

private:
    void OpenFirstJoystick() {
        // Devices that fail to open are passed over; the search ends at the first one that opens.
        for (int i = 0; i < SDL_NumJoysticks() && !m_joystick; ++i) m_joystick = SDL_JoystickOpen(i);
        if (m_joystick) OpenHaptic();
    }

    // A constant-force effect with autocentre off, when the device has one.
    void OpenHaptic() {
        // Started at most once, even when a joystick is reopened, so the single quit in the
        // destructor balances it.
        if (!m_hapticSystem) m_hapticSystem = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
        if (!m_hapticSystem || !SDL_JoystickIsHaptic(m_joystick)) return;
        m_haptic = SDL_HapticOpenFromJoystick(m_joystick);
        if (!m_haptic || !(SDL_HapticQuery(m_haptic) & SDL_HAPTIC_CONSTANT)) return;
        // Autocentring would pull the stick back against the game's own force.
        if (SDL_HapticQuery(m_haptic) & SDL_HAPTIC_AUTOCENTER) SDL_HapticSetAutocenter(m_haptic, 0);
        SDL_HapticEffect effect;
        memset(&effect, 0, sizeof effect);
        effect.type = SDL_HAPTIC_CONSTANT;
        effect.constant.direction.type = SDL_HAPTIC_CARTESIAN;
        effect.constant.length = 200;
        // Stores an effect of level 0 as a slot for SetForce to update. SDL gives a negative id on
        // failure, which HasForceFeedback takes as no force feedback.
        m_effect = SDL_HapticNewEffect(m_haptic, &effect);
    }

    bool m_joystickSystem = false;
    bool m_hapticSystem = false;
    SDL_Joystick* m_joystick = nullptr;
    SDL_Haptic* m_haptic = nullptr;
    int m_effect = -1;
};

}  // namespace

std::unique_ptr<InputDevices> CreateSdlInput() { return std::make_unique<SdlInput>(); }

}  // namespace platform
