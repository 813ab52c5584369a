// The finals ceremony of a new world record: the player's athlete in a
// record celebration among four photographers, the records table written,
// then the podium.
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/app/Q7Log.h"
#include "engine/app/Q7Globals.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/sound/VLMSound.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/ceremonies/Ceremony.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/data/Records.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/services/EventTables.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/venue/Venue.h"

namespace {

constexpr float kPi = 3.14159265f;
// Frame of the record celebration at which the ceremony ends, tested on the winner and on the
// first photographer.
constexpr int kEndFrame = 438;
constexpr int kKeyZero = 11;

// World positions for one venue. The four photographers stand at nearly the same offsets from the
// winner in all three tables (the first at x - 123.9, z + 191.7), so moving a winner means moving
// the whole group.
struct FinalsPlaces {
    float winner[3];
    float photographers[4][3];
    // Camera height at the start, 570 above the winner's y in each table: for the pool 301.629 +
    // 570 = 871.629.
    float height;
};

const FinalsPlaces kPool = {{1671.66f, 301.629f, -290.515f},
                            {{1547.76f, 282.129f, -98.815f}, {1754.46f, 283.12f, -77.715f},
                             {1637.66f, 296.629f, -58.015f}, {1482.26f, 299.629f, -138.815f}},
                            871.629f};
const FinalsPlaces kHall = {{2699.413f, 0, -15.566f},
                            {{2575.513f, -19.5f, 176.134f}, {2782.213f, -18.5f, 197.234f},
                             {2665.413f, -5.0f, 217.634f}, {2510.013f, -2.0f, 136.134f}},
                            570.0f};
const FinalsPlaces kStadium = {{6498.5f, 0, -273.7f},
                               {{6374.6f, -19.5f, -82.0f}, {6581.3f, -18.5f, -60.9f}, {6464.5f, -5.0f, -40.5f},
                                {6309.1f, -2.0f, -122.0f}},
                               570.0f};

// State of one run of the ceremony, cleared by Initfinales. The libraries are deleted in
// Endfinales; the photographers are left to the 3D list.
struct Finals {
    CAnimLib* photoLibs[4] = {};  // [0] is g_pAnimLibPrueba
    CAnimLib* recordLib = nullptr;
    CComplex2* photographers[4] = {};
    int shutter = 0;  // "08_1.wav"
    int crowd = 0;    // "02_2.wav"
} g_Finals;

const FinalsPlaces& PlacesOf(int event) {
    if (IsSwimmingEvent(event)) return kPool;
    return IsWeightliftingEvent(event) ? kHall : kStadium;
}

// True only on the pass where the key goes down, so holding it toggles the pause once and not on
// every tick.
bool NewPress(int key) { return g_abTeclas[key] && !g_abTeclasAnt[key]; }

// The caller owns the result, which is null when memory runs out. The single move gets played as
// number 0 in Start.
CAnimLib* LibraryWith(const char* move, CQ7Pack* archive) {
    CAnimLib* lib = new (std::nothrow) CAnimLib;
    if (lib) lib->add_anim(move, archive, 1);
    return lib;
}

void LoadFigures() {
    CQ7Pack finals("finales.dat");
    for (int i = 0; i < 4; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "fotoani%d.o3d", i + 1);
        g_Finals.photoLibs[i] = LibraryWith(name, &finals);
        std::snprintf(name, sizeof name, "foto%d.o3d", i + 1);
        g_Finals.photographers[i] = new (std::nothrow) CComplex2(name, &finals, 138);
    }
    // A second pointer to the first library, not another owner: Endfinales deletes it through
    // photoLibs and only clears this one.
    g_pAnimLibPrueba = g_Finals.photoLibs[0];
    g_Finals.recordLib = LibraryWith("record.o3d", &finals);
}

// A model that could not be allocated is skipped. The library is set before the move, because the
// move number refers to it.
void Start(CComplex2* model, CAnimLib* lib, const float* at) {
    if (!model) return;
    model->SetAnimLib(lib);
    model->SetNumAnim(0, 3);
    model->SetPosition(at[0], at[1], at[2]);
}

// A missing model counts as frame 0, so it can never end the ceremony by itself.
int FrameOf(const CComplex2* model) { return model ? model->GetFrame() : 0; }

// Aims 100 above the model's current position, so the camera follows a winner that moves; without
// a model it uses the fixed place of the venue.
void LookAtWinner() {
    const float* w = PlacesOf(g_iPrueba).winner;
    const CComplex2* winner = g_apModeloAtleta[0];
    if (winner) w = winner->m_fPos;
    g_Camara.LookAt(w[0], w[1] + 100.0f, w[2], 1.0f);
}

// Returns false so that Loopfinales can pass it straight on: a false Loop makes GameFrame run
// Endfinales and then the next Init.
bool Leave() {
    SetTickRate(60);
    GOpenMenu();
    g_pfnInit = ResultsScreen(g_iPrueba);
    return false;
}

// Mouse movement turns the camera by 0.01 per count while its place stays fixed; roll is kept at
// 0.
void FreeCamera() {
    if (!g_pInput) return;
    g_Camara.SetAngles(g_Camara.pitch - static_cast<float>(g_pInput->m_iMouseDY) * 0.01f,
                       g_Camara.yaw - static_cast<float>(g_pInput->m_iMouseDX) * 0.01f, 0.0f);
}

}  // namespace

bool Initfinales() {
    Start3DEngine();
    Q7_Log("screen: Initfinales\n");
    g_Finals = Finals();
    {
        CQ7Pack samples("sonidos\\samples.dat");
        g_Finals.shutter = g_Sounds.Load("08_1.wav", &samples);
        g_Finals.crowd = g_Sounds.Load("02_2.wav", &samples);
    }
    Estadio_Choose();
    LoadFigures();
    g_pfnLoop = Loopfinales;
    g_pfnEnd = Endfinales;
    const FinalsPlaces& at = PlacesOf(g_iPrueba);
    // With no first place recorded (a negative entry), competitor 0 is shown instead.
    g_apModeloAtleta[0] = Ceremony_Medallist(0, g_aiPodio[0] >= 0 ? g_aiPodio[0] : 0);
    Start(g_apModeloAtleta[0], g_Finals.recordLib, at.winner);
    for (int i = 0; i < 4; ++i) Start(g_Finals.photographers[i], g_Finals.photoLibs[i], at.photographers[i]);
    g_Orbita = {at.winner[0], at.height, at.winner[2], kPi / 2};
    Orbit_Place(450.0f, g_Orbita.y, at.winner[1] + 100.0f);
    LookAtWinner();
    g_Sounds.PlaySound(g_Finals.shutter, 1);
    g_Sounds.PlaySound(g_Finals.crowd, 1);
    // A failed write is only logged; the ceremony goes on.
    if (Records_Save() != 0) Q7_Log("#! Initfinales: record.dat no se pudo escribir\n");
    // Loading takes longer than a tick. Without a fresh clock the first passes would count as late
    // and draw nothing until they had caught up.
    ResyncTick();
    return true;
}

bool Loopfinales() {
    // Tested before the pause, so the player can also leave while paused.
    if (Ceremony_LeavePressed() || FrameOf(g_Finals.photographers[0]) >= kEndFrame) return Leave();
    if (NewPress(kKeyZero)) g_bPausa = !g_bPausa;
    if (g_bPausa) {
        FreeCamera();
        return true;
    }
    for (CComplex2* p : g_Finals.photographers)
        if (p && p->GetFrame() >= kEndFrame) p->m_fSpeed = 0.0f;
    CComplex2* winner = g_apModeloAtleta[0];
    const int frame = FrameOf(winner);
    // Silences the shutter one frame early, at 437. The test is for that exact frame, and
    // Endfinales stops the sound again if it was passed over.
    if (frame == kEndFrame - 1) g_Sounds.StopSound(g_Finals.shutter);
    if (winner && frame >= kEndFrame) {
        winner->m_fSpeed = 0.0f;
        return Leave();
    }
    // 438 ticks of 0.01434 add up to 6.281, just about a full circle, matching kEndFrame. In the
    // same time the camera sinks 43.8.
    g_Orbita.angle -= 0.01434f;
    g_Orbita.y -= 0.1f;
    // At the starting angle of pi / 2 the cosine is 0 and the sine 1, so the camera begins at the
    // winner's x and 450 below its z.
    g_Camara.SetPosition(g_Orbita.x + 450.0f * std::cos(g_Orbita.angle), g_Orbita.y,
                         g_Orbita.z - 450.0f * std::sin(g_Orbita.angle));
    LookAtWinner();
    return true;
}

void Endfinales() {
    g_Sounds.StopSound(g_Finals.shutter);
    g_Sounds.StopSound(g_Finals.crowd);
    Estadio_Close();
    // Only the pointer is dropped: End3DEngine empties the 3D list, and the model with it, after
    // this function returns.
    g_apModeloAtleta[0] = nullptr;
    for (CAnimLib*& lib : g_Finals.photoLibs) {
        delete lib;
        lib = nullptr;
    }
    g_pAnimLibPrueba = nullptr;
    delete g_Finals.recordLib;
    g_Finals.recordLib = nullptr;
    g_Sounds.ReleaseSound(g_Finals.shutter);
    g_Sounds.ReleaseSound(g_Finals.crowd);
    // Leaving during a pause must not carry it into the next screen.
    g_bPausa = 0;
    // The podium follows at the ceremonies' pace, without the menus.
    SetTickRate(30);
    GEndMenu();
    // ChangeScreen reads g_pfnInit after this End has run, so the value set here decides the next
    // screen, whatever Leave stored before.
    g_pfnInit = Initpodium;
}
