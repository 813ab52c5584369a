/*
 * Runs the options screen as an init, loop and end trio held in g_pfnLoop and g_pfnEnd. The
 * settings live in globals: Init reads them, an arrow click changes one, SetConfiguracionLabels
 * copies them back to the widgets and applies the sound state, and End writes them. The message
 * box takes over g_pfnLoop while the OptionsScreen stays built underneath, then hands the slot
 * back to Loop_Configuracion; the help box returns to the same loop. A loop leaves the screen by
 * setting g_pfnInit and returning false.
 */
#include "game/framework/screens/Configuracion.h"

#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/files/Q7Pack.h"
#include "engine/sound/VLMMusic.h"
#include "engine/sound/VLMSound.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/SetupIni.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/SliderMenu.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/MissingArchive.h"

namespace {

constexpr uint32_t kOpaque = 0xffffffffu;
constexpr int kLabelSize = 32;

// Rows with a pair of arrows: five above, five below.
enum Row {
    // The order matters: it indexes kRowY and kRowTip, and ValueRows reaches the last four rows as
    // ROW_SOMATLE + i, so those must stay together and in step with its switches array.
    ROW_RESOLUCION, ROW_DETALLE, ROW_SONIDO, ROW_VMUSICA, ROW_VSONIDO,
    ROW_COMPLEX, ROW_SOMATLE, ROW_SOMESTA, ROW_FIGURANTES, ROW_MOBILIAR,
    ROW_COUNT
};
const int kRowY[ROW_COUNT] = {147, 168, 189, 210, 231, 302, 323, 344, 365, 386};
const char* const kRowTip[ROW_COUNT] = {"OPC_RESOLUCION", "OPC_NDETALLE", "OPC_SONIDO",  "OPC_VMUSICA",
                                        "OPC_VSONIDO",    "OPC_COMPLEX",  "OPC_SOMATLE", "OPC_SOMESTA",
                                        "OPC_FIGURANTES", "OPC_MOBILIAR"};

// Labels of the rows that show a word.
enum Label { LBL_RESOLUCION, LBL_DETALLE, LBL_SONIDO, LBL_COMPLEX, LBL_SOMATLE, LBL_SOMESTA, LBL_FIGURANTES,
             LBL_MOBILIAR, LBL_COUNT };
// The row serves only to find the help text in kRowTip, so a label shows the same tip as its
// arrows. The two volume rows have no label because a slider shows their value.
struct LabelPlace {
    int x, y, width, row;
};
// In the order of Label. Each y is 2 below the kRowY of its row, as 149 for the row at 147, so
// moving a row means changing both tables.
const LabelPlace kLabels[LBL_COUNT] = {{226, 149, 80, ROW_RESOLUCION}, {229, 170, 76, ROW_DETALLE},
                                       {229, 191, 76, ROW_SONIDO},     {229, 304, 76, ROW_COMPLEX},
                                       {229, 325, 76, ROW_SOMATLE},    {229, 346, 76, ROW_SOMESTA},
                                       {229, 367, 76, ROW_FIGURANTES}, {229, 388, 76, ROW_MOBILIAR}};

// Owns the widgets, the font and the word list. The text widgets are given the addresses of font
// and of the text buffers, so both must outlive them. Pointers start null and may stay so after a
// failed allocation, hence the tests before use.
struct OptionsScreen {
    CFileIni* ini = nullptr;
    CMenuFont font;
    CBitmapMenu* background = nullptr;
    CBitmapMenu* help = nullptr;
    CBitmapMenu* options = nullptr;
    CBitmapMenu* exit = nullptr;
    CBitmapMenu* previous = nullptr;
    CBitmapMenu* left[ROW_COUNT] = {};
    CBitmapMenu* right[ROW_COUNT] = {};
    CBitmapMenu* connectionLeft = nullptr;
    CBitmapMenu* connectionRight = nullptr;
    CBitmapMenu* controlLeft = nullptr;
    CBitmapMenu* controlRight = nullptr;
    CBitmapMenu* connection = nullptr;
    CBitmapMenu* control[2] = {};  // mouse, keyboard
    CSliderMenu* musicSlider = nullptr;
    CSliderMenu* soundSlider = nullptr;
    CTextMenu* label[LBL_COUNT] = {};
    char text[LBL_COUNT][kLabelSize] = {};
};

// Set from Init to End and null otherwise; SetConfiguracionLabels relies on this to tell whether
// there are widgets to refresh.
OptionsScreen* g_pOpciones = nullptr;

// Levels other than 0 and 1 read as ALTO, so an odd value still gives a word.
const char* LevelWord(const CFileIni* ini, int level) {
    return Menu_Text(ini, level == 0 ? "BAJO" : level == 1 ? "MEDIO" : "ALTO");
}

const char* YesNo(const CFileIni* ini, int on) { return Menu_Text(ini, on ? "SI" : "NO"); }

void BuildIcons(OptionsScreen* s, CQ7Pack* archive) {
    const CFileIni* ini = s->ini;
    s->background = Menu_AddButton(2, 0, 0, BOTON_IDLE, "base.bmp", archive, kOpaque);
    s->help = Menu_AddButton(1, 369, 427, BOTON_HOVER, "ico1.bmp", archive, kOpaque, true, Menu_Text(ini, "OPC_AYUDA"));
    s->options =
        Menu_AddButton(1, 409, 427, BOTON_HOVER, "ico2.bmp", archive, kOpaque, true, Menu_Text(ini, "OPC_OPCIONES"));
    s->exit = Menu_AddButton(1, 462, 427, BOTON_HOVER, "ico3.bmp", archive, kOpaque, true, Menu_Text(ini, "OPC_SALIDA"));
    s->previous =
        Menu_AddButton(1, 543, 427, BOTON_HOVER, "ico4.bmp", archive, kOpaque, true, Menu_Text(ini, "OPC_PANTERIOR"));
}

void BuildRows(OptionsScreen* s, CQ7Pack* archive) {
    const CFileIni* ini = s->ini;
    for (int row = 0; row < ROW_COUNT; ++row) {
        const char* tip = Menu_Text(ini, kRowTip[row]);
        s->left[row] = Menu_AddButton(1, 309, kRowY[row], BOTON_HOVER, "izqp.bmp", archive, 0, true, tip);
        s->right[row] = Menu_AddButton(1, 346, kRowY[row], BOTON_HOVER, "derp.bmp", archive, 0, true, tip);
    }
    s->connectionLeft = Menu_AddButton(1, 464, 228, BOTON_HOVER, "izqg.bmp", archive, 0, true);
    s->connectionRight = Menu_AddButton(1, 500, 228, BOTON_HOVER, "derg.bmp", archive, 0, true);
    const char* control = Menu_Text(ini, "OPC_CONTROL");
    s->controlLeft = Menu_AddButton(1, 464, 388, BOTON_HOVER, "izqg.bmp", archive, 0, true, control);
    s->controlRight = Menu_AddButton(1, 500, 388, BOTON_HOVER, "derg.bmp", archive, 0, true, control);
    s->connection =
        Menu_AddButton(1, 405, 133, BOTON_HIGHLIGHTED, "tcp.bmp", archive, kOpaque, false, Menu_Text(ini, "OPC_CONEXION"));
    // Both control pictures take the same spot. SetConfiguracionLabels highlights the one
    // g_iControl selects and sets the other to idle.
    s->control[0] = Menu_AddButton(1, 405, 284, BOTON_HIGHLIGHTED, "raton.bmp", archive, kOpaque, false, control);
    s->control[1] = Menu_AddButton(1, 405, 284, BOTON_HIGHLIGHTED, "teclado.bmp", archive, kOpaque, false, control);
    // The sliders are for display here: their values are set from g_iVMusica and g_iVolumen, and
    // it is the arrows of the two rows that change those.
    s->musicSlider = Menu_AddSlider(5, 226, 212, "barra.bmp", archive, Menu_Text(ini, "OPC_VMUSICA"));
    s->soundSlider = Menu_AddSlider(5, 226, 233, "barra.bmp", archive, Menu_Text(ini, "OPC_VSONIDO"));
    for (int i = 0; i < LBL_COUNT; ++i) {
        const LabelPlace& p = kLabels[i];
        // The widget is handed the buffer itself, still empty at this point.
        // SetConfiguracionLabels fills it at the end of Init, and later changes just rewrite the
        // buffer.
        s->label[i] = new (std::nothrow)
            CTextMenu(1, p.x, p.y, p.width, 16, s->text[i], &s->font, TEXT_CENTRE, kMenuWhite);
        if (s->label[i]) s->label[i]->set_autohelp(Menu_Text(ini, kRowTip[p.row]));
        Menu_Add(s->label[i]);
    }
}

void SetLabel(OptionsScreen* s, int label, const char* text) { Menu_CopyText(s->text[label], kLabelSize, text); }

// Rows that change one value each; several may act in one tick.
void ValueRows(OptionsScreen* s) {
    // Negative for the left arrow, positive for the right, 0 for no click, so each test below both
    // detects the click and gives its direction.
    auto arrow = [s](int row) { return Menu_ArrowClick(s->left[row], s->right[row]); };
    if (const int d = arrow(ROW_DETALLE)) {
        g_iDetalle = Menu_Step(g_iDetalle, d, 0, 2);
        // Applied before the refresh, so that a setting on this screen that the preset touches is
        // shown with its new value.
        ApplyDetailPreset();
        SetConfiguracionLabels();
    }
    if (const int d = arrow(ROW_SONIDO)) {
        // The flag is the reverse of the row: left sets silence, right brings the sound back. The
        // refresh that follows also does the muting and switches the music.
        g_iSilencio = d < 0 ? 1 : 0;
        SetConfiguracionLabels();
    }
    if (const int d = arrow(ROW_VMUSICA)) {
        // Ten points a click, so 50 becomes 60 or 40. The refresh comes before SetMusicVolume
        // because moving off 0 turns g_iMusica on and restarts the music inside it; the new volume
        // is then set on the restarted music.
        g_iVMusica = Menu_Step(g_iVMusica, 10 * d, 0, 100);
        SetConfiguracionLabels();
        g_Music.SetMusicVolume(g_iVMusica);
    }
    if (const int d = arrow(ROW_VSONIDO)) {
        g_iVolumen = Menu_Step(g_iVolumen, 10 * d, 0, 100);
        SetConfiguracionLabels();
        g_Sounds.SetMasterVolume(g_iVolumen);
    }
    if (const int d = arrow(ROW_COMPLEX)) {
        // The level counts against detail, so the step is negated and the label shows 2 - g_iLod.
        // From 2 (BAJO), a right click gives 1 (MEDIO) and another gives 0 (ALTO).
        g_iLod = Menu_Step(g_iLod, -d, 0, 2);  // left is less detail
        SetConfiguracionLabels();
    }
    // In the order of the rows from ROW_SOMATLE to ROW_MOBILIAR. The arrows set the value
    // outright, left 0 and right 1, so a repeated click in one direction changes nothing.
    int* const switches[4] = {&g_iSombras, &g_iSEstadio, &g_iFigurantes, &g_iMobiliarion};
    for (int i = 0; i < 4; ++i) {
        if (const int d = arrow(ROW_SOMATLE + i)) {
            *switches[i] = d < 0 ? 0 : 1;
            SetConfiguracionLabels();
        }
    }
    if (const int d = Menu_ArrowClick(s->controlLeft, s->controlRight)) {
        g_iControl = d < 0 ? 0 : 1;
        SetConfiguracionLabels();
    }
}

// A changed resolution opens the message box; the ends of the list do not.
bool ResolutionRow(OptionsScreen* s) {
    if (Menu_Clicked(s->left[ROW_RESOLUCION])) {
        // The index moves first and is tested afterwards. From 0 it becomes -1, fails the test and
        // is put back to 0 without a message.
        if (--g_iResolucion >= 0) {
            SetConfiguracionLabels();
            Init_ConfiguracionMensaje();
            return true;
        }
        g_iResolucion = 0;
    }
    if (Menu_Clicked(s->right[ROW_RESOLUCION])) {
        // With 4 resolutions, index 3 becomes 4, equals the count and is put back to 3. Returning
        // true tells the loop to stop for this tick, since the message box now holds g_pfnLoop.
        if (++g_iResolucion != g_nResoluciones) {
            SetConfiguracionLabels();
            Init_ConfiguracionMensaje();
            return true;
        }
        g_iResolucion = g_nResoluciones - 1;
    }
    return false;
}

}  // namespace

bool DeriveSoundState() {
    if (g_iSilencio) {
        // The music is restarted only when the flag really changes. This runs after every settings
        // click, and without the test each of them would start the music over.
        if (g_iMusica) {
            g_iMusica = 0;
            CMWindow::RestartMusic();
        }
        g_iSonido = 0;
        return true;
    }
    if (g_iVMusica == 0 && g_iMusica) {
        g_iMusica = 0;
        CMWindow::RestartMusic();
    } else if (g_iVMusica != 0 && !g_iMusica) {
        g_iMusica = 1;
        CMWindow::RestartMusic();
    }
    // The result concerns the sound table alone: with music at 50 and effects at 0, g_iMusica is 1
    // and the function still returns true.
    g_iSonido = g_iVolumen != 0 ? 1 : 0;
    return g_iSonido == 0;
}

void SetConfiguracionLabels() {
    // Done before the test for a screen, so the sound state is applied even when the OptionsScreen
    // could not be allocated.
    g_Sounds.SetMute(DeriveSoundState());
    OptionsScreen* s = g_pOpciones;
    if (!s) return;
    const CFileIni* ini = s->ini;
    // An index outside the list shows the first name instead of reading past the array;
    // g_iResolucion itself is left as it is.
    const int resolution = g_iResolucion >= 0 && g_iResolucion < g_nResoluciones ? g_iResolucion : 0;
    SetLabel(s, LBL_RESOLUCION, g_aszResoluciones[resolution]);
    SetLabel(s, LBL_DETALLE, LevelWord(ini, g_iDetalle));
    SetLabel(s, LBL_SONIDO, Menu_Text(ini, g_iSilencio ? "SILENCIO" : "ACTIVO"));
    SetLabel(s, LBL_COMPLEX, LevelWord(ini, 2 - g_iLod));
    SetLabel(s, LBL_SOMATLE, YesNo(ini, g_iSombras));
    SetLabel(s, LBL_SOMESTA, YesNo(ini, g_iSEstadio));
    SetLabel(s, LBL_FIGURANTES, YesNo(ini, g_iFigurantes));
    SetLabel(s, LBL_MOBILIAR, YesNo(ini, g_iMobiliarion));
    if (s->musicSlider) s->musicSlider->SetValue(g_iVMusica);
    if (s->soundSlider) s->soundSlider->SetValue(g_iVolumen);
    if (s->connection) s->connection->SetState(BOTON_HIGHLIGHTED);
    for (int i = 0; i < 2; ++i)
        if (s->control[i]) s->control[i]->SetState(i == g_iControl ? BOTON_HIGHLIGHTED : BOTON_IDLE);
}

bool Init_Configuracion() {
    if (Screen_MissingArchive("manager\\Configu.dat", Init_MainMenu)) return true;
    Q7_Log("screen: Init_Configuracion\n");
    CMWindow::ScreenStarted();
    CMWindow::SetMusic("musica\\menus.ogg");
    GInitMenu();
    CQ7Pack archive("manager\\Configu.dat");
    // Read before the widgets are built and refreshed, so that they open on the saved values.
    Read_Configuracion();
    g_pfnLoop = Loop_Configuracion;
    g_pfnEnd = End_Configuracion;
    g_pOpciones = new (std::nothrow) OptionsScreen;
    if (g_pOpciones) {
        // Kept on the heap until End, unlike the archive, because SetConfiguracionLabels looks up
        // words in it after every change.
        g_pOpciones->ini = new (std::nothrow) CFileIni;
        if (g_pOpciones->ini) g_pOpciones->ini->LoadFromPack("spanish.ini", &archive);
        g_pOpciones->font.Attach(&g_fntZurich10);
        BuildIcons(g_pOpciones, &archive);
        BuildRows(g_pOpciones, &archive);
    }
    SetConfiguracionLabels();
    GCloseMenu();
    return true;
}

bool Loop_Configuracion() {
    GUpdateMenu();
    OptionsScreen* s = g_pOpciones;
    if (!s) {
        g_pfnInit = Init_MainMenu;
        return false;
    }
    if (Menu_Clicked(s->help)) return Init_ConfiguracionHelp();
    if (Menu_Clicked(s->exit)) {
        g_pfnInit = Init_MainMenu;
        return false;
    }
    // The message box has just opened, so no other row or key may act in this tick.
    if (ResolutionRow(s)) return true;
    ValueRows(s);
    if (Menu_Clicked(s->previous)) {
        g_pfnInit = Init_MainMenu;
        return false;
    }
    if (Menu_KeyPressed(KEY_F1)) return Init_ConfiguracionHelp();
    // Escape and Enter do the same: changes are applied as they are made and End saves them on
    // every way out, so there is no cancelling.
    if (Menu_KeyPressed(KEY_ESCAPE) || Menu_KeyPressed(KEY_ENTER)) {
        g_pfnInit = Init_MainMenu;
        return false;
    }
    return true;
}

void End_Configuracion() {
    Write_Configuracion();
    OptionsScreen* s = g_pOpciones;
    // Cleared before the teardown, so a refresh from here on finds no screen instead of widgets
    // being deleted.
    g_pOpciones = nullptr;
    if (s) {
        delete s->ini;
        s->ini = nullptr;
    }
    GDeleteMenu();
    if (!s) return;
    for (CBitmapMenu** b : {&s->background, &s->help, &s->options, &s->exit, &s->previous, &s->connectionLeft,
                            &s->connectionRight, &s->controlLeft, &s->controlRight, &s->connection, &s->control[0],
                            &s->control[1]})
        Menu_Delete(b);
    for (int row = 0; row < ROW_COUNT; ++row) {
        Menu_Delete(&s->left[row]);
        Menu_Delete(&s->right[row]);
    }
    Menu_Delete(&s->musicSlider);
    Menu_Delete(&s->soundSlider);
    // The labels go before the struct, which holds the text buffers and the font they were given.
    for (CTextMenu*& label : s->label) Menu_Delete(&label);
    delete s;
}

bool Init_ConfiguracionHelp() {
    Q7_Log("screen: Init_ConfiguracionHelp\n");
    return HelpBox_Init("manager\\configu.dat", Loop_ConfiguracionHelp);
}

bool Loop_ConfiguracionHelp() { return HelpBox_Loop(End_ConfiguracionHelp, Loop_Configuracion); }

void End_ConfiguracionHelp() { HelpBox_End(); }

namespace {

// Says that the change takes effect at the next start, which is why ResolutionRow merely records
// the index. The space after \xE0 also ends the hex escape; a hex digit there would be read as
// part of it.
char g_szMensaje[] = "Questa modifica sar\xE0 attiva la prossima volta che avvii Velmora";
CMenuFont* g_pMensajeFont = nullptr;
CBitmapMenu* g_pMensajeBox = nullptr;
CTextMenu* g_pMensajeText = nullptr;

}  // namespace

bool Init_ConfiguracionMensaje() {
    Q7_Log("screen: Init_ConfiguracionMensaje\n");
    // Only the loop is replaced. g_pfnEnd stays End_Configuracion, as the options screen is still
    // open below.
    g_pfnLoop = Loop_ConfiguracionMensaje;
    g_bHelpBoxOpen = 1;
    CQ7Pack archive("manager\\mensaje.dat");
    g_pMensajeFont = new (std::nothrow) CMenuFont;
    if (g_pMensajeFont) g_pMensajeFont->Attach(&g_fntZurich10);
    g_pMensajeBox = Menu_AddButton(0, 91, 211, BOTON_IDLE, "base.bmp", &archive, 0);
    g_pMensajeText =
        new (std::nothrow) CTextMenu(1, 91, 237, 458, 35, g_szMensaje, g_pMensajeFont, TEXT_CENTRE, kMenuWhite);
    Menu_Add(g_pMensajeText);
    // Confines the mouse to the box while it is open; End_ConfiguracionMensaje restores the full
    // 640 by 480 layout.
    GSetMouseArea(96, 216, 533, 250);
    return true;
}

bool Loop_ConfiguracionMensaje() {
    GUpdateMenu();
    if (Menu_KeyPressed(KEY_ESCAPE) || Menu_NewPress()) End_ConfiguracionMensaje();
    // The press that closed the box counts as held on the screen below.
    g_iMouseButtonsAnt = g_iMouseButtons;
    return true;
}

void End_ConfiguracionMensaje() {
    g_pfnLoop = Loop_Configuracion;
    Menu_Delete(&g_pMensajeBox);
    Menu_Delete(&g_pMensajeText);
    // Deleted after the text widget that was given it.
    delete g_pMensajeFont;
    g_pMensajeFont = nullptr;
    GSetMouseArea(0, 0, 640, 480);
    g_bHelpBoxOpen = 0;
}
