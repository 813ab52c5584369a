#pragma once
// The field events' tick harness: a test folder with the sample data kit
// and its own setup.ini, the game's start-up data (InitSys), the launcher's
// PonPrueba, the event's Init, then one tick at a time as the game's frame
// runs it (input read, the Loop, the render lists' updates) with nothing
// drawn, until the Loop hands over (RetornaPrueba or a refusal). The input
// devices are set by the test before each tick.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/framework/VelmGlobals.h"
#include "platform/input.h"
#include "tests/support/TestSupport.h"

namespace fieldtest {

// Input devices the test sets tick by tick.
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
    int figurantes = 1;
    unsigned seed = 1234;
};

class FieldTicks : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // setup.ini, the kit, the start-up data and a new game block.
    void Prepare(const TickOptions& options);
    // PonPrueba for the event, `prepared` (rivals' marks may be changed
    // there), then the event's Init; false when the Init failed.
    bool Launch(int event, const std::function<void()>& prepared = nullptr);
    // One tick with these keys held (and the mouse as set in `input`);
    // false once the Loop has handed over (the End has run).
    bool Tick(const std::vector<int>& keys = {});
    // Ticks until `done` holds (checked before each tick) or the event
    // hands over or `limit` ticks pass; `keys` chooses each tick's keys.
    int RunUntil(const std::function<bool()>& done, const std::function<std::vector<int>()>& keys, int limit);

    ManualInput* input = nullptr;  // owned by g_pInput
    int jitter = 0;                // g_iDeltaMs varies by up to twice this a tick
    bool running = false;
    int ticks = 0;
    PFNINIT next = nullptr;        // the Init the event handed over to
    std::vector<std::string> log;  // the engine's log lines
    testsupport::ScopedTempDir dir;
};

// Whether a world point lies inside the 3D view of camera `mode` (placed
// by the camera director for the athlete), in the frame's frustum.
bool InCameraView(int mode, float x, float y, float z);

// The return screen the harness launches from (it does nothing).
bool Init_FieldTestReturn();

// A copy of the kit's archive in the test folder, without `drop` and with
// `replace` entries in place of the kit's (read through the kit's link,
// which is then replaced by the copy: never written through).
void RewriteArchive(const std::string& name, const std::string& drop,
                    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& replace);

}  // namespace fieldtest
