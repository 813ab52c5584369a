// A close request that arrives while the game is still making its windows
// ends the run as a normal close does (status 1), never with the 0 that
// means "another copy is running" or "no OpenGL window".
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "engine/app/Q7Globals.h"
#include "game/framework/core/VelmApp.h"
#include "platform/clock.h"
#include "platform/fake_window_backend.h"
#include "platform/single_instance.h"
#include "platform/test_mode.h"
#include "platform/window.h"
#include "tests/support/TestSupport.h"

namespace {

enum class CloseBy { kSignal, kCloseBox };

class StartUpClose : public ::testing::TestWithParam<CloseBy> {};

TEST_P(StartUpClose, EndsWithTheStatusOfANormalClose) {
    testsupport::ScopedTempDir dir;
    setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
    platform::EnableTestMode();
    static uint32_t run = 0;
    // Later than any other test's clock: past the frame window's 15-second rule.
    platform::UseTestClock(true, 100000000 + ++run * 60000);
    platform::FakeWindowBackend backend;
    bool sent = false;
    // The first pump runs inside the window start-up, once the frame exists.
    backend.onPump = [&] {
        if (sent) return;
        sent = true;
        if (GetParam() == CloseBy::kSignal) {
            std::raise(SIGTERM);
            return;
        }
        platform::NativeEvent close;
        close.kind = platform::NativeEvent::kCloseRequest;
        close.window = g_pApp->m_hFrameWnd;
        backend.Queue(close);
    };
    char name[] = "Velmora";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(VelmMain(1, argv), 1);
    EXPECT_TRUE(sent);
    platform::ReleaseSingleInstance();
}

INSTANTIATE_TEST_SUITE_P(Requests, StartUpClose, ::testing::Values(CloseBy::kSignal, CloseBy::kCloseBox));

}  // namespace
