/*
 * Loads models at up to four detail levels, shares them by name and draws the level that suits the
 * distance. Q7Model_Get looks in the cache first and calls Load on a miss. Load fills gaps with
 * neighbouring levels, so after a success each level has a tree, and Render can rely on level 3
 * for sizes, boxes and emitter nodes. Free must respect the borrowed marks, since several levels
 * may point to one file.
 */
#include "quillon/scene/Model.h"

#include <strings.h>

#include <list>
#include <memory>

#include "quillon/BenchLines.h"
#include "quillon/scene/BenchMath.h"
#include "quillon/scene/ModelInstance.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/files/Q7Str.h"

namespace {

const char* const kLevelWords[3] = {"lowhw", "low", "medium"};
std::list<std::unique_ptr<CQ7Model>> g_models;

}  // namespace

std::string CQ7Model::LevelFileName(const char* name, int level) {
    // For folder "units" and file "tank", level 1 gives "units\low\tank.low.ZRM", while level 3
    // just appends the extension to the name. Levels below 0 count as 0.
    if (level >= 3) return std::string(name) + ".ZRM";
    char folder[256], file[256];
    Q7Str_GetPath(name, folder);
    Q7Str_GetFileName(name, file, sizeof file);
    const char* word = kLevelWords[level < 0 ? 0 : level];
    return std::string(folder) + "\\" + word + "\\" + file + "." + word + ".ZRM";
}

bool CQ7Model::Load(const char* archive, const char* modelName) {
    SetName(modelName);
    const int top = g_Config.ModelLODLevel < 0 ? 0 : g_Config.ModelLODLevel > 3 ? 3 : g_Config.ModelLODLevel;
    const bool byDistance = g_Config.UseLODDistance != 0;
    auto load = [&](int i) {
        levels[i] = Q7ModelFile_Get(archive, LevelFileName(modelName, i).c_str());
        borrowed[i] = 0;
        return levels[i] != nullptr;
    };
    bool any = false;
    for (int i = top; i >= 0; --i) {
        // With distance switching on, every level from the top down to 1 is tried, and level 0
        // only if none of those loaded. With it off, the first level that loads ends the search.
        if (i == 0 && byDistance && any) break;
        if (load(i)) {
            any = true;
            if (!byDistance) break;
        }
    }
    // Last resort when nothing at or below the setting exists: take the first level found from 0
    // up, even one above the setting.
    for (int i = 0; i < Q7_MODEL_LEVELS && !any; ++i) any = load(i);
    if (!any) return false;
    // Gaps look to the finer neighbour first, then the second pass fills the rest from the coarser
    // one. With files for 1 and 3, level 2 borrows 3 and level 0 borrows 1; with only 1, all the
    // others end up on its file.
    for (int i = 2; i >= 0; --i) {
        if (levels[i] || !levels[i + 1]) continue;
        levels[i] = levels[i + 1];
        borrowed[i] = 1;
    }
    for (int i = 1; i < Q7_MODEL_LEVELS; ++i) {
        if (levels[i] || !levels[i - 1]) continue;
        levels[i] = levels[i - 1];
        borrowed[i] = 1;
    }
    return true;
}

CQ7NodeTree* CQ7Model::GetLevel(int i) const {
    return i >= 0 && i < Q7_MODEL_LEVELS && levels[i] ? &levels[i]->tree : nullptr;
}

int CQ7Model::ChooseLevel(const Vec3& at) const {
    if (!g_Config.UseLODDistance) return 3;
    const CQ7NodeTree* full = GetLevel(3);
    float half = 0.0f;
    if (full) {
        const Vec3 d(full->worldMax[0] - full->worldMin[0], full->worldMax[1] - full->worldMin[1],
                     full->worldMax[2] - full->worldMin[2]);
        half = d.Length() * 0.5f;
    }
    // Measured roughly from the model's edge, so large models keep detail longer. At distance
    // 1200, a half diagonal of 300 gives 900 and level 3, while 100 gives 1100 and level 2.
    const float r = (at - g_CameraFrame.eye).Length() - half;
    if (r > 1400.0f) return 1;
    if (r > 1000.0f) return 2;
    return 3;
}

void CQ7Model::Render(const CQ7Matrix& instance, CQ7Shader* overrideShader, float time, bool noLoop,
                      CQ7InstanceState* state) {
    const int level = ChooseLevel(Vec3(instance.m[12], instance.m[13], instance.m[14]));
    CQ7NodeTree* drawn = GetLevel(level);
    CQ7NodeTree* full = GetLevel(3);
    if (!drawn) return;
    if (state) {
        // A borrowed level has the same tree pointer as level 3, so this compares trees, not level
        // numbers. The instance's boxes are sized from level 3's tree and fit no other.
        state->boxesOfWalkedTree = drawn == full;
        state->queueMeshes = 1;
    }
    drawn->Update(instance, overrideShader, drawn->TreeTime(time, noLoop), state);
    if (drawn == full || !full) return;
    if (state) {
        state->boxesOfWalkedTree = 0;
        state->queueMeshes = 0;
    }
    // The full tree goes last because UpdateEmitters reads its node transforms right after this
    // call. Queuing is off for this walk, or the model would be drawn twice.
    full->Update(instance, overrideShader, full->TreeTime(time, noLoop), state);
    if (state) state->queueMeshes = 1;
}

void CQ7Model::Free() {
    for (int i = 0; i < Q7_MODEL_LEVELS; ++i) {
        // A borrowed pointer is freed through the level that owns it; freeing it here too would
        // release the file twice.
        if (levels[i] && !borrowed[i]) Q7ModelFile_Free(levels[i]);
        levels[i] = nullptr;
        borrowed[i] = 0;
    }
    name.clear();
}

CQ7Model* Q7Model_Find(const char* modelName) {
    for (const std::unique_ptr<CQ7Model>& m : g_models)
        if (modelName && strcasecmp(m->name.c_str(), modelName) == 0) return m.get();
    return nullptr;
}

CQ7Model* Q7Model_Get(const char* archive, const char* modelName) {
    // The archive plays no part in a cache hit: the same name from another archive returns the
    // model already loaded.
    if (CQ7Model* cached = Q7Model_Find(modelName)) {
        ++cached->refCount;
        return cached;
    }
    std::unique_ptr<CQ7Model> model = std::make_unique<CQ7Model>();
    // A failed load is not cached, so the next request tries the files again.
    if (!model->Load(archive, modelName)) return nullptr;
    g_models.push_back(std::move(model));
    return g_models.back().get();
}

void Q7Model_Delete(CQ7Model* model) {
    // Erasing the entry destroys the model whatever its refCount, so no instance may still point
    // to it.
    g_models.remove_if([model](const std::unique_ptr<CQ7Model>& m) { return m.get() == model; });
}
