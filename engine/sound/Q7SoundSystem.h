#pragma once
// The engine's one front end to OpenAL: one device and context, two music
// channels, a fixed set of effect sources in two pools, the sound list, the
// timer pass that fades music and refills streams, and the sound lock that
// guards all of it.
#include <atomic>
#include <cstdint>

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/sound/Q7SoundEAX.h"
#include "engine/sound/Q7SoundList.h"
#include "engine/sound/Q7SourcePool.h"

class CQ7Sound;
class CQ7SndSource;

// How OpenDevice opens a device and what its context asks for; the default
// uses alcOpenDevice and no attributes. Tests install OpenAL's loopback
// device here. Null restores the default.
struct Q7SoundDeviceHooks {
    ALCdevice* (*openDevice)(const ALCchar* name);
    const ALCint* contextAttributes;
};

// Hooks that open OpenAL Soft's loopback device (16-bit stereo, 44.1 kHz),
// which mixes only when rendered: exact, clock-free output for tests and
// benchmarks. Null opener when the extension is missing.
const Q7SoundDeviceHooks* Q7Sound_LoopbackHooks();

class CQ7SoundSystem {
public:
    static constexpr uint32_t kLockThreshold = 0xFFFFF;
    static constexpr uint32_t kLockOff = 0xFFFFFF;

    CQ7SoundSystem();
    ~CQ7SoundSystem();
    CQ7SoundSystem(const CQ7SoundSystem&) = delete;
    CQ7SoundSystem& operator=(const CQ7SoundSystem&) = delete;

    // Opens the device (-1: default) and builds everything; needs 27
    // sources from the device. The window is not used.
    bool Init(void* window, uint32_t memoryMB, uint32_t requested, int deviceIndex);
    // Stops and frees everything in one fixed order, closes the device.
    // Must not be called while holding the sound lock.
    void Shutdown();
    const char* GetDeviceName(int index);
    int GetDeviceIndex(const char* name);
    bool OpenDevice(int index);
    uint32_t CountSources(uint32_t n);
    void Lock();
    void Unlock();

    CQ7Sound* LoadSound(const char* name, uint32_t flags);
    void ReleaseSound(CQ7Sound** holder);
    CQ7SndSource* PlaySound(CQ7Sound* sound, float gain, int32_t loop, float duckFactor);
    CQ7SndSource* GetSource(CQ7Sound* sound, int32_t loop);
    void StopSound(CQ7Sound* sound);
    // Cross-fades the held music in on the idle channel; it loops for ever.
    void PlayMusic(CQ7Sound** holder, int unused, float fadeTime);
    void StopMusic(int channel);
    void SetMusicVolume(float volume);
    void SetMasterVolume(float volume);
    void Mute();
    void Unmute();
    void DuckMusic(float factor, double duration);
    void StopAll();
    void Update(float time);
    // One timer pass; takes the lock itself.
    void TimerUpdate();
    void ReleaseAllSounds();

    void InitEAX4();
    void SetEAXDefValues();
    bool EAXSetProperty(const Q7Guid& propertySet, uint32_t property, void* data, uint32_t size);

    // The engine clock in seconds.
    static double Now();
    static void SetDeviceHooks(const Q7SoundDeviceHooks* hooks);

    ALCdevice* m_pDevice = nullptr;
    ALCcontext* m_pContext = nullptr;
    bool m_bDeviceListFetched = false;
    const ALCchar* m_pszDeviceList = nullptr;
    bool m_bEAXPresent = false;
    bool m_bEAXEmulated = false;
    bool m_bEAXReady = false;
    bool m_b3DVelocity = true;
    bool m_bInitialized = false;
    bool m_bSuspendedContext = false;
    float m_fWorldScale = 1.0f;
    CQ7SoundList m_SoundList;
    float m_fMasterVolume = 1.0f;
    float m_fEffectGroupGain = 1.0f;
    CQ7SndSource* m_pMusicChannels = nullptr;
    CQ7SndSource* m_pEffectSources = nullptr;
    uint32_t m_uNumEffectSources = 0;
    uint32_t m_uTimerId = 0;
    uint32_t m_uTimerPeriod = 0;
    double m_dCurrentTime = 0.0;
    std::atomic<uint32_t> m_uLockCount{0};
    int32_t m_iCurrentMusic = -1;
    float m_fMusicVolume = 1.0f;
    float m_fDuckFactor = 1.0f;
    double m_dDuckStart = 0.0;
    double m_dDuckDuration = 1.0;
    CQ7SourcePool m_WholePool;
    CQ7SourcePool m_StreamPool;
    double m_dLastMusicRefill = 0.0;
    double m_dLastEffectRefill = 0.0;
    float m_fLastUpdate = 0.0f;

private:
    void CloseDevice();
    bool BuildSources(uint32_t probed, uint32_t requested, uint32_t memoryMB);
    void StartTimer();
    void DestroySources();
    void UpdateDuck();
    void UpdateMusicChannel(int channel, bool refill);
    CQ7SndSource* FindBoundSource(CQ7Sound* sound, int32_t loop);
};

extern CQ7SoundSystem g_SoundSystem;

// Timer procedure: one locked pass of g_SoundSystem; the argument is unused.
void Q7Sound_TimerProc(void* user);

// Holds the sound lock for a scope.
class Q7SoundLock {
public:
    Q7SoundLock();
    ~Q7SoundLock();
    Q7SoundLock(const Q7SoundLock&) = delete;
    Q7SoundLock& operator=(const Q7SoundLock&) = delete;
};
