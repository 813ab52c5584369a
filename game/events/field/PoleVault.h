#pragma once
// The pole vault (event 8): Initpertiga builds the venue, the athlete with
// its three runs and four poles, the bar, supports and mats, the HUD and the
// sounds; Looppertiga plays three attempts (the bar height chosen before
// each, the run-up with the pole, the power on the timing gauge, the take-off
// that decides whether the athlete reaches the bar, the plant, the swing
// that needs the angle key, the flight with the knock test, the landing) and
// the replay viewer; Endpertiga frees what the Init built.
#include <cstddef>
#include <cstdint>

#include "game/events/field/HighJump.h"

class CComplex2;
class CQ7Pack;

// One recorded tick (60 bytes, little-endian). The position is stored x, y, z.
struct PertigaFrame {
    int16_t anim;
    int16_t frame;
    float x, y, z;
    float rotX;
    int32_t state;
    int32_t camMode;
    float barY;
    int32_t pole;  // 0 carried, 1 failed run, 2 planted, 3 planted after a failed run
    int16_t poleAnim;
    int16_t poleFrame;
    float poleX, poleY, poleZ;
    float matFrame;
    int32_t mat;   // 0 "colchon.o3d" shown, 1 "colchon2.o3d"
};
static_assert(sizeof(PertigaFrame) == 60, "a pole vault replay frame is 60 bytes");
static_assert(offsetof(PertigaFrame, state) == 20 && offsetof(PertigaFrame, pole) == 32 &&
                  offsetof(PertigaFrame, poleAnim) == 36 && offsetof(PertigaFrame, poleX) == 40 &&
                  offsetof(PertigaFrame, matFrame) == 52 && offsetof(PertigaFrame, mat) == 56,
              "pole vault replay frame layout");

constexpr int kPertigaReplayFrames = 3500;
constexpr int kPertigas = 4;

extern CQ7Pack* g_pPackPertiga;
extern int g_iEstadoPertiga;  // 0 start, 2 selection and run-up, 3-4 power to the plant, 5 swing, 6 flight, 7 over, 9 failed run
extern HeightState g_Pertiga;
extern CComplex2* g_apPertigas[kPertigas];  // carried, failed run, planted, planted after a failed run
extern CComplex2* g_pPertigaActual;
extern CComplex2* g_pListonP;
extern CComplex2* g_pSoporteP;
extern CComplex2* g_pColchon1;
extern CComplex2* g_pColchon2;
extern int g_bAnguloUsado;   // the angle key was used in this attempt
extern int g_bGiroAcabado;   // the rotation is over
extern int g_iFinPertiga;    // the vault's end frame (474 the computer's, else 500)
extern PertigaFrame g_aReplayPertiga[kPertigaReplayFrames];

bool Initpertiga();
bool Looppertiga();
void Endpertiga();
bool pertiga_LoadIni();
void pertiga_Inicializa();
void pertiga_CaeListon();
int pertiga_TocaListon();
// Makes `pole` the current pole at the athlete's place, from the old
// pole's frame; the old one hidden.
void pertiga_CambiaPertiga(CComplex2* pole);
void pertiga_PonListon(float height);

void pertiga_GrabaCuadro(int i);
void pertiga_AplicaCuadro(int i);
bool pertiga_CompruebaCuadro(void* frame);
