/*
 * Turns Ogg Vorbis data into PCM with vorbisfile, which fetches the compressed bytes through
 * callbacks. OpenFile hands vorbisfile this object as the data source, and OpenMem hands it the
 * memory reader; Read then works the same for both. Closing runs the matching close callback, so
 * the data source must outlive the open decoder.
 */
#include "engine/sound/Q7OggFile.h"

#include <cstring>

#include "engine/app/Q7Log.h"
#include "engine/sound/Q7MemOgg.h"
#include "platform/files.h"

CQ7OggFile::CQ7OggFile() { std::memset(&m_Decoder, 0, sizeof m_Decoder); }

CQ7OggFile::~CQ7OggFile() { Release(); }

bool CQ7OggFile::OpenFile(const char* name) {
    Release();
    m_pFile = platform::OpenDataFile(name, "rb");
    if (!m_pFile) {
        Q7_Log("Fichero %s no se puede abrir", name);
        return false;
    }
    m_uFileOpen = 1;
    const ov_callbacks callbacks = {Q7Ogg_FileRead, Q7Ogg_FileSeek, Q7Ogg_FileClose, Q7Ogg_FileTell};
    // When opening fails, vorbisfile leaves the data source to the caller, so the file is closed
    // here. After a success, ov_clear closes it through Q7Ogg_FileClose.
    if (ov_open_callbacks(this, &m_Decoder, nullptr, 0, callbacks) < 0) {
        Q7_Log("%s does not appear to be an Ogg bitstream", name);
        std::fclose(m_pFile);
        m_pFile = nullptr;
        m_uFileOpen = 0;
        return false;
    }
    m_bDecoderOpen = true;
    ReadInfo();
    return true;
}

bool CQ7OggFile::OpenMem(CQ7MemOgg* reader) {
    Close();
    // An earlier failed open may have left the position beyond the header, since no close callback
    // runs in that case.
    reader->m_uPosition = 0;
    const ov_callbacks callbacks = {Q7Ogg_MemRead, Q7Ogg_MemSeek, Q7Ogg_MemClose, Q7Ogg_MemTell};
    if (ov_open_callbacks(reader, &m_Decoder, nullptr, 0, callbacks) < 0) {
        Q7_Log("El bloque no parece ser un ogg bitstream");
        return false;
    }
    m_bDecoderOpen = true;
    ReadInfo();
    return true;
}

void CQ7OggFile::Read(void* dest, uint32_t wanted, uint32_t* delivered) {
    *delivered = 0;
    if (!m_bDecoderOpen) return;
    char* out = static_cast<char*>(dest);
    // ov_read may return far less than asked for, so it is called until the request is met. A hole
    // only means that some data was lost, and decoding goes on behind it.
    while (*delivered < wanted) {
        int section = 0;
        const long got = ov_read(&m_Decoder, out + *delivered, static_cast<int>(wanted - *delivered),
                                 0, 2, 1, &section);
        if (got == OV_HOLE) continue;
        if (got < 0) {
            Q7_Log("Error in the stream");
            return;
        }
        if (got == 0) return;
        *delivered += static_cast<uint32_t>(got);
    }
}

// The returned structure belongs to the decoder, which is why Close clears the pointer.
void CQ7OggFile::ReadInfo() { m_pInfo = ov_info(&m_Decoder, -1); }

void CQ7OggFile::Close() {
    if (!m_bDecoderOpen) return;
    ov_clear(&m_Decoder);
    m_pInfo = nullptr;
    m_bDecoderOpen = false;
}

void CQ7OggFile::Release() {
    // With a disk source this already closes the file and clears both file fields, so the next
    // line does not close it twice.
    Close();
    if (m_uFileOpen && m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
    m_uFileOpen = 0;
}

bool CQ7OggFile::Rewind() { return m_bDecoderOpen && ov_pcm_seek(&m_Decoder, 0) == 0; }

int64_t CQ7OggFile::PcmFrames() {
    if (!m_bDecoderOpen) return 0;
    const ogg_int64_t frames = ov_pcm_total(&m_Decoder, -1);
    // ov_pcm_total reports a negative code when the length cannot be known, as for an unseekable
    // stream.
    return frames > 0 ? frames : 0;
}

size_t Q7Ogg_MemRead(void* dest, size_t size, size_t count, void* reader) {
    CQ7MemOgg* mem = static_cast<CQ7MemOgg*>(reader);
    if (!mem || !mem->m_pBlockData || size == 0) return 0;
    const uint32_t total = mem->m_pBlockData->m_uSize;
    if (mem->m_uPosition >= total) return 0;
    // Only whole items are delivered: at position 90 of 100 bytes, a request for items of 4 bytes
    // gives 10 / 4 = 2 items and moves the position to 98.
    if (mem->m_uPosition + size * count > total) count = (total - mem->m_uPosition) / size;
    std::memcpy(dest, mem->m_pBlockData->m_pData + mem->m_uPosition, size * count);
    mem->m_uPosition += static_cast<uint32_t>(size * count);
    return count;
}

int Q7Ogg_MemSeek(void* reader, ogg_int64_t offset, int origin) {
    CQ7MemOgg* mem = static_cast<CQ7MemOgg*>(reader);
    if (!mem || !mem->m_pBlockData) return -1;
    ogg_int64_t target;
    switch (origin) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = static_cast<ogg_int64_t>(mem->m_uPosition) + offset; break;
    case SEEK_END: target = static_cast<ogg_int64_t>(mem->m_pBlockData->m_uSize) + offset; break;
    default: return -1;
    }
    // A target equal to the size is valid, because vorbisfile seeks to the end to measure the
    // stream. A refused seek leaves the position as it was.
    if (target < 0 || target > static_cast<ogg_int64_t>(mem->m_pBlockData->m_uSize)) return -1;
    mem->m_uPosition = static_cast<uint32_t>(target);
    return 0;
}

// Only the position is reset; the block stays with the reader, so the decoder can be opened on it
// again.
int Q7Ogg_MemClose(void* reader) {
    CQ7MemOgg* mem = static_cast<CQ7MemOgg*>(reader);
    if (mem) mem->m_uPosition = 0;
    return 0;
}

long Q7Ogg_MemTell(void* reader) {
    CQ7MemOgg* mem = static_cast<CQ7MemOgg*>(reader);
    return mem ? static_cast<long>(mem->m_uPosition) : -1;
}

size_t Q7Ogg_FileRead(void* dest, size_t size, size_t count, void* file) {
    CQ7OggFile* ogg = static_cast<CQ7OggFile*>(file);
    if (!ogg || !ogg->m_pFile) return 0;
    return std::fread(dest, size, count, ogg->m_pFile);
}

int Q7Ogg_FileSeek(void* file, ogg_int64_t offset, int origin) {
    CQ7OggFile* ogg = static_cast<CQ7OggFile*>(file);
    if (!ogg || !ogg->m_pFile) return -1;
    return fseeko(ogg->m_pFile, static_cast<off_t>(offset), origin);
}

int Q7Ogg_FileClose(void* file) {
    CQ7OggFile* ogg = static_cast<CQ7OggFile*>(file);
    if (!ogg) return -1;
    if (ogg->m_uFileOpen && ogg->m_pFile) std::fclose(ogg->m_pFile);
    ogg->m_pFile = nullptr;
    ogg->m_uFileOpen = 0;
    return 0;
}

long Q7Ogg_FileTell(void* file) {
    CQ7OggFile* ogg = static_cast<CQ7OggFile*>(file);
    if (!ogg || !ogg->m_pFile) return -1;
    return static_cast<long>(ftello(ogg->m_pFile));
}
