#pragma once
// The eight swimming races (events 19-26) on the race machinery of the
// track races (g_Carrera: slots, start procedure state, arrivals, HUD,
// closing and replay viewer): set-up and teardown, the swimmers' phases,
// speeds, breathing, turns and touches, the water effects and the
// 1408-byte replay frames. The swimming's own state is g_Natacion.
#include <cstddef>
#include <cstdint>

#include "game/events/track/TrackGlobals.h"

class CBitmap2D;
class CBitmap3D;

// The animation library's order (the animation number is the position).
enum AnimNatacion {
    NAT_ESTATICO = 0,
    NAT_NADO = 1,
    NAT_PREP = 2,
    NAT_VUELTA = 3,
    NAT_LLEGADA = 4,
    NAT_SALIDA = 5,
    NAT_ANDA = 11,
    kNatAnimaciones = 12,
};

enum EstiloNatacion { ESTILO_LIBRE, ESTILO_ESPALDA, ESTILO_BRAZA, ESTILO_MARIPOSA };

// Swimmer phases beyond the shared ones: 14 the false starter's recall.
constexpr int NADADOR_RETIRADA = 14;

constexpr float kMuroLejano = -3695.788f;  // the 50 m finish, the 100 m turn
constexpr float kMuroSalida = 1290.0f;     // the blocks' wall, the 100 m finish
constexpr float kRumboIda = 4.712389f;     // toward smaller x
constexpr float kRumboVuelta = 1.5707964f; // back toward larger x

// The water effects of each swimmer, in replay-frame order.
enum EfectoAgua { EF_ENTRADA, EF_ESTELA, EF_ESPUMA, EF_VUELTA, EF_LLEGADA, kEfectos };

// A race's numbers (all frames of the race's own animations).
struct ConstantesNatacion {
    float fLlegada;   // distance from the wall where the finish begins
    float fVuelta;    // distance from the far wall where the turn begins
    float fToque;     // finish frame of the touch
    float fListo;     // start frame where the swimmer holds for the gun
    float fFinSalto;  // start frame where the swimming begins
    float fEntrada;   // start frame of the entry into the water
    float fSonido;    // stroke frame of the stroke sound (breaststroke, butterfly)
    float fTaco;      // start frame where the swimmer stands on the block
};
// The row of event 19-26 (another event gets the freestyle's).
ConstantesNatacion Natacion_Constantes(int event);
int Natacion_Estilo(int event);
bool Natacion_Cien(int event);
// The race's definition for the shared machinery, or null outside 19-26.
const CarreraDef* Natacion_Def(int event);

// One replay frame as stored (little-endian, 1408 bytes).
struct CuadroNatacion {
    int16_t aiAnim[kMaxCorredores];
    int16_t aiCuadro[kMaxCorredores];
    float afX[kMaxCorredores];
    float afZ[kMaxCorredores];
    float afRumbo[kMaxCorredores];
    float aafCuadroEf[kEfectos][kMaxCorredores];
    int32_t aaiVisibleEf[kEfectos][kMaxCorredores];
    float aafPosEf[kEfectos][kMaxCorredores][3];
    float aafAngEf[kEfectos][kMaxCorredores][3];
};
static_assert(sizeof(CuadroNatacion) == 1408, "a swimming replay frame is 1408 bytes");
static_assert(offsetof(CuadroNatacion, aiCuadro) == 16 && offsetof(CuadroNatacion, afX) == 32, "frame layout");
static_assert(offsetof(CuadroNatacion, afZ) == 64 && offsetof(CuadroNatacion, afRumbo) == 96, "frame layout");
static_assert(offsetof(CuadroNatacion, aafCuadroEf) == 128 && offsetof(CuadroNatacion, aaiVisibleEf) == 288,
              "frame layout");
static_assert(offsetof(CuadroNatacion, aafPosEf) == 448 && offsetof(CuadroNatacion, aafAngEf) == 928, "frame layout");

struct EstadoNatacion {
    int iEstilo = ESTILO_LIBRE;
    bool bCien = false;  // two lengths with a turn
    ConstantesNatacion k{};
    int abVuelta[kMaxCorredores] = {};     // turned
    int abSalpicado[kMaxCorredores] = {};  // the entry splash is done
    CBitmap3D* apEfecto[kMaxCorredores][kEfectos] = {};
    int aiSndChapuzon[kMaxCorredores] = {};
    int aiSndBrazada[kMaxCorredores] = {};
    float afRespira[2] = {};            // ms since the last breath, players one and two
    bool abRespiraDebida[2] = {};
    CBitmap2D* apRespira[2] = {};
    bool bRetiroDisparo = false;        // the recall's second shot was fired
};
extern EstadoNatacion g_Natacion;

// The rules as pure functions (the race and its tests share them).
// A mark crossed going toward larger distances: d0 < mark <= d1.
inline bool Natacion_Cruza(float d0, float mark, float d1) { return d0 < mark && mark <= d1; }
// Distance used by the turn and finish tests on the swimmer's length.
inline float Natacion_Distancia(float x, bool vuelta) { return vuelta ? kMuroSalida - x : kMuroLejano - x; }
// The stride factor (x and z) of a swimmer: 1 while it turns or finishes,
// 0.6 for a human whose breath is 4000 ms overdue, else speed + 0.6.
float Natacion_Zancada(float speed, int anim, bool ahogado);
// The breath counter of a human after a tick: true when the breath is due.
bool Natacion_RespiraDebida(float ms);
// A time mark in tenths of a millisecond from the clock's split.
float Natacion_Marca(int min, int seg, int cent, int diezmil);
// The slots in presentation order for n swimmers (1-8).
const int* Natacion_Orden(int n);

bool natacion_LoadIni();
void natacion_Mueve();
void natacion_MueveNadador(int slot);
// Every swimmer stands on the blocks.
void natacion_TodosEnTacos();
// Over the network: this machine's swimmers move, the others take their
// queued states.
void natacion_MueveRed();
void natacion_Brazada();
void natacion_Efectos();
void natacion_PonFrame(int slot, float frame);
void natacion_Reinicia();
// The presentation's end: every swimmer waits behind the block (2000 +
// rand() % 1000 ms), but the backstroke swimmers go 140 into the water at
// once (no wait, no draw).
void natacion_Espera();
bool natacion_GrabaReplay();
// Replay n into the frame buffer: false (nothing changed) unless the file
// is whole, of this event, at a venue 0-14, 1-5000 frames of 1408 bytes
// with finite values.
bool natacion_LeeReplay(int n);
// Replay frames (count n) whose floats are all finite.
bool Natacion_CuadrosValidos(const uint8_t* frames, int n);
// The start phases and the race of slot i for one tick; false when the
// race ended (a second false start).
bool natacion_Paso(int i);
// The water effects' part of a replay frame (bytes 128 on).
void natacion_GrabaEfectos(uint8_t* frame);
void natacion_PoneEfectos(const uint8_t* frame);

// The replay bar's play flag, kept from one swimming replay to the next
// (a replay opens paused until it is set); leaving a world-record replay
// clears it.
extern bool g_bReproduceNatacion;
// The replay bar just built takes the play flag ("Pause.bmp" shown while
// paused).
void natacion_PonReproduccion();

bool Loopnatacion();
// The network race's frames (the shared network frame with the swimming's
// steps).
bool Loopnatacion_server();
bool Loopnatacion_cliente();
void Endnatacion();
