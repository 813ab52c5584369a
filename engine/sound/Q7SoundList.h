#pragma once
// The loaded sounds, in load order, shared by file name (case ignored) with
// a reference count. Main thread only, under the sound lock.
#include <cstdint>

class CQ7Sound;

class CQ7SoundList {
public:
    ~CQ7SoundList() { ReleaseAll(); }

    CQ7Sound* Find(const char* name) const;
    bool Contains(const CQ7Sound* sound) const;
    // Finds the sound (one more reference, flags ignored) or loads a new one,
    // which is returned even when its file could not be read. Null only when
    // memory runs out.
    CQ7Sound* LoadSound(const char* name, uint32_t flags);
    // Drops one reference; the last one stops the sound's sources, destroys
    // it and nulls the holder.
    void ReleaseSound(CQ7Sound** holder);
    void ReleaseAll();

    CQ7Sound* m_pFirst = nullptr;
    CQ7Sound* m_pLast = nullptr;

private:
    void Unlink(CQ7Sound* sound);
};
