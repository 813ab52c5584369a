#pragma once
// A network match over g_pRed: the senders of the match messages, the
// receive handler of the menus and results (rec_info_menus), the installers
// of the running event's handler, the barriers that wait for the other
// players, the received signals and the queues of remote competitors'
// states. The humans hold slots 0 .. g_iNumHum - 1, the host slot 0; the
// state globals are declared in VelmGlobals.h.
#include <cstdint>

// Senders (SendToAll unless said otherwise). The state senders read the
// models of g_apModeloAtleta.
void env_mensaje(int type);                // header only: 2, 6, 10, 12, 15, 30, 31
void env_senal(int code, int target);      // 5: to all when target is 99, else to the host
void env_estado_jugador();                 // 1: the local competitor's state
void env_estado_todos();                   // 13: the computer competitors' and the host's own
void env_estado_equipo();                  // 17: the local team's four runners
void env_estado_equipos();                 // 18: the computer teams' and the host's own
void env_resultados_carrera();             // 9: from the country records (results in tenths of a ms)
void env_resultados_saltos();              // 32: g_iJugadorActual's three attempt marks
void env_info_menus();                     // 33: the game block and the computer rivals' marks
void env_tiempo_server(int slot, int minutes, int seconds, int hundredths, int thousandths);  // 11, to the host
void env_tiempo_jugador(int slot, int index);  // 11 with a zero time, to that slot
void env_valla(int lane, int hurdle);      // 14
void env_datos_fondo(int a, int b, int c); // 16
void env_testigo(int team, int runner);    // 19
void env_datos(int a, int b);              // 8
void env_datos8(const int32_t values[8]);  // 7

// The menus' and results' handler: 2 ends the start wait, 30 aborts, 31
// continues, 32 stores a human's marks (from that human's own machine,
// finite, a repeat replacing), 33 takes the game block and the computer
// rivals' marks (host only). Arrivals (6) are counted by the session.
void rec_info_menus(void* message, uint32_t size, uint32_t from, uint32_t to);
// The attempt-marks table emptied: every row -1.0, g_iMarcasRecibidas 0
// (the results after a match).
void Match_ResetMarks();
// The humans' rows emptied, the computer rivals' kept (an attempt event's
// Init: the host's message 33 may have come in while this machine loaded).
void Match_ResetHumanMarks();
// Installs rec_info_menus and sets the match's humans from the session:
// g_iNumHum := its player count bounded to 1-8, g_iJugadorActual := the
// local slot, g_aiHumano[0 .. n-1] := 1. A local slot outside 0-7 aborts
// the match (juego_abortado).
void pon_rec_info_menus();
// The running race's handler by event (32 as 15; an event without a built
// handler keeps the current one), then g_bEsperaSalida, g_bSplit,
// g_bUseCpu and g_bTutorialEvento := 0 and the humans as above.
void pon_funcion_receptora(const char* ignored, int event);
void pon_jugadores_red();  // the humans alone

// Barriers. Each pumps DoEvents until it passes or gives up: after
// VELMORA_NET_WAIT_MS of real time (60 s), when the session is lost, a
// human left, or the program is asked to quit; then juego_abortado := 1
// and the result is false.
// An arrival: g_iLlegadas += 1, env_mensaje(6), espera_llegadas. It passes
// once every human has one arrival in hand and takes one from each, so an
// arrival that came early for the next barrier is kept.
bool espera_llegadas();
bool espera_llegadas2();  // the same over message 15 and g_iLlegadas2
void reset_llegadas();
void reset_llegadas2();
// Until the session has g_iNumHum players.
bool espera_jugadores();
// Sets g_bEsperaSalida and waits until message 2 clears it.
bool espera_salida();
// Any wait: until done() or one of the limits above.
bool NetWait(bool (*done)());
// Real-time limit of the waits in ms (VELMORA_NET_WAIT_MS, default 60000).
uint32_t NetWaitLimitMs();
// True when a wait must end now: session lost, a human gone, or a quit.
bool NetWaitBroken();

// Signals (message 5): procesa_senales takes the received codes in order,
// 51, 52 and 53 adding one to their counters, any other setting its flag.
void procesa_senales();
bool espera_senales();  // waits for one code, then as procesa_senales
void fin_red_carrera();

// Remote states: per slot a queue of at most 4 states (the oldest dropped).
void inicia_colas();
// The remote models' easing forgotten, the queued states kept (a race
// Init's end, once its models stand where they start).
void Match_ResetEasing();
void libera_colas();
void inicia_colas_relevos();
void libera_colas_relevos();
// Queues a state for its slot when that slot is not local and below
// g_iNumJugadores, with finite values (the race handlers call it).
void Match_QueueState(const void* record);
void Match_QueueRelayState(const void* record, int runner);
int Match_QueuedStates(int slot);
int Match_QueuedRelayStates(int team, int runner);
// Queues a signal code 0-99 (others are dropped), at most 64 (the oldest
// dropped); Match_ClearSignals empties the list.
void Match_QueueSignal(int code);
void Match_ClearSignals();
// One tick of a remotely driven competitor: the next queued state is
// reached over three ticks; without one the last step goes on twice.
void aplica_estado_remoto(int slot);
void aplica_estado_relevos(int team, int runner);
