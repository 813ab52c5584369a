#pragma once
// The races' replay frames (one per tick from the first runner leaving the
// blocks), their files "rep\rep%05d.sav" and the replay viewer.
#include <cstdint>

#include "game/events/track/TrackGlobals.h"

// A sprint frame; the other races append their own part after it.
struct CuadroCarrera {
    int16_t aiAnim[kMaxCorredores];
    int16_t aiCuadro[kMaxCorredores];  // frame, rounded up
    float afX[kMaxCorredores];
    float afZ[kMaxCorredores];
    float afRumbo[kMaxCorredores];
};
static_assert(sizeof(CuadroCarrera) == 128, "a sprint replay frame is 128 bytes");

// A hurdle race's frame: the runners, then per hurdle h and row k the
// knocked model's frame (0 while standing) and its knocked flag.
struct CuadroVallas {
    CuadroCarrera corredores;
    int16_t aiCuadroValla[kVallas][kFilasVallas];
    int16_t aiCaida[kVallas][kFilasVallas];
};
static_assert(sizeof(CuadroVallas) == 448, "a hurdle replay frame is 448 bytes");

// The largest frame of any race (the swimming races'); the buffer holds 5000 of them.
constexpr int kMaxTamCuadro = 1408;

// Frame n (0-4999) of the buffer at the running race's frame size.
uint8_t* Carrera_Cuadro(int n);

// Records frame iCuadroRepe, then advances it while below 4999.
void Carrera_GrabaCuadro();
// Poses every runner (and the race's own part) from frame iCuadroRepe:
// an animation outside the library keeps the current one, a value that is
// not finite keeps the last one.
void Carrera_PoneCuadro();

// Writes the race (g_iCntFrame frames) to the first free replay file.
bool CarreraReplay_Escribe();
// Reads replay n into the buffer: false (nothing changed) for a file that is
// missing, short, of another event or with a frame count outside 1-5000.
// Sets g_iCntFrame, iCuadroRepe := 0 and g_estadio.
bool CarreraReplay_Lee(int n);

// The viewer: its pictures from the event archive, built hidden or shown.
void Carrera_CreaVisor();
// One tick of the viewer: cursor, buttons, frame advance; false when the
// player left it (RetornaPrueba was called).
bool Carrera_Visor();
// The world-record replay right after the race.
void Carrera_RepeRecord();
