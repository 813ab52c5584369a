/*
 * Opens and closes the OpenAL device, builds the sources, runs the timer and provides the sound
 * lock. Init opens a device, probes how many sources it grants, builds the real ones, sets up EAX,
 * starts the timer and only then raises m_bInitialized. Shutdown takes this apart in an order
 * where each step still finds what it depends on. The lock is a recursive mutex behind a counter,
 * which Shutdown sets so high that later locking skips the mutex.
 */
#include "engine/sound/Q7SoundSystem.h"

#include <AL/alext.h>
#include <mutex>
#include <new>
#include <strings.h>

#include "engine/sound/Q7BlkData.h"
#include "engine/app/Q7Clock.h"
#include "engine/app/Q7Log.h"
#include "engine/sound/Q7SndSource.h"
#include "engine/sound/VLMMusic.h"
#include "engine/sound/VLMSound.h"
#include "platform/timer.h"

namespace {

// The lock's mutex is never destroyed, so sources and sounds destroyed late
// in the program's exit can still take it.
std::recursive_mutex& SoundMutex() {
    // Recursive because locked methods call each other: SetEAXDefValues holds the lock while
    // EAXSetProperty takes it again.
    static std::recursive_mutex* mutex = new std::recursive_mutex;
    return *mutex;
}

ALCdevice* OpenByName(const ALCchar* name) { return alcOpenDevice(name); }

const Q7SoundDeviceHooks kDefaultHooks = {OpenByName, nullptr};
Q7SoundDeviceHooks g_deviceHooks = kDefaultHooks;

const ALCint kLoopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                      ALC_SHORT_SOFT, ALC_FREQUENCY, 44100, 0};

// The name is ignored. The opener is an extension function, so it is fetched at run time, and a
// null result makes OpenDevice fail.
ALCdevice* OpenLoopback(const ALCchar*) {
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    return open ? open(nullptr) : nullptr;
}

// Upper limit on effect sources by memory size. Each bound belongs to the next step: 149 gives 28,
// 150 gives 40.
uint32_t MemoryCap(uint32_t memoryMB) {
    if (memoryMB < 150) return 28;
    if (memoryMB < 220) return 40;
    if (memoryMB < 270) return 80;
    return 128;
}

}  // namespace

Q7SoundLock::Q7SoundLock() { g_SoundSystem.Lock(); }
Q7SoundLock::~Q7SoundLock() { g_SoundSystem.Unlock(); }

void Q7Sound_TimerProc(void*) { g_SoundSystem.TimerUpdate(); }

CQ7SoundSystem::CQ7SoundSystem() = default;

CQ7SoundSystem::~CQ7SoundSystem() {
    if (m_bInitialized) Shutdown();
    // Runs before the members are destroyed, so the list's own destructor finds it empty and does
    // not call back into a half-destroyed system.
    ReleaseAllSounds();
}

double CQ7SoundSystem::Now() { return Q7Clock_GetTime(); }

const Q7SoundDeviceHooks* Q7Sound_LoopbackHooks() {
    static const Q7SoundDeviceHooks hooks = {OpenLoopback, kLoopbackAttributes};
    return &hooks;
}

// Copies the hooks; they matter only when OpenDevice runs, so install them before Init.
void CQ7SoundSystem::SetDeviceHooks(const Q7SoundDeviceHooks* hooks) {
    g_deviceHooks = hooks ? *hooks : kDefaultHooks;
}

void CQ7SoundSystem::Lock() {
    // From the threshold upwards only the counter moves. After Shutdown stores 0xFFFFFF, a Lock
    // raises it to 0x1000000 and its Unlock brings it back, neither touching the mutex. Storing
    // that value while a lock is held would leave the mutex locked, because the matching Unlock
    // would skip it.
    if (m_uLockCount.load() < kLockThreshold) SoundMutex().lock();
    ++m_uLockCount;
}

void CQ7SoundSystem::Unlock() {
    if (--m_uLockCount < kLockThreshold) SoundMutex().unlock();
}

// Index -1 gives the default device's name. The list is fetched once and reused, and the returned
// pointers point into OpenAL's own string.
const char* CQ7SoundSystem::GetDeviceName(int index) {
    if (index == -1) return alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    if (!m_bDeviceListFetched) {
        if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT") != ALC_TRUE) return nullptr;
        m_pszDeviceList = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
        m_bDeviceListFetched = true;
    }
    const char* name = m_pszDeviceList;
    if (!name || index < 0) return nullptr;
    // Names are separated by a zero and the list ends with an empty name. For "A", "B", end, index
    // 1 skips "A" and its zero and returns "B"; index 2 meets the empty name and gives null.
    for (int i = 0; *name; ++i) {
        if (i == index) return name;
        while (*name) ++name;
        ++name;
    }
    return nullptr;
}

// Returns -1 for a null or unknown name, which OpenDevice takes as the default device.
int CQ7SoundSystem::GetDeviceIndex(const char* name) {
    if (!name) return -1;
    for (int i = 0;; ++i) {
        const char* candidate = GetDeviceName(i);
        if (!candidate) return -1;
        if (strcasecmp(candidate, name) == 0) return i;
    }
}

bool CQ7SoundSystem::OpenDevice(int index) {
    for (int i = 0; GetDeviceName(i); ++i) {
    }
    const char* name = index == -1 ? nullptr : GetDeviceName(index);
    if (index != -1 && !name) return false;
    m_pDevice = g_deviceHooks.openDevice(name);
    if (!m_pDevice) return false;
    m_pContext = alcCreateContext(m_pDevice, g_deviceHooks.contextAttributes);
    if (!m_pContext) {
        alcCloseDevice(m_pDevice);
        m_pDevice = nullptr;
        return false;
    }
    // Clears any older error so that the check below concerns only alcMakeContextCurrent.
    alcGetError(m_pDevice);
    alcMakeContextCurrent(m_pContext);
    if (alcGetError(m_pDevice) != ALC_NO_ERROR) {
        alcDestroyContext(m_pContext);
        alcCloseDevice(m_pDevice);
        m_pContext = nullptr;
        m_pDevice = nullptr;
        return true;
    }
    alGetError();
    return true;
}

// Creates sources one by one until OpenAL refuses or the limit is reached, then deletes them all
// so that the real ones can be built. The name array caps the answer at 128, whatever n is.
uint32_t CQ7SoundSystem::CountSources(uint32_t n) {
    ALuint names[128];
    const uint32_t limit = n < 128 ? n : 128;
    uint32_t count = 0;
    alGetError();
    while (count < limit) {
        alGenSources(1, &names[count]);
        if (alGetError() != AL_NO_ERROR) break;
        ++count;
    }
    if (count > 0) alDeleteSources(static_cast<ALsizei>(count), names);
    return count;
}

void CQ7SoundSystem::CloseDevice() {
    if (m_pContext) {
        // A context should not be current when destroyed, and a device cannot be closed while it
        // still has one.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_pContext);
    }
    if (m_pDevice) alcCloseDevice(m_pDevice);
    m_pContext = nullptr;
    m_pDevice = nullptr;
}

bool CQ7SoundSystem::Init(void*, uint32_t memoryMB, uint32_t requested, int deviceIndex) {
    m_bInitialized = false;
    if (requested < 25) requested = 25;
    if (!OpenDevice(deviceIndex)) return false;
    const uint32_t probed = CountSources(requested);
    if (probed < 27) {
        CloseDevice();
        return false;
    }
    // An earlier Shutdown left the count at kLockOff; zero makes the lock use its mutex again.
    m_uLockCount = 0;
    m_iCurrentMusic = -1;
    m_fDuckFactor = 1.0f;
    m_dDuckStart = 0.0;
    m_dDuckDuration = 1.0;
    m_dLastMusicRefill = m_dLastEffectRefill = 0.0;
    m_fLastUpdate = 0.0f;
    if (!BuildSources(probed, requested, memoryMB)) {
        DestroySources();
        CloseDevice();
        return false;
    }
    InitEAX4();
    // Passes that fire before the flag is set return early in TimerUpdate.
    StartTimer();
    Q7SoundLock lock;  // the timer thread reads the flag under the lock
    m_bInitialized = true;
    return true;
}

bool CQ7SoundSystem::BuildSources(uint32_t probed, uint32_t requested, uint32_t memoryMB) {
    m_pMusicChannels = new (std::nothrow) CQ7SndSource[2];
    // Two probed sources are set aside for the music channels. With 64 probed, 64 requested and
    // 200 MB, 62 remain and the memory cap cuts them to 40.
    uint32_t count = probed - 2 < requested ? probed - 2 : requested;
    const uint32_t cap = MemoryCap(memoryMB);
    if (count > cap) count = cap;
    m_pEffectSources = new (std::nothrow) CQ7SndSource[count];
    // Whatever was allocated stays in the members, and Init frees it through DestroySources.
    if (!m_pMusicChannels || !m_pEffectSources) return false;
    m_uNumEffectSources = count;
    return m_WholePool.Init(m_pEffectSources, count, count) &&
           m_StreamPool.Init(m_pEffectSources, 0, count);
}

void CQ7SoundSystem::StartTimer() {
    platform::TimerCaps caps;
    if (!platform::GetTimerCaps(&caps)) return;
    // Aims at 10 ms within the platform's range: a minimum of 16 gives 16, a maximum of 5 gives 5.
    uint32_t period = caps.periodMaxMs < 10 ? caps.periodMaxMs : 10;
    if (period < caps.periodMinMs) period = caps.periodMinMs;
    m_uTimerPeriod = period;
    m_uTimerId = platform::StartPeriodicTimer(period, Q7Sound_TimerProc, this);
}

void CQ7SoundSystem::DestroySources() {
    // The pools were set up over the effect source array, so they go before it.
    m_WholePool.Free();
    m_StreamPool.Free();
    delete[] m_pMusicChannels;
    delete[] m_pEffectSources;
    m_pMusicChannels = nullptr;
    m_pEffectSources = nullptr;
    m_uNumEffectSources = 0;
}

void CQ7SoundSystem::Shutdown() {
    StopAll();
    // The timer stops before anything is freed, so that no later pass works on released sounds or
    // sources.
    if (m_uTimerId) platform::StopPeriodicTimer(m_uTimerId);
    m_uTimerId = 0;
    m_uTimerPeriod = 0;
    g_Music.Release();
    g_Sounds.ReleaseAll();
    // Sounds go while the sources and the context still exist, because releasing one stops its
    // sources and deletes its buffer. The blocks follow later, since a sound's destructor hands
    // back its preload.
    m_SoundList.ReleaseAll();
    m_uLockCount = kLockOff;
    if (m_bSuspendedContext && m_pContext) alcProcessContext(m_pContext);
    DestroySources();
    g_BlkDataList.ReleaseAll();
    CloseDevice();
    m_iCurrentMusic = -1;
    m_bEAXReady = m_bEAXPresent = m_bEAXEmulated = false;
    // Cleared last, because ~CQ7Sound deletes its buffer only while this is set.
    m_bInitialized = false;
}

void CQ7SoundSystem::ReleaseAllSounds() {
    Q7SoundLock lock;
    m_SoundList.ReleaseAll();
}
