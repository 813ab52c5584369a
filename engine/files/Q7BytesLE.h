#pragma once
// Little-endian field reads from byte buffers (callers check the bounds).
#include <cstdint>

inline uint16_t Q7_ReadU16LE(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline uint32_t Q7_ReadU32LE(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

inline int32_t Q7_ReadI32LE(const uint8_t* p) { return static_cast<int32_t>(Q7_ReadU32LE(p)); }
