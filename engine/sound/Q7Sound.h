#pragma once
// One loaded sound file: its format and length, its whole PCM in one OpenAL
// buffer or the means to stream it, its loop points, and the effect sources
// bound to it.
#include <cstdint>

#include <AL/al.h>

#include "engine/sound/Q7WaveFormat.h"

class CQ7SndSource;
class CQ7BlkData;

class CQ7Sound {
public:
    enum : uint32_t { kStreamed = 0x1, kGroupGain = 0x10, kOwnDistances = 0x20, kOgg = 0x100 };

    CQ7Sound();
    ~CQ7Sound();
    CQ7Sound(const CQ7Sound&) = delete;
    CQ7Sound& operator=(const CQ7Sound&) = delete;

    // Reads the loose file. Ogg files are preloaded whole and streamed from
    // memory; wave files go whole into the buffer unless streamed is asked.
    // An unreadable file leaves a sound of size 0 that plays nothing.
    void InitSound(const char* name, uint32_t flags);
    void AddSource(CQ7SndSource* source);
    // Unbinds the source and closes its stream.
    void RemoveSource(CQ7SndSource* source);
    bool HasSource(const CQ7SndSource* source) const;
    void SetVolume(float gain);
    CQ7SndSource* GetIdleSource();
    bool IsPlaying();
    void Stop();

    bool IsStreamed() const { return (m_uFlags & kStreamed) != 0; }

    char* m_pszName = nullptr;
    uint32_t m_uFlags = 0;
    ALuint m_uBuffer = 0;
    Q7WaveFormat m_Format;
    uint32_t m_uSize = 0;
    float m_fDuration = 1.0f;
    float m_fRefDistance = 100.0f;
    float m_fMaxDistance = 1000.0f;
    Q7LoopInfo m_Loop;
    CQ7SndSource** m_ppSources = nullptr;
    uint32_t m_uSourceRoom = 0;
    uint32_t m_uNumSources = 0;
    CQ7BlkData* m_pBlock = nullptr;
    int32_t m_iRefCount = 0;
    CQ7Sound* m_pPrev = nullptr;
    CQ7Sound* m_pNext = nullptr;

private:
    bool LoadWhole(class CQ7WaveFile& reader, ALenum format);
};

// OpenAL format of a 1- or 2-channel record of 8 or 16 bits; 0 otherwise.
ALenum Q7Sound_ALFormat(const Q7WaveFormat& format);
