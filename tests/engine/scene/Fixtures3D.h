#pragma once
// Small O3D figures shared by the 3D tests.
#include "tools/fixtures/O3DWriter.h"

namespace test3d {

// A quad of two triangles centred on the object's origin, in the plane z = 0.
fixtures::O3DObject QuadObject(const std::string& name, float size, int material = 0);

// Keys 0 .. frames-1 with translation (x0 + i * dx, y, z) and no rotation.
std::vector<fixtures::O3DKey> LinearKeys(int frames, float x0, float dx, float y = 0, float z = 0);

// A two-object figure: "BASE" and "ARM" (child of BASE when bones is set).
fixtures::O3DModel TwoObjectFigure(int frames, bool bones);

}  // namespace test3d
