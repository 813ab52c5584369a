// The engine's window chain and message loop over the fake window backend:
// message order at start-up, at both endings, and a close during DoEvents.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Q7App.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Key.h"
#include "engine/gl/Q7OGL.h"
#include "game/framework/core/GameFrame.h"
#include "platform/clock.h"
#include "platform/fake_window_backend.h"
#include "platform/test_mode.h"
#include "platform/virtual_keys.h"

namespace {

namespace msg = platform::msg;

// Kept at namespace scope because Trace is a plain function with no fixture to write to. SetUp
// empties it, so a trace never holds messages of an earlier test.
std::vector<std::pair<platform::WindowHandle, uint32_t>> g_trace;

void Trace(platform::WindowHandle window, uint32_t message) { g_trace.push_back({window, message}); }

// An application reduced to its frame callback. Without onFrame it asks to go on for ever; a test
// installs onFrame to queue events or to return false, which ends the loop.
class TestApp : public CQ7App {
public:
    bool AppInitialize() override { return true; }
    void AppFinalize() override {}
    bool AppFrame() override {
        // Counted before the hook runs, so onFrame sees the number of the frame it is in, starting
        // at 1.
        ++frames;
        return onFrame ? onFrame() : true;
    }
    void AppPaint(platform::WindowHandle) override {}
    int frames = 0;
    std::function<bool()> onFrame;
};

class AppShell : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnableTestMode();
        static uint32_t run = 0;
        // The clock starts a minute later in each test (60000, 120000, ...), so a frame window
        // made in the test before is always more than 15 seconds old.
        platform::UseTestClock(true, ++run * 60000);  // past the frame window's 15-second rule
        g_Config.SetDefaults();
        g_Config.ScrWd = 640;
        g_Config.ScrHg = 480;
        g_pApp = &app;
        g_trace.clear();
        platform::SetMessageTrace(Trace);
    }
    void TearDown() override {
        // The trace is switched off first, so the windows that shutdown destroys add nothing to
        // it. g_pApp is cleared only once shutdown is over.
        platform::SetMessageTrace(nullptr);
        Q7App_Shutdown();
        g_pApp = nullptr;
    }

    // Names the windows of a trace: T temporary, M main, F frame.
    std::vector<std::string> Named(size_t from = 0) const {
        std::vector<std::string> names;
        for (size_t i = from; i < g_trace.size(); ++i) {
            // Handles are compared when Named is called, not when the message arrived. The
            // application therefore has to keep its handle values after the windows are gone, or
            // "M destroy" would be reported as "T destroy".
            const auto& [window, message] = g_trace[i];
            std::string who = window == app.m_hMainWnd ? "M" : window == app.m_hFrameWnd ? "F" : "T";
            const char* what = message == msg::kCreate    ? "create"
                               : message == msg::kDestroy ? "destroy"
                               : message == msg::kSize    ? "size"
                               : message == msg::kClose   ? "close"
                                                          : nullptr;
            // Other messages are left out, so the expected lists hold only the five kinds named
            // above.
            if (what) names.push_back(who + " " + what);
        }
        return names;
    }

    // Only queues the request. Nothing happens until the message loop or DoEvents next takes
    // events from the backend.
    void QueueClose() {
        platform::NativeEvent close;
        close.kind = platform::NativeEvent::kCloseRequest;
        close.window = app.m_hFrameWnd;
        backend.Queue(close);
    }

    // Declared before app, so the backend is there first and is destroyed last.
    platform::FakeWindowBackend backend;
    TestApp app;
};

TEST_F(AppShell, StartUpRunsTheCreationChainInsideTheTemporaryWindow) {
    ASSERT_TRUE(InitializeWindow(0, 0));
    // The temporary window is gone before the main one is created, and the frame window gets its
    // size before the main window does.
    const std::vector<std::string> want = {"T create", "T destroy", "M create",
                                           "F create", "F size",    "M size"};
    EXPECT_EQ(Named(), want);
    EXPECT_TRUE(app.m_bFrameReady);
    EXPECT_TRUE(app.m_bFrameExists);
    EXPECT_TRUE(g_bMainWndCreated);
    EXPECT_TRUE(g_bGLReady);
    EXPECT_TRUE(backend.IsVisible(app.m_hFrameWnd));
    // Only the frame window is drawn on, so the main window has no surface.
    EXPECT_FALSE(backend.HasSurface(app.m_hMainWnd));
    // One native window only: the extensions need no throw-away surface.
    ASSERT_EQ(backend.openedSurfaces.size(), 1u);
    const platform::SurfaceDesc& frame = backend.openedSurfaces.back();
    EXPECT_EQ(std::string(frame.title), "Velmora");
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
    EXPECT_EQ(g_iScrWd, 640u);
    EXPECT_EQ(g_iScrHg, 480u);
}

TEST_F(AppShell, CloseBoxEndsThroughTheMainWindowWithoutAnotherFrame) {
    ASSERT_TRUE(InitializeWindow(0, 0));
    app.m_bRunning = 1;
    // The close is queued during the third frame, which still returns true. It is thus the message
    // that ends the loop, and it must do so before a fourth frame.
    int framesBeforeClose = 3;
    app.onFrame = [&] {
        if (--framesBeforeClose == 0) QueueClose();
        return true;
    };
    // Skips the start-up messages, so that only the ending is compared.
    const size_t start = g_trace.size();
    Q7App_Run();
    EXPECT_EQ(app.frames, 3);
    const std::vector<std::string> want = {"F close", "M destroy", "F destroy"};
    EXPECT_EQ(Named(start), want);
    EXPECT_FALSE(app.m_bFrameReady);
    EXPECT_FALSE(g_bGLReady);
}

TEST_F(AppShell, FrameAskingToEndDestroysTheMainWindowThenTheFrameEnds) {
    ASSERT_TRUE(InitializeWindow(0, 0));
    app.m_bRunning = 1;
    // False in the fourth frame. No close was requested, so the trace has no "F close" and starts
    // with the main window being destroyed.
    app.onFrame = [&] { return app.frames < 4; };
    const size_t start = g_trace.size();
    Q7App_Run();
    EXPECT_EQ(app.frames, 4);
    const std::vector<std::string> want = {"M destroy", "F destroy"};
    EXPECT_EQ(Named(start), want);
    EXPECT_FALSE(platform::IsWindow(app.m_hMainWnd));
}

TEST_F(AppShell, CloseDuringDoEventsEndsTheWaitAndTheLoop) {
    ASSERT_TRUE(InitializeWindow(0, 0));
    app.m_bRunning = 1;
    int waits = 0;
    app.onFrame = [&] {
        QueueClose();
        // A waiting loop with no time-out, as the screens have.
        while (!QuitRequested() && waits < 1000) {
            DoEvents();
            ++waits;
        }
        return true;
    };
    Q7App_Run();
    // The frame returned true, so a second one would have run if the loop had not noticed the quit
    // itself.
    EXPECT_EQ(app.frames, 1);
    EXPECT_LT(waits, 1000);
    EXPECT_TRUE(QuitRequested());
}

TEST_F(AppShell, KeysOfTheFrameWindowFeedTheKeyTableAndTheLastCharacter) {
    ASSERT_TRUE(InitializeWindow(0, 0));
    // Queues one key event for the frame window; it reaches the key table at the next DoEvents.
    auto key = [&](platform::NativeEvent::Kind kind, int vk, bool repeat = false) {
        platform::NativeEvent e;
        e.kind = kind;
        e.window = app.m_hFrameWnd;
        e.key = vk;
        e.repeat = repeat;
        backend.Queue(e);
    };
    key(platform::NativeEvent::kKeyDown, platform::vk::kInsert);
    // The repeat is what makes the previous state 0x80: the key was already down when this event
    // came.
    key(platform::NativeEvent::kKeyDown, platform::vk::kInsert, true);
    DoEvents();
    EXPECT_TRUE(Q7Key_IsDown(platform::vk::kInsert));
    EXPECT_EQ(Q7Key_PreviousState(platform::vk::kInsert), 0x80);
    key(platform::NativeEvent::kKeyDown, platform::vk::kReturn);
    DoEvents();
    EXPECT_EQ(g_iLastChar, 13);
    key(platform::NativeEvent::kKeyUp, platform::vk::kInsert);
    DoEvents();
    EXPECT_FALSE(Q7Key_IsDown(platform::vk::kInsert));
    // Releasing Insert clears the last character although Return was never released.
    EXPECT_EQ(g_iLastChar, -1);
}

// Runs before the test below: the message is shown at most once a process.
TEST_F(AppShell, PixelFormatThatWorksOnlyAfterAFallbackShowsNoMessage) {
    int asked = 0;
    // The frame window's first choice is refused, so its set-up has to fall
    // back (the temporary window asks for no format).
    backend.acceptFormat = [&](const platform::GLPixelRequest&) { return ++asked != 1; };
    testing::internal::CaptureStderr();
    EXPECT_TRUE(InitializeWindow(0, 0));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_GE(asked, 2);
    EXPECT_TRUE(g_bGLReady);
    EXPECT_EQ(err.find("OpenGL acelerado"), std::string::npos) << err;
}

TEST_F(AppShell, NoPixelFormatAtAllFailsStartUpWithOneMessage) {
    backend.acceptFormat = [](const platform::GLPixelRequest&) { return false; };
    testing::internal::CaptureStderr();
    EXPECT_FALSE(InitializeWindow(0, 0));
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string box = "ERROR: El sistema no soporta OpenGL acelerado";
    // Finds the message once and then searches again from one character further on, so a second
    // copy printed by another failed attempt would be caught.
    const size_t first = err.find(box);
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(err.find(box, first + 1), std::string::npos);
    EXPECT_FALSE(g_bGLReady);
}

TEST_F(AppShell, FrameWindowIsRefusedWithinFifteenSecondsUnlessForced) {
    ASSERT_TRUE(InitializeWindow(0, 0));
    // 10 seconds is inside the 15-second limit, so the unforced call is refused and leaves the
    // existing window in place. The forced call at the same moment goes through.
    platform::AdvanceTestClock(10000);
    EXPECT_FALSE(Q7App_Resize(false));
    EXPECT_TRUE(app.m_bFrameExists);
    EXPECT_TRUE(Q7App_Resize(true));
    EXPECT_TRUE(app.m_bFrameExists);
    EXPECT_TRUE(app.m_bFrameReady);
}

TEST(QuadIndices, EveryQuadIsTwoTrianglesOverItsFourVertices) {
    platform::FakeWindowBackend backend;
    Q7App_Init();
    ASSERT_NE(g_pQuadIndices, nullptr);
    // Quad n starts at index 6n and uses vertices 4n to 4n + 3. For the last of 4096 quads that is
    // 4095 * 4 = 16380 to 16383, split as 0, 1, 2 and 0, 2, 3, well within 16 bits.
    const uint16_t* last = g_pQuadIndices + 4095 * 6;
    const uint16_t want[6] = {16380, 16381, 16382, 16380, 16382, 16383};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(last[i], want[i]);
    EXPECT_EQ(g_pQuadIndices[4], 2);
    Q7App_Shutdown();
    EXPECT_EQ(g_pQuadIndices, nullptr);
}

}  // namespace
