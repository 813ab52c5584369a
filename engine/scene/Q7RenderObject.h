#pragma once
// Base of everything a render list draws. Kinds (GetType): 1 CBitmap2D,
// 2 CText2D, 3 CLevelMap, 4 CComplex2, 5 Marcador, 6 CBitmap3D.
#include <cstdint>

class CRenderObject {
public:
    CRenderObject() = default;
    virtual ~CRenderObject() = default;
    CRenderObject(const CRenderObject&) = delete;
    CRenderObject& operator=(const CRenderObject&) = delete;

    virtual void Render() = 0;
    // One tick. May set m_bDelete; the owning list reaps the object right after.
    virtual void Update() = 0;
    virtual int GetType() const { return 0; }

    // Delete-me flag, reaped by CRenderList::Update.
    uint8_t m_bDelete = 0;
    // Set for objects a list must never delete (static panels, owned elsewhere):
    // every deleting operation of a list only unlinks them.
    uint8_t m_bNotOwned = 0;
    // Set by a list while it deletes the object, so that a destructor that
    // leaves its list (CRenderList::Remove) finds nothing left to do.
    uint8_t m_bDeletingByList = 0;
};
