#pragma once
// Ambient light sets ("Varios\ambientlights.info"): named, timed sequences
// of lighting keys. Applying a set picks the key active at a time and makes
// it the current blend target (and start). Nothing else in this program
// reads the current state.
#include <memory>
#include <string>
#include <vector>

struct CQ7AmbientKey {
    std::string name;
    float colour1[4] = {}, colour2[4] = {}, colour3[4] = {}, colour4[4] = {};
    float direction[4] = {};
    float colour5[4] = {};
    float three[3] = {};
    float two[2] = {};
    float further = 0.0f;
    float duration = 20.0f;  // below 20 becomes 20; -1 holds for ever
    float startTime = 0.0f, endTime = 0.0f;
};

class CQ7AmbientSet {
public:
    void Free() { keys.clear(); }
    std::string name;
    std::vector<std::unique_ptr<CQ7AmbientKey>> keys;
    const CQ7AmbientKey* current = nullptr;
    float total = 0.0f;
};

struct CQ7AmbientState {
    CQ7AmbientKey start, target;
    const CQ7AmbientSet* set = nullptr;
    float time = 0.0f;
};
extern CQ7AmbientState g_AmbientState;

// Frees all sets, reads the file; false when it does not open.
bool Q7Ambient_Load(const char* fileName);
// The set of that name (without case), else the first set, else null.
CQ7AmbientSet* Q7Ambient_Find(const char* name);
void Q7Ambient_ApplyByName(const char* name, float time, bool immediate);
// Makes the set current and its key at `time` the blend target; a set
// without keys (or none) applies nothing.
void Q7Ambient_Apply(CQ7AmbientSet* set, float time, bool immediate);
void Q7Ambient_FreeAll();
int Q7Ambient_Count();
