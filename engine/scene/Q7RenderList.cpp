/*
 * Runs the render lists so that objects may remove themselves or others while a list is being
 * walked. Each walk holds a guard that raises a counter; while it is above zero, unlinking only
 * nulls the entry, and the last guard to go erases the nulls. Deletion is always a second step
 * after unlinking, and it skips objects the list does not own.
 */
#include "engine/scene/Q7RenderList.h"

#include "engine/app/Q7Globals.h"

CRenderList g_RenderList3D;
CRenderList g_RenderList2D;
CRenderList g_RenderListLoading;
int g_bSplitScreen = 0;
int g_iSplitScreenSecond = 0;
uint8_t g_bPausa = 0;

void Q7Render_SetSplitScreen(int split, int second) {
    g_bSplitScreen = split;
    g_iSplitScreenSecond = second;
}

// Marks the list as walking: removals leave null holes that are dropped when
// the outermost walk ends, so iterators stay valid whatever an object does.
class CRenderList::WalkGuard {
public:
    // A counter rather than a flag, because an object's Render or Update may start another walk of
    // the same list.
    explicit WalkGuard(CRenderList& list) : m_list(list) { ++m_list.m_iWalking; }
    ~WalkGuard() {
        if (--m_list.m_iWalking == 0) m_list.DropHoles();
    }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    CRenderList& m_list;
};

void CRenderList::Append(CRenderObject* object) {
    if (!object) return;
    m_Objects.push_back(object);
    ++m_iObjects;
}

bool CRenderList::Contains(const CRenderObject* object) const {
    for (const CRenderObject* o : m_Objects) {
        if (o && o == object) return true;
    }
    return false;
}

// The object count drops at once in both cases, so during a walk it can be smaller than the number
// of nodes.
void CRenderList::Unlink(std::list<CRenderObject*>::iterator it) {
    if (m_iWalking > 0) {
        if (*it) --m_iObjects;
        *it = nullptr;
        m_bHoles = true;
        return;
    }
    if (*it) --m_iObjects;
    m_Objects.erase(it);
}

void CRenderList::DropHoles() {
    if (!m_bHoles) return;
    m_Objects.remove(nullptr);
    m_bHoles = false;
}

void CRenderList::Remove(CRenderObject* object) {
    if (!object || object->m_bDeletingByList) return;
    for (auto it = m_Objects.begin(); it != m_Objects.end();) {
        // The next position is taken first, since outside a walk Unlink erases the node.
        auto next = std::next(it);
        if (*it == object) Unlink(it);
        it = next;
    }
}

void CRenderList::DeleteObject(CRenderObject* object) {
    if (!object || object->m_bNotOwned) return;
    // Makes a Remove call from the destructor return at once, so the object must be unlinked
    // before it gets here.
    object->m_bDeletingByList = 1;
    delete object;
}

void CRenderList::Render() {
    WalkGuard walk(*this);
    for (CRenderObject* o : m_Objects) {
        if (o) o->Render();
    }
}

void CRenderList::Update() {
    WalkGuard walk(*this);
    for (auto it = m_Objects.begin(); it != m_Objects.end(); ++it) {
        CRenderObject* o = *it;
        if (!o) continue;
        o->Update();
        // If the object was removed during its own Update, the entry is null and the object may be
        // gone, so the entry is compared before the flag is read.
        if (*it == o && o->m_bDelete) {
            Unlink(it);
            DeleteObject(o);
        }
    }
}

void CRenderList::RemoveAndDeleteAllObjects() {
    WalkGuard walk(*this);
    for (auto it = m_Objects.begin(); it != m_Objects.end(); ++it) {
        CRenderObject* o = *it;
        if (!o) continue;
        // The guard keeps this node in place as a null, so the loop can still step on from it.
        Unlink(it);
        DeleteObject(o);
    }
}

void CRenderList::DeleteWhereType(int type) {
    WalkGuard walk(*this);
    for (auto it = m_Objects.begin(); it != m_Objects.end(); ++it) {
        CRenderObject* o = *it;
        if (!o || o->GetType() != type) continue;
        Unlink(it);
        DeleteObject(o);
    }
}

void CRenderList::DeleteAllTexts() { DeleteWhereType(2); }

void CRenderList::DeleteAllBMPs() { DeleteWhereType(1); }
