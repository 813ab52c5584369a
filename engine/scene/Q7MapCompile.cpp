// The level-map compiler's pure steps: welding and grouping by material.
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/scene/Q7LevelMap.h"
#include "engine/math/Q7Vec3.h"

namespace {

Q7Vertex CornerVertex(const Q7SourceMap& src, const Q7SourceMapFace& f, int c, const Vec3& n) {
    // Positions are stored flat, three floats per vertex, so corner 5 reads positions[15] to [17].
    // The corner must already be checked against the vertex count, because nothing is checked
    // here.
    const float* p = &src.positions[static_cast<size_t>(f.corner[c]) * 3];
    Q7Vertex v = {p[0], p[1], p[2], 0.0f, n.x, n.y, n.z, 0.0f, f.u[c], f.v[c]};
    return v;
}

Vec3 FaceNormal(const Q7SourceMap& src, const Q7SourceMapFace& f) {
    Vec3 p[3];
    for (int c = 0; c < 3; ++c) {
        const float* q = &src.positions[static_cast<size_t>(f.corner[c]) * 3];
        p[c] = Vec3(q[0], q[1], q[2]);
    }
    // The operand order sets the side the normal points to: corners (0,0,0), (1,0,0), (0,1,0) give
    // (0,0,-1). Swapping the two edges would flip every normal.
    Vec3 n = (p[2] - p[0]).Cross(p[1] - p[0]);
    n.Normalize();
    return n;
}

// The first vertex overwrites the box, otherwise the initial zeros would count as a point. Since z
// is negated before comparing, a vertex at z = 5 extends the box to -5.
void GrowBox(float box[6], const Q7Vertex& v, bool first) {
    const float p[3] = {v.px, v.py, -v.pz};
    for (int k = 0; k < 3; ++k) {
        if (first || p[k] < box[k]) box[k] = p[k];
        if (first || p[k] > box[3 + k]) box[3 + k] = p[k];
    }
}

// Limits are strict: texture coordinates differ by less than 0.001 each, positions by less than
// 0.1 (squared, 0.01) and normals by less than about 20 degrees (cosine 0.939).
bool WeldMatch(const Q7Vertex& w, const Q7Vertex& v) {
    if (std::fabs(v.u - w.u) >= 0.001f || std::fabs(v.v - w.v) >= 0.001f) return false;
    const float dx = v.px - w.px, dy = v.py - w.py, dz = v.pz - w.pz;
    if (dx * dx + dy * dy + dz * dz >= 0.01f) return false;
    return v.nx * w.nx + v.ny * w.ny + v.nz * w.nz > 0.939f;
}

// Only the normal changes. Position stays that of the first vertex, which keeps its grid cell
// valid, and later candidates are compared with the blended normal, so the order of faces affects
// the result.
void WeldMerge(Q7Vertex* w, const Q7Vertex& v) {
    Vec3 n(w->nx + v.nx, w->ny + v.ny, w->nz + v.nz);
    n.Normalize();
    w->nx = n.x;
    w->ny = n.y;
    w->nz = n.z;
}

// WeldVertex over a grid of 0.1-unit cells: a match lies within 0.1, so only
// the 27 cells around a vertex can hold it; the lowest matching index wins,
// as in the linear search.
class Welder {
public:
    explicit Welder(std::vector<Q7Vertex>* vertices) : m_vertices(vertices) {}

    int Add(const Q7Vertex& v) {
        const long cx = Cell(v.px), cy = Cell(v.py), cz = Cell(v.pz);
        int best = -1;
        for (long x = cx - 1; x <= cx + 1; ++x)
            for (long y = cy - 1; y <= cy + 1; ++y)
                for (long z = cz - 1; z <= cz + 1; ++z) {
                    auto it = m_cells.find(Key(x, y, z));
                    if (it == m_cells.end()) continue;
                    // Cells are visited in spatial order, not index order, so the search goes on
                    // after a match and keeps the smallest index.
                    for (int i : it->second)
                        if ((best < 0 || i < best) && WeldMatch((*m_vertices)[static_cast<size_t>(i)], v)) best = i;
                }
        if (best >= 0) {
            WeldMerge(&(*m_vertices)[static_cast<size_t>(best)], v);
            return best;
        }
        m_vertices->push_back(v);
        int index = static_cast<int>(m_vertices->size() - 1);
        m_cells[Key(cx, cy, cz)].push_back(index);
        return index;
    }

private:
    // Far or non-finite positions share the outermost cells (they never weld
    // with a vertex of another cell anyway), so neighbours stay representable.
    static long Cell(float f) {
        const float c = std::floor(f * 10.0f);
        // The negated test also catches NaN, which goes to cell 0; minus infinity goes to the
        // lowest cell.
        if (!(c > -1e12f)) return c < 0.0f ? -1000000000000L : 0;
        return c < 1e12f ? static_cast<long>(c) : 1000000000000L;
    }
    // Each axis keeps 21 bits, so cells 0 and 2097152 share a key. That only adds candidates, as
    // WeldMatch still compares the real positions.
    static uint64_t Key(long x, long y, long z) {
        return (static_cast<uint64_t>(x & 0x1FFFFF) << 42) | (static_cast<uint64_t>(y & 0x1FFFFF) << 21) |
               static_cast<uint64_t>(z & 0x1FFFFF);
    }

    std::vector<Q7Vertex>* m_vertices;
    std::unordered_map<uint64_t, std::vector<int>> m_cells;
};

}  // namespace

// Expects an empty result: the welder's grid starts empty and would not find vertices already in
// it. After a false return the result is partly filled.
bool Q7Map_BuildCache(const Q7SourceMap& src, Q7MapCacheFile* out) {
    out->materials.resize(src.materials.size());
    for (size_t m = 0; m < src.materials.size(); ++m) out->materials[m].texture = src.materials[m];
    Welder welder(&out->vertices);
    for (const Q7SourceMapFace& f : src.faces) {
        Vec3 n = FaceNormal(src, f);
        uint16_t idx[3];
        for (int c = 0; c < 3; ++c) {
            int i = welder.Add(CornerVertex(src, f, c, n));
            if (i > 0xFFFF) return false;
            idx[c] = static_cast<uint16_t>(i);
        }
        // Tested after welding, so a dropped face still adds its vertices and blends its normal
        // into shared ones.
        if (f.material < 0 || static_cast<size_t>(f.material) >= src.materials.size()) continue;
        auto& list = out->materials[static_cast<size_t>(f.material)].indices;
        list.insert(list.end(), idx, idx + 3);
    }
    // A material without triangles keeps its all-zero box.
    for (Q7MapCacheMaterial& m : out->materials)
        for (size_t i = 0; i < m.indices.size(); ++i) GrowBox(m.box, out->vertices[m.indices[i]], i == 0);
    return true;
}

// Linear form of Welder::Add with the same match and merge helpers, so a changed tolerance reaches
// both; the grid's cell size must then still cover the distance limit.
int CLevelMap::WeldVertex(std::vector<Q7Vertex>* vertices, const Q7Vertex& v) {
    for (size_t i = 0; i < vertices->size(); ++i) {
        if (!WeldMatch((*vertices)[i], v)) continue;
        WeldMerge(&(*vertices)[i], v);
        return static_cast<int>(i);
    }
    vertices->push_back(v);
    return static_cast<int>(vertices->size() - 1);
}
