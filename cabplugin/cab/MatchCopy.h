#pragma once
// A match copy for the decoders' windows (internal).
#include <cstdint>
#include <cstring>

// Copies `length` bytes from `from` to `to`, at least eight bytes after it
// (or anywhere before it), in chunks (sixteen bytes when the distance
// allows): each chunk reads bytes written at least one chunk before it, or
// not written by the copy. The last chunk may run up to
// fifteen bytes past the match; the bytes there are put back, so sixteen
// bytes after the match must be in the buffer.
inline void Cab_CopyMatchChunks(uint8_t* to, const uint8_t* from, uint32_t length) {
    uint8_t ahead[16];
    memcpy(ahead, to + length, 16);
    if (to - from >= 16) {
        for (uint32_t i = 0; i < length; i += 16) {
            uint8_t chunk[16];
            memcpy(chunk, from + i, 16);
            memcpy(to + i, chunk, 16);
        }
    } else {
        for (uint32_t i = 0; i < length; i += 8) {
            uint64_t chunk;
            memcpy(&chunk, from + i, 8);
            memcpy(to + i, &chunk, 8);
        }
    }
    memcpy(to + length, ahead, 16);
}
