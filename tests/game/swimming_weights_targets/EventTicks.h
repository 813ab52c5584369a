#pragma once
// The tick harness of the weightlifting and target events: a test folder
// with the sample data kit and its own setup.ini, the game's start-up data,
// the launcher's PonPrueba and the event's Init, then one tick at a time as
// the game's frame runs it (input read, the Loop, the render lists'
// updates) with nothing drawn, until the Loop hands over. Input is set by
// the test before each tick.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/framework/VelmGlobals.h"
#include "platform/input.h"
#include "tests/support/TestSupport.h"

namespace swttest {

class ManualInput : public platform::InputDevices {
public:
    platform::InputRead ReadKeyboard(uint8_t keys[256]) override;
    platform::InputRead ReadMouse(platform::MouseInput* mouse) override;
    platform::InputRead ReadJoystick(platform::JoystickInput* joystick) override;
    bool HasJoystick() const override { return false; }

    std::vector<int> keys;  // held this tick
    platform::MouseInput mouse;
};

struct TickOptions {
    int sex = 0;
    int competition = 0;  // g_iTipoCompeticion
    int control = 1;      // CONTROL: 1 keys, 0 mouse and gauge
    int tutorial = 0;
    unsigned seed = 1234;
};

// Key codes of the players' default keys and the event keys.
constexpr int kEscape = 1, kPauseKey = 11;

class EventTicks : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // setup.ini, the kit, the start-up data and a new game block.
    void Prepare(const TickOptions& options);
    // PonPrueba for the event, `prepared` (rivals' marks may be changed
    // there), then the event's Init; false when it failed.
    bool Launch(int event, const std::function<void()>& prepared = nullptr);
    // One tick with these keys held; false once the Loop handed over.
    bool Tick(const std::vector<int>& keys = {});
    // Ticks until `done` (checked before each tick), the hand-over or `limit`.
    int RunUntil(const std::function<bool()>& done, const std::function<std::vector<int>()>& keys, int limit);
    bool Logged(const std::string& part) const;

    ManualInput* input = nullptr;  // owned by g_pInput
    bool running = false;
    int ticks = 0;
    PFNINIT next = nullptr;        // the Init the event handed over to
    std::vector<std::string> log;  // the engine's log lines
    testsupport::ScopedTempDir dir;
};

// The return screen the harness launches from.
bool Init_TicksReturn();

}  // namespace swttest
