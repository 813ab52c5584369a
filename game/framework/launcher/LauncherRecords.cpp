/*
 * Keeps a copy of both world record tables, indexed by sex and event. Reads use the live tables
 * until the first LauncherRecords_Take, and the copy from then on.
 */
#include "game/framework/launcher/LauncherRecords.h"

#include <cstring>

#include "game/framework/VelmGlobals.h"

namespace {

float g_afTaken[2][31];
bool g_bTaken = false;

float* Live(int sex) { return sex == 0 ? g_afHWRec : g_afMWRec; }

}  // namespace

void LauncherRecords_Take() {
    std::memcpy(g_afTaken[0], g_afHWRec, sizeof g_afTaken[0]);
    std::memcpy(g_afTaken[1], g_afMWRec, sizeof g_afTaken[1]);
    g_bTaken = true;
}

float LauncherRecords_World(int event, int sex) {
    if (event < 0 || event > 30) return 0.0f;
    return g_bTaken ? g_afTaken[sex == 0 ? 0 : 1][event] : Live(sex)[event];
}

void LauncherRecords_SetWorld(int event, int sex, float mark) {
    if (event < 0 || event > 30) return;
    Live(sex)[event] = mark;
    // Written too, so that LauncherRecords_World returns the new mark after a Take.
    g_afTaken[sex == 0 ? 0 : 1][event] = mark;
}
