/*
 * Lets the player page through the events of a competition, choose between qualifying and
 * competing, and see the marks and medals of each event. The game's state is in MiVPartida, the
 * event shown in g_iPrueba and the mode in g_iTipoCompeticion; after a change to any of these
 * SetPruebaMenuLabels must run to bring texts, pictures and the start button in line. The medal
 * table and the message box are overlays: they replace the loop while open and give it back to
 * Loop_PruebaMenu, with the menu itself left in place.
 */
#include "game/framework/screens/competition/PruebaMenu.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/TextField.h"
#include "game/framework/menus/AutoHelp.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/ScreenKit.h"
#include "game/framework/screens/competition/CorrectoMenu.h"
#include "game/framework/screens/competition/TeamMenu.h"
#include "game/framework/services/EventTables.h"
#include "game/framework/services/RaceClock.h"
#include "game/framework/screens/MissingArchive.h"
#include "platform/random.h"

namespace {

const char* const kArchive = "manager\\menupru.dat";
constexpr int kNumberSize = 16;

// These two are outside PruebaMenu because the set-up screen's fields point at them after this
// menu has been deleted.
char g_szModo[kPruebaTextSize];
char g_szMarcaMinima[kPruebaTextSize];

struct PruebaMenu {
    CFileIni* texts = nullptr;
    CMenuFont zurich, brod28, swis16;
    CBitmapMenu* background = nullptr;
    ScreenFooter footer;  // its next icon opens the set-up screen
    CBitmapMenu* qualify = nullptr;
    CBitmapMenu* compete = nullptr;
    CBitmapMenu* medals = nullptr;
    CBitmapMenu* previous = nullptr;
    CBitmapMenu* next = nullptr;
    CTextMenu* modeLabel = nullptr;
    // One picture per event, stacked at the same place; only the current event's is highlighted.
    CBitmapMenu* event[kNumEventos] = {};
    CBitmapMenu* closed = nullptr;
    CTextMenu* reference = nullptr;
    CTextMenu* best = nullptr;
    CTextMenu* count[3] = {};  // gold, silver, bronze
    char bestText[kPruebaTextSize] = {};
    char countText[3][kNumberSize] = {};
};

PruebaMenu* g_pPrueba = nullptr;

bool Available(const PartidaData& block, int event) { return block.bAbierta[event] != 0; }

// The second modulo is for negative numbers, since % keeps the sign: -1 becomes kNumEventos - 1.
int Wrap(int event) { return (event % kNumEventos + kNumEventos) % kNumEventos; }

int CurrentEvent() { return Screen_MenuEvent(); }

// A mark as stored, 0 for what no mark can be.
float ValidMark(float mark) {
    // Also keeps FormatMark's cast to int defined. INT_MAX as a float rounds up to 2147483648, so
    // the comparison has to be strict. NaN, infinities, zero and negative marks all give 0.
    return std::isfinite(mark) && mark > 0.0f && mark < static_cast<float>(INT_MAX) ? mark : 0.0f;
}

// Makes a white text field bound to `text`, which must stay valid as long as the field does. With
// a null tip it gets no tooltip, as for the medal counts.
CTextMenu* Field(int x, int y, int w, int h, char* text, CMenuFont* font, int alignment, const CFileIni* texts,
                 const char* tip) {
    CTextMenu* field = new (std::nothrow) CTextMenu(1, x, y, w, h, text, font, alignment, kMenuWhite);
    if (field && tip) field->set_autohelp(Menu_Text(texts, tip));
    Menu_Add(field);
    return field;
}

void Build(PruebaMenu* p, CQ7Pack* archive) {
    const CFileIni* t = p->texts;
    p->background = Screen_Background("fondopru.bmp", archive);
    Screen_AddFooter(&p->footer, {{369, 423}, {409, 423}, {462, 423}, {543, 424}, {581, 424}}, archive, t);
    p->qualify = Screen_Button(47, 177, "bv1.bmp", archive, t, "OPC_MODALIDAD");
    p->compete = Screen_Button(87, 177, "bv2.bmp", archive, t, "OPC_MODALIDAD");
    p->medals = Screen_Button(40, 293, "medailum.bmp", archive, t, "OPC_MEDALLERO");
    p->previous = Screen_Button(289, 175, "botmeizq.bmp", archive, t, "OPC_ANTERIOR");
    p->next = Screen_Button(449, 175, "botmeder.bmp", archive, t, "OPC_SIGUIENTE");
    p->modeLabel = Field(85, 217, 85, 20, g_szModo, &p->zurich, 4, t, "OPC_MODALIDAD");
    for (int e = 0; e < kNumEventos; ++e) {
        char name[16];
        // The picture depends on the sex at the time of building, so a change of g_iSexo needs the
        // screen built anew.
        std::snprintf(name, sizeof name, "%d.bmp", Screen_EventPictureNumber(e, g_iSexo));
        p->event[e] = Screen_Highlight(296, 75, name, archive);
    }
    p->closed = Screen_Highlight(391, 109, "cerrada.bmp", archive);
    // The two marks stand in the middle of their framed boxes (275 and 339
    // down, 42 high), clear of the frames' top edges.
    p->reference = Field(365, 289, 180, 36, g_szMarcaMinima, &p->brod28, TEXT_CENTRE, t, "OPC_MARCMIN");
    p->best = Field(365, 353, 180, 36, p->bestText, &p->brod28, TEXT_CENTRE, t, "OPC_MARCMAX");
    const int places[3][2] = {{101, 294}, {160, 361}, {45, 361}};  // gold, silver, bronze
    p->count[0] = Field(places[0][0], places[0][1], 64, 20, p->countText[0], &p->swis16, TEXT_CENTRE, t, nullptr);
    p->count[2] = Field(places[2][0], places[2][1], 64, 20, p->countText[2], &p->swis16, TEXT_CENTRE, t, nullptr);
    p->count[1] = Field(places[1][0], places[1][1], 64, 20, p->countText[1], &p->swis16, TEXT_CENTRE, t, nullptr);
}

void TurnEvent(PruebaMenu* p, int step) {
    // The old picture must be switched off before g_iPrueba changes: SetPruebaMenuLabels only
    // switches the new one on, and both would show.
    Screen_SetHighlight(p->event[CurrentEvent()], false);
    g_iPrueba = PruebaMenu_Page(MiVPartida, CurrentEvent(), step);
    SetPruebaMenuLabels();
    CMWindow::PageChanged();
    GRedrawMenu();
}

// Asks before the competition is left: yes runs End_PruebaMenu and goes to `next`, no resumes
// Loop_PruebaMenu. The three globals must be set before the dialog opens.
void AbortTo(PFNINIT next) {
    g_pfnLoopRestore = Loop_PruebaMenu;
    g_pfnEndYes = End_PruebaMenu;
    g_pfnInitYes = next;
    Init_Abort();
}

// "cerdo.dat" is listed twice, so it comes up for two of the eight draws.
const char* const kAnimals[8] = {"cerdo.dat", "conejo.dat", "gallina.dat", "hipopota.dat",
                                 "loro.dat",  "oveja.dat",  "cerdo.dat",   "vaca.dat"};
// Only these five entries of a country's p get the animal model; the others keep theirs.
const int kAnimalPositions[5] = {0, 1, 2, 4, 6};

void SetModel(CountryRecord& country, const char* model) {
    for (int position : kAnimalPositions) CopyText(country.p[position].szModelo, model);
}

}  // namespace

char* PruebaMenu_ModeText() { return g_szModo; }
char* PruebaMenu_ReferenceText() { return g_szMarcaMinima; }

void FormatMark(char* text, size_t size, int event, float mark) {
    if (!text || size == 0) return;
    mark = ValidMark(mark);
    const int whole = static_cast<int>(mark);
    if (IsTimeRankedEvent(event)) {
        int minutes, seconds, hundredths;
        SplitMilliseconds(whole, &minutes, &seconds, &hundredths, nullptr);
        if (minutes > 0)
            std::snprintf(text, size, "%02d:%02d.%02d", minutes, seconds, hundredths);
        else
            std::snprintf(text, size, "%02d.%02d", seconds, hundredths);
    } else if (IsWeightliftingEvent(event)) {
        std::snprintf(text, size, "%d Kg", whole);
    } else if (IsShootingEvent(event)) {
        std::snprintf(text, size, "%d Punti", whole);
    } else {
        std::snprintf(text, size, "%.2f m", static_cast<double>(mark));
    }
}

// Steps from `event` to the next open one, round the ends, trying each number at most once for
// steps of 1 or -1. With 0, 3 and 7 open, 3 with step 1 gives 7, and 0 with step -1 wraps past the
// top and comes down to 7. If nothing is open the event itself comes back, wrapped into range.
int PruebaMenu_Page(const PartidaData& block, int event, int step) {
    int e = Wrap(event);
    for (int i = 0; i < kNumEventos; ++i) {
        e = Wrap(e + step);
        if (Available(block, e)) return e;
    }
    return Wrap(event);
}

int PruebaMenu_OpenEvent(const PartidaData& block, int event) {
    const int e = Wrap(event);
    if (Available(block, e)) return e;
    const int next = PruebaMenu_Page(block, e, 1);
    // e is closed here, so getting e back means that no event is open; 0 is then the fallback.
    return next != e ? next : 0;
}

// Draws one animal per country, so its five positions share a model. Without the animals archive
// each country gets the pig.
void PruebaMenu_AnimalModels(PartidaData* block, bool animals, bool animalsArchive, bool pigs) {
    for (CountryRecord& country : block->e) {
        if (animals) {
            char model[32];
            std::snprintf(model, sizeof model, "models\\%s",
                          animalsArchive ? kAnimals[platform::Rand() % 8] : "cerdo.dat");
            SetModel(country, model);
        }
    }
    // Runs last, so pigs override the animals when both are asked for.
    if (pigs)
        for (CountryRecord& country : block->e) SetModel(country, "models\\cerdo.dat");
}

// Brings the screen in line with g_iPrueba, the mode and MiVPartida. It does not switch off the
// picture of an event shown before; TurnEvent does that.
void SetPruebaMenuLabels() {
    const int e = CurrentEvent();
    PruebaMenu* p = g_pPrueba;
    const char* mode = p && p->texts ? p->texts->get_value_char("MODALIDAD", g_iTipoCompeticion ? "COMPETIR" : "CLASIFICARSE")
                                     : nullptr;
    Menu_CopyText(g_szModo, sizeof g_szModo, mode);
    FormatMark(g_szMarcaMinima, sizeof g_szMarcaMinima, e, MiVPartida.fMinimo[e]);
    // The shared texts above are updated even with no menu; what follows needs its widgets.
    if (!p) return;
    // Competing needs the event's qualifying mark to have been reached; in qualifying mode (0) the
    // event can be started regardless.
    const bool closed = !MiVPartida.bMinimo[e] && g_iTipoCompeticion != 0;
    if (p->footer.next) p->footer.next->m_bVisible = closed ? 0 : 1;
    Screen_SetHighlight(p->closed, closed);
    Screen_SetHighlight(p->event[e], true);
    for (int m = 0; m < 3; ++m) std::snprintf(p->countText[m], kNumberSize, "%d", MiVPartida.nMedallas[e][m]);
    FormatMark(p->bestText, sizeof p->bestText, e, MiVPartida.fMejor[e]);
}

bool Init_PruebaMenu() {
    g_iLoadSaveOptions = 3;
    if (Screen_MissingArchive(kArchive, Init_TeamMenu)) return true;
    Screen_Begin("Init_PruebaMenu", "musica\\menus.ogg", Loop_PruebaMenu, End_PruebaMenu);
    // Opens every event and marks its minimum as reached, in the game itself and not just on this
    // screen. It has to precede PruebaMenu_OpenEvent, which looks at bAbierta.
    if (g_iTrucoPruebas) {
        for (int e = 0; e < kNumEventos; ++e) MiVPartida.bAbierta[e] = MiVPartida.bMinimo[e] = 1;
    }
    if (g_iTrucoAnimales || g_iTrucoCerdos) {
        // Opened only to see whether it has entries; that one archive decides if the whole list of
        // animals is used.
        CQ7Pack animals("models\\conejo.dat");
        PruebaMenu_AnimalModels(&MiVPartida, g_iTrucoAnimales != 0, animals.GetCount() > 0, g_iTrucoCerdos != 0);
    }
    // Moves off a closed event before the widgets and labels are made for it.
    g_iPrueba = PruebaMenu_OpenEvent(MiVPartida, CurrentEvent());
    g_pPrueba = new (std::nothrow) PruebaMenu;
    if (PruebaMenu* p = g_pPrueba) {
        CQ7Pack archive(kArchive);
        p->zurich.Attach(&g_fntZurich10);
        p->brod28.Load("brod28-a.bmp", &archive, kOrderBrod28, 1);
        p->swis16.Load("swis16_v.bmp", &archive, kOrderSwis16, 1);
        p->texts = new (std::nothrow) CFileIni;
        if (p->texts) p->texts->LoadFromPack("spanish.ini", &archive);
        Build(p, &archive);
    }
    // Set when the player goes back to the team menu. It is handled before the labels are written,
    // so that they show qualifying mode.
    if (g_bResetModalidad) {
        g_bResetModalidad = 0;
        g_iTipoCompeticion = 0;
    }
    SetPruebaMenuLabels();
    GCloseMenu();
    return true;
}

bool Loop_PruebaMenu() {
    GUpdateMenu();
    if (g_bPartidaCargada) {
        // A competition loaded from the popup: the screen again, on its game.
        g_bPartidaCargada = 0;
        // The loaded game may have other events open, so the current one is checked again against
        // it.
        g_iPrueba = PruebaMenu_OpenEvent(MiVPartida, CurrentEvent());
        g_pfnInit = Init_PruebaMenu;
        return false;
    }
    PruebaMenu* p = g_pPrueba;
    // Opens a waiting message. Init_Mensaje sets g_iMensaje back to 0, so this happens once per
    // message.
    if (g_iMensaje != 0) return Init_Mensaje();
    if (!p) return true;
    if (Menu_Clicked(p->medals)) return Init_Medallero();
    if (const int step = Menu_ArrowClick(p->previous, p->next)) TurnEvent(p, step);
    if (Menu_Clicked(p->footer.help)) return Init_PruebaMenuHelp();
    if (Menu_Clicked(p->footer.options)) {
        // Cleared before the options open, so that a set flag afterwards means a game was loaded
        // from there.
        g_bPartidaCargada = 0;
        g_pfnLoopOpciones = Loop_PruebaMenu;
        return Init_MConfiguracion();
    }
    // The visibility test keeps a closed event from being started, since SetPruebaMenuLabels hides
    // this button for one.
    if (Menu_Clicked(p->footer.next) && p->footer.next->m_bVisible) {
        g_pfnInit = Init_CorrectoMenu;
        return false;
    }
    if (Menu_Clicked(p->qualify)) {
        g_iTipoCompeticion = 0;
        // The mode also decides whether the event counts as closed, so more than the mode's text
        // changes here.
        SetPruebaMenuLabels();
    }
    if (Menu_Clicked(p->compete)) {
        g_iTipoCompeticion = 1;
        SetPruebaMenuLabels();
    }
    if (Screen_HelpKey()) return Init_PruebaMenuHelp();
    if (Menu_Clicked(p->footer.exit) || Menu_KeyPressed(KEY_ESCAPE)) {
        AbortTo(Init_MainMenu);
        return true;
    }
    if (Menu_Clicked(p->footer.back)) {
        // Makes the next Init_PruebaMenu start in qualifying mode.
        g_bResetModalidad = 1;
        AbortTo(Init_TeamMenu);
    }
    return true;
}

// Also installed as the abort dialog's End. The fonts and text buffers are members of the struct,
// so the fields using them are deleted before it.
void End_PruebaMenu() {
    PruebaMenu* p = g_pPrueba;
    g_pPrueba = nullptr;
    GDeleteMenu();
    if (!p) return;
    delete p->texts;
    Screen_DeleteFooter(&p->footer);
    for (CBitmapMenu** b : {&p->background, &p->qualify, &p->compete, &p->medals, &p->previous, &p->next, &p->closed})
        Menu_Delete(b);
    for (CBitmapMenu*& e : p->event) Menu_Delete(&e);
    for (CTextMenu** f : {&p->modeLabel, &p->reference, &p->best, &p->count[0], &p->count[1], &p->count[2]})
        Menu_Delete(f);
    delete p;
}

bool Init_PruebaMenuHelp() { return Screen_OpenHelp("Init_PruebaMenuHelp", kArchive, Loop_PruebaMenuHelp); }
bool Loop_PruebaMenuHelp() { return HelpBox_Loop(End_PruebaMenuHelp, Loop_PruebaMenu); }
void End_PruebaMenuHelp() { HelpBox_End(); }

namespace {

// The medal table and the message box: widgets over the frozen menu, the
// mouse kept inside them; Escape or a mouse press closes them.
struct Overlay {
    CBitmapMenu* picture = nullptr;
    // Sized for the medal table, three fields per event; the message box uses just one. `texts`
    // counts the slots in use.
    CTextMenu* text[kNumEventos * 3] = {};
    int texts = 0;
    // The fields point into these buffers, so each number needs its own.
    char number[kNumEventos * 3][8] = {};
    char message[256] = {};
    CMenuFont font;
};

Overlay* g_pOverlay = nullptr;

// Installs the overlay's loop and creates the struct, dropping one left over. The archive is
// handed back through `pack` for the caller to read from and delete; it and g_pOverlay can be null
// if memory runs out, so callers test them.
void OpenOverlay(bool (*loop)(), const char* archive, int x, int y, CQ7Pack** pack) {
    g_bHelpBoxOpen = 1;
    g_pfnLoop = loop;
    CMWindow::ScreenStarted();
    delete g_pOverlay;
    g_pOverlay = new (std::nothrow) Overlay;
    *pack = new (std::nothrow) CQ7Pack(archive);
    if (g_pOverlay && *pack) g_pOverlay->picture = Menu_AddButton(0, x, y, BOTON_IDLE, "base.bmp", *pack, 0);
}

void AddOverlayText(Overlay* o, int x, int y, int w, int h, char* text, CMenuFont* font, int alignment) {
    // A full table ignores further texts instead of writing past the array.
    if (o->texts >= kNumEventos * 3) return;
    CTextMenu* field = new (std::nothrow) CTextMenu(1, x, y, w, h, text, font, alignment, kMenuWhite);
    Menu_Add(field);
    o->text[o->texts++] = field;
}

bool OverlayLoop(void (*end)()) {
    GUpdateMenu();
    if (Menu_KeyPressed(KEY_ESCAPE) || Menu_NewPress()) {
        end();
        // Set after end() has freed the overlay, so the next tick goes to the menu beneath.
        g_pfnLoop = Loop_PruebaMenu;
    }
    // Stores the current buttons as the previous ones, so a button still held is not a change on
    // the next tick.
    g_iMouseButtonsAnt = g_iMouseButtons;
    return true;
}

void CloseOverlay() {
    Overlay* o = g_pOverlay;
    g_pOverlay = nullptr;
    if (o) {
        Menu_Delete(&o->picture);
        for (int i = 0; i < o->texts; ++i) Menu_Delete(&o->text[i]);
        delete o;
    }
    // Gives the mouse the whole 640 x 480 screen again; each overlay had narrowed it.
    GSetMouseArea(0, 0, 640, 480);
    g_bHelpBoxOpen = 0;
}

}  // namespace

bool Init_Medallero() {
    Q7_Log("screen: Init_Medallero\n");
    if (Overlay_MissingArchive("manager\\medaller.dat", Loop_PruebaMenu)) return true;
    CQ7Pack* archive = nullptr;
    OpenOverlay(Loop_Medallero, "manager\\medaller.dat", 56, 45, &archive);
    static const int kColumns[2][3] = {{211, 261, 317}, {444, 487, 542}};
    if (Overlay* o = g_pOverlay) {
        // Borrows the tooltips' font, so the overlay's own font stays unloaded here.
        CMenuFont* font = g_pAutoHelp ? &g_pAutoHelp->m_Font : nullptr;
        for (int e = 0; e < kNumEventos; ++e) {
            const int block = e < 19 ? 0 : 1;
            // Events 0 to 18 fill the left block and the rest the right, 16 pixels a row: event 18
            // is at y = 408 on the left, event 19 at y = 120 on the right.
            const int y = 120 + 16 * (e < 19 ? e : e - 19);
            for (int m = 0; m < 3; ++m) {
                // Three slots in a row for each event, gold first: silver of event 2 is slot 2 * 3
                // + 1 = 7.
                char* number = o->number[e * 3 + m];
                std::snprintf(number, sizeof o->number[0], "%02d", MiVPartida.nMedallas[e][m]);
                AddOverlayText(o, kColumns[block][m], y, 30, 20, number, font, 4);
            }
        }
    }
    delete archive;
    // Starts 5 pixels in from the picture's corner at 56, 45.
    GSetMouseArea(61, 50, 564, 415);
    return true;
}

bool Loop_Medallero() { return OverlayLoop(End_Medallero); }
void End_Medallero() { CloseOverlay(); }

bool Init_Mensaje() {
    Q7_Log("screen: Init_Mensaje\n");
    if (Overlay_MissingArchive("manager\\mensaje.dat", Loop_PruebaMenu)) {
        // Cleared on this path as well, or Loop_PruebaMenu would try to open the message again
        // every tick.
        g_iMensaje = 0;
        return true;
    }
    CQ7Pack* archive = nullptr;
    OpenOverlay(Loop_Mensaje, "manager\\mensaje.dat", 91, 211, &archive);
    if (Overlay* o = g_pOverlay; o && archive) {
        o->font.Load("ARIALB.bmp", archive, kOrderAccents, 0);
        CFileIni texts;
        texts.LoadFromPack("spanish.ini", archive);
        char key[16];
        // The message number picks the key: 2 reads "M2" from the MENSAJES section.
        std::snprintf(key, sizeof key, "M%d", g_iMensaje);
        const char* message = texts.get_value_char("MENSAJES", key);
        // Copied into the overlay because `texts` goes at the end of this block while the field
        // stays. Longer messages are cut to 255 characters and a missing one is shown empty.
        std::snprintf(o->message, sizeof o->message, "%s", message ? message : "");
        AddOverlayText(o, 91, 237, 458, 35, o->message, &o->font, TEXT_CENTRE);
    }
    delete archive;
    g_iMensaje = 0;
    GSetMouseArea(96, 216, 533, 250);
    return true;
}

bool Loop_Mensaje() { return OverlayLoop(End_Mensaje); }
void End_Mensaje() { CloseOverlay(); }
