/*
 * Serves short-lived blocks by moving a pointer through one buffer, with the heap as fallback for
 * requests that do not fit or may not wrap.
 */
#include "engine/math/Q7Scratch.h"

#include <cstdlib>

const size_t g_ScratchSize = CQ7Scratch::kDefaultSize;
CQ7Scratch g_Scratch;

namespace {
const size_t kAlign = 32;
const size_t kReserve = 128;

uint8_t* AlignUp(uint8_t* p) {
    uintptr_t v = reinterpret_cast<uintptr_t>(p);
    return reinterpret_cast<uint8_t*>((v + kAlign - 1) & ~static_cast<uintptr_t>(kAlign - 1));
}
}  // namespace

CQ7Scratch::CQ7Scratch(size_t size) {
    m_start = static_cast<uint8_t*>(std::malloc(size));
    // After a failed malloc the size is 0, which sends each Alloc to the heap.
    m_size = m_start ? size : 0;
    m_current = m_start;
}

CQ7Scratch::~CQ7Scratch() {
    FreeHeapBlocks();
    std::free(m_start);
}

void CQ7Scratch::SetOffset(size_t offset) {
    m_current = m_start + (offset < m_size ? offset : m_size);
}

void* CQ7Scratch::Alloc(size_t n) {
    // The reserve covers the padding of up to 31 bytes that AlignUp adds, so an accepted block
    // ends inside the buffer. The first test also keeps the subtraction from wrapping.
    if (m_size <= kReserve || n >= m_size - kReserve) return HeapAlloc(n);
    size_t used = static_cast<size_t>(m_current - m_start);
    if (n + used >= m_size - kReserve) {
        if (m_scopes > 0) return HeapAlloc(n);
        FreeHeapBlocks();
        m_current = m_start;
    }
    uint8_t* result = AlignUp(m_current);
    m_current = result + n;
    return result;
}

void* CQ7Scratch::HeapAlloc(size_t n) {
    if (m_scopes == 0) FreeHeapBlocks();
    if (n > SIZE_MAX - 2 * kAlign) return nullptr;  // the rounding below would wrap
    // aligned_alloc wants a multiple of the alignment: 33 bytes become 64 + 32 = 96.
    void* p = std::aligned_alloc(kAlign, (n + kAlign - 1) / kAlign * kAlign + kAlign);
    if (p) m_heapBlocks.push_back(p);
    return p;
}

void CQ7Scratch::FreeHeapBlocks() {
    for (void* p : m_heapBlocks) std::free(p);
    m_heapBlocks.clear();
}

CQ7ScratchScope::~CQ7ScratchScope() {
    if (--m_arena.m_scopes == 0) m_arena.FreeHeapBlocks();
}
