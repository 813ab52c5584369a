/*
 * Brings up the configuration, random numbers, archives, player tables and language ini in
 * dependency order, and later releases the heap objects and leaves their globals null.
 */
#include <new>

#include "engine/files/Q7Pack.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/data/PlayersDb.h"
#include "game/framework/data/Records.h"
#include "game/framework/data/SetupIni.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/VelmGlobals.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace {

template <typename T>
void DeleteAndClear(T** object) {
    delete *object;
    *object = nullptr;
}

}  // namespace

bool InitSys() {
    Read_Configuracion();
    // Seeded before the player tables are made, because CreateDatFile draws models and skins with
    // platform::Rand.
    platform::SeedRand(platform::MonotonicMs());
    SetTickRate(60);
    if (g_pInput) g_pInput->SetMode(INPUT_MODE_MOUSE | INPUT_MODE_JOYSTICK);
    g_pDataDat = new (std::nothrow) CQ7Pack("data.dat");
    g_pVariosDat = new (std::nothrow) CQ7Pack("sonidos\\varios.dat");
    // Needs g_pDataDat opened first: a successful load still reads models.ini and paises.ini from
    // it, and CreateDatFile takes its athlete ini files there too.
    if (!LoadDatFile()) CreateDatFile();
    Records_Load();
    g_pLanguageDat = new (std::nothrow) CQ7Pack("language.dat");
    g_pIniIdioma = new (std::nothrow) CFileIni;
    if (g_pIniIdioma) g_pIniIdioma->LoadFromPack("spanish.ini", g_pDataDat);
    return true;
}

void FinalizeSys() {
    PlayersDb_Free();
    DeleteAndClear(&g_pDataDat);
    DeleteAndClear(&g_pVariosDat);
    DeleteAndClear(&g_pLanguageDat);
    DeleteAndClear(&g_pIniIdioma);
}
