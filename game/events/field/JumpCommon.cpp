// The scene, sounds, cameras and attempt steps the two jumps share.
#include "game/events/field/JumpCommon.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7KeyStore.h"
#include "engine/sound/VLMSound.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldFlow.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/events/field/FieldReplay.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/EventSounds.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/models/BackgroundRunners.h"
#include "platform/random.h"

// Holds what the long jump and the triple jump have in common: loading and freeing the scene,
// placing the athlete, scoring a landing and running a tick. The differences come in through a
// JumpDef and, for Jump_Tick, through callbacks that step, record and replay the event's own
// state. Live ticks step the state, advance the athlete and then record; viewer ticks apply a
// recorded frame instead. Both events share the globals below, and Jump_Free clears the pointers
// among them.
CQ7Pack* g_pPackSalto = nullptr;
CComplex2* g_pListon = nullptr;
CBitmap3D* g_pZonaSalto = nullptr;
CBitmap3D* g_pMarcaSalto = nullptr;
CBitmap3D* g_pArenaSalto = nullptr;
int g_iEstadoSalto = 0;
// Set once the player picks a camera; from then on Jump_CameraUnlessChosen leaves the view alone.
int g_bCamaraElegida1 = 0;
// Milliseconds between run-up sounds, and the time since the last one.
int g_iCarreraPeriodo = 1000, g_iCarreraTiempo = 0;
int g_iCamaraTiempo = 0, g_iCamaraCiclo = 0;

namespace {

// The last six numbers are the fewest frames accepted for each athlete animation, in the order of
// `moves` in Jump_LoadLibraries: carrera.o3d needs 89 here and 48 in the triple jump.
const JumpDef kLong{false, 2014.0f, 1976.28f, 4044.0f, "longjump.dat", "saltonul.o3d", "long678.o3d",
                    {1, 113, 89, 24, 125, 80}};
const JumpDef kTriple{true, 911.0f, 873.28f, 4244.0f, "trilong.dat", "saltomal.o3d", "long15-7.o3d",
                      {1, 101, 48, 24, 251, 80}};

constexpr float kRunwayZ = -5496.0f;
constexpr float kJudgeZ = -5300.438f;
constexpr int kJudgeFrames = 100;
constexpr float kMinFactor = 0.35f;
// Paired by index with kCameras: key 59 picks camera 46. The viewer's camera button cycles through
// the same four.
const int kCameraKeys[4] = {59, 60, 61, 62};
const int kCameras[4] = {46, 1, 2, 47};
constexpr int kCameraMs = 500;

int g_iSndArena = 0;  // "carena.wav"

// The runs must carry the athlete forward (-z in the model's frame).
bool Forward(const CAnimLib* lib, int anim) {
    // Adds up the base object's movement over all frames with the sign turned: tz values of -3, -4
    // and 1 give 6, which passes. A missing animation, a base out of range or a sum that isn't
    // finite fails.
    const Q7KeyStore* keys = lib ? lib->GetAnim(anim) : nullptr;
    const int base = lib ? lib->GetBaseObject() : -1;
    if (!keys || base < 0 || base >= kO3DMaxObjects || !keys->keys[base]) return false;
    float sum = 0.0f;
    for (int f = 0; f < static_cast<int>(keys->frameCount); ++f) sum -= keys->keys[base][f].tz;
    return std::isfinite(sum) && sum > 0.0f;
}

}  // namespace

const JumpDef& Jump_Def(bool triple) { return triple ? kTriple : kLong; }

// Returns null on success, otherwise the name of the file that failed, or the first file's name
// when a library can't be allocated. Whatever was already created stays in the globals for
// Jump_Free.
const char* Jump_LoadLibraries(const JumpDef& def) {
    g_pJuezAnims = new (std::nothrow) CAnimLib;
    if (!g_pJuezAnims) return "fajuez.o3d";
    static const char* const kJudge[4] = {"fajuez.o3d", "fajuez.o3d", "faan.o3d", "okan.o3d"};
    for (int i = 0; i < 4; ++i)
        if (g_pJuezAnims->add_anim(kJudge[i], g_pPackSalto, 0) != i ||
            (i >= 2 && FieldEvent_AnimFrames(g_pJuezAnims, i) < kJudgeFrames))
            return kJudge[i];
    g_pAtletaAnims = new (std::nothrow) CAnimLib;
    if (!g_pAtletaAnims) return "antesal.o3d";
    const char* const moves[6] = {"antesal.o3d", "antesal.o3d", "carrera.o3d", "ciclo.o3d", "salto.o3d", def.failMove};
    for (int i = 0; i < 6; ++i)
        if (g_pAtletaAnims->add_anim(moves[i], g_pPackSalto, 0) != i ||
            FieldEvent_AnimFrames(g_pAtletaAnims, i) < def.minFrames[i])
            return moves[i];
    // Tested after loading, as the keys must be there. A move without forward travel would never
    // bring the athlete to the board.
    if (!Forward(g_pAtletaAnims, SALTO_CARRERA)) return "carrera.o3d";
    if (!Forward(g_pAtletaAnims, SALTO_CICLO)) return "ciclo.o3d";
    if (!Forward(g_pAtletaAnims, SALTO_SALTO)) return "salto.o3d";
    return nullptr;
}

// Needs g_pPackSalto open and g_fLenJump already read, since the take-off zone is drawn at that
// length.
void Jump_LoadScene(const JumpDef& def) {
    g_iSndArena = g_Sounds.Load("carena.wav", g_pVariosDat);
    g_pListon = FieldEvent_LoadModel("liston.o3d", g_pPackSalto, 1);
    if (g_pListon) g_pListon->SetPosition(def.board, 1.0f, -5495.438f);
    if (g_iFigurantesPrueba) {
        CQ7Pack figurant("figurant.dat");
        char name[24];
        std::snprintf(name, sizeof name, "figuand%d.o3d", platform::Rand() % 6);
        // The pointer isn't kept: models belong to the 3D list, and Jump_Free doesn't delete them
        // either.
        new (std::nothrow) CComplex2(name, &figurant, 0);
        new (std::nothrow) CComplex2("pistsalt.o3d", &figurant, 0);
    }
    g_pJuez = new (std::nothrow) CComplex2("fajuez.o3d", g_pPackSalto, 0);
    // Without extras the judge is hidden rather than left out, because Jump_Place moves him in any
    // case.
    if (g_pJuez && !g_iFigurantesPrueba) g_pJuez->m_bVisible = 0;
    if (g_iMobiliarionPrueba) new (std::nothrow) CComplex2(def.furniture, g_pPackSalto, 0);
    // The entry with null pointers ends the frame list.
    Bitmap3DFrame zone[2] = {{"cuadro.bmp", g_pPackSalto, 256}, {nullptr, nullptr, 0}};
    g_pZonaSalto = new (std::nothrow) CBitmap3D(180.0f, g_fLenJump, zone, 0x808, true);
    if (g_pZonaSalto) {
        g_pZonaSalto->SetAngles(-1.5707964f, 0.0f, -1.5707964f);
        g_pZonaSalto->SetPos(def.board, 3.0f, -5494.0f);
    }
    Bitmap3DFrame mark[2] = {{"marca.bmp", g_pPackSalto, 0x1100}, {nullptr, nullptr, 0}};
    g_pMarcaSalto = new (std::nothrow) CBitmap3D(192.0f, 128.0f, mark, 0x840, true);
    if (g_pMarcaSalto) {
        g_pMarcaSalto->SetAngles(-1.5707964f, 0.0f, 3.1415927f);
        g_pMarcaSalto->SetVisible(0);
    }
}

void Jump_LoadSprites(const JumpDef& def) {
    Bitmap3DFrame frames[19];
    char names[18][16];
    for (int i = 0; i < 18; ++i) {
        // Eighteen frames, from arena02.bmp to arena19.bmp. The names are kept in a local array,
        // so they must outlive the constructor calls below.
        std::snprintf(names[i], sizeof names[i], "arena%02d.bmp", i + 2);
        frames[i] = {names[i], g_pPackSalto, 256};
    }
    frames[18] = {nullptr, nullptr, 0};
    g_pArenaSalto = new (std::nothrow) CBitmap3D(192.0f, 192.0f, frames, 64, true);
    if (def.triple) {
        g_pArena1 = new (std::nothrow) CBitmap3D(96.0f, 96.0f, frames, 64, true);
        g_pArena2 = new (std::nothrow) CBitmap3D(96.0f, 96.0f, frames, 64, true);
    }
    // The two smaller sprites are created only for the triple jump, so null entries are skipped.
    for (CBitmap3D* s : {g_pArenaSalto, g_pArena1, g_pArena2}) {
        if (!s) continue;
        s->SetSpeed(0.4f);
        s->SetVisible(0);
    }
}

bool Jump_CheckZone(const JumpDef& def) {
    // The zone must have some length and be shorter than the run-up. A NaN fails both comparisons
    // and is refused too.
    if (g_fLenJump > 0.0f && g_fLenJump < def.runUp) return true;
    FieldEvent_Refuse("LEN_JUMP");
    return false;
}

// Stops the sound before releasing it, then deletes the pack and the two animation libraries.
// Models and sprites only have their pointers cleared.
void Jump_Free() {
    g_Sounds.StopSound(g_iSndArena);
    g_Sounds.ReleaseSound(g_iSndArena);
    g_iSndArena = 0;
    if (g_iFigurantesPrueba) BackgroundRunners_Free();
    delete g_pPackSalto;
    g_pPackSalto = nullptr;
    delete g_pAtletaAnims;
    g_pAtletaAnims = nullptr;
    delete g_pJuezAnims;
    g_pJuezAnims = nullptr;
    g_pAtleta = g_pJuez = nullptr;
    g_pListon = nullptr;
    g_pZonaSalto = g_pMarcaSalto = g_pArenaSalto = nullptr;
    g_pArena1 = g_pArena2 = nullptr;
    g_pDiana = nullptr;
}

void Jump_Place(const JumpDef& def) {
    // Starts the athlete one scaled run-up before the board, so m_fRootScale must be set first.
    // With the board at 2000, a run-up of 4000 and a scale of 0.5, x is 0.
    const float x = def.board - g_pAtleta->m_fRootScale * def.runUp;
    g_pAtleta->SetPosition(x, 5.0f, kRunwayZ);
    g_pAtleta->SetRotation(0.0f, 1.5708f, 0.0f);
    g_pAtleta->m_fScale[0] = g_pAtleta->m_fScale[1] = g_pAtleta->m_fScale[2] = 1.0f;
    g_pJuez->SetPosition(def.board, 0.0f, kJudgeZ);
}

// Jump strength from angle and power, never below 0.35, so a poor take-off still moves. With power
// 1 and share 0.3, an angle of 0.7854 gives 0.21 and is raised to 0.35; a NaN ends there as well.
float Jump_Factor(float angle, float power, float share) {
    const float k = std::sin(angle) * power * share;
    return std::isfinite(k) && k > kMinFactor ? k : kMinFactor;
}

// Tells whether the angle control is up, asking the device that belongs to the current player: the
// second key set on split turn 1, otherwise the joystick or the first key set. A joystick that
// isn't present counts as released.
bool Jump_Released() {
    if (!g_bControl) return !g_bTeclaAngulo;
    if (g_iTurnoSplit == 1) return !Key_Held(g_aiTeclasTwo[4]);
    if (g_bAnguloJoystick) return !(g_pInput && g_pInput->m_bJoystick && g_pInput->m_bJoyAbajo);
    return !Key_Held(g_aiTeclasOne[4]);
}

void Jump_CameraKeys() {
    for (int i = 0; i < 4; ++i)
        if (Key_Pressed(kCameraKeys[i])) {
            // The loop doesn't stop at the first hit, so with several keys pressed on one tick the
            // last in the table wins.
            g_iModoCamara1 = kCameras[i];
            g_bCamaraElegida1 = 1;
        }
}

void Jump_CameraUnlessChosen(int mode) {
    if (!g_bCamaraElegida1) g_iModoCamara1 = mode;
}

// Moves to the next camera at most once every 500 ms, going from the fourth back to the first. The
// timer stops at the limit, so it can't grow during a long replay and still allows the next press.
void Jump_ViewerCamera(bool pressed) {
    if (pressed && g_iCamaraTiempo >= kCameraMs) {
        g_iCamaraCiclo = (g_iCamaraCiclo + 1) % 4;
        g_iModoCamara1 = kCameras[g_iCamaraCiclo];
        g_iCamaraTiempo = 0;
    }
    g_iCamaraTiempo += g_iTickMs;
    if (g_iCamaraTiempo > kCameraMs) g_iCamaraTiempo = kCameraMs;
}

bool Jump_Stadium() { return g_estadio > 0; }

void Jump_Play(int handle, int loop) { g_Sounds.PlaySound(handle, loop); }

// Restarts the run-up sound at shrinking intervals: 1000 ms, then 960, then 920. When not running,
// the due tick only stops it.
void Jump_RunUpSound(bool running) {
    g_iCarreraTiempo += g_iTickMs;
    if (g_iCarreraTiempo < g_iCarreraPeriodo) return;
    const int handle = g_iSndJumpSamples[MUESTRA_CARRERA];
    g_Sounds.StopSound(handle);
    if (running) Jump_Play(handle);
    g_iCarreraPeriodo -= 40;
    g_iCarreraTiempo = 0;
}

void Jump_FoulCrowd() {
    // Gives 4 to 9, with 9 folded into 8: five sounds, the last twice as likely as the others.
    int k = platform::Rand() % 6 + 4;
    if (k > 8) k = 8;
    Jump_Play(g_iSndJumps[SND_SALTO_NULO1 + (k - 4)]);
}

void Jump_LandingCrowd(float mark, int base) {
    // Whole metres above the base, with the fraction dropped. A triple jump of 12.7 with base 10
    // gives 2 and takes the `m < 3` sound; 7 or more keeps the default.
    const int m = static_cast<int>(mark) - base;
    int sound = SND_SALTO_030302;
    if (m < 1)
        sound = SND_SALTO_030301;
    else if (m < 2)
        sound = SND_SALTO_030403;
    else if (m < 3)
        sound = SND_SALTO_030401;
    else if (m < 4)
        sound = SND_SALTO_030402;
    else if (m < 5)
        sound = SND_SALTO_030404;
    else if (m < 7)
        sound = SND_SALTO_030303;
    Jump_Play(g_iSndJumps[sound]);
}

void Jump_LiveMark(float x, float board) {
    // World units are centimetres: x = 2500 with the board at 2000 prints 5.00m.
    FieldEvent_Print(FieldEvent_MarkLine(g_iIntento), sizeof g_szIntento1, "%.2fm", (x - board) * 0.01f);
}

// Records the no-jump as a zero mark and has the judge give the foul signal.
void Jump_Foul() {
    FieldEvent_MarkFoul(g_iIntento);
    g_bFalta = 1;
    FieldEvent_SetMark(g_iIntento, 0.0f);
    if (g_pJuez) g_pJuez->SetNumAnim(2, 3);
}

void Jump_Valid() {
    FieldEvent_SetCell(g_iIntento, true);
    if (g_pJuez) g_pJuez->SetNumAnim(3, 3);
}

// Scores the landing and returns true when it lies beyond the board: with the board at 2000, x =
// 2800 gives 8.00m. Sand, sound and crowd play for a failed jump as well.
bool Jump_Land(const JumpDef& def, float markFrom) {
    const float x = g_pAtleta->m_fPos[0], z = g_pAtleta->m_fPos[2];
    const float d = x - def.board;
    const float m = d * 0.01f;
    const bool passed = d > 0.0f && std::isfinite(d);
    FieldEvent_SetMark(g_iIntento, m);  // 0 or less: a no-jump wherever marks are read
    if (g_pArenaSalto) {
        g_pArenaSalto->SetPos(x + 50.0f, 0.0f, z);
        g_pArenaSalto->SetVisible(1);
        g_pArenaSalto->SetFrame(0.0f);
    }
    if (def.triple) Jump_Play(g_iSndArena);
    if (Jump_Stadium()) Jump_LandingCrowd(m, def.triple ? 10 : 0);
    // The landing mark appears only beyond markFrom. The long jump ties its sand sound to this,
    // while the triple jump has already played it above.
    if (x > markFrom && g_pMarcaSalto) {
        g_pMarcaSalto->SetPos(x + 50.0f, 3.0f, z);
        g_pMarcaSalto->SetVisible(1);
        if (!def.triple) Jump_Play(g_iSndArena);
    }
    FieldEvent_AngleText(g_pCampo ? g_pCampo->angleScale : 28.6478f);
    if (passed) {
        FieldEvent_Print(g_szLineaIntento, sizeof g_szLineaIntento, "%.2fm", m);
        FieldEvent_Print(FieldEvent_MarkLine(g_iIntento), sizeof g_szIntento1, "%.2fm", m);
        return true;
    }
    FieldEvent_ShowFoulBanner(true);
    if (def.triple)
        FieldEvent_Print(g_szLineaIntento, sizeof g_szLineaIntento, "%s", g_szFalta);
    else
        FieldEvent_Print(FieldEvent_MarkLine(g_iIntento), sizeof g_szIntento1, "%s", g_szFalta);
    FieldEvent_SetCell(g_iIntento, false);
    return false;
}

void Jump_HideSprite(CBitmap3D* s) {
    // Frame 17 is the last of the eighteen, so the sprite goes once its animation has run past it.
    if (s && s->GetFrame() > 17.0f) s->SetVisible(0);
}

bool Jump_EndOfMotion() {
    // In the tutorial the results are not stepped at all, and the motion is never reported as
    // ended.
    if (g_bTutorial) return false;
    return FieldEvent_ResultsStep() != -1;
}

// The attempt ends when the win/lose camera has finished or the player presses on. The record
// check comes first, because it decides whether the viewer opens with the recorded frames.
bool Jump_AttemptOver(bool winLose, const void* frames, const char* text) {
    const bool over = winLose && g_iCamaraAnimFinal == 0;
    if (!over && !FieldEvent_GoOnPressed()) return false;
    FieldEvent_RecordCheck(frames);
    if (g_bRepeRecord) {
        FieldEvent_EnterViewer();
        FieldEvent_ShowRecordText(text);
        FieldEvent_ShowFoulBanner(false);
    }
    return true;
}

// Runs one shared tick; false means the event has left, and nothing after that point runs. The
// callbacks supply the event's own parts, while `ended` and `final` name the two states in which
// attemptOver is asked.
bool Jump_Tick(const JumpTick& t, void (*viewerLeft)()) {
    enum { SALIDA = 3, ACELERA = 4, CARRERA = 5, ZONA = 6, BATIDA = 7 };
    CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
    if (g_iFigurantesPrueba) BackgroundRunners_Update();
    if (g_bEnJuego) {
        Jump_RunUpSound(g_iEstadoSalto < BATIDA);
        t.step();
        if (g_iEstadoSalto >= SALIDA) FieldEvent_TurnNeedle();
        g_pAtleta->Advance(0.0f);
        // Asked before recording, so a tick on which the event leaves isn't stored.
        if ((g_iEstadoSalto == t.ended || g_iEstadoSalto == t.final) && !t.attemptOver()) return false;
        if (g_bGrabando) {
            t.record(g_iCuadroRepe);
            FieldEvent_NextRecordFrame();
        }
    } else {
        t.apply(g_iCuadroRepe);
        const FieldViewerResult r = FieldEvent_ViewerControls();
        Jump_ViewerCamera(r == VIEWER_CAMARA);
        if (r == VIEWER_SALIR) {
            if (FieldEvent_LeaveViewer()) return false;
            // State and replay position are reset before the callback, so the event can build its
            // new start on top of them.
            g_iEstadoSalto = 0;
            g_iCuadroRepe = 0;
            viewerLeft();
        }
        // Repeated because the applied frame or the viewer controls may have changed the camera
        // since the first update.
        CameraDirector_Update(&g_Camara, g_iModoCamara1, g_pAtleta);
    }
    if (g_pRadar) g_pRadar->SetPosition(g_pAtleta->m_fPos[0], g_pAtleta->m_fPos[1] + 8.0f, g_pAtleta->m_fPos[2]);
    // Read after the step, so the decay follows the state this tick ended in. In the zone, power
    // fades only while g_bOcultarRadar is set.
    const int s = g_iEstadoSalto;
    if (g_bEnJuego && (s == SALIDA || s == ACELERA || s == CARRERA || (s == ZONA && g_bOcultarRadar)))
        FieldEvent_PowerDecay();
    return true;
}

// A missing sprite is stored as hidden with zeros. Height isn't recorded; Jump_ApplySprite keeps
// the one the sprite already has.
SpriteFrame Jump_SpriteFrame(const CBitmap3D* s) {
    SpriteFrame f{0, 0, 0.0f, 0.0f};
    if (!s) return f;
    f.visible = s->IsVisible() ? 1 : 0;
    f.frame = static_cast<int16_t>(s->GetFrame());
    f.x = s->m_fPos[0];
    f.z = s->m_fPos[2];
    return f;
}

void Jump_ApplySprite(CBitmap3D* s, const SpriteFrame& f) {
    if (!s) return;
    s->SetVisible(f.visible ? 1 : 0);
    s->SetFrame(static_cast<float>(f.frame));
    s->SetPos(f.x, s->m_fPos[1], f.z);
}

// Checks a sprite record before it is used. The zeros written for a missing sprite pass, while a
// position that isn't finite doesn't.
bool Jump_SpriteFrameValid(const SpriteFrame& f) {
    return (f.visible == 0 || f.visible == 1) && f.frame >= 0 && f.frame < 64 && std::isfinite(f.x) &&
           std::isfinite(f.z);
}
