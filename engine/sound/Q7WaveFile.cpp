/*
 * Reads PCM from RIFF files directly or from Ogg files through the decoder, with m_uKind choosing
 * the path in each call. Opening a RIFF file checks the header, reads the format and then finds
 * the data chunk, in that order, because the data size is trimmed by the frame size. From then on
 * m_uDataPos follows the file position inside the data, and ReadRiff and SeekData keep the two in
 * step. Problems are logged and reported by a false result or zero bytes.
 */
#include "engine/sound/Q7WaveFile.h"

#include <cstring>

#include "engine/files/Q7BytesLE.h"
#include "engine/app/Q7Log.h"
#include "platform/files.h"

namespace {

bool ReadU32(FILE* f, uint32_t* v) {
    uint8_t b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    *v = Q7_ReadU32LE(b);
    return true;
}

bool ReadId(FILE* f, char id[4]) { return std::fread(id, 1, 4, f) == 4; }

}  // namespace

CQ7WaveFile::~CQ7WaveFile() {
    Close();
    m_Ring.Free();
}

bool CQ7WaveFile::OpenRead(const char* name, uint32_t kind) {
    if (kind == kRiff) return OpenRiff(name);
    if (kind != kOgg) {
        Q7_Log("CQ7WaveFile::OpenRead de tipo desconocido");
        return false;
    }
    if (m_bOpen) Close();
    if (!m_Ogg.OpenFile(name)) return false;
    m_uKind = kOgg;
    const vorbis_info* info = m_Ogg.m_pInfo;
    m_Format = Q7WaveFormat{};
    m_Format.wFormatTag = 1;
    m_Format.nChannels = info ? static_cast<uint16_t>(info->channels) : 0;
    // Without stream information, or with a rate that is not positive, 22050 Hz is used, and the
    // channel count is 0 when the information is missing.
    m_Format.nSamplesPerSec = info && info->rate > 0 ? static_cast<uint32_t>(info->rate) : 22050;
    // Decoded samples take 2 bytes each, so stereo at 44100 Hz gives 2 * 44100 * 2 = 176400 bytes
    // per second.
    m_Format.nAvgBytesPerSec = m_Format.nChannels * m_Format.nSamplesPerSec * 2;
    m_Format.nBlockAlign = 4;
    m_Format.wBitsPerSample = 16;
    m_bOpen = true;
    return true;
}

void CQ7WaveFile::Close() {
    // m_uKind is left as it was, so a closed RIFF reader still answers GetFormat and GetSize from
    // its last file.
    switch (m_uKind) {
    case kRiff:
        if (m_pFile) std::fclose(m_pFile);
        m_pFile = nullptr;
        break;
    case kOgg: m_Ogg.Release(); break;
    case kRing: break;
    default: Q7_Log("CQ7WaveFile::Close de tipo desconocido"); break;
    }
    m_bOpen = false;
}

void CQ7WaveFile::Read(void* dest, uint32_t wanted, uint32_t* delivered) {
    *delivered = 0;
    if (!m_bOpen) {
        Q7_Log("CQ7WaveFile::Read de wavefile no abierto");
        return;
    }
    switch (m_uKind) {
    case kRiff: ReadRiff(dest, wanted, delivered); break;
    case kOgg: m_Ogg.Read(dest, wanted, delivered); break;
    default: m_Ring.Read(dest, wanted, delivered); break;
    }
}

const Q7WaveFormat& CQ7WaveFile::GetFormat() const {
    return m_uKind == kRiff ? m_RiffFormat : m_Format;
}

uint32_t CQ7WaveFile::GetSize() {
    if (m_uKind == kRiff) return m_uDataSize;
    if (m_uKind != kOgg) return 0;
    const int64_t bytes = m_Format.nChannels * m_Ogg.PcmFrames() * 2;
    // Sizes beyond 32 bits are capped at the largest value instead of wrapping to a small one.
    return bytes > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}

void CQ7WaveFile::ResetFile() {
    if (!m_bOpen) {
        Q7_Log("CQ7WaveFile::ResetFile de wavefile no abierto");
        return;
    }
    if (m_uKind == kRiff) {
        SeekData(0);
    } else if (m_uKind == kOgg) {
        Q7_Log("--- %s RESETFILE", m_pszName);
        m_Ogg.Rewind();
    }
}

// Common exit for a header that is refused: closes the file, leaves the reader closed and returns
// false so that callers can return its result directly.
bool CQ7WaveFile::FailRiff() {
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
    m_bOpen = false;
    return false;
}

bool CQ7WaveFile::OpenRiff(const char* name) {
    if (m_bOpen) {
        Q7_Log("warn: el fichero estaba abierto");
        Close();
    }
    m_uKind = kRiff;
    m_pszName = name;
    m_pFile = platform::OpenDataFile(name, "rb");
    if (!m_pFile) {
        Q7_Log("Error: No se puede abrir (%s,%s)", "", name);
        return false;
    }
    // Stays -1 when the seek fails, so the minimum size test below also rejects a file that cannot
    // be measured.
    long fileSize = -1;
    if (std::fseek(m_pFile, 0, SEEK_END) == 0) fileSize = std::ftell(m_pFile);
    std::fseek(m_pFile, 0, SEEK_SET);
    if (fileSize < 64) {
        Q7_Log("Error: Fichero muy peque\xf1o (%s,%s)", "", name);
        return FailRiff();
    }
    char id[4];
    uint32_t size = 0;
    if (!ReadId(m_pFile, id) || std::memcmp(id, "RIFF", 4) != 0) {
        Q7_Log("No encontrado RIFF %s", name);
        return FailRiff();
    }
    if (!ReadU32(m_pFile, &size) || !ReadId(m_pFile, id) || std::memcmp(id, "WAVE", 4) != 0) {
        Q7_Log("No es un Wave [%s]", name);
        return FailRiff();
    }
    // The format chunk must come directly after the WAVE id; a file with another chunk in between
    // is refused.
    if (!ReadId(m_pFile, id) || !ReadU32(m_pFile, &size) || std::memcmp(id, "fmt ", 4) != 0) {
        Q7_Log("Esperado el formato [%s], %d", name, static_cast<int>(size));
        return FailRiff();
    }
    if (!ReadFmtChunk(size) || !FindDataChunk(fileSize)) return FailRiff();
    m_bOpen = true;
    return true;
}

// Takes the 16 fixed bytes, then the extra size field if there is room for it, and leaves the file
// at the next chunk header, where FindDataChunk starts.
bool CQ7WaveFile::ReadFmtChunk(uint32_t chunkSize) {
    uint8_t fmt[16];
    if (chunkSize < 16 || std::fread(fmt, 1, 16, m_pFile) != 16) {
        Q7_Log("Esperado el formato [%s], %d", m_pszName, static_cast<int>(chunkSize));
        return false;
    }
    Q7WaveFormat& f = m_RiffFormat;
    f = Q7WaveFormat{};
    f.wFormatTag = Q7_ReadU16LE(fmt);
    f.nChannels = Q7_ReadU16LE(fmt + 2);
    f.nSamplesPerSec = Q7_ReadU32LE(fmt + 4);
    f.nAvgBytesPerSec = Q7_ReadU32LE(fmt + 8);
    f.nBlockAlign = Q7_ReadU16LE(fmt + 12);
    f.wBitsPerSample = Q7_ReadU16LE(fmt + 14);
    if (f.wFormatTag != 1) {
        Q7_Log("El formato no es PCM [%d]", f.wFormatTag);
        return false;
    }
    // These limits keep the frame size between 1 and 4 bytes, so FindDataChunk never takes a
    // remainder by 0.
    if (f.nChannels < 1 || f.nChannels > 2 || (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) ||
        f.nSamplesPerSec == 0) {
        Q7_Log("Formato de wave no soportado [%d canales, %d bits, %u Hz]", f.nChannels,
               f.wBitsPerSample, f.nSamplesPerSec);
        return false;
    }
    const uint32_t extra = chunkSize - 16;
    if (extra >= 32) {
        Q7_Log("La cabecera es demasiado larga");
        return false;
    }
    if (extra >= 2) {
        uint8_t cb[2];
        if (std::fread(cb, 1, 2, m_pFile) != 2) return false;
        f.cbSize = Q7_ReadU16LE(cb);
    }
    const uint32_t rest = extra >= 2 ? extra - 2 : extra;
    // Chunks are padded to an even length. A size of 18 leaves nothing to skip; a size of 19
    // leaves 1 extra byte plus 1 of padding, so 2 are skipped.
    return std::fseek(m_pFile, static_cast<long>(rest + (chunkSize & 1)), SEEK_CUR) == 0;
}

bool CQ7WaveFile::FindDataChunk(long fileSize) {
    char id[4];
    uint32_t size = 0;
    while (ReadId(m_pFile, id) && ReadU32(m_pFile, &size)) {
        const long here = std::ftell(m_pFile);
        if (std::memcmp(id, "data", 4) == 0) {
            // The declared size may exceed what the file holds. With the data at 44 in a file of
            // 1002 bytes, 958 are present, and 16-bit stereo trims them to 956, which is 239 whole
            // frames.
            const uint32_t present = here < fileSize ? static_cast<uint32_t>(fileSize - here) : 0;
            const uint32_t bytes = size < present ? size : present;
            const uint32_t frame = Q7Wave_FrameBytes(m_RiffFormat);
            // The declared size is kept beside the trimmed one because ReadLoopInfo needs it to
            // find the chunk after the data.
            m_uChunkSize = size;
            m_uDataSize = bytes - bytes % frame;
            m_uDataStart = static_cast<uint32_t>(here);
            m_uDataPos = 0;
            return true;
        }
        // Steps over a chunk that is not the data, with its padding byte when the size is odd.
        // Reaching the end of the file ends the search.
        const long next = here + static_cast<long>(size) + static_cast<long>(size & 1);
        if (next >= fileSize || std::fseek(m_pFile, next, SEEK_SET) != 0) break;
    }
    Q7_Log("No se han encontrado los datos del wave");
    return false;
}

void CQ7WaveFile::ReadRiff(void* dest, uint32_t wanted, uint32_t* delivered) {
    *delivered = 0;
    if (!m_pFile) {
        Q7_Log("warn: (Read) el fichero no est\xe1 abierto");
        return;
    }
    // m_uDataPos never passes m_uDataSize, so this cannot go below 0. At the end of the data it is
    // 0, nothing is delivered, and chunks after the data are never read as sound.
    const uint32_t left = m_uDataSize - m_uDataPos;
    const uint32_t n = wanted < left ? wanted : left;
    const size_t got = std::fread(dest, 1, n, m_pFile);
    // Advances by the bytes really read, so a short read does not put the position ahead of the
    // file.
    m_uDataPos += static_cast<uint32_t>(got);
    *delivered = static_cast<uint32_t>(got);
}

void CQ7WaveFile::SeekData(uint32_t offset) {
    if (!m_pFile) {
        Q7_Log("warn: (Reset) el fichero no est\xe1 abierto");
        return;
    }
    if (offset > m_uDataSize) offset = m_uDataSize;
    std::fseek(m_pFile, static_cast<long>(m_uDataStart + offset), SEEK_SET);
    m_uDataPos = offset;
}

void CQ7WaveFile::ReadLoopInfo(Q7LoopInfo* loop) {
    *loop = Q7LoopInfo{0, m_uDataSize, 0};
    if (!m_pFile) return;
    // The caller may be in the middle of the data, so the file position is saved here and restored
    // on the way out, whether or not a loop is found.
    const long noted = std::ftell(m_pFile);
    const long after = static_cast<long>(m_uDataStart) + static_cast<long>(m_uChunkSize) +
                       static_cast<long>(m_uChunkSize & 1);
    char id[4];
    // Holds the chunk size and the fixed fields of the sampler chunk; the last one, head[8], is
    // the number of loops.
    uint32_t head[9];
    // Starts with the size of the sampler data, followed by the first loop record: rec[3] is the
    // start frame, rec[4] the end frame and rec[6] the play count.
    uint32_t rec[7];
    bool ok = std::fseek(m_pFile, after, SEEK_SET) == 0 && ReadId(m_pFile, id) &&
              std::memcmp(id, "smpl", 4) == 0;
    if (ok) {
        Q7_Log("Encontrada informaci\xf3n de loop");
        // After the first failed read ok stays false and the remaining reads are skipped, so a cut
        // chunk leaves the default loop.
        for (uint32_t& v : head) ok = ok && ReadU32(m_pFile, &v);
        if (ok && head[8] == 0) {
            Q7_Log("No tiene loops");
            ok = false;
        }
    }
    if (ok) {
        if (head[8] > 1) Q7_Log("WARN: Encontrados m\xe1s de un loop: cogido s\xf3lo el primero");
        for (uint32_t& v : rec) ok = ok && ReadU32(m_pFile, &v);
    }
    if (ok) {
        // 64 bits keep frame numbers from wrapping when turned into bytes. In 16-bit stereo a
        // start at frame 100 becomes byte 400.
        const uint64_t frame = Q7Wave_FrameBytes(m_RiffFormat);
        const uint64_t start = rec[3] * frame;
        uint64_t end = rec[4] * frame;
        if (end > m_uDataSize) end = m_uDataSize;
        if (start >= end) {
            Q7_Log("WARN: Loop Start > Loop End");
        } else {
            loop->start = static_cast<uint32_t>(start);
            loop->end = static_cast<uint32_t>(end);
        }
        // The count is taken even when the range was refused, so the whole data then loops with
        // the file's count.
        loop->count = rec[6];
        Q7_Log("LoopStart=%d LoopEnd=%d Count=%d", static_cast<int>(loop->start),
               static_cast<int>(loop->end), static_cast<int>(loop->count));
    }
    std::fseek(m_pFile, noted, SEEK_SET);
}
