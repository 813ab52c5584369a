// O3D models: objects, vertices, faces, keys, materials, bones and links
// into an animated model, then a few ticks of its own animation.
#include "engine/scene/Q7Complex2.h"
#include "tools/fuzz/Figure.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    seeds->push_back({"figure", fixtures::WriteO3D(Figure(4, true, true))});
    seeds->push_back({"still", fixtures::WriteO3D(Figure(1, false, false))});
}

void Run(const uint8_t* data, size_t size) {
    CComplex2 model;
    if (!model.LoadModelFromMemory(data, size, nullptr)) return;
    for (int tick = 0; tick < 3; ++tick) {
        model.Update();
        model.Skin();
    }
    model.get_subobj_index("ARM");
}

}  // namespace q7fuzz
