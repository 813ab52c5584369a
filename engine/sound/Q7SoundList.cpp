/*
 * Keeps loaded sounds in a doubly linked list and shares them by name. LoadSound adds a reference
 * or appends a new sound, and ReleaseSound destroys it when the count reaches zero.
 */
#include "engine/sound/Q7SoundList.h"

#include <new>
#include <strings.h>

#include "engine/app/Q7Log.h"
#include "engine/sound/Q7Sound.h"
#include "engine/sound/Q7SoundSystem.h"

// Skips sounds without a name, which InitSound leaves when the name is null or its allocation
// fails.
CQ7Sound* CQ7SoundList::Find(const char* name) const {
    for (CQ7Sound* s = m_pFirst; s; s = s->m_pNext) {
        if (s->m_pszName && strcasecmp(s->m_pszName, name) == 0) return s;
    }
    return nullptr;
}

// Compares addresses without reading through the argument, so it can be asked about a pointer to a
// destroyed sound.
bool CQ7SoundList::Contains(const CQ7Sound* sound) const {
    for (CQ7Sound* s = m_pFirst; s; s = s->m_pNext) {
        if (s == sound) return true;
    }
    return false;
}

CQ7Sound* CQ7SoundList::LoadSound(const char* name, uint32_t flags) {
    if (!name) return nullptr;
    if (CQ7Sound* found = Find(name)) {
        ++found->m_iRefCount;
        return found;
    }
    CQ7Sound* sound = new (std::nothrow) CQ7Sound;
    if (!sound) return nullptr;
    // The result is not checked: an unreadable file stays listed, and later loads of that name
    // share the entry without trying the file again.
    sound->InitSound(name, flags);
    sound->m_iRefCount = 1;
    sound->m_pPrev = m_pLast;
    if (m_pLast) m_pLast->m_pNext = sound;
    else m_pFirst = sound;
    m_pLast = sound;
    return sound;
}

// The sound must be in this list; a missing neighbour means that the matching end pointer moves
// instead.
void CQ7SoundList::Unlink(CQ7Sound* sound) {
    if (sound->m_pPrev) sound->m_pPrev->m_pNext = sound->m_pNext;
    else m_pFirst = sound->m_pNext;
    if (sound->m_pNext) sound->m_pNext->m_pPrev = sound->m_pPrev;
    else m_pLast = sound->m_pPrev;
    sound->m_pPrev = sound->m_pNext = nullptr;
}

void CQ7SoundList::ReleaseSound(CQ7Sound** holder) {
    if (!holder || !*holder) return;
    CQ7Sound* sound = *holder;
    if (!Contains(sound)) {
        Q7_Log("ReleaseSound sin que el sonido est\xe9 en la lista");
        return;
    }
    if (--sound->m_iRefCount > 0) return;
    Unlink(sound);
    g_SoundSystem.StopSound(sound);
    delete sound;
    *holder = nullptr;
}

// Ignores reference counts and cannot null the holders, so pointers kept elsewhere dangle
// afterwards.
void CQ7SoundList::ReleaseAll() {
    while (m_pFirst) {
        CQ7Sound* sound = m_pFirst;
        Q7_Log("Sonido sin liberar: %s", sound->m_pszName ? sound->m_pszName : "");
        Unlink(sound);
        g_SoundSystem.StopSound(sound);
        delete sound;
    }
}
