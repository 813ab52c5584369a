/*
 * Keeps parallel arrays of models and paths, filled from index 0 up to count, with one animation
 * library shared by the models. Load empties the previous set, then tries one runner per lane. The
 * figures move by their animation, so Update first tells the path where the model has got to, then
 * turns the model and steps it. Reset changes the path indices alone and leaves the models where
 * they stand.
 */
#include "game/framework/services/models/BackgroundRunners.h"

#include <cstdio>
#include <new>

#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/TextField.h"
#include "game/framework/services/Path.h"
#include "platform/random.h"

namespace {

constexpr int kMaxRunners = 8;

struct Runners {
    int count = 0;
    CComplex2* models[kMaxRunners] = {};
    CPath* paths[kMaxRunners] = {};
    CAnimLib* library = nullptr;
} g_runners;

CComplex2* Body(const AthleteRecord& athlete) {
    // One byte more than the record's field, so a name that fills the field still has room for its
    // terminator.
    char archiveName[sizeof athlete.szModelo + 1];
    CopyText(archiveName, athlete.szModelo);
    CQ7Pack archive(archiveName);
    return new (std::nothrow) CComplex2("rebaja.o3d", &archive, 138);
}

void AddRunner(CQ7Pack& track, int lane) {
    char name[32];
    std::snprintf(name, sizeof name, "cam400-%d.o3d", lane + 1);
    CPath* path = new (std::nothrow) CPath(name, &track);
    // A failed lane leaves count unchanged, so the arrays have no gaps and runner i need not be on
    // lane i + 1.
    if (!path || path->GetCount() == 0) {
        delete path;
        return;
    }
    CComplex2* model = Body(*g_pJugadores[0]);
    if (!model) {
        delete path;
        return;
    }
    const int r = platform::Rand() % 490;
    path->SetIndex(r);
    float x, y, z;
    path->GetPoint(r, &x, &y, &z);
    model->SetPosition(x, y, z);
    model->SetAnimLib(g_runners.library);
    model->SetNumAnim(1, 3);
    g_runners.models[g_runners.count] = model;
    g_runners.paths[g_runners.count] = path;
    ++g_runners.count;
}

}  // namespace

void BackgroundRunners_Load(int n) {
    // Comes before the early returns, so a call with n = 0 also empties the old set.
    BackgroundRunners_Free();
    n = n < 0 ? 0 : n > kMaxRunners ? kMaxRunners : n;
    if (n == 0 || !g_pJugadores[0]) return;
    CQ7Pack track("400m.dat");
    g_runners.library = new (std::nothrow) CAnimLib;
    if (!g_runners.library) return;
    // The order of these two calls fixes the animation numbers: estatico.o3d is 0 and correr.o3d
    // is 1, the one AddRunner starts.
    g_runners.library->add_anim("estatico.o3d", &track, 1);
    g_runners.library->add_anim("correr.o3d", &track, 1);
    for (int i = 0; i < n; ++i) AddRunner(track, i);
}

void BackgroundRunners_Update() {
    for (int i = 0; i < g_runners.count; ++i) {
        CComplex2* model = g_runners.models[i];
        CPath* path = g_runners.paths[i];
        const int ahead = path->Advance(model->m_fPos[0], model->m_fPos[1], model->m_fPos[2]);
        float x, y, z;
        path->GetPoint(ahead, &x, &y, &z);
        model->TurnTo(x, y, z, 1.0f);
        model->Advance(0.0f);
    }
}

void BackgroundRunners_Reset() {
    const int r = platform::Rand() % 299;
    for (int i = 0; i < g_runners.count; ++i) g_runners.paths[i]->SetIndex(r);
}

void BackgroundRunners_Free() {
    delete g_runners.library;
    g_runners.library = nullptr;
    for (int i = 0; i < kMaxRunners; ++i) {
        delete g_runners.paths[i];
        g_runners.paths[i] = nullptr;
        g_runners.models[i] = nullptr;
    }
    g_runners.count = 0;
}

int BackgroundRunners_Count() { return g_runners.count; }

CComplex2* BackgroundRunners_Model(int i) { return i >= 0 && i < g_runners.count ? g_runners.models[i] : nullptr; }

CPath* BackgroundRunners_Path(int i) { return i >= 0 && i < g_runners.count ? g_runners.paths[i] : nullptr; }
