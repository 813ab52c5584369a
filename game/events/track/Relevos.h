#pragma once
// The relays (4 x 100 m, event 17, and 4 x 400 m, event 18) on the shared
// race state g_Carrera: a team is a slot t of the race (its lane, start,
// reaction, arrival and results), run by four runners [leg][team] built from
// the slot's athlete. The current runner of each team stands in
// g_Carrera.apCorredor[t] and his speed in g_afVelocidad[t], so the shared
// start, clock and arrival steps act on him; the baton passes at the
// exchange (RelevosModelo.h).
#include "game/events/track/RelevosModelo.h"
#include "game/events/track/TrackGlobals.h"

class CComplex2;
class CPath;
class CQ7Pack;
class CRadar;
class CBitmap2D;

constexpr int kPiernas = 4;  // legs of a team

// Animation numbers of the relay library, in its order.
enum AnimRelevo {
    REL_ESTATICO, REL_ANTESALA, REL_CORRER, REL_LLEGADA, REL_PREP, REL_ENTREGA, REL_ANTESAL2,
    REL_FINALV, REL_FINALD, REL_RECIBE, REL_ANDA, REL_NUM_ANIMS
};

// Where each leg of the 4 x 100 starts: 25-unit steps along the lane path.
extern const int g_aiPuntosTramo[kPiernas];

extern CQ7Pack* g_pPackRelevos;                         // = g_Carrera.pPack
extern CComplex2* g_apRelevista[kPiernas][kMaxCorredores];
extern CPath* g_apCaminoRelevo[kPiernas][kMaxCorredores];  // every lane, whatever the teams
extern CComplex2* g_apTestigo[kMaxCorredores];
extern int g_aiCorredorActual[kMaxCorredores];
extern int g_aiVisibleRelevo[kPiernas][kMaxCorredores];
extern float g_afVelRelevo[kPiernas][kMaxCorredores];      // the current runner's is g_afVelocidad[t]
extern float g_afImpulsoRelevo[kPiernas][kMaxCorredores];
extern int* const g_aiEstadoEquipo;                        // = g_Carrera.aiEstado
extern float g_afTiempoTramo[kMaxCorredores];
extern int g_aiVueltas[kMaxCorredores];
extern int g_abCruceMeta[kMaxCorredores];
extern float g_afTiempoOcultar[kMaxCorredores];
extern int g_abTrasRelevo[kMaxCorredores];
extern float g_afTiempoMostrar[kMaxCorredores];
extern float g_fMedidorRelevo1, g_fMedidorRelevo2;
extern float g_fPasoMedidor;
extern CRadar*& g_pRadarRelevo1;                           // = g_Carrera.apRadar[0]
extern CRadar*& g_pRadarRelevo2;
extern int g_iIdxManoD;
extern int& g_iFaseRelevos;                                // = g_Carrera.iFase

// The relays' HUD beside the race HUD: gauge frames, speed bars, exchange icons.
struct HudRelevos {
    CBitmap2D* apMarco[2];
    CBitmap2D* apBarra[2];
    CBitmap2D* apIcono[2];
    int iCuentaCpu;        // ticks of player one's team in states 7-8
    bool bGrabaDesdeVuelta;  // 4 x 400: recording waits for the third passage
    int iAlterna1, iAlterna2;
    int iPrimera;          // the start-press flag of both players
    bool bTodosCorriendo;  // 4 x 400: every team ran once (the second runners shown)
};
extern HudRelevos g_RelevosHud;

// The row of event 17 or 18, or null.
const CarreraDef* Relevos_Def(int event);

bool Initrelevos();
bool Looprelevos();
void Endrelevos();
bool relevos_LoadIni();
void relevos_ReiniciaSalida();
void relevos_ColocaEnCalle(int leg, int team);
void relevos_ReiniciaVelocidades();

// A team in state 8 (the shared start calls it): speed input, needle,
// the blocks hidden, the clock split.
void relevos_Corriendo(int team);
// One tick of every runner: steering, movement, exchanges, passages, arrivals.
void relevos_Corredores();
// The same for team t alone (its waiting runners cast shadows when `sombra`).
void relevos_Equipo(int team, bool sombra);
// Team t's result time as minutes, seconds and hundredths (the race's
// pfnTextos); player one's HUD clock the same way while he runs.
void relevos_Textos(int team);
void relevos_TextoReloj();
// Team t's current runner takes his root-motion scale from his speed.
void relevos_EscalaActual(int team);

// The network race: the host's and a client's frames, their runner
// updates, the host's speed step every 15 ticks, the network step of the
// Init. The handler rec_info_relevos is in launcher/EventEntries.h.
bool Looprelevos_server();
bool Looprelevos_cliente();
void relevos_CorredoresServer();
void relevos_CorredoresCliente();
void relevos_AceleraCpuRed();
bool relevos_IniciaRed();
// A checked 19: team t's baton to the right hand of its runner of that leg.
void relevos_TomaTestigo(int team, int leg);
void relevos_VelocidadP1();
void relevos_VelocidadP2();
void relevos_AlternaP1();
void relevos_AlternaP2();
void relevos_MedidorP1();
void relevos_MedidorP1Alt();
void relevos_MedidorP2();
void relevos_MedidorP2Alt();
void relevos_AceleraCpu();
void relevos_Barras();
float relevos_DistanciaRelevo(int legA, int teamA, int legB, int teamB);
void relevos_SetFrame(int leg, int team, float frame);
void relevos_PrediceAvance(int team, int m, float* x, float* z);
// The baton of team t to its current runner's right hand (from all four).
void relevos_PasaTestigo(int team);
// The current runner of team t becomes g_Carrera.apCorredor[t].
void relevos_Actual(int team, int leg);

// Replay frames: record frame iCuadroRepe, pose every runner from it.
void relevos_GrabaCuadro();
void relevos_PoneCuadro();
