#pragma once
// Venue geometry: the 400 m track's shape (lane paths, oval rings), and a
// builder of compiled level maps ("%s%s.2" files: welded vertices, one index
// list and culling box per material).
#include <string>
#include <vector>

#include "tools/datakit/KitModel.h"
#include "tools/fixtures/MapWriter.h"

namespace datakit {

// The track: the home straight runs along +x at z = kTrackZ - r (r the
// lane's radius) up to the finish line x = kFinishX, where the first bend,
// centred on (kFinishX, kTrackZ), begins; the back straight runs along -x
// at z = kTrackZ + r; the second bend is centred on (kFinishX - 2
// kStraightHalf, kTrackZ). Lane 1 is 3764 from the bend centres (a lap of
// 40,000), each lane 123 further out.
constexpr float kFinishX = 2273.0f;
constexpr float kTrackZ = -273.0f;
constexpr float kStraightHalf = 4087.5f;
constexpr float kLaneWidth = 123.0f;
constexpr float kLane1Radius = 3764.0f;
constexpr float kInnerRadius = kLane1Radius - kLaneWidth / 2;
constexpr float kTrackEdge = kInnerRadius + 8 * kLaneWidth;  // outside of lane 8
constexpr float kTrackOuter = kTrackEdge + 100;             // outside of the track's edge
// The home straight reaches back to x = kStraightStart behind the second bend.
constexpr float kStraightStart = -9000.0f;
float LaneRadius(int lane);
float LapLength(float r);
// The point at arc distance s past the finish line along the oval of
// radius r (any s: laps wrap).
V3 TrackPoint(float r, float s, float y = 0.0f);
// The arc distance past the line of the oval point nearest to (x, z).
float TrackArc(float r, float x, float z);
// A point of the oval at distance `r` from the bend centres, t in [0, 1).
V3 OvalPoint(float r, float t, float y = 0.0f);
// The closed path along the middle of lane 1-8 from the finish line.
std::vector<V3> LanePath(int lane, int points);

// A corner of a map polygon and its texture coordinates.
struct MapCorner {
    V3 p;
    float u, v;
};

class MapBuilder {
public:
    int Material(const std::string& texture);
    // A quad a-b-c-d seen from the side `up` points to; UVs per corner.
    void Quad(int material, V3 a, V3 b, V3 c, V3 d, V3 up, std::array<float, 8> uv);
    // A convex polygon (a fan from its first corner), seen from `up`.
    void Polygon(int material, const std::vector<MapCorner>& corners, V3 up);
    // A ring band between two ovals (r0 at height y0, r1 at y1), `segments`
    // around; u along the oval every `uStep` units, v from 0 to 1 across.
    // The bends keep only their part at z >= bendKeepZ (the straights'
    // extensions past the bends cover the rest).
    void OvalBand(int material, float r0, float y0, float r1, float y1, int segments, float uStep, V3 up,
                  float bendKeepZ = -1e30f);
    Bytes Build() const;
    size_t VertexCount() const { return m_map.vertices.size(); }
    const fixtures::CompiledMap& Map() const { return m_map; }

private:
    fixtures::CompiledMap m_map;
};

// A square floor of side 2 half at height y, its texture repeating every
// `tile`.
void Ground(MapBuilder& m, int material, float half, float y, float tile);
// A stadium's grounds: grass everywhere, the infield, the eight lanes and
// the edge round them, the home straight run back to kStraightStart and on
// past the line (materials "cesped.bmp", "pista.bmp", "borde.bmp",
// "linea.bmp"). No two pieces of the track lie over each other.
void TrackGrounds(MapBuilder& m);

}  // namespace datakit
