// The fixed-tick frame on the test clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Q7Clock.h"
#include "engine/app/Q7Globals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/menus/Cortina.h"
#include "platform/clock.h"
#include "platform/test_mode.h"

namespace {

std::vector<std::string> g_calls;
int g_passes = 0;
int g_slowPass = -1;  // the pass whose Loop takes 50 ms
int g_endAfter = -1;  // the pass whose Loop returns false

bool Loop() {
    g_calls.push_back("loop");
    const int pass = g_passes++;
    if (pass == g_slowPass) platform::AdvanceTestClock(50);
    return pass != g_endAfter;
}
void End() { g_calls.push_back("end"); }
bool NextInit() {
    g_calls.push_back("init");
    g_pfnLoop = Loop;
    g_pfnEnd = End;
    return true;
}

// A screen that leaves at its first tick, to the screen of NextInit.
bool PassLoop() {
    g_calls.push_back("pass");
    g_pfnInit = NextInit;
    return false;
}
bool PassInit() {
    g_pfnLoop = PassLoop;
    g_pfnEnd = End;
    return true;
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnableTestMode();
        g_bGLReady = 0;
        g_pApp = nullptr;
        g_calls.clear();
        g_passes = 0;
        g_slowPass = -1;
        g_endAfter = -1;
        g_bSalir = 0;
        g_pfnLoop = Loop;
        g_pfnEnd = End;
        g_pfnInit = nullptr;
        SetTickRate(60);
        g_iLastFrameMs = GetTimeMs();
        ResyncTick();
    }
};

TEST(TickRate, WholeMillisecondsAtLeastOneAndZeroForZero) {
    const int cases[][2] = {{60, 16}, {30, 33}, {0, 0}, {2000, 1}, {24, 41}, {1, 1000}};
    for (const auto& c : cases) {
        SetTickRate(c[0]);
        EXPECT_EQ(g_iTickMs, c[1]) << "rate " << c[0];
    }
}

TEST_F(FrameTest, SlowLoopRunsTicksBackToBackWithoutDrawing) {
    std::vector<bool> drew;
    for (int i = 0; i < 4; ++i) drew.push_back(GameFrame());
    g_slowPass = 4;
    for (int i = 0; i < 5; ++i) drew.push_back(GameFrame());
    const std::vector<bool> want = {true, true, true, true, false, false, false, true, true};
    EXPECT_EQ(drew, want);
    EXPECT_EQ(g_passes, 9);  // one tick of logic per pass, none dropped
}

TEST_F(FrameTest, OnTimePassesMoveTheTestClockOneTickEach) {
    GameFrame();
    const uint32_t before = GetTimeMs();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(GameFrame());
    EXPECT_EQ(GetTimeMs() - before, 5u * 16u);
}

TEST_F(FrameTest, EndedScreenRunsItsEndThenTheNextInitInTheSamePass) {
    g_endAfter = 1;
    g_pfnInit = NextInit;
    GameFrame();
    GameFrame();
    GameFrame();
    const std::vector<std::string> want = {"loop", "loop", "end", "init", "loop"};
    EXPECT_EQ(g_calls, want);
    EXPECT_FALSE(g_bSalir);
}

TEST_F(FrameTest, NullNextInitQuitsAfterTheEndHasRun) {
    g_endAfter = 0;
    GameFrame();
    const std::vector<std::string> want = {"loop", "end"};
    EXPECT_EQ(g_calls, want);
    EXPECT_TRUE(g_bSalir);
}

// The curtain turns away the last picture the player saw: a screen that
// leaves at its first tick (a competition day's step into its next event)
// showed none, and the picture of the screen before it stays.
TEST_F(FrameTest, CurtainKeepsThePictureBeforeAScreenLeftAtItsFirstTick) {
    g_bCortina = 1;
    g_iCortinas = 0;  // no texture: a capture only starts the sheet
    g_endAfter = 1;
    g_pfnInit = PassInit;
    GameFrame();
    GameFrame();
    EXPECT_EQ(g_Cortina.m_bRunning, 1) << "the first screen stayed a tick";
    g_Cortina.m_bRunning = 0;
    g_endAfter = g_passes + 1;
    GameFrame();
    EXPECT_EQ(g_Cortina.m_bRunning, 0) << "the screen left at its first tick";
    GameFrame();
    GameFrame();
    EXPECT_EQ(g_Cortina.m_bRunning, 1);
    const std::vector<std::string> want = {"loop", "loop", "end", "pass", "end", "init", "loop", "loop", "end", "init"};
    EXPECT_EQ(g_calls, want);
    g_bCortina = 0;
    g_Cortina.m_bRunning = 0;
}

TEST_F(FrameTest, ResyncAfterALongLoadAddsNothingToGameTime) {
    GameFrame();
    const float before = g_fGameTime;
    platform::AdvanceTestClock(10000);
    ResyncTick();
    EXPECT_TRUE(GameFrame());
    EXPECT_FLOAT_EQ(g_fGameTime, before);
    GameFrame();
    EXPECT_NEAR(g_fGameTime - before, 0.010f, 0.0005f);  // the 10 ms to the first tick
}

TEST(TickWait, ClockWrapDoesNotTurnAPastTickIntoALongWait) {
    platform::EnableTestMode();
    platform::UseTestClock(true, 0xFFFFFFF0u);
    WaitForTick(0xFFFFFF00u);  // in the past: returns at once
    EXPECT_EQ(GetTimeMs(), 0xFFFFFFF0u);
    WaitForTick(0x10u);        // 32 ms ahead, across the wrap
    EXPECT_EQ(GetTimeMs(), 0x10u);
    platform::UseTestClock(true, platform::kTestClockStartMs);
}

TEST(SplitView, QuarterWidthRoundedDownGivesEqualHalves) {
    const SplitViewBoxes b = SplitViewLayout(1022, 600);
    const int left[4] = {-255, 0, 1020, 600}, right[4] = {255, 0, 1020, 600};
    const int clipLeft[4] = {0, 0, 510, 601}, clipRight[4] = {510, 0, 511, 600};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.viewport[0][i], left[i]);
        EXPECT_EQ(b.viewport[1][i], right[i]);
        EXPECT_EQ(b.scissor[0][i], clipLeft[i]);
        EXPECT_EQ(b.scissor[1][i], clipRight[i]);
    }
}

}  // namespace

namespace {

// Types the characters one pass each; a pause of `pauseMs` before each.
bool TypeAndCheck(const char* text, int pauseMs, const char* word) {
    bool matched = false;
    for (const char* p = text; *p; ++p) {
        g_iLastChar = static_cast<unsigned char>(*p);
        g_iDeltaMs = pauseMs;
        matched = CheckTypedWord(word) || matched;
        g_iLastChar = -1;  // the key release
        g_iDeltaMs = 0;
        CheckTypedWord(word);
    }
    return matched;
}

TEST(TypedWord, MatchesOnceOnlyWhenTypedWithoutLongPauses) {
    ASSERT_EQ(g_pInput, nullptr);
    ResetTypedWord();
    EXPECT_TRUE(TypeAndCheck("zev", 100, "ZEV"));
    EXPECT_FALSE(TypeAndCheck("", 0, "ZEV"));  // needs typing again in full
    ResetTypedWord();
    EXPECT_FALSE(TypeAndCheck("zxev", 100, "ZEV"));
    ResetTypedWord();
    EXPECT_FALSE(TypeAndCheck("ze", 100, "ZEV") || TypeAndCheck("v", 600, "ZEV"));
    ResetTypedWord();
    EXPECT_FALSE(TypeAndCheck("gruv", 0, "gruv"));  // a word marked upper case is taken as given
    ResetTypedWord();
    g_iDeltaMs = 0;
    bool any = false;
    for (const char* p = "gruv"; *p; ++p) {
        g_iLastChar = *p;
        any = CheckTypedWord("gruv", false) || any;
    }
    EXPECT_TRUE(any);
}

TEST(TypedWord, SecondCallOfAPassAddsNoIdleTime) {
    ResetTypedWord();
    g_iLastChar = 'Z';
    g_iDeltaMs = 400;
    CheckTypedWord("ZEV");
    g_iLastChar = -1;
    g_iDeltaMs = 400;
    CheckTypedWord("ZEV");   // 400 ms idle
    CheckTypedWord("NOLK");  // same pass: no more idle time
    g_iLastChar = 'E';
    g_iDeltaMs = 50;
    CheckTypedWord("ZEV");   // 450 ms: still within the pause
    g_iLastChar = 'V';
    EXPECT_TRUE(CheckTypedWord("ZEV"));
    g_iLastChar = -1;
}

}  // namespace
