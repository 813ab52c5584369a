#pragma once
// CPath: a closed loop of 3-D points read from a one-object O3D file (its
// animation keys are the points), with a current point and look-ahead
// points two places further on. Indices wrap: the point after the last is
// point 0. An empty path answers the origin and moves nothing.
#include <cstddef>
#include <cstdint>

#include "engine/scene/Q7O3D.h"

class CQ7Pack;

class CPath {
public:
    CPath() = default;
    CPath(const char* name, CQ7Pack* pack) { Load(name, pack); }
    ~CPath() { Free(); }
    CPath(const CPath&) = delete;
    CPath& operator=(const CPath&) = delete;

    // Reads the path file from the archive and returns this path. A file
    // that is missing, not a version-2 O3D of one object, or shorter than
    // its counts say leaves the path as it was. On success the current
    // point is 0 and both look-ahead indices are 2 (wrapped).
    CPath* Load(const char* name, CQ7Pack* pack);
    bool LoadFromMemory(const uint8_t* data, size_t size);
    // No points any more; the indices are kept.
    void Free();

    // Point |index mod count|: -1 gives point 1. The origin when empty.
    void GetPoint(int index, float* x, float* y, float* z) const;
    // current := i reduced into the path; both look-ahead indices i + 2.
    void SetIndex(int i);
    // Moves current past every point that (x, y, z) has passed (the step
    // from a point to the next, dotted with the position seen from the
    // point, is 0 or more), at most one lap per call; returns the
    // look-ahead index current + 2.
    int Advance(float x, float y, float z);
    // The same on the caller's index, tested from the next point; returns
    // the second look-ahead index.
    int AdvanceFrom(int& index, float x, float y, float z);
    // Squared distance to point `index` (-1: the look-ahead point); to the
    // origin when empty.
    float DistanceSq(int index, float x, float y, float z) const;

    int GetCount() const { return m_iCount; }
    int GetCurrent() const { return m_iCurrent; }
    int GetAhead() const { return m_iAhead; }
    int GetAhead2() const { return m_iAhead2; }

private:
    int Wrap(int i) const;  // into 0 .. count - 1; count > 0
    float Dot(int from, int to, int origin, float x, float y, float z) const;

    int32_t m_iCount = 0;
    int32_t m_iCurrent = 0;
    int32_t m_iAhead = 0;
    CAnimKey* m_pPoints = nullptr;
    int32_t m_iAhead2 = 0;
};
