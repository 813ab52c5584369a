/*
 * Runs the tutorial's event picker and the timed caption boxes shown during a tutorial event. The
 * picker's loop stores the chosen event in g_iPrueba and ends the screen; End_TutorialMenu then
 * frees the widgets and, if an event was chosen, sets the tutorial flags, generates a game and
 * launches it. The captions are separate from the picker: prepara_cuadro_texto must load a section
 * before actualiza_cuadro_texto is called each tick. Both caption functions share the g_aCaptions
 * table, the panel and the timeline clock.
 */
#include "game/framework/screens/Tutorial.h"

#include <cstdio>
#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/TextField.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/ScreenKit.h"
#include "game/framework/services/venue/GameBlock.h"
#include "game/framework/screens/MissingArchive.h"

int g_bTutorial = 0;
int g_nCaptions = 0;
char g_szTituloTutorial[32];
TutorialCaption g_aCaptions[kMaxCaptions];
int g_iCaption = -1;
float g_fCaptionTime = 0.0f;
float g_fCaptionPause = 0.0f;
CBitmap2D* g_pCaptionPanel = nullptr;

namespace {

const char* const kArchive = "manager\\tutorial.dat";

struct PickerButton {
    const char* picture;
    int x, y;
    const char* tip;
    // Becomes g_iPrueba when clicked. It must not be 0, which End_TutorialMenu takes as nothing
    // chosen.
    int event;
};
// In the order the clicks are examined.
const PickerButton kEvents[] = {
    {"lanza2.bmp", 6, 250, "OPC_LANZAR", 11},     {"salta1.bmp", 55, 321, "OPC_LONGITUD", 6},
    {"salta2.bmp", 55, 367, "OPC_ALTURA", 7},     {"fondo.bmp", 203, 384, "OPC_FONDO", 13},
    {"veloz.bmp", 136, 150, "OPC_VELOZ", 1},      {"relevos.bmp", 203, 110, "OPC_RELEVOS", 17},
    {"haltero.bmp", 345, 202, "OPC_HALTERO", 27}, {"natacion.bmp", 514, 367, "OPC_NATACION", 19},
    {"tiro.bmp", 483, 129, "OPC_TIRO", 28},       {"plato.bmp", 323, 346, "OPC_PLATO", 29},
};
constexpr int kPickerEvents = static_cast<int>(sizeof kEvents / sizeof kEvents[0]);

// Lives from Init_TutorialMenu to End_TutorialMenu, which deletes the texts and each widget before
// the struct itself.
struct Picker {
    CFileIni* texts = nullptr;
    CBitmapMenu* background = nullptr;
    ScreenFooter footer;
    CBitmapMenu* event[kPickerEvents] = {};
};

Picker* g_pPicker = nullptr;

// Puts caption i in the one shared panel, replacing its former text. i must be below g_nCaptions.
// Without a panel nothing is drawn, yet the timeline and its pauses go on.
void Caption(int i) {
    CBitmap2D* box = g_pCaptionPanel;
    if (!box) return;
    box->ClearTexts();
    box->AddText(&g_fntTahoma8, g_aCaptions[i].text);
    box->SetPos(g_aCaptions[i].x, g_aCaptions[i].y, 0);
    box->m_bVisible = 1;
}

}  // namespace

void Tutorial_LoadCaptions(const CFileIni& ini, const char* section) {
    int count = ini.get_value_int(section, "NUM");
    // Keeps the loop below inside g_aCaptions: NUM = -2 gives 0 captions and NUM = 14 gives 10.
    g_nCaptions = count < 0 ? 0 : count > kMaxCaptions ? kMaxCaptions : count;
    CopyText(g_szTituloTutorial, ini.get_value_char(section, "TITULO"));
    for (int i = 0; i < g_nCaptions; ++i) {
        char key[16];
        TutorialCaption& c = g_aCaptions[i];
        // The ini counts from 1, so entry 0 is read from texto1, x1, y1 and t1.
        std::snprintf(key, sizeof key, "texto%d", i + 1);
        CopyText(c.text, ini.get_value_char(section, key));
        std::snprintf(key, sizeof key, "x%d", i + 1);
        c.x = ini.get_value_int(section, key);
        std::snprintf(key, sizeof key, "y%d", i + 1);
        c.y = ini.get_value_int(section, key);
        std::snprintf(key, sizeof key, "t%d", i + 1);
        c.t = ini.get_value_float(section, key);
    }
    // No caption counts as shown yet, so the first one to start is seen as a change and pauses the
    // event.
    g_iCaption = -1;
    g_fCaptionTime = 0.0f;
    g_fCaptionPause = 0.0f;
}

void prepara_cuadro_texto(const char* section) {
    {
        CQ7Pack tutorial("tutorial.dat");
        CQ7Image* image = g_RenderList2D.LoadImage("ayudatu.bmp", &tutorial, 0);
        // If the picture cannot be loaded the panel stays null, which the other caption functions
        // test for.
        g_pCaptionPanel = image ? g_RenderList2D.AddBMP(image, 90, 40, 0) : nullptr;
        if (g_pCaptionPanel) g_pCaptionPanel->m_bVisible = 0;
    }
    CQ7Pack data("data.dat");
    CFileIni ini;
    ini.LoadFromPack("spatut.ini", &data);
    Tutorial_LoadCaptions(ini, section ? section : "");
}

// Hides the panel, then finds the last caption whose start has passed and shows it again. The
// starts must rise through the table. With starts of 0, 5 and 12 s and a clock of 6000 ms,
// captions 0 and 1 have started; caption 2 has not, so caption 1 is drawn.
void actualiza_cuadro_texto() {
    if (g_pCaptionPanel) g_pCaptionPanel->m_bVisible = 0;
    int shown = -1;
    for (int i = 0; i < g_nCaptions; ++i) {
        // t is in seconds and the clock in milliseconds, hence the factor of 1000.
        if (g_aCaptions[i].t * 1000.0f > g_fCaptionTime) continue;
        shown = i;
        if (i == g_nCaptions - 1 || g_aCaptions[i + 1].t * 1000.0f > g_fCaptionTime) Caption(i);
    }
    // Only a change of caption sets the pause, so once the event clears g_bPausa the same caption
    // does not set it again.
    if (shown != g_iCaption) g_bPausa = 1;
    g_iCaption = shown;
    // Comes after the pause is set, so the clock already stands still in the tick where a new
    // caption appears.
    if (!g_bPausa) g_fCaptionTime += static_cast<float>(g_iDeltaMs);
}

// Rewinds the clock but leaves the table, the panel and g_iCaption alone. If caption 0 starts at 0
// s, it pauses the event again only when another caption was the last one shown.
void reinicia_cuadro_texto() {
    g_fCaptionTime = 0.0f;
    g_fCaptionPause = 0.0f;
}

bool Init_TutorialMenu() {
    // 0 stands for no choice until a button is clicked; End_TutorialMenu relies on it to tell
    // leaving from starting. The two tutorial flags are cleared too, as this screen is also where
    // a tutorial event returns to.
    g_iPrueba = 0;
    g_bTutorial = 0;
    g_bTutorialEvento = 0;
    if (Screen_MissingArchive(kArchive, Init_MainMenu)) return true;
    Screen_Begin("Init_TutorialMenu", "musica\\menus.ogg", Loop_TutorialMenu, End_TutorialMenu);
    g_pPicker = new (std::nothrow) Picker;
    if (Picker* p = g_pPicker) {
        CQ7Pack archive(kArchive);
        p->texts = new (std::nothrow) CFileIni;
        if (p->texts) p->texts->LoadFromPack("spanish.ini", &archive);
        p->background = Screen_Background("base.bmp", &archive);
        Screen_AddFooter(&p->footer, {{371, 427}, {409, 427}, {461, 427}, {-1, -1}, {-1, -1}}, &archive, p->texts);
        for (int i = 0; i < kPickerEvents; ++i)
            p->event[i] = Screen_Button(kEvents[i].x, kEvents[i].y, kEvents[i].picture, &archive, p->texts,
                                        kEvents[i].tip);
    }
    GCloseMenu();
    return true;
}

bool Loop_TutorialMenu() {
    GUpdateMenu();
    Picker* p = g_pPicker;
    if (!p) return true;
    for (int i = 0; i < kPickerEvents; ++i) {
        if (Menu_Clicked(p->event[i])) {
            g_iPrueba = kEvents[i].event;
            // g_pfnInit is not set here: End_TutorialMenu launches the event from g_iPrueba.
            return false;
        }
    }
    if (Menu_Clicked(p->footer.help)) return Init_TutorialMenuHelp();
    if (Menu_Clicked(p->footer.options)) {
        // Must be set before the options open, so that they can hand control back to this loop.
        g_pfnLoopOpciones = Loop_TutorialMenu;
        return Init_MConfiguracion();
    }
    if (Menu_Clicked(p->footer.exit)) {
        g_pfnInit = Init_MainMenu;
        return false;
    }
    if (Screen_HelpKey()) return Init_TutorialMenuHelp();
    if (Menu_KeyPressed(KEY_ESCAPE)) {
        g_pfnInit = Init_MainMenu;
        return false;
    }
    return true;
}

void End_TutorialMenu() {
    Picker* p = g_pPicker;
    g_pPicker = nullptr;
    if (p) delete p->texts;
    GDeleteMenu();
    if (p) {
        Menu_Delete(&p->background);
        Screen_DeleteFooter(&p->footer);
        for (CBitmapMenu*& e : p->event) Menu_Delete(&e);
        delete p;
    }
    // Left by exit or Escape, where g_pfnInit already names the main menu.
    if (g_iPrueba == 0) return;
    g_bTutorial = 1;
    g_bTutorialEvento = 1;
    g_iTipoCompeticion = 0;
    Arcade_Genera_Partida();  // before the launcher reads the block's reference marks
    // Called last, with the picker already freed and the flags, competition type and game in
    // place.
    PonPrueba(Init_TutorialMenu);
}

bool Init_TutorialMenuHelp() { return Screen_OpenHelp("Init_TutorialMenuHelp", kArchive, Loop_TutorialMenuHelp); }
bool Loop_TutorialMenuHelp() { return HelpBox_Loop(End_TutorialMenuHelp, Loop_TutorialMenu); }
void End_TutorialMenuHelp() { HelpBox_End(); }
