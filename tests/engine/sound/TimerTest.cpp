// The periodic timer thread that stands in for the multimedia timer.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/timer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Probe {
    std::atomic<int> calls{0};
    std::atomic<int> active{0};
    std::atomic<int> maxActive{0};
    int workMs = 0;
    std::vector<Clock::time_point> starts;  // written by the timer thread only
};

void Tick(void* user) {
    Probe* p = static_cast<Probe*>(user);
    p->starts.push_back(Clock::now());
    const int now = ++p->active;
    if (now > p->maxActive) p->maxActive = now;
    if (p->workMs) std::this_thread::sleep_for(std::chrono::milliseconds(p->workMs));
    ++p->calls;
    --p->active;
}

// Runs a 10 ms timer for about `ms` and returns how long it really ran, in
// ms: on a loaded machine the sleep may last much longer.
long RunTimer(Probe* probe, int ms) {
    const auto begin = Clock::now();
    const uint32_t id = platform::StartPeriodicTimer(10, Tick, probe);
    EXPECT_NE(id, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    platform::StopPeriodicTimer(id);
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count());
}

double ShortestGapMs(const Probe& probe) {
    double shortest = 1e9;
    for (size_t i = 1; i < probe.starts.size(); ++i) {
        const double gap = std::chrono::duration<double, std::milli>(probe.starts[i] - probe.starts[i - 1]).count();
        if (gap < shortest) shortest = gap;
    }
    return shortest;
}

}  // namespace

TEST(PeriodicTimerTest, CallsEveryPeriodUntilStopped) {
    platform::TimerCaps caps;
    ASSERT_TRUE(platform::GetTimerCaps(&caps));
    EXPECT_LE(caps.periodMinMs, 10u);
    Probe probe;
    const long ran = RunTimer(&probe, 300);
    const int calls = probe.calls;
    // Lower bounds stay loose: a loaded CI machine may delay the thread.
    EXPECT_GE(calls, 3);
    EXPECT_LE(calls, ran / 10 + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(probe.calls, calls);  // stop joined the thread
}

TEST(PeriodicTimerTest, SlowPassesNeitherOverlapNorCatchUp) {
    Probe probe;
    probe.workMs = 25;
    RunTimer(&probe, 300);
    EXPECT_EQ(probe.maxActive, 1);
    EXPECT_GE(probe.calls, 2);
    // A late pass is followed by a full period, not at once by the next one.
    EXPECT_GE(ShortestGapMs(probe), 25.0 + 9.0);
}

TEST(PeriodicTimerTest, TestSwitches) {
    platform::SetTimerCapsAvailable(false);
    platform::TimerCaps caps;
    EXPECT_FALSE(platform::GetTimerCaps(&caps));
    platform::SetTimerCapsAvailable(true);

    platform::SetTimerThreadsEnabled(false);
    Probe probe;
    RunTimer(&probe, 50);
    EXPECT_EQ(probe.calls, 0);
    platform::SetTimerThreadsEnabled(true);
    platform::StopPeriodicTimer(12345);  // unknown ids are ignored
}
