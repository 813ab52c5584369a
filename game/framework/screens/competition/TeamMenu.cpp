/*
 * Runs the screen where a competition's country, sex and handicap are chosen. The choices are
 * globals, while the windows live in one heap TeamMenu behind g_pTeam. Init_TeamMenu resets the
 * choices, builds the windows and fills the labels; Loop_TeamMenu turns clicks into new global
 * values and calls SetTeamMenuLabels to bring the display in line. To leave, the loop puts the
 * next screen's Init in g_pfnInit and returns false. End_TeamMenu reads that pointer to decide
 * whether a game block is made, so it must be set before End runs.
 */
#include "game/framework/screens/competition/TeamMenu.h"

#include <cstdio>
#include <new>

#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/SliderMenu.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/ScreenKit.h"
#include "game/framework/screens/competition/PruebaMenu.h"
#include "game/framework/screens/saves/SaveSlots.h"
#include "game/framework/services/venue/GameBlock.h"
#include "game/framework/screens/MissingArchive.h"

int g_bResetModalidad = 0;

namespace {

constexpr int kCountries = 10;
constexpr int kLabelSize = 32;
const char* const kArchive = "manager\\menue.dat";

// Owns the windows, texts and font of the screen. Pointers start null and can stay null when an
// allocation fails, so users of a single window check it first.
struct TeamMenu {
    CFileIni* texts = nullptr;
    CMenuFont font;
    CBitmapMenu* background = nullptr;
    ScreenFooter footer;
    CBitmapMenu* handicapDown = nullptr;
    CBitmapMenu* handicapUp = nullptr;
    CBitmapMenu* men = nullptr;
    CBitmapMenu* women = nullptr;
    CSliderMenu* bar[4] = {};
    CBitmapMenu* previousCountry = nullptr;
    CBitmapMenu* nextCountry = nullptr;
    // Flags and names are indexed by g_iPaisJugador. Each set is stacked at one position, so only
    // the chosen country's pair may be lit.
    CBitmapMenu* flag[kCountries] = {};
    CBitmapMenu* name[kCountries] = {};
    CTextMenu* handicapLabel = nullptr;
    CTextMenu* membersLabel = nullptr;
    // The labels get these buffers once, in Build; later changes only rewrite the buffers in
    // place, so they must live as long as the labels.
    char handicapText[kLabelSize] = {};
    char membersText[kLabelSize] = {};
};

TeamMenu* g_pTeam = nullptr;

// Tips, heights and the second index of g_aPaisBase share one order: entry i of each belongs to
// bar i.
const char* const kBarTips[4] = {"OPC_FUERZA", "OPC_VELOCIDAD", "OPC_SALTO", "OPC_RESISTE"};
const int kBarY[4] = {233, 279, 325, 371};

// Makes a label over a caller-owned buffer and gives it a help tip. Returns null when the
// allocation fails.
CTextMenu* Label(int x, int y, char* text, TeamMenu* t, const char* tip) {
    CTextMenu* label = new (std::nothrow) CTextMenu(1, x, y, 85, 20, text, &t->font, 4, kMenuWhite);
    if (label) label->set_autohelp(Menu_Text(t->texts, tip));
    Menu_Add(label);
    return label;
}

void Build(TeamMenu* t, CQ7Pack* archive) {
    const CFileIni* texts = t->texts;
    t->background = Screen_Background("fondoe.bmp", archive);
    Screen_AddFooter(&t->footer, {{369, 423}, {409, 423}, {462, 423}, {-1, -1}, {581, 424}}, archive, texts);
    t->handicapDown = Screen_Button(48, 175, "bv1.bmp", archive, texts, "OPC_HANDICAP");
    t->handicapUp = Screen_Button(85, 175, "bv2.bmp", archive, texts, "OPC_HANDICAP");
    t->men = Screen_Button(48, 280, "bv3.bmp", archive, texts, "OPC_INTEGRANTES");
    t->women = Screen_Button(85, 280, "bv4.bmp", archive, texts, "OPC_INTEGRANTES");
    for (int i = 0; i < 4; ++i)
        t->bar[i] = Menu_AddSlider(5, 406, kBarY[i], "barra.bmp", archive, Menu_Text(texts, kBarTips[i]));
    t->previousCountry = Screen_Button(286, 151, "botmeizq.bmp", archive, texts, "OPC_ANTERIOR");
    t->nextCountry = Screen_Button(450, 151, "botmeder.bmp", archive, texts, "OPC_SIGUIENTE");
    for (int i = 0; i < kCountries; ++i) {
        char name[16];
        // Picture files count from 1 while the arrays count from 0: country 8 uses f9.bmp and
        // n9.bmp.
        std::snprintf(name, sizeof name, "f%d.bmp", i + 1);
        t->flag[i] = Screen_Highlight(0, 345, name, archive);
        std::snprintf(name, sizeof name, "n%d.bmp", i + 1);
        t->name[i] = Screen_Highlight(303, 71, name, archive);
    }
    t->handicapLabel = Label(85, 217, t->handicapText, t, "OPC_HANDICAP");
    t->membersLabel = Label(85, 320, t->membersText, t, "OPC_INTEGRANTES");
}

// Lights or darkens the flag and name of the current country; an index outside 0 to 9 changes
// nothing.
void ShowCountry(TeamMenu* t, bool on) {
    if (g_iPaisJugador < 0 || g_iPaisJugador >= kCountries) return;
    Screen_SetHighlight(t->flag[g_iPaisJugador], on);
    Screen_SetHighlight(t->name[g_iPaisJugador], on);
}

// Looks up a text and gives "" when the texts or the key are absent, so callers never handle null.
const char* Text(const TeamMenu* t, const char* section, const char* key) {
    const char* text = t->texts ? t->texts->get_value_char(section, key) : nullptr;
    return text ? text : "";
}

void TurnCountry(TeamMenu* t, int step) {
    // The old country is darkened while g_iPaisJugador still points at it; after the change its
    // pictures could no longer be found and would stay lit.
    ShowCountry(t, false);
    // Adding kCountries before the second remainder keeps the index positive, as % keeps the sign
    // in C++: from 0 with step -1, -1 becomes 9; from 9 with step 1, 10 becomes 0.
    g_iPaisJugador = ((g_iPaisJugador + step) % kCountries + kCountries) % kCountries;
    SetTeamMenuLabels();
    CMWindow::PageChanged();
    GRedrawMenu();
}

}  // namespace

// Brings labels, flag and bars in line with the globals. It lights the current country but darkens
// no other, so whoever changes the country must darken the old one first, as TurnCountry does.
void SetTeamMenuLabels() {
    TeamMenu* t = g_pTeam;
    if (!t) return;
    static const char* const kHandicaps[3] = {"BAJO", "MEDIO", "ALTO"};
    // An out-of-range handicap gives an empty key instead of reading past the table.
    const char* handicap = g_iHandicap >= 0 && g_iHandicap <= 2 ? kHandicaps[g_iHandicap] : "";
    Menu_CopyText(t->handicapText, kLabelSize, Text(t, "HANDICAP", handicap));
    Menu_CopyText(t->membersText, kLabelSize, Text(t, "INTEGRANTES", g_iSexo ? "MUJERES" : "HOMBRES"));
    ShowCountry(t, true);
    for (int i = 0; i < 4; ++i) {
        if (!t->bar[i]) continue;
        const int value = g_iPaisJugador >= 0 && g_iPaisJugador < kCountries ? g_aPaisBase[g_iPaisJugador][i] : 0;
        // Bars show 0 to 100: a base value of 120 is drawn as 100 and -5 as 0. The table itself is
        // not changed.
        t->bar[i]->SetValue(value < 0 ? 0 : value > 100 ? 100 : value);
    }
}

bool Init_TeamMenu() {
    g_iLoadSaveOptions = 1;
    // An even value selects the arcade slots, see Slots_Career. It has to be set before
    // LeeNombresSlots, which picks the slot files by it.
    g_iTipoSlots = 2;
    g_iMensaje = 0;
    LeeNombresSlots();
    g_iPaisJugador = 8;
    g_iSexo = 0;
    g_iPrueba = 0;
    // Unlike country and sex, the handicap keeps its earlier value and falls back to 0 only when
    // out of range.
    if (g_iHandicap < 0 || g_iHandicap > 2) g_iHandicap = 0;
    if (Screen_MissingArchive(kArchive, Init_MainMenu)) return true;
    Screen_Begin("Init_TeamMenu", "musica\\menus.ogg", Loop_TeamMenu, End_TeamMenu);
    g_pTeam = new (std::nothrow) TeamMenu;
    if (TeamMenu* t = g_pTeam) {
        // The archive is needed only while the windows and texts are loaded and goes out of scope
        // with this block.
        CQ7Pack archive(kArchive);
        t->font.Attach(&g_fntZurich10);
        t->texts = new (std::nothrow) CFileIni;
        if (t->texts) t->texts->LoadFromPack("spanish.ini", &archive);
        Build(t, &archive);
    }
    SetTeamMenuLabels();
    GCloseMenu();
    return true;
}

bool Loop_TeamMenu() {
    GUpdateMenu();
    // Set by the load dialog after a successful load. Checked before anything else, so a loaded
    // competition goes straight on without another click.
    if (g_bPartidaCargada) {
        g_pfnInit = Init_PruebaMenu;
        return false;
    }
    TeamMenu* t = g_pTeam;
    if (!t) return true;
    // A step of 0 means neither arrow was clicked; otherwise it is the direction for TurnCountry.
    if (const int step = Menu_ArrowClick(t->previousCountry, t->nextCountry)) TurnCountry(t, step);
    if (Menu_Clicked(t->handicapDown)) {
        g_iHandicap = Menu_Step(g_iHandicap, -1, 0, 2);
        SetTeamMenuLabels();
    }
    if (Menu_Clicked(t->handicapUp)) {
        g_iHandicap = Menu_Step(g_iHandicap, 1, 0, 2);
        SetTeamMenuLabels();
    }
    if (Menu_Clicked(t->men)) {
        g_iSexo = 0;
        SetTeamMenuLabels();
    }
    if (Menu_Clicked(t->women)) {
        g_iSexo = 1;
        SetTeamMenuLabels();
    }
    if (Menu_Clicked(t->footer.help)) return Init_TeamMenuHelp();
    if (Menu_Clicked(t->footer.options)) {
        g_pfnLoopOpciones = Loop_TeamMenu;
        return Init_MConfiguracion();
    }
    if (Menu_Clicked(t->footer.exit)) {
        // Leaving for the main menu makes no game block, because End_TeamMenu does so only when
        // PruebaMenu comes next.
        g_pfnInit = Init_MainMenu;
        return false;
    }
    if (Menu_Clicked(t->footer.next)) {
        g_pfnInit = Init_PruebaMenu;
        return false;
    }
    if (Screen_HelpKey()) return Init_TeamMenuHelp();
    if (Menu_KeyPressed(KEY_ESCAPE)) {
        g_pfnInit = Init_MainMenu;
        return false;
    }
    return true;
}

void End_TeamMenu() {
    g_bResetModalidad = 1;
    TeamMenu* t = g_pTeam;
    // Cleared before the windows go, so a SetTeamMenuLabels call from here on returns at once.
    g_pTeam = nullptr;
    GDeleteMenu();
    if (t) {
        delete t->texts;
        Screen_DeleteFooter(&t->footer);
        for (CBitmapMenu** b : {&t->background, &t->handicapDown, &t->handicapUp, &t->men, &t->women,
                                &t->previousCountry, &t->nextCountry})
            Menu_Delete(b);
        for (CSliderMenu*& bar : t->bar) Menu_Delete(&bar);
        for (int i = 0; i < kCountries; ++i) {
            Menu_Delete(&t->flag[i]);
            Menu_Delete(&t->name[i]);
        }
        Menu_Delete(&t->handicapLabel);
        Menu_Delete(&t->membersLabel);
        // Freed last: the labels deleted above were built on its font and text buffers.
        delete t;
    }
    if (g_pfnInit == Init_PruebaMenu && g_bPartidaCargada) {
        // Arcade_Genera_Partida runs for a loaded game too, so the loaded block is copied aside
        // and put back afterwards. Without the copy, the load would be lost to the fresh block.
        const PartidaData loaded = MiVPartida;  // the loaded competition survives the new block
        Arcade_Genera_Partida();
        MiVPartida = loaded;
    } else if (g_pfnInit == Init_PruebaMenu) {
        Arcade_Genera_Partida();
    }
    // Cleared on each way out, after the test above has used it. Left at 1, it would make the next
    // visit skip the choices in its first loop.
    g_bPartidaCargada = 0;
}

bool Init_TeamMenuHelp() { return Screen_OpenHelp("Init_TeamMenuHelp", kArchive, Loop_TeamMenuHelp); }
bool Loop_TeamMenuHelp() { return HelpBox_Loop(End_TeamMenuHelp, Loop_TeamMenu); }
void End_TeamMenuHelp() { HelpBox_End(); }
