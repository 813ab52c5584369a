/*
 * Keeps a byte stream in one growable heap buffer, filled from disk, an archive entry or a memory
 * block. Reading and editing happen at m_pos, and m_pos <= m_size <= m_capacity holds between
 * calls. Operations that add bytes go through Reserve, which may move the buffer. A null m_data
 * makes the stream operations return 0 or false.
 */
#include "engine/files/Q7MFile.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "platform/files.h"

namespace {

constexpr uint64_t kMaxSize = 0xFFFFFFFFu;

// Byte count of elemSize x count, or kMaxSize + 1 when it does not fit.
uint64_t ByteCount(size_t elemSize, size_t count) {
    // Dividing avoids overflow in the product: 4 x 0x40000000 is reported as kMaxSize + 1, which
    // Reserve refuses and Read cuts to what is left.
    if (elemSize != 0 && count > kMaxSize / elemSize) return kMaxSize + 1;
    return static_cast<uint64_t>(elemSize) * count;
}

}  // namespace

CMFile::CMFile(const char* path, int mode) : m_mode(mode), m_path(path ? path : "") {
    if (mode == 1) {
        // Write and Insert do nothing without a buffer, and the destructor would skip the save.
        Reserve(256);
        return;
    }
    FILE* f = platform::OpenFile(path, "rb");
    if (!f) {
        Q7_Log("#¡WARN: CMFile [%s] no existe", m_path.c_str());
        m_end = true;
        Reserve(1);
        return;
    }
    long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // A failed seek or tell leaves length at -1 and ends up here, like an empty file.
    if (length <= 0 || static_cast<uint64_t>(length) > kMaxSize) {
        m_end = true;
    } else if (Reserve(static_cast<uint64_t>(length))) {
        // After a short read the size is what actually arrived.
        m_size = static_cast<uint32_t>(std::fread(m_data, 1, static_cast<size_t>(length), f));
    }
    std::fclose(f);
}

CMFile::CMFile(const char* entryName, CQ7Pack* pack) : m_path(entryName ? entryName : "") {
    if (!pack || !entryName) return;
    uint32_t size = 0;
    uint8_t* data = pack->ReadFile(entryName, &size);
    // Takes over the pack's new[] buffer without copying; m_mode stays 0, so it is not saved back.
    if (data) Adopt(data, size);
}

CMFile::CMFile(const void* block, uint32_t length) {
    if (Reserve(length == 0 ? 1 : length) && length > 0) {
        std::memcpy(m_data, block, length);
        m_size = length;
    }
}

CMFile::~CMFile() {
    // Has to run before the buffer is freed; a failed save is only logged.
    if (m_data && m_mode == 1) Save(m_path.c_str());
    delete[] m_data;
}

void CMFile::Adopt(uint8_t* data, uint32_t size) {
    delete[] m_data;
    m_data = data;
    m_size = size;
    m_capacity = size;
}

bool CMFile::Reserve(uint64_t size) {
    if (m_data && size <= m_capacity) return true;
    if (size > kMaxSize) return false;
    // An adopted empty entry has capacity 0, and doubling 0 would never end. Growing from 256 to
    // hold 300 bytes gives 512.
    uint64_t capacity = m_capacity ? m_capacity : 16;
    while (capacity < size) capacity *= 2;
    if (capacity > kMaxSize) capacity = kMaxSize;
    uint8_t* grown = new (std::nothrow) uint8_t[capacity];
    if (!grown) return false;
    if (m_data) std::memcpy(grown, m_data, m_size);
    delete[] m_data;
    m_data = grown;
    m_capacity = static_cast<uint32_t>(capacity);
    return true;
}

int CMFile::Getc() {
    if (!m_data) return 0;
    // Reading the last byte does not set the flag, the next call does. IsEnd tells the 0 returned
    // here from a zero byte in the data.
    if (m_pos >= m_size) {
        m_end = true;
        return 0;
    }
    return m_data[m_pos++];
}

int CMFile::Read(void* dest, size_t elemSize, size_t count) {
    if (!m_data) return 0;
    uint64_t n = ByteCount(elemSize, count);
    // With size 10 and position 8, a request for 4 bytes copies 2 and sets the flag; ending
    // exactly at 10 does not.
    if (m_pos + n > m_size) {
        n = m_size - m_pos;
        m_end = true;
    }
    if (n) std::memcpy(dest, m_data + m_pos, n);
    m_pos += static_cast<uint32_t>(n);
    return static_cast<int>(n);
}

int CMFile::Write(const void* src, size_t elemSize, size_t count) {
    if (!m_data) return 0;
    uint64_t n = ByteCount(elemSize, count);
    // Reaching the end exactly also sets the flag: with size 10 and position 6, writing 4 bytes
    // keeps the size, writing 6 makes it 12.
    if (m_pos + n >= m_size) {
        if (!Reserve(m_pos + n)) return 0;
        m_size = static_cast<uint32_t>(m_pos + n);
        m_end = true;
    }
    if (n) std::memcpy(m_data + m_pos, src, n);
    m_pos += static_cast<uint32_t>(n);
    return static_cast<int>(n);
}

int CMFile::Insert(const void* src, size_t elemSize, size_t count) {
    if (!m_data) return 0;
    uint64_t n = ByteCount(elemSize, count);
    // May free the old buffer, so src must not point into it.
    if (!Reserve(m_size + n)) return 0;
    // The tail has to move before src is copied over its old place, and the two ranges can
    // overlap.
    std::memmove(m_data + m_pos + n, m_data + m_pos, m_size - m_pos);
    if (n) std::memcpy(m_data + m_pos, src, n);
    m_size += static_cast<uint32_t>(n);
    m_pos += static_cast<uint32_t>(n);
    return static_cast<int>(n);
}

int CMFile::Delete(uint32_t count) {
    if (!m_data) return 0;
    // Comparing with what remains avoids a sum that could wrap for a huge count.
    uint32_t n = count >= m_size - m_pos ? m_size - m_pos : count;
    std::memmove(m_data + m_pos, m_data + m_pos + n, m_size - m_pos - n);
    m_size -= n;
    return static_cast<int>(n);
}

bool CMFile::Seek(int offset, int origin) {
    if (!m_data) return false;
    // An origin other than 0, 1 or 2 leaves the position where it is.
    int64_t target = m_pos;
    if (origin == 0) target = offset;
    else if (origin == 1) target = static_cast<int64_t>(m_pos) + offset;
    else if (origin == 2) target = static_cast<int64_t>(m_size) + offset;
    if (target < 0 || target > m_size) {
        target = m_size;
        m_end = true;
    }
    m_pos = static_cast<uint32_t>(target);
    return true;
}

bool CMFile::Save(const char* path) {
    if (!platform::ReplaceFile(path, m_data, m_size)) {
        Q7_Log("#¡No se ha podido abrir [%s] para grabar", path);
        return false;
    }
    return true;
}
