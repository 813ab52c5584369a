#pragma once
// Multiplayer: the player-mode selection, the split-screen set-up and its
// runner, the network lobby and the network match runner. The chosen events
// are flags by row of the event order table; both runners play the chosen
// rows in table order.
#include <cstdint>

constexpr int kFilasPruebas = 30;

extern int32_t g_aPruebasElegidas[kFilasPruebas];  // 1 chosen, by row
extern const int32_t g_aOrdenPruebas[kFilasPruebas];  // event of each row
extern int g_iTipoMultijugador;                     // 0 split screen, 1 network
extern char g_szNombreJugador1[32];
extern char g_szNombreJugador2[32];
extern char g_aszInicialesSplit[2][4];
extern char g_szSexoSplit[36];

bool hay_pruebas_elegidas();
// The first chosen row, -1 when none.
int Multi_PrimeraFila();
// The rival marks of the heights: reference mark x 100 - 20, - 10 and + 0.
void Multi_PonMarcasRivales(int event);
// Timed rows (races and swimming) are run by both players at once.
bool Multi_FilaCronometrada(int row);
// A country's mark in the event just played: a race's time, else its best
// attempt (0 for none).
float Multi_Marca(int event, int country);
// A country step that skips `other`, across the wrap 9 <-> 0.
int Multi_PasoPais(int country, int step, int other);

bool Init_SelectPlayers();
bool Loop_SelectPlayers();
void End_SelectPlayers();
bool Init_SelectPlayersHelp();
bool Loop_SelectPlayersHelp();
void End_SelectPlayersHelp();

bool Init_Split();
bool Loop_Split();
void End_Split();
bool Init_SplitHelp();
bool Loop_SplitHelp();
void End_SplitHelp();
void refresca_split();
// The start of a split-screen series (start button with an event chosen):
// the block with both players' names on all their athletes.
void Split_Empieza();

bool Init_SplitRun();
bool Loop_SplitRun();
void End_SplitRun();

// The network lobby (Lobby.cpp) and the network match runner.
bool Init_MultiMenu();
bool Loop_MultiMenu();
void End_MultiMenu();
bool Init_MultiMenuHelp();
bool Loop_MultiMenuHelp();
void End_MultiMenuHelp();
bool Init_MultiRun();
bool Loop_MultiRun();
void End_MultiRun();
