// The refusal screen of an event that cannot run: its key and "NOT
// AVAILABLE" in the engine's default font (and the data file its loading
// could not find), then back without bookkeeping.
#include <cstdio>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/draw2d/Q7Text.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/launcher/EventTable.h"
#include "game/framework/launcher/Launcher.h"

namespace {

// Three seconds at the 30 ticks per second that PonPrueba sets.
constexpr int kTicks = 90;
constexpr int kEnter = 28, kEscape = 1;

int g_iRefusalTicks = 0;
char g_szRefusalKey[40];
char g_szRefusalWhy[CQ7Pack::kFolderSize + 32];

// True only on the tick the key goes down, so an Enter still held from the menu does not dismiss
// the screen at once.
bool NewPress(int key) { return g_abTeclas[key] && !g_abTeclasAnt[key]; }

bool Clicked() {
    // Keeps bit 0 of the buttons that are down now and were up before: 0 to 1 is a click, while 1
    // to 3 is not, because bit 0 was already set.
    return g_pInput && (g_pInput->m_iMouseButtons & ~g_pInput->m_iMouseButtonsAnt & 1) != 0;
}

void Centred(int y, const char* text) {
    const int width = Q7Text_GetWidth(text, &g_fntCourier20);
    Q7Text_Print((static_cast<int>(g_iScrWd) - width) / 2, y, text, 0xFFFFFFFFu, &g_fntCourier20);
}

bool Loop_PruebaNoDisponible() {
    ++g_iRefusalTicks;
    if (g_iRefusalTicks >= kTicks || NewPress(kEnter) || NewPress(kEscape) || Clicked()) {
        // This installs the next Init, so it has to run before false ends the loop.
        ReturnToLaunchingScreen();
        return false;
    }
    const int middle = static_cast<int>(g_iScrHg) / 2;
    Centred(middle - 30, g_szRefusalKey);
    Centred(middle + 10, "NOT AVAILABLE");
    if (g_szRefusalWhy[0]) Centred(middle + 50, g_szRefusalWhy);
    return true;
}

void End_PruebaNoDisponible() {}

}  // namespace

// Installs its own Loop and End, which is why another event's Init can simply return this call's
// result.
bool Init_PruebaNoDisponible() {
    Start3DEngine();
    Q7_Log("screen: Init_PruebaNoDisponible\n");
    const EventRow* row = EventTable_Row(g_iPrueba);
    if (row)
        std::snprintf(g_szRefusalKey, sizeof g_szRefusalKey, "%s", row->key);
    else
        std::snprintf(g_szRefusalKey, sizeof g_szRefusalKey, "%d", g_iPrueba);
    g_szRefusalWhy[0] = '\0';
    // PonPrueba clears the missing name before each launch, so a name found here comes from the
    // loading since then.
    if (Q7Pack_MissingArchive()[0])
        std::snprintf(g_szRefusalWhy, sizeof g_szRefusalWhy, "Missing data file: %s", Q7Pack_MissingArchive());
    if (g_szRefusalWhy[0]) Q7_Log("refusal: %s\n", g_szRefusalWhy);
    // The counter outlives the screen; without the reset a second refusal would close on its first
    // tick.
    g_iRefusalTicks = 0;
    g_pfnLoop = Loop_PruebaNoDisponible;
    g_pfnEnd = End_PruebaNoDisponible;
    ResyncTick();
    return true;
}
