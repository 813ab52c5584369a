/*
 * Copies bytes out of a circular buffer, where equal read and write offsets mean that it is empty.
 */
#include "engine/sound/Q7RingBuffer.h"

#include <cstring>

void CQ7RingBuffer::Read(void* dest, uint32_t wanted, uint32_t* delivered) {
    uint32_t available = 0;
    if (m_uWrite > m_uRead) available = m_uWrite - m_uRead;
    else if (m_uWrite < m_uRead) available = m_uSize - m_uRead + m_uWrite;
    const uint32_t n = wanted < available ? wanted : available;
    uint8_t* out = static_cast<uint8_t*>(dest);
    // With size 10, read 8, write 3 and 6 wanted, 5 bytes are available: 2 come from the end, 3
    // from the start, and the read offset becomes 3.
    const uint32_t first = n < m_uSize - m_uRead ? n : m_uSize - m_uRead;
    if (n > 0) {
        std::memcpy(out, m_pBytes + m_uRead, first);
        std::memcpy(out + first, m_pBytes, n - first);
        m_uRead = (m_uRead + n) % m_uSize;
    }
    *delivered = n;
}

void CQ7RingBuffer::Free() {
    delete[] m_pBytes;
    m_pBytes = nullptr;
    m_uSize = m_uRead = m_uWrite = 0;
}
