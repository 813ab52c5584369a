// The game clock's frame times around a reset, and the frame-rate counter.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Q7App.h"
#include "engine/app/Q7Clock.h"
#include "platform/clock.h"

namespace {

class FrameClockTest : public ::testing::Test {
protected:
    void SetUp() override { platform::UseTestClock(true, 5000); }
    void TearDown() override { platform::UseTestClock(false); }
};

TEST_F(FrameClockTest, FirstFrameAfterAResetLastsNothingAndAPauseIsNotCounted) {
    Q7App_ResetClock();
    const float game = g_fGameTime;
    const int32_t frames = g_iFrameCount;
    platform::AdvanceTestClock(40);
    Q7App_UpdateTime();
    EXPECT_EQ(g_fFrameTime, 0.0f);
    EXPECT_EQ(g_fGameTime, game);
    EXPECT_EQ(g_iFrameCount, frames + 1);
    platform::AdvanceTestClock(16);
    Q7App_UpdateTime();
    EXPECT_NEAR(g_fFrameTime, 0.016f, 1e-6f);
    EXPECT_NEAR(g_fGameTime, game + 0.016f, 1e-6f);

    // A ten-second load ended by a resync adds nothing to the game time.
    platform::AdvanceTestClock(10000);
    Q7App_ResetClock();
    platform::AdvanceTestClock(33);
    Q7App_UpdateTime();
    EXPECT_EQ(g_fFrameTime, 0.0f);
    platform::AdvanceTestClock(33);
    Q7App_UpdateTime();
    EXPECT_NEAR(g_fFrameTime, 0.033f, 1e-6f);
    EXPECT_NEAR(g_fGameTime, game + 0.049f, 1e-5f);
}

TEST_F(FrameClockTest, RateIsTheFramesOfAWindowLongerThanASecondOverItsLength) {
    Q7Clock_Init();
    for (int i = 0; i < 10; ++i) {  // frames at 0.1 .. 1.0 s: the window is not over yet
        platform::AdvanceTestClock(100);
        Q7App_CountFPS();
    }
    EXPECT_EQ(Q7App_GetFPS(), 0.0f);
    platform::AdvanceTestClock(100);
    Q7App_CountFPS();  // 11 frames in 1.1 s
    EXPECT_NEAR(Q7App_GetFPS(), 10.0f, 1e-4f);
    char text[80];
    platform::AdvanceTestClock(250);
    Q7App_GetFPSText(text, sizeof text);  // a counter step, then the text
    EXPECT_EQ(std::string(text), "FPS: 10.00  SentPS: 0.00  RcvPS: 0.00");
}

}  // namespace
