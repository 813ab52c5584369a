/*
 * Plays music on two channels and does the periodic work of the sound system. PlayMusic only
 * records a fade's start and length and opens the stream; TimerUpdate then computes the gains from
 * the clock on each pass, so a late pass still lands on the right level. The same pass restores
 * ducked music and refills the streams. Update runs apart from the timer, on the caller's own
 * time, and commits deferred EAX changes.
 */
#include "engine/sound/Q7Sound.h"
#include "engine/sound/Q7SndSource.h"
#include "engine/sound/Q7SoundSystem.h"

namespace {

// Refill periods are compared with a microsecond of slack, so that passes
// exactly 0.1 s apart are not lost to rounding.
constexpr double kClockSlack = 1e-6;

}  // namespace

void CQ7SoundSystem::PlayMusic(CQ7Sound** holder, int, float fadeTime) {
    if (!m_bInitialized || !m_pMusicChannels || !holder || !*holder) return;
    CQ7Sound* sound = *holder;
    Q7SoundLock lock;
    if (m_iCurrentMusic >= 0) {
        const CQ7SndSource& current = m_pMusicChannels[m_iCurrentMusic];
        // Asking for the music that is already streaming changes nothing, so it does not restart.
        if (current.m_pSound == sound && current.m_bStreamActive) return;
    }
    const int old = m_iCurrentMusic;
    // Alternates between the channels: 0 leads to 1, while 1 or no current music (-1) leads to 0.
    const int next = old == 0 ? 1 : 0;
    CQ7SndSource& channel = m_pMusicChannels[next];
    // This channel may still be fading out from the previous switch.
    channel.Stop();
    channel.m_fFadeTarget = 1.0f;
    if (fadeTime == 0.0f) {
        channel.m_fFadeGain = 1.0f;
        channel.m_iFadeMode = CQ7SndSource::kFadeNone;
        if (old >= 0) {
            m_pMusicChannels[old].Stop();
            m_pMusicChannels[old].m_iFadeMode = CQ7SndSource::kFadeNone;
        }
    } else {
        // One start time serves both channels, which keeps the two fades in step. With a fade of 2
        // s and both targets at 1, after 0.5 s the new music is at 0.25 and the old at 0.75.
        const double now = Now();
        channel.m_iFadeMode = CQ7SndSource::kFadeIn;
        channel.m_dFadeStart = now;
        channel.m_dFadeDuration = fadeTime;
        channel.m_fFadeGain = 0.0f;
        if (old >= 0) {
            CQ7SndSource& out = m_pMusicChannels[old];
            out.m_iFadeMode = CQ7SndSource::kFadeOut;
            out.m_dFadeStart = now;
            out.m_dFadeDuration = fadeTime;
        }
    }
    // Falls back to -1 below if the stream does not open, so that ducking and the next PlayMusic
    // see no current music.
    m_iCurrentMusic = next;
    channel.m_iLoopMode = 0;
    // Music loops for ever: the stream is opened in loop mode 1.
    if (channel.OpenStream(sound, 1)) channel.PlayMusic();
    else m_iCurrentMusic = -1;
}

void CQ7SoundSystem::StopMusic(int channel) {
    if (!m_bInitialized || channel < 0 || channel > 1) return;
    Q7SoundLock lock;
    CQ7SndSource& source = m_pMusicChannels[channel];
    if (source.IsPlaying() || source.m_bStreamActive) source.Stop();
}

// Holds the lowered level until the last second of the duck, then raises it in a straight line.
// With factor 0.4 and duration 5, at 4.5 s the rise is 0.5 and the result 0.4 + 0.5 * 0.6 = 0.7.
// The stored factor stays at 0.4 throughout, since each step starts from it, and becomes 1 only
// when the time is over.
void CQ7SoundSystem::UpdateDuck() {
    if (m_iCurrentMusic < 0 || m_fDuckFactor == 1.0f) return;
    CQ7SndSource& channel = m_pMusicChannels[m_iCurrentMusic];
    const double t = m_dCurrentTime - m_dDuckStart;
    if (t / m_dDuckDuration > 1.0) {
        m_fDuckFactor = 1.0f;
        channel.UpdateGain();
    } else if (m_dDuckDuration - t < 1.0) {
        const double rise = 1.0 - (m_dDuckDuration - t);
        channel.UpdateGainWithDuck(static_cast<float>(m_fDuckFactor + rise * (1.0 - m_fDuckFactor)));
    }
}

void CQ7SoundSystem::UpdateMusicChannel(int i, bool refill) {
    CQ7SndSource& channel = m_pMusicChannels[i];
    if (channel.m_iFadeMode != CQ7SndSource::kFadeNone) {
        // The elapsed share of the fade, 1 or more when done. PlayMusic starts fades only for a
        // nonzero time, so its fades do not divide by zero.
        const double e = (m_dCurrentTime - channel.m_dFadeStart) / channel.m_dFadeDuration;
        if (channel.m_iFadeMode == CQ7SndSource::kFadeOut) {
            if (e >= 1.0) {
                channel.m_fFadeGain = 0.0f;
                channel.m_iFadeMode = CQ7SndSource::kFadeNone;
                channel.Stop();
            } else {
                channel.m_fFadeGain = static_cast<float>((1.0 - e) * channel.m_fFadeTarget);
            }
        } else if (e >= 1.0) {
            channel.m_fFadeGain = channel.m_fFadeTarget;
            channel.m_iFadeMode = CQ7SndSource::kFadeNone;
        } else {
            channel.m_fFadeGain = static_cast<float>(e * channel.m_fFadeTarget);
        }
        channel.UpdateGain();
    }
    if (refill && channel.m_bStreamActive && channel.m_pSound) channel.UpdateStream();
}

void CQ7SoundSystem::TimerUpdate() {
    // Taken before the flag is read, because Init sets it under this lock.
    Q7SoundLock lock;
    m_dCurrentTime = Now();
    if (!m_bInitialized || !m_pMusicChannels) return;
    UpdateDuck();
    // Decided once for both channels, so they refill in the same pass.
    const bool refillMusic = m_dCurrentTime - m_dLastMusicRefill >= 0.2 - kClockSlack;
    UpdateMusicChannel(0, refillMusic);
    UpdateMusicChannel(1, refillMusic);
    if (refillMusic) m_dLastMusicRefill = m_dCurrentTime;
    if (m_dCurrentTime - m_dLastEffectRefill >= 0.1 - kClockSlack) {
        // Only the stream pool needs refilling; sounds held whole in a buffer do not.
        for (uint32_t i = 0; i < m_StreamPool.m_uCount; ++i) {
            CQ7SndSource* source = m_StreamPool.m_ppEntries[i];
            if (source->m_bStreamActive) source->UpdateStream();
        }
        // Counts from this pass, not from when it was due, so a delay is not followed by a burst
        // of catch-up refills.
        m_dLastEffectRefill = m_dCurrentTime;
    }
}

void CQ7SoundSystem::Update(float time) {
    // Acts at most once per 10 ms of the caller's time; written as a negation, the test also turns
    // away NaN.
    if (!m_bInitialized || !(time > m_fLastUpdate + 0.01f)) return;
    m_fLastUpdate = time;
    Q7SoundLock lock;
    // A suspended context is resumed just long enough for the commit to go through, then suspended
    // again.
    if (m_bSuspendedContext) alcProcessContext(m_pContext);
    EAXSetProperty(kEAX40_Context, kEAXContext_CommitDeferred, nullptr, 0);
    if (m_bSuspendedContext) alcSuspendContext(m_pContext);
}
