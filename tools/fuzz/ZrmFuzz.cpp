// ZRM models: the tree read from memory, then walked at a few times as an
// instance would walk it (render instances queued, boxes collected).
#include <vector>

#include "quillon/scene/ModelInstance.h"
#include "quillon/scene/ZrmReader.h"
#include "tools/fixtures/ZrmWriter.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    fixtures::ZrmTree t;
    // The second numbers of the position keys below run 0, 2, 4 and so end exactly here.
    t.end = 4;
    t.root.name = "ROOT";
    t.root.positionKeys = {{0, 0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.2f, 0.3f}, {1, 2, {5, 0, 0}}, {2, 4, {0, 5, 0}}};
    // The second rotation is a unit quaternion: 0.6 squared plus 0.8 squared is 1.
    t.root.rotationKeys = {{0, 0, {0, 0, 0, 1}}, {1, 3, {0, 0.6f, 0, 0.8f}}};
    t.root.visibilityKeys = {{0, 0, 0}, {1, 1, 1}};
    fixtures::ZrmNode mesh;
    mesh.kind = 1;
    mesh.boxes = {fixtures::ZrmBox({-1, -1, -1}, {1, 1, 1})};
    fixtures::ZrmSubMesh quad;
    quad.shader = "A";
    for (int i = 0; i < 4; ++i) {
        fixtures::ZrmVertex v;
        // The two bits of i give the corners (0,0), (1,0), (0,1) and (1,1), so the index list
        // below forms two triangles that share the edge from 1 to 2.
        v.position = {static_cast<float>(i & 1), static_cast<float>(i >> 1), 0};
        quad.vertices.push_back(v);
    }
    quad.indices = {0, 1, 2, 2, 1, 3};
    mesh.submeshes = {quad};
    fixtures::ZrmNode light;
    light.kind = 2;
    light.name = "2L";
    light.target.resize(1);
    fixtures::ZrmNode line;
    line.kind = 3;
    line.lists = {{{1, 2, 3}, {4, 5, 6}}};
    fixtures::ZrmNode emitter;
    emitter.kind = 4;
    fixtures::ZrmNode axes;
    axes.kind = 5;
    fixtures::ZrmNode sound;
    sound.kind = 6;
    t.root.children = {mesh, light, line, emitter, axes, sound};
    seeds->push_back({"tree", fixtures::WriteZrm(t)});
    seeds->push_back({"v4", fixtures::WriteZrm(t, 4)});
}

void Run(const uint8_t* data, size_t size) {
    CQ7ModelFile file;
    // A load can succeed and still leave no root, and the walk below needs one.
    if (!file.LoadBytes(data, size) || !file.tree.root) return;
    CQ7InstanceState state;
    // The box count comes from the input, so 4096 or more gets no storage at all instead of a huge
    // allocation. CollectBoxes is then told a capacity of 0.
    state.boxes.resize(file.tree.boxTotal < 4096 ? file.tree.boxTotal : 0);
    // The times are the start, a point between keys and, for the seed that ends at 4, a point past
    // the end.
    for (float t : {0.0f, 1.5f, 7.0f}) {
        state.boxIndex = 0;
        file.tree.Update(CQ7Matrix(), nullptr, file.tree.TreeTime(t, false), &state);
        uint32_t index = 0;
        file.tree.root->CollectBoxes(state.boxes.data(), &index, static_cast<uint32_t>(state.boxes.size()), CQ7Matrix(), t);
        // The queue is emptied after each time, so render instances do not pile up over the passes
        // or over later inputs.
        Q7RenderInstance_ResetAll();
    }
}

}  // namespace q7fuzz
