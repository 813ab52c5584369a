/*
 * Runs the menu screens on one root window that links widgets without owning them. GOpenMenu
 * builds the window, the tooltip and the button sounds. GInitMenu then raises g_iNMenu, and
 * widgets added from there on carry that level until GDeleteMenu unlinks them and lowers it. In a
 * tick GUpdateMenu reads the mouse and updates the visible widgets of the current level;
 * GRenderMenu draws the visible widgets of all levels, then the tooltip and the cursor.
 */
#include "game/framework/menus/MenuSystem.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7TextRecord.h"
#include "engine/files/Q7Pack.h"
#include "engine/gui/Q7Cursor.h"
#include "engine/sound/VLMMusic.h"
#include "engine/sound/VLMSound.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/menus/AutoHelp.h"
#include "game/framework/menus/Dialogs.h"

CMWindow* g_pMenuWindow = nullptr;
CAutoHelp* g_pAutoHelp = nullptr;
int g_bMenuOpen = 0;
int g_iNMenu = 0;
int g_iMouseX = 320, g_iMouseY = 240;
int g_iMouseButtons = 0, g_iMouseButtonsAnt = 0;
int g_iMouseAreaX0 = 0, g_iMouseAreaY0 = 0, g_iMouseAreaX1 = 639, g_iMouseAreaY1 = 479;
uint8_t g_bCursor = 1;
uint8_t g_bHelpBoxOpen = 0;
int g_iSndBoton = 0, g_iSndBeep = 0, g_iSndBSimple = 0;

CMWindow::CMWindow(int x, int y, int width, int height) : m_iWidth(width), m_iHeight(height) {
    m_iX = m_iX0 = x;
    m_iY = m_iY0 = y;
    m_iX1 = x + width;
    m_iY1 = y + height;
}

CMWindow::~CMWindow() {
    DeleteLevel();
    m_Children.clear();
}

void CMWindow::Add(CMenuObject* child) {
    if (g_pMenuWindow) g_pMenuWindow->AddChild(child);
}

void CMWindow::Remove(CMenuObject* child) {
    if (g_pMenuWindow) g_pMenuWindow->RemoveChild(child);
}

void CMWindow::SetMusic(const char* name) {
    if (g_pMenuWindow) g_pMenuWindow->ChangeMusic(name);
}

void CMWindow::RestartMusic() {
    if (g_pMenuWindow) g_pMenuWindow->PlayStoredMusic();
}

void CMWindow::AddChild(CMenuObject* child) {
    if (!child) return;
    // The tag is the level at the moment of adding, so GInitMenu has to run before a screen adds
    // its widgets; otherwise they would count as part of the menu below.
    child->m_iLevel = g_iNMenu;
    m_Children.push_back(child);
}

void CMWindow::RemoveChild(CMenuObject* child) {
    m_Children.erase(std::remove(m_Children.begin(), m_Children.end(), child), m_Children.end());
}

// Selects by the current g_iNMenu, so GDeleteMenu calls it before lowering the level. Level 1 is
// the bottom menu, so there the list is emptied whatever the tags say.
void CMWindow::DeleteLevel() {
    if (g_iNMenu == 1) {
        m_Children.clear();
        return;
    }
    m_Children.erase(std::remove_if(m_Children.begin(), m_Children.end(),
                                    [](const CMenuObject* c) { return c->m_iLevel == g_iNMenu; }),
                     m_Children.end());
}

void CMWindow::ChangeMusic(const char* name) {
    // Compares 67 characters, as many as the buffer keeps, so a longer name still matches its own
    // cut copy and the music does not start over.
    if (!name || std::strncmp(name, m_szMusic, sizeof m_szMusic - 1) == 0) return;
    // Stored even while music is off, so that RestartMusic can play this piece once it is switched
    // on.
    Menu_CopyText(m_szMusic, sizeof m_szMusic, name);
    PlayStoredMusic();
}

void CMWindow::PlayStoredMusic() {
    if (g_iMusica)
        g_Music.LoadMusic(m_szMusic);
    else
        g_Music.StopMusic();
}

void CMWindow::Redraw() {
    for (CMenuObject* child : m_Children) child->Redraw();
}

// Children may be removed while they update (a dialog closing), so the list
// is walked by a copy.
void CMWindow::Update() {
    const std::vector<CMenuObject*> children = m_Children;
    for (CMenuObject* child : children) {
        // A menu opened on top stops the widgets below from reacting, though Draw still shows
        // them.
        if (child->m_bVisible && child->m_iLevel == g_iNMenu) child->Update();
    }
}

void CMWindow::Draw(int x0, int y0, int x1, int y1) {
    // List order is drawing order: a widget added later covers an earlier one.
    for (CMenuObject* child : m_Children)
        if (child->m_bVisible) child->Draw(x0, y0, x1, y1);
}

void GOpenMenu() {
    if (g_bMenuOpen) GEndMenu();
    if (!g_pMenuWindow) {
        g_pMenuWindow = new (std::nothrow) CMWindow(0, 0, 640, 480);
        g_iMouseX = 320;
        g_iMouseY = 240;
        g_iMouseButtons = g_iMouseButtonsAnt = 0;
        g_pAutoHelp = new (std::nothrow) CAutoHelp;
    }
    CQ7Pack sounds("manager\\sonidos.dat");
    g_iSndBoton = g_Sounds.Load("boton.wav", &sounds);
    g_iSndBeep = g_Sounds.Load("beep.wav", &sounds);
    g_iSndBSimple = g_Sounds.Load("bsimple.wav", &sounds);
    g_bMenuOpen = 1;
    g_bCursor = 1;
}

void GEndMenu() {
    g_Music.Release();
    for (int* handle : {&g_iSndBoton, &g_iSndBeep, &g_iSndBSimple}) {
        g_Sounds.ReleaseSound(*handle);
        *handle = 0;
    }
    delete g_pAutoHelp;
    g_pAutoHelp = nullptr;
    delete g_pMenuWindow;
    // Null makes the static CMWindow calls, GUpdateMenu and GRenderMenu do nothing until the next
    // GOpenMenu.
    g_pMenuWindow = nullptr;
    g_bMenuOpen = 0;
}

void FinalizeMenus() { GEndMenu(); }

void GInitMenu() {
    // A button still held from the previous screen is taken over here, so the first GUpdateMenu
    // finds it already down and not newly pressed.
    g_iMouseButtonsAnt = g_iMouseButtons;
    g_iMouseButtons = g_pInput ? g_pInput->m_iMouseButtons : 0;
    GSetMouseArea(0, 0, 639, 479);
    ++g_iNMenu;
    g_bCursor = 1;
}

void GCloseMenu() { ResyncTick(); }

void GDeleteMenu() {
    if (g_pMenuWindow) g_pMenuWindow->DeleteLevel();
    if (g_iNMenu > 0) --g_iNMenu;
}

void GSetMouseArea(int x0, int y0, int x1, int y1) {
    g_iMouseAreaX0 = x0;
    g_iMouseAreaY0 = y0;
    g_iMouseAreaX1 = x1;
    g_iMouseAreaY1 = y1;
}

namespace {

// The upper bound itself can be reached: 700 within 0..639 gives 639.
int ClampToArea(int v, int lower, int upper) { return v < lower ? lower : v >= upper ? upper : v; }

}  // namespace

void GUpdateMenu() {
    if (!g_pMenuWindow) return;
    // Must precede the new reading: a press shows as a button down now and up in this copy.
    g_iMouseButtonsAnt = g_iMouseButtons;
    g_iMouseButtons = g_pInput ? g_pInput->m_iMouseButtons : 0;
    if (g_pInput) {
        g_iMouseX += g_pInput->m_iMouseDX;
        g_iMouseY += g_pInput->m_iMouseDY;
    }
    g_iMouseX = ClampToArea(g_iMouseX, g_iMouseAreaX0, g_iMouseAreaX1);
    g_iMouseY = ClampToArea(g_iMouseY, g_iMouseAreaY0, g_iMouseAreaY1);
    g_Cursor.m_iX = static_cast<int>(static_cast<float>(g_iMouseX) * g_fEscalaX);
    g_Cursor.m_iY = static_cast<int>(static_cast<float>(g_iMouseY) * g_fEscalaY);
    // An open help box holds back the widgets, while the pointer above keeps moving.
    if (!g_bHelpBoxOpen) g_pMenuWindow->Update();
}

void GRenderMenu() {
    if (!g_pMenuWindow) return;
    if (Q7TextRecord_Enabled() && *MessageBox_Text()) Q7TextRecord_AddMessage(MessageBox_Text());
    g_pMenuWindow->Draw(0, 0, 0, 0);
    if (g_pAutoHelp) {
        if (!g_bHelpBoxOpen) {
            g_pAutoHelp->Update();
            if (g_pAutoHelp->m_bVisible) g_pAutoHelp->Draw(0, 0, 640, 480);
        }
        g_pAutoHelp->Hide();
    }
    // Drawn last so that it lies over widgets and tooltip.
    if (g_bCursor) g_Cursor.Draw();
}

void GRedrawMenu() {
    if (g_pMenuWindow) g_pMenuWindow->Redraw();
    ResyncTick();
}
