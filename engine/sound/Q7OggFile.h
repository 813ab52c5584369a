#pragma once
// Ogg Vorbis decoder over a disk file or a preloaded memory block.
#include <cstdint>
#include <cstdio>

#include <vorbis/vorbisfile.h>

class CQ7MemOgg;

class CQ7OggFile {
public:
    CQ7OggFile();
    ~CQ7OggFile();
    CQ7OggFile(const CQ7OggFile&) = delete;
    CQ7OggFile& operator=(const CQ7OggFile&) = delete;

    // Decoder over a loose data file; the decoder owns the file from then on.
    bool OpenFile(const char* name);
    // Decoder over a memory reader, whose position restarts at 0.
    bool OpenMem(CQ7MemOgg* reader);
    // Decodes signed 16-bit little-endian PCM. Stops at the stream's end and
    // on any decoder error except a hole in the stream.
    void Read(void* dest, uint32_t wanted, uint32_t* delivered);
    void ReadInfo();
    void Close();
    void Release();
    // Back to the first sample; false when it cannot seek.
    bool Rewind();
    // PCM frames of the whole stream; 0 when unknown.
    int64_t PcmFrames();

    bool IsOpen() const { return m_bDecoderOpen; }

    FILE* m_pFile = nullptr;
    uint32_t m_uFileOpen = 0;
    bool m_bDecoderOpen = false;
    OggVorbis_File m_Decoder;
    vorbis_info* m_pInfo = nullptr;
};

// vorbisfile callbacks over a CQ7MemOgg.
size_t Q7Ogg_MemRead(void* dest, size_t size, size_t count, void* reader);
int Q7Ogg_MemSeek(void* reader, ogg_int64_t offset, int origin);
int Q7Ogg_MemClose(void* reader);
long Q7Ogg_MemTell(void* reader);

// vorbisfile callbacks over a CQ7OggFile's disk file.
size_t Q7Ogg_FileRead(void* dest, size_t size, size_t count, void* file);
int Q7Ogg_FileSeek(void* file, ogg_int64_t offset, int origin);
int Q7Ogg_FileClose(void* file);
long Q7Ogg_FileTell(void* file);
