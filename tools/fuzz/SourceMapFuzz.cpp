// Source level maps ("MAP"): parsed, compiled (welding, grouping, boxes),
// written as a compiled map and read back.
#include "engine/scene/Q7MapCache.h"
#include "tools/fixtures/MapWriter.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    fixtures::SourceMap map;
    map.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}};
    fixtures::SourceMapFace a, b;
    b.corner[0] = 0;
    b.corner[1] = 2;
    b.corner[2] = 3;
    b.material = 1;
    map.faces = {a, b};
    map.nodes = 1;
    map.materials = {"suelo.tga", "pista.tga"};
    seeds->push_back({"map", fixtures::WriteSourceMap(map)});
}

void Run(const uint8_t* data, size_t size) {
    Q7SourceMap source;
    if (!Q7SourceMap_Parse(data, size, &source)) return;
    Q7MapCacheFile compiled;
    if (!Q7Map_BuildCache(source, &compiled)) return;
    Bytes bytes = Q7MapCache_Write(compiled);
    Q7MapCacheFile again;
    if (!Q7MapCache_Parse(bytes.data(), bytes.size(), &again)) __builtin_trap();  // what we write we read
}

}  // namespace q7fuzz
