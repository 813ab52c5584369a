#pragma once
// The discus (event 11): InitDisco builds the venue, the circle and cage,
// the athlete with the discus in the hand, the flying discus, the official,
// HUD, sounds and tuning; Loopdisco plays three attempts (swings, the
// wind-up with the power meter, the turn in which the angle is set and the
// discus let go, the flight with two bounces and the settling, the
// measurement) and the replay viewer; Enddisco frees what the Init built.
// In tutorial mode the computer throws once, under the captions.
#include <cstddef>
#include <cstdint>

class CAnimLib;
class CComplex2;
class CQ7Pack;

// One recorded tick (60 bytes, little-endian, as stored in replay files).
struct DiscoFrame {
    int32_t anim;        // athlete animation
    float frame;         // athlete frame
    float x, z;          // athlete position
    int32_t state;
    int32_t camMode;
    float pose[6];       // the shown discus: x, y, z, rotation x, y, z
    float modelFrame;
    int32_t modelAnim;
    int32_t which;       // 0 in the hand, 1 flying
};
static_assert(sizeof(DiscoFrame) == 60, "a discus replay frame is 60 bytes");
static_assert(offsetof(DiscoFrame, state) == 16 && offsetof(DiscoFrame, pose) == 24 &&
                  offsetof(DiscoFrame, modelFrame) == 48 && offsetof(DiscoFrame, which) == 56,
              "discus replay frame layout");

constexpr int kDiscoFrames = 5000;

extern CQ7Pack* g_pPackDisco;
extern int g_iEstadoDisco;  // 0 start, 2 swings, 3 power, 4 turn and release, 5 flight, 6 measuring, 7 win/lose
extern CComplex2* g_pDiscoMano;
extern CComplex2* g_pDisco;
extern CComplex2* g_pFigurantes;
extern float g_fCuadroSuelta;  // the frame at which the discus leaves the hand by itself
extern int g_iFaseVuelo;       // 0 first arc, 1 and 2 after each bounce, 3 settling
extern float g_fArcoX, g_fArcoY, g_fArcoZ;
extern float g_fHolgura;
extern int g_bAsientaCero;
extern float g_fSentidoGiro;
extern DiscoFrame g_aCuadrosDisco[kDiscoFrames];

bool InitDisco();
bool Loopdisco();
void Enddisco();
bool disco_LoadIni();
void disco_Inicializa();
void disco_Angulo();
void disco_Vuelo();
void disco_PasoVuelo(float d);
void disco_Jaula();

void disco_GrabaCuadro(int i);
void disco_AplicaCuadro(int i);
bool disco_CompruebaCuadro(void* frame);

// The sector: a release heading within 60-120 degrees (its bounds
// included) is valid; the player's release takes the bounds in double
// precision, the release at the throw's own frame in single precision.
bool Discus_ValidHeading(float heading, bool forced);
// A foul beyond 450 units heading outside 70-130 degrees hits the cage.
bool Discus_HitsCage(bool foul, float distance, float heading);
// The computer's launch angle, kept within 0 and the throws' cap.
float Discus_CpuAngle(float target);
// The settling direction after the second bounce by the tilt r: +1 or -1,
// and whether it settles at 0 / 2 pi (true) or at pi.
float Discus_SettleDirection(float tilt, bool* toZero);
