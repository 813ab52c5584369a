#pragma once
// The game's sound table: 128 slots of shared sounds named by handles 1 to
// 128 (0 = no sound, ignored everywhere). Main thread only.
#include <cstdint>

class CQ7Sound;
class CQ7Pack;

class VLMSound {
public:
    static constexpr int kSlots = 128;

    ~VLMSound() { ReleaseAll(); }

    // Loads the loose file archive-folder + name into the first empty slot
    // (effect flags); 0 when the table is full or nothing loads.
    int Load(const char* name, const CQ7Pack* archive);
    // Same, with the folder given as text ("sonidos\saltos\").
    int LoadFromFolder(const char* name, const char* folder);
    void ReleaseSound(int handle);
    void ReleaseAll();
    // Plays once, or for ever when loop is 1; false when no source played it.
    bool PlaySound(int handle, int loop);
    bool StopSound(int handle);
    bool IsPlaying(int handle);
    void SetSoundVolume(int handle, int percent);
    void SetFrequency(int handle, int frequency);
    void SetMute(bool on);
    bool ToggleMute();
    void SetMasterVolume(int percent);

    CQ7Sound* Slot(int handle) const;

    CQ7Sound* m_apSlots[kSlots] = {};
    int32_t m_iSndLoaded = 0;
    bool m_bMuted = false;
};

extern VLMSound g_Sounds;
