#pragma once
// The one reader that sounds and sources use: RIFF wave files with PCM
// data, Ogg Vorbis files decoded from disk, and a ring (the closed state).
// Sounds are always loose files in the data folder.
#include <cstdint>
#include <cstdio>

#include "engine/sound/Q7OggFile.h"
#include "engine/sound/Q7RingBuffer.h"
#include "engine/sound/Q7WaveFormat.h"

class CQ7WaveFile {
public:
    enum Kind : uint32_t { kRiff = 0, kOgg = 1, kRing = 2 };

    CQ7WaveFile() = default;
    ~CQ7WaveFile();
    CQ7WaveFile(const CQ7WaveFile&) = delete;
    CQ7WaveFile& operator=(const CQ7WaveFile&) = delete;

    bool OpenRead(const char* name, uint32_t kind);
    void Close();
    // Delivers 0 bytes when closed.
    void Read(void* dest, uint32_t wanted, uint32_t* delivered);
    const Q7WaveFormat& GetFormat() const;
    // PCM bytes of the whole data.
    uint32_t GetSize();
    void ResetFile();

    // Accepts PCM with 1 or 2 channels of 8 or 16 bits at a rate above 0;
    // the data size is trimmed to the bytes present, in whole frames.
    bool OpenRiff(const char* name);
    void ReadRiff(void* dest, uint32_t wanted, uint32_t* delivered);
    // Moves a RIFF reader to `offset` bytes into the data (at most its size).
    void SeekData(uint32_t offset);
    // The first loop of the sampler chunk right after the data chunk, else
    // {0, data size, 0}. The end is clamped to the data and must lie after
    // the start, else the whole data loops. The read position is kept.
    void ReadLoopInfo(Q7LoopInfo* loop);

    bool IsOpen() const { return m_bOpen; }
    uint32_t Kind() const { return m_uKind; }
    uint32_t DataPosition() const { return m_uDataPos; }

private:
    bool FailRiff();
    bool ReadFmtChunk(uint32_t chunkSize);
    bool FindDataChunk(long fileSize);

    Q7WaveFormat m_RiffFormat;
    FILE* m_pFile = nullptr;
    uint32_t m_uDataSize = 0;
    uint32_t m_uDataPos = 0;
    uint32_t m_uDataStart = 0;
    uint32_t m_uChunkSize = 0;  // the data chunk's declared size
    const char* m_pszName = "";
    CQ7OggFile m_Ogg;
    CQ7RingBuffer m_Ring;
    uint32_t m_uKind = kRing;
    Q7WaveFormat m_Format;
    bool m_bOpen = false;
};
