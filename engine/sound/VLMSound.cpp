/*
 * Maps integer handles to sounds loaded through the sound system, and percentages to gains.
 * Loading fills an empty slot and returns its handle; the other calls look the handle up through
 * Slot, and one that is out of range or empty finds nothing. m_iSndLoaded follows the number of
 * filled slots and must change together with them.
 */
#include "engine/sound/VLMSound.h"

#include <cstdio>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "engine/sound/Q7Sound.h"
#include "engine/sound/Q7SoundSystem.h"

// Handle 1 is slot 0 and handle 128 is slot 127.
CQ7Sound* VLMSound::Slot(int handle) const {
    if (handle < 1 || handle > kSlots) return nullptr;
    return m_apSlots[handle - 1];
}

int VLMSound::Load(const char* name, const CQ7Pack* archive) {
    return archive ? LoadFromFolder(name, archive->GetFolder()) : 0;
}

int VLMSound::LoadFromFolder(const char* name, const char* folder) {
    if (!name || !folder) return 0;
    char path[260];
    // The folder must end with its own separator, as none is added. A path longer than 259
    // characters is cut.
    std::snprintf(path, sizeof path, "%s%s", folder, name);
    if (m_iSndLoaded >= kSlots) {
        Q7_Log("Demasiados sonidos cargados");
        return 0;
    }
    for (int i = 0; i < kSlots; ++i) {
        // Freed slots are used again: with slots 0 and 2 taken, the next sound goes into slot 1
        // and gets handle 2.
        if (m_apSlots[i]) continue;
        m_apSlots[i] = g_SoundSystem.LoadSound(path, CQ7Sound::kGroupGain);
        if (m_apSlots[i]) {
            ++m_iSndLoaded;
            return i + 1;
        }
    }
    return 0;
}

void VLMSound::ReleaseSound(int handle) {
    CQ7Sound* sound = Slot(handle);
    if (!sound) return;
    sound->Stop();
    g_SoundSystem.ReleaseSound(&m_apSlots[handle - 1]);
    // The sound system returns without doing anything when it is not initialized, so the slot is
    // cleared here in every case.
    m_apSlots[handle - 1] = nullptr;
    --m_iSndLoaded;
}

void VLMSound::ReleaseAll() {
    for (CQ7Sound*& slot : m_apSlots) {
        if (!slot) continue;
        g_SoundSystem.ReleaseSound(&slot);
        slot = nullptr;
    }
    m_iSndLoaded = 0;
}

bool VLMSound::PlaySound(int handle, int loop) {
    CQ7Sound* sound = Slot(handle);
    if (!sound) return false;
    // Any loop value other than 1 plays the sound once. The last argument of 1 leaves the music at
    // its level.
    return g_SoundSystem.PlaySound(sound, 1.0f, loop == 1 ? 1 : 0, 1.0f) != nullptr;
}

bool VLMSound::StopSound(int handle) {
    if (CQ7Sound* sound = Slot(handle)) sound->Stop();
    // Succeeds even for a handle with no sound.
    return true;
}

bool VLMSound::IsPlaying(int handle) {
    CQ7Sound* sound = Slot(handle);
    return sound && sound->IsPlaying();
}

void VLMSound::SetSoundVolume(int handle, int percent) {
    if (CQ7Sound* sound = Slot(handle)) sound->SetVolume(static_cast<float>(percent) * 0.01f);
}

void VLMSound::SetFrequency(int, int) {}

void VLMSound::SetMute(bool on) {
    if (on) g_SoundSystem.Mute();
    else g_SoundSystem.Unmute();
    m_bMuted = on;
}

bool VLMSound::ToggleMute() {
    if (m_bMuted) g_SoundSystem.Unmute();
    else g_SoundSystem.Mute();
    m_bMuted = !m_bMuted;
    return m_bMuted;
}

void VLMSound::SetMasterVolume(int percent) {
    // 50 becomes 0.5, and values outside 0 to 100 are clamped by the sound system.
    g_SoundSystem.SetMasterVolume(static_cast<float>(percent) * 0.01f);
}
