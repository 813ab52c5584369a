// What the frame window hands to the GUI: keys and characters to the focus
// widget, moves and the left-button release to the widget holding the mouse.
#include <gtest/gtest.h>

#include "engine/app/Q7App.h"
#include "tests/engine/gui/GuiTestSupport.h"

namespace {

namespace msg = platform::msg;

// Calls the window procedure directly, without a message queue, so all effects are in place when
// it returns.
platform::MessageLong Send(uint32_t message, platform::MessageParam wParam, platform::MessageLong lParam = 0) {
    return FrameWndProc(0, message, wParam, lParam);
}

TEST(FrameWindowGui, KeysAndCharactersReachTheFocusWidget) {
    GuiScope scope;
    Recorder focus(0, 0, 10, 10);
    Send(msg::kKeyDown, 0x41);  // no focus: nothing happens
    g_pFocusWidget = &focus;
    // Navigation keys arrive as small numbers under Q7EV_NAVKEY, for instance 0x25 as 1 and 0x28
    // as 4, while 0x41 keeps its value under Q7EV_KEY. A character uses Q7EV_NAVKEY too, with its
    // own code.
    const struct {
        uint32_t message;
        int key, code, a;
    } cases[] = {
        {msg::kKeyDown, 0x25, Q7EV_NAVKEY, 1}, {msg::kKeyDown, 0x28, Q7EV_NAVKEY, 4},
        {msg::kKeyDown, 0x2E, Q7EV_NAVKEY, 5}, {msg::kKeyDown, 0x0D, Q7EV_NAVKEY, 6},
        {msg::kKeyDown, 0x41, Q7EV_KEY, 0x41}, {msg::kChar, 'z', Q7EV_NAVKEY, 'z'},
    };
    for (const auto& c : cases) {
        focus.events.clear();
        Send(c.message, static_cast<platform::MessageParam>(c.key));
        // Has to stop the test on failure, since the next lines read events[0].
        ASSERT_EQ(focus.events.size(), 1u) << c.key;
        EXPECT_EQ(focus.events[0].code, c.code);
        EXPECT_EQ(focus.events[0].a, c.a);
        EXPECT_EQ(focus.events[0].sender, &focus);
    }
    focus.events.clear();
    // System keys and key releases give the focus widget no event.
    Send(msg::kSysKeyDown, 0x41);
    Send(msg::kKeyUp, 0x41);
    EXPECT_TRUE(focus.events.empty());
    Send(msg::kKeyUp, 0x41);
}

TEST(FrameWindowGui, CaptureHolderGetsMovesAndTheRelease) {
    GuiScope scope;
    struct Holder : Recorder {
        using Recorder::Recorder;
        int drags = 0;
        // Replaces the base handler, so a move is counted and has no other effect.
        void OnDrag() override { ++drags; }
    } holder(0, 0, 10, 10);
    g_bMouseCaptured = 1;
    g_pMouseCapture = &holder;
    Send(msg::kMouseMove, 0, platform::PackPoint(5, 6));
    EXPECT_EQ(holder.drags, 1);
    EXPECT_EQ(g_iWndMouseX, 5);
    Send(msg::kRButtonUp, 0, platform::PackPoint(5, 6));
    EXPECT_EQ(holder.Count(Q7EV_LBUTTONUP), 0);
    Send(msg::kLButtonUp, 0, platform::PackPoint(5, 6));
    EXPECT_EQ(holder.Count(Q7EV_LBUTTONUP), 1);
    // Leaving the window counts as a left-button release, so a drag can't outlast it; the capture
    // is still in place here, hence the second event.
    Send(msg::kMouseLeave, 0);
    EXPECT_EQ(holder.Count(Q7EV_LBUTTONUP), 2);
    g_bMouseInWindow = 1;
}

}  // namespace
