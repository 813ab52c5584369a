// Animation libraries: up to four animation files (16-bit length pieces) on
// a fixed figure, adjusted as the events do, then played and blended.
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "tools/fuzz/Figure.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    Bytes two;
    AppendPiece(&two, fixtures::WriteO3D(Figure(5, true, false)));
    AppendPiece(&two, fixtures::WriteO3D(Figure(3, false, false)));
    seeds->push_back({"two", two});
    fixtures::O3DModel none;  // no objects: a base and an animation of nothing
    none.frameCount = 0;
    Bytes empty;
    AppendPiece(&empty, fixtures::WriteO3D(none));
    AppendPiece(&empty, fixtures::WriteO3D(none));
    seeds->push_back({"no_objects", empty});
}

void Run(const uint8_t* data, size_t size) {
    static const Bytes kModel = fixtures::WriteO3D(Figure(2, true, false));
    Input in(data, size);
    CAnimLib lib;
    for (int i = 0; i < 4 && !in.Empty(); ++i) {
        Bytes file = in.Piece();
        int anim = lib.AddAnimFromMemory(file.data(), file.size(), i & 1);
        lib.MakeRelative(anim);
        lib.ClearStartOffset(anim);
    }
    CComplex2 model;
    if (!model.LoadModelFromMemory(kModel.data(), kModel.size(), nullptr)) return;
    model.SetAnimLib(&lib);
    for (int anim = 0; anim < lib.GetNumAnims(); ++anim) {
        model.SetNumAnim(anim, anim);
        for (int tick = 0; tick < 3; ++tick) {
            model.Update();
            model.Skin();
        }
    }
}

}  // namespace q7fuzz
