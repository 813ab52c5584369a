/*
 * Flies a camera through a stadium scene with four captions shown in turn, then goes on to the
 * main menu. One tick counter drives it all: LoopVisor uses it as the index into the camera and
 * target paths, as the caption clock and as the end test. A null g_pVisor means there is no
 * fly-by, whether from missing data or a failed allocation, and the loop then leaves at once.
 */
#include "game/framework/screens/Intro.h"

#include <cstdio>
#include <new>

#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7LevelMap.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/services/Path.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/screens/MainMenu.h"

namespace {

constexpr int kCaptions = 4;
constexpr int kSkipKeys[] = {1, 11, 28};  // Escape, 0, Enter

// Owns the two paths but not the captions, which belong to g_RenderList2D and are deleted with it.
struct Visor {
    CBitmap2D* caption[kCaptions] = {};
    CPath camera;
    CPath target;
    int counter = 0;
};

Visor* g_pVisor = nullptr;

// A press that began while the fly-by ran; keys held at its start do not count.
bool SkipPressed(int counter) {
    // LoopVisor counts before asking, so the first tick arrives as 1 and is ignored; the earlier
    // key states may still date from before the fly-by.
    if (counter <= 1) return false;
    for (int key : kSkipKeys)
        if (g_abTeclas[key] && !g_abTeclasAnt[key]) return true;
    return false;
}

void ShowCaption(Visor* v, int shown) {
    for (int i = 0; i < kCaptions; ++i)
        if (v->caption[i]) v->caption[i]->m_bVisible = i == shown ? 1 : 0;
}

}  // namespace

// Each of the first three captions lasts 178 ticks: 177 still gives 0, 178 gives 1, and from 534
// on the last one stays.
int Visor_Caption(int counter) {
    if (counter < 178) return 0;
    if (counter < 356) return 1;
    if (counter < 534) return 2;
    return 3;
}

// An empty path leaves its half of the camera alone, so one damaged file costs the movement or the
// aim but not both. The position is set before the aim.
void Visor_PlaceCamera(const CPath& camera, const CPath& target, int counter, CCamara* camara) {
    float x, y, z;
    if (camera.GetCount() > 0) {
        camera.GetPoint(counter, &x, &y, &z);
        camara->SetPosition(x, y, z);
    }
    if (target.GetCount() > 0) {
        target.GetPoint(counter, &x, &y, &z);
        camara->LookAt(x, y, z, 1.0f);
    }
}

bool InitVisor() {
    Q7_Log("screen: InitVisor\n");
    // Set before the archives are checked: the early return below depends on LoopVisor running and
    // finding g_pVisor null.
    g_pfnLoop = LoopVisor;
    g_pfnEnd = EndVisor;
    // Without its stadium or its paths and captions the fly-by would show
    // nothing: straight on to the main menu.
    for (const char* archive : {"exterior.dat", "data.dat"}) {
        CQ7Pack pack(archive);
        if (pack.GetCount() > 0) continue;
        Q7_Log("#!intro: missing data file %s, on to the main menu\n", archive);
        return true;  // no fly-by: its Loop goes on at once
    }
    Start3DEngine();
    g_pVisor = new (std::nothrow) Visor;
    {
        CQ7Pack exterior("exterior.dat");
        g_pCupula = new (std::nothrow) CComplex2("cupula.o3d", &exterior, 9);
        if (g_pCupula) {
            // Taken off the list so that clearing the list does not delete it; EndVisor deletes it
            // separately.
            g_RenderList3D.Remove(g_pCupula);
            g_pCupula->m_bAnimated = 0;
        }
        new (std::nothrow) CLevelMap("exterior.map", &exterior);
        new (std::nothrow) CLevelMap("sombrase.map", &exterior);
        TvCameras_Load(&exterior);
    }
    if (g_pVisor) {
        CQ7Pack data("data.dat");
        for (int i = 0; i < kCaptions; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "pres%d.bmp", i + 1);
            CQ7Image* image = g_RenderList2D.LoadImage(name, &data, 0);
            g_pVisor->caption[i] = image ? g_RenderList2D.AddBMP(image, 320, 240, 0x40) : nullptr;
        }
        g_pVisor->camera.Load("camara.o3d", &data);
        g_pVisor->target.Load("objetivo.o3d", &data);
        if (g_pVisor->camera.GetCount() == 0 || g_pVisor->target.GetCount() == 0)
            Q7_Log("#!intro: a fly-by path is missing or damaged\n");
        ShowCaption(g_pVisor, 0);
    }
    g_Camara.SetPosition(0.0f, 200.0f, 0.0f);
    ResyncTick();
    return true;
}

bool LoopVisor() {
    Visor* v = g_pVisor;
    if (!v) {
        g_pfnInit = Init_MainMenu;
        return false;
    }
    // Uses the counter before it is raised, so the paths start at point 0.
    Visor_PlaceCamera(v->camera, v->target, v->counter, &g_Camara);
    ++v->counter;
    if (SkipPressed(v->counter)) {
        g_pfnInit = Init_MainMenu;
        return false;
    }
    ShowCaption(v, Visor_Caption(v->counter));
    if (v->counter >= kVisorFrames) {
        g_pfnInit = Init_MainMenu;
        return false;
    }
    g_Camara.Apply();
    return true;
}

void EndVisor() {
    // Keeps a button still held from being carried into the next screen.
    if (g_pInput) g_pInput->WaitMouseRelease();
    g_RenderList3D.RemoveAndDeleteAllObjects();
    g_RenderList2D.RemoveAndDeleteAllObjects();
    delete g_pCupula;
    g_pCupula = nullptr;
    delete g_pVisor;
    g_pVisor = nullptr;
}
