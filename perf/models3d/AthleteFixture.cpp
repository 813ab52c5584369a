#include "AthleteFixture.h"

#include <cmath>
#include <string>

#include "engine/scene/Q7Complex2.h"
#include "tools/fixtures/O3DWriter.h"

namespace {

using namespace fixtures;

const int kObjects = 30;
const int kVertsPerObject = 68;  // 2,040 vertices

O3DModel Athlete(int frames) {
    O3DModel m;
    for (int o = 0; o < kObjects; ++o) {
        O3DObject obj;
        obj.name = o == 0 ? "BASE" : "PART" + std::to_string(o);
        for (int v = 0; v < kVertsPerObject; ++v) {
            O3DVertex vx;
            float a = 0.37f * v;
            vx.x = std::cos(a) * 0.5f;
            vx.y = 0.02f * v;
            vx.z = std::sin(a) * 0.5f;
            vx.a = std::cos(a); vx.b = std::sin(a); vx.c = 0.1f;
            obj.vertices.push_back(vx);
        }
        for (int f = 0; f + 2 < kVertsPerObject; ++f) obj.faces.push_back({f, f + 1, f + 2, o % 3});
        for (int k = 0; k < frames; ++k) {
            float a = 0.05f * k + 0.1f * o;
            obj.keys.push_back(MakeKey(k, 0.01f * o, 1.0f + 0.02f * o, 0.05f * k,
                                       std::sin(a) * 0.3f, std::sin(a) * 0.4f, 0, std::cos(a) * 0.866f + 0.134f));
        }
        m.objects.push_back(obj);
    }
    m.materials.resize(3);
    for (int o = 1; o < kObjects; ++o) m.parents.push_back(o - 1);
    m.parents.insert(m.parents.begin(), -1);
    m.links = {{{1, 0}, {2, 5}}, {{3, 2}, {4, 0}, {5, 1}}};
    return m;
}

}  // namespace

std::vector<uint8_t> WriteAthlete(int frames) { return WriteO3D(Athlete(frames)); }

std::unique_ptr<CComplex2> LoadAthlete(int frames) {
    auto model = std::make_unique<CComplex2>();
    std::vector<uint8_t> bytes = WriteAthlete(frames);
    model->LoadModelFromMemory(bytes.data(), bytes.size(), nullptr);
    return model;
}

