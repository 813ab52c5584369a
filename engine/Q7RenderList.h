#pragma once
// An ordered list of render objects plus the screen pictures loaded for them.
// The list owns its objects (except those flagged m_bNotOwned) and its images.
#include <list>

#include "engine/Q7RenderObject.h"

class CQ7Image;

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
