/*
 * Owns the archive and language-text globals from start-up to exit. Loading falls back to building
 * the athlete database when its file can't be read, and freeing resets each pointer it deletes.
 */
#include "game/framework/GameData.h"

#include <new>

#include "engine/Q7Pack.h"
#include "game/framework/FileIni.h"
#include "game/framework/PlayersDb.h"
#include "game/framework/Records.h"
#include "game/framework/VelmGlobals.h"

CQ7Pack* g_pDataDat = nullptr;
CQ7Pack* g_pVariosDat = nullptr;
CQ7Pack* g_pLanguageDat = nullptr;
CFileIni* g_pIniIdioma = nullptr;

int g_iModoJuego = 0;
int g_iHandicap = 0;

void GameData_Load() {
    g_pDataDat = new (std::nothrow) CQ7Pack("data.dat");
    g_pVariosDat = new (std::nothrow) CQ7Pack("sonidos\\varios.dat");
    if (!LoadDatFile()) CreateDatFile();
    Records_Load();
    g_pLanguageDat = new (std::nothrow) CQ7Pack("language.dat");
    g_pIniIdioma = new (std::nothrow) CFileIni;
    // Reads out of g_pDataDat, so that archive has to be created before this call.
    if (g_pIniIdioma) g_pIniIdioma->LoadFromPack("spanish.ini", g_pDataDat);
}

void GameData_Free() {
    PlayersDb_Free();
    // Walks the addresses of the globals, so the globals themselves become null, not copies.
    for (CQ7Pack** pack : {&g_pDataDat, &g_pVariosDat, &g_pLanguageDat}) {
        delete *pack;
        *pack = nullptr;
    }
    delete g_pIniIdioma;
    g_pIniIdioma = nullptr;
}
