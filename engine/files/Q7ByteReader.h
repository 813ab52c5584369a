#pragma once
// Bounded little-endian reader over a block of bytes. Every read checks the
// bytes that remain; a short read sets the failed flag, returns zeros and
// leaves the position at the end, so callers test Failed() once per record.
#include <cstddef>
#include <cstdint>

class CQ7ByteReader {
public:
    CQ7ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}

    int32_t I32();
    uint32_t U32();
    uint16_t U16();
    float F32();
    // Copies n bytes; false (and failed) when fewer remain.
    bool Bytes(void* dest, size_t n);
    // Pointer to the next n bytes and skips them; null (and failed) when fewer remain.
    const uint8_t* Take(size_t n);
    bool Skip(size_t n) { return Take(n) != nullptr || n == 0; }

    size_t Pos() const { return m_pos; }
    size_t Remaining() const { return m_size - m_pos; }
    bool Failed() const { return m_failed; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_failed = false;
};

// Little-endian field decoders for fixed records already in memory.
uint32_t Q7Bytes_U32(const uint8_t* p);
float Q7Bytes_F32(const uint8_t* p);
