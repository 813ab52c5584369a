/*
 * Parses sound shader text files, shares each parsed shader by name and reference count, and ties
 * shaders to sound emitters. Creating an emitter takes a shader reference through Get, which reads
 * the file on first use; releasing the emitter stops its source and gives the reference back. Both
 * lists hold their objects by unique_ptr, so the raw pointers they hand out stay valid until that
 * object is released. Emitters point at shaders, so the emitter list must be emptied before the
 * shader list.
 */
#include "quillon/scene/SoundShaders.h"

#include <strings.h>

#include <cstdio>

#include "quillon/BenchLines.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/files/Q7ResFile.h"
#include "engine/sound/Q7SndSource.h"
#include "engine/sound/Q7SoundSystem.h"

CQ7SoundShaderList g_SoundShaders;
const char* const kQ7SoundShaderArchive = "DATA\\ZRT1DAT1.ZRD";
CQ7SoundEmitterList g_SoundEmitters;

namespace {

// The replacement values are separate from the limits, because an out-of-range setting may fall
// back to something other than the nearest limit.
float Clamped(float v, float low, float high, float belowLow, float aboveHigh) {
    return v < low ? belowLow : v > high ? aboveHigh : v;
}

bool Is(const char* key, const char* word) { return strcasecmp(key, word) == 0; }

}  // namespace

// Name and reference count are left alone. The sound pointers are dropped without being released,
// so loaded sounds must be released first, as Free does.
void CQ7SoundShader::SetDefaults() {
    files.clear();
    sounds.clear();
    sound2D = 0;
    preload = 1;
    random = 0;
    occlusion = 0;
    directional = 360;
    minDist = 100;
    maxDist = 2000;
    gain = 1;
    dopplerFactor = 1;
    zoomFX = 0;
    loop = 0;
    startMode = 0;
}

// Gives 17 for 2D and 33 for 3D with preload on, 16 and 32 with it off.
uint32_t CQ7SoundShader::LoadFlags() const { return (sound2D ? 17u : 33u) - (preload ? 0u : 1u); }

bool CQ7SoundShader::Read(const char* archive, const char* fileName) {
    CQ7ResFile file;
    if (!file.Open(archive, fileName)) return false;
    char line[256], key[256], value[256];
    // AUTO is only remembered here, since a MinDist line may still follow the MaxDist line.
    bool autoMax = false, ended = false;
    while (NextCompleteLine(&file, line, sizeof line)) {
        int at = 0;
        Q7Str_NextToken(line, &at, key, sizeof key);
        if (Is(key, "*END")) {
            ended = true;
            break;
        }
        // Keeps the place before the value, so that File can read the same text again as a quoted
        // string.
        const int valueAt = at;
        Q7Str_NextToken(line, &at, value, sizeof value);
        float f = 0.0f;
        // Keys that need a number are skipped when the value is not one, which leaves the earlier
        // or default setting in place.
        const bool number = std::sscanf(value, "%f", &f) == 1;
        if (Is(key, "File")) {
            char sound[256];
            int quoted = valueAt;
            Q7Str_NextQuoted(line, &quoted, sound, sizeof sound);
            if (files.size() < Q7_SOUND_SHADER_FILES)
                files.push_back(std::string("Sound\\") + sound);
            else
                Q7_Log("Quillon: %s: File %s past the 32nd dropped", fileName, sound);
        } else if (Is(key, "Sound2D")) {
            sound2D = 1;
        } else if (Is(key, "Preload")) {
            preload = 0;
        } else if (Is(key, "Random")) {
            random = 1;
        } else if (Is(key, "Directional") && number) {
            // An angle of 0 becomes 10, not the lower limit, and 400 becomes 360.
            directional = Clamped(f, 0.000001f, 360.0f, 10.0f, 360.0f);
        } else if (Is(key, "MinDist") && number) {
            minDist = Clamped(f, 10.0f, 1000.0f, 10.0f, 1000.0f);
        } else if (Is(key, "MaxDist")) {
            autoMax = Is(value, "AUTO");
            if (!autoMax && number) maxDist = f;
        } else if (Is(key, "Gain") && number) {
            gain = f <= 0.0f ? 0.1f : f > 1.0f ? 1.0f : f;
        } else if (Is(key, "Occlusion")) {
            occlusion = Is(value, "yes") ? 1 : 0;
        } else if (Is(key, "ZoomFX") && number) {
            zoomFX = Clamped(f, 0.0f, 1.0f, 0.1f, 1.0f);
        } else if (Is(key, "DopplerFactor") && number) {
            dopplerFactor = Clamped(f, 0.0f, 10.0f, 0.0f, 10.0f);
        } else if (Is(key, "Loop")) {
            int n = 0;
            if (std::sscanf(value, "%d", &n) == 1) loop = n;
        } else if (Is(key, "StartOnKey")) {
            startMode = 1;
        } else if (Is(key, "StartOnKeyWithVolumen")) {
            startMode = 2;
        } else if (Is(key, "VolumeOnKey")) {
            startMode = 3;
        } else if (Is(key, "FreqOnKey")) {
            startMode = 4;
        }
    }
    file.Close();
    // Applied once the lines are read: a MinDist of 200 gives a MaxDist of 800.
    if (autoMax) maxDist = 4.0f * minDist;
    // Contradicting distances are both replaced: MinDist 100 with MaxDist 50 ends as 10 and 100.
    if (maxDist < minDist) {
        maxDist = 100.0f;
        minDist = 10.0f;
    }
    if (!ended) return false;
    // Loading waits for the end of the file because the flags depend on Sound2D and Preload, which
    // may stand after the File lines. Sounds keep the order of the files.
    for (const std::string& f : files) sounds.push_back(g_SoundSystem.LoadSound(f.c_str(), LoadFlags()));
    return true;
}

void CQ7SoundShader::Free() {
    for (CQ7Sound*& s : sounds)
        if (s) g_SoundSystem.ReleaseSound(&s);
    SetDefaults();
}

CQ7SoundShader* CQ7SoundShaderList::Find(const char* fileName) const {
    for (const std::unique_ptr<CQ7SoundShader>& s : m_shaders)
        if (fileName && strcasecmp(s->name.c_str(), fileName) == 0) return s.get();
    return nullptr;
}

CQ7SoundShader* CQ7SoundShaderList::Get(const char* fileName) {
    if (!fileName) return nullptr;
    if (CQ7SoundShader* s = Find(fileName)) {
        ++s->refCount;
        return s;
    }
    std::unique_ptr<CQ7SoundShader> shader = std::make_unique<CQ7SoundShader>();
    // The result is not checked: a file that fails to read still gives a listed shader, and later
    // requests for that name find it without reading again.
    shader->Read(kQ7SoundShaderArchive, fileName);
    shader->name = fileName;
    shader->refCount = 1;
    m_shaders.push_back(std::move(shader));
    return m_shaders.back().get();
}

void CQ7SoundShaderList::Release(CQ7SoundShader* shader) {
    // The test for 0 comes before the decrement, which would otherwise wrap the unsigned count
    // around.
    if (!shader || shader->refCount == 0 || --shader->refCount > 0) return;
    shader->Free();
    m_shaders.remove_if([shader](const std::unique_ptr<CQ7SoundShader>& s) { return s.get() == shader; });
}

// Reference counts are ignored, so pointers still held by emitters dangle afterwards.
void CQ7SoundShaderList::FreeAll() {
    for (std::unique_ptr<CQ7SoundShader>& s : m_shaders) s->Free();
    m_shaders.clear();
}

// States 0 and 2 stop the source and forget it; other values are only recorded.
void CQ7SoundEmitter::SetState(uint32_t s) {
    state = s;
    if ((s == 0 || s == 2) && source) {
        source->Stop();
        source = nullptr;
    }
}

void CQ7SoundEmitter::Release() {
    SetState(0);
    if (shader) g_SoundShaders.Release(shader);
    shader = nullptr;
}

CQ7SoundEmitter* CQ7SoundEmitterList::Create(const char* shaderFile) {
    CQ7SoundShader* shader = g_SoundShaders.Get(shaderFile);
    if (!shader) return nullptr;
    std::unique_ptr<CQ7SoundEmitter> emitter = std::make_unique<CQ7SoundEmitter>();
    emitter->shader = shader;
    m_emitters.push_back(std::move(emitter));
    return m_emitters.back().get();
}

void CQ7SoundEmitterList::Release(CQ7SoundEmitter* emitter) {
    if (!emitter) return;
    // Must come before the removal, since the emitter has no destructor that would return its
    // shader reference.
    emitter->Release();
    m_emitters.remove_if([emitter](const std::unique_ptr<CQ7SoundEmitter>& e) { return e.get() == emitter; });
}

void CQ7SoundEmitterList::FreeAll() {
    for (std::unique_ptr<CQ7SoundEmitter>& e : m_emitters) e->Release();
    m_emitters.clear();
}

void CQ7SoundEmitterList::Update() {
    // Playing emitters are moved by a started sound system only, which this
    // program never starts.
    if (!g_SoundSystem.m_bInitialized) return;
}
