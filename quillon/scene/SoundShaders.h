#pragma once
// Sound shaders ("sndshd\<name>.sndshd": the sound files to play at a spot
// and how they behave in 3D) and the 3D sound emitters that model instances
// place at their sound nodes. The benchmark never starts its sound system,
// so no sound loads and the emitters' update does nothing; shaders,
// emitters, reference counts and states are kept all the same.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Q7Vec3.h"

class CQ7Sound;
class CQ7SndSource;

enum { Q7_SOUND_SHADER_FILES = 32 };

class CQ7SoundShader {
public:
    CQ7SoundShader() { SetDefaults(); }
    void SetDefaults();
    // Reads the file until "*END" (true) or its end (false: the keys read
    // stay, no sound loads). At "*END" each listed file is loaded with
    // flags 17 (2D) or 33 (3D), minus 1 with "Preload".
    bool Read(const char* archive, const char* fileName);
    // Releases its sounds and restores the defaults.
    void Free();
    // The load flags of its sounds.
    uint32_t LoadFlags() const;

    std::string name;
    std::vector<std::string> files;      // "Sound\<name>", at most 32
    std::vector<CQ7Sound*> sounds;       // one per file once loaded; null when it failed
    uint8_t sound2D = 0, preload = 1, random = 0, occlusion = 0;
    float directional = 360, minDist = 100, maxDist = 2000, gain = 1, dopplerFactor = 1, zoomFX = 0;
    int32_t loop = 0;
    uint32_t startMode = 0;
    uint32_t refCount = 0;
};

// The archive sound shaders are read under: the engine's built-in archive
// name, not the one the program sets for its other data.
extern const char* const kQ7SoundShaderArchive;

class CQ7SoundShaderList {
public:
    // The shader of that file name (without case) with one more reference,
    // else a new one read under the engine's first archive name
    // (kQ7SoundShaderArchive: a loose file first, as always; defaults when
    // the file does not read).
    CQ7SoundShader* Get(const char* fileName);
    CQ7SoundShader* Find(const char* fileName) const;
    // One reference less; at 0 the shader is freed and leaves the list.
    void Release(CQ7SoundShader* shader);
    void FreeAll();
    int Count() const { return static_cast<int>(m_shaders.size()); }

private:
    std::list<std::unique_ptr<CQ7SoundShader>> m_shaders;
};

class CQ7SoundEmitter {
public:
    // States: 0 stopped, 1 playing, 2 stopped.
    void SetState(uint32_t state);
    // Stops its source and lets its shader go.
    void Release();

    CQ7SoundShader* shader = nullptr;
    CQ7SndSource* source = nullptr;
    Vec3 position, direction, previousPosition;
    float clock = 0, previousClock = 0;
    float gainFactor = 1, pitchFactor = 1;
    int32_t occlusion[2] = {0, 0};
    float volumeFactor = 1;
    float lastUpdate = 0;
    uint32_t state = 0;
};

class CQ7SoundEmitterList {
public:
    // A new stopped emitter of the shader file; null when no shader can be had.
    CQ7SoundEmitter* Create(const char* shaderFile);
    void Release(CQ7SoundEmitter* emitter);
    void FreeAll();
    // The per-frame update: nothing while the sound system is not started.
    void Update();
    int Count() const { return static_cast<int>(m_emitters.size()); }

private:
    std::list<std::unique_ptr<CQ7SoundEmitter>> m_emitters;
};

extern CQ7SoundShaderList g_SoundShaders;
extern CQ7SoundEmitterList g_SoundEmitters;
