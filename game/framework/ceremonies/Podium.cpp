// The podium ceremony: the venue's podium with the three medallists, a
// looping crowd sound and the winner's anthem, the camera circling slowly
// until the player leaves for the results.
#include <new>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/sound/VLMSound.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/ceremonies/Ceremony.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/data/TextField.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/services/EventTables.h"
#include "game/framework/services/venue/Venue.h"

namespace {

constexpr float kPi = 3.14159265f;
// Frame at which each medallist stops and, for the winner, the camera's circling too.
constexpr int kLastFrame = 594;

struct PodiumSetting {
    int venue;
    const char* model;
    int firstMove;  // "podio<n>.o3d" of the first medallist
    // Added to each medallist's position to bring it to the venue's podium; the stadium does not
    // use it.
    float offset[3];
    float orbit[4];  // centre x, height, centre z, angle
    // World height the camera looks at, handed to Orbit_Place.
    float lookAt;
};

const PodiumSetting kStadium = {1, "podio.o3d", 1, {0, 0, 0}, {6.3f, 470.0f, -189.6f, kPi / 2}, 150.0f};
// The pool's podium stands at y 301.629, so its heights are the stadium's raised by that much: 470
// + 301.629 = 771.629 for the camera and 150 + 301.629 = 451.629 for its target.
const PodiumSetting kPool = {10, "podion.o3d", 4, {1665.368f, 301.629f, -100.863f},
                             {1671.668f, 771.629f, -290.463f, kPi}, 451.629f};
const PodiumSetting kHall = {11, "podioh.o3d", 4, {2693.121f, 0, 174.086f}, {2699.421f, 470.0f, -15.514f, kPi}, 150.0f};
const PodiumSetting kArchery = {12, "podioa.o3d", 4, {2198.347f, 0, 676.076f}, {2204.647f, 470.0f, 486.476f, kPi}, 150.0f};
const PodiumSetting kClay = {13, "podiop.o3d", 4, {-3409.821f, 0, -842.662f}, {-3404.521f, 470.0f, -1032.262f, kPi}, 150.0f};
const PodiumSetting kPrecision = {14, "podiopr.o3d", 4, {1495.365f, 0, 347.242f}, {1501.665f, 470.0f, 157.642f, kPi}, 150.0f};

// Returns a reference to one of the constants above, never a copy, because Stadium compares
// addresses. Events without an entry of their own use the stadium.
const PodiumSetting& SettingOf(int event) {
    if (IsSwimmingEvent(event)) return kPool;
    switch (event) {
    case 27: return kHall;
    case 28: return kArchery;
    case 29: return kClay;
    case 30: return kPrecision;
    default: return kStadium;
    }
}

struct Podium {
    const PodiumSetting* setting = &kStadium;
    int crowd = 0;
    int anthem = 0;
} g_Podium;

bool Stadium() { return g_Podium.setting == &kStadium; }

// The model must not be null. In the stadium the winner stays put while second place moves 75 down
// in x and third place 70 up; elsewhere all three get the same shift.
void PlaceMedallist(int i, CComplex2* m) {
    const PodiumSetting& s = *g_Podium.setting;
    if (Stadium()) {
        if (i == 1) m->m_fPos[0] -= 75.0f;
        if (i == 2) m->m_fPos[0] += 70.0f;
        return;
    }
    for (int k = 0; k < 3; ++k) m->m_fPos[k] += s.offset[k];
}

// Medallist i plays move i, so the library must hold the moves in podium order, as Initpodium adds
// them. A medallist that could not be made leaves a null slot, which the loop tests for.
void BuildMedallists() {
    for (int i = 0; i < 3; ++i) {
        CComplex2* m = Ceremony_Medallist(i, g_aiPodio[i]);
        g_apModeloAtleta[i] = m;
        if (!m) continue;
        m->SetAnimLib(g_pAnimLibPrueba);
        m->SetNumAnim(i, 3);
        PlaceMedallist(i, m);
    }
}

void PlaySounds() {
    CQ7Pack samples("sonidos\\samples.dat");
    g_Podium.crowd = g_Sounds.Load("02_2.wav", &samples);
    g_Sounds.PlaySound(g_Podium.crowd, 1);
    char country[sizeof MiVPartida.e[0].szPais + 1] = "";
    // The winner's index is checked against 0 to 9 before it picks an entry; outside that range no
    // country is copied.
    if (g_aiPodio[0] >= 0 && g_aiPodio[0] < 10) CopyText(country, MiVPartida.e[g_aiPodio[0]].szPais);
    CQ7Pack anthems("sonidos\\himnos.dat");
    g_Podium.anthem = g_Sounds.Load(Ceremony_Anthem(country), &anthems);
    g_Sounds.PlaySound(g_Podium.anthem, 1);
}

}  // namespace

bool Initpodium() {
    Start3DEngine();
    Q7_Log("screen: Initpodium\n");
    g_Podium = Podium();
    g_Podium.setting = &SettingOf(g_iPrueba);
    const PodiumSetting& s = *g_Podium.setting;
    {
        CQ7Pack figures("figurant.dat");
        Estadio_Set(s.venue);
        // The pointer is not kept: the 3D list holds the podium model and deletes it.
        new (std::nothrow) CComplex2(s.model, &figures, 10);
        // Drops a library an earlier screen may have left here. Endfinales clears the pointer
        // after deleting its own, so nothing is deleted twice.
        delete g_pAnimLibPrueba;
        g_pAnimLibPrueba = new (std::nothrow) CAnimLib;
        for (int i = 0; i < 3 && g_pAnimLibPrueba; ++i) {
            char move[16];
            // With firstMove 1 this gives podio1 to podio3, with 4 podio4 to podio6, in the order
            // first, second, third.
            std::snprintf(move, sizeof move, "podio%d.o3d", s.firstMove + i);
            g_pAnimLibPrueba->add_anim(move, &figures, 1);
        }
    }
    g_pfnLoop = Looppodium;
    g_pfnEnd = Endpodium;
    BuildMedallists();
    g_Orbita = {s.orbit[0], s.orbit[1], s.orbit[2], s.orbit[3]};
    Orbit_Place(500.0f, g_Orbita.y, s.lookAt);
    PlaySounds();
    // Restarts the tick clock after the loading, so the first pass is on time and draws.
    ResyncTick();
    return true;
}

bool Looppodium() {
    // The only way out of this screen: the end of the animations merely freezes the figures.
    if (Ceremony_LeavePressed()) {
        SetTickRate(60);
        GOpenMenu();
        g_pfnInit = ResultsScreen(g_iPrueba);
        return false;
    }
    if (Stadium())
        for (int i = 1; i < 3; ++i)
            if (g_apModeloAtleta[i]) g_apModeloAtleta[i]->Advance(0.0f);
    for (int i = 0; i < 3; ++i)
        if (g_apModeloAtleta[i] && g_apModeloAtleta[i]->GetFrame() >= kLastFrame) g_apModeloAtleta[i]->m_fSpeed = 0.0f;
    const CComplex2* winner = g_apModeloAtleta[0];
    // The camera circles only while the winner moves. Over 594 ticks it turns 594 * 0.01055 =
    // 6.27, nearly a full circle, and sinks 59.4; with no winner it stands still.
    if (winner && winner->GetFrame() < kLastFrame) {
        g_Orbita.angle -= 0.01055f;
        g_Orbita.y -= 0.1f;
    }
    Orbit_Place(500.0f, g_Orbita.y, g_Podium.setting->lookAt);
    Ceremony_ShowLeaveKeys();
    return true;
}

// Sounds are stopped before they are released, and their numbers go back to 0.
void Endpodium() {
    g_Sounds.StopSound(g_Podium.crowd);
    g_Sounds.StopSound(g_Podium.anthem);
    Estadio_Close();
    for (int i = 0; i < 3; ++i) g_apModeloAtleta[i] = nullptr;  // the 3D list deletes them
    delete g_pAnimLibPrueba;
    // Must be cleared, since Initpodium deletes whatever it finds in this pointer.
    g_pAnimLibPrueba = nullptr;
    g_Sounds.ReleaseSound(g_Podium.crowd);
    g_Sounds.ReleaseSound(g_Podium.anthem);
    g_Podium.crowd = g_Podium.anthem = 0;
}
