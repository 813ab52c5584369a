/*
 * Gives one user of a preloaded block its own decoder and read position, so several can play the
 * same bytes independently.
 */
#include "engine/sound/Q7MemOgg.h"

#include "engine/app/Q7Log.h"

CQ7MemOgg::CQ7MemOgg(CQ7BlkData* block) : m_pBlockData(block) {
    if (block) ++block->m_iRefCount;
}

CQ7MemOgg::~CQ7MemOgg() {
    // Closing the decoder calls back into this reader, so it comes before the block's reference is
    // dropped.
    m_Decoder.Release();
    Q7Ogg_ReleasePreload(m_pBlockData);
}

bool CQ7MemOgg::OpenMemOgg() {
    if (!m_pBlockData) {
        Q7_Log("(OpenMemOgg) m_pBlockData=NULL");
        return false;
    }
    if (!m_pBlockData->m_pData) {
        Q7_Log("(OpenMemOgg) m_pBlockData.m_pData");
        return false;
    }
    return m_Decoder.OpenMem(this);
}

void CQ7MemOgg::Read(void* dest, uint32_t wanted, uint32_t* delivered) {
    *delivered = 0;
    if (!m_Decoder.IsOpen() && !OpenMemOgg()) return;
    m_Decoder.Read(dest, wanted, delivered);
    if (*delivered < wanted) m_Decoder.Close();
}
