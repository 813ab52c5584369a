/*
 * Hands out effect sources and applies volumes on top of OpenAL. A play request first looks for an
 * idle source the sound already has, then for one in the pool of its kind, then for one borrowed
 * from the other pool. The public calls check that the system is initialized or the sound is
 * given, then hold Q7SoundLock while they touch shared sources. PlaySound takes that lock again
 * through GetSource and DuckMusic, so it relies on the lock nesting on one thread.
 */
#include <cmath>

#include "engine/sound/Q7Sound.h"
#include "engine/sound/Q7SndSource.h"
#include "engine/sound/Q7SoundSystem.h"

namespace {

// NaN counts as full volume, because it would pass both comparisons and reach OpenAL unchanged:
// 1.7 gives 1, -0.2 gives 0.
float ClampVolume(float v) {
    if (std::isnan(v) || v >= 1.0f) return 1.0f;
    return v < 0.0f ? 0.0f : v;
}

}  // namespace

CQ7Sound* CQ7SoundSystem::LoadSound(const char* name, uint32_t flags) {
    if (!m_bInitialized) return nullptr;
    Q7SoundLock lock;
    return m_SoundList.LoadSound(name, flags);
}

void CQ7SoundSystem::ReleaseSound(CQ7Sound** holder) {
    if (!m_bInitialized) return;
    Q7SoundLock lock;
    m_SoundList.ReleaseSound(holder);
}

CQ7SndSource* CQ7SoundSystem::GetSource(CQ7Sound* sound, int32_t loop) {
    if (!m_bInitialized || !sound) return nullptr;
    Q7SoundLock lock;
    if (CQ7SndSource* idle = sound->GetIdleSource()) {
        // A streamed sound has to be bound again before its idle source can play; a whole sound
        // reuses the source as it is.
        if (sound->IsStreamed() && !idle->SetSound(sound, loop)) return nullptr;
        return idle;
    }
    CQ7SourcePool& own = sound->IsStreamed() ? m_StreamPool : m_WholePool;
    CQ7SourcePool& other = sound->IsStreamed() ? m_WholePool : m_StreamPool;
    CQ7SndSource* source = own.Acquire(sound, loop);
    if (!source) {
        source = other.Acquire(sound, loop);
        if (!source) return nullptr;
        // Acquire has just moved the source to the front of the other pool, so PopFront removes
        // exactly this one before it changes pools.
        other.PopFront();
        own.PushFront(source);
    }
    source->ResetParams();
    return source;
}

CQ7SndSource* CQ7SoundSystem::PlaySound(CQ7Sound* sound, float gain, int32_t loop, float duckFactor) {
    if (!m_bInitialized || !sound) return nullptr;
    Q7SoundLock lock;
    CQ7SndSource* source = GetSource(sound, loop);
    if (!source) return nullptr;
    source->ResetParams();
    source->m_fGain = gain;
    source->Play(loop);
    // Only a whole sound played once lowers the music, for its own duration plus 1. A factor of 1
    // makes DuckMusic return at once.
    if (!sound->IsStreamed() && loop == 0) DuckMusic(duckFactor, sound->m_fDuration + 1.0);
    return source;
}

void CQ7SoundSystem::StopSound(CQ7Sound* sound) {
    if (!sound) return;
    Q7SoundLock lock;
    auto stop = [sound](CQ7SndSource& source) {
        if (source.m_pSound != sound) return;
        source.Stop();
        // A source registered with the sound is detached from it; one that is not has its stream
        // closed instead.
        if (sound->HasSource(&source)) sound->RemoveSource(&source);
        else source.CloseStream();
    };
    if (m_pMusicChannels) {
        stop(m_pMusicChannels[0]);
        stop(m_pMusicChannels[1]);
    }
    for (uint32_t i = 0; i < m_uNumEffectSources; ++i) stop(m_pEffectSources[i]);
}

void CQ7SoundSystem::SetMasterVolume(float volume) {
    // Stored before the check, so a volume set before initialization is kept and Unmute can apply
    // it.
    m_fMasterVolume = ClampVolume(volume);
    if (!m_bInitialized) return;
    Q7SoundLock lock;
    alListenerf(AL_GAIN, m_fMasterVolume);
}

void CQ7SoundSystem::SetMusicVolume(float volume) {
    if (!m_bInitialized) return;
    Q7SoundLock lock;
    m_fMusicVolume = ClampVolume(volume);
    if (m_iCurrentMusic >= 0) m_pMusicChannels[m_iCurrentMusic].UpdateGain();
}

void CQ7SoundSystem::Mute() {
    if (!m_bInitialized) return;
    Q7SoundLock lock;
    alListenerf(AL_GAIN, 0.0f);
}

void CQ7SoundSystem::Unmute() {
    if (!m_bInitialized) return;
    Q7SoundLock lock;
    alListenerf(AL_GAIN, m_fMasterVolume);
}

void CQ7SoundSystem::DuckMusic(float factor, double duration) {
    if (!m_bInitialized || factor == 1.0f || m_iCurrentMusic < 0) return;
    Q7SoundLock lock;
    m_dDuckStart = Now();
    m_dDuckDuration = duration;
    m_fDuckFactor = factor;
    m_pMusicChannels[m_iCurrentMusic].UpdateGain();
}

void CQ7SoundSystem::StopAll() {
    if (!m_bInitialized) return;
    Q7SoundLock lock;
    m_pMusicChannels[0].Stop();
    m_pMusicChannels[1].Stop();
    for (uint32_t i = 0; i < m_uNumEffectSources; ++i) m_pEffectSources[i].Stop();
    if (m_bSuspendedContext) alcProcessContext(m_pContext);
}
