/*
 * Controls one OpenAL source: its creation, its parameters, the sound attached to it, and starting
 * and stopping. SetSound detaches the previous sound, then binds the new sound's buffer or opens a
 * stream; Play starts the source afterwards. A source name of 0 means that creation failed, and
 * the parameter setters and play calls then do nothing. Positions, velocities and distances are
 * stored in the caller's units and multiplied by the world scale only when passed to OpenAL.
 * Methods holding the sound lock call others that take it again, so the lock has to be re-entrant.
 */
#include "engine/sound/Q7SndSource.h"

#include "engine/app/Q7Log.h"
#include "engine/sound/Q7MemOgg.h"
#include "engine/sound/Q7Sound.h"
#include "engine/sound/Q7SoundSystem.h"

CQ7SndSource::CQ7SndSource() {
    // Clears any older error, so that the check below sees only the result of alGenBuffers.
    alGetError();
    alGenBuffers(kNumBuffers, m_auBuffers);
    if (alGetError() != AL_NO_ERROR) {
        for (ALuint& b : m_auBuffers) b = 0;
    }
    alGenSources(1, &m_uSource);
    if (alGetError() != AL_NO_ERROR) m_uSource = 0;
}

CQ7SndSource::~CQ7SndSource() {
    // Without an initialised sound system no OpenAL call is made and only the block reader is
    // freed.
    if (!g_SoundSystem.m_bInitialized) {
        Q7_Log("~CQ7SndSource !Initialized");
        delete m_pBlockReader;
        return;
    }
    Q7SoundLock lock;
    Stop();
    if (m_pSound) m_pSound->RemoveSource(this);
    delete m_pBlockReader;
    m_pBlockReader = nullptr;
    if (m_uSource) {
        // OpenAL refuses to delete a buffer that is still attached to a source, so the source lets
        // go of its buffers first.
        alSourcei(m_uSource, AL_BUFFER, 0);
        alDeleteSources(1, &m_uSource);
    }
    alDeleteBuffers(kNumBuffers, m_auBuffers);
}

void CQ7SndSource::ResetParams() {
    for (int i = 0; i < 3; ++i) m_afPosition[i] = m_afVelocity[i] = 0.0f;
    m_fPitch = m_fGain = m_fRefDistance = m_fMaxDistance = 1.0f;
}

void CQ7SndSource::ReleaseBuffers() {
    bool any = false;
    for (bool& q : m_abQueued) {
        any = any || q;
        q = false;
    }
    // Setting buffer 0 empties the whole queue at once. OpenAL accepts this only while the source
    // is neither playing nor paused.
    if (any && m_uSource) alSourcei(m_uSource, AL_BUFFER, 0);
}

void CQ7SndSource::SetLoop(int32_t mode, const Q7LoopInfo& loop) {
    m_iLoopMode = mode;
    m_uLoopStart = loop.start;
    m_uLoopEnd = loop.end;
    m_uLoopCount = loop.count;
    // Mode -3 gives 3 loop-backs, so the section is heard 4 times. The 64-bit negation also holds
    // for the lowest int32_t value.
    if (mode < 0) m_uLoopCount = static_cast<uint32_t>(-static_cast<int64_t>(mode));
    // In mode 1 the count is not decremented while streaming; it only has to differ from 0.
    if (mode == 1) m_uLoopCount = 1;
    if (!m_pBlockReader && m_File.IsOpen() && m_File.Kind() == CQ7WaveFile::kRiff) {
        const uint32_t size = m_File.GetSize();
        // With 1000 bytes of data, a loop from 100 to 5000 becomes 100 to 1000, and one from 500
        // to 300 becomes 0 to 1000.
        if (m_uLoopEnd > size) m_uLoopEnd = size;
        if (m_uLoopEnd <= m_uLoopStart) {
            m_uLoopStart = 0;
            m_uLoopEnd = size;
        }
    }
}

// Leaves m_pSound and the block reader in place, unlike CloseStream. The source stops before its
// buffers are released, because OpenAL would refuse to detach them during playback.
void CQ7SndSource::Stop() {
    Q7SoundLock lock;
    if (m_bStreamActive) {
        m_File.Close();
        m_bStreamActive = false;
    }
    if (m_uSource) alSourceStop(m_uSource);
    ReleaseBuffers();
}

bool CQ7SndSource::IsPlaying() {
    if (!m_uSource) return false;
    Q7SoundLock lock;
    ALint state = AL_STOPPED;
    alGetSourcei(m_uSource, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void CQ7SndSource::SetPitch(float pitch) {
    if (!m_uSource) return;
    Q7SoundLock lock;
    m_fPitch = pitch;
    alSourcef(m_uSource, AL_PITCH, pitch);
}

void CQ7SndSource::SetGain(float gain) {
    if (!m_uSource) return;
    Q7SoundLock lock;
    m_fGain = gain;
    alSourcef(m_uSource, AL_GAIN, gain);
}

void CQ7SndSource::SetPosition(float x, float y, float z) {
    if (!m_uSource) return;
    Q7SoundLock lock;
    const float s = g_SoundSystem.m_fWorldScale;
    m_afPosition[0] = x;
    m_afPosition[1] = y;
    m_afPosition[2] = z;
    alSource3f(m_uSource, AL_POSITION, s * x, s * y, s * z);
}

void CQ7SndSource::SetVelocity(float x, float y, float z) {
    if (!m_uSource || !g_SoundSystem.m_b3DVelocity) return;
    Q7SoundLock lock;
    const float s = g_SoundSystem.m_fWorldScale;
    m_afVelocity[0] = x;
    m_afVelocity[1] = y;
    m_afVelocity[2] = z;
    alSource3f(m_uSource, AL_VELOCITY, s * x, s * y, s * z);
}

void CQ7SndSource::SetDistances(float reference, float maximum) {
    if (!m_uSource) return;
    Q7SoundLock lock;
    const float s = g_SoundSystem.m_fWorldScale;
    m_fRefDistance = reference;
    m_fMaxDistance = maximum;
    alSourcef(m_uSource, AL_REFERENCE_DISTANCE, s * reference);
    alSourcef(m_uSource, AL_MAX_DISTANCE, s * maximum);
}

void CQ7SndSource::UpdateGain() { UpdateGainWithDuck(g_SoundSystem.m_fDuckFactor); }

// The product goes straight to OpenAL, so m_fGain keeps its own value. A duck of 0.5, a fade of
// 0.5 and a volume of 0.8 give 0.2.
void CQ7SndSource::UpdateGainWithDuck(float duck) {
    if (!m_uSource) return;
    Q7SoundLock lock;
    alSourcef(m_uSource, AL_GAIN, duck * m_fFadeGain * g_SoundSystem.m_fMusicVolume);
}

// The sound must not be null. False means that its stream could not be opened, which leaves the
// source without a sound.
bool CQ7SndSource::SetSound(CQ7Sound* sound, int32_t loop) {
    Q7SoundLock lock;
    if (m_pSound) {
        m_bStreamActive = false;
        ReleaseBuffers();
        CQ7Sound* old = m_pSound;
        if (old->HasSource(this)) old->RemoveSource(this);
        else CloseStream();
        if (m_uSource) alSourcei(m_uSource, AL_BUFFER, 0);
        m_pSound = nullptr;
    }
    if (sound->IsStreamed()) {
        if (!OpenStream(sound, loop)) {
            m_pSound = nullptr;
            return false;
        }
    } else if (m_uSource) {
        alSourcei(m_uSource, AL_BUFFER, static_cast<ALint>(sound->m_uBuffer));
    }
    // Registered only after a stream has opened, so a failed one leaves no entry for this source
    // in the sound.
    sound->AddSource(this);
    m_pSound = sound;
    if (sound->m_uFlags & CQ7Sound::kOwnDistances) {
        SetDistances(sound->m_fRefDistance, sound->m_fMaxDistance);
    }
    return true;
}

void CQ7SndSource::CloseStream() {
    m_bStreamActive = false;
    delete m_pBlockReader;
    m_pBlockReader = nullptr;
    m_File.Close();
    m_pSound = nullptr;
    ReleaseBuffers();
    if (m_uSource) alSourcei(m_uSource, AL_BUFFER, 0);
}

void CQ7SndSource::Play(int32_t loop) {
    if (!m_uSource) return;
    Q7SoundLock lock;
    CQ7SoundSystem& sys = g_SoundSystem;
    bool streaming = true;
    // A streamed sound got its loop when its stream was opened for this
    // play; setting it again would re-arm loops the first buffers used, and
    // clearing the end would play a short stream a second time.
    if (m_pSound && !m_pSound->IsStreamed()) {
        m_iLoopMode = loop != 0 ? 1 : 0;
        streaming = false;
    } else if (!m_pSound) {
        m_iLoopMode = 0;
        m_bEndReached = false;
    }
    SetGain(sys.m_fEffectGroupGain * m_fGain);
    // Position 0 together with AL_SOURCE_RELATIVE puts the source at the listener, so the sound is
    // neither panned nor weakened by distance.
    SetPosition(0, 0, 0);
    SetDistances(1.0f, 1.0f);
    alSourcei(m_uSource, AL_SOURCE_RELATIVE, AL_TRUE);
    SetPitch(1.0f);
    SetVelocity(0, 0, 0);
    if (sys.m_bEAXReady) {
        int32_t obstruction = 0;
        SetEAXProperty(kEAXSource_Obstruction, &obstruction, sizeof obstruction);
    }
    int32_t room = -10000;
    SetEAXProperty(kEAXSource_Room, &room, sizeof room);
    SetEffectSlots(-1, -1);
    SetDopplerFactor(0.0f);
    // OpenAL may loop only a sound held whole in one buffer. A looping source does not mark its
    // queued buffers as processed, so a stream could not be refilled.
    alSourcei(m_uSource, AL_LOOPING, !streaming && loop != 0 ? AL_TRUE : AL_FALSE);
    if (streaming) m_bStreamActive = true;
    alSourcePlay(m_uSource);
}

void CQ7SndSource::PlayMusic() {
    if (!m_uSource) return;
    Q7SoundLock lock;
    UpdateGain();
    SetPitch(1.0f);
    SetPosition(0, 0, 0);
    alSourcei(m_uSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(m_uSource, AL_LOOPING, AL_FALSE);
    SetDistances(1.0f, 1.0f);
    alSourcePlay(m_uSource);
    m_bStreamActive = true;
    // Keeps FillBlock from counting loop-backs down, so a non-zero m_uLoopCount repeats the music
    // without end; a count of 0 still ends it.
    m_iLoopMode = 1;
}
