/*
 * Decodes little-endian values from a bounded block. The reads all go through Take, which alone
 * moves the position, so after one short read the later ones yield zeros too.
 */
#include "engine/files/Q7ByteReader.h"

#include <cstring>

#include "engine/files/Q7BytesLE.h"

uint32_t Q7Bytes_U32(const uint8_t* p) { return Q7_ReadU32LE(p); }

float Q7Bytes_F32(const uint8_t* p) {
    uint32_t bits = Q7Bytes_U32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

const uint8_t* CQ7ByteReader::Take(size_t n) {
    // m_pos never exceeds m_size, so this subtraction cannot wrap, whereas m_pos + n could.
    if (m_failed || n > m_size - m_pos) {
        m_failed = true;
        m_pos = m_size;
        return nullptr;
    }
    const uint8_t* p = m_data + m_pos;
    m_pos += n;
    return p;
}

bool CQ7ByteReader::Bytes(void* dest, size_t n) {
    const uint8_t* p = Take(n);
    if (!p) {
        std::memset(dest, 0, n);
        // Take may return null for zero bytes, which still counts as success.
        return n == 0;
    }
    std::memcpy(dest, p, n);
    return true;
}

uint32_t CQ7ByteReader::U32() {
    const uint8_t* p = Take(4);
    return p ? Q7Bytes_U32(p) : 0;
}

int32_t CQ7ByteReader::I32() { return static_cast<int32_t>(U32()); }

uint16_t CQ7ByteReader::U16() {
    const uint8_t* p = Take(2);
    return p ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
}

float CQ7ByteReader::F32() {
    const uint8_t* p = Take(4);
    return p ? Q7Bytes_F32(p) : 0.0f;
}
