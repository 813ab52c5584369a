#pragma once
// A match copy for the decoders' windows (internal).
#include <cstdint>
#include <cstring>

// Copies `length` bytes from `from` to `to`, at least eight bytes ahead of
// it, eight bytes at a time: each chunk reads bytes written at least eight
// before it. The last chunk may run up to seven bytes past the match; the
// bytes there are put back, so eight bytes after the match must be in the
// buffer.
inline void Cab_CopyMatchChunks(uint8_t* to, const uint8_t* from, uint32_t length) {
    uint64_t ahead;
    memcpy(&ahead, to + length, 8);
    for (uint32_t i = 0; i < length; i += 8) {
        uint64_t chunk;
        memcpy(&chunk, from + i, 8);
        memcpy(to + i, &chunk, 8);
    }
    memcpy(to + length, &ahead, 8);
}
