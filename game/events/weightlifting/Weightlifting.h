#pragma once
// Weightlifting (event 27): three attempts of a chosen weight, lifted by
// timed presses with a phase command at each of the lift's pauses and a
// hold at the top before the lift clock runs out. The event's state is
// g_Halte (SwimWeightsTargetsGlobals.h). This header also holds the
// turn-based helpers clay-pigeon shooting uses in the same form.

bool Inithalterofilia();
bool Loophalterofilia();
void Endhalterofilia();

// Tuning of "basicos.ini": false (logged) when TIEMPO_ALZADA (1-100000
// ticks) or TIEMPO_PRUEBA (1-3600 s) is missing or out of range.
class CQ7Pack;
bool halterofilia_LoadIni(CQ7Pack* archive);
void halterofilia_Reset();
void halterofilia_Inicializa();
// One tick of the lift: the attempt picture's timer, then the lift step.
void halterofilia_Alzada();
void halterofilia_Demo();
bool halterofilia_NuevoRecord();
void halterofilia_FinIntento();
bool halterofilia_Ventana();
void halterofilia_MuestraIntento(int n);
void halterofilia_TimerIntento();
void halterofilia_GrabaFrame();
void halterofilia_Moviola(int button);
void halterofilia_ReplayFrame();

// --- the lift's rules, without models -----------------------------------------

// The weight range of the running sex: 200-300 kg men, 100-200 kg women;
// from the second attempt the lowest is the previous attempt's weight.
int halterofilia_PesoMinimo(int attempt);
int halterofilia_PesoMaximo();
// One tick of the weight choice: a motion v of more than 50 either way
// moves the weight 1 kg up (v > 0) or down, within the range.
int halterofilia_CambiaPeso(int weight, int v, int lowest, int highest);
// Power after a good press: 1.7 g - 0.7 g k + power, at most 1, with
// k = (weight - base) / 100 in whole numbers (base 200 men, 100 women).
float halterofilia_Impulso(int weight, float gain, float power);
// One tick of the lift step (2) with the controller's command bits of the
// current competitor, the gain of a good press and the power lost a tick.
// The attempt fouls once the lift clock g_fCrono reaches the time limit.
void halterofilia_PasoAlzada(int bits, float gain, float decay);
// The frame drawn for the tick: frame minus 0-3 frames of jitter while the
// bar is held at a phase end, on both models.
void halterofilia_Dibuja();

// --- turn-based helpers (weightlifting and clay-pigeon shooting) --------------

// Escape (a new press of key code 1) or an aborted match ends the event
// through RetornaPrueba: true when it did. Before the final result stands
// it leaves without booking (g_bSalirPrueba); a network game sends message
// 30 once and passes the arrival barrier.
bool halterofilia_Salir(bool resultStands);
// A new press of key code 11 saves the state and enters the pause state,
// or in the pause state puts the saved state back; true when it acted.
bool halterofilia_Pausa(int* state, int* saved, int pauseState);
// The network start: the menus' handler (which sets g_iJugadorActual to the
// local slot), the received marks reset, the host's game block, the arrival
// barrier; the local slot's place 0 and g_pJugadores[0] its country's first
// athlete. False when the match cannot go on.
bool halterofilia_PreparaRed();
// The record the local player's marks go to: the local slot in a network
// game, else 0 (player two's split-screen turn is merged by the results).
int halterofilia_Slot();
// The closing animation: 0 none (outside a competition), 1 the winner's,
// 2 or 3 at random for the last of g_iNumJugadores, else 0.
int halterofilia_AnimFinal();
// A new press of the left mouse button.
bool halterofilia_ClickIzquierdo();
