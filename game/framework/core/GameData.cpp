#include "game/framework/VelmGlobals.h"

CQ7Pack* g_pDataDat = nullptr;
CQ7Pack* g_pVariosDat = nullptr;
CQ7Pack* g_pLanguageDat = nullptr;
CFileIni* g_pIniIdioma = nullptr;

int g_iModoJuego = 0;
int g_iHandicap = 0;
