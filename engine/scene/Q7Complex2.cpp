/*
 * Animates a figure made of linked objects and turns it into world-space vertices. SetAnimLib and
 * SetNumAnim select borrowed key arrays; Update poses the objects from them in index order, so a
 * parent must come before its children, then moves them into the world, places the attached models
 * and steps the frame. Skin reads the resulting object matrices, fills the vertex array and the
 * box, and skips the work while the pose has barely changed.
 */
#include "engine/scene/Q7Complex2.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/scene/Q7AnimLib.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/math/Q7Quat.h"
#include "engine/scene/Q7RenderList.h"
#include "engine/scene/Q7Skin.h"

namespace {

// Every live model, so that a deleted model leaves the carriers it hangs on.
std::vector<CComplex2*>& LiveModels() {
    // Built on first use, which every constructor makes, so the list exists before any model is
    // complete and outlives models with static lifetime.
    static std::vector<CComplex2*> models;
    return models;
}

// Integer frame wrapped into [0, frames); 0 when there are no frames.
int WrapFrame(float frame, int frames) {
    int i = static_cast<int>(Q7Math_Wrap(std::floor(frame), static_cast<float>(frames)));
    // Covers zero frames and a wrap result that lands on the upper bound. With 10 frames, 12.7
    // gives 2 and -0.5 gives 9.
    return i < frames ? i : 0;
}

void LocalMatrix(const CAnimKey& k, CQ7Matrix* out) {
    CQ7Quat(k.qx, k.qy, k.qz, k.qw).ToMatrix(out);
    out->Transpose();
}

}  // namespace

// Flattens a point onto the plane y = height and shifts x and z by -slope times its old y: with
// slope 0.5 and height 0.1, (1, 2, 3) becomes (0, 0.1, 2).
void Q7Complex2_ShadowMatrix(float slope, float height, CQ7Matrix* out) {
    out->SetIdentity();
    out->m[4] = -slope;
    out->m[5] = 0.0f;
    out->m[6] = -slope;
    out->SetTranslation(0.0f, height, 0.0f);
}

CComplex2::CComplex2(const char* name, CQ7Pack* pack, int) {
    Reset();
    LoadModelFromResource(pack, name);
    LiveModels().push_back(this);
    g_RenderList3D.Append(this);
}

CComplex2::CComplex2() {
    Reset();
    LiveModels().push_back(this);
    g_RenderList3D.Append(this);
}

CComplex2::~CComplex2() {
    auto& live = LiveModels();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    for (CComplex2* carrier : live) carrier->Detach(this);
    FreeModel();
    g_RenderList3D.Remove(this);
}

void CComplex2::Reset() {
    m_bUseSSE = g_Config.SupportSSE != 0;
    m_mModel.SetIdentity();
}

void CComplex2::FreeModel() {
    ReleaseMaterials();
    delete[] m_pObjects;
    m_pObjects = nullptr;
    m_iNumObjects = 0;
    delete[] m_pIndexBuffers;
    m_pIndexBuffers = nullptr;
    delete[] m_pVertices;
    m_pVertices = nullptr;
    m_iNumVertices = 0;
    delete[] m_pLinkMap;
    m_pLinkMap = nullptr;
    delete[] m_pParents;
    m_pParents = nullptr;
    for (int i = 0; i < m_iNumLinkGroups; ++i) delete[] m_pLinkGroups[i].members;
    delete[] m_pLinkGroups;
    m_pLinkGroups = nullptr;
    m_iNumLinkGroups = 0;
    delete[] m_pObjectMap;
    m_pObjectMap = nullptr;
    // Only m_OwnKeys owns its arrays. m_CurKeys and m_BlendSrc may point into the animation
    // library, so they are cleared below without deleting anything.
    for (CAnimKey*& k : m_OwnKeys.keys) {
        delete[] k;
        k = nullptr;
    }
    m_OwnKeys = Q7KeyStore();
    m_CurKeys = Q7KeyStore();
    m_BlendSrc = Q7KeyStore();
    m_VB.Release();
    m_bUploaded = 0;
    m_bBoxValid = 0;
    m_bCacheValid = false;
}

// Animation -----------------------------------------------------------------

void CComplex2::SetAnimLib(CAnimLib* lib) {
    if (!lib) return;
    m_pAnimLib = lib;
    for (int i = 0; i < m_iNumObjects && m_pObjectMap; ++i) {
        for (int j = 0; j < lib->GetNumObjects(); ++j) {
            if (m_pObjects[i].name == lib->GetName(j)) {
                m_pObjectMap[i] = j;
                break;
            }
        }
    }
    m_fRootScale = 1.0f;
    const CAnimKey* own = m_iNumObjects > 0 ? m_OwnKeys.keys[m_iBaseObject] : nullptr;
    // Fits the library's root motion to this figure's size: an own base height of 90 against a
    // library height of 100 gives 0.9.
    if (own && lib->GetBaseHeight() != 0.0f) m_fRootScale = own[0].ty / lib->GetBaseHeight();
    // Without this, SetNumAnim would take animation 0 of the new library for the one already
    // playing and return early.
    m_iAnim = -1;
    SetNumAnim(0, 0);
}

void CComplex2::SetNumAnim(int n, int blendTicks) {
    if (!m_pAnimLib || n < 0 || n == m_iAnim || n >= m_pAnimLib->GetNumAnims()) return;
    const Q7KeyStore* anim = m_pAnimLib->GetAnim(n);
    m_bRootY = m_pAnimLib->IsRelative(n) ? 1 : 0;
    // The old keys and frame must be saved before m_CurKeys is overwritten. The source pose stays
    // frozen at that frame while its weight falls: 4 ticks give a step of 0.2, so successive
    // updates use 0.8, 0.6, 0.4, 0.2 and then 0.
    if (blendTicks >= 1) {
        m_iBlendLeft = blendTicks;
        m_fBlendStep = 1.0f / static_cast<float>(blendTicks + 1);
        m_fBlendSrcFrame = m_fFrame;
        m_iBlendSrcFrames = m_iNumFrames;
        m_BlendSrc = m_CurKeys;
    }
    m_iAnim = n;
    m_fFrame = 0.0f;
    // The range is tested on the float because converting an out-of-range value or NaN to int is
    // undefined; such a count becomes 0 frames.
    const bool frames = anim->frameCount >= 0.0f && anim->frameCount <= static_cast<float>(kO3DMaxFrames);
    m_iNumFrames = frames ? static_cast<int32_t>(anim->frameCount) : 0;
    m_CurKeys.frameCount = static_cast<float>(m_iNumFrames);
    m_CurKeys.count = m_iNumObjects;
    for (int i = 0; i < m_iNumObjects; ++i) {
        // Keys are stored in this model's object order, so later code can index them directly; an
        // object the animation lacks gets null.
        int j = m_pObjectMap ? m_pObjectMap[i] : i;
        m_CurKeys.keys[i] = (j >= 0 && j < anim->count) ? anim->keys[j] : nullptr;
    }
    // Lets Advance apply the root motion of the new animation's first frame even if the old one
    // stood at the same number.
    m_iLastRootFrame = -1;
}

int CComplex2::GetFrame() const {
    float whole = std::floor(m_fFrame);
    return static_cast<int>(whole) + (m_fFrame > whole ? 1 : 0);
}

void CComplex2::SetFrame(float f) {
    if (f >= 0.0f && f < static_cast<float>(m_iNumFrames)) m_fFrame = f;
}

// The keys are borrowed, so with a library the zeros also reach every other model that plays this
// animation from it.
void CComplex2::ClearBaseTranslation() {
    if (m_iNumObjects == 0) return;
    CAnimKey* keys = m_CurKeys.keys[m_iBaseObject];
    for (int i = 0; keys && i < m_iNumFrames; ++i) keys[i].tx = keys[i].ty = keys[i].tz = 0.0f;
}

void CComplex2::StepFrame() {
    if (m_iBlendLeft != 0) --m_iBlendLeft;
    m_fFrame = Q7Math_Wrap(m_fFrame + m_fSpeed, static_cast<float>(m_iNumFrames));
}

// Pose ------------------------------------------------------------------------

const CAnimKey* CComplex2::Key(const Q7KeyStore& store, int object, int frame, int frames) const {
    if (frames <= 0 || object < 0 || object >= kO3DMaxObjects || !store.keys[object]) return nullptr;
    return &store.keys[object][WrapFrame(static_cast<float>(frame), frames)];
}

// Weight a belongs to the blend source and b to the current animation. Key rotations are already
// in model space, so a child takes only its position from the parent's matrix, which must have
// been posed earlier in the same pass. That offset comes from the model's own first key, which
// keeps its proportions under a shared animation. Objects without a parent use the scaled key
// translation.
void CComplex2::PoseObject(int i, int frame, int srcFrame, float a, float b) {
    CComplexObj& obj = m_pObjects[i];
    const CAnimKey* k = Key(m_CurKeys, i, frame, m_iNumFrames);
    const CAnimKey* src = a != 0.0f ? Key(m_BlendSrc, i, srcFrame, m_iBlendSrcFrames) : nullptr;
    CQ7Quat q;
    if (k) q = CQ7Quat(k->qx, k->qy, k->qz, k->qw);
    if (k && src) q.Slerp(CQ7Quat(src->qx, src->qy, src->qz, src->qw), q, b);
    q.ToMatrix(&obj.matrix);
    obj.matrix.Transpose();

    int parent = m_pParents ? m_pParents[i] : -1;
    if (parent >= 0 && parent < m_iNumObjects) {
        const CAnimKey* rest = m_OwnKeys.keys[i];
        Vec3 offset = rest ? Vec3(rest->tx, rest->ty, rest->tz) : Vec3();
        Vec3 t;
        m_pObjects[parent].matrix.TransformPoint(offset, &t);
        obj.matrix.SetTranslation(t.x, t.y, t.z);
        return;
    }
    if (!k) return;  // no keys: rest pose
    const float sx = m_fRootScale * m_fScale[0], sy = m_fRootScale * m_fScale[1],
                sz = m_fRootScale * m_fScale[2];
    float t[3] = {k->tx * sx, k->ty * sy, k->tz * sz};
    if (src) {
        t[0] = b * t[0] + a * src->tx * sx;
        t[1] = b * t[1] + a * src->ty * sy;
        t[2] = b * t[2] + a * src->tz * sz;
    }
    obj.matrix.SetTranslation(t[0], t[1], t[2]);
}

void CComplex2::BuildModelMatrix() {
    CQ7Matrix rz, ry, rx;
    rz.SetRotationZ(-m_fRot[2]);
    ry.SetRotationY(-m_fRot[1]);
    rx.SetRotationX(-m_fRot[0]);
    Multiply(&m_mModel, rz, ry);
    m_mModel.PostMultiply(rx);
    m_mModel.SetTranslation(m_fPos[0], m_fPos[1], m_fPos[2]);
}

void CComplex2::DriveAttachments() {
    for (int i = 0; i < m_iNumAttached; ++i) {
        CComplex2* model = m_apAttached[i];
        int obj = m_aiAttachedObj[i];
        const CQ7Matrix& m = (obj >= 0 && obj < m_iNumObjects) ? m_pObjects[obj].matrix : m_mModel;
        if (m_bDriveAttached) {
            model->m_bPoseOverride = 1;
            // The pose cache compares only position and rotation values, with a tolerance, and
            // would miss a carrier's object turning; a changed matrix therefore has to drop the
            // cache here.
            if (std::memcmp(model->m_mModel.m, m.m, sizeof m.m) != 0) model->m_bCacheValid = false;
            model->m_mModel = m;
        }
        model->m_fPos[0] = m.m[12];
        model->m_fPos[1] = m.m[13];
        model->m_fPos[2] = m.m[14];
    }
}

void CComplex2::Update() {
    if (!m_bVisible || !m_bAnimated) return;
    if (m_bPoseOverride) {
        // The carrier's matrix counts for one update only, so the carrier must set it again each
        // time. The model then moves as one rigid piece, without its own keys.
        m_bPoseOverride = 0;
        for (int i = 0; i < m_iNumObjects; ++i) m_pObjects[i].matrix = m_mModel;
    } else {
        float a = 0.0f, b = 1.0f;
        if (m_iBlendLeft != 0) {
            a = static_cast<float>(m_iBlendLeft) * m_fBlendStep;
            b = 1.0f - a;
        }
        const int f = WrapFrame(m_fFrame, m_iNumFrames);
        const int src = WrapFrame(m_fBlendSrcFrame, m_iBlendSrcFrames);
        for (int i = 0; i < m_iNumObjects; ++i) PoseObject(i, f, src, a, b);
        BuildModelMatrix();
        // Needs its own loop after all posing: children read their parent's matrix in model space,
        // and an earlier move into the world would apply the model matrix to them twice.
        for (int i = 0; i < m_iNumObjects; ++i) m_pObjects[i].matrix.PreMultiply(m_mModel);
    }
    DriveAttachments();
    // A paused model is still posed and still carries its attachments; only the frame and the
    // blend stand still.
    if (g_bPausa) return;
    StepFrame();
}

// Placement and movement ---------------------------------------------------------

void CComplex2::SetPosition(float x, float y, float z) {
    m_fPos[0] = x;
    m_fPos[1] = y;
    m_fPos[2] = z;
}

void CComplex2::SetRotation(float x, float y, float z) {
    m_fRot[0] = x;
    m_fRot[1] = y;
    m_fRot[2] = z;
}

// With e = 1 the heading snaps to the point, in the range 0 to 2 pi, and the pitch stays as it is;
// other values close the share e of the remaining difference in both. Heading 0 faces -z, so from
// the origin a point at x = 10 gives pi / 2 and one at z = 10 gives pi.
void CComplex2::TurnTo(float x, float y, float z, float e) {
    const float dx = m_fPos[0] - x, dy = m_fPos[1] - y, dz = m_fPos[2] - z;
    const bool above = dx == 0.0f && dz == 0.0f;  // no heading toward it
    if (e == 1.0f) {
        if (above) return;
        float h = dz == 0.0f ? (dx > 0.0f ? -1.5707964f : 1.5707964f) : -std::atan(dx / dz);
        if (dz < 0.0f) h -= 3.1415927f;
        if (h < 0.0f) h = 6.2831855f - std::fabs(h);
        m_fRot[1] = h;
        return;
    }
    m_fRot[0] += e * (std::atan2(dy, std::sqrt(dx * dx + dz * dz)) - m_fRot[0]);
    if (!above) m_fRot[1] += e * (-std::atan2(dx, dz) - m_fRot[1]);
}

void CComplex2::Advance(float d) {
    if (!m_bAnimated) return;
    const float heading = m_fRot[1];
    if (d != 0.0f) {
        m_fPos[0] += d * std::sin(heading);
        m_fPos[2] -= d * std::cos(heading);
        m_fDistance += d;
        return;
    }
    // With d = 0 the step comes from the base object's keys, taken as increments. Each whole frame
    // is applied once, so a repeated call within the same frame moves nothing.
    const int f = WrapFrame(m_fFrame, m_iNumFrames);
    if (f == m_iLastRootFrame) return;
    const CAnimKey* k = Key(m_CurKeys, m_iBaseObject, f, m_iNumFrames);
    if (!k || m_iNumObjects == 0) return;
    m_iLastRootFrame = f;
    float X = k->tx * m_fScale[0], Y = k->ty * m_fScale[1], Z = k->tz * m_fScale[2];
    const float frac = m_fFrame - std::floor(m_fFrame);
    // The next step will pass into the following frame, so its increment is added too. Key
    // returned a key above, so the frame count is not zero and the following key exists.
    if (frac + m_fSpeed > 1.0f) {
        const CAnimKey* n = Key(m_CurKeys, m_iBaseObject, (f + 1) % m_iNumFrames, m_iNumFrames);
        X += n->tx * m_fScale[0];
        Z += n->tz * m_fScale[2];
        if (m_bRootY) Y += n->ty * m_fScale[1];
    }
    const float c = std::cos(heading), s = std::sin(heading);
    const float k1 = m_fSpeed > 1.0f ? m_fRootScale : m_fRootScale * m_fSpeed;
    // Turns the increment by the heading: at pi / 2 a key step of z = -1 becomes x = +1, the
    // direction an explicit d would take.
    m_fPos[0] += (X * c - Z * s) * k1;
    m_fPos[2] += (Z * c + X * s) * k1;
    if (m_bRootY) m_fPos[1] += Y * k1;
}

// Sub-objects and attachments ------------------------------------------------------

int CComplex2::get_subobj_index(const char* name, int) const {
    // An unknown or null name gives 0, so Attach then hangs the model on the first object.
    for (int i = 0; name && i < m_iNumObjects; ++i)
        if (m_pObjects[i].name == name) return i;
    return 0;
}

void CComplex2::GetSubObjMatrixPos(int i, float* x, float* y, float* z) const {
    const CQ7Matrix* m = (i >= 0 && i < m_iNumObjects) ? &m_pObjects[i].matrix : nullptr;
    *x = m ? m->m[12] : 0.0f;
    *y = m ? m->m[13] : 0.0f;
    *z = m ? m->m[14] : 0.0f;
}

// Poses objects 0 to i at the given frame in a local array, leaving the displayed pose untouched
// and ignoring any blend. Unlike PoseObject, child offsets come from the current animation's first
// key. If px is given, py and pz must be too; they receive the object's rotation applied to (1, 1,
// 1).
void CComplex2::GetSubObjPos(int i, int frame, float* x, float* y, float* z, float* px, float* py,
                             float* pz) const {
    *x = *y = *z = 0.0f;
    if (px) *px = *py = *pz = 0.0f;
    if (i < 0 || i >= m_iNumObjects) return;
    const int f = WrapFrame(static_cast<float>(frame), m_iNumFrames);
    std::vector<CQ7Matrix> local(static_cast<size_t>(i + 1));
    for (int j = 0; j <= i; ++j) {
        const CAnimKey* k = Key(m_CurKeys, j, f, m_iNumFrames);
        if (!k) continue;  // no keys: rest (identity)
        LocalMatrix(*k, &local[j]);
        int parent = m_pParents ? m_pParents[j] : -1;
        if (parent >= 0 && parent < j) {
            const CAnimKey* k0 = m_CurKeys.keys[j];
            Vec3 t;
            local[parent].TransformPoint(Vec3(k0->tx, k0->ty, k0->tz), &t);
            local[j].SetTranslation(t.x, t.y, t.z);
        } else {
            const float s = m_fRootScale;
            local[j].SetTranslation(k->tx * m_fScale[0] * s, k->ty * m_fScale[1] * s,
                                    k->tz * m_fScale[2] * s);
        }
    }
    const CQ7Matrix& L = local[i];
    Vec3 out;
    m_mModel.TransformVector(Vec3(L.m[12], L.m[13], L.m[14]), &out);
    *x = out.x;
    *y = out.y;
    *z = out.z;
    if (px) {
        Vec3 p(L.m[0] + L.m[4] + L.m[8], L.m[1] + L.m[5] + L.m[9], L.m[2] + L.m[6] + L.m[10]);
        m_mModel.TransformVector(p, &out);
        *px = out.x;
        *py = out.y;
        *pz = out.z;
    }
}

float CComplex2::GetSubObjHeading(int i, float frame, float* a, float* b) const {
    CQ7Matrix m;
    const CAnimKey* k = (i >= 0 && i < m_iNumObjects)
                            ? Key(m_CurKeys, i, static_cast<int>(std::floor(frame)), m_iNumFrames)
                            : nullptr;
    if (k) LocalMatrix(*k, &m);
    *a = m.m[0];
    *b = m.m[8];
    float r;
    // Handles b = 0 apart to avoid the division; the lines below move the angle into the right
    // quadrant and above zero. For a = 1 and b = -1, -0.785 becomes about -3.927 and then 2.356.
    if (*b == 0.0f) r = *a > 0.0f ? 1.5707964f : (*a < 0.0f ? -1.5707964f : 0.0f);
    else r = std::atan(*a / *b);
    if (*b < 0.0f) r -= 3.1415f;
    if (r < 0.0f) r = 6.2831855f - std::fabs(r);
    return r;
}

// Keeps only the pointer: the carrier never deletes the model, and the model follows from the
// carrier's next Update.
int CComplex2::Attach(CComplex2* model, const char* name) {
    if (!model || m_iNumAttached >= kMaxAttached) return -1;
    int obj = get_subobj_index(name);
    m_aiAttachedObj[m_iNumAttached] = obj;
    m_apAttached[m_iNumAttached] = model;
    ++m_iNumAttached;
    return obj;
}

void CComplex2::Detach(CComplex2* model) {
    for (int i = 0; i < m_iNumAttached; ++i) {
        if (m_apAttached[i] != model) continue;
        // Closes the gap in both arrays together, so each model keeps its object and the order
        // stays the same.
        for (int j = i + 1; j < m_iNumAttached; ++j) {
            m_apAttached[j - 1] = m_apAttached[j];
            m_aiAttachedObj[j - 1] = m_aiAttachedObj[j];
        }
        --m_iNumAttached;
        m_apAttached[m_iNumAttached] = nullptr;
        return;
    }
}

// Skinning --------------------------------------------------------------------

bool CComplex2::GetBox(float mn[3], float mx[3]) const {
    for (int k = 0; k < 3; ++k) {
        mn[k] = m_fBoxMin[k];
        mx[k] = m_fBoxMax[k];
    }
    return m_bBoxValid != 0;
}

// Compares with the pose last skinned, not with the last call, so slow drift is caught in the end:
// moving 0.4 a tick along one axis passes at 0.4 and 0.8 and fails at 1.2.
bool CComplex2::PoseCacheHit() const {
    if (!m_bCacheValid || GetFrame() != m_iCacheFrame || m_iAnim != m_iCacheAnim ||
        m_iBlendLeft != m_iCacheBlend)
        return false;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(m_fPos[k] - m_fCachePos[k]) > 0.9f) return false;
        if (std::fabs(m_fRot[k] - m_fCacheRot[k]) > 0.015f) return false;
    }
    return true;
}

void CComplex2::StorePoseCache() {
    m_bCacheValid = true;
    m_iCacheFrame = GetFrame();
    m_iCacheAnim = m_iAnim;
    m_iCacheBlend = m_iBlendLeft;
    for (int k = 0; k < 3; ++k) {
        m_fCachePos[k] = m_fPos[k];
        m_fCacheRot[k] = m_fRot[k];
    }
}

// Copies position and normal but leaves the vertex's other data alone. Link targets index the
// whole vertex array and may lie in another object, so this must run after every object has been
// skinned.
void CComplex2::ApplyLinks() {
    for (int v = 0; v < m_iNumVertices; ++v) {
        int to = m_pLinkMap[v];
        if (to < 0) continue;
        Q7Vertex& d = m_pVertices[v];
        const Q7Vertex& s = m_pVertices[to];
        d.px = s.px;
        d.py = s.py;
        d.pz = s.pz;
        d.nx = s.nx;
        d.ny = s.ny;
        d.nz = s.nz;
    }
}

bool CComplex2::Skin() {
    if (m_iNumVertices == 0 || PoseCacheHit()) return false;
    StorePoseCache();
    float mn[3] = {INFINITY, INFINITY, INFINITY};
    float mx[3] = {-INFINITY, -INFINITY, -INFINITY};
    int posed = 0;
    for (int i = 0; i < m_iNumObjects; ++i) {
        const CComplexObj& o = m_pObjects[i];
        if (!o.vertices) continue;
        Q7Vertex* out = m_pVertices + o.firstVertex;
        const int32_t* links = m_pLinkMap + o.firstVertex;
        posed += m_bUseSSE ? Q7Skin_SSE(o.matrix, o.vertices, out, links, o.vertexCount, mn, mx)
                           : Q7Skin_Scalar(o.matrix, o.vertices, out, links, o.vertexCount, mn, mx);
    }
    // If nothing was posed, the old box stays instead of the infinite start values. The z range is
    // negated and its ends swapped, so 2 to 5 is stored as -5 to -2, while the vertices keep their
    // plain z.
    if (posed > 0) {
        m_fBoxMin[0] = mn[0];
        m_fBoxMin[1] = mn[1];
        m_fBoxMin[2] = -mx[2];
        m_fBoxMax[0] = mx[0];
        m_fBoxMax[1] = mx[1];
        m_fBoxMax[2] = -mn[2];
        m_bBoxValid = 1;
    }
    ApplyLinks();
    // Marks the uploaded vertices as out of date; on a cache hit the flag is left alone.
    m_bUploaded = 0;
    return true;
}
