/*
 * Loads one sound file and keeps the table of effect sources bound to it. InitSound reads the
 * header first, then either LoadWhole copies the PCM into the OpenAL buffer or the sound is marked
 * as streamed and the buffer stays unfilled. The source table is sized once, in the constructor,
 * from the sound system's effect source count, so a sound created before the sources are built has
 * no room for them. Removing a source leaves a hole, so scans cover m_uSourceRoom slots and not
 * just m_uNumSources.
 */
#include "engine/sound/Q7Sound.h"

#include <cstring>
#include <new>
#include <strings.h>

#include "engine/sound/Q7BlkData.h"
#include "engine/app/Q7Log.h"
#include "engine/sound/Q7SndSource.h"
#include "engine/sound/Q7SoundSystem.h"
#include "engine/sound/Q7WaveFile.h"

namespace {

const char* Extension(const char* name) {
    const char* dot = std::strrchr(name, '.');
    return dot ? dot + 1 : "";
}

}  // namespace

ALenum Q7Sound_ALFormat(const Q7WaveFormat& f) {
    if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return 0;
    const bool wide = f.wBitsPerSample == 16;
    if (f.nChannels == 1) return wide ? AL_FORMAT_MONO16 : AL_FORMAT_MONO8;
    if (f.nChannels == 2) return wide ? AL_FORMAT_STEREO16 : AL_FORMAT_STEREO8;
    return 0;
}

CQ7Sound::CQ7Sound() {
    Q7SoundLock lock;
    alGenBuffers(1, &m_uBuffer);
    if (alGetError() != AL_NO_ERROR) m_uBuffer = 0;
    m_uSourceRoom = g_SoundSystem.m_uNumEffectSources;
    // The trailing parentheses zero the table; a null slot is what AddSource takes as free.
    if (m_uSourceRoom > 0) m_ppSources = new (std::nothrow) CQ7SndSource*[m_uSourceRoom]();
    // With no table the room must be 0 too, or the loops over the slots would index a null
    // pointer.
    if (!m_ppSources) m_uSourceRoom = 0;
}

CQ7Sound::~CQ7Sound() {
    delete[] m_pszName;
    Q7SoundLock lock;
    // Frees only the table of pointers; the sources belong to the sound system's arrays.
    delete[] m_ppSources;
    Q7Ogg_ReleasePreload(m_pBlock);
    // Shutdown clears the flag once the device is closed, and without a context there is no buffer
    // left to delete.
    if (!g_SoundSystem.m_bInitialized) {
        Q7_Log("~CQ7Sound !Initialized");
        return;
    }
    if (m_uBuffer) alDeleteBuffers(1, &m_uBuffer);
}

// Expects a newly constructed sound, since m_pszName is set without freeing an earlier name.
void CQ7Sound::InitSound(const char* name, uint32_t flags) {
    if (!name) {
        Q7_Log("InitSound con name==NULL");
        return;
    }
    const size_t n = std::strlen(name);
    m_pszName = new (std::nothrow) char[n + 1];
    if (!m_pszName) return;
    std::memcpy(m_pszName, name, n + 1);
    m_uFlags = flags;
    if (strcasecmp(Extension(name), "OGG") == 0) m_uFlags |= kOgg;

    CQ7WaveFile reader;
    const bool ogg = (m_uFlags & kOgg) != 0;
    const bool opened = reader.OpenRead(name, ogg ? CQ7WaveFile::kOgg : CQ7WaveFile::kRiff);
    const ALenum format = opened ? Q7Sound_ALFormat(reader.GetFormat()) : 0;
    if (!opened || reader.GetSize() == 0 || format == 0) {
        Q7_Log("Error al abrir: %s", name);
        reader.Close();
        m_fDuration = 0.0f;
        return;
    }
    m_Format = reader.GetFormat();
    m_uSize = reader.GetSize();
    // Bytes divided by bytes per second: 352800 bytes in 4-byte frames at 44100 Hz last 2 seconds.
    m_fDuration = static_cast<float>(m_uSize) /
                  static_cast<float>(Q7Wave_FrameBytes(m_Format) * m_Format.nSamplesPerSec);
    // Loop points come from the open file, so they are read before either path closes the reader.
    if (strcasecmp(Extension(name), "WAV") == 0) reader.ReadLoopInfo(&m_Loop);
    if (ogg || (m_uFlags & kStreamed)) reader.Close();
    if (ogg) {
        m_pBlock = Q7Ogg_Preload(name);
        m_uFlags |= kStreamed;
    }
    if (m_uFlags & kStreamed) return;
    LoadWhole(reader, format);
}

// Closes the reader on both paths, so the caller must not use it afterwards.
bool CQ7Sound::LoadWhole(CQ7WaveFile& reader, ALenum format) {
    uint8_t* data = new (std::nothrow) uint8_t[m_uSize];
    if (!data) {
        reader.Close();
        return false;
    }
    uint32_t got = 0;
    reader.Read(data, m_uSize, &got);
    reader.Close();
    if (got != m_uSize) Q7_Log("Tama\xf1o leido diferente al del wave [%d]", static_cast<int>(got));
    // Drops a trailing partial frame, which alBufferData would reject: with 4-byte frames, 1003
    // bytes become 1000.
    got -= got % Q7Wave_FrameBytes(m_Format);
    {
        Q7SoundLock lock;
        alBufferData(m_uBuffer, format, data, static_cast<ALsizei>(got),
                     static_cast<ALsizei>(m_Format.nSamplesPerSec));
    }
    delete[] data;
    m_uSize = got;
    return true;
}

// Takes the first free slot. When the table is full the source is left unbound and the count
// unchanged.
void CQ7Sound::AddSource(CQ7SndSource* source) {
    for (uint32_t i = 0; i < m_uSourceRoom; ++i) {
        if (!m_ppSources[i]) {
            m_ppSources[i] = source;
            ++m_uNumSources;
            return;
        }
    }
}

void CQ7Sound::RemoveSource(CQ7SndSource* source) {
    if (m_uNumSources == 0) {
        Q7_Log("WARN: RemoveSource. El sonido no tiene sources asociados");
        return;
    }
    for (uint32_t i = 0; i < m_uSourceRoom; ++i) {
        if (m_ppSources[i] == source) {
            m_ppSources[i] = nullptr;
            --m_uNumSources;
            source->CloseStream();
            return;
        }
    }
}

bool CQ7Sound::HasSource(const CQ7SndSource* source) const {
    for (uint32_t i = 0; i < m_uSourceRoom; ++i) {
        if (m_ppSources[i] == source) return true;
    }
    return false;
}

void CQ7Sound::SetVolume(float gain) {
    if (m_uNumSources == 0) return;
    // A gain of 0.8 with a group gain of 0.5 reaches the sources as 0.4.
    if (m_uFlags & kGroupGain) gain *= g_SoundSystem.m_fEffectGroupGain;
    for (uint32_t i = 0; i < m_uSourceRoom; ++i) {
        if (m_ppSources[i]) m_ppSources[i]->SetGain(gain);
    }
}

// Considers only sources already bound to this sound; null means that all of them are playing or
// none is bound.
CQ7SndSource* CQ7Sound::GetIdleSource() {
    Q7SoundLock lock;
    for (uint32_t i = 0; i < m_uSourceRoom; ++i) {
        if (m_ppSources[i] && !m_ppSources[i]->IsPlaying()) return m_ppSources[i];
    }
    return nullptr;
}

bool CQ7Sound::IsPlaying() {
    Q7SoundLock lock;
    for (uint32_t i = 0; i < m_uSourceRoom; ++i) {
        if (m_ppSources[i] && m_ppSources[i]->IsPlaying()) return true;
    }
    return false;
}

void CQ7Sound::Stop() {
    Q7SoundLock lock;
    for (uint32_t i = 0; i < m_uSourceRoom; ++i) {
        if (m_ppSources[i]) m_ppSources[i]->Stop();
    }
}
