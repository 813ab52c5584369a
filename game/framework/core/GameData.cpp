/*
 * Gives the shared packs and game choices their starting values, null or 0 except g_iPaisJugador2,
 * which starts at 1.
 */
#include "game/framework/VelmGlobals.h"

CQ7Pack* g_pDataDat = nullptr;
CQ7Pack* g_pVariosDat = nullptr;
CQ7Pack* g_pLanguageDat = nullptr;
CFileIni* g_pIniIdioma = nullptr;

int g_iModoJuego = 0;
int g_iTrucoAtletas = 0;
int g_iHandicap = 0;
int g_iSexo = 0;
int g_iPaisJugador = 0;
int g_iPrueba = 0;
int g_iTipoCompeticion = 0;
int g_iPaisJugador2 = 1;
int g_iTurnoSplit = 0;
int g_bSplit = 0;
