// The split-screen set-up: two players' names and countries (never the
// same), the sex and the events; the start builds the block with each
// player's name on all the athletes of his country and hands over to the
// split-screen runner.
#include <cstdio>
#include <new>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "game/career/multiplayer/Multiplayer.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/TextField.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/ScreenKit.h"
#include "game/framework/services/venue/GameBlock.h"
#include "game/framework/screens/MissingArchive.h"

// Sets up a split-screen series: two names, two different countries, the sex and the events. The
// text items are bound to global buffers, so refresca_split changes what they show by rewriting
// the buffers after each change of country or sex. Event buttons write straight into
// g_aPruebasElegidas, which the runner reads later. When the next button finds an event chosen,
// Split_Empieza builds the match block and Init_SplitRun takes over.
char g_szNombreJugador1[32];
char g_szNombreJugador2[32];
char g_aszInicialesSplit[2][4];
char g_szSexoSplit[36];

namespace {

const char* const kArchive = "manager\\split.dat";
// Name fields carry 0x10 as well; the initials and the sex label pass 1 alone.
constexpr int kEditable = 0x10 | 1;

// Owns the screen's items and texts. The fonts are members because Build hands their addresses to
// the text items, so the struct must outlive those items.
struct SplitSetUp {
    CFileIni* texts = nullptr;  // kept open: the sex label is read on every change
    CMenuFont arialb, swis11;
    CBitmapMenu* background = nullptr;
    ScreenFooter footer;
    CBitmapMenu* country[2][2] = {};  // player, left/right
    CBitmapMenu* sex[2] = {};         // men, women
    CBitmapMenu* event[kFilasPruebas] = {};
    CTextMenu* name[2] = {};
    CTextMenu* initials[2] = {};
    CTextMenu* sexLabel = nullptr;
};

SplitSetUp* g_pSplit = nullptr;

CTextMenu* Text(int flags, int x, int y, int w, int h, char* bound, CMenuFont* font, const CFileIni* texts,
                const char* tip) {
    CTextMenu* t = new (std::nothrow) CTextMenu(flags, x, y, w, h, bound, font, TEXT_CENTRE, kMenuWhite);
    if (t) t->set_autohelp(Menu_Text(texts, tip));
    Menu_Add(t);
    return t;
}

void Build(SplitSetUp* s, CQ7Pack* archive) {
    const CFileIni* t = s->texts;
    s->background = Screen_Background("base.bmp", archive);
    Screen_AddFooter(&s->footer, {{371, 427}, {409, 427}, {463, 427}, {547, 427}, {580, 427}}, archive, t);
    const int countryY[2] = {255, 330};
    const char* const countryTip[2] = {"OPC_PAIS1", "OPC_PAIS2"};
    for (int p = 0; p < 2; ++p) {
        s->country[p][0] = Screen_Button(563, countryY[p], "izqp.bmp", archive, t, countryTip[p]);
        s->country[p][1] = Screen_Button(599, countryY[p], "derp.bmp", archive, t, countryTip[p]);
    }
    s->sex[0] = Screen_Button(28, 178, "izqp.bmp", archive, t, "OPC_INTEGRANTES");
    s->sex[1] = Screen_Button(64, 178, "derp.bmp", archive, t, "OPC_INTEGRANTES");
    for (int r = 0; r < kFilasPruebas; ++r) {
        // Three columns of ten rows: row 23 is in the third column, at x 229 and y 287.
        const int x = (r / 10 == 0 ? 8 : r / 10 == 1 ? 118 : 229), y = 227 + 20 * (r % 10);
        s->event[r] = Menu_AddButton(MENU_HIDE_WITHOUT_PICTURE, x, y, BOTON_PRESSED, "v.bmp", archive, 0, false,
                                     Menu_Text(t, "OPC_PRESENTAR"));
        // The button works directly on the row's flag, which is why Loop_Split has no code for
        // event clicks.
        if (s->event[r]) s->event[r]->SetToggle(&g_aPruebasElegidas[r]);
    }
    s->name[0] = Text(kEditable, 362, 261, 124, 24, g_szNombreJugador1, &s->arialb, t, "OPC_NOMBRE1");
    s->initials[0] = Text(1, 516, 260, 36, 25, g_aszInicialesSplit[0], &s->arialb, t, "OPC_PAIS1");
    s->name[1] = Text(kEditable, 362, 336, 124, 24, g_szNombreJugador2, &s->arialb, t, "OPC_NOMBRE2");
    s->initials[1] = Text(1, 516, 335, 36, 25, g_aszInicialesSplit[1], &s->arialb, t, "OPC_PAIS2");
    s->sexLabel = Text(1, 115, 183, 97, 15, g_szSexoSplit, &s->swis11, t, "OPC_INTEGRANTES");
}

const char* Initials(int country) {
    return country >= 0 && country < kMaxPaises ? g_aszInicialesPais[country] : "";
}

bool Leave(PFNINIT next) {
    g_pfnInit = next;
    return false;
}

}  // namespace

// The labels do not follow the globals by themselves, so this must run after each change of
// g_iPaisJugador, g_iPaisJugador2 or g_iSexo.
void refresca_split() {
    CopyText(g_aszInicialesSplit[0], Initials(g_iPaisJugador));
    CopyText(g_aszInicialesSplit[1], Initials(g_iPaisJugador2));
    const CFileIni* t = g_pSplit ? g_pSplit->texts : nullptr;
    const char* label = t ? t->get_value_char("INTEGRANTES", g_iSexo == 1 ? "MUJERES" : "HOMBRES") : nullptr;
    CopyText(g_szSexoSplit, label);
}

// Names go in after Arcade_Genera_Partida, which builds the block they are written to. Player 1
// has record 0 and player 2 record 1.
void Split_Empieza() {
    g_bSplit = 1;
    Arcade_Genera_Partida();
    juego_abortado = 0;
    const char* names[2] = {g_szNombreJugador1, g_szNombreJugador2};
    for (int p = 0; p < 2; ++p) {
        CountryRecord& c = MiVPartida.e[p];
        CopyText(c.p[0].szNombre, names[p]);
        // The whole first athlete is copied, not just the name, so a player has the same athlete
        // in each of the country's places.
        for (int a = 1; a < kAtletasPorPais; ++a) c.p[a] = c.p[0];
    }
    Q7_Log("Split: %s (%d) and %s (%d), sex %d\n", names[0], g_iPaisJugador, names[1], g_iPaisJugador2, g_iSexo);
}

bool Init_Split() {
    if (Screen_MissingArchive(kArchive, Init_SelectPlayers)) return true;
    // Each entry starts afresh, also when the runner comes back here: events, names and countries
    // are reset. The sex is not, so it keeps its last value.
    for (int32_t& chosen : g_aPruebasElegidas) chosen = 0;
    g_iTurnoSplit = 0;
    Screen_Begin("Init_Split", "musica\\menus.ogg", Loop_Split, End_Split);
    // The two starting countries must differ, because Multi_PasoPais only keeps them apart while
    // stepping.
    g_iPaisJugador = 8;
    g_iPaisJugador2 = 0;
    CopyText(g_szNombreJugador1, "Player 1");
    CopyText(g_szNombreJugador2, "Player 2");
    g_pSplit = new (std::nothrow) SplitSetUp;
    if (SplitSetUp* s = g_pSplit) {
        CQ7Pack archive(kArchive);
        // On the heap and kept until End_Split, since refresca_split reads the sex label from it
        // long after the archive is closed.
        s->texts = new (std::nothrow) CFileIni;
        if (s->texts) s->texts->LoadFromPack("spanish.ini", &archive);
        s->arialb.Load("arialb.bmp", &archive, kOrderAccents, 0);
        s->swis11.Load("swis11.bmp", &archive, kOrderAccents, 0);
        Build(s, &archive);
    }
    // Needs the texts loaded above, and fills the buffers before the screen is first shown.
    refresca_split();
    GCloseMenu();
    return true;
}

bool Loop_Split() {
    GUpdateMenu();
    SplitSetUp* s = g_pSplit;
    if (!s) return Leave(Init_SelectPlayers);
    if (const int step = Menu_ArrowClick(s->country[0][0], s->country[0][1])) {
        // The other player's country is passed as the one to skip: from 9, a step right with the
        // other player on 0 gives 1.
        g_iPaisJugador = Multi_PasoPais(g_iPaisJugador, step, g_iPaisJugador2);
        refresca_split();
    }
    if (const int step = Menu_ArrowClick(s->country[1][0], s->country[1][1])) {
        g_iPaisJugador2 = Multi_PasoPais(g_iPaisJugador2, step, g_iPaisJugador);
        refresca_split();
    }
    if (const int step = Menu_ArrowClick(s->sex[0], s->sex[1])) {
        g_iSexo = step < 0 ? 0 : 1;
        refresca_split();
    }
    if (Menu_Clicked(s->footer.help)) return Init_SplitHelp();
    if (Menu_Clicked(s->footer.options)) {
        g_pfnLoopOpciones = Loop_Split;
        return Init_MConfiguracion();
    }
    if (Menu_Clicked(s->footer.exit)) return Leave(Init_MainMenu);
    if (Menu_Clicked(s->footer.back) || Menu_KeyPressed(KEY_ESCAPE)) return Leave(Init_SelectPlayers);
    if (Screen_HelpKey()) return Init_SplitHelp();
    // Without a chosen event the button does nothing and the screen stays open.
    if (Menu_Clicked(s->footer.next) && hay_pruebas_elegidas()) {
        // The block must be ready before the runner starts, because Multi_PonMarcasRivales takes
        // its bar heights from MiVPartida.
        Split_Empieza();
        return Leave(Init_SplitRun);
    }
    return true;
}

void End_Split() {
    SplitSetUp* s = g_pSplit;
    g_pSplit = nullptr;
    // Clears an abort left from a series, so that it cannot stop the next one at its first row.
    juego_abortado = 0;
    GDeleteMenu();
    if (!s) return;
    delete s->texts;
    Screen_DeleteFooter(&s->footer);
    for (CBitmapMenu** b : {&s->background, &s->country[0][0], &s->country[0][1], &s->country[1][0],
                            &s->country[1][1], &s->sex[0], &s->sex[1]})
        Menu_Delete(b);
    // Taken by reference so that Menu_Delete gets the address of the array's own pointer and not
    // of a copy.
    for (CBitmapMenu*& e : s->event) Menu_Delete(&e);
    for (CTextMenu** t : {&s->name[0], &s->name[1], &s->initials[0], &s->initials[1], &s->sexLabel}) Menu_Delete(t);
    // Last of all, because the fonts inside it were lent to the text items deleted above.
    delete s;
}

bool Init_SplitHelp() { return Screen_OpenHelp("Init_SplitHelp", kArchive, Loop_SplitHelp); }
bool Loop_SplitHelp() { return HelpBox_Loop(End_SplitHelp, Loop_Split); }
void End_SplitHelp() { HelpBox_End(); }
