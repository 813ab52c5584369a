#pragma once
// Periodic timer threads, in place of the multimedia timer.
#include <cstdint>

namespace platform {

struct TimerCaps {
    uint32_t periodMinMs;
    uint32_t periodMaxMs;
};

// The shortest and longest period a timer may have; false when timer
// capabilities are unavailable (see SetTimerCapsAvailable).
bool GetTimerCaps(TimerCaps* caps);

// Test switches. Without capabilities GetTimerCaps fails. Without threads
// StartPeriodicTimer still hands out ids but never calls the procedure, so a
// test runs the passes itself.
void SetTimerCapsAvailable(bool available);
void SetTimerThreadsEnabled(bool enabled);

using TimerProc = void (*)(void* user);

// Calls proc(user) about every periodMs milliseconds on a thread of its own.
// Passes never overlap; a pass that comes late is not followed by a burst of
// catch-up passes. Returns the timer's id, 0 on failure.
uint32_t StartPeriodicTimer(uint32_t periodMs, TimerProc proc, void* user);

// Stops the timer and waits for a running pass to end. Never call it while
// holding a lock that the procedure takes. Unknown ids are ignored.
void StopPeriodicTimer(uint32_t id);

}  // namespace platform
