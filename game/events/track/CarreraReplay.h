#pragma once
// The races' replay frames (one per tick from the first runner leaving the
// blocks), their files "rep\rep%05d.sav" and the replay viewer.
#include <cstddef>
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
// Writes the runners' poses (and the race's own part) into `frame`.
void Carrera_CapturaCuadro(uint8_t* frame);
// FNV-1a of a frame's bytes at the running race's frame size.
uint32_t Carrera_SumaCuadro(const uint8_t* frame);
// Poses every runner (and the race's own part) from frame iCuadroRepe:
// an animation outside the library keeps the current one, a value that is
// not finite keeps the last one.
void Carrera_PoneCuadro();

// Writes the race (g_iCntFrame frames) to the first free replay file.
bool CarreraReplay_Escribe();
// A race's check of the frames of a replay file (count >= 1 of its size).
using CuadrosValidos = bool (*)(const uint8_t* frames, int count);
// A replay file's bytes: a header of 1-`capacity` frames at a venue 0-14,
// exactly the arcade state and that many frames of frameSize bytes, which
// `valid` (null: any frames) accepts.
bool CarreraReplay_Comprueba(const uint8_t* file, size_t size, int capacity, int frameSize, CuadrosValidos valid);
// Replay n into `frames` when CarreraReplay_Comprueba and Replay_Load take
// it (the event `event`); else false and nothing changed.
bool CarreraReplay_Carga(int n, uint8_t* frames, int capacity, int frameSize, int event, CuadrosValidos valid);

// Reads replay n of the running race into the buffer (CarreraReplay_Carga
// with `valid` and frames of frameSize bytes, 0: the race's): false,
// nothing changed, for a file it refuses. Sets g_iCntFrame,
// iCuadroRepe := 0 and g_estadio.
bool CarreraReplay_Lee(int n, CuadrosValidos valid = nullptr, int frameSize = 0);

// The viewer: its pictures from the event archive, built hidden or shown.
void Carrera_CreaVisor();
// One tick of the viewer: cursor, buttons, frame advance; false when the
// player left it (RetornaPrueba was called).
bool Carrera_Visor();
// The world-record replay right after the race.
void Carrera_RepeRecord();
