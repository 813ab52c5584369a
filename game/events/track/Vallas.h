#pragma once
// The hurdle races, events 3 (110 m hurdles, run over 100 m by women) and 4
// (400 m hurdles): Initvallas (declared in launcher/EventEntries.h) builds
// the race over the shared race and g_Vallas, Loopvallas runs it alone, on a
// split screen or from a replay, Endvallas frees it. Every slot runs the
// hurdles of its row: 8 - lane in event 3, lane - 1 in event 4.
#include "game/events/track/TrackGlobals.h"

bool Loopvallas();
// The network frames of the host and of a client.
bool Loopvallas_server();
bool Loopvallas_cliente();
void Endvallas();
// The tuning and the computer runners' draw; false refuses the race.
bool vallas_LoadIni();
// The restart after a false start: hurdles and false-start counts kept.
void vallas_Reinicia();

// Course geometry.
constexpr float kVallasX0Hombres = -7326.546875f;  // event 3, men: 914 h + this
constexpr float kVallasX0Mujeres = -6390.875f;     // event 3, women: 850 h + this
constexpr int aiPasosValla400[8] = {180, 320, 460, 600, 740, 880, 1020, 1160};
// x of hurdle h (event 3) for the running sex.
float vallas_X(int h);
// x from which the jump keys do nothing (event 3).
float vallas_UltimaX();
// The hurdle row slot i jumps.
int vallas_Fila(int i);
// Places the model in apValla[h][k] on the 400 m hurdles' course.
void vallas_ColocaValla400(int h, int k);
// afNormal* from the hurdles' headings (event 4).
void vallas_PlanosVallas();

// Take-off windows: 0 no hurdle close ahead, 1 a blocked band, 2 the
// take-off band. The out parameters are written only with result 1.
int vallas_VentanaSalto110(int i, int* hurdle, float* x);
int vallas_VentanaSalto400(int i, int* hurdle, float* x);
// A human runner on a standing hurdle (knocked ones are skipped); event 3
// also switches the jump keys off past the last hurdle.
int vallas_ChoqueValla110(int i, int* hurdle);
int vallas_ChoqueValla400(int i, int* hurdle);
// Per tick: each slot's next hurdle in event 4.
void vallas_SiguienteValla();
// One tick of player one's (two's) speed and jump input.
void vallas_EntradaP1();
void vallas_EntradaP2();
void vallas_BarrasVelocidad();
// Knocks hurdle h of row k over.
void vallas_Derriba(int h, int k);
// A runner in state 8 (take-off, collision, input) and in the hurdles' own
// states 14, 15 and 16.
void vallas_Corriendo(int i);
void vallas_OtroEstado(int i);
// Knocked hurdles stop once they lie flat.
void vallas_Caidas();
