#pragma once
// The distance races (800, 1500, 5000 m, the 3000 m steeplechase and the
// women's flat 3000 m, event 32) on the shared race state g_Carrera: the
// runners follow the eight closed lane paths (g_Carrera.apCalle by lane - 1),
// change lanes, jump or fall at the barriers, and the humans keep a rhythm
// against their stamina (FondoModelo.h).
#include "game/events/track/FondoModelo.h"
#include "game/events/track/TrackGlobals.h"

class CBitmap2D;
class CText2D;

struct EstadoFondo {
    int iPrueba;         // 13-16 or 32
    int iVueltasTotal;   // line crossings that end the race
    int iCalleMaxima;    // highest lane a human may move out to
    int iPrimerCruce;    // metres shown at player one's first crossing
    bool bObstaculos;
    int aiCalle[kMaxCorredores];
    int aiCalleMinima[kMaxCorredores];
    int abCambioCalle[kMaxCorredores];
    int aiPuntoCamino[kMaxCorredores];
    int aiVueltas[kMaxCorredores];
    int aiSigObstaculo[kMaxCorredores];
    int aiCaida[kMaxCorredores];  // barrier fallen at this lap (-1 none)
    int aiPaseos[kMaxCorredores];
    float afVelFinal[kMaxCorredores];
    CComplex2* apObstaculo[kObstaculos];
    AjustesFondo ajustes;
    float fVelCrucero;
    RitmoFondo aJugador[2];  // stamina and velocity of player one and two (rhythm in g_afVelocidad)
    int abSalto[2];
    int iCuentaZancada;
    float fEsperaGolpe;
    int bCampana;
    int iDistancia;
    char szParcial[32], szDistancia[32];
    CText2D* pParcial;
    CText2D* pDistancia;
    CBitmap2D* apMarco[2][3];  // rhythm, stamina, velocity frames
    CBitmap2D* apBarra[2][3];
    CBitmap2D* apSalto[2];  // the steeplechase's jump sign of each player
    float fAvanceSalto;     // ground the jump clip covers until it ends, at scale 1
    float fPasoCorrer;      // a running frame's step at scale 1
};
extern EstadoFondo g_Fondo;

// The break point's look-ahead index per slot (800 m).
extern const int aiPuntoCorte[kMaxCorredores];

// The row of a distance race (13-16, 32), or null.
const CarreraDef* Fondo_Def(int event);

bool Initfondo();
bool Loopfondo();
void Endfondo();
// Tuning and the computer runners' draw; false (logged) on a bad key.
bool fondo_LoadIni();

// A player's controls in this tick under the control scheme (g_bControl).
// Joystick directions and buttons count only when a joystick exists.
struct ControlesFondo {
    bool primera, segunda;  // keys mode: the first and the second rhythm key pressed
    bool pulsada;           // gauge mode: the rhythm key held
    bool dentro, fuera;     // lane inward, outward
    bool golpe;             // this lane handler sounds the bump when blocked
    bool salta;             // the barrier jump
};
// Player 0 (one) or 1 (two).
ControlesFondo Fondo_Controles(int jugador);
// One tick of a human player's model (0 player one, 1 player two).
void Fondo_ActualizaJugador(int jugador);
// Every runner's stride from its speed, then the bars.
void Fondo_ActualizaZancada();
void Fondo_ActualizaBarras();
// Each player's jump sign: shown while a jump now clears the next barrier.
void Fondo_AvisosSalto();
// Slot i's move to lane `calle` (steering toward the new path's nearest point + 9).
void Fondo_CambiaCalle(int i, int calle);
// Steering, movement, laps, bell, finish, end poses of every runner.
void Fondo_MueveCorredores();
// Slot i's results row and record take the lane he runs in.
void Fondo_FilaCalle(int i);
// A lane change another machine reported (message 16, checked): slot i in
// `calle`, following its path from `punto` (reduced modulo the path).
void Fondo_TomaCalle(int i, int calle, int punto);

// The network frames (host and client) over CarreraRed_Frame.
bool Loopfondo_server();
bool Loopfondo_cliente();
