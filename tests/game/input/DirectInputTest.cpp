/*
 * Checks how CDirectInput turns raw keyboard, mouse and joystick readings into action bits, press
 * edges and scaled mouse movement. The fixture's tests write the wanted state into FakeDevices,
 * call Update for each tick and compare the members of the input and the global key tables. Those
 * tables and the two scales are shared by the whole process, so what one test leaves there the
 * next can see. The remaining tests cover the default keys, an input without devices and the SDL
 * devices without a window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/framework/input/DirectInput.h"
#include "game/framework/VelmGlobals.h"
#include "platform/fake_window_backend.h"
#include "platform/input_keys.h"

namespace {

using platform::InputRead;

// Devices whose state the test sets before each Update.
struct FakeDevices : platform::InputDevices {
    std::vector<uint8_t> down;
    platform::MouseInput mouse;
    platform::JoystickInput joy;
    bool joystick = true;
    int lostReads = 0;  // keyboard reads that report a lost device first
    int acquires = 0;

    InputRead ReadKeyboard(uint8_t keys[256]) override {
        memset(keys, 0, 256);
        if (lostReads > 0) {
            // Each lost read uses up one of lostReads, so a test sets exactly how many attempts
            // fail before one succeeds.
            --lostReads;
            keys[5] = 0x80;  // garbage a lost read may leave
            return InputRead::Lost;
        }
        for (uint8_t k : down) keys[k] = 0x80;
        return InputRead::Ok;
    }
    InputRead ReadMouse(platform::MouseInput* m) override {
        *m = mouse;
        return InputRead::Ok;
    }
    InputRead ReadJoystick(platform::JoystickInput* j) override {
        *j = joy;
        return InputRead::Ok;
    }
    void Acquire() override { ++acquires; }
    bool HasJoystick() const override { return joystick; }
};

class DirectInputTest : public ::testing::Test {
protected:
    // Init takes ownership of the devices, so the raw pointer is taken before the move and is good
    // only while input keeps them. Scales of 1 let mouse movement through unchanged.
    void SetUp() override {
        auto devices = std::make_unique<FakeDevices>();
        fake = devices.get();
        input.Init(std::move(devices));
        input.SetMode(INPUT_MODE_MOUSE | INPUT_MODE_JOYSTICK);
        g_fEscalaX = g_fEscalaY = 1.0f;
    }
    CDirectInput input;
    FakeDevices* fake = nullptr;
};

TEST_F(DirectInputTest, ActionBitsFromEachDevice) {
    using namespace platform;
    struct Case {
        std::vector<uint8_t> keys;
        MouseInput mouse;
        JoystickInput joy;
        int actions;
    };
    JoystickInput centre;
    JoystickInput left = centre, down = centre, b0 = centre, b1 = centre;
    // Axes run from 0 to 65535; 0x3FFF and 0xC001 lie just inside the outer quarters, so they
    // check that a stick this far over already counts as a direction.
    left.x = 0x3FFF;
    down.y = 0xC001;
    b0.button0 = true;
    b1.button1 = true;
    const Case cases[] = {
        {{kKeyLeft}, {}, centre, 0x01},
        {{kKeyRight, kKeyUp}, {}, centre, 0x06},
        {{kKeyDown}, {}, centre, 0x08},
        {{kKeyRShift}, {}, centre, 0x10},
        {{kKeyRControl}, {}, centre, 0x20},
        {{kKeyEscape}, {}, centre, 0x40},
        {{kKeyNumpadEnter}, {}, centre, 0x80},
        {{kKeyLeft}, {}, left, 0x01},  // both devices left: still only "left"
        {{}, {-1, 4, 0}, centre, 0x01 | 0x08},
        {{}, {0, 0, 1}, centre, 0x90},
        {{}, {0, 0, 2}, centre, 0x60},
        {{}, {0, 0, 4}, centre, 0x00},
        {{}, {}, down, 0x08},
        {{}, {}, b0, 0x90},
        {{}, {}, b1, 0x60},
    };
    for (const Case& c : cases) {
        fake->down = c.keys;
        fake->mouse = c.mouse;
        fake->joy = c.joy;
        // The cases share one input, so each Update also has to drop the bits of the case before.
        ASSERT_EQ(input.Update(), INPUT_OK);
        EXPECT_EQ(input.m_iAcciones, c.actions) << "case " << (&c - cases);
    }
    // The last case (button 1) gave 0x60, so the previous value is the 0x90 of button 0.
    EXPECT_EQ(input.m_iAccionesAnt, 0x90);  // the case before
}

// Two tables give the edge: a press is down in g_abTeclas and up in g_abTeclasAnt, which holds for
// one Update only; a release is the reverse.
TEST_F(DirectInputTest, KeyPressIsDownNowAndUpBefore) {
    fake->down = {platform::kKeyReturn};
    input.Update();
    EXPECT_TRUE(g_abTeclas[28] && !g_abTeclasAnt[28]);
    input.Update();
    EXPECT_TRUE(g_abTeclas[28] && g_abTeclasAnt[28]);
    fake->down.clear();
    input.Update();
    EXPECT_TRUE(!g_abTeclas[28] && g_abTeclasAnt[28]);
}

TEST_F(DirectInputTest, JoystickButtonFlagOnlyOnFirstTickOfEachPress) {
    const bool held[] = {1, 1, 1, 0, 1, 1, 0, 0, 1};
    const int flag[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The byte size serves as the element count because a bool takes one byte here.
    for (size_t i = 0; i < sizeof held; ++i) {
        fake->joy.button0 = held[i];
        fake->joy.button1 = held[i];
        input.Update();
        EXPECT_EQ(input.m_bJoyBoton0, flag[i]) << "tick " << i;
        EXPECT_EQ(input.m_bJoyBoton1, flag[i]) << "tick " << i;
    }
}

TEST_F(DirectInputTest, MouseMovementInLayoutUnitsTruncated) {
    g_fEscalaX = g_fEscalaY = 2.0f;
    fake->mouse = {3, -3, 0};
    input.Update();
    // 3 / 2 is 1.5 and -3 / 2 is -1.5; both are cut towards zero, where rounding down would give
    // -2 for the second.
    EXPECT_EQ(input.m_iMouseDX, 1);
    EXPECT_EQ(input.m_iMouseDY, -1);
    fake->mouse = {1, 0, 0};  // below one unit still counts as a move right
    input.Update();
    EXPECT_EQ(input.m_iMouseDX, 0);
    EXPECT_EQ(input.m_iAcciones, ACCION_DERECHA);
}

TEST_F(DirectInputTest, ModeZeroReadsOnlyTheKeyboard) {
    input.SetMode(0);
    fake->down = {platform::kKeyLeft};
    fake->mouse = {5, 5, 3};
    fake->joy.x = 0xFFFF;
    fake->joy.button0 = true;
    // The mouse and joystick values set above would add right, down and button bits if the mode
    // let them in.
    input.Update();
    EXPECT_EQ(input.m_iAcciones, ACCION_IZQUIERDA);
    EXPECT_EQ(input.m_iMouseButtons, 0);
    EXPECT_EQ(input.m_iMouseDX, 0);
    EXPECT_EQ(input.m_bJoyDerecha + input.m_bJoyBoton0, 0);
}

TEST_F(DirectInputTest, LostKeyboardIsReacquiredAtMostTenTimes) {
    fake->down = {platform::kKeyEscape};
    // Nine failures leave the tenth read to succeed, with one Acquire after each failure.
    fake->lostReads = 9;
    EXPECT_EQ(input.Update(), INPUT_OK);
    EXPECT_EQ(fake->acquires, 9);
    EXPECT_EQ(input.m_iAcciones, ACCION_ESCAPE);
    EXPECT_FALSE(g_abTeclas[5]);

    // Ten failures use up every attempt. The acquire count runs on from the first half, 9 + 10 =
    // 19, and the held Escape must not show up as an action.
    fake->lostReads = 10;
    EXPECT_EQ(input.Update(), INPUT_ERR_LOST);
    EXPECT_EQ(fake->acquires, 19);
    EXPECT_EQ(input.m_iAcciones, 0);
    EXPECT_FALSE(g_abTeclas[5]);
}

TEST_F(DirectInputTest, WaitMouseReleaseReadsUntilTheButtonsAreUp) {
    platform::FakeWindowBackend backend;
    int reads = 0;
    // The buttons are let go from inside the pump, on its third call: the wait has to keep pumping
    // and reading, or it would see button 1 held for ever.
    backend.onPump = [&] {
        if (++reads == 3) fake->mouse.buttons = 0;
    };
    fake->mouse.buttons = 1;
    input.Update();
    input.WaitMouseRelease();
    EXPECT_EQ(input.m_iMouseButtons, 0);
    EXPECT_GE(reads, 3);
}

TEST(DirectInput, PlayersDefaultKeysAreLettersAndArrows) {
    const char* one[kTeclasJugador] = {"D", "G", "C", "B", "V"};
    const char* two[kTeclasJugador] = {"LEFT", "RIGHT", "NUMPAD4", "NUMPAD6", "NUMPAD5"};
    for (int i = 0; i < kTeclasJugador; ++i) {
        EXPECT_EQ(g_aiTeclasOne[i], platform::KeyCodeFromName(one[i])) << one[i];
        EXPECT_EQ(g_aiTeclasTwo[i], platform::KeyCodeFromName(two[i])) << two[i];
    }
}

TEST(DirectInput, WithoutDevicesEverythingReadsIdle) {
    CDirectInput input;
    input.SetMode(3);
    // A stale key from before: Update has to clear the table even when there is nothing to read.
    g_abTeclas[30] = 0x80;
    EXPECT_EQ(input.Update(), INPUT_OK);
    EXPECT_EQ(g_abTeclas[30], 0);
    EXPECT_EQ(input.m_iAcciones, 0);
    EXPECT_EQ(GetLastKeyChar(), -1);
}

}  // namespace

namespace {

TEST(SdlInput, WithoutAWindowEveryDeviceReadsIdle) {
    auto devices = platform::CreateSdlInput();
    uint8_t keys[256];
    // Filled with ones first, so 256 zeros prove that the read wrote the whole table.
    memset(keys, 0xFF, sizeof keys);
    EXPECT_EQ(devices->ReadKeyboard(keys), platform::InputRead::Ok);
    EXPECT_EQ(std::count(keys, keys + 256, 0), 256);
    platform::MouseInput mouse;
    EXPECT_EQ(devices->ReadMouse(&mouse), platform::InputRead::Ok);
    EXPECT_EQ(mouse.buttons, 0);
}

}  // namespace
