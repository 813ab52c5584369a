/*
 * Runs the options popup, which borrows the Loop slot of the screen beneath it, and the key
 * redefinition box, which borrows the slot from the popup in turn. Init builds the windows and
 * reads the settings; each Loop pass turns clicks into changes of the global settings, and
 * SetMConfiguracionLabels then copies those globals into the text buffers and sliders. End writes
 * the settings and deletes the windows. Callers must set g_pfnLoopOpciones before
 * Init_MConfiguracion, because closing hands the slot back to it. The popup stays allocated while
 * the redefinition box is open.
 */
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/files/Q7Pack.h"
#include "engine/sound/VLMMusic.h"
#include "engine/sound/VLMSound.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/SetupIni.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/SliderMenu.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/saves/Grabar.h"
#include "game/framework/screens/MissingArchive.h"
#include "platform/input_keys.h"

// Bit mask of what the popup offers: 1 shows the load button and 2 the save button, so 3 shows
// both and 0 neither. Init_MainMenu sets it to 0.
int g_iLoadSaveOptions = 0;
// Once this is nonzero, the next pass of Loop_MConfiguracion closes the popup without looking at a
// button.
int g_bPartidaCargada = 0;
// The arrows step this with 4 and 8 as its limits.
int g_iParticipantes = 8;

namespace {

constexpr uint32_t kOpaque = 0xffffffffu;
constexpr int kLabelSize = 32;

// Rows from top to bottom. The value indexes kRowTip and the arrow arrays and also sets the row's
// vertical position, so the order must fit all of them.
enum Row { ROW_SONIDO, ROW_VMUSICA, ROW_VSONIDO, ROW_CORTINAS, ROW_DETALLE, ROW_PARTICIP, ROW_COUNT };
const char* const kRowTip[ROW_COUNT] = {"OPC_SONIDO",   "OPC_VMUSICA",  "OPC_VSONIDO",
                                        "OPC_CORTINAS", "OPC_NDETALLE", "OPC_PARTICIP"};
enum Label { LBL_SONIDO, LBL_CORTINAS, LBL_DETALLE, LBL_PARTICIP, LBL_COUNT };
struct LabelPlace {
    int y, height, row;
};
// Four of the six rows have a text; the two volume rows show a slider instead. `row` links a label
// to the help text of its row.
const LabelPlace kLabels[LBL_COUNT] = {
    {161, 14, ROW_SONIDO}, {231, 16, ROW_CORTINAS}, {253, 14, ROW_DETALLE}, {276, 14, ROW_PARTICIP}};

char g_szNoDisponible[] = "Non disponibile";

// The labels are given the addresses of the fonts and text buffers in here, so End_MConfiguracion
// deletes the labels before this object.
struct OptionsPopup {
    CFileIni* ini = nullptr;
    CMenuFont font;         // the popup's own glyph strip
    CMenuFont defaultFont;  // for the text shown when the curtain is missing
    CBitmapMenu* window = nullptr;
    CBitmapMenu* close = nullptr;
    CBitmapMenu* load = nullptr;
    CBitmapMenu* save = nullptr;
    CBitmapMenu* redefine = nullptr;
    CBitmapMenu* left[ROW_COUNT] = {};
    CBitmapMenu* right[ROW_COUNT] = {};
    CSliderMenu* musicSlider = nullptr;
    CSliderMenu* soundSlider = nullptr;
    CTextMenu* label[LBL_COUNT] = {};
    char text[LBL_COUNT][kLabelSize] = {};
};

// Null while the popup is closed and when its allocation failed, so the functions that use it test
// it first.
OptionsPopup* g_pPopup = nullptr;

// The load and save buttons are built always and shown only where offered;
// an offered one rests on its own resting picture ("cargar0.bmp") when the
// archive has one, since the window cannot show buttons it may not have.
CBitmapMenu* OfferedButton(bool offered, int y, const char* picture, const char* resting, CQ7Pack* archive,
                           const char* tip) {
    CBitmapMenu* button = new (std::nothrow) CBitmapMenu(1, 260, y, BOTON_HOVER, picture, archive, kOpaque);
    if (!button) return nullptr;
    button->SharePicture(BOTON_PRESSED, BOTON_HOVER);
    button->set_autohelp(tip);
    // A button that is not offered never joins the menu, but the popup still holds it and
    // End_MConfiguracion deletes it.
    if (!offered) return button;
    if (archive->Exists(resting)) button->LoadPicture(BOTON_IDLE, resting, archive);
    CMWindow::Add(button);
    return button;
}

void BuildPopup(OptionsPopup* p, CQ7Pack* archive) {
    const CFileIni* ini = p->ini;
    p->window = Menu_AddButton(0, 134, 77, BOTON_IDLE, "base.bmp", archive, 0);
    p->close = Menu_AddButton(1, 442, 347, BOTON_HOVER, "ico3.bmp", archive, kOpaque, true, Menu_Text(ini, "OPC_SALIDA"));
    p->load = OfferedButton(g_iLoadSaveOptions & 1, 334, "cargar.bmp", "cargar0.bmp", archive,
                            Menu_Text(ini, "OPC_CARGAR"));
    p->save = OfferedButton(g_iLoadSaveOptions & 2, 361, "salvar.bmp", "salvar0.bmp", archive,
                            Menu_Text(ini, "OPC_SALVAR"));
    p->redefine = Menu_AddButton(1, 255, 302, BOTON_HOVER, "redefine.bmp", archive, kOpaque, true);
    for (int row = 0; row < ROW_COUNT; ++row) {
        // Rows lie 23 units apart: the first pair of arrows sits at 158, the sixth at 158 + 23 * 5
        // = 273.
        const int y = 158 + 23 * row;
        const char* tip = Menu_Text(ini, kRowTip[row]);
        p->left[row] = Menu_AddButton(1, 395, y, BOTON_HOVER, "izqg.bmp", archive, 0, true, tip);
        p->right[row] = Menu_AddButton(1, 431, y, BOTON_HOVER, "derg.bmp", archive, 0, true, tip);
    }
    p->musicSlider = Menu_AddSlider(5, 301, 184, "barra.bmp", archive, Menu_Text(ini, "OPC_VMUSICA"));
    p->soundSlider = Menu_AddSlider(5, 301, 207, "barra.bmp", archive, Menu_Text(ini, "OPC_VSONIDO"));
    for (int i = 0; i < LBL_COUNT; ++i) {
        const LabelPlace& place = kLabels[i];
        // Without a curtain this label gets a fixed text in the default font instead of its
        // buffer.
        const bool missingCurtain = i == LBL_CORTINAS && !g_bCortina;
        p->label[i] = new (std::nothrow)
            CTextMenu(1, 303, place.y, 92, place.height, missingCurtain ? g_szNoDisponible : p->text[i],
                      missingCurtain ? &p->defaultFont : &p->font, TEXT_VCENTRE, kMenuWhite);
        if (p->label[i]) p->label[i]->set_autohelp(Menu_Text(ini, kRowTip[place.row]));
        Menu_Add(p->label[i]);
    }
}

// Each row reads its pair of arrows as a signed step d, 0 when neither was clicked. Every change
// ends in SetMConfiguracionLabels, because the labels and sliders do not follow the globals on
// their own.
void Rows(OptionsPopup* p) {
    auto arrow = [p](int row) { return Menu_ArrowClick(p->left[row], p->right[row]); };
    if (const int d = arrow(ROW_SONIDO)) {
        // A negative step silences the game and a positive one brings the sound back. The label
        // update calls DeriveSoundState, so nothing more is needed here.
        g_iSilencio = d < 0 ? 1 : 0;
        SetMConfiguracionLabels();
    }
    if (const int d = arrow(ROW_VMUSICA)) {
        // One click is worth 10, with 0 and 100 as the limits: from 50 a negative step gives 40.
        // The music hears the new volume at once, before the popup is closed.
        g_iVMusica = Menu_Step(g_iVMusica, 10 * d, 0, 100);
        g_Music.SetMusicVolume(g_iVMusica);
        SetMConfiguracionLabels();
    }
    if (const int d = arrow(ROW_VSONIDO)) {
        g_iVolumen = Menu_Step(g_iVolumen, 10 * d, 0, 100);
        g_Sounds.SetMasterVolume(g_iVolumen);
        SetMConfiguracionLabels();
    }
    // Without a curtain the arrows are not even read, so g_iCortinas keeps its value.
    if (const int d = g_bCortina ? arrow(ROW_CORTINAS) : 0) {
        g_iCortinas = d < 0 ? 0 : 1;
        SetMConfiguracionLabels();
    }
    if (const int d = arrow(ROW_DETALLE)) {
        g_iDetalle = Menu_Step(g_iDetalle, d, 0, 2);
        // The preset takes no argument, so g_iDetalle has to hold the new level before this call.
        ApplyDetailPreset();
        SetMConfiguracionLabels();
    }
    if (const int d = arrow(ROW_PARTICIP)) {
        g_iParticipantes = Menu_Step(g_iParticipantes, d, 4, 8);
        SetMConfiguracionLabels();
    }
}

// Returning true keeps the screen beneath running with its own Loop back in the slot; false is
// what the screens return to be left.
bool ClosePopup() {
    End_MConfiguracion();
    g_pfnLoop = g_pfnLoopOpciones;
    return true;
}

}  // namespace

void SetMConfiguracionLabels() {
    // Runs before the null test, so the sound state follows the settings even when there is no
    // popup to refresh.
    DeriveSoundState();
    OptionsPopup* p = g_pPopup;
    if (!p) return;
    const CFileIni* ini = p->ini;
    // Only the buffers are rewritten; the labels were built on them and need no call of their own.
    Menu_CopyText(p->text[LBL_SONIDO], kLabelSize, Menu_Text(ini, g_iSilencio ? "SILENCIO" : "ACTIVO"));
    if (g_bCortina) Menu_CopyText(p->text[LBL_CORTINAS], kLabelSize, Menu_Text(ini, g_iCortinas == 1 ? "SI" : "NO"));
    const char* detail = g_iDetalle == 0 ? "BAJO" : g_iDetalle == 1 ? "MEDIO" : g_iDetalle == 2 ? "ALTO" : "";
    Menu_CopyText(p->text[LBL_DETALLE], kLabelSize, Menu_Text(ini, detail));
    std::snprintf(p->text[LBL_PARTICIP], kLabelSize, "%d", g_iParticipantes);
    if (p->musicSlider) p->musicSlider->SetValue(g_iVMusica);
    if (p->soundSlider) p->soundSlider->SetValue(g_iVolumen);
}

bool Init_MConfiguracion() {
    // Tested before anything is built, so on failure there is just the message box, which closes
    // back to the same Loop as the popup would.
    if (Overlay_MissingArchive("manager\\Configp.dat", g_pfnLoopOpciones)) return true;
    Q7_Log("screen: Init_MConfiguracion\n");
    CMWindow::ScreenStarted();
    GInitMenu();
    // Local to this function, so the pictures, the font and the texts all have to be loaded before
    // it returns.
    CQ7Pack archive("manager\\Configp.dat");
    Read_Configuracion();
    g_pfnLoop = Loop_MConfiguracion;
    g_pPopup = new (std::nothrow) OptionsPopup;
    // If the allocation fails the Loop is installed all the same, and its first pass closes the
    // popup again.
    if (g_pPopup) {
        g_pPopup->ini = new (std::nothrow) CFileIni;
        if (g_pPopup->ini) g_pPopup->ini->LoadFromPack("spanish.ini", &archive);
        g_pPopup->font.Load("swis11.bmp", &archive, MenuFontOrder(0), 0);
        g_pPopup->defaultFont.Attach(&g_fntTahoma0875);
        BuildPopup(g_pPopup, &archive);
    }
    // Has to follow BuildPopup, since the sliders it sets do not exist before that.
    SetMConfiguracionLabels();
    GCloseMenu();
    return true;
}

bool Loop_MConfiguracion() {
    GUpdateMenu();
    OptionsPopup* p = g_pPopup;
    if (g_bPartidaCargada || !p) return ClosePopup();
    if (Menu_Clicked(p->load) || Menu_Clicked(p->save)) {
        // Both buttons open the same dialog: 1 asks for loading, 0 for saving. The popup is not
        // ended here and keeps its windows meanwhile.
        g_bModoCargar = Menu_Clicked(p->load) ? 1 : 0;
        return Init_Grabar();
    }
    if (Menu_Clicked(p->close)) return ClosePopup();
    if (Menu_Clicked(p->redefine)) return Init_Redefinir();
    Rows(p);
    if (Menu_KeyPressed(KEY_ESCAPE)) return ClosePopup();
    return true;
}

void End_MConfiguracion() {
    // The settings live in globals, so they are written even when the popup was never allocated.
    Write_Configuracion();
    OptionsPopup* p = g_pPopup;
    // Cleared before the windows go, so a label update from here on finds no popup.
    g_pPopup = nullptr;
    if (p) {
        delete p->ini;
        p->ini = nullptr;
    }
    GDeleteMenu();
    if (!p) return;
    // The load and save buttons are deleted here whether or not they were ever added to the menu.
    for (CBitmapMenu** b : {&p->window, &p->close, &p->load, &p->save, &p->redefine}) Menu_Delete(b);
    for (int row = 0; row < ROW_COUNT; ++row) {
        Menu_Delete(&p->left[row]);
        Menu_Delete(&p->right[row]);
    }
    Menu_Delete(&p->musicSlider);
    Menu_Delete(&p->soundSlider);
    for (CTextMenu*& label : p->label) Menu_Delete(&label);
    delete p;
}

namespace {

constexpr int kLineSize = 64;
constexpr int kKeysPerPlayer = 5;
const char* const kPrompts[kKeysPerPlayer] = {
    "Scegli un pulsante per SINISTRA", "Scegli un pulsante per DESTRA", "Scegli un pulsante per AZIONE 1",
    "Scegli un pulsante per AZIONE 2", "Scegli un pulsante per AZIONE 3"};

// State of one run: `player` is 0 or 1, `count` is the number of keys that player has chosen so
// far, and `done` is set after the second player's fifth key. `timer` starts at 500 so that the
// first key is taken without a wait.
struct Redefinition {
    int done = 0, count = 0, player = 0, timer = 500;
    int oldOne[kKeysPerPlayer] = {}, oldTwo[kKeysPerPlayer] = {};  // put back by Escape
    char line[3][kLineSize] = {};
    CBitmapMenu* picture = nullptr;
    CTextMenu* label[3] = {};
    CMenuFont font;
};

Redefinition* g_pRedefinir = nullptr;

void SetLine(Redefinition* r, int i, const char* text) { Menu_CopyText(r->line[i], kLineSize, text); }

// With several keys down the lowest code wins, so one pass takes one key at most; -1 means that
// none is held.
int LowestHeldKey() {
    for (int code = 0; code < 256; ++code)
        if (g_abTeclas[code]) return code;
    return -1;
}

// Keys the game keeps for itself: Escape, Insert (screenshots), F1 to F8
// (help, race cameras) and F10 (the sprints' camera).
bool Reserved(int key) {
    return key == platform::kKeyEscape || key == platform::kKeyInsert ||
           (key >= platform::kKeyF1 && key < platform::kKeyF1 + 8) || key == platform::kKeyF1 + 9;
}

bool Taken(const int* keys, int count, int key) {
    for (int i = 0; i < count; ++i)
        if (keys[i] == key) return true;
    return false;
}

void TakeKey(Redefinition* r, int key) {
    // Player one's key is compared only with those chosen in this run, so at count 2 just entries
    // 0 and 1 matter and an old key may be chosen again. Player two's key is also compared with
    // all five of player one.
    const bool taken = r->player == 0 ? Taken(g_aiTeclasOne, r->count, key)
                                      : Taken(g_aiTeclasOne, kKeysPerPlayer, key) ||
                                            Taken(g_aiTeclasTwo, r->count, key);
    const bool refused = taken || Reserved(key);
    // A refused key leaves `count` alone, so the same prompt stays and the player tries again.
    if (refused) {
        SetLine(r, 0, "TASTO GI\xC0 UTILIZZATO");
    } else if (r->player == 0) {
        g_aiTeclasOne[r->count++] = key;
        SetLine(r, 0, "GIOCATORE UNO TASTIERA");
    } else {
        g_aiTeclasTwo[r->count++] = key;
        SetLine(r, 0, "GIOCATORE DUE TASTIERA");
    }
    // `count` is also the index of the next prompt. Player one's fifth key makes it 5, which hands
    // over to player two and starts again at 0. Player two's fifth ends the run, and the next Loop
    // pass closes the box.
    if (r->count < kKeysPerPlayer) {
        SetLine(r, 2, kPrompts[r->count]);
    } else if (r->player == 0) {
        SetLine(r, 0, "GIOCATORE DUE TASTIERA");
        SetLine(r, 1, " ");
        SetLine(r, 2, kPrompts[0]);
        r->player = 1;
        r->count = 0;
    } else {
        r->done = 1;
    }
}

}  // namespace

bool Init_Redefinir() {
    Q7_Log("screen: Init_Redefinir\n");
    CMWindow::ScreenStarted();
    GInitMenu();
    CQ7Pack archive("manager\\configp.dat");
    g_pfnLoop = Loop_Redefinir;
    Redefinition* r = g_pRedefinir = new (std::nothrow) Redefinition;
    if (r) {
        r->picture = Menu_AddButton(0, 180, 185, BOTON_IDLE, "baset.bmp", &archive, 0);
        SetLine(r, 0, "Giocatore uno tastiera e");
        SetLine(r, 1, "Giocatore due M.P.D. emulation");
        SetLine(r, 2, kPrompts[0]);
        // Saved before the first key is read, because TakeKey writes straight into the global
        // arrays.
        std::memcpy(r->oldOne, g_aiTeclasOne, sizeof r->oldOne);
        std::memcpy(r->oldTwo, g_aiTeclasTwo, sizeof r->oldTwo);
        r->font.Attach(&g_fntTahoma0875);
        const int ys[3] = {200, 220, 250};
        for (int i = 0; i < 3; ++i) {
            r->label[i] = new (std::nothrow) CTextMenu(1, 190, ys[i], 260, 20, r->line[i], &r->font, TEXT_VCENTRE,
                                                       kMenuWhite);
            Menu_Add(r->label[i]);
        }
    }
    GCloseMenu();
    return true;
}

bool Loop_Redefinir() {
    GUpdateMenu();
    Redefinition* r = g_pRedefinir;
    if (!r || r->done) {
        End_Redefinir();
        return true;
    }
    if (Menu_KeyPressed(KEY_ESCAPE)) {  // cancelled: every key stays as it was
        // Has to come before End_Redefinir, which writes the configuration and would otherwise
        // store a half-chosen set.
        std::memcpy(g_aiTeclasOne, r->oldOne, sizeof r->oldOne);
        std::memcpy(g_aiTeclasTwo, r->oldTwo, sizeof r->oldTwo);
        End_Redefinir();
        return true;
    }
    // At least 500 ms pass between two keys, which gives time to let go. A key still held after
    // that is read again and refused as already used.
    r->timer += g_iDeltaMs;
    if (r->timer < 500) return true;
    const int key = LowestHeldKey();
    if (key < 0) return true;
    r->timer = 0;
    TakeKey(r, key);
    return true;
}

void End_Redefinir() {
    Write_Configuracion();
    GDeleteMenu();
    Redefinition* r = g_pRedefinir;
    g_pRedefinir = nullptr;
    if (r) {
        Menu_Delete(&r->picture);
        for (CTextMenu*& label : r->label) Menu_Delete(&label);
        delete r;
    }
    // The popup was never ended, so its Loop simply resumes.
    g_pfnLoop = Loop_MConfiguracion;
}
