/*
 * Feeds mouse movement and the left button to a CMoviola, one Update per tick, and checks the
 * action it reports, its pause and blink state and the limits of its cursor. The bar reads its
 * input through the global g_pInput, which points at the fixture's own device while a test runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/replays/Moviola.h"

namespace {

class Moviola : public ::testing::Test {
protected:
    void SetUp() override { g_pInput = &input; }
    void TearDown() override { g_pInput = nullptr; }

    // One tick with this mouse movement and left button.
    int Tick(int dx, int dy, bool left) {
        input.m_iMouseDX = dx;
        input.m_iMouseDY = dy;
        input.m_iMouseButtons = left ? 1 : 0;
        bar.Update();
        return bar.m_iAccion;
    }
    // The cursor onto button n's middle.
    void OnButton(int n) { Tick(156 + 46 * n + 20 - bar.m_iCursorX, 0, false); }

    CDirectInput input;
    CMoviola bar;
};

TEST_F(Moviola, HeldButtonsRepeatOnlyForZeroFourAndSeven) {
    struct Case {
        int button;
        std::vector<int> actions;  // over four ticks held
    };
    const Case cases[] = {{0, {0, 0, 0, 0}}, {3, {3, 8, 8, 8}}, {4, {4, 4, 4, 4}},
                          {5, {5, 8, 8, 8}}, {7, {7, 7, 7, 7}}, {1, {1, 8, 8, 8}}};
    for (const Case& c : cases) {
        OnButton(c.button);
        std::vector<int> got;
        for (int i = 0; i < 4; ++i) got.push_back(Tick(0, 0, true));
        EXPECT_EQ(got, c.actions) << "button " << c.button;
        // The release makes the next case's first tick a new press and not a continued hold.
        EXPECT_EQ(Tick(0, 0, false), CMoviola::kNone);
    }
}

TEST_F(Moviola, PausePressedTwiceGivesTwoThenSevenAndTheRBlinksSixAndSix) {
    OnButton(2);
    EXPECT_EQ(Tick(0, 0, true), 2);
    EXPECT_FALSE(bar.m_bPlaying);
    EXPECT_EQ(Tick(0, 0, true), CMoviola::kNone);
    std::vector<bool> shown;
    for (int i = 0; i < 24; ++i) {
        Tick(0, 0, false);
        shown.push_back(bar.m_bBlink);
    }
    std::vector<int> runs(1, 1);  // lengths of equal stretches
    for (size_t i = 1; i < shown.size(); ++i) {
        if (shown[i] == shown[i - 1])
            ++runs.back();
        else
            runs.push_back(1);
    }
    ASSERT_GE(runs.size(), 4u);
    // The sampling window may cut the first and last stretch short, as in 5, 6, 6, 6, 1, so only
    // the inner ones must be 6 long.
    for (size_t r = 1; r + 1 < runs.size(); ++r) EXPECT_EQ(runs[r], 6) << "stretch " << r;  // whole ones
    EXPECT_EQ(Tick(0, 0, true), CMoviola::kResume);
    EXPECT_TRUE(bar.m_bPlaying);
    EXPECT_TRUE(bar.m_bBlink);
}

TEST_F(Moviola, TheCursorStaysOnTheBar) {
    Tick(-1000, -1000, false);
    EXPECT_EQ(bar.m_iCursorX, 153);
    EXPECT_EQ(bar.m_iCursorY, 433);
    EXPECT_EQ(Tick(0, 0, true), 0);
    Tick(1000, 1000, false);
    EXPECT_EQ(bar.m_iCursorX, 480);
    EXPECT_EQ(bar.m_iCursorY, 456);
    // By OnButton's spacing the middle of button 7 is 156 + 322 + 20 = 498, past the limit of 480,
    // yet the cursor stopped there still presses it.
    EXPECT_EQ(Tick(0, 0, true), 7);
}

}  // namespace
