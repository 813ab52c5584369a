/*
 * Keeps source pointers in an array ordered from most to least recently used. Init fills it,
 * Acquire searches from the back and moves its choice to the front, and PushFront and PopFront let
 * the sound system move a source between pools. The pool owns the array but not the sources.
 */
#include "engine/sound/Q7SourcePool.h"

#include <new>

#include "engine/sound/Q7SndSource.h"

bool CQ7SourcePool::Init(CQ7SndSource* first, uint32_t n, uint32_t capacity) {
    Free();
    if (n > capacity) n = capacity;
    if (capacity > 0) {
        m_ppEntries = new (std::nothrow) CQ7SndSource*[capacity]();
        if (!m_ppEntries) return false;
    }
    m_uCapacity = capacity;
    for (uint32_t i = 0; i < n; ++i) m_ppEntries[i] = first + i;
    m_uCount = n;
    return true;
}

void CQ7SourcePool::Free() {
    delete[] m_ppEntries;
    m_ppEntries = nullptr;
    m_uCapacity = m_uCount = 0;
}

void CQ7SourcePool::PushFront(CQ7SndSource* source) {
    if (m_uCount >= m_uCapacity) return;
    for (uint32_t i = m_uCount; i > 0; --i) m_ppEntries[i] = m_ppEntries[i - 1];
    m_ppEntries[0] = source;
    ++m_uCount;
}

void CQ7SourcePool::PopFront() {
    if (m_uCount == 0) return;
    for (uint32_t i = 1; i < m_uCount; ++i) m_ppEntries[i - 1] = m_ppEntries[i];
    m_ppEntries[--m_uCount] = nullptr;
}

CQ7SndSource* CQ7SourcePool::Acquire(CQ7Sound* sound, int loop) {
    // With 20 entries lowest is 11 and the loop visits 19 down to 12. With 5 entries it visits 4
    // down to 1, so a pool of one never yields a source.
    const uint32_t lowest = m_uCount > 9 ? m_uCount - 9 : 0;
    for (uint32_t i = m_uCount; i > lowest + 1;) {
        --i;
        CQ7SndSource* source = m_ppEntries[i];
        if (source->IsPlaying() || source->m_bStreamActive) continue;
        // A failed bind ends the search before the order has been changed.
        if (sound && !source->SetSound(sound, loop)) return nullptr;
        for (uint32_t j = i; j > 0; --j) m_ppEntries[j] = m_ppEntries[j - 1];
        m_ppEntries[0] = source;
        return source;
    }
    return nullptr;
}
