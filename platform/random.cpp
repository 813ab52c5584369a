/*
 * Steps a 32-bit state by one multiply and add, wrapping modulo 2^32, and returns its bits 16 to
 * 30.
 */
#include "platform/random.h"

namespace platform {
namespace {
uint32_t g_state = 1;
bool g_locked = false;
}  // namespace

void SeedRand(uint32_t seed) {
    if (!g_locked) g_state = seed;
}

int Rand() {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & kRandMax);
}

void LockRandSeed(bool locked) { g_locked = locked; }

}  // namespace platform
