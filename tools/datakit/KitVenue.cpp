#include "tools/datakit/KitVenue.h"

#include <algorithm>
#include <cmath>

namespace datakit {

constexpr float kPi = 3.14159265f;

V3 OvalPoint(float r, float t, float y) {
    // Perimeter pieces: bottom straight, right bend, top straight, left bend.
    const float straight = 2 * kStraightHalf, bend = kPi * r;
    float d = (t - std::floor(t)) * 2 * (straight + bend);
    if (d < straight) return {-kStraightHalf + d, y, r};
    d -= straight;
    if (d < bend) {
        const float a = kPi / 2 - d / r;
        return {kStraightHalf + r * std::cos(a), y, r * std::sin(a)};
    }
    d -= bend;
    if (d < straight) return {kStraightHalf - d, y, -r};
    d -= straight;
    const float a = -kPi / 2 - d / r;
    return {-kStraightHalf + r * std::cos(a), y, r * std::sin(a)};
}

std::vector<V3> LanePath(int lane, int points) {
    std::vector<V3> p;
    const float r = kInnerRadius + kLaneWidth * (lane - 0.5f);
    for (int i = 0; i < points; ++i) p.push_back(OvalPoint(r, static_cast<float>(i) / points, 0.0f));
    return p;
}

int MapBuilder::Material(const std::string& texture) {
    for (size_t i = 0; i < m_map.materials.size(); ++i)
        if (m_map.materials[i].texture == texture) return static_cast<int>(i);
    fixtures::MapMaterial m;
    m.texture = texture;
    m.box[0] = m.box[1] = m.box[2] = 1e30f;
    m.box[3] = m.box[4] = m.box[5] = -1e30f;
    m_map.materials.push_back(m);
    return static_cast<int>(m_map.materials.size()) - 1;
}

void MapBuilder::Quad(int material, V3 a, V3 b, V3 c, V3 d, V3 up, std::array<float, 8> uv) {
    const V3 n = Normalised(Cross(b - a, d - a));
    const V3 normal = (n.x * up.x + n.y * up.y + n.z * up.z) < 0 ? n * -1.0f : n;
    const uint16_t base = static_cast<uint16_t>(m_map.vertices.size());
    const V3 corner[4] = {a, b, c, d};
    fixtures::MapMaterial& m = m_map.materials[material];
    for (int i = 0; i < 4; ++i) {
        fixtures::MapVertex v;
        v.x = corner[i].x;
        v.y = corner[i].y;
        v.z = corner[i].z;
        v.nx = normal.x;
        v.ny = normal.y;
        v.nz = normal.z;
        v.u = uv[2 * i];
        v.v = uv[2 * i + 1];
        m_map.vertices.push_back(v);
        const float p[3] = {v.x, v.y, -v.z};
        for (int k = 0; k < 3; ++k) {
            m.box[k] = std::min(m.box[k], p[k]);
            m.box[3 + k] = std::max(m.box[3 + k], p[k]);
        }
    }
    // Clockwise seen from the `up` side: the views mirror z.
    const bool ccw = (Cross(b - a, c - a).x * up.x + Cross(b - a, c - a).y * up.y + Cross(b - a, c - a).z * up.z) > 0;
    const uint16_t order[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; k += 3) {
        m.indices.push_back(base + order[k]);
        m.indices.push_back(base + (ccw ? order[k + 2] : order[k + 1]));
        m.indices.push_back(base + (ccw ? order[k + 1] : order[k + 2]));
    }
}

void MapBuilder::OvalBand(int material, float r0, float y0, float r1, float y1, int segments, float uStep, V3 up) {
    float u = 0;
    for (int i = 0; i < segments; ++i) {
        const float t0 = static_cast<float>(i) / segments, t1 = static_cast<float>(i + 1) / segments;
        const V3 a = OvalPoint(r0, t0, y0), b = OvalPoint(r0, t1, y0);
        const V3 c = OvalPoint(r1, t1, y1), d = OvalPoint(r1, t0, y1);
        const float len = std::hypot(b.x - a.x, b.z - a.z) / uStep;
        // For walls "up" means outward or inward from the middle: decide per quad.
        V3 side = up;
        if (up.y == 0) {
            const V3 mid = (a + c) * 0.5f;
            side = Normalised({mid.x - (mid.x > 0 ? std::min(mid.x, kStraightHalf) : std::max(mid.x, -kStraightHalf)),
                               0, mid.z}) * (up.x >= 0 ? 1.0f : -1.0f);
        }
        Quad(material, a, b, c, d, side, {u, 0, u + len, 0, u + len, 1, u, 1});
        u += len;
    }
}

Bytes MapBuilder::Build() const {
    fixtures::CompiledMap m = m_map;
    for (fixtures::MapMaterial& mat : m.materials)
        if (mat.indices.empty()) std::fill(mat.box, mat.box + 6, 0.0f);
    return fixtures::WriteCompiledMap(m);
}

}  // namespace datakit
