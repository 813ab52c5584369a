/*
 * Serves time in microseconds from the system's monotonic clock or from a counter moved by hand.
 * One atomic flag picks the source at each read, so both public clocks switch together.
 */
#include "platform/clock.h"

#include <atomic>
#include <sched.h>
#include <time.h>

namespace platform {
namespace {

std::atomic<bool> g_testClock{false};
std::atomic<uint64_t> g_testMicros{0};

uint64_t RealMicros() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

}  // namespace

uint32_t MonotonicMs() {
    if (g_testClock) return static_cast<uint32_t>(g_testMicros / 1000u);
    return static_cast<uint32_t>(RealMicros() / 1000u);
}

uint64_t HighResCounter() { return g_testClock ? g_testMicros.load() : RealMicros(); }
uint64_t HighResFrequency() { return 1000000u; }

void UseTestClock(bool on, uint32_t startMs) {
    // Set before the flag, so a thread that sees the test clock come on already reads the start
    // time.
    g_testMicros = static_cast<uint64_t>(startMs) * 1000u;
    g_testClock = on;
}

bool IsTestClock() { return g_testClock; }

void AdvanceTestClock(uint32_t ms) { g_testMicros += static_cast<uint64_t>(ms) * 1000u; }

void SleepMs(uint32_t ms) {
    if (g_testClock) return;
    if (ms == 0) {
        sched_yield();
        return;
    }
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // A signal can cut the sleep short; nanosleep then leaves the remaining time in ts and the
    // loop sleeps that.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

}  // namespace platform
