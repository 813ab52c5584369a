#pragma once
// Clocks: a monotonic millisecond clock and a high-resolution counter.
// In test mode both read a test clock that only moves when advanced.
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start; wraps at 2^32 like a tick count.
uint32_t MonotonicMs();

// High-resolution counter and its ticks per second.
uint64_t HighResCounter();
uint64_t HighResFrequency();

// Test clock: while on, MonotonicMs and HighResCounter read the test time,
// which starts at `startMs` and moves only through AdvanceTestClock.
void UseTestClock(bool on, uint32_t startMs = 0);
bool IsTestClock();
void AdvanceTestClock(uint32_t ms);

// Gives the processor away for about `ms` milliseconds (0: yield only).
// Does nothing on the test clock.
void SleepMs(uint32_t ms);

}  // namespace platform
