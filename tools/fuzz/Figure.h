#pragma once
// A small two-object figure ("BASE" and "ARM") for the model and animation
// targets: quads with keys, one material, and optionally bones and links.
#include "tools/fixtures/O3DWriter.h"

namespace q7fuzz {

inline fixtures::O3DObject FigureQuad(const std::string& name, float size, int frames, float dy) {
    fixtures::O3DObject o;
    o.name = name;
    const float h = size / 2;
    const float xy[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    for (int i = 0; i < 4; ++i) {
        fixtures::O3DVertex v;
        v.x = xy[i][0];
        v.y = xy[i][1];
        v.u = i == 1 || i == 2 ? 1.0f : 0.0f;
        v.v = i >= 2 ? 1.0f : 0.0f;
        o.vertices.push_back(v);
    }
    o.faces.push_back({0, 1, 2, 0});
    o.faces.push_back({0, 2, 3, 0});
    for (int k = 0; k < frames; ++k) o.keys.push_back(fixtures::MakeKey(k, 0.1f * k, 1 + dy * k, 0, 0, 0.1f * k, 0, 1));
    return o;
}

inline fixtures::O3DModel Figure(int frames, bool bones, bool links) {
    fixtures::O3DModel m;
    m.objects = {FigureQuad("BASE", 2.0f, frames, 0.05f), FigureQuad("ARM", 1.0f, frames, 0.0f)};
    fixtures::O3DMaterial material;
    material.texture = "skin1.bmp";
    m.materials.push_back(material);
    if (bones) m.parents = {-1, 0};
    if (links) m.links = {{{0, 1}, {1, 0}}};
    return m;
}

}  // namespace q7fuzz
