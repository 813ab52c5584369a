/*
 * Streams a sound through a small queue of OpenAL buffers. OpenStream picks the reader and fills
 * the queue; after that UpdateStream has to be called often enough to take back played buffers and
 * refill them before the rest run out. FillBlock decides what goes into each buffer, including
 * loops. Once it marks the end no more data is produced, and UpdateStream shuts the stream down
 * when the queue has played out.
 */
#include <new>

#include "engine/app/Q7Log.h"
#include "engine/sound/Q7MemOgg.h"
#include "engine/sound/Q7Sound.h"
#include "engine/sound/Q7SndSource.h"

bool CQ7SndSource::OpenStream(CQ7Sound* sound, int32_t loop) {
    m_bStreamActive = false;
    if (m_uSource) alSourceStop(m_uSource);
    ReleaseBuffers();
    if (m_uSource) alSourcei(m_uSource, AL_BUFFER, 0);
    delete m_pBlockReader;
    m_pBlockReader = nullptr;
    Q7WaveFormat format;
    if (sound->m_pBlock) {
        m_pBlockReader = new (std::nothrow) CQ7MemOgg(sound->m_pBlock);
        if (!m_pBlockReader) return false;
        format = sound->m_Format;
    } else {
        if (m_File.IsOpen()) {
            Q7_Log("WaveFile estaba abierto");
            m_File.Close();
        }
        const bool ogg = (sound->m_uFlags & CQ7Sound::kOgg) != 0;
        if (!m_File.OpenRead(sound->m_pszName, ogg ? CQ7WaveFile::kOgg : CQ7WaveFile::kRiff) ||
            m_File.GetSize() == 0) {
            m_File.Close();
            Q7_Log("Error al abrir: %s", sound->m_pszName ? sound->m_pszName : "");
            return false;
        }
        format = m_File.GetFormat();
    }
    m_eFormat = Q7Sound_ALFormat(format);
    if (m_eFormat == 0) {
        Q7_Log("N\xfamero de canales de sonido no soportado [%d]", format.nChannels);
        CloseReader();
        return false;
    }
    m_uRate = format.nSamplesPerSec;
    // Must be cleared before the first fill, since FillBlock delivers nothing while it is set.
    // SetLoop also needs the file open, because it checks the loop against the data size.
    m_bEndReached = false;
    SetLoop(loop, sound->m_Loop);
    m_pSound = sound;
    // A short sound leaves buffers unqueued and still counts as opened: 100000 bytes without a
    // loop fill 44096, 44096 and 11808, and the fourth fill gives nothing.
    for (int i = 0; i < kNumBuffers; ++i) {
        if (!FillStreamData(m_auBuffers[i])) {
            Q7_Log("Rellenando buffers!! %s [%d] %p", sound->m_pszName, i, static_cast<void*>(this));
            break;
        }
        if (m_uSource) alSourceQueueBuffers(m_uSource, 1, &m_auBuffers[i]);
        m_abQueued[i] = true;
    }
    return true;
}

// A full block is 11024 frames of 16-bit stereo, about a quarter of a second at 44100 Hz. When
// nothing is left the buffer is not touched and must not be queued.
bool CQ7SndSource::FillStreamData(ALuint buffer) {
    uint8_t block[kStreamBlock];
    const uint32_t filled = FillBlock(block, kStreamBlock);
    if (filled == 0) return false;
    alBufferData(buffer, m_eFormat, block, static_cast<ALsizei>(filled), static_cast<ALsizei>(m_uRate));
    return true;
}

uint32_t CQ7SndSource::ReadStream(uint8_t* dest, uint32_t wanted) {
    uint32_t got = 0;
    if (wanted == 0) return 0;
    if (m_pBlockReader) m_pBlockReader->Read(dest, wanted, &got);
    else m_File.Read(dest, wanted, &got);
    return got;
}

void CQ7SndSource::RewindStream() {
    // Closing is enough to rewind a block, because its next read reopens the decoder at the first
    // sample.
    if (m_pBlockReader) m_pBlockReader->CloseDecoder();
    else m_File.ResetFile();
}

void CQ7SndSource::CloseReader() {
    if (m_pBlockReader) m_pBlockReader->CloseDecoder();
    else m_File.Close();
}

void CQ7SndSource::FinishStream() {
    // The flag is needed besides closing, because a closed block reader would reopen on the next
    // read and start the sound again.
    if (m_pSound) m_bEndReached = true;
    CloseReader();
}

uint32_t CQ7SndSource::FillBlock(uint8_t* block, uint32_t size) {
    if (m_bEndReached) return 0;
    uint32_t filled = 0;
    // Only wave files with loop-backs left use loop points; Ogg data repeats as a whole. When the
    // last loop-back has been used, control falls through and the rest of the block is read past
    // the loop end.
    if (!m_pBlockReader && m_File.Kind() == CQ7WaveFile::kRiff && m_uLoopCount != 0) {
        if (!m_File.IsOpen()) {
            Q7_Log("FillStreamData: File closed");
            return 0;
        }
        bool stalled = false;
        filled = FillLoopSection(block, size, &stalled);
        if (stalled) {
            FinishStream();
            return filled;
        }
        if (m_uLoopCount != 0) return filled;  // full, or the loop-backs ran out
    }
    if (filled == size) return filled;
    filled += ReadStream(block + filled, size - filled);
    // For 30000 bytes of Ogg PCM with 2 loop-backs, the first block takes 30000 + 14096 and the
    // second 15904 + 28192. The third gets the last 1808 and finishes the stream, after 90000
    // bytes or three passes.
    for (int loops = 0; filled < size; ++loops) {
        if (m_uLoopCount == 0) {
            FinishStream();
            break;
        }
        RewindStream();
        if (m_iLoopMode != 1) --m_uLoopCount;
        if (loops == kMaxLoopsPerBlock) break;  // the next block reads on from the start
        const uint32_t got = ReadStream(block + filled, size - filled);
        if (got == 0) {
            FinishStream();
            break;
        }
        filled += got;
    }
    return filled;
}

// With a loop from 1000 to 5000 and one loop-back, a block begun at 0 gets 5000 bytes here. The
// file is then set to 1000 and the count is 0, so FillBlock reads on from there.
uint32_t CQ7SndSource::FillLoopSection(uint8_t* block, uint32_t size, bool* stalled) {
    uint32_t filled = 0;
    for (int loops = 0; filled < size && m_uLoopCount != 0 && loops < kMaxLoopsPerBlock; ++loops) {
        const uint32_t pos = m_File.DataPosition();
        const uint32_t want = size - filled;
        // The sum is 64-bit so that it cannot wrap. A block ending exactly on the loop end returns
        // without jumping; the next call finds 0 bytes to the end and jumps back first.
        if (static_cast<uint64_t>(pos) + want <= m_uLoopEnd) {
            const uint32_t got = ReadStream(block + filled, want);
            filled += got;
            *stalled = got < want;
            return filled;
        }
        const uint32_t toEnd = pos < m_uLoopEnd ? m_uLoopEnd - pos : 0;
        const uint32_t got = ReadStream(block + filled, toEnd);
        filled += got;
        if (got < toEnd) {
            *stalled = true;
            return filled;
        }
        if (m_iLoopMode != 1) --m_uLoopCount;
        m_File.SeekData(m_uLoopStart);
    }
    return filled;
}

void CQ7SndSource::UnqueueProcessed() {
    ALint processed = 0;
    alGetSourcei(m_uSource, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint name = 0;
        alSourceUnqueueBuffers(m_uSource, 1, &name);
        // OpenAL returns buffers by name, so the name is matched to find which flag to clear.
        for (int i = 0; i < kNumBuffers; ++i) {
            if (m_auBuffers[i] == name) m_abQueued[i] = false;
        }
    }
}

// Each buffer is queued right after it is filled, so the sound plays in decoding order whichever
// indices are free.
void CQ7SndSource::RefillBuffers() {
    for (int i = 0; i < kNumBuffers; ++i) {
        if (m_abQueued[i]) continue;
        if (!FillStreamData(m_auBuffers[i])) break;
        alSourceQueueBuffers(m_uSource, 1, &m_auBuffers[i]);
        m_abQueued[i] = true;
    }
}

void CQ7SndSource::UpdateStream() {
    if (!m_uSource) return;
    UnqueueProcessed();
    int queued = 0;
    for (bool q : m_abQueued) queued += q ? 1 : 0;
    if (queued == kNumBuffers && !IsPlaying()) {
        Q7_Log("El source no est\xe1 sonando [%u]", m_uSource);
        alSourcePlay(m_uSource);
    }
    RefillBuffers();
    queued = 0;
    for (bool q : m_abQueued) queued += q ? 1 : 0;
    // Nothing queued even after the refill means that the data has ended and the last buffer has
    // been heard, so closing here does not cut off the tail.
    if (queued == 0) {
        alSourceStop(m_uSource);
        CloseReader();
        m_bStreamActive = false;
        ReleaseBuffers();
        alSourcei(m_uSource, AL_BUFFER, 0);
    } else if (!IsPlaying()) {
        // A source stops by itself when its queue runs dry, so buffers that arrive late need a new
        // start.
        alSourcePlay(m_uSource);
    }
}
