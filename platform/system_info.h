#pragma once
// Facts about the machine and the user, and the floating-point environment.
#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The login name: the password database's entry for the user, else $USER,
// else "".
std::string UserName();

struct CpuFacts {
    bool hasCpuid = false;
    int family = 0;                  // bits 8-11 of EAX of function 1
    bool sse = false;                // bit 25 of EDX of function 1
    bool timeStampCounter = false;   // bit 4 of EDX of function 1
};

// All false and 0 on processors without CPUID.
CpuFacts ReadCpuFacts();

// The time-stamp counter; 0 when the processor has none.
uint64_t ReadTimeStampCounter();

// Physical memory in MB, rounded down; 0 when unknown.
int PhysicalMemoryMB();

// Every thread allocates from one heap, and freed memory stays in it for the
// next allocations instead of going back to the system (fresh pages cost a
// fault each when first touched).
void KeepFreedMemory();

// Takes `bytes` from the heap, touches every page of them and gives them
// back: with KeepFreedMemory, later allocations of any thread find those
// pages present instead of faulting them in one by one.
void WarmHeap(size_t bytes);

// The whole floating-point environment (rounding, exception masks, flags).
struct FloatEnvironment {
    std::fenv_t env;
};
FloatEnvironment SaveFloatEnvironment();
void RestoreFloatEnvironment(const FloatEnvironment& saved);

}  // namespace platform
