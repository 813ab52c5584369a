// Screenshots of a real frame buffer.
#include <gtest/gtest.h>

#include "engine/gl/Q7GLExt.h"
#include "engine/app/Q7Frame.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Key.h"
#include "engine/app/Q7Screenshot.h"
#include "platform/gl_window.h"
#include "tests/support/TestSupport.h"

namespace {

// The file numbers tell how many shots were taken. Two direct calls give 000000 and 000001, a
// frame without the key adds none, and two frames with it held give 000002 and 000003, so 000004
// must not exist.
TEST(ScreenshotGL, HeldKeyWritesNumberedTgaFilesOfTheFrameBuffer) {
    auto window = platform::OpenTestGLWindow(64, 48);
    ASSERT_NE(window, nullptr);
    testsupport::ScopedTempDir dir;
    g_iScrWd = 64;
    g_iScrHg = 48;
    // The three colours differ so that a wrong channel order shows: red 1.0 is stored as 255, blue
    // 0.0 as 0, and green 0.5 as 127 or 128, as 0.5 * 255 is 127.5.
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    Q7Shot_Reset();
    Screenshot();
    Screenshot();
    std::tm local{};
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &local);
    const std::string stamp = Q7Shot_Stamp(local);
    const auto first = testsupport::ReadFile("screenshots/scr" + stamp + "_000000.tga");
    // An 18-byte header and four bytes for each of the 64 * 48 = 3072 pixels: 12306 bytes, with
    // nothing after them.
    ASSERT_EQ(first.size(), 18u + 64u * 48u * 4u);
    EXPECT_TRUE(testsupport::FileExists("screenshots/scr" + stamp + "_000001.tga"));
    EXPECT_EQ(first[2], 2);                        // true colour
    EXPECT_EQ(first[12] | (first[13] << 8), 64);   // width
    EXPECT_EQ(first[14] | (first[15] << 8), 48);   // height
    EXPECT_EQ(first[16], 32);
    // The first pixel in blue, green, red, alpha order.
    EXPECT_EQ(first[18], 0);
    EXPECT_NEAR(first[19], 128, 1);
    EXPECT_EQ(first[20], 255);
    EXPECT_EQ(first[21], 255);

    // The end of every drawn frame takes one more while Insert is held.
    Q7Key_Init();
    Q7App_EndFrame();
    EXPECT_FALSE(testsupport::FileExists("screenshots/scr" + stamp + "_000002.tga"));
    Q7Key_SetState(true, 45);
    Q7App_EndFrame();
    Q7App_EndFrame();
    Q7Key_SetState(false, 45);
    EXPECT_TRUE(testsupport::FileExists("screenshots/scr" + stamp + "_000003.tga"));
    EXPECT_FALSE(testsupport::FileExists("screenshots/scr" + stamp + "_000004.tga"));
}

}  // namespace
