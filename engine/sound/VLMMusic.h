#pragma once
// The game's music holder: one streamed music that each load cross-fades in
// over 1 s. Main thread only.
class CQ7Sound;

class VLMMusic {
public:
    void LoadMusic(const char* name);
    void StopMusic();
    void SetMusicVolume(int percent);
    void Load(const char* name);
    void Release();

    CQ7Sound* m_pMusic = nullptr;
};

extern VLMMusic g_Music;
