#pragma once
// The cabinet format's data block checksum, continued from `seed`: 32-bit
// little-endian words XORed, the last 1 to 3 bytes taken first-high.
#include <cstddef>
#include <cstdint>

inline uint32_t Cab_Checksum(const uint8_t* data, size_t size, uint32_t seed) {
    uint32_t sum = seed;
    for (size_t i = 0; i < size / 4; i++, data += 4)
        sum ^= uint32_t(data[0]) | (uint32_t(data[1]) << 8) | (uint32_t(data[2]) << 16) | (uint32_t(data[3]) << 24);
    uint32_t tail = 0;
    switch (size & 3) {
    case 3: tail |= uint32_t(*data++) << 16; [[fallthrough]];
    case 2: tail |= uint32_t(*data++) << 8; [[fallthrough]];
    case 1: tail |= *data; break;
    default: break;
    }
    return sum ^ tail;
}
