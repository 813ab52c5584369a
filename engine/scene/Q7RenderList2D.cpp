/*
 * Creates and frees the 2D texts, bitmaps and pictures of a render list. New texts and bitmaps go
 * through Append and are drawn in order of creation, while pictures sit in a separate list that
 * bitmaps only point into. Bitmaps should therefore be deleted or given another picture before
 * theirs is freed.
 */
#include <new>

#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/app/Q7Globals.h"
#include "engine/pictures/Q7Image.h"
#include "engine/scene/Q7RenderList.h"
#include "engine/draw2d/Q7Text2D.h"

void CRenderList::DeleteOne(CRenderObject** p) {
    CRenderObject* object = *p;
    if (!object) return;
    *p = nullptr;
    bool found = false;
    for (auto it = m_Objects.begin(); it != m_Objects.end();) {
        auto next = std::next(it);
        if (*it == object) {
            Unlink(it);
            found = true;
        }
        it = next;
    }
    // Deleted once after the loop, even if several nodes held the object.
    if (found) DeleteObject(object);
}

void CRenderList::DeleteText(CText2D** p) {
    if (!p) return;
    // A pointer to CText2D* does not convert to a pointer to the base pointer, so a local copy is
    // passed and the caller's pointer is cleared separately.
    CRenderObject* object = *p;
    DeleteOne(&object);
    *p = nullptr;
}

void CRenderList::DeleteBMP(CBitmap2D** p) {
    if (!p) return;
    CRenderObject* object = *p;
    DeleteOne(&object);
    *p = nullptr;
}

void CRenderList::FreeImages() {
    for (CQ7Image* image : m_Images) delete image;
    m_Images.clear();
}

void CRenderList::FreeImage(CQ7Image** p) {
    if (!p || !*p) return;
    CQ7Image* image = *p;
    *p = nullptr;
    for (auto it = m_Images.begin(); it != m_Images.end(); ++it) {
        if (*it != image) continue;
        m_Images.erase(it);
        delete image;
        return;
    }
}

CText2D* CRenderList::AddText(int x, int y, const char* text, int font, int /*flags*/) {
    CText2D* t = new (std::nothrow) CText2D;
    if (!t) return nullptr;
    t->m_pszText = text;
    // A font outside 0 to 15 leaves the text without a font.
    t->m_pFont = font >= 0 && font < 16 ? &g_Fonts[font] : nullptr;
    // 0.0015625 is 1/640 and 0.0020833334 about 1/480: on a 1280 wide screen, x = 320 becomes 640.
    t->m_fX = static_cast<float>(g_iScrWd) * static_cast<float>(x) * 0.0015625f;
    t->m_fY = static_cast<float>(g_iScrHg) * static_cast<float>(y) * 0.0020833334f;
    Append(t);
    return t;
}

CBitmap2D* CRenderList::AddBMP(CQ7Image* image, int x, int y, int anchor) {
    CBitmap2D* b = new (std::nothrow) CBitmap2D;
    if (!b) return nullptr;
    b->m_pImage = image;
    b->m_iCutTop = 0;
    b->m_iCutRight = 0;
    b->InitPos(x, y, anchor);
    Append(b);
    return b;
}

CQ7Image* CRenderList::LoadImage(const char* name, CQ7Pack* pack, unsigned colourKey) {
    CQ7Image* image = new (std::nothrow) CQ7Image;
    if (!image) return nullptr;
    image->Create2D(name, pack, colourKey);
    m_Images.push_back(image);
    return image;
}

// Only the pointer changes; the position stays and the previous picture is not freed.
void CRenderList::ChangeBMP(CBitmap2D* bitmap, CQ7Image* image) {
    if (bitmap) bitmap->m_pImage = image;
}
