/*
 * Poses the vertices of one object by a matrix and grows a bounding box around them, in a plain
 * and an SSE version. Both handle just the vertices whose link is -1, leave the other output
 * entries untouched and return how many they posed. The box is widened from the values passed in,
 * so the caller must set its start values.
 */
#include "engine/scene/Q7Skin.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define Q7_HAVE_SSE 1
#endif

int Q7Skin_Scalar(const CQ7Matrix& mat, const Q7Vertex* rest, Q7Vertex* out, const int32_t* links,
                  int count, float boxMin[3], float boxMax[3]) {
    const float* m = mat.m;
    int posed = 0;
    for (int i = 0; i < count; ++i) {
        if (links[i] != -1) continue;
        const Q7Vertex& r = rest[i];
        Q7Vertex& o = out[i];
        // Columns are four floats apart and m[12] to m[14] hold the translation. The output must
        // not be the rest array, since px is written before the later rows read it. The brackets
        // fix the same order of additions as the SSE version.
        o.px = ((m[0] * r.px + m[4] * r.py) + m[8] * r.pz) + m[12];
        o.py = ((m[1] * r.px + m[5] * r.py) + m[9] * r.pz) + m[13];
        o.pz = ((m[2] * r.px + m[6] * r.py) + m[10] * r.pz) + m[14];
        // Normals get no translation and are not normalised again, so a scaling matrix changes
        // their length.
        o.nx = (m[0] * r.nx + m[4] * r.ny) + m[8] * r.nz;
        o.ny = (m[1] * r.nx + m[5] * r.ny) + m[9] * r.nz;
        o.nz = (m[2] * r.nx + m[6] * r.ny) + m[10] * r.nz;
        o.u = r.u;
        o.v = r.v;
        const float p[3] = {o.px, o.py, o.pz};
        for (int k = 0; k < 3; ++k) {
            if (p[k] < boxMin[k]) boxMin[k] = p[k];
            if (p[k] > boxMax[k]) boxMax[k] = p[k];
        }
        ++posed;
    }
    return posed;
}

#ifdef Q7_HAVE_SSE

bool Q7Skin_HaveSSE() { return true; }

int Q7Skin_SSE(const CQ7Matrix& mat, const Q7Vertex* rest, Q7Vertex* out, const int32_t* links,
               int count, float boxMin[3], float boxMax[3]) {
    // Unaligned loads, so the matrix needs no 16-byte alignment.
    const __m128 c0 = _mm_loadu_ps(mat.m);
    const __m128 c1 = _mm_loadu_ps(mat.m + 4);
    const __m128 c2 = _mm_loadu_ps(mat.m + 8);
    const __m128 c3 = _mm_loadu_ps(mat.m + 12);
    __m128 lo = _mm_setr_ps(boxMin[0], boxMin[1], boxMin[2], 0.0f);
    __m128 hi = _mm_setr_ps(boxMax[0], boxMax[1], boxMax[2], 0.0f);
    int posed = 0;
    for (int i = 0; i < count; ++i) {
        if (links[i] != -1) continue;
        const Q7Vertex& r = rest[i];
        __m128 p = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(r.px)),
                                                    _mm_mul_ps(c1, _mm_set1_ps(r.py))),
                                         _mm_mul_ps(c2, _mm_set1_ps(r.pz))),
                              c3);
        __m128 n = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(r.nx)),
                                         _mm_mul_ps(c1, _mm_set1_ps(r.ny))),
                              _mm_mul_ps(c2, _mm_set1_ps(r.nz)));
        // Writes the first eight floats of the vertex as two groups of four, which relies on the
        // field order of Q7Vertex.
        float* o = &out[i].px;
        _mm_storeu_ps(o, p);      // px, py, pz, (w lands in the unused slot)
        _mm_storeu_ps(o + 4, n);  // nx, ny, nz, unused
        // The fourth lane holds the product with the matrix's last row, so the padding is cleared.
        out[i].unused0 = 0.0f;
        out[i].unused1 = 0.0f;
        out[i].u = r.u;
        out[i].v = r.v;
        lo = _mm_min_ps(lo, p);
        hi = _mm_max_ps(hi, p);
        ++posed;
    }
    // The fourth lane of the box is dropped here.
    float l[4], h[4];
    _mm_storeu_ps(l, lo);
    _mm_storeu_ps(h, hi);
    for (int k = 0; k < 3; ++k) {
        boxMin[k] = l[k];
        boxMax[k] = h[k];
    }
    return posed;
}

#else

bool Q7Skin_HaveSSE() { return false; }

// Without SSE the same call still works through the scalar version.
int Q7Skin_SSE(const CQ7Matrix& m, const Q7Vertex* rest, Q7Vertex* out, const int32_t* links,
               int count, float boxMin[3], float boxMax[3]) {
    return Q7Skin_Scalar(m, rest, out, links, count, boxMin, boxMax);
}

#endif
