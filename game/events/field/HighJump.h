#pragma once
// The high jump (event 7): Initaltura builds the venue, the athlete with
// its two jumps, the bar, supports and mats, the HUD and the sounds;
// Loopaltura plays three attempts (the bar height chosen before each, the
// run-up, the power on the timing gauge, the take-off, the arch over the
// bar with the knock test, the landing) and the replay viewer; Endaltura
// frees what the Init built.
#include <cstddef>
#include <cstdint>

#include "game/events/field/HeightEvent.h"

class CComplex2;
class CQ7Pack;

// One recorded tick (36 bytes, little-endian). The position is stored x, z, y.
struct AlturaFrame {
    int16_t anim;
    int16_t frame;
    float x, z, y;
    int32_t state;
    int32_t camMode;
    float barY;
    float matFrame;
    int32_t matShown;  // 1 the animated mat, 0 the static one
};
static_assert(sizeof(AlturaFrame) == 36, "a high jump replay frame is 36 bytes");
static_assert(offsetof(AlturaFrame, state) == 16 && offsetof(AlturaFrame, barY) == 24 &&
                  offsetof(AlturaFrame, matShown) == 32,
              "high jump replay frame layout");

constexpr int kAlturaReplayFrames = 2500;

extern CQ7Pack* g_pPackAltura;
extern int g_iEstadoAltura;  // 0 start, 2 selection and run-up, 3-4 power, 6 flight and landing, 7 over
extern HeightState g_Altura;
extern CComplex2* g_pListonAltura;
extern CComplex2* g_pSoporteAltura;
extern CComplex2* g_pColchon;     // the static mat (until the landing)
extern CComplex2* g_pColchonAni;  // the animated mat (from the landing)
extern AlturaFrame g_aReplayAltura[kAlturaReplayFrames];

bool Initaltura();
bool Loopaltura();
void Endaltura();
bool altura_LoadIni();
void altura_Inicializa();
void altura_CaeListon();
int altura_TocaListon();
// The attempt's bar height (g_afBarHeights[g_iIntento - 1]) and the bar,
// supports and mark line at it.
float altura_Altura();
void altura_PonListon(float height);

void altura_GrabaCuadro(int i);
void altura_AplicaCuadro(int i);
bool altura_CompruebaCuadro(void* frame);
