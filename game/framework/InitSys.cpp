#include <new>

#include "engine/Q7Pack.h"
#include "game/framework/FileIni.h"
#include "game/framework/GameFrame.h"
#include "game/framework/VelmApp.h"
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
    platform::SeedRand(platform::MonotonicMs());
    SetTickRate(60);
    g_pDataDat = new (std::nothrow) CQ7Pack("data.dat");
    g_pVariosDat = new (std::nothrow) CQ7Pack("sonidos\\varios.dat");
    g_pLanguageDat = new (std::nothrow) CQ7Pack("language.dat");
    g_pIniIdioma = new (std::nothrow) CFileIni;
    if (g_pIniIdioma) g_pIniIdioma->LoadFromPack("spanish.ini", g_pDataDat);
    return true;
}

void FinalizeSys() {
    DeleteAndClear(&g_pDataDat);
    DeleteAndClear(&g_pVariosDat);
    DeleteAndClear(&g_pLanguageDat);
    DeleteAndClear(&g_pIniIdioma);
}
