#pragma once
// Venue geometry: the 400 m track's shape (lane paths, oval rings), and a
// builder of compiled level maps ("%s%s.2" files: welded vertices, one index
// list and culling box per material).
#include <string>
#include <vector>

#include "tools/datakit/KitModel.h"
#include "tools/fixtures/MapWriter.h"

namespace datakit {

// The track: straights along x, bends centred on (+-kStraightHalf, 0, 0).
constexpr float kStraightHalf = 4219.5f;
constexpr float kInnerRadius = 3650.0f;
constexpr float kLaneWidth = 122.0f;
// A point of the oval at distance `r` from the bend centres, t in [0, 1).
V3 OvalPoint(float r, float t, float y = 0.0f);
// The closed path along the middle of lane 1-8, anticlockwise seen from above.
std::vector<V3> LanePath(int lane, int points);

class MapBuilder {
public:
    int Material(const std::string& texture);
    // A quad a-b-c-d seen from the side `up` points to; UVs per corner.
    void Quad(int material, V3 a, V3 b, V3 c, V3 d, V3 up, std::array<float, 8> uv);
    // A ring band between two ovals (r0 at height y0, r1 at y1), `segments`
    // around; u along the oval every `uStep` units, v from 0 to 1 across.
    void OvalBand(int material, float r0, float y0, float r1, float y1, int segments, float uStep, V3 up);
    Bytes Build() const;
    size_t VertexCount() const { return m_map.vertices.size(); }

private:
    fixtures::CompiledMap m_map;
};

}  // namespace datakit
