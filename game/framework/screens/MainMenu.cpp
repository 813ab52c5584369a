#include "game/framework/screens/MainMenu.h"

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/data/SetupIni.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/screens/Configuracion.h"
#include "platform/test_mode.h"

namespace {

CBitmapMenu* g_pFondo = nullptr;

}  // namespace

bool Init_MainMenu() {
    Q7_Log("screen: Init_MainMenu\n");
    g_iLoadSaveOptions = 0;
    g_iTipoSlots = 0;
    g_bPartidaCargada = 0;
    LoadGameTables();
    Read_Configuracion();
    CMWindow::ScreenStarted();
    CMWindow::SetMusic("musica\\menus.ogg");
    GInitMenu();
    CQ7Pack archive("manager\\menup.dat");
    g_pfnLoop = Loop_MainMenu;
    g_pfnEnd = End_MainMenu;
    g_pFondo = Menu_AddButton(2, 0, 0, BOTON_IDLE, "fondopri.bmp", &archive, 0xffffffffu);
    GCloseMenu();
    g_bSplit = 0;
    return true;
}

bool Loop_MainMenu() {
    GUpdateMenu();
    if (Menu_KeyPressed(KEY_ESCAPE)) {
        g_pfnLoopRestore = Loop_MainMenu;
        g_pfnEndYes = End_MainMenu;
        g_pfnInitYes = nullptr;
        return Init_Exit();
    }
    if (Menu_KeyPressed(KEY_ENTER)) {
        g_pfnInit = Init_Configuracion;
        return false;
    }
    if (platform::IsTestMode() && Menu_KeyPressed(KEY_O)) {
        g_pfnLoopOpciones = Loop_MainMenu;
        return Init_MConfiguracion();
    }
    return true;
}

void End_MainMenu() {
    GDeleteMenu();
    Menu_Delete(&g_pFondo);
}

bool Init_Grabar() {
    Q7_Log("screen: Init_Grabar\n");
    return true;
}
