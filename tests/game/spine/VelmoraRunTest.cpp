// The real program under the test X server: it opens its window, draws,
// ends on a close request in order, and a second copy returns 0 at once.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "tests/support/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameProcess;
using testsupport::InOrder;

class VelmoraRun : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nEND\n")));
    }
    testsupport::ScopedTempDir dir;
};

TEST_P(VelmoraRun, OpensItsWindowDrawsAndEndsInOrderOnATerminationSignal) {
    GameProcess game(VELMORA_BIN, {}, dir.Path());
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitFor("GameFrame: first frame drawn", 60)) << game.Log();
    EXPECT_NE(game.Log().find("frame window 640x480, OpenGL ready"), std::string::npos);
    game.Signal(GetParam());
    EXPECT_EQ(game.Wait(30), 1) << game.Log();
    EXPECT_TRUE(InOrder(game.Log(), {"Q7App: close requested", "Q7App: main window destroyed",
                                     "Q7App: frame window destroyed", "Q7App: quit",
                                     "Velmora: finalize", "Q7App: shutdown"}))
        << game.Log();
}

INSTANTIATE_TEST_SUITE_P(Signals, VelmoraRun, ::testing::Values(SIGTERM, SIGINT));

TEST_F(VelmoraRun, TestModeRunsOnTheTestClockAndEndsTheSameWay) {
    GameProcess game(VELMORA_BIN, {}, dir.Path(), {"VELMORA_TEST_MODE=1"});
    ASSERT_TRUE(game.WaitFor("GameFrame: first frame drawn", 60)) << game.Log();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30), 1) << game.Log();
    EXPECT_TRUE(InOrder(game.Log(), {"Q7App: close requested", "Q7App: quit", "Q7App: shutdown"}));
}

TEST_F(VelmoraRun, ASecondCopyReturnsZeroAtOnce) {
    GameProcess first(VELMORA_BIN, {}, dir.Path());
    ASSERT_TRUE(first.WaitFor("GameFrame: first frame drawn", 60)) << first.Log();
    GameProcess second(VELMORA_BIN, {}, dir.Path());
    EXPECT_EQ(second.Wait(30), 0) << second.Log();
    EXPECT_EQ(second.Log().find("Q7App"), std::string::npos);
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(30), 1);
}

}  // namespace
