#pragma once
// The long jump (event 5) and the triple jump (event 6). InitSaltoL and
// InitTripSaltoL build the venue, the runway board, the judge, the zone
// strip, the landing mark and splash (and the triple's footprints), the
// athlete, HUD, sounds and tuning; their Loops play three attempts (the
// standing start, the run-up with the power meter, the angle in the zone
// before the board, the take-off and its foul test, the flight stretched by
// power and angle, the landing and the mark) and the replay viewer. In
// tutorial mode the computer performs one triple jump under the captions.
#include <cstddef>
#include <cstdint>

#include "game/events/field/JumpCommon.h"

// One recorded tick of the long jump (36 bytes, little-endian).
struct SaltoLFrame {
    int16_t anim;
    int16_t frame;
    float x, z;
    SpriteFrame splash;
    int16_t markVisible;
    int16_t reserved;
    float markX, markZ;
};
static_assert(sizeof(SaltoLFrame) == 36, "a long jump replay frame is 36 bytes");
static_assert(offsetof(SaltoLFrame, splash) == 12 && offsetof(SaltoLFrame, markVisible) == 24 &&
                  offsetof(SaltoLFrame, markX) == 28,
              "long jump replay frame layout");

// One recorded tick of the triple jump (60 bytes, little-endian).
struct TripSaltoLFrame {
    int16_t anim;
    int16_t frame;
    float x, z;
    SpriteFrame splash;
    SpriteFrame print1;
    SpriteFrame print2;
    int16_t markVisible;
    int16_t reserved;
    float markX, markZ;
};
static_assert(sizeof(TripSaltoLFrame) == 60, "a triple jump replay frame is 60 bytes");
static_assert(offsetof(TripSaltoLFrame, print1) == 24 && offsetof(TripSaltoLFrame, print2) == 36 &&
                  offsetof(TripSaltoLFrame, markVisible) == 48 && offsetof(TripSaltoLFrame, markX) == 52,
              "triple jump replay frame layout");

constexpr int kSaltoFrames = 1800;

extern SaltoLFrame g_aCuadrosSaltoL[kSaltoFrames];
extern TripSaltoLFrame g_aCuadrosTripSaltoL[kSaltoFrames];
extern float g_fFactorSalto;            // long jump: K
extern float g_fFactorHop, g_fFactorStep, g_fFactorJump;  // triple jump
extern int g_bBloqueoAngulo;            // triple: the angle is locked

bool InitSaltoL();
bool LoopSaltoL();
int EndSaltoL();
bool SaltoL_LoadIni();
void SaltoL_Inicializa();
void SaltoL_Caida();
void SaltoL_GrabaCuadro(int i);
void SaltoL_AplicaCuadro(int i);
bool SaltoL_CompruebaCuadro(void* frame);

bool InitTripSaltoL();
bool LoopTripSaltoL();
int EndTripSaltoL();
bool TripSaltoL_LoadIni();
void TripSaltoL_Inicializa();
void TripSaltoL_Caida();
void TripSaltoL_Huella(int which);
void TripSaltoL_GrabaCuadro(int i);
void TripSaltoL_AplicaCuadro(int i);
bool TripSaltoL_CompruebaCuadro(void* frame);
