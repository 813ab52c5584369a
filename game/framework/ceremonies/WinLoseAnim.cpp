// The win and lose animations the events play at their end, with the
// camera orbiting the athlete.
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/ceremonies/Ceremony.h"
#include "game/framework/services/EventTables.h"
#include "game/framework/services/cameras/Camara.h"

namespace {

constexpr float kPi = 3.14159265f;

// State kept from WinLoseAnim_Start to WinLoseAnim_Free. The figure and its library are made for
// shooting events only; other events animate the caller's own model and library.
struct WinLose {
    bool started = false;
    int limit = 0;        // frame at which the animation stops; 0 none
    float lookAt = 0.0f;  // height the camera looks at
    float offset = 0.0f;  // camera height over the athlete
    CComplex2* figure = nullptr;  // shooting events: the podium figure
    CAnimLib* figureLib = nullptr;
} g_WinLose;

// Meant for shooting events: whatever is neither 28 nor 29 gets the precision archive.
const char* ShootingArchive(int event) { return event == 28 ? "arco.dat" : event == 29 ? "plato.dat" : "precisi.dat"; }

// The figure of a shooting event in the athlete's place, with its library.
void MakeFigure(const CComplex2* athlete) {
    CQ7Pack archive(ShootingArchive(g_iPrueba));
    g_WinLose.figure = new (std::nothrow) CComplex2(g_iSexo ? "podia1.o3d" : "podio1.o3d", &archive, 129);
    g_WinLose.figureLib = new (std::nothrow) CAnimLib;
    // Without an athlete to copy from, the figure keeps the position it was created with.
    if (g_WinLose.figure && athlete)
        g_WinLose.figure->SetPosition(athlete->m_fPos[0], athlete->m_fPos[1], athlete->m_fPos[2]);
}

}  // namespace

// Result 0 is a win, 1 and above a loss, with everything over 2 treated as 2: variant 1 with
// result 5 gives perder2b.o3d. Variant 3 has one losing file for both. A negative result or an
// unknown variant gives an empty name.
const char* WinLoseAnim_File(int variant, int result) {
    static const char* const kFiles[4][3] = {{"ganar1.o3d", "perder1.o3d", "perder2.o3d"},
                                             {"ganar1b.o3d", "perder1b.o3d", "perder2b.o3d"},
                                             {"ganar1c.o3d", "perder1c.o3d", "perder2c.o3d"},
                                             {"ganar1d.o3d", "perder1d.o3d", "perder1d.o3d"}};
    if (variant < 0 || variant > 3 || result < 0) return "";
    return kFiles[variant][result > 2 ? 2 : result];
}

// Last frame to play: a swimming win stops at 74 and a swimming loss at 157; elsewhere results 0,
// 1 and 2 or more stop at 157, 140 and 309.
int WinLoseAnim_Limit(int event, int result) {
    if (IsSwimmingEvent(event)) return result == 0 ? 74 : 157;
    return result == 0 ? 157 : result == 1 ? 140 : 309;
}

// Adds the chosen move to a library, starts it and sets up the orbit for WinLoseAnim_Camera.
// Shooting events play it on a separate figure instead of the given model.
void WinLoseAnim_Start(CAnimLib* lib, CComplex2* model, int slot, int result, float lookAtHeight,
                       float heightOffset, int pose, int variant) {
    CQ7Pack finals("finales.dat");
    g_WinLose.started = true;
    g_WinLose.lookAt = lookAtHeight;
    g_WinLose.offset = heightOffset;
    // Stays 0 unless the move really starts, and WinLoseAnim_Camera then reports at once that
    // there is nothing to show.
    g_WinLose.limit = 0;
    const bool shooting = IsShootingEvent(g_iPrueba);
    const char* file = WinLoseAnim_File(variant, result);
    CComplex2* animated = model;
    int anim = slot;
    int added = -1;
    if (shooting) {
        if (!g_WinLose.figure) MakeFigure(model);  // a second start reuses the figure
        animated = g_WinLose.figure;
        if (g_WinLose.figureLib) added = g_WinLose.figureLib->add_anim(file, &finals, 1);
        // The figure's library grows with each start, so the index just returned picks the move;
        // other events use the caller's slot.
        anim = added;
        if (animated) animated->SetAnimLib(g_WinLose.figureLib);
        if (result >= 2) {
            g_WinLose.lookAt = 90.0f;
            g_WinLose.offset = 120.0f;
        }
    } else if (lib) {
        added = lib->add_anim(file, &finals, 1);
    }
    if (!animated) return;
    if (added >= 0) {
        animated->SetNumAnim(anim, 3);
        animated->m_fSpeed = 1.0f;
        // The frame count is read only once the model has taken the move. The limit is cut to the
        // last frame: with 120 frames and a limit of 157 it becomes 119, as waiting for 157 might
        // never end.
        if (animated->m_iAnim == anim && animated->m_iNumFrames > 0) {
            const int last = animated->m_iNumFrames - 1;
            const int limit = WinLoseAnim_Limit(g_iPrueba, result);
            g_WinLose.limit = limit < last ? limit : last;
        }
    }
    if (IsSwimmingEvent(g_iPrueba)) animated->m_fRot[1] += kPi;
    // The pose lowers the model before the camera and the orbit read its position, so both follow
    // the lowered height.
    if (pose == 1) animated->m_fPos[1] -= 82.0f;
    if (pose == 2) animated->m_fPos[1] -= 28.0f;
    g_Camara.LookAt(animated->m_fPos[0], animated->m_fPos[1] + 100.0f, animated->m_fPos[2], 1.0f);
    g_Orbita.x = animated->m_fPos[0];
    g_Orbita.y = animated->m_fPos[1];
    g_Orbita.z = animated->m_fPos[2];
    g_Orbita.angle = kPi / 2;
    // The figure takes the athlete's place. Without a figure the function has already returned,
    // and the athlete stays visible.
    if (shooting && model) model->m_bVisible = 0;
}

// Returns 1 while the camera is still circling, and 0 when the move has ended or none was started;
// at the end it also freezes the model.
int WinLoseAnim_Camera(CComplex2* model) {
    CComplex2* animated = IsShootingEvent(g_iPrueba) ? g_WinLose.figure : model;
    if (!g_WinLose.started || !animated || g_WinLose.limit <= 0) return 0;
    if (animated->GetFrame() >= g_WinLose.limit) {
        animated->m_fSpeed = 0.0f;
        return 0;
    }
    g_Orbita.angle -= 0.01055f;
    // The offset counts from the athlete's height, while lookAt below is an absolute height in the
    // world.
    g_Camara.SetPosition(g_Orbita.x + 250.0f * std::cos(g_Orbita.angle), g_Orbita.y + g_WinLose.offset,
                         g_Orbita.z - 250.0f * std::sin(g_Orbita.angle));
    g_Camara.LookAt(g_Orbita.x, g_WinLose.lookAt, g_Orbita.z, 1.0f);
    return 1;
}

void WinLoseAnim_Free() {
    // Only the library made by MakeFigure is deleted; one passed in by the caller remains the
    // caller's.
    if (g_WinLose.started && g_WinLose.figureLib) delete g_WinLose.figureLib;
    g_WinLose = WinLose();  // the figure itself goes with the 3D list
}
