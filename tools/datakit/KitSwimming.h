#pragma once
// The pool the swimming races use: its walls, water and lanes (world units,
// the races run along x) and the compiled map of the pool venue.
#include "tools/datakit/KitVenue.h"

namespace datakit {

constexpr float kPoolFarWall = -3695.788f;  // the 50 m races finish here
constexpr float kPoolStartWall = 1290.0f;   // the blocks' end
constexpr float kPoolDeck = 300.0f;         // the deck round the basin
constexpr float kPoolWater = 275.0f;        // the water's surface
constexpr float kPoolLaneWidth = 250.0f;

// z of lane 1-8's centre line.
inline float PoolLaneZ(int lane) { return (static_cast<float>(lane) - 4.5f) * kPoolLaneWidth; }

// The pool hall: deck, basin walls, water with lane ropes, blocks, stands.
void PoolMap(MapBuilder& m);

}  // namespace datakit
