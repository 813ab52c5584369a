#pragma once
// The race machinery every track race shares, over g_Carrera: the runner
// helpers, lane placement, the start procedure with its false starts, speeds
// and movement, the finish with arrivals and photo finish, the post-race
// sequence, the keys, the HUD and the replay frames and viewer. A race's
// Init fills g_Carrera.pDef with its row of CarreraDefs.cpp; its Loop calls
// the steps below in its own order.
#include "game/events/track/TrackGlobals.h"

// Runner helpers (slot i < g_iNumJugadores; others are ignored).
void Corredor_PonAnim(int i, int n, int blend);
// Sets the frame when 0 <= f < the animation's frame count.
void Corredor_PonCuadro(int i, float f);
void Corredor_PonVelAnim(int i, float speed);
// Applies the root motion of the next m frames and gives the x and z
// reached; the runner's position and frame are put back.
void Corredor_MideAvance(int i, int m, float* x, float* z);
// Root-motion scale of slot i: x and z := the race's base + speed, y := 1.
void Corredor_Escala(int i, float speed);
// Player one's scale from his speed.
void Corredor_PasoJugador();
// afImpulso := afImpulsoBase; every speed and the clock split := 0; the
// sprints also restart the engine clock.
void Carrera_ReiniciaVelocidades();

// Who runs a slot: player one (unless the computer runs his race), player
// two in a split-screen game.
bool Carrera_EsHumano(int i);
bool Carrera_EsJugador1(int i);
bool Carrera_EsJugador2(int i);
// The lane path slot i follows.
CPath* Carrera_CalleDe(int i);

// Lane placement of the sprints (Init and restart): runner at point 0 of his
// lane, blocks (5 further in z after a restart) 88 along it, the waiting
// animation with its offsets, the assistant.
void Carrera_ColocaCorredor(int i, bool reinicio);
// The waiting animation's start frame by slot, when the animation is longer.
void Carrera_FrameEspera(int i, bool reinicio);
// Every runner to state 2 with 2000 + rand() % 1000 ms.
void Carrera_InicioEspera();

// One tick of a runner in the start procedure (states 2 to 7 and the
// recall); false when the race ended (red card).
bool Carrera_PasoSalida(int i);
// The gun countdown of player one's branch; true in the tick of the gun.
bool Carrera_CuentaDisparo();
// The false start of slot i (a computer at the all-set step or a human who
// pressed before the gun).
void Carrera_SalidaNula(int i);
// Slot i leaves the blocks with this reaction (ms), stored in his record.
void Carrera_DejaTacos(int i, float reaccion);
// The human runner of slot i reads his speed input (the race's rule).
void Carrera_Entrada(int i);
// A human runner's gauge needle turns by VEL_VELOCIMETRO.
void Carrera_GiraAguja(int i);
// Computer false starts at the all-set step.
void Carrera_NulasCpu();

// The presentation of phase 1; true when it ended this tick.
bool Carrera_Presentacion();
// Its end: runners to state 2, phase 2, texts removed, commentary.
void Carrera_FinPresentacion();
// The commentary that follows the presentation for a rand() draw: below 50
// of 100 "010101.wav", else "010102.wav".
const char* Carrera_ComentarioPresentacion(int draw);
// The next runner of the presentation (orbit camera, panel).
void Carrera_PresentaSiguiente();
// A key, click or joystick that cuts the presentation was pressed.
bool Carrera_CortaPresentacion();
// Steps of the whole field: every runner walking in (phase 3, "1.bmp"),
// every runner in his blocks (phase 4, "2.bmp", cameras, HUD); the gun's
// sound.
void Carrera_TodosAndando();
void Carrera_TodosEnTacos();
void Carrera_Pistola();

// The finish line is crossed when the distance to it goes from above 0 to
// 0 or below (a runner stopping exactly on it has arrived).
inline bool Carrera_CruzaMeta(float d0, float d1) { return d0 > 0.0f && d1 <= 0.0f; }
// Movement of every runner, finish detection, arrivals, dip and end poses.
void Carrera_MueveLocal();
// The same for slot i.
void Carrera_MueveCorredor(int i);
// Arrival of slot i at the line in this tick.
void Carrera_Llegada(int i);
// A human's arrival is commented by place in a competition played on this
// computer; a network race books arrivals without a comment.
bool Carrera_ComentaLlegada(int i);
// Slot i's rows of the results (place, name, time, reaction, lane).
void Carrera_TextosResultado(int i);
// Phases 11 and 12; false when the race ended.
bool Carrera_PasoFinal();
// The normal end once every runner has arrived: the replay of a won race,
// then RetornaPrueba.
void Carrera_Termina();
// Ends the race: RetornaPrueba, bTerminada.
void Carrera_Sale(bool abandonada);

// Clock and the players' time texts of phase 13.
void Carrera_Reloj();
// The gauges follow the human runners.
void Carrera_Agujas();
// The human runners' speed decay.
void Carrera_Decaimiento();
// The speed step of every computer runner (and of player one when the
// computer runs his race), then every runner's scale.
void Carrera_AceleraCpu();
// One tick of the phase: the presentation, the start steps of every runner
// (stopping at a restart), or the finish; false when the race ended.
bool Carrera_PasoFase();

// Keys of every race Loop: Escape, the camera keys, the pause (with the
// photo's keys). Returns false when the race ended; *pausa is set while the
// Loop must do nothing else.
bool Carrera_Teclas(bool* pausa);
// The camera keys alone (F1-F8, F10).
void Carrera_TeclasCamara();
// The camera director for view one (and two in split screen).
void Carrera_Camaras();

// HUD.
void CarreraHud_Crea(const char* titulo);
void CarreraHud_Mensaje(int n);  // 0-2 "1.bmp" - "3.bmp", 3 "falta.bmp", -1 hidden
void CarreraHud_Jugadores(bool visibles);
void CarreraHud_Tarjeta(bool roja);
void CarreraHud_Marcos(bool visibles);
void CarreraHud_Presentado(int slot);
void CarreraHud_Borra();  // every text and sprite of the race
// The dark bands behind the title and the record times the HUD holds now;
// taken out of the 2D list by the race's teardown.
void CarreraHud_Records();
void CarreraHud_QuitaRecords();
void CarreraHud_Radares(bool p1, bool p2);

// The handle of a commentary sound by file name: the speed bank's, else
// the distance bank's (0 when neither is loaded).
int Carrera_HandleSonido(const char* name);
// Plays a sound of the speed bank by file name (nothing when not loaded).
void Carrera_Sonido(const char* name, bool loop = false);
void Carrera_ParaSonido(const char* name);

// Sound of the table (VLMSound handle).
void Carrera_Play(int handle);
