/*
 * Reads timed lighting sequences from a text file and selects the key that applies at a given
 * time. Loading builds the list of sets, each with its keys laid end to end on a time line;
 * applying a set walks that line and copies the chosen key into the global blend state. The state
 * also keeps a plain pointer to the set, which the list owns, so freeing the sets clears that
 * pointer.
 */
#include "quillon/scene/Ambient.h"

#include <strings.h>

#include <cmath>
#include <cstdio>

#include "quillon/BenchLines.h"
#include "engine/app/Q7Globals.h"
#include "engine/files/Q7ResFile.h"

CQ7AmbientState g_AmbientState;

namespace {

std::vector<std::unique_ptr<CQ7AmbientSet>> g_sets;
std::string g_fileName;

// Numbers missing from the line stay 0: "0.5,0.2" gives 0.5, 0.2, 0 and the fixed fourth component
// 1.
void ReadRgb(const char* line, float out[4]) {
    float rgb[3] = {0, 0, 0};
    std::sscanf(line, "%f,%f,%f", &rgb[0], &rgb[1], &rgb[2]);
    out[0] = rgb[0];
    out[1] = rgb[1];
    out[2] = rgb[2];
    out[3] = 1.0f;
}

// The nine value lines of a key after its name; false when the file ends.
bool ReadKeyValues(CQ7ResFile* file, CQ7AmbientKey* k) {
    char line[256];
    float* colours[4] = {k->colour1, k->colour2, k->colour3, k->colour4};
    for (float* c : colours) {
        if (!NextCompleteLine(file, line, sizeof line)) return false;
        ReadRgb(line, c);
    }
    if (!NextCompleteLine(file, line, sizeof line)) return false;
    std::sscanf(line, "%f,%f,%f", &k->direction[0], &k->direction[1], &k->direction[2]);
    const float length = std::sqrt(k->direction[0] * k->direction[0] + k->direction[1] * k->direction[1] +
                                   k->direction[2] * k->direction[2]);
    // A zero direction is left as it is, since dividing by its length would give NaN.
    if (length != 0.0f && length != 1.0f)
        for (int i = 0; i < 3; ++i) k->direction[i] /= length;
    k->direction[3] = 0.0f;
    if (!NextCompleteLine(file, line, sizeof line)) return false;
    ReadRgb(line, k->colour5);
    if (!NextCompleteLine(file, line, sizeof line)) return false;
    std::sscanf(line, "%f,%f,%f", &k->three[0], &k->three[1], &k->three[2]);
    if (!NextCompleteLine(file, line, sizeof line)) return false;
    std::sscanf(line, "%f,%f", &k->two[0], &k->two[1]);
    if (!NextCompleteLine(file, line, sizeof line)) return false;
    std::sscanf(line, "%f,%f", &k->duration, &k->further);
    // The -1 test keeps the endless key out of the minimum: 5 becomes 20, while -1 stays -1.
    if (k->duration < 20.0f && k->duration != -1.0f) k->duration = 20.0f;
    return true;
}

// One set's keys up to "END"; false when the file ends inside it.
bool ReadSet(CQ7ResFile* file, CQ7AmbientSet* set) {
    char line[256];
    while (NextCompleteLine(file, line, sizeof line)) {
        if (strcasecmp(line, "END") == 0) return true;
        std::unique_ptr<CQ7AmbientKey> key = std::make_unique<CQ7AmbientKey>();
        key->name = line;
        const bool whole = ReadKeyValues(file, key.get());
        // A key cut short by the end of the file is dropped with its unique_ptr; the keys read
        // before it stay in the set.
        if (!whole) return false;
        // Each key starts where the one before ended: durations 30 and 20 give 0 to 30 and 30 to
        // 50, with a total of 50.
        key->startTime = set->total;
        set->total += key->duration;
        key->endTime = set->total;
        set->keys.push_back(std::move(key));
    }
    return false;
}

}  // namespace

bool Q7Ambient_Load(const char* fileName) {
    Q7Ambient_FreeAll();
    g_fileName = fileName ? fileName : "";
    CQ7ResFile file;
    if (!file.Open(g_pszResArchive, fileName)) return false;
    char line[256];
    while (NextCompleteLine(&file, line, sizeof line) && strcasecmp(line, "*END") != 0) {
        g_sets.push_back(std::make_unique<CQ7AmbientSet>());
        g_sets.back()->name = line;
        // The set is already in the list, so one cut short keeps its whole keys and the load still
        // counts as a success.
        if (!ReadSet(&file, g_sets.back().get())) break;
    }
    return true;
}

CQ7AmbientSet* Q7Ambient_Find(const char* name) {
    // A null name matches nothing and so falls through to the first set.
    for (const std::unique_ptr<CQ7AmbientSet>& s : g_sets)
        if (name && strcasecmp(s->name.c_str(), name) == 0) return s.get();
    return g_sets.empty() ? nullptr : g_sets.front().get();
}

void Q7Ambient_ApplyByName(const char* name, float time, bool immediate) {
    if (CQ7AmbientSet* set = Q7Ambient_Find(name)) Q7Ambient_Apply(set, time, immediate);
}

void Q7Ambient_Apply(CQ7AmbientSet* set, float time, bool immediate) {
    if (!set || set->keys.empty()) return;
    g_AmbientState.set = set;
    const CQ7AmbientKey* chosen = set->keys.front().get();
    // A time of 0, or a first key that holds for ever, takes the first key without a walk.
    if (time != 0.0f && chosen->duration != -1.0f) {
        // Whole rounds of the sequence drop out first, so that a time far
        // past the total takes no long walk; a key that holds for ever ends
        // the walk, which then never comes round.
        bool forever = false;
        for (const std::unique_ptr<CQ7AmbientKey>& k : set->keys) forever = forever || k->duration == -1.0f;
        // With keys of 30, 20 and 40 the total is 90, so time 100 becomes 10 and falls in the
        // first key.
        if (!forever && set->total > 0.0f && time >= set->total) time = std::fmod(time, set->total);
        float sum = 0.0f;
        for (const std::unique_ptr<CQ7AmbientKey>& k : set->keys) {
            chosen = k.get();
            if (k->duration == -1.0f) break;
            sum += k->duration;
            // The comparison is strict, so a time on a boundary belongs to the next key: with 30
            // and 20, time 30 picks the second.
            if (time < sum) break;
        }
        // A jump into the middle of a sequence leaves nothing to blend, whatever `immediate` says.
        g_AmbientState.start = *chosen;
        g_AmbientState.target = *chosen;
    } else {
        // The old target becomes the new start, so this must run before the target is overwritten.
        // With `immediate` both ends are the chosen key.
        g_AmbientState.start = immediate ? *chosen : g_AmbientState.target;
        g_AmbientState.target = *chosen;
    }
    // Points into the set's own keys, so it is valid only while they live.
    set->current = chosen;
    g_AmbientState.time = time;
}

void Q7Ambient_FreeAll() {
    g_sets.clear();
    // The start and target keys are copies and keep their values; only the pointer would dangle.
    g_AmbientState.set = nullptr;
}

int Q7Ambient_Count() { return static_cast<int>(g_sets.size()); }
