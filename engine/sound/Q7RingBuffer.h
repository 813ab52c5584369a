#pragma once
// A byte ring read by the wave reader's third kind. Nothing writes into it:
// the kind stands for the reader's closed state.
#include <cstdint>

class CQ7RingBuffer {
public:
    ~CQ7RingBuffer() { Free(); }

    // Copies up to `wanted` available bytes, wrapping at the end.
    void Read(void* dest, uint32_t wanted, uint32_t* delivered);
    void Free();

    uint8_t* m_pBytes = nullptr;
    uint32_t m_uSize = 0;
    uint32_t m_uRead = 0;
    uint32_t m_uWrite = 0;
};
