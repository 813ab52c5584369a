// The athlete creator: coach's name, sex, country, specialty and the
// creator points spread over seven characteristics; the start button
// begins the career on the athlete screen, a career loaded from the options
// popup goes there too.
#include <cstdio>
#include <new>

#include "engine/files/Q7Pack.h"
#include "game/career/CareerStart.h"
#include "game/career/CareerState.h"
#include "game/career/screens/CareerFrame.h"
#include "game/career/screens/CareerScreens.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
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
#include "game/framework/screens/MissingArchive.h"

// Kept outside the screen's widgets, so the pure rules below work with no screen open and the
// spent points don't depend on the widgets' lifetime.
CreadorState g_Creador;

namespace {

constexpr const char* kArchive = "manager\\mcreador.dat";
constexpr int kCountries = 10;
constexpr int kLabelSize = 32;
// Row numbers shared by the position and tip tables, Valor, and the increment and bonus arrays;
// moving a row means moving it in all of them.
enum {
    FILA_FUERZA,
    FILA_VELOCIDAD,
    FILA_ACELERACION,
    FILA_SALTO,
    FILA_RESISTENCIA,
    FILA_REFLEJOS,
    FILA_FATIGA
};

const int kBarY[kCreadorFilas] = {297, 320, 345, 369, 395, 419, 444};
const int kButtonY[kCreadorFilas] = {291, 315, 340, 364, 389, 414, 439};
const char* const kRowTips[kCreadorFilas] = {"OPC_FUERZA", "OPC_VELOCIDAD",  "OPC_ACELERACION",
                                             "OPC_SALTO",  "OPC_RESITENCIA", "OPC_REFLEJOS",
                                             "OPC_FATIGA"};

// Everything that lives only while the screen is open. The three text buffers are what the points,
// specialty and sex labels show, so they must outlive those labels.
struct Creador {
    CFileIni* texts = nullptr;
    CMenuFont arialb, sw12b, arialba, arialbv, swis32;
    CBitmapMenu* background = nullptr;
    CBitmapMenu* help = nullptr;
    CBitmapMenu* options = nullptr;
    CBitmapMenu* mainMenu = nullptr;
    CBitmapMenu* start = nullptr;
    CBitmapMenu* big[kCountries] = {};
    CBitmapMenu* flag[kCountries] = {};
    CSliderMenu* bar[kCreadorFilas] = {};
    CBitmapMenu* plus[kCreadorFilas] = {};
    CBitmapMenu* minus[kCreadorFilas] = {};
    CBitmapMenu* previousCountry = nullptr;
    CBitmapMenu* nextCountry = nullptr;
    CBitmapMenu* nextSpecialty = nullptr;
    CBitmapMenu* previousSpecialty = nullptr;
    CBitmapMenu* men = nullptr;
    CBitmapMenu* women = nullptr;
    CTextMenu* points = nullptr;
    CTextMenu* specialty = nullptr;
    CTextMenu* sex = nullptr;
    CTextMenu* name = nullptr;
    char pointsText[kLabelSize] = {};
    char specialtyText[kLabelSize] = {};
    char sexText[kLabelSize] = {};
};

// Null while the screen is closed and also when its allocation failed, so the functions that use
// it test it first.
Creador* g_pCreador = nullptr;

// Maps a row to its field in g_Manager and returns the address, so that Creador_Barra can read the
// value and Creador_Aplica can add to it. The row isn't checked here; it must be 0 to 6.
float* Valor(int row) {
    CareerState& g = g_Manager;
    float* const values[kCreadorFilas] = {&g.fFuerza,      &g.fVelocidad, &g.fAceleracion, &g.fSalto,
                                          &g.fResistencia, &g.fReflejos,  &g.fFatiga};
    return values[row];
}

// Runs inside CareerScreen_Build, before g_pCreador is assigned, so it must take the texts from
// `c` and can't use Texto or RefrescaCreador.
void Build(Creador* c, CQ7Pack* archive) {
    const CFileIni* t = c->texts;
    c->arialb.Load("arialb.bmp", archive, kOrderAccents, 0);
    c->sw12b.Load("sw12b.bmp", archive, kOrderAccents, 0);
    c->arialba.Load("arialba.bmp", archive, "0123456789.:+-", 0);
    c->arialbv.Load("arialbv.bmp", archive, "0123456789.:+-", 0);
    c->swis32.Load("swis32.bmp", archive, kCareerOrderDigits, 0);
    c->background = Screen_Background("base.bmp", archive);
    c->help = Screen_Button(372, 427, "ico1.bmp", archive, t, "OPC_AYUDA");
    c->options = Screen_Button(409, 427, "ico2.bmp", archive, t, "OPC_OPCIONES");
    c->mainMenu = Screen_Button(463, 427, "ico3.bmp", archive, t, "OPC_MMENU");
    c->start = Screen_Button(580, 427, "ico5.bmp", archive, t, "OPC_GO");
    // All ten countries' pictures are stacked at the same two positions, and RefrescaCreador turns
    // on just the chosen pair. Index 0 loads "1b.bmp" and "1.bmp".
    for (int i = 0; i < kCountries; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%db.bmp", i + 1);
        c->big[i] = Screen_Highlight(5, 68, name, archive);
        std::snprintf(name, sizeof name, "%d.bmp", i + 1);
        c->flag[i] = Screen_Highlight(295, 57, name, archive);
    }
    for (int r = 0; r < kCreadorFilas; ++r) {
        // The bar takes no mouse input: it only displays what RefrescaCreador sets, and the plus
        // and minus buttons do the changing.
        c->bar[r] =
            Menu_AddSlider(MENU_NO_MOUSE | 1, 133, kBarY[r], "barra.bmp", archive, Menu_Text(t, kRowTips[r]));
        c->plus[r] = Screen_Button(177, kButtonY[r], "mas.bmp", archive, t, kRowTips[r]);
        c->minus[r] = Screen_Button(213, kButtonY[r], "menos.bmp", archive, t, kRowTips[r]);
    }
    // The points in the middle of their framed box (282 down, 42 high), below
    // its heading.
    c->points = CareerScreen_Label(265, 296, 90, 32, c->pointsText, &c->swis32, t, "OPC_PUNTOS", TEXT_CENTRE);
    c->specialty = CareerScreen_Label(390, 288, 144, 14, c->specialtyText, &c->arialb, t, "OPC_ESPECIALIDAD");
    c->sex = CareerScreen_Label(480, 371, 90, 16, c->sexText, &c->sw12b, t, "OPC_SEXO");
    // The editable label is bound directly to the career's coach name, so there is no step that
    // copies the typed name when the player presses start.
    c->name = CareerScreen_Label(288, 366, 128, 14, g_Manager.szEntrenador, &c->arialb, t, "OPC_NOMBRE",
                                 TEXT_VCENTRE, MENU_EDITABLE | 1);
    c->previousCountry = Screen_Button(394, 194, "flechai.bmp", archive, t, "OPC_PAIS");
    c->nextCountry = Screen_Button(479, 194, "flechad.bmp", archive, t, "OPC_PAIS");
    c->nextSpecialty = Screen_Button(546, 285, "mas.bmp", archive, t, "OPC_ESPECIALIDAD");
    c->previousSpecialty = Screen_Button(582, 285, "menos.bmp", archive, t, "OPC_ESPECIALIDAD");
    c->men = Screen_Button(457, 330, "izqg.bmp", archive, t, "OPC_SEXO");
    c->women = Screen_Button(493, 330, "derg.bmp", archive, t, "OPC_SEXO");
}

// Gives an empty string when the screen, its texts or the key is absent, so callers can copy the
// result without testing for null.
const char* Texto(const char* key) {
    const char* text =
        g_pCreador && g_pCreador->texts ? g_pCreador->texts->get_value_char("TEXTOS", key) : nullptr;
    return text ? text : "";
}

void ShowCountry(bool on) {
    Creador* c = g_pCreador;
    // The index is checked because it comes from a global and is used on both picture arrays.
    if (!c || g_iPaisJugador < 0 || g_iPaisJugador >= kCountries) return;
    Screen_SetHighlight(c->big[g_iPaisJugador], on);
    Screen_SetHighlight(c->flag[g_iPaisJugador], on);
}

}  // namespace

void Creador_Bonus() {
    const CareerState& g = g_Manager;
    CreadorState& c = g_Creador;
    // All rows are zeroed first, so a bonus from the previously shown specialty can't remain
    // beside the new one.
    for (float& b : c.afBonus) b = 0.0f;
    switch (g.iEspecialidad) {
        // The speed specialty feeds the acceleration row; the VELOCIDAD row gets no bonus from any
        // specialty.
        case ESP_VELOCIDAD:
            c.afBonus[FILA_ACELERACION] = g.fBonusVelocidad;
            break;
        case ESP_FONDO:
            c.afBonus[FILA_RESISTENCIA] = g.fBonusFondo;
            break;
        case ESP_LANZAMIENTO:
            c.afBonus[FILA_FUERZA] = g.fBonusLanzamiento;
            break;
        case ESP_SALTO:
            c.afBonus[FILA_SALTO] = g.fBonusSalto;
            break;
        default:
            break;
    }
}

// Reads afBonus as it stands, so Creador_Bonus must have run since the specialty last changed. A
// row outside the table gives 0.
int Creador_Barra(int row) {
    if (row < 0 || row >= kCreadorFilas) return 0;
    const float sum = *Valor(row) + g_Creador.afIncremento[row];
    if (row == FILA_FATIGA) return static_cast<int>(sum);
    // Truncation comes before doubling, so the result is even: 30.5 + 2 + 1.75 = 34.25 becomes 34,
    // then 68. The same sum doubled first would give 68.5. FATIGA with 30.5 + 2 gives 32.
    return 2 * static_cast<int>(sum + g_Creador.afBonus[row]);
}

// Moves one point from the pool to the row, so the pool plus all increments stays constant: 10
// points and a row at 4 become 9 and 5. A row at 20 or an empty pool refuses. The row must be
// valid, as it isn't checked.
bool Creador_Mas(int row) {
    CreadorState& c = g_Creador;
    if (c.afIncremento[row] >= kCreadorTope || c.fPuntos <= 0.0f) return false;
    c.fPuntos -= 1.0f;
    c.afIncremento[row] += 1.0f;
    return true;
}

bool Creador_Menos(int row) {
    CreadorState& c = g_Creador;
    // A row can't go below its starting value, since only added points can be taken back, and the
    // pool can't grow once it has reached fTopeCreador.
    if (c.afIncremento[row] <= 0.0f || c.fPuntos >= g_Manager.fTopeCreador) return false;
    c.fPuntos += 1.0f;
    c.afIncremento[row] -= 1.0f;
    return true;
}

// Adds into the career values themselves, so it must run once per new career; a second call would
// add the increments and bonus again. The bonus is recomputed first to match the specialty in
// force.
void Creador_Aplica() {
    Creador_Bonus();
    const CreadorState& c = g_Creador;
    for (int r = 0; r < kCreadorFilas; ++r) *Valor(r) += c.afIncremento[r] + c.afBonus[r];
}

void RefrescaCreador() {
    // Comes before the bars are set, because Creador_Barra reads the bonuses, and before the null
    // test, so they are current even with no screen.
    Creador_Bonus();
    Creador* c = g_pCreador;
    if (!c) return;
    // Points are cut to whole numbers and padded to two digits: 7.0 shows as "07".
    std::snprintf(c->pointsText, sizeof c->pointsText, "%02d", static_cast<int>(g_Creador.fPuntos));
    for (int i = 0; i < kCountries; ++i) {
        Screen_SetHighlight(c->big[i], i == g_iPaisJugador);
        Screen_SetHighlight(c->flag[i], i == g_iPaisJugador);
    }
    Menu_CopyText(c->sexText, sizeof c->sexText, Texto(g_iSexo == 0 ? "HOMBRE" : "MUJER"));
    // Indexed by iEspecialidad, so the order must follow the ESP_ values. Anything outside 0 to 3
    // leaves the label empty.
    static const char* const kSpecialties[4] = {"VELOCIDAD", "FONDO", "LANZAMIENTO", "SALTO"};
    const int e = g_Manager.iEspecialidad;
    Menu_CopyText(c->specialtyText, sizeof c->specialtyText, e >= 0 && e < 4 ? Texto(kSpecialties[e]) : "");
    for (int r = 0; r < kCreadorFilas; ++r)
        if (c->bar[r]) c->bar[r]->SetValue(Creador_Barra(r));
}

bool Init_Creador() {
    g_iLoadSaveOptions = 1;
    g_iTipoSlots = 1;
    // A fresh career is made only when none was loaded and no creation is in progress. It has to
    // come before the pool is filled below, which reads fPuntosCreador from g_Manager.
    if (!g_bPartidaCargada && !g_bCreadorEnCurso) NuevoManager();
    if (!g_bCreadorEnCurso) {
        for (float& i : g_Creador.afIncremento) i = 0.0f;
        g_Creador.fPuntos = g_Manager.fPuntosCreador;
    }
    // Country and sex return to their defaults on every Init, even with a creation in progress.
    // Index 8 shows "9b.bmp" and "9.bmp".
    g_iPaisJugador = 8;
    g_iSexo = 0;
    // Tested before CareerScreen_Begin, so a missing archive leaves no menu level open and doesn't
    // install this screen's Loop and End.
    if (Screen_MissingArchive(kArchive, Init_MainMenu)) return true;
    CareerScreen_Begin("Init_Creador", Loop_Creador, End_Creador);
    g_pCreador = CareerScreen_Build(kArchive, Build);
    // Must follow the assignment of g_pCreador: until now the labels' buffers are empty and no
    // country has been chosen for display.
    RefrescaCreador();
    GCloseMenu();
    return true;
}

// One tick of the screen. Setting g_pfnInit and returning false leaves it; true stays. Help and
// options return whatever their own Init returns.
bool Loop_Creador() {
    GUpdateMenu();
    // Handled before any button, so a click in the same tick can't alter the loaded career. The
    // flag is left set because End_Creador needs it to tell a loaded career from a new one.
    if (g_bPartidaCargada) {
        g_pfnInit = Init_Atletas;
        return false;
    }
    Creador* c = g_pCreador;
    if (!c) return true;
    for (int r = 0; r < kCreadorFilas; ++r) {
        // A refused step changes nothing, so the refresh is skipped.
        if (Menu_Clicked(c->plus[r]) && Creador_Mas(r)) RefrescaCreador();
        if (Menu_Clicked(c->minus[r]) && Creador_Menos(r)) RefrescaCreador();
    }
    if (Menu_Clicked(c->men) || Menu_Clicked(c->women)) {
        // Men win if both buttons report a click in the same tick.
        g_iSexo = Menu_Clicked(c->men) ? 0 : 1;
        RefrescaCreador();
    }
    if (const int step = Menu_ArrowClick(c->previousSpecialty, c->nextSpecialty)) {
        g_Manager.iEspecialidad = Menu_Step(g_Manager.iEspecialidad, step, ESP_VELOCIDAD, ESP_SALTO);
        RefrescaCreador();
    }
    if (const int step = Menu_ArrowClick(c->previousCountry, c->nextCountry)) {
        // The old pair is turned off while the index still names it.
        ShowCountry(false);
        // The remainder of a negative number is negative in C++, hence the added count: from 0 a
        // step of -1 gives -1, then 9, while from 9 a step of +1 gives 0.
        g_iPaisJugador = ((g_iPaisJugador + step) % kCountries + kCountries) % kCountries;
        RefrescaCreador();
        CMWindow::PageChanged();
        GRedrawMenu();
    }
    if (Menu_Clicked(c->help) || Menu_KeyPressed(KEY_F1)) {
        // Marks the creation as in progress, so that an Init_Creador run meanwhile would neither
        // make a new career nor reset the increments and the pool.
        g_bCreadorEnCurso = 1;
        return Init_CreadorHelp();
    }
    if (Menu_Clicked(c->options)) {
        g_bCreadorEnCurso = 1;
        g_pfnLoopOpciones = Loop_Creador;
        return Init_MConfiguracion();
    }
    if (Menu_Clicked(c->mainMenu) || Menu_KeyPressed(KEY_ESCAPE)) {
        g_bCreadorEnCurso = 0;
        g_pfnInit = Init_MainMenu;
        return false;
    }
    if (Menu_Clicked(c->start)) {
        // The points aren't applied here: End_Creador does that when it sees Init_Atletas as the
        // next screen.
        g_bCreadorEnCurso = 0;
        g_pfnInit = Init_Atletas;
        return false;
    }
    return true;
}

// Frees the screen, then uses g_pfnInit to tell a start from a return to the main menu. That
// second part runs even when the screen's state could not be allocated.
void End_Creador() {
    GDeleteMenu();
    if (Creador* c = g_pCreador) {
        g_pCreador = nullptr;
        delete c->texts;
        for (CBitmapMenu** b :
             {&c->background, &c->help, &c->options, &c->mainMenu, &c->start, &c->previousCountry,
              &c->nextCountry, &c->nextSpecialty, &c->previousSpecialty, &c->men, &c->women})
            Menu_Delete(b);
        for (int i = 0; i < kCountries; ++i) {
            Menu_Delete(&c->big[i]);
            Menu_Delete(&c->flag[i]);
        }
        for (int r = 0; r < kCreadorFilas; ++r) {
            Menu_Delete(&c->bar[r]);
            Menu_Delete(&c->plus[r]);
            Menu_Delete(&c->minus[r]);
        }
        for (CTextMenu** l : {&c->points, &c->specialty, &c->sex, &c->name}) Menu_Delete(l);
        // Last, because the labels deleted above were given fonts and text buffers that are part
        // of this object.
        delete c;
    }
    // The creation counts only for a new career; a loaded one keeps its
    // values, and both start with the clock stopped.
    if (g_pfnInit == Init_Atletas) {
        const bool loaded = g_bPartidaCargada != 0;
        // The increments go in before Career_Begin, so it works on the final values. Leaving for
        // the main menu skips this block and discards the spent points.
        if (!loaded) Creador_Aplica();
        Career_Begin(loaded);
        g_Manager.iAvance = 0;
        g_Manager.iAcumTiempo = 0;
    }
    // Cleared only after `loaded` has been taken from it; otherwise a loaded career would be
    // treated as new and get the creator's points added.
    g_bPartidaCargada = 0;
    g_Manager.bBajaMedica = 0;
}

bool Init_CreadorHelp() {
    return Screen_OpenHelp("Init_CreadorHelp", kArchive, Loop_CreadorHelp);
}
bool Loop_CreadorHelp() {
    // Names Loop_Creador, not Init_Creador, as the place to go back to, so the screen continues
    // with its widgets and spent points instead of being set up again.
    return HelpBox_Loop(End_CreadorHelp, Loop_Creador);
}
void End_CreadorHelp() {
    HelpBox_End();
}
