// Compiled level maps: the cache file read beside its archive as the game
// reads it (size taken from the file), then built into a map.
#include <sys/stat.h>

#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7LevelMap.h"
#include "tools/fixtures/MapWriter.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    fixtures::CompiledMap map;
    for (int i = 0; i < 4; ++i) {
        fixtures::MapVertex v;
        v.x = static_cast<float>(i & 1);
        v.z = static_cast<float>(i >> 1);
        map.vertices.push_back(v);
    }
    fixtures::MapMaterial floor;
    floor.texture = "suelo.tga";
    floor.box[3] = floor.box[5] = 1;
    floor.indices = {0, 1, 2, 2, 1, 3};
    fixtures::MapMaterial empty;
    map.materials = {floor, empty};
    seeds->push_back({"map", fixtures::WriteCompiledMap(map)});
}

void Run(const uint8_t* data, size_t size) {
    static bool folder = mkdir("m", 0700) == 0;
    (void)folder;
    WriteFile("m/x.map.2", data, size);
    CQ7Pack pack("m.dat");  // absent: only its folder "m\" matters
    CLevelMap map;
    map.LoadCompiled("x.map", &pack);
}

}  // namespace q7fuzz
