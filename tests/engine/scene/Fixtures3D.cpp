/*
 * Builds small O3D models in memory for the 3D tests. TwoObjectFigure assembles two quads from
 * QuadObject and gives them keys from LinearKeys; tests can alter the returned copy before writing
 * it out.
 */
#include "Fixtures3D.h"

namespace test3d {

using namespace fixtures;

O3DObject QuadObject(const std::string& name, float size, int material) {
    O3DObject o;
    o.name = name;
    const float h = size / 2;
    const float xy[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    for (int i = 0; i < 4; ++i) {
        O3DVertex v;
        v.x = xy[i][0];
        v.y = xy[i][1];
        v.a = 0; v.b = 1; v.c = 0;  // memory normal (0, 0, 1)
        v.u = i == 1 || i == 2 ? 1.0f : 0.0f;
        v.v = i >= 2 ? 1.0f : 0.0f;
        o.vertices.push_back(v);
    }
    // Both triangles share the diagonal 0-2 and wind counter-clockwise seen from +z.
    o.faces.push_back({0, 1, 2, material});
    o.faces.push_back({0, 2, 3, material});
    return o;
}

std::vector<O3DKey> LinearKeys(int frames, float x0, float dx, float y, float z) {
    std::vector<O3DKey> keys;
    for (int i = 0; i < frames; ++i) keys.push_back(MakeKey(i, x0 + dx * i, y, z));
    return keys;
}

O3DModel TwoObjectFigure(int frames, bool bones) {
    O3DModel m;
    O3DObject base = QuadObject("BASE", 2.0f);
    // BASE advances one unit along x per key at height 1, while ARM stays at x = 0, height 2.
    base.keys = LinearKeys(frames, 0, 1, 1);
    O3DObject arm = QuadObject("ARM", 1.0f);
    arm.keys = LinearKeys(frames, 0, 0, 2);
    m.objects = {base, arm};
    O3DMaterial mat;
    mat.texture = "skin1.bmp";
    m.materials.push_back(mat);
    if (bones) m.parents = {-1, 0};
    return m;
}

}  // namespace test3d
