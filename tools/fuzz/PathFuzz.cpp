// Point paths: one-object O3D files read as closed loops of points, then a
// runner stepping along them from wild indices.
#include "game/framework/services/Path.h"
#include "tools/fixtures/BodyWriter.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    seeds->push_back({"lane", fixtures::WriteO3DPath(fixtures::LanePoints(3, 40))});
    seeds->push_back({"point", fixtures::WriteO3DPath({{1.0f, 2.0f, 3.0f}})});
    seeds->push_back({"empty", fixtures::WriteO3DPath({})});
}

void Run(const uint8_t* data, size_t size) {
    CPath path;
    path.LoadFromMemory(data, size);
    path.SetIndex(490);
    float x, y, z;
    path.GetPoint(-7, &x, &y, &z);
    path.Advance(x + 5.0f, y, z + 5.0f);
    int runner = 1 << 30;
    path.AdvanceFrom(runner, x, y, z);
    path.DistanceSq(-1, x, y, z);
}

}  // namespace q7fuzz
