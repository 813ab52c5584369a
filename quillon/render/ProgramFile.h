#pragma once
// The stored form of the GPU program files, shared by the reader and the
// data generator: records of one length byte L and L scrambled bytes of one
// line. The first byte is combined by exclusive or with (L + counter) mod
// 256, every later byte with the byte before it once that one is restored;
// the counter starts at kQ7ProgramCounterStart and steps by
// kQ7ProgramCounterStep on every record of the file (section lines too).
#include <cstddef>
#include <cstdint>

constexpr uint8_t kQ7ProgramCounterStart = 0x3D;
constexpr uint8_t kQ7ProgramCounterStep = 0x17;

// Restores one record's bytes in place.
inline void Q7Prog_Unscramble(uint8_t* bytes, size_t length, uint8_t counter) {
    if (length == 0) return;
    uint8_t previous = static_cast<uint8_t>(bytes[0] ^ static_cast<uint8_t>(length + counter));
    bytes[0] = previous;
    for (size_t i = 1; i < length; ++i) {
        bytes[i] = static_cast<uint8_t>(bytes[i] ^ previous);
        previous = bytes[i];
    }
}

// Scrambles one record's bytes in place (the inverse of Q7Prog_Unscramble).
inline void Q7Prog_Scramble(uint8_t* bytes, size_t length, uint8_t counter) {
    uint8_t previous = 0;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t plain = bytes[i];
        bytes[i] = static_cast<uint8_t>(plain ^ (i == 0 ? static_cast<uint8_t>(length + counter) : previous));
        previous = plain;
    }
}
