/*
 * Answers independent queries about the user, processor and memory, saves and restores the
 * floating-point environment, and tunes the C heap. The heap calls have an order: KeepFreedMemory
 * before WarmHeap, so that the warmed pages stay.
 */
#include "platform/system_info.h"

#include <malloc.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#define Q7_HAVE_CPUID 1
#endif

namespace platform {

std::string UserName() {
    // Holds the strings that entry points to; the returned std::string copies the name before it
    // goes away.
    char buffer[4096];
    passwd entry;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return found->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

CpuFacts ReadCpuFacts() {
    CpuFacts facts;
#ifdef Q7_HAVE_CPUID
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        facts.hasCpuid = true;
        // For example, EAX 0x000306A9 gives family 6.
        facts.family = static_cast<int>((eax >> 8) & 0xF);
        facts.sse = (edx >> 25) & 1;
        facts.timeStampCounter = (edx >> 4) & 1;
    }
#endif
    return facts;
}

uint64_t ReadTimeStampCounter() {
#ifdef Q7_HAVE_CPUID
    if (ReadCpuFacts().timeStampCounter) return __rdtsc();
#endif
    return 0;
}

int PhysicalMemoryMB() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Multiplied in 64 bits because the byte count can exceed a 32-bit long: 2097152 pages of 4096
    // bytes give 8192 MB.
    const unsigned long long mb =
        static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize) >> 20;
    return mb > 0x7FFFFFFFull ? 0x7FFFFFFF : static_cast<int>(mb);
}

FloatEnvironment SaveFloatEnvironment() {
    FloatEnvironment saved;
    std::fegetenv(&saved.env);
    return saved;
}

void RestoreFloatEnvironment(const FloatEnvironment& saved) { std::fesetenv(&saved.env); }

void KeepFreedMemory() {
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 1);
    // Larger blocks are mapped separately and go back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

void WarmHeap(size_t bytes) {
    // volatile keeps the compiler from removing writes whose values are never read.
    auto* block = static_cast<volatile unsigned char*>(std::malloc(bytes));
    if (!block) return;
    const size_t page = 4096;
    for (size_t at = 0; at < bytes; at += page) block[at] = 0;
    std::free(const_cast<unsigned char*>(block));
}

}  // namespace platform
