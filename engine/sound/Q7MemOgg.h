#pragma once
// Decoder of one preloaded Ogg block; each streaming source owns one.
#include <cstdint>

#include "engine/sound/Q7BlkData.h"
#include "engine/sound/Q7OggFile.h"

class CQ7MemOgg {
public:
    // Takes one more reference on the block (may be null).
    explicit CQ7MemOgg(CQ7BlkData* block);
    ~CQ7MemOgg();
    CQ7MemOgg(const CQ7MemOgg&) = delete;
    CQ7MemOgg& operator=(const CQ7MemOgg&) = delete;

    bool OpenMemOgg();
    // Opens the decoder when closed; a short read closes it again, so the
    // next read starts the block from its first sample.
    void Read(void* dest, uint32_t wanted, uint32_t* delivered);
    void CloseDecoder() { m_Decoder.Close(); }

    CQ7BlkData* m_pBlockData;
    CQ7OggFile m_Decoder;
    uint32_t m_uPosition = 0;
};
