/*
 * Computes points on an oval running track and builds textured map geometry from them. The path
 * functions turn a distance along a lap at a given radius into a position, and back. MapBuilder
 * gathers materials, vertices and triangles: Quad and OvalBand both end in Polygon, which fixes
 * normals, winding and bounding boxes, and Build writes the result out. TrackGrounds uses them to
 * lay grass, lanes, outer edge and finish line. A material index has to come from Material before
 * a surface can use it.
 */
#include "tools/datakit/KitVenue.h"

#include <algorithm>
#include <cmath>

namespace datakit {

constexpr float kPi = 3.14159265f;

float LaneRadius(int lane) { return kLane1Radius + kLaneWidth * static_cast<float>(lane - 1); }

// Two straights of 2 * kStraightHalf each, and two half circles that make one full circle.
float LapLength(float r) { return 4 * kStraightHalf + 2 * kPi * r; }

// s runs from the finish line: round the bend at kFinishX, along the back straight toward -x,
// round the other bend and home toward +x. Each piece's length is taken off d in turn. The floor
// wraps any s into one lap, negative ones too: s = -10 becomes lap - 10, which is 10 units before
// the line on the home straight.
V3 TrackPoint(float r, float s, float y) {
    const float lap = LapLength(r), straight = 2 * kStraightHalf, bend = kPi * r;
    const float otherX = kFinishX - straight;
    float d = s - lap * std::floor(s / lap);
    if (d < bend) {
        const float a = -kPi / 2 + d / r;
        return {kFinishX + r * std::cos(a), y, kTrackZ + r * std::sin(a)};
    }
    d -= bend;
    if (d < straight) return {kFinishX - d, y, kTrackZ + r};
    d -= straight;
    if (d < bend) {
        const float a = kPi / 2 + d / r;
        return {otherX + r * std::cos(a), y, kTrackZ + r * std::sin(a)};
    }
    d -= bend;
    return {otherX + d, y, kTrackZ - r};
}

// Inverse of TrackPoint by search: the distance along the lap of the path point nearest to (x, z).
// The first pass tries the whole lap in steps of 10; the second takes 800 steps of 0.05, which
// covers 20 units either side of the first pass's best.
float TrackArc(float r, float x, float z) {
    const float lap = LapLength(r);
    float best = 0, bestD = 1e30f;
    for (int pass = 0; pass < 2; ++pass) {
        const float from = pass == 0 ? 0.0f : best - 20.0f, step = pass == 0 ? 10.0f : 0.05f;
        const int n = pass == 0 ? static_cast<int>(lap / step) : 800;
        for (int i = 0; i <= n; ++i) {
            const float s = from + i * step;
            const V3 p = TrackPoint(r, s);
            const float d = (p.x - x) * (p.x - x) + (p.z - z) * (p.z - z);
            if (d < bestD) {
                bestD = d;
                best = s;
            }
        }
    }
    // The fine pass can step before 0 or past the lap's end near the finish, so the result is
    // wrapped again.
    return best - lap * std::floor(best / lap);
}

// t is a share of the lap's length, so equal t at two radii need not lie on one radial line;
// RingPoint is for that.
V3 OvalPoint(float r, float t, float y) { return TrackPoint(r, t * LapLength(r), y); }

// Evenly spaced from the finish line; the last point stops one step short of the first instead of
// repeating it.
std::vector<V3> LanePath(int lane, int points) {
    std::vector<V3> p;
    const float r = LaneRadius(lane), lap = LapLength(r);
    for (int i = 0; i < points; ++i) p.push_back(TrackPoint(r, lap * static_cast<float>(i) / points, 0.0f));
    return p;
}

// Finds or adds, so surfaces with the same texture share one material and one index list.
int MapBuilder::Material(const std::string& texture) {
    for (size_t i = 0; i < m_map.materials.size(); ++i)
        if (m_map.materials[i].texture == texture) return static_cast<int>(i);
    fixtures::MapMaterial m;
    m.texture = texture;
    // An inside-out box: the first vertex sets both its minimum and its maximum.
    m.box[0] = m.box[1] = m.box[2] = 1e30f;
    m.box[3] = m.box[4] = m.box[5] = -1e30f;
    m_map.materials.push_back(m);
    return static_cast<int>(m_map.materials.size()) - 1;
}

void MapBuilder::Quad(int material, V3 a, V3 b, V3 c, V3 d, V3 up, std::array<float, 8> uv) {
    Polygon(material, {{a, uv[0], uv[1]}, {b, uv[2], uv[3]}, {c, uv[4], uv[5]}, {d, uv[6], uv[7]}}, up);
}

// Corners go round a convex outline, since the triangles fan out from the first. Fewer than three
// draw nothing, which is how a quad clipped away entirely by KeepFromZ disappears. `up` only picks
// the side that the normal and the winding face; it need not be exact.
void MapBuilder::Polygon(int material, const std::vector<MapCorner>& corners, V3 up) {
    if (corners.size() < 3) return;
    const V3 a = corners[0].p, b = corners[1].p, c = corners[2].p, d = corners.back().p;
    const V3 n = Normalised(Cross(b - a, d - a));
    const V3 normal = (n.x * up.x + n.y * up.y + n.z * up.z) < 0 ? n * -1.0f : n;
    const uint16_t base = static_cast<uint16_t>(m_map.vertices.size());
    fixtures::MapMaterial& m = m_map.materials[material];
    for (const MapCorner& corner : corners) {
        fixtures::MapVertex v;
        v.x = corner.p.x;
        v.y = corner.p.y;
        v.z = corner.p.z;
        v.nx = normal.x;
        v.ny = normal.y;
        v.nz = normal.z;
        v.u = corner.u;
        v.v = corner.v;
        m_map.vertices.push_back(v);
        // The box is kept with z negated, while the vertex keeps its own z.
        const float p[3] = {v.x, v.y, -v.z};
        for (int k = 0; k < 3; ++k) {
            m.box[k] = std::min(m.box[k], p[k]);
            m.box[3 + k] = std::max(m.box[3 + k], p[k]);
        }
    }
    // Clockwise seen from the `up` side: the views mirror z.
    const V3 turn = Cross(b - a, c - a);
    const bool ccw = (turn.x * up.x + turn.y * up.y + turn.z * up.z) > 0;
    // A quad whose turn points along `up` gives triangles 0,2,1 and 0,3,2; otherwise 0,1,2 and
    // 0,2,3.
    for (size_t k = 1; k + 1 < corners.size(); ++k) {
        m.indices.push_back(base);
        m.indices.push_back(static_cast<uint16_t>(base + (ccw ? k + 1 : k)));
        m.indices.push_back(static_cast<uint16_t>(base + (ccw ? k : k + 1)));
    }
}

namespace {

// Point k of n around the oval of radius r, each of the four pieces (bend,
// back straight, bend, home straight) cut into n / 4 steps, so that the
// same k lies on the same radial line whatever r.
V3 RingPoint(float r, int k, int n, float y) {
    // With n = 96 each piece has 24 steps, so k = 36 is piece 1 at f = 0.5, the middle of the back
    // straight. k = n wraps to piece 0, which closes the ring.
    const int per = std::max(1, n / 4);
    const int piece = (k / per) % 4;
    const float f = static_cast<float>(k % per) / per, otherX = kFinishX - 2 * kStraightHalf;
    switch (piece) {
    case 0: return {kFinishX + r * std::cos(-kPi / 2 + kPi * f), y, kTrackZ + r * std::sin(-kPi / 2 + kPi * f)};
    case 1: return {kFinishX - 2 * kStraightHalf * f, y, kTrackZ + r};
    case 2: return {otherX + r * std::cos(kPi / 2 + kPi * f), y, kTrackZ + r * std::sin(kPi / 2 + kPi * f)};
    default: return {otherX + 2 * kStraightHalf * f, y, kTrackZ - r};
    }
}

// The part of a convex polygon at z >= keepZ (texture coordinates along
// the cut edges interpolated).
std::vector<MapCorner> KeepFromZ(const std::vector<MapCorner>& in, float keepZ) {
    std::vector<MapCorner> out;
    for (size_t i = 0; i < in.size(); ++i) {
        const MapCorner& a = in[i];
        const MapCorner& b = in[(i + 1) % in.size()];
        const bool aIn = a.p.z >= keepZ, bIn = b.p.z >= keepZ;
        if (aIn) out.push_back(a);
        if (aIn == bIn) continue;
        // Reached only when the edge crosses keepZ, so the divisor is not zero. From z 10 to z -30
        // with keepZ 0, t is 0.25. A t of 0 or 1 means a corner lies on the line; that corner is
        // already kept, so no duplicate is added.
        const float t = (keepZ - a.p.z) / (b.p.z - a.p.z);
        if (t > 0 && t < 1) out.push_back({a.p + (b.p - a.p) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t});
    }
    return out;
}

}  // namespace

void MapBuilder::OvalBand(int material, float r0, float y0, float r1, float y1, int segments, float uStep, V3 up,
                          float bendKeepZ) {
    // Rounded down to a multiple of 4, at least 16, so that the four pieces get equal shares: 50
    // becomes 48.
    const int n = std::max(4, segments / 4) * 4;
    const float cx = kFinishX - kStraightHalf;
    float u = 0;
    for (int i = 0; i < n; ++i) {
        const V3 a = RingPoint(r0, i, n, y0), b = RingPoint(r0, i + 1, n, y0);
        const V3 c = RingPoint(r1, i + 1, n, y1), d = RingPoint(r1, i, n, y1);
        // u grows with the length along the r0 edge, so the texture runs on from quad to quad.
        const float len = std::hypot(b.x - a.x, b.z - a.z) / uStep;
        // For walls "up" means outward or inward from the middle: decide per quad.
        V3 side = up;
        if (up.y == 0) {
            const V3 mid = (a + c) * 0.5f;
            const float mx = mid.x - cx;
            // Clamping gives the nearest point of the axis between the bends' centres: the
            // direction is straight across on the straights and radial on the bends. The sign of
            // up.x chooses outward or inward.
            side = Normalised({mx - std::clamp(mx, -kStraightHalf, kStraightHalf), 0, mid.z - kTrackZ}) *
                   (up.x >= 0 ? 1.0f : -1.0f);
        }
        // Pieces 0 and 2 are the bends; only they are cut at bendKeepZ.
        const bool bend = (i / (n / 4)) % 2 == 0;
        Polygon(material,
                bend ? KeepFromZ({{a, u, 0}, {b, u + len, 0}, {c, u + len, 1}, {d, u, 1}}, bendKeepZ)
                     : std::vector<MapCorner>{{a, u, 0}, {b, u + len, 0}, {c, u + len, 1}, {d, u, 1}},
                side);
        u += len;
    }
}

// The texture repeats every `tile` units: half 20000 with tile 800 gives 50 repeats each way.
void Ground(MapBuilder& m, int material, float half, float y, float tile) {
    m.Quad(material, {-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}, {0, 1, 0},
           {0, 0, 2 * half / tile, 0, 2 * half / tile, 2 * half / tile, 0, 2 * half / tile});
}

namespace {

// The home straight's run-back behind the second bend and its run-out past
// the line, lanes across v, raised over the bends' band, with the outer
// edge beside them. Each reaches past the part of its bend outside the
// straight's inner edge (the bends leave that part to it), so that the
// lanes of the two never lie over each other nor end across the track.
void Straight(MapBuilder& m, int track, int edge, float x0, float x1) {
    const float zIn = kTrackZ - kInnerRadius, zOut = kTrackZ - kTrackEdge, zEdge = kTrackZ - kTrackOuter;
    // One texture repeat per 1000 units and v from 0 inside to 1 outside, the same as the bands in
    // TrackGrounds.
    const float y = 0.7f, u = (x1 - x0) / 1000;
    m.Quad(track, {x0, y, zOut}, {x1, y, zOut}, {x1, y, zIn}, {x0, y, zIn}, {0, 1, 0}, {0, 1, u, 1, u, 0, 0, 0});
    m.Quad(edge, {x0, y, zEdge}, {x1, y, zEdge}, {x1, y, zOut}, {x0, y, zOut}, {0, 1, 0}, {0, 1, u, 1, u, 0, 0, 0});
}

}  // namespace

void TrackGrounds(MapBuilder& m) {
    const int grass = m.Material("cesped.bmp"), track = m.Material("pista.bmp"), edge = m.Material("borde.bmp");
    const float zIn = kTrackZ - kInnerRadius, zOut = kTrackZ - kTrackEdge;
    const float otherX = kFinishX - 2 * kStraightHalf;
    // How far past its start a bend still lies outside the straight's inner edge.
    const float past = std::sqrt(kTrackOuter * kTrackOuter - kInnerRadius * kInnerRadius) + 50;
    Ground(m, grass, 20000, -2, 800);
    m.OvalBand(grass, 0, 0, kInnerRadius, 0, 64, 800, {0, 1, 0});
    m.OvalBand(track, kInnerRadius, 0.5f, kTrackEdge, 0.5f, 96, 1000, {0, 1, 0}, zIn);
    m.OvalBand(edge, kTrackEdge, 0.5f, kTrackOuter, 0.5f, 96, 1000, {0, 1, 0}, zIn);
    Straight(m, track, edge, std::min(kStraightStart, otherX - past), otherX);
    Straight(m, track, edge, kFinishX, kFinishX + past);
    const int line = m.Material("linea.bmp");
    m.Quad(line, {kFinishX - 5, 0.9f, zOut}, {kFinishX + 5, 0.9f, zOut}, {kFinishX + 5, 0.9f, zIn},
           {kFinishX - 5, 0.9f, zIn}, {0, 1, 0}, {0, 1, 1, 1, 1, 0, 0, 0});
}

// Works on a copy, so the builder is left unchanged. A material without triangles still has its
// inside-out box, which is zeroed before writing.
Bytes MapBuilder::Build() const {
    fixtures::CompiledMap m = m_map;
    for (fixtures::MapMaterial& mat : m.materials)
        if (mat.indices.empty()) std::fill(mat.box, mat.box + 6, 0.0f);
    return fixtures::WriteCompiledMap(m);
}

}  // namespace datakit
