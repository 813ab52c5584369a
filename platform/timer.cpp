/*
 * Runs each periodic timer on its own thread and keeps the timers in a table by id. Starting puts
 * a timer into the table; stopping takes it out, raises its stop flag, wakes the thread and joins
 * it. The table has one mutex and each timer another for its stop flag, so a slow procedure does
 * not hold up the table.
 */
#include "platform/timer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
namespace {

struct PeriodicTimer {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
};

std::atomic<bool> g_capsAvailable{true};
std::atomic<bool> g_threadsEnabled{true};
std::mutex g_tableMutex;
std::map<uint32_t, std::unique_ptr<PeriodicTimer>> g_timers;
uint32_t g_nextId = 1;

void RunTimer(PeriodicTimer* timer, uint32_t periodMs, TimerProc proc, void* user) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(periodMs);
    auto next = Clock::now() + period;
    std::unique_lock<std::mutex> lock(timer->mutex);
    // Leaves the loop as soon as stop is set; a timeout with stop still false means a pass is due.
    // The lock is released during the pass so that StopPeriodicTimer can set the flag meanwhile.
    while (!timer->wake.wait_until(lock, next, [timer] { return timer->stop; })) {
        lock.unlock();
        proc(user);
        lock.lock();
        next += period;
        const auto now = Clock::now();
        // With a period of 10 and a pass due at 100 that ends at 135, next would be 110 and
        // becomes 145. If it ends at 104, next stays 110, so small delays do not add up.
        if (next <= now) next = now + period;  // late: skip, never burst
    }
}

}  // namespace

bool GetTimerCaps(TimerCaps* caps) {
    if (!g_capsAvailable || !caps) return false;
    caps->periodMinMs = 1;
    caps->periodMaxMs = 1000000;
    return true;
}

void SetTimerCapsAvailable(bool available) { g_capsAvailable = available; }
void SetTimerThreadsEnabled(bool enabled) { g_threadsEnabled = enabled; }

uint32_t StartPeriodicTimer(uint32_t periodMs, TimerProc proc, void* user) {
    if (periodMs == 0 || !proc) return 0;
    auto timer = std::make_unique<PeriodicTimer>();
    if (g_threadsEnabled) {
        // The first pass comes one period later, and with a short period it may run before the
        // caller has the id.
        timer->thread = std::thread(RunTimer, timer.get(), periodMs, proc, user);
    }
    std::lock_guard<std::mutex> guard(g_tableMutex);
    const uint32_t id = g_nextId++;
    g_timers.emplace(id, std::move(timer));
    return id;
}

void StopPeriodicTimer(uint32_t id) {
    std::unique_ptr<PeriodicTimer> timer;
    {
        std::lock_guard<std::mutex> guard(g_tableMutex);
        auto it = g_timers.find(id);
        if (it == g_timers.end()) return;
        // Taking ownership out of the table lets the join below run without the table lock, and a
        // second stop of the same id finds nothing.
        timer = std::move(it->second);
        g_timers.erase(it);
    }
    {
        // Setting the flag under the timer's mutex keeps the wake-up from falling between the
        // thread's check and its wait.
        std::lock_guard<std::mutex> guard(timer->mutex);
        timer->stop = true;
    }
    timer->wake.notify_all();
    // Must run on another thread than the timer's own, since a thread cannot join itself. A timer
    // started without threads has nothing to join.
    if (timer->thread.joinable()) timer->thread.join();
}

}  // namespace platform
