#pragma once
// The format record of a sound (the RIFF "fmt " chunk plus its extra size)
// and the loop record of a wave file's sampler chunk.
#include <cstdint>

struct Q7WaveFormat {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
};

// Byte offsets inside the wave data; end is the first byte after the loop.
struct Q7LoopInfo {
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t count = 0;
};

// Bytes of one sample frame (all channels); 0 for an unusable record.
inline uint32_t Q7Wave_FrameBytes(const Q7WaveFormat& f) {
    return static_cast<uint32_t>(f.wBitsPerSample / 8) * f.nChannels;
}
