#pragma once
// The game's one random generator, in place of the C library's rand/srand:
// the classic 15-bit linear congruential sequence, the same on every machine.
#include <cstdint>

namespace platform {

constexpr int kRandMax = 0x7FFF;

void SeedRand(uint32_t seed);
int Rand();  // 0 .. kRandMax

// When set, SeedRand calls are ignored so that a test run keeps its seed.
void LockRandSeed(bool locked);

}  // namespace platform
