/*
 * Keeps whole files in memory as blocks on a doubly linked list, so that one copy serves several
 * users. A request folds the name to upper case, searches the list and either adds a reference to
 * the block it finds or reads the file into a new one. A release takes a reference back, and the
 * last one unlinks the block and frees it.
 */
#include "engine/sound/Q7BlkData.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Str.h"
#include "platform/files.h"

namespace {

char* CopyName(const char* name) {
    const size_t n = std::strlen(name);
    char* copy = new (std::nothrow) char[n + 1];
    if (copy) std::memcpy(copy, name, n + 1);
    return copy;
}

}  // namespace

// Frees the data and the name but does not unlink: Release mends the neighbours' links first, and
// ReleaseAll drops the whole list.
CQ7BlkData::~CQ7BlkData() {
    delete[] m_pData;
    delete[] m_pszName;
}

bool CQ7BlkData::Preload() {
    if (m_pData) {
        Q7_Log("WARN: Preload BlkData con datos");
        delete[] m_pData;
        m_pData = nullptr;
        m_uSize = 0;
    }
    FILE* file = platform::OpenDataFile(m_pszName, "rb");
    if (!file) {
        Q7_Log("(Preload) No se puede abrir el fichero [%s]", m_pszName);
        return false;
    }
    // The size stays -1 if seeking to the end fails, which skips the allocation below just as an
    // empty file does.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (size > 0 && static_cast<unsigned long>(size) <= 0xFFFFFFFFul) {
        m_pData = new (std::nothrow) uint8_t[static_cast<size_t>(size)];
        if (m_pData) {
            // The size is what fread delivered, not what was asked for, so after a short read the
            // memory reader stops before the unfilled tail.
            m_uSize = static_cast<uint32_t>(std::fread(m_pData, 1, static_cast<size_t>(size), file));
        }
    }
    std::fclose(file);
    return true;
}

CQ7BlkData* CQ7BlkDataList::Find(const char* upperName) const {
    for (CQ7BlkData* b = m_pFirst; b; b = b->m_pNext) {
        if (std::strcmp(b->m_pszName, upperName) == 0) return b;
    }
    return nullptr;
}

CQ7BlkData* CQ7BlkDataList::Load(const char* upperName) {
    if (CQ7BlkData* found = Find(upperName)) {
        ++found->m_iRefCount;
        return found;
    }
    CQ7BlkData* block = new (std::nothrow) CQ7BlkData;
    if (!block) return nullptr;
    block->m_pszName = CopyName(upperName);
    // The block is not in the list yet, so deleting it is enough; its destructor also frees the
    // copied name.
    if (!block->m_pszName || !block->Preload()) {
        delete block;
        return nullptr;
    }
    block->m_iRefCount = 1;
    block->m_pNext = m_pFirst;
    if (m_pFirst) m_pFirst->m_pPrev = block;
    m_pFirst = block;
    return block;
}

void CQ7BlkDataList::Release(CQ7BlkData* block) {
    if (!block || --block->m_iRefCount > 0) return;
    if (block->m_pPrev) block->m_pPrev->m_pNext = block->m_pNext;
    else m_pFirst = block->m_pNext;
    if (block->m_pNext) block->m_pNext->m_pPrev = block->m_pPrev;
    delete block;
}

// Ignores the reference counts, so a block pointer still held elsewhere is invalid afterwards.
void CQ7BlkDataList::ReleaseAll() {
    while (m_pFirst) {
        CQ7BlkData* next = m_pFirst->m_pNext;
        delete m_pFirst;
        m_pFirst = next;
    }
}

CQ7BlkData* Q7Ogg_Preload(const char* name) {
    if (!name) return nullptr;
    char upper[256];
    Q7Str_ToUpper(name, upper);
    return g_BlkDataList.Load(upper);
}

void Q7Ogg_ReleasePreload(CQ7BlkData* block) { g_BlkDataList.Release(block); }
