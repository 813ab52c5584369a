#pragma once
// Rigid skinning of one object's vertices: position := M (rest, 1) and
// normal := the 3 x 3 part of M applied to the rest normal (not
// renormalised). Vertices whose link entry is not -1 are left alone (they
// copy another vertex afterwards). Both paths grow the running bounds
// boxMin/boxMax with every posed position and agree up to float rounding.
#include <cstdint>

#include "engine/math/Q7Matrix.h"
#include "engine/scene/Q7O3D.h"

// Returns the number of vertices posed.
int Q7Skin_Scalar(const CQ7Matrix& m, const Q7Vertex* rest, Q7Vertex* out, const int32_t* links,
                  int count, float boxMin[3], float boxMax[3]);
// Four-wide path (SSE on x86-64; the scalar path elsewhere).
int Q7Skin_SSE(const CQ7Matrix& m, const Q7Vertex* rest, Q7Vertex* out, const int32_t* links,
               int count, float boxMin[3], float boxMax[3]);
// Whether the four-wide path is compiled in.
bool Q7Skin_HaveSSE();
