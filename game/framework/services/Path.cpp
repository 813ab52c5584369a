/*
 * Keeps a looped list of points and walks an index along it as a position moves. Loading builds
 * the new points completely before it drops the old ones, so a failed load changes nothing. The
 * two Advance methods share Wrap and Dot but differ in the point they measure from. Methods that
 * index the points check for an empty path first, because Wrap divides by the count.
 */
#include "game/framework/services/Path.h"

#include <new>

#include "engine/files/Q7MFile.h"

CPath* CPath::Load(const char* name, CQ7Pack* pack) {
    CMFile file(name, pack);
    // The result is not passed on; a path that already had points keeps them on failure, so
    // GetCount alone does not prove that this load worked.
    if (file.GetData()) LoadFromMemory(file.GetData(), file.GetSize());
    return this;
}

bool CPath::LoadFromMemory(const uint8_t* data, size_t size) {
    Q7O3DFile parsed;
    if (Q7O3D_Parse(data, size, O3D_OBJECTS, &parsed) != O3D_OK || parsed.objects.size() != 1)
        return false;
    const int32_t count = parsed.frameCount;
    CAnimKey* points = count > 0 ? new (std::nothrow) CAnimKey[static_cast<size_t>(count)] : nullptr;
    if (count > 0 && !points) return false;
    for (int32_t i = 0; i < count; ++i)
        points[i].Set(parsed.objects[0].keys + static_cast<size_t>(i) * kO3DKeySize);
    Free();
    m_pPoints = points;
    m_iCount = count;
    m_iCurrent = 0;
    // The remainder matters for tiny paths: one or two points give 0, three give 2. A file without
    // frames is accepted as an empty path.
    m_iAhead = count > 0 ? 2 % count : 0;
    m_iAhead2 = m_iAhead;
    return true;
}

void CPath::Free() {
    delete[] m_pPoints;
    m_pPoints = nullptr;
    m_iCount = 0;
}

int CPath::Wrap(int i) const {
    // The remainder keeps the sign of i: with 5 points, -1 stays -1 and becomes 4.
    const int r = i % m_iCount;
    return r < 0 ? r + m_iCount : r;
}

void CPath::GetPoint(int index, float* x, float* y, float* z) const {
    float px = 0.0f, py = 0.0f, pz = 0.0f;
    if (m_iCount > 0) {
        int i = index % m_iCount;
        if (i < 0) i = -i;
        px = m_pPoints[i].tx;
        py = m_pPoints[i].ty;
        pz = m_pPoints[i].tz;
    }
    if (x) *x = px;
    if (y) *y = py;
    if (z) *z = pz;
}

void CPath::SetIndex(int i) {
    if (m_iCount <= 0) {
        m_iCurrent = m_iAhead = m_iAhead2 = 0;
        return;
    }
    m_iCurrent = Wrap(i);
    m_iAhead = m_iAhead2 = Wrap(m_iCurrent + 2);
}

// Projects the position, seen from `origin`, onto the step from `from` to `to`; the sign tells on
// which side of `origin` it lies.
float CPath::Dot(int from, int to, int origin, float x, float y, float z) const {
    const CAnimKey& a = m_pPoints[from];
    const CAnimKey& b = m_pPoints[to];
    const CAnimKey& o = m_pPoints[origin];
    return (b.tx - a.tx) * (x - o.tx) + (b.ty - a.ty) * (y - o.ty) + (b.tz - a.tz) * (z - o.tz);
}

int CPath::Advance(float x, float y, float z) {
    if (m_iCount <= 0) return m_iAhead;
    m_iCurrent = Wrap(m_iCurrent);
    // Capped at one lap, since repeated points give a product of 0 and would step forever. With
    // points at x 0, 10, 20, 30 and 40 and a position at x 12, current goes from 0 to 2: products
    // 120 and 20 pass, -80 stops.
    for (int steps = 0; steps < m_iCount; ++steps) {
        const int next = Wrap(m_iCurrent + 1);
        if (!(Dot(m_iCurrent, next, m_iCurrent, x, y, z) >= 0.0f)) break;
        m_iCurrent = next;
        m_iAhead = Wrap(next + 2);
    }
    return m_iAhead;
}

int CPath::AdvanceFrom(int& index, float x, float y, float z) {
    if (m_iCount <= 0) return m_iAhead2;
    int i = Wrap(index);
    for (int steps = 0; steps < m_iCount; ++steps) {
        const int next = Wrap(i + 1);
        // Measured from the next point, so the index stays on the last point reached: the same
        // position at x 12 stops at 1, not 2. The negated test also stops on a NaN.
        if (!(Dot(i, next, next, x, y, z) >= 0.0f)) break;
        i = next;
    }
    index = i;
    m_iAhead2 = Wrap(i + 2);
    return m_iAhead2;
}

float CPath::DistanceSq(int index, float x, float y, float z) const {
    float px = 0.0f, py = 0.0f, pz = 0.0f;
    if (m_iCount > 0) {
        // -1 is taken by the look-ahead point; other negative indices wrap, so -2 is the last
        // point but one.
        const CAnimKey& p = m_pPoints[Wrap(index == -1 ? m_iAhead : index)];
        px = p.tx;
        py = p.ty;
        pz = p.tz;
    }
    const float dx = x - px, dy = y - py, dz = z - pz;
    return dx * dx + dy * dy + dz * dz;
}
