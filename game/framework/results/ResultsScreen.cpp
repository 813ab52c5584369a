/*
 * Gives the results screens their common start, their buttons and the way a match moves on
 * together. A screen calls Results_Begin first, since it opens the menu level and loads the font
 * and language file that later widgets use. In a match the host announces the step on, and then
 * host and clients meet at the same arrival barrier, while ResultsWait bounds the waiting before
 * it.
 */
#include "game/framework/results/ResultsScreen.h"

#include <chrono>

#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"

namespace {

constexpr uint32_t kOpaque = 0xffffffffu;

// A steady clock, so changing the system time neither shortens nor stretches a wait.
uint64_t NowMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

void PlayModeMusic() {
    switch (g_iModoJuego) {
    case 0: CMWindow::SetMusic("musica\\menus.ogg"); break;
    case 1: CMWindow::SetMusic("musica\\manager.ogg"); break;
    case 2: CMWindow::SetMusic("musica\\freeplay.ogg"); break;
    default: break;
    }
}

// The machine counts itself before it tells the others and waits for them.
bool Arrive() {
    ++g_iLlegadas;
    env_mensaje(MSG_LLEGADA);
    return espera_llegadas();
}

}  // namespace

CBitmapMenu* Results_Begin(CQ7Pack* archive, CMenuFont* font, const char* background, CFileIni* ini) {
    CMWindow::ScreenStarted();
    PlayModeMusic();
    GInitMenu();
    font->Load("hf16mw.bmp", archive, MenuFontOrder(1), -3);
    CBitmapMenu* back = Menu_AddButton(2, 0, 0, BOTON_IDLE, background, archive, kOpaque);
    ini->LoadFromPack("spanish.ini", archive);
    return back;
}

const char* Results_Tooltip(const CFileIni* ini, const char* key) { return Menu_Text(ini, key); }

CBitmapMenu* Results_Button(int x, int y, const char* picture, CQ7Pack* archive, const CFileIni* ini,
                            const char* tooltip) {
    return Menu_AddButton(1, x, y, BOTON_HOVER, picture, archive, kOpaque, true, Results_Tooltip(ini, tooltip));
}

void ResultsWait::Start() { m_uEndMs = NowMs() + NetWaitLimitMs(); }

// Without a Start the end is 0, so the wait counts as broken at once.
bool ResultsWait::Broken() const { return NetWaitBroken() || NowMs() >= m_uEndMs; }

bool Results_HostContinues() {
    env_mensaje(MSG_CONTINUA);
    return Arrive();
}

bool Results_ClientContinues() {
    const bool passed = Arrive();
    // Cleared after the barrier; left set, it would make the next results screen go on at once.
    g_bContinuar = 0;
    return passed;
}
