/*
 * Fills the country base values and the event names from one pack, a single time. LoadGameTables
 * guards itself with a flag, so later calls return at once until ResetGameTables clears it.
 */
#include <cstdio>

#include "engine/files/Q7Pack.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/services/EventTables.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/menus/MenuSystem.h"

// One row per country, with columns in the order of kBaseKeys.
int32_t g_aPaisBase[10][4];

namespace {

bool g_tablesLoaded = false;

const char* const kBaseKeys[4] = {"FUERZA", "VELOCIDAD", "SALTO", "RESISTENCIA"};

void ReadCountryBase(CQ7Pack* pack) {
    CFileIni ini;
    ini.LoadFromPack("manager.ini", pack);
    for (int country = 0; country < 10; ++country) {
        char section[16];
        std::snprintf(section, sizeof section, "PAIS%d", country);
        for (int k = 0; k < 4; ++k) g_aPaisBase[country][k] = ini.get_value_int(section, kBaseKeys[k]);
    }
}

// A missing key leaves that name as it was.
void ReadEventNames(CQ7Pack* pack) {
    CFileIni ini;
    ini.LoadFromPack("pruebas.ini", pack);
    for (int n = 1; n <= EventNames_Count(); ++n) {
        char key[24];
        std::snprintf(key, sizeof key, "PRUEBA%d", n);
        // The keys count from 1 and the names from 0: PRUEBA1 sets name 0.
        SetEventName(ini.get_value_char("GLOBAL", key), n - 1);
    }
}

}  // namespace

void LoadGameTables() {
    if (g_tablesLoaded) return;
    // Set before reading, so a load that finds nothing is not tried again.
    g_tablesLoaded = true;
    CQ7Pack base("manager\\base.dat");
    ReadCountryBase(&base);
    ReadEventNames(&base);
    GOpenMenu();
}

void ResetGameTables() { g_tablesLoaded = false; }
