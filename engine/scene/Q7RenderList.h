#pragma once
// An ordered list of render objects plus the screen pictures loaded for them.
// The list owns its objects (except those flagged m_bNotOwned) and its images.
#include <list>

#include "engine/scene/Q7RenderObject.h"

class CQ7Image;
class CQ7Pack;
class CBitmap2D;
class CText2D;

class CRenderList {
public:
    CRenderList() = default;
    // Frees the list nodes only: objects and images must have been emptied before.
    ~CRenderList() = default;
    CRenderList(const CRenderList&) = delete;
    CRenderList& operator=(const CRenderList&) = delete;

    // Appends at the end; the list now owns the object. Null is ignored.
    void Append(CRenderObject* object);
    // Unlinks every node holding the object, without deleting it. Safe while
    // the list is walking (the node is dropped when the walk ends).
    void Remove(CRenderObject* object);
    // Render of every object, first inserted first.
    void Render();
    // Update of every object in order; an object whose delete-me flag is set
    // afterwards is unlinked and deleted in the same pass.
    void Update();
    // Unlinks and deletes every object (null entries and objects the list
    // does not own are only unlinked); the images are untouched.
    void RemoveAndDeleteAllObjects();
    void DeleteAllTexts();  // objects of kind 2
    void DeleteAllBMPs();   // objects of kind 1
    // When *p is in the list: unlinked, deleted (unless not owned), *p := null.
    // When it is not: *p := null and nothing else. A null *p does nothing.
    // Neither checks the kind of the object.
    void DeleteText(CText2D** p);
    void DeleteBMP(CBitmap2D** p);
    // Deletes every image of the list and empties it.
    void FreeImages();
    // When *p is one of this list's images: taken out and deleted. *p := null
    // either way; an image of another list is left alone.
    void FreeImage(CQ7Image** p);

    // A new CText2D at a 640 x 480 layout position showing the caller's buffer
    // (not copied; it must outlive the object) in g_Fonts[font]. flags unused.
    CText2D* AddText(int x, int y, const char* text, int font, int flags);
    // A new CBitmap2D showing image, cuts 0, placed with CBitmap2D::InitPos.
    CBitmap2D* AddBMP(CQ7Image* image, int x, int y, int anchor);
    // A screen picture (CQ7Image::Create2D) kept in this list's images; a
    // missing entry still gives one (the white replacement).
    CQ7Image* LoadImage(const char* name, CQ7Pack* pack, unsigned colourKey);
    void ChangeBMP(CBitmap2D* bitmap, CQ7Image* image);

    int ObjectCount() const { return m_iObjects; }
    int ImageCount() const { return static_cast<int>(m_Images.size()); }
    bool Contains(const CRenderObject* object) const;
    // The objects in order; null entries stand for objects removed during a walk.
    const std::list<CRenderObject*>& Objects() const { return m_Objects; }

private:
    class WalkGuard;
    void Unlink(std::list<CRenderObject*>::iterator it);
    void DeleteObject(CRenderObject* object);
    void DeleteWhereType(int type);
    void DeleteOne(CRenderObject** p);
    void DropHoles();

    std::list<CRenderObject*> m_Objects;
    std::list<CQ7Image*> m_Images;
    int m_iObjects = 0;
    int m_iWalking = 0;
    bool m_bHoles = false;
};

// The 3D scene list, the 2D overlay list and the loading-screen list.
extern CRenderList g_RenderList3D;
extern CRenderList g_RenderList2D;
extern CRenderList g_RenderListLoading;

// split: draw the 3D list once per view; second is stored and read by nothing.
void Q7Render_SetSplitScreen(int split, int second);
