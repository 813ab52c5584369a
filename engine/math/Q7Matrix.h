#pragma once
// 4 x 4 single-precision matrix in OpenGL's column order: element (row r,
// column c) is m[c * 4 + r]; the translation is m[12], m[13], m[14]. Points
// are column vectors multiplied on the right (p' = M p).
#include "engine/math/Q7Vec3.h"

class CQ7Matrix {
public:
    float m[16];

    CQ7Matrix() { SetIdentity(); }

    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }

    void SetIdentity();
    // The whole matrix becomes the right-handed rotation (radians).
    void SetRotationX(float angle);
    void SetRotationY(float angle);
    void SetRotationZ(float angle);
    void SetTranslation(float x, float y, float z) { m[12] = x; m[13] = y; m[14] = z; }

    void PostMultiply(const CQ7Matrix& b);  // this := this x b (b may be this)
    void PreMultiply(const CQ7Matrix& a);   // this := a x this (a may be this)
    void Transpose();
    // Inverse of a rotation plus translation; element 15 is not changed.
    void InvertRigid();

    // dst := M (src, 1), divided by w when w is neither 0 nor 1.
    void TransformPoint(const Vec3& src, Vec3* dst) const;
    void TransformProject(Vec3* v) const { TransformPoint(*v, v); }
    // dst := the 3 x 3 part applied to src.
    void TransformVector(const Vec3& src, Vec3* dst) const;
};

// out := a x b; out must differ from a and b.
void Multiply(CQ7Matrix* out, const CQ7Matrix& a, const CQ7Matrix& b);
