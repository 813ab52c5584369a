#pragma once
// A model: four detail levels, each a ZRM file ("lowhw", "low", "medium" and
// the full file "%s.ZRM"; the others "%s\%s\%s.%s.ZRM" from the model's
// folder, the level word, its file name and the level word). Loads the
// levels the settings ask for, lets missing levels borrow a loaded
// neighbour's file, and draws the level the camera's distance picks.
#include <cstdint>
#include <string>

#include "quillon/scene/ZrmReader.h"

enum { Q7_MODEL_LEVELS = 4 };

class CQ7Model {
public:
    CQ7Model() = default;
    ~CQ7Model() { Free(); }
    CQ7Model(const CQ7Model&) = delete;
    CQ7Model& operator=(const CQ7Model&) = delete;

    // Loads the levels (ModelLodLevel down, UseLodDistance) and fills the
    // missing ones; true when any loaded.
    bool Load(const char* archive, const char* name);
    // The tree of level i, null without a file.
    CQ7NodeTree* GetLevel(int i) const;
    // The level the instance's distance picks: 3 without UseLodDistance;
    // else r = distance - half level 3's world diagonal: above 1400 level 1,
    // above 1000 level 2, otherwise 3.
    int ChooseLevel(const Vec3& instancePosition) const;
    // Walks the chosen level's tree at the time. Another level than 3 also
    // has level 3's tree walked without queuing, so that its emitter nodes
    // follow the animation.
    void Render(const CQ7Matrix& instance, CQ7Shader* overrideShader, float time, bool noLoop,
                CQ7InstanceState* state);
    void SetName(const char* text) { name = text ? text : ""; }
    // Frees the level files it owns (they leave the file cache).
    void Free();

    // The file name of level i of a model name.
    static std::string LevelFileName(const char* name, int level);

    std::string name;
    CQ7ModelFile* levels[Q7_MODEL_LEVELS] = {};
    uint8_t borrowed[Q7_MODEL_LEVELS] = {};
    uint32_t refCount = 1;
};

// The cached model of that name (without case) with one more reference,
// else a new one; null when none of its files loads.
CQ7Model* Q7Model_Get(const char* archive, const char* name);
CQ7Model* Q7Model_Find(const char* name);
// Removes the model from the cache and deletes it.
void Q7Model_Delete(CQ7Model* model);
