// The manager's calendar: the twelve months of the class's competitions,
// entries, the clock, the minimum line, and the manager's message bubbles;
// a competition day starts the day's combined events from here.
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/draw2d/Q7Font.h"
#include "engine/files/Q7Pack.h"
#include "game/career/CareerState.h"
#include "game/career/Competition.h"
#include "game/career/DailySim.h"
#include "game/career/screens/CareerFrame.h"
#include "game/career/screens/CareerScreens.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/menus/AutoHelp.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/TextBoxMenu.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/screens/ScreenKit.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/MissingArchive.h"

namespace {

constexpr const char* kArchive = "manager\\mmanager.dat";
constexpr int kRows = kClaseMes;
constexpr int kLineSize = kTextoLineas;
// Laid out for four rows. A larger kClaseMes would still compile and leave the added rows at y 0,
// so this table and kToggleY must grow with it.
const int kRowY[kRows] = {182, 204, 226, 247};
const int kToggleY[kRows] = {179, 201, 223, 244};
const int kMonthX[kMesesAnyo] = {126, 164, 201, 237, 276, 313, 351, 388, 425, 462, 500, 538};

// RefrescaManager fills states and the text buffers from g_Manager, and the loop reads states back
// to decide which months can be picked. format keeps the template of the minimum line, line the
// text last built from it, and calls counts refreshes between two rebuilds.
struct Manager {
    CFileIni* texts = nullptr;
    CareerFrame frame;
    CMenuFont zurich, swis9;
    CBitmapMenu* background = nullptr;
    CBitmapMenu* month[kMesesAnyo] = {};
    CBitmapMenu* toggle[kRows] = {};
    CTextMenu* monthName = nullptr;
    CTextMenu* date[kRows] = {};
    CTextMenu* name[kRows] = {};
    CTextMenu* level[kRows] = {};
    CTextBoxMenu* minimum = nullptr;
    int states[kMesesAnyo] = {};
    char monthText[32] = {};
    char dateText[kRows][32] = {};
    char nameText[kRows][68] = {};
    char levelText[kRows][4] = {};
    char format[kLineSize] = {};
    char line[kLineSize] = {};
    int calls = 0;
};

Manager* g_pManager = nullptr;

void Build(Manager* m, CQ7Pack* archive) {
    const CFileIni* t = m->texts;
    for (int& state : m->states) state = MES_INSCRITO;
    // Copied because texto_lineas returns one shared buffer, which its next call overwrites.
    Menu_CopyText(m->format, sizeof m->format, texto_lineas(1, t));
    m->zurich.Attach(&g_fntZurich10);
    m->swis9.Load("swis9.bmp", archive, kOrderAccents, 0);
    m->background = Screen_Background("base.bmp", archive);
    CareerFrame_Build(&m->frame, archive, t, SECCION_MANAGER);
    // The month's name stands inside its box at every screen size.
    m->monthName = CareerScreen_Label(18, 204, 80, 22, m->monthText, &m->zurich, t, nullptr, TEXT_BOTTOM_LEFT);
    for (int r = 0; r < kRows; ++r) {
        m->date[r] = CareerScreen_Label(137, kRowY[r], 80, 16, m->dateText[r], &m->zurich, t, "OPC_FECHA",
                                        TEXT_VCENTRE_LEFT);
        m->name[r] = CareerScreen_Label(226, kRowY[r], 263, 16, m->nameText[r], &m->zurich, t, "OPC_NOMBRE",
                                        TEXT_VCENTRE_LEFT);
        m->level[r] = CareerScreen_Label(514, kRowY[r], 23, 16, m->levelText[r], &m->zurich, t, "OPC_NIVEL",
                                         TEXT_VCENTRE_LEFT);
        m->toggle[r] = Menu_AddButton(MENU_HIDE_WITHOUT_PICTURE, 584, kToggleY[r], BOTON_PRESSED, "va.bmp",
                                      archive, 0, false, Menu_Text(t, "OPC_PRESENTAR"));
        // No entry is bound yet; RefrescaManager attaches the toggles once it knows the selected
        // month.
        if (m->toggle[r]) m->toggle[r]->SetToggle(nullptr);
    }
    for (int i = 0; i < kMesesAnyo; ++i) {
        CBitmapMenu* b = Menu_AddButton(MENU_HIDE_WITHOUT_PICTURE, kMonthX[i], 127, BOTON_HIGHLIGHTED,
                                        "menu.bmp", archive, 0, false, Menu_Text(t, "OPC_MES"));
        // The order matters: RefrescaManager uses the month's MES_ state as the index into these
        // extra pictures.
        if (b)
            for (const char* extra : {"menu.bmp", "vr.bmp", "x.bmp"}) b->AddPicture(extra, archive);
        m->month[i] = b;
    }
    m->minimum = new (std::nothrow)
        CTextBoxMenu(1, 25, 307, 450, 70, m->line, g_pAutoHelp ? &g_pAutoHelp->m_Font : nullptr);
    Menu_Add(m->minimum);
}

// Gives the index of the month button under the mouse, or -1 when there is none.
int MonthUnderMouse(const Manager* m) {
    for (int i = 0; i < kMesesAnyo; ++i)
        if (m->month[i] && m->month[i]->Contains(g_iMouseX, g_iMouseY)) return i;
    return -1;
}

// Guards the competition indices read from aiCompMes: a value outside 0 to kCompMes - 1 marks an
// empty row and must not be used as an index.
bool ValidSlot(int j) {
    return j >= 0 && j < kCompMes;
}

}  // namespace

// Later tests override earlier ones: an entered competition gives way to the selection, and both
// give way to a month without any competition of the class. A selected month can therefore come
// out as MES_SIN_CLASE, which is what makes Loop_Manager move the selection on.
void Manager_EstadosMes(int estados[12]) {
    const CareerState& g = g_Manager;
    for (int m = 0; m < kMesesAnyo; ++m) {
        int state = MES_NORMAL;
        for (int s = 0; s < kClaseMes; ++s) {
            // aiCompMes holds an index within the month, not an entry flag; the flag is then
            // looked up in aiInscrito by month and that index.
            const int j = g.aiCompMes[m * kClaseMes + s];
            if (ValidSlot(j) && g.aiInscrito[m * kInscritoMes + j]) state = MES_INSCRITO;
        }
        if (m == g.iMesSel) state = MES_SELECCIONADO;
        if (g.aiNumClase[m] == 0) state = MES_SIN_CLASE;
        estados[m] = state;
    }
}

// Looks forward from the selected month, wrapping after December, for one that has competitions.
// The selected month itself is tried last and is also the answer when no month qualifies.
int Manager_SaltaMes(const int estados[12]) {
    const int from = g_Manager.iMesSel;
    for (int k = 1; k <= kMesesAnyo; ++k) {
        // The second modulo keeps the result in 0 to 11 for a negative start too: from -5, the
        // first step gives -4, then 8.
        const int m = ((from + k) % kMesesAnyo + kMesesAnyo) % kMesesAnyo;
        if (estados[m] != MES_SIN_CLASE) return m;
    }
    return from;
}

// Fills the template by hand, so the text decides nothing about which arguments are read. The
// first %d takes minimo, the second superados, the first %s takes extra, and %% gives one percent
// sign; further placeholders are copied as they stand. "%d/%d%s" with 5, 2 and "!" gives "5/2!".
// Text that does not fit is cut.
void Manager_LineaMinimo(char* out, size_t size, const char* format, int minimo, int superados,
                         const char* extra) {
    if (!out || size == 0) return;
    size_t used = 0;
    auto put = [&](const char* text, size_t n) {
        // Stops one character early to leave room for the terminator written at the end.
        for (size_t i = 0; i < n && used + 1 < size; ++i) out[used++] = text[i];
    };
    int numbers = 0;
    bool textUsed = false;
    for (const char* p = format ? format : ""; *p;) {
        if (p[0] == '%' && p[1] == 'd' && numbers < 2) {
            char number[16];
            const int n = std::snprintf(number, sizeof number, "%d", numbers == 0 ? minimo : superados);
            put(number, static_cast<size_t>(n));
            ++numbers;
            p += 2;
        } else if (p[0] == '%' && p[1] == 's' && !textUsed) {
            const char* t = extra ? extra : "";
            put(t, std::strlen(t));
            textUsed = true;
            p += 2;
        } else if (p[0] == '%' && p[1] == '%') {
            put("%", 1);
            p += 2;
        } else {
            put(p, 1);
            ++p;
        }
    }
    out[used] = '\0';
}

// Builds the line for the required minimums, or an empty one when iProxMinimo is 0.
void Manager_Minimo(char* out, size_t size, const char* format, const char* negacion) {
    const CareerState& g = g_Manager;
    if (g.iProxMinimo == 0) {
        if (size) out[0] = '\0';
        return;
    }
    const int n = CuentaMinimosSuperados();
    // Allows one minimum per full week left. With 5 required and 2 reached, 20 days give 2 weeks
    // for 3 minimums and negacion is added; 21 days give 3 weeks and it is not.
    const bool short_ = n < g.iProxMinimo && g.nDiasRestantes / 7 < g.iProxMinimo - n;
    Manager_LineaMinimo(out, size, format, g.iProxMinimo, n, short_ ? negacion : "");
}

// Called on each normal pass of the loop, so a change of iMesSel or of an entry shows up without
// any further call.
void RefrescaManager() {
    Manager* m = g_pManager;
    CareerState& g = g_Manager;
    if (!m) return;
    // Has to come first, as sel indexes the month names, the competitions and the entries below.
    if (g.iMesSel < 0 || g.iMesSel >= kMesesAnyo) g.iMesSel = 0;
    const int sel = g.iMesSel;
    Menu_CopyText(m->monthText, sizeof m->monthText, g.aszMeses[sel]);
    Manager_EstadosMes(m->states);
    for (int s = 0; s < kRows; ++s) {
        const int j = g.aiCompMes[sel * kClaseMes + s];
        // The toggle is bound straight to the entry flag of the selected month, so it has to be
        // bound again whenever the month changes. An empty row gets no flag.
        if (m->toggle[s])
            m->toggle[s]->SetToggle(ValidSlot(j) ? &g.aiInscrito[sel * kInscritoMes + j] : nullptr);
        if (!ValidSlot(j)) {
            m->dateText[s][0] = m->nameText[s][0] = m->levelText[s][0] = '\0';
            continue;
        }
        const CompeticionRecord& c = g.aCompeticiones[sel][j];
        Menu_CopyText(m->nameText[s], sizeof m->nameText[s], c.nombre);
        std::snprintf(m->dateText[s], sizeof m->dateText[s], "%02d/%02d/%02d", c.dia, c.mes, c.anyo);
        // Class 2 is shown as A, 1 as B, and any other value as C.
        Menu_CopyText(m->levelText[s], sizeof m->levelText[s], c.clase == 2 ? "A" : c.clase == 1 ? "B" : "C");
    }
    for (int i = 0; i < kMesesAnyo; ++i) {
        CBitmapMenu* b = m->month[i];
        if (!b) continue;
        b->SetState(BOTON_HIGHLIGHTED);
        // A state beyond the loaded pictures clears the highlight instead of reading past them.
        if (m->states[i] < b->ExtraCount())
            b->SetHighlightPicture(m->states[i]);
        else
            b->ClearPicture(BOTON_HIGHLIGHTED);
    }
    // The minimum line is rebuilt on every tenth refresh, so it is still empty during the first
    // nine after opening. The text box is touched only when the wording has changed.
    if (++m->calls >= 10) {
        m->calls = 0;
        char previous[kLineSize];
        std::memcpy(previous, m->line, sizeof previous);
        Manager_Minimo(m->line, sizeof m->line, m->format, Menu_Text(m->texts, "NEGACION"));
        if (m->minimum && std::strcmp(previous, m->line) != 0) m->minimum->SetText(m->line);
    }
}

bool Init_Manager() {
    if (Screen_MissingArchive(kArchive, Init_MainMenu)) return true;
    CareerScreen_Begin("Init_Manager", Loop_Manager, End_Manager);
    g_pManager = CareerScreen_Build(kArchive, Build);
    GCloseMenu();
    return true;
}

// After the refresh the tests run in a fixed order: waiting messages, then a competition due
// today, then a medical leave. A message therefore holds back a competition day until the bubble
// has been shown.
bool Loop_Manager() {
    GUpdateMenu();
    if (CareerScreen_Loaded()) return false;
    SuperManagerLoop();
    RefrescaManager();
    CareerState& g = g_Manager;
    if (g.nMsgManager > 0) return Init_ManagerMsg();
    if (g.bCompeticionHoy) {
        Career_StartCompetitionDay();
        return false;
    }
    // Only the doctor's screen handles the leave: Loop_Medico offers the save and clears the flag.
    if (g.bBajaMedica) {
        g_pfnInit = Init_Medico;
        return false;
    }
    Manager* m = g_pManager;
    if (!m) return true;
    if (Menu_NewPress()) {
        const int month = MonthUnderMouse(m);
        // The states come from the refresh earlier in this pass. Months without competitions of
        // the class cannot be picked, and a new choice is drawn on the next pass.
        if (month >= 0 && m->states[month] != MES_SIN_CLASE) g.iMesSel = month;
    }
    CareerFrame_Clock(m->frame);
    if (PFNINIT next = CareerFrame_Section(m->frame)) {
        g_pfnInit = next;
        return false;
    }
    if (CareerFrame_Dialogs(m->frame, Loop_Manager, End_Manager, Init_ManagerHelp)) return true;
    // The selected month may have no competitions of the class. With month 3 selected and 3 and 4
    // both without any, the selection goes to 5 if that month has some.
    if (g.iMesSel >= 0 && g.iMesSel < kMesesAnyo && m->states[g.iMesSel] == MES_SIN_CLASE)
        g.iMesSel = Manager_SaltaMes(m->states);
    return true;
}

void End_Manager() {
    GDeleteMenu();
    Manager* m = g_pManager;
    // Cleared before the menus go, so RefrescaManager returns early from here on.
    g_pManager = nullptr;
    if (!m) return;
    delete m->texts;
    CareerFrame_Delete(&m->frame);
    Menu_Delete(&m->background);
    for (CBitmapMenu*& b : m->month) Menu_Delete(&b);
    for (int r = 0; r < kRows; ++r) {
        Menu_Delete(&m->toggle[r]);
        Menu_Delete(&m->date[r]);
        Menu_Delete(&m->name[r]);
        Menu_Delete(&m->level[r]);
    }
    Menu_Delete(&m->monthName);
    Menu_Delete(&m->minimum);
    delete m;
}

// Closing the help resumes Loop_Manager with the calendar still built.
bool Init_ManagerHelp() {
    return Screen_OpenHelp("Init_ManagerHelp", kArchive, Loop_ManagerHelp);
}
bool Loop_ManagerHelp() {
    return HelpBox_Loop(End_ManagerHelp, Loop_Manager);
}
void End_ManagerHelp() {
    HelpBox_End();
}

// Career_PopManager supplies the text, and the loop tests nMsgManager again after the bubble, so
// several messages appear one after another.
bool Init_ManagerMsg() {
    return CareerBubble_Open(kArchive, "manager", Career_PopManager(), Loop_ManagerMsg);
}
bool Loop_ManagerMsg() {
    return HelpBox_Loop(End_ManagerMsg, Loop_Manager);
}
void End_ManagerMsg() {
    HelpBox_End();
}
