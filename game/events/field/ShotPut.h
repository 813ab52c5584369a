#pragma once
// The shot put (event 9): InitPeso builds the venue, the circle, the
// athlete with the carried shot (its own moves, matching the athlete's),
// the flying shot, the official, extras, HUD, sounds and tuning; Looplpeso
// plays three attempts (the stance, the glide with the power meter, the put
// at the arm's frame 31 with the angle set before it, the flight with four
// contacts, the measurement) and the replay viewer; Endlpeso frees it all.
#include <cstddef>
#include <cstdint>

class CAnimLib;
class CComplex2;
class CQ7Pack;

// One recorded tick (48 bytes, little-endian, as stored in replay files).
struct PesoFrame {
    int16_t anim;        // athlete animation
    int16_t frame;       // athlete frame
    float x, z, rotY;    // athlete position and heading
    int32_t state;
    int32_t camMode;
    float pos[3];        // the shown shot
    float modelFrame;
    int32_t modelAnim;
    int32_t which;       // 1 carried, 0 flying
};
static_assert(sizeof(PesoFrame) == 48, "a shot put replay frame is 48 bytes");
static_assert(offsetof(PesoFrame, state) == 16 && offsetof(PesoFrame, pos) == 24 &&
                  offsetof(PesoFrame, modelFrame) == 36 && offsetof(PesoFrame, which) == 44,
              "shot put replay frame layout");

constexpr int kPesoFrames = 3500;

extern CQ7Pack* g_pPackPeso;
extern int g_iEstadoPeso;  // 0 start, 2 stance, 3 glide, 4 put, 5 flight, 6 measuring, 7 win/lose
extern CAnimLib* g_pPesoAnims;
extern CComplex2* g_pPesoMano;
extern CComplex2* g_pPesoVuelo;
extern CComplex2* g_pFigurantes2;
extern float g_fDirX, g_fDirZ;
extern PesoFrame g_aCuadrosPeso[kPesoFrames];

bool InitPeso();
bool Looplpeso();
void Endlpeso();
bool lpeso_LoadIni();
void lpeso_Inicializa();
void lpeso_Angulo();
void lpeso_Vuelo();
void lpeso_PasoVuelo(float d);
void lpeso_Nulo();

void lpeso_GrabaCuadro(int i);
void lpeso_AplicaCuadro(int i);
bool lpeso_CompruebaCuadro(void* frame);
