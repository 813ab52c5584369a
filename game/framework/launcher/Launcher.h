#pragma once
// The event launcher and the post-event bookkeeping: PonPrueba starts the
// event g_iPrueba (or the refusal screen for an index outside 0-30, or an
// event not built yet) and RetornaPrueba, called by every event's Loop when
// it is over or left, books the outcome in the game block and installs the
// next screen (finals, podium, results or straight back). Globals in
// VelmGlobals.h.
#include "game/framework/VelmGlobals.h"

// From a screen's Loop or End, which then returns false. Reads g_iPrueba
// (32 is taken as 15 on entry), g_iSexo, g_iTipoCompeticion, g_bSplit,
// g_iTurnoSplit, g_iParticipantes.
void PonPrueba(PFNINIT returnScreen);
void RetornaPrueba();

// Where RetornaPrueba sends play.
enum LauncherNext { NEXT_BACK, NEXT_RESULTS, NEXT_PODIUM, NEXT_FINALS };
// RetornaPrueba's bookkeeping on memory alone (no screen, menu or tick
// change); g_aiPodio is filled for the podium and the finals.
LauncherNext RetornaPrueba_Book();
// The results screen of the running event: attempts or races.
PFNINIT ResultsScreen(int event);
// 60 ticks per second, the menu system open, g_pfnInit := the return screen.
void ReturnToLaunchingScreen();

// The first locked event from the running one to the end of its menu group
// becomes available: 1, or 0 when there was none.
int UnlockNextGroupEvent();
// The three best rival best marks (slots 1 .. g_iNumJugadores - 1), each
// raised by 0.01; weights raised by 2 and kept distinct.
void GetRivalTopHeights(float* best, float* second, float* third);
void GetRivalTopWeights(int* best, int* second, int* third);

// The loading picture of g_iPrueba from "language.dat", drawn at once, and
// its removal (Start3DEngine and the frame call them).
void ShowLoadingPicture();
void HideLoadingPicture();

// The refusal screen: the event's key and "NOT AVAILABLE" until 90 ticks
// pass or Enter, Escape or a click; then back to the launching screen
// without bookkeeping. An event Init that cannot build its event may return
// Init_PruebaNoDisponible().
bool Init_PruebaNoDisponible();
