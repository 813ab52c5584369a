#pragma once
// The pieces weightlifting and clay-pigeon shooting both build: the attempt
// board, the attempts window, the timing controller, the replay bar and the
// three attempt pictures, with the steps they share.
#include "game/framework/replays/Moviola.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/AttemptBoard.h"
#include "game/framework/services/hud/AttemptsWindow.h"

class CBitmap2D;

struct PiezasTurno {
    CAttemptBoard tablero;
    CAttemptsWindow ventana;
    CRadarControl radar;
    CMoviola moviola;
    CBitmap2D* apIntento[3] = {};
    int timerIntento = 0;  // ticks left for the attempt picture
};

// "1intento.bmp"-"3intento.bmp" of "language.dat" centred at (320, 100),
// hidden.
void Turno_CargaIntentos(PiezasTurno& p);
// Picture n (0-2) for 150 ticks, the others hidden; the timer's tick.
void Turno_MuestraIntento(PiezasTurno& p, int n);
void Turno_TimerIntento(PiezasTurno& p);
// The timing controller in mode 2 (CONTROL 0, sweep) or 1 (keys); nothing
// places player two's radar, so it stays hidden.
void Turno_CreaControl(PiezasTurno& p);
// Player one's command bits of this tick.
int Turno_Bits(const PiezasTurno& p);
// The attempts window's tick: true while it stays open (no new left click
// and no command bit 4); closing hides it.
bool Turno_Ventana(PiezasTurno& p, int attempt);
// Board and its cells shown or hidden.
void Turno_MuestraTablero(PiezasTurno& p, bool visible);
// The replay bar's button on a replay of `count` frames: 0 and 1 step back
// and stop, 7 stops, 2 plays, 3 and 4 step on; with buttons 2-6 or none a
// playing replay advances and wraps. True for button 6 (leave the bar).
bool Turno_Moviola(int button, int* index, int* playing, int count);
// Sounds by file name from "sonidos\varios.dat" (a missing one is logged)
// and their release.
void Turno_CargaSonidos(const char* init, const char* const* names, int* handles, int count);
void Turno_LiberaSonidos(int* handles, int count);
// One tick of the pause state: in the tutorial the caption's pause ends
// after 3 s (the saved state returns, g_bPausa cleared); outside it the
// pause key, while the saved state is `playState`, ends it.
void Turno_Pausado(int* state, int* saved, int* pauseMs, int playState, int pauseState);
// The state that starts the closing animation: false (RetornaPrueba done)
// when there is none (`anim` 0) or in a replay, split-screen or network
// game; else the animation (`anim` - 1 of the winner's or the loser's, from
// `distance`, ending on `last`), the gauges' radars and the board hidden.
class CAnimLib;
class CComplex2;
bool Turno_AnimFinal(PiezasTurno& p, int anim, CAnimLib* lib, CComplex2* athlete, float distance, int last);
// The closing animation's tick: false (RetornaPrueba done) once it is over
// or a go-on press cuts it.
bool Turno_AnimFinalCamara(CComplex2* athlete);
// Everything freed for the End (the 2D list deletes the pictures).
void Turno_Libera(PiezasTurno& p);
