/*
 * Four by four transforms for column vectors, stored column by column with the translation in
 * m[12] to m[14]. Multiply(out, a, b) yields a matrix that applies b first and then a.
 */
#include "engine/math/Q7Matrix.h"

#include <cmath>

void CQ7Matrix::SetIdentity() {
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void CQ7Matrix::SetRotationX(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    // Resets the rest of the matrix, so an earlier translation or scale is lost.
    SetIdentity();
    At(1, 1) = c; At(1, 2) = -s;
    At(2, 1) = s; At(2, 2) = c;
}

void CQ7Matrix::SetRotationY(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    SetIdentity();
    At(0, 0) = c; At(0, 2) = s;
    At(2, 0) = -s; At(2, 2) = c;
}

void CQ7Matrix::SetRotationZ(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    SetIdentity();
    At(0, 0) = c; At(0, 1) = -s;
    At(1, 0) = s; At(1, 1) = c;
}

// out must be neither a nor b, since its elements are written while the inputs are still being
// read.
void Multiply(CQ7Matrix* out, const CQ7Matrix& a, const CQ7Matrix& b) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            out->m[c * 4 + r] = a.m[r] * b.m[c * 4] + a.m[4 + r] * b.m[c * 4 + 1] +
                                a.m[8 + r] * b.m[c * 4 + 2] + a.m[12 + r] * b.m[c * 4 + 3];
        }
    }
}

void CQ7Matrix::PostMultiply(const CQ7Matrix& b) {
    CQ7Matrix a = *this;
    // Both inputs are copied because the output is *this and b may be the same matrix.
    CQ7Matrix bb = b;
    Multiply(this, a, bb);
}

void CQ7Matrix::PreMultiply(const CQ7Matrix& a) {
    CQ7Matrix b = *this;
    CQ7Matrix aa = a;
    Multiply(this, aa, b);
}

void CQ7Matrix::Transpose() {
    for (int r = 0; r < 4; ++r) {
        for (int c = r + 1; c < 4; ++c) {
            float t = At(r, c);
            At(r, c) = At(c, r);
            At(c, r) = t;
        }
    }
}

// Holds only for rotation plus translation: the transpose undoes the rotation, and the new offset
// is the old one turned back and negated, so a pure shift of (5, 0, 0) becomes (-5, 0, 0).
void CQ7Matrix::InvertRigid() {
    const CQ7Matrix old = *this;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) At(r, c) = old.At(c, r);
    m[3] = m[7] = m[11] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        m[12 + i] = -(old.m[12] * old.m[i * 4] + old.m[13] * old.m[i * 4 + 1] +
                      old.m[14] * old.m[i * 4 + 2]);
    }
}

void CQ7Matrix::TransformPoint(const Vec3& src, Vec3* dst) const {
    float x = m[0] * src.x + m[4] * src.y + m[8] * src.z + m[12];
    float y = m[1] * src.x + m[5] * src.y + m[9] * src.z + m[13];
    float z = m[2] * src.x + m[6] * src.y + m[10] * src.z + m[14];
    float w = m[3] * src.x + m[7] * src.y + m[11] * src.z + m[15];
    if (w != 0.0f && w != 1.0f) {
        x /= w;
        y /= w;
        z /= w;
    }
    dst->x = x;
    dst->y = y;
    dst->z = z;
}

void CQ7Matrix::TransformVector(const Vec3& src, Vec3* dst) const {
    // m[12] to m[14] are left out, so directions turn but do not shift; the locals let src and dst
    // be the same vector.
    float x = m[0] * src.x + m[4] * src.y + m[8] * src.z;
    float y = m[1] * src.x + m[5] * src.y + m[9] * src.z;
    float z = m[2] * src.x + m[6] * src.y + m[10] * src.z;
    dst->x = x;
    dst->y = y;
    dst->z = z;
}
