#pragma once
// Whole Ogg files preloaded into memory, shared by upper-case name and
// reference-counted. Changed only by the main thread under the sound lock.
#include <cstdint>

class CQ7BlkData {
public:
    CQ7BlkData() = default;
    ~CQ7BlkData();
    CQ7BlkData(const CQ7BlkData&) = delete;
    CQ7BlkData& operator=(const CQ7BlkData&) = delete;

    // Reads the whole loose file named m_pszName; false when it cannot be
    // opened. An empty file gives a block without data.
    bool Preload();

    uint8_t* m_pData = nullptr;
    uint32_t m_uSize = 0;
    char* m_pszName = nullptr;
    int32_t m_iRefCount = 0;
    CQ7BlkData* m_pPrev = nullptr;
    CQ7BlkData* m_pNext = nullptr;
};

class CQ7BlkDataList {
public:
    ~CQ7BlkDataList() { ReleaseAll(); }

    CQ7BlkData* Find(const char* upperName) const;
    // Finds the block (one more reference) or preloads a new one in front.
    CQ7BlkData* Load(const char* upperName);
    // Drops one reference; the last one frees the block.
    void Release(CQ7BlkData* block);
    void ReleaseAll();

    CQ7BlkData* m_pFirst = nullptr;
};

extern CQ7BlkDataList g_BlkDataList;

// Shared preloaded block of a loose Ogg file (name folded to upper case).
CQ7BlkData* Q7Ogg_Preload(const char* name);
void Q7Ogg_ReleasePreload(CQ7BlkData* block);
