#pragma once
// Records the largest single heap block asked for (malloc and new alike,
// from any thread) while a probe is alive. It needs the sanitizers' malloc
// hooks: in a build without them Available() is false and nothing is seen.
#include <cstddef>

namespace testsupport {

class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    static bool Available();
    // Bytes of the largest block allocated since the probe started.
    size_t Largest() const;
};

}  // namespace testsupport

// Skips the test (one line) when allocations cannot be observed here.
#define SKIP_WITHOUT_ALLOCATION_PROBE()                                              \
    do {                                                                             \
        if (!testsupport::AllocationProbe::Available())                              \
            GTEST_SKIP() << "allocation sizes are only seen in sanitizer builds";    \
    } while (0)
