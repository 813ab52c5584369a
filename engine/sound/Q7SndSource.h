#pragma once
// One OpenAL source with four streaming buffers: plays a whole sound (the
// sound's own buffer) or streams one from a wave file, an Ogg file or a
// preloaded Ogg block. Public operations take the sound lock; the stream
// functions rely on their caller's hold.
#include <cstdint>

#include <AL/al.h>

#include "engine/sound/Q7SoundEAX.h"
#include "engine/sound/Q7WaveFile.h"

class CQ7Sound;
class CQ7MemOgg;

class CQ7SndSource {
public:
    static constexpr uint32_t kStreamBlock = 44096;
    static constexpr int kNumBuffers = 4;
    // Loop-backs per block at most: a loop of a few samples fills short
    // blocks instead of holding the lock for seconds.
    static constexpr int kMaxLoopsPerBlock = 16;
    enum FadeMode : int32_t { kFadeNone = 0, kFadeOut = 1, kFadeIn = 2 };

    CQ7SndSource();
    ~CQ7SndSource();
    CQ7SndSource(const CQ7SndSource&) = delete;
    CQ7SndSource& operator=(const CQ7SndSource&) = delete;

    void ResetParams();
    void ReleaseBuffers();
    // Mode 1 loops for ever; -n plays the loop n + 1 times; others use the
    // record's count of loop-backs. On a wave stream the loop end is clamped
    // to the data and must lie after the start, else the whole data loops;
    // after the last loop-back the data plays on past the loop end.
    void SetLoop(int32_t mode, const Q7LoopInfo& loop);
    void Stop();
    bool IsPlaying();
    void SetPitch(float pitch);
    void SetGain(float gain);
    void SetPosition(float x, float y, float z);
    void SetVelocity(float x, float y, float z);
    void SetDistances(float reference, float maximum);
    // Music channels: duck factor x fade gain x music volume.
    void UpdateGain();
    void UpdateGainWithDuck(float duck);
    bool SetSound(CQ7Sound* sound, int32_t loop);
    bool OpenStream(CQ7Sound* sound, int32_t loop);
    bool FillStreamData(ALuint buffer);
    // Decodes up to `size` bytes of the stream into `block` following the
    // loop rules; returns the bytes filled. Never spins: a read that
    // delivers nothing ends the stream.
    uint32_t FillBlock(uint8_t* block, uint32_t size);
    void UpdateStream();
    void CloseStream();
    void Play(int32_t loop);
    void PlayMusic();
    void SetEAXProperty(uint32_t property, const void* data, uint32_t size);
    void SetEffectSlots(int a, int b);
    void SetDopplerFactor(float factor);

    ALuint m_uSource = 0;
    float m_afPosition[3] = {0, 0, 0};
    float m_afVelocity[3] = {0, 0, 0};
    float m_fPitch = 1.0f;
    float m_fGain = 1.0f;
    float m_fRefDistance = 1.0f;
    float m_fMaxDistance = 1.0f;
    ALuint m_auBuffers[kNumBuffers] = {0, 0, 0, 0};
    bool m_abQueued[kNumBuffers] = {false, false, false, false};
    ALenum m_eFormat = AL_FORMAT_STEREO16;
    uint32_t m_uRate = 44100;
    CQ7Sound* m_pSound = nullptr;
    CQ7WaveFile m_File;
    CQ7MemOgg* m_pBlockReader = nullptr;
    bool m_bStreamActive = false;
    bool m_bEndReached = false;
    int32_t m_iLoopMode = 0;
    uint32_t m_uLoopStart = 0;
    uint32_t m_uLoopEnd = 0;
    uint32_t m_uLoopCount = 0;
    int32_t m_iFadeMode = kFadeNone;
    float m_fFadeGain = 1.0f;
    float m_fFadeTarget = 1.0f;
    double m_dFadeStart = 0.0;
    double m_dFadeDuration = 1.0;
    Q7Guid m_aEffectSlots[2] = {};

private:
    uint32_t ReadStream(uint8_t* dest, uint32_t wanted);
    uint32_t FillLoopSection(uint8_t* block, uint32_t size, bool* stalled);
    void RewindStream();
    void CloseReader();
    void FinishStream();
    void UnqueueProcessed();
    void RefillBuffers();
};
