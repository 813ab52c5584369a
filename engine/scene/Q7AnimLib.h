#pragma once
// A library of named animations shared by every model of one kind of figure.
// Each animation comes from its own O3D file whose objects are listed in the
// base file's order; the first file added is also the base (object names,
// first keys, base height). Models point into the key arrays, so the library
// must outlive them.
#include <cstddef>
#include <cstdint>

#include "engine/scene/Q7KeyStore.h"

class CQ7Pack;

class CAnimLib {
public:
    static constexpr int kMaxAnims = 128;
    static constexpr int kMaxObjects = kO3DMaxObjects;
    static constexpr int kNameSize = 32;

    CAnimLib();
    ~CAnimLib();
    CAnimLib(const CAnimLib&) = delete;
    CAnimLib& operator=(const CAnimLib&) = delete;

    // Adds the animation file and returns its index; -1 for a null argument,
    // a missing or damaged file, a full library, or a file whose objects do
    // not match the base. keepLast 0 clears x and z of the last key of every
    // object without parent.
    int add_anim(const char* file, CQ7Pack* pack, int keepLast);
    // Reads the base; 1 on success, -1 on failure. Upper-cases `file` in place.
    int set_base(char* file, CQ7Pack* pack);
    // The same over a file already in memory.
    int AddAnimFromMemory(const uint8_t* data, size_t size, int keepLast);
    int SetBaseFromMemory(const uint8_t* data, size_t size);

    // Base heights of animation `anim` become increments (once per animation).
    void MakeRelative(int anim);
    // x and z of key 0 of the base object := 0.
    void ClearStartOffset(int anim);
    void FreeAnim(int anim);

    int GetNumAnims() const { return m_iNumAnims; }
    int GetNumObjects() const { return m_iNumObjects; }
    int GetBaseObject() const { return m_iBaseObject; }
    float GetBaseHeight() const { return m_fBaseHeight; }
    bool IsBaseLoaded() const { return m_bBaseLoaded != 0; }
    bool IsRelative(int anim) const { return ValidAnim(anim) && m_bRelative[anim] != 0; }
    // Name of object i (upper case), or null.
    const char* GetName(int i) const;
    // Animation `anim` or null.
    const Q7KeyStore* GetAnim(int anim) const { return ValidAnim(anim) ? &m_Anims[anim] : nullptr; }
    const CAnimKey* GetBaseKeys() const { return m_pBaseKeys; }
    int GetParent(int i) const { return (i >= 0 && i < kMaxObjects) ? m_aParents[i] : -1; }

private:
    bool ValidAnim(int anim) const { return anim >= 0 && anim < m_iNumAnims; }
    void FreeBase();

    int32_t m_iBaseObject = 0;
    uint8_t m_bRelative[kMaxAnims] = {};
    Q7KeyStore m_Anims[kMaxAnims];
    int32_t m_iNumAnims = 0;
    int32_t m_iNumObjects = 0;
    char* m_pNames[kMaxObjects] = {};
    uint8_t m_bBaseLoaded = 0;
    CAnimKey* m_pBaseKeys = nullptr;
    float m_fBaseHeight = 0.0f;
    int32_t m_aParents[kMaxObjects];
};
