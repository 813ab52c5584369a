#pragma once
// Menu tests without a display: a scratch folder holding the menus' sample
// archives, the menu system open, input from a fake device that the test
// sets tick by tick, and the frame run on the test clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input.h"
#include "tests/support/TestSupport.h"

class Bitmap;
class CQ7Font;
class CMenuObject;
class CTextMenu;

// The devices as the test sets them; movement and typed characters last one read.
class FakeInput : public platform::InputDevices {
public:
    platform::InputRead ReadKeyboard(uint8_t keys[256]) override;
    platform::InputRead ReadMouse(platform::MouseInput* mouse) override;
    platform::InputRead ReadJoystick(platform::JoystickInput* joystick) override;
    bool HasJoystick() const override { return false; }
    bool LastChar(int* c) const override;

    uint8_t keys[256] = {};
    platform::MouseInput mouse;
    int typed = -1;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The data in the scratch folder: the menus' sample archives.
    virtual void WriteData();

    // One pass of the game's frame (no drawing without a GL context).
    void Tick(int passes = 1);
    // Moves the mouse to a layout point in one tick.
    void MoveTo(int x, int y);
    // Moves there, presses for one tick and releases for one.
    void Click(int x, int y);
    // Holds a key for one tick, then releases it for one.
    void Press(int code);
    // The labels (text fields) of the current level, in the order added.
    std::vector<CTextMenu*> Labels() const;
    // The text of the current level's label whose top-left is (x, y), "none" without one.
    std::string LabelTextAt(int x, int y) const;
    // Each label of the current level that shows a text, where its Draw
    // places it at 640 x 480, lies inside its box across and on a plain
    // stretch of the screen's background (24-bit, rows from the top): no
    // heading's letter or frame line under it. Returns how many show a text.
    size_t CheckLabelsOnPlainGround(const Bitmap& background) const;

    testsupport::ScopedTempDir dir;
    FakeInput* input = nullptr;  // owned by g_pInput
};

// Gives a font metrics only (no texture): every glyph `advance` pixels wide.
void FakeFontMetrics(CQ7Font* font, int advance, int lineHeight);
// The root window's children.
const std::vector<CMenuObject*>& MenuChildren();
