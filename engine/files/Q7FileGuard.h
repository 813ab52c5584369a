#pragma once
// Scope guard for a C file: closes it on every way out of the scope.
#include <cstdint>
#include <cstdio>

struct CQ7FileGuard {
    FILE* file = nullptr;
    uint8_t open = 0;

    CQ7FileGuard() = default;
    explicit CQ7FileGuard(FILE* f) : file(f), open(f ? 1 : 0) {}
    ~CQ7FileGuard();
    CQ7FileGuard(const CQ7FileGuard&) = delete;
    CQ7FileGuard& operator=(const CQ7FileGuard&) = delete;
};

// Closes the guarded file when its open flag is set and clears the flag.
void Q7File_CloseGuard(CQ7FileGuard* guard);
