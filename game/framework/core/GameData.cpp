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
float g_fNivelFuerza = 0.0f;
float g_fNivelSalto = 0.0f;
float g_fCarreraLanzamiento = 100.0f;
float g_fCarreraSalto = 100.0f;
float g_fCarreraAceleracion = 100.0f;
