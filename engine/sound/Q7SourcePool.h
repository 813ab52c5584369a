#pragma once
// An ordered set of effect sources, most recently used first.
#include <cstdint>

class CQ7SndSource;
class CQ7Sound;

class CQ7SourcePool {
public:
    ~CQ7SourcePool() { delete[] m_ppEntries; }

    // Holds the n consecutive sources from `first` in order; room for
    // `capacity` entries. False when memory runs out.
    bool Init(CQ7SndSource* first, uint32_t n, uint32_t capacity);
    void Free();
    void PushFront(CQ7SndSource* source);
    void PopFront();
    // Takes an idle source among the eight least recently used (never the
    // front entry), binds the sound to it when given and moves it to the
    // front. Null when none is idle or the bind fails.
    CQ7SndSource* Acquire(CQ7Sound* sound, int loop);

    CQ7SndSource** m_ppEntries = nullptr;
    uint32_t m_uCapacity = 0;
    uint32_t m_uCount = 0;
};
