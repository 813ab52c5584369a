/*
 * Loads a base that fixes the object names and count, then animations that hold one key array per
 * object. An animation is matched to the base by object index and count, not by name, and the
 * first file added serves as the base when none is loaded. m_iBaseObject and m_aParents are shared
 * by all animations and rewritten by each one added; MakeRelative and ClearStartOffset work on the
 * object m_iBaseObject points to.
 */
#include "engine/scene/Q7AnimLib.h"

#include <cstring>
#include <new>

#include "engine/files/Q7MFile.h"
#include "engine/files/Q7Pack.h"

namespace {

void UpperAscii(char* s) {
    for (; *s; ++s)
        if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
}

// Upper-cased copy of an object name, bounded by the buffer.
void CopyName(char* dest, size_t size, const std::string& name) {
    size_t n = name.size() < size - 1 ? name.size() : size - 1;
    std::memcpy(dest, name.data(), n);
    dest[n] = 0;
    UpperAscii(dest);
}

bool IsBaseName(const std::string& name) {
    char buf[CAnimLib::kNameSize];
    CopyName(buf, sizeof buf, name);
    // The length is taken from the full name, so only four-letter names match, in upper or lower
    // case.
    return name.size() == 4 && std::strcmp(buf, "BASE") == 0;
}

// Keeps a CMFile's bytes for one parse.
struct EntryBytes {
    EntryBytes(const char* name, CQ7Pack* pack) : file(name, pack) {}
    CMFile file;
    const uint8_t* Data() const { return file.GetData(); }
    size_t Size() const { return file.GetData() ? file.GetSize() : 0; }
};

}  // namespace

CAnimLib::CAnimLib() {
    for (int32_t& p : m_aParents) p = -1;
}

CAnimLib::~CAnimLib() {
    for (int i = 0; i < m_iNumAnims; ++i) FreeAnim(i);
    FreeBase();
}

void CAnimLib::FreeBase() {
    delete[] m_pBaseKeys;
    m_pBaseKeys = nullptr;
    for (char*& n : m_pNames) {
        delete[] n;
        n = nullptr;
    }
    m_iNumObjects = 0;
    m_bBaseLoaded = 0;
}

const char* CAnimLib::GetName(int i) const {
    return (i >= 0 && i < m_iNumObjects) ? m_pNames[i] : nullptr;
}

int CAnimLib::set_base(char* file, CQ7Pack* pack) {
    if (!file || !pack) return -1;
    // Changes the caller's own string, which must therefore be writable; add_anim works on a copy
    // instead.
    UpperAscii(file);
    EntryBytes bytes(file, pack);
    return SetBaseFromMemory(bytes.Data(), bytes.Size());
}

int CAnimLib::SetBaseFromMemory(const uint8_t* data, size_t size) {
    Q7O3DFile f;
    // Parsing comes before FreeBase so that a bad file leaves the current base as it was.
    if (Q7O3D_Parse(data, size, O3D_OBJECTS, &f) != O3D_OK) return -1;
    FreeBase();
    m_iNumObjects = static_cast<int32_t>(f.objects.size());
    m_pBaseKeys = new CAnimKey[f.objects.empty() ? 1 : f.objects.size()];
    for (int i = 0; i < m_iNumObjects; ++i) {
        const Q7O3DObject& o = f.objects[static_cast<size_t>(i)];
        m_pNames[i] = new char[kNameSize];
        CopyName(m_pNames[i], kNameSize, o.name);
        // Only the first frame's key is read for the base, and the base height comes from the same
        // key.
        if (f.frameCount > 0) m_pBaseKeys[i].Set(o.keys);
        if (std::strcmp(m_pNames[i], "BASE") == 0) m_fBaseHeight = m_pBaseKeys[i].ty;
    }
    m_bBaseLoaded = 1;
    return 1;
}

int CAnimLib::add_anim(const char* file, CQ7Pack* pack, int keepLast) {
    if (!file || !pack) return -1;
    char name[260];
    std::strncpy(name, file, sizeof name - 1);
    // strncpy adds no null when it fills the buffer, so names are cut at 259 characters and closed
    // here.
    name[sizeof name - 1] = 0;
    UpperAscii(name);
    EntryBytes bytes(name, pack);
    if (!m_bBaseLoaded) SetBaseFromMemory(bytes.Data(), bytes.Size());
    return AddAnimFromMemory(bytes.Data(), bytes.Size(), keepLast);
}

int CAnimLib::AddAnimFromMemory(const uint8_t* data, size_t size, int keepLast) {
    if (!m_bBaseLoaded) SetBaseFromMemory(data, size);
    if (!m_bBaseLoaded || m_iNumAnims >= kMaxAnims) return -1;
    Q7O3DFile f;
    if (Q7O3D_Parse(data, size, O3D_PARENTS, &f) != O3D_OK) return -1;
    if (static_cast<int32_t>(f.objects.size()) != m_iNumObjects) return -1;
    Q7KeyStore& anim = m_Anims[m_iNumAnims];
    anim.frameCount = static_cast<float>(f.frameCount);
    anim.count = m_iNumObjects;
    // Object 0 stands in when no object is named BASE; if several are, the last one wins.
    m_iBaseObject = 0;
    for (int i = 0; i < m_iNumObjects; ++i) {
        const Q7O3DObject& o = f.objects[static_cast<size_t>(i)];
        if (IsBaseName(o.name)) m_iBaseObject = i;
        // At least one key is allocated, so the array is not null even for an animation without
        // frames.
        anim.keys[i] = new CAnimKey[f.frameCount > 0 ? f.frameCount : 1];
        for (int k = 0; k < f.frameCount; ++k) anim.keys[i][k].Set(o.keys + k * kO3DKeySize);
        m_aParents[i] = f.parents.empty() ? -1 : f.parents[static_cast<size_t>(i)];
    }
    // Unless keepLast is set, the last key of each object without a parent loses its x and z
    // offset but keeps its height. With no parent table in the file every object has parent -1, so
    // all are affected.
    if (!keepLast && f.frameCount > 0) {
        for (int i = 0; i < m_iNumObjects; ++i) {
            if (m_aParents[i] != -1) continue;
            anim.keys[i][f.frameCount - 1].tx = 0.0f;
            anim.keys[i][f.frameCount - 1].tz = 0.0f;
        }
    }
    // The slot counts as used only from here; the earlier returns leave m_iNumAnims unchanged.
    return m_iNumAnims++;
}

void CAnimLib::MakeRelative(int anim) {
    if (!ValidAnim(anim) || m_bRelative[anim]) return;
    CAnimKey* keys = m_Anims[anim].keys[m_iBaseObject];
    int frames = static_cast<int>(m_Anims[anim].frameCount);
    if (keys) {
        // Runs from the end so that each step subtracts a height not yet changed: 10, 12, 15
        // becomes 10, 2, 3. Going forward would give 10, 2, 13. The flag keeps a second call from
        // subtracting again.
        for (int i = frames - 1; i >= 1; --i) keys[i].ty -= keys[i - 1].ty;
    }
    m_bRelative[anim] = 1;
}

void CAnimLib::ClearStartOffset(int anim) {
    if (!ValidAnim(anim)) return;
    CAnimKey* keys = m_Anims[anim].keys[m_iBaseObject];
    if (keys && m_Anims[anim].frameCount >= 1.0f) {
        keys[0].tx = 0.0f;
        keys[0].tz = 0.0f;
    }
}

// Frees the keys but not the slot: m_iNumAnims stays, so other indices remain valid. The null
// pointers allow a repeated call and are what MakeRelative and ClearStartOffset test for.
void CAnimLib::FreeAnim(int anim) {
    if (anim < 0 || anim >= kMaxAnims) return;
    for (CAnimKey*& k : m_Anims[anim].keys) {
        delete[] k;
        k = nullptr;
    }
}
