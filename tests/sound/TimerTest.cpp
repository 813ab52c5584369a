// The periodic timer thread that stands in for the multimedia timer.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/timer.h"

namespace {

// The timer thread writes the counters while the test thread reads them, so they are atomic.
// workMs can be a plain int because it is set before the timer starts.
struct Probe {
    std::atomic<int> calls{0};
    std::atomic<int> active{0};
    std::atomic<int> maxActive{0};
    int workMs = 0;
};

void Tick(void* user) {
    Probe* p = static_cast<Probe*>(user);
    // The increment returns how many passes are running, this one included. A pass that begins
    // before the last one has left gets 2, and maxActive keeps it.
    const int now = ++p->active;
    if (now > p->maxActive) p->maxActive = now;
    if (p->workMs) std::this_thread::sleep_for(std::chrono::milliseconds(p->workMs));
    ++p->calls;
    --p->active;
}

void RunTimer(Probe* probe, int ms) {
    const uint32_t id = platform::StartPeriodicTimer(10, Tick, probe);
    ASSERT_NE(id, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    platform::StopPeriodicTimer(id);
}

}  // namespace

TEST(PeriodicTimerTest, CallsEveryPeriodUntilStopped) {
    platform::TimerCaps caps;
    ASSERT_TRUE(platform::GetTimerCaps(&caps));
    EXPECT_LE(caps.periodMinMs, 10u);
    Probe probe;
    RunTimer(&probe, 300);
    const int calls = probe.calls;
    // Lower bounds stay loose: a loaded CI machine may delay the thread.
    EXPECT_GE(calls, 3);
    // 300 ms hold 30 periods of 10 ms, and one more call is allowed at the edge.
    EXPECT_LE(calls, 31);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(probe.calls, calls);  // stop joined the thread
}

TEST(PeriodicTimerTest, SlowPassesNeitherOverlapNorCatchUp) {
    Probe probe;
    probe.workMs = 25;
    RunTimer(&probe, 300);
    EXPECT_EQ(probe.maxActive, 1);
    // Passes of 25 ms run one after another fit 12 times into 300 ms, and one more may have begun
    // at the end, which gives 13.
    EXPECT_LE(probe.calls, 300 / 25 + 1);
    EXPECT_GE(probe.calls, 2);
}

TEST(PeriodicTimerTest, TestSwitches) {
    platform::SetTimerCapsAvailable(false);
    platform::TimerCaps caps;
    EXPECT_FALSE(platform::GetTimerCaps(&caps));
    platform::SetTimerCapsAvailable(true);

    platform::SetTimerThreadsEnabled(false);
    Probe probe;
    // Starting must still give a nonzero id with the threads off, since RunTimer asserts it.
    RunTimer(&probe, 50);
    EXPECT_EQ(probe.calls, 0);
    platform::SetTimerThreadsEnabled(true);
    platform::StopPeriodicTimer(12345);  // unknown ids are ignored
}
