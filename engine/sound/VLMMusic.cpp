/*
 * Holds a single streamed sound and passes it to the sound system as the current music. LoadMusic
 * releases the old sound, loads the new one and plays it only if loading worked.
 */
#include "engine/sound/VLMMusic.h"

#include "engine/sound/Q7Sound.h"
#include "engine/sound/Q7SoundSystem.h"

void VLMMusic::LoadMusic(const char* name) {
    Release();
    Load(name);
    if (m_pMusic) g_SoundSystem.PlayMusic(&m_pMusic, 1, 1.0f);
}

void VLMMusic::StopMusic() {
    if (!m_pMusic) return;
    g_SoundSystem.StopMusic(0);
    g_SoundSystem.StopMusic(1);
}

void VLMMusic::SetMusicVolume(int percent) {
    g_SoundSystem.SetMusicVolume(static_cast<float>(percent) * 0.01f);
}

void VLMMusic::Load(const char* name) {
    if (!g_SoundSystem.m_bInitialized) return;
    Q7SoundLock lock;
    m_pMusic = g_SoundSystem.m_SoundList.LoadSound(name, CQ7Sound::kStreamed | CQ7Sound::kGroupGain);
}

void VLMMusic::Release() {
    if (!g_SoundSystem.m_bInitialized || !m_pMusic) return;
    Q7SoundLock lock;
    // Playback is stopped before the sound is released, all under one lock, so no music source is
    // still using it.
    g_SoundSystem.StopMusic(0);
    g_SoundSystem.StopMusic(1);
    g_SoundSystem.m_SoundList.ReleaseSound(&m_pMusic);
    m_pMusic = nullptr;
}
