#pragma once
// What every network race shares, over g_Carrera and the match (net/Match.h):
// the Init's network step (set-up message 3 and the go), the send cadence of
// the runners' states, the phase steps the host takes once every slot has
// reached them (its own runners and the clients' signals 51-53), the tagged
// barriers, the abort, the booking of a client's finish (11) and of the
// host's results (9), and the checks of the race handlers. Each machine runs
// the runners it drives: its player one, and on the host the computer
// runners; the others follow their queued states.
#include <cstdint>

struct RedCarrera {
    bool bIniciada;     // the Init's network step passed: a refusal now sends 10
    bool bSetup;        // a client took message 3
    bool bAbortoEnviado;
    bool bSenal11;      // the host sent signal 11
    bool abReservado[8];  // a finish booked from message 11
    int aiPaso[8];      // last start step each slot reached: 1 walking in, 2 in the blocks, 3 set
    int iCiclo;         // send cadence 2, 1, 0
    int iRefresco;      // ticks of player one running since the last speed step
    int iCarrera;       // the match's race number (barrier tags)
    int iBarrera;       // barriers passed in this race
};
extern RedCarrera g_CarreraRed;

// The race's own parts of the network frame. Past the first two, a null
// member keeps the sprints' and hurdles' step.
struct ReglasRed {
    void (*pfnAcelera)() = nullptr;  // the speed step every 15 ticks (host and client differ inside)
    void (*pfnExtras)() = nullptr;   // after the movement (bars, hurdles)
    bool (*pfnPaso)(int i) = nullptr;  // a driven runner's start and race step (Carrera_PasoSalida); false ends the race
    void (*pfnMueve)() = nullptr;      // every runner's movement: driven ones run, the others take their states
    void (*pfnAndando)() = nullptr;    // the step to phase 3 (Carrera_TodosAndando)
    void (*pfnEnTacos)() = nullptr;    // the step to phase 4 (Carrera_TodosEnTacos)
    void (*pfnDisparo)() = nullptr;    // after the gun's shared step, before its barrier
    bool bSinDecaimiento = false;    // the race decays its runners' speed itself
    bool bPresentacionPropia = false;  // a client times its presentation itself (no signal 50)
    void (*pfnEstados)() = nullptr;    // the states' send (13 from the host, 1 from a client)
    void (*pfnReloj)() = nullptr;            // the race clock and its text (Carrera_Reloj)
    void (*pfnFinPresentacion)() = nullptr;  // after the presentation's end, before its barrier
    float fCierre = 6000.0f;                 // ms from the last finish to the end
};

// True when this machine runs slot i (its player one, and on the host every
// computer runner).
bool CarreraRed_Conduce(int i);
bool CarreraRed_Host();
// The competitors and their count a client took from message 3.
struct AthleteRecord;
AthleteRecord* CarreraRed_Atleta(int i);
int CarreraRed_Competidores();

// The Init's network step, after the venue (host) and before the tuning:
// the handler installed, every machine waiting, one barrier; the host sends
// 3 (guaranteed) and the go, a client waits for both and takes the host's
// venue. False aborts the race (juego_abortado).
bool CarreraRed_Inicia(int event);
// At the end of the Init: the remote runners' easing forgotten.
void CarreraRed_FinInit();
// A refusal after the network step: 10 once.
void CarreraRed_Rechazo();
// The host's places before it sends them: finishes are booked as they reach
// the host, so a client's faster time can arrive later. The places the
// finishers hold go to them again in order of their times (ties keep their
// order of arrival); their result rows are written again.
void CarreraRed_OrdenaPuestos();

// Slot i reached start step 1-3 (the shared start calls it); a client's own
// runner signals it to the host.
void CarreraRed_Paso(int i, int paso);

// One tick of a network race (host or client). False when the race ended.
bool CarreraRed_Frame(const ReglasRed& reglas);

// A tagged barrier of this race; false when the match broke (the race then
// aborts). An abort's barrier is tagged apart and is not ended by 10.
bool CarreraRed_Barrera();

// The speed step every 15 ticks: on the host its computer runners accelerate
// and take their scale with player one; a client scales player one.
void CarreraRed_AceleraCpu();

// The shared race handler: what every race takes (1, 2, 3, 4, 5, 9, 10, 11,
// 12, 13), after the size, sender and range checks. Returns the accepted type
// (0 dropped; a 9 or 11 that booked nothing too) so a race may act on its
// own types (14, 16) with the sender's slot in *sender.
int CarreraRed_Recibe(void* message, uint32_t size, uint32_t from, int* sender);
// A message 14 (slot, hurdle) passes the checks: slot and hurdle in range,
// sent by whoever drives that slot, not a runner of this machine.
bool CarreraRed_VallaValida(int sender, int slot, int hurdle);
// A message 16 (slot, lane, path index) passes the checks: slot in range,
// lane 1-8, index 0 or more, sent by whoever drives that slot, not a runner
// of this machine.
bool CarreraRed_CalleValida(int sender, int slot, int lane, int index);
