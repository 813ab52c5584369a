/*
 * Keeps the size of the largest allocation made while recording is on, in atomics shared by the
 * whole program because the sanitizer's malloc hook may run on any thread. The constructor
 * installs the hooks, clears the maximum and then turns recording on; the destructor turns it off.
 * Since the state is shared, two probes alive at once would disturb each other.
 */
#include "tests/support/AllocationProbe.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define Q7_PROBE_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define Q7_PROBE_HOOKS 1
#endif
#endif

#ifdef Q7_PROBE_HOOKS
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace testsupport {
namespace {

std::atomic<bool> g_recording{false};
std::atomic<size_t> g_largest{0};

#ifdef Q7_PROBE_HOOKS
void OnMalloc(const volatile void*, size_t size) {
    if (!g_recording.load(std::memory_order_relaxed)) return;
    size_t seen = g_largest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once this size is stored or a size at least
    // as large is already there.
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
    }
}

void OnFree(const volatile void*) {}

bool Install() {
    // The static makes the first call install the hooks and later calls reuse its answer.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
}
#else
bool Install() { return false; }
#endif

}  // namespace

AllocationProbe::AllocationProbe() {
    Install();
    g_largest = 0;
    g_recording = true;
}

AllocationProbe::~AllocationProbe() { g_recording = false; }

bool AllocationProbe::Available() { return Install(); }

size_t AllocationProbe::Largest() const { return g_largest.load(); }

}  // namespace testsupport
