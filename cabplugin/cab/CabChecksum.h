#pragma once
// The cabinet format's data block checksum, continued from `seed`: 32-bit
// little-endian words XORed, the last 1 to 3 bytes taken first-high.
#include <cstddef>
#include <cstdint>
#include <cstring>

inline uint32_t Cab_Checksum(const uint8_t* data, size_t size, uint32_t seed) {
    // Pairs of little-endian words: their XOR is the halves' XOR. Four
    // running sums keep the loop from waiting on one.
    auto load = [](const uint8_t* p) {
        uint64_t v;
        memcpy(&v, p, 8);
        return v;
    };
    uint64_t a = 0, b = 0, c = 0, d = 0;
    for (; size >= 32; size -= 32, data += 32) {
        a ^= load(data);
        b ^= load(data + 8);
        c ^= load(data + 16);
        d ^= load(data + 24);
    }
    for (; size >= 8; size -= 8, data += 8) a ^= load(data);
    uint64_t wide = a ^ b ^ c ^ d;
    uint32_t sum = seed ^ uint32_t(wide) ^ uint32_t(wide >> 32);
    if (size & 4) {
        sum ^= uint32_t(data[0]) | (uint32_t(data[1]) << 8) | (uint32_t(data[2]) << 16) | (uint32_t(data[3]) << 24);
        data += 4;
    }
    uint32_t tail = 0;
    switch (size & 3) {
    case 3: tail |= uint32_t(*data++) << 16; [[fallthrough]];
    case 2: tail |= uint32_t(*data++) << 8; [[fallthrough]];
    case 1: tail |= *data; break;
    default: break;
    }
    return sum ^ tail;
}
