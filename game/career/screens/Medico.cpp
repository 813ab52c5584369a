// The doctor: care points over the seven joints, the joints' levels at the
// last check-up, the days around the check-ups, the doctor's summary and
// messages; a medical leave ends the career session after a chance to save.
#include <cstdio>
#include <new>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "game/career/CareerState.h"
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
#include "game/framework/menus/SliderMenu.h"
#include "game/framework/menus/TextBoxMenu.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/ScreenKit.h"
#include "game/framework/screens/MissingArchive.h"

namespace {

constexpr const char* kArchive = "manager\\mmedico.dat";
// Most points one joint can take; times five in refresca_medico, that is a bar value of 100.
constexpr int kCareTope = 20;
// Level names are cut to 11 characters and a terminator.
constexpr int kLevelSize = 12;
// At this fatigue or above, Loop_Medico forces the doctor's summary to text 3.
constexpr float kAgotado = 75.0f;
const int kBarY[kNumJoints] = {119, 142, 167, 191, 217, 241, 266};
const int kButtonY[kNumJoints] = {111, 135, 160, 184, 209, 234, 259};

struct Medico {
    CFileIni* texts = nullptr;  // open until the End
    CareerFrame frame;
    CMenuFont swis32, arroyo10;
    CBitmapMenu* background = nullptr;
    CSliderMenu* bar[kNumJoints] = {};
    CBitmapMenu* plus[kNumJoints] = {};
    CBitmapMenu* minus[kNumJoints] = {};
    CTextMenu* level[kNumJoints] = {};
    CTextMenu* points = nullptr;
    CTextMenu* since = nullptr;
    CTextMenu* until = nullptr;
    CTextBoxMenu* summary = nullptr;
    char levelText[kNumJoints][kLevelSize] = {};
    char pointsText[8] = {};
    char sinceText[16] = {};
    char untilText[16] = {};
};

Medico* g_pMedico = nullptr;
// The one buffer behind texto_lineas, which the manager's screen uses as well.
char g_szTextoLineas[kTextoLineas];

// Needs d->texts open already, since the tips and the summary are read from it.
void Build(Medico* d, CQ7Pack* archive) {
    const CFileIni* t = d->texts;
    d->swis32.Load("swis32.bmp", archive, kCareerOrderDigits, 0);
    d->arroyo10.Load("arroyo10.bmp", archive, kOrderAccents, 0);
    d->background = Screen_Background("base.bmp", archive);
    CareerFrame_Build(&d->frame, archive, t, SECCION_MEDICO);
    for (int j = 0; j < kNumJoints; ++j) {
        d->bar[j] = Menu_AddSlider(MENU_NO_MOUSE | 1, 498, kBarY[j], "barra.bmp", archive,
                                   Menu_Text(t, "OPC_NCUIDADOS"));
        d->plus[j] = Screen_Button(553, kButtonY[j], "mas.bmp", archive, t, "OPC_SCUIDADOS");
        d->minus[j] = Screen_Button(590, kButtonY[j], "menos.bmp", archive, t, "OPC_BCUIDADOS");
        // The level labels use their own even step of 28, from y 108 for the first joint, and not
        // the kBarY rows.
        d->level[j] = CareerScreen_Label(200, 108 + 28 * j, 96, 20, d->levelText[j], &d->arroyo10, t,
                                         "OPC_NLESION", TEXT_BOTTOM_CENTRE);
    }
    d->points = CareerScreen_Value(303, 136, 48, d->pointsText, &d->swis32, t, "OPC_PCUIDADOS");
    d->since = CareerScreen_Value(302, 212, 18, d->sinceText, &d->frame.dateFont, t, "OPC_DPASADOS");
    d->until = CareerScreen_Value(302, 266, 18, d->untilText, &d->frame.dateFont, t, "OPC_DQUEDAN");
    d->summary = new (std::nothrow) CTextBoxMenu(1, 20, 337, 460, 0, texto_lineas(g_Manager.iEstado, t),
                                                 g_pAutoHelp ? &g_pAutoHelp->m_Font : nullptr);
    Menu_Add(d->summary);
}

// Shifts one point at a time between the pool and a joint, within kCareTope and fTopeCuidados, so
// their sum does not change. There is no refresh here: the new values show on the loop's next
// pass.
void Care(Medico* d) {
    CareerState& g = g_Manager;
    for (int j = 0; j < kNumJoints; ++j) {
        if (Menu_Clicked(d->plus[j]) && g.afCuidado[j] < kCareTope && g.fPuntosCuidados > 0.0f) {
            g.fPuntosCuidados -= 1.0f;
            g.afCuidado[j] += 1.0f;
        }
        if (Menu_Clicked(d->minus[j]) && g.afCuidado[j] > 0.0f && g.fPuntosCuidados < g.fTopeCuidados) {
            g.fPuntosCuidados += 1.0f;
            g.afCuidado[j] -= 1.0f;
        }
    }
}

// The popup offered for a last save has closed: the leave ends the session.
bool Loop_MedicoBaja() {
    // Left set, the flag would make Loop_Manager send the player back to the doctor and the save
    // would be offered again.
    g_Manager.bBajaMedica = 0;
    g_pfnInit = Init_MainMenu;
    return false;
}

}  // namespace

// Reads the text of section "E" plus the id, so id 3 gives "E3". Id 0 or a null ini gives an empty
// string, not null. The result lasts only until the next call, so a caller that keeps it must copy
// it first, as the manager's Build does.
const char* texto_lineas(int id, const CFileIni* ini) {
    g_szTextoLineas[0] = '\0';
    if (id == 0 || !ini) return g_szTextoLineas;
    char section[16];
    std::snprintf(section, sizeof section, "E%d", id);
    HelpBox_SectionText(*ini, section, g_szTextoLineas, kTextoLineas);
    return g_szTextoLineas;
}

// Looks up the name of a level under NIVELES, level 2 as key "L2". The copy is limited to the
// smaller of size and kLevelSize, so a larger buffer still gets at most 12 bytes.
void Medico_Nivel(char* out, size_t size, const CFileIni* ini, int level) {
    char key[16];
    std::snprintf(key, sizeof key, "L%d", level);
    const char* name = ini ? ini->get_value_char("NIVELES", key) : nullptr;
    Menu_CopyText(out, size < static_cast<size_t>(kLevelSize) ? size : kLevelSize, name);
}

// Shows the joints from aiEstadoArtAnt, the values of the last check-up, while the bars follow the
// care points as they stand now. Fractions are dropped: 7.5 points give a bar of 37 and, in the
// pool, the text "07".
void refresca_medico() {
    Medico* d = g_pMedico;
    if (!d) return;
    const CareerState& g = g_Manager;
    for (int j = 0; j < kNumJoints; ++j) {
        Medico_Nivel(d->levelText[j], sizeof d->levelText[j], d->texts, g.aiEstadoArtAnt[j]);
        if (d->bar[j]) d->bar[j]->SetValue(static_cast<int>(g.afCuidado[j] * 5.0f));
    }
    std::snprintf(d->pointsText, sizeof d->pointsText, "%02d", static_cast<int>(g.fPuntosCuidados));
    std::snprintf(d->sinceText, sizeof d->sinceText, "%d", g.nDiasDesdeChequeo);
    std::snprintf(d->untilText, sizeof d->untilText, "%d", g.nDiasHastaChequeo);
}

bool Init_Medico() {
    if (Screen_MissingArchive(kArchive, Init_MainMenu)) return true;
    CareerScreen_Begin("Init_Medico", Loop_Medico, End_Medico);
    g_pMedico = CareerScreen_Build(kArchive, Build);
    // Needs g_pMedico, so it cannot come before the build.
    refresca_medico();
    GCloseMenu();
    return true;
}

// Exhaustion is settled first, then a competition day, then messages, then the leave, and the
// player's clicks come last.
bool Loop_Medico() {
    GUpdateMenu();
    if (CareerScreen_Loaded()) return false;
    SuperManagerLoop();
    CareerState& g = g_Manager;
    Medico* d = g_pMedico;
    if (g.fFatiga >= kAgotado) {
        g.iEstado = 3;
        // iEstado is set on each pass while the fatigue lasts, but the text is replaced only once
        // per bAgotado, which is cleared here.
        if (g.bAgotado) {
            g.bAgotado = 0;
            if (d && d->summary) d->summary->SetText(texto_lineas(3, d->texts));
        }
    }
    // The doctor's screen does not start the competitions itself; it goes to the manager's, whose
    // loop does so.
    if (g.bCompeticionHoy) {
        g_pfnInit = Init_Manager;
        return false;
    }
    refresca_medico();
    if (g.nMsgMedico > 0) return Init_MedicoMsg();
    if (g.bBajaMedica) {
        // The leave ends the career session; the main menu's career button
        // starts a new career, so the player may save this one first.
        Q7_Log("career: medical leave\n");
        g_iLoadSaveOptions = 2;
        g_bPartidaCargada = 0;
        // Names the function that takes over when the options popup closes; it clears the leave
        // and goes to the main menu.
        g_pfnLoopOpciones = Loop_MedicoBaja;
        return Init_MConfiguracion();
    }
    if (!d) return true;
    CareerFrame_Clock(d->frame);
    if (PFNINIT next = CareerFrame_Section(d->frame)) {
        g_pfnInit = next;
        return false;
    }
    Care(d);
    CareerFrame_Dialogs(d->frame, Loop_Medico, End_Medico, Init_MedicoHelp);
    return true;
}

void End_Medico() {
    GDeleteMenu();
    Medico* d = g_pMedico;
    // Cleared first, so refresca_medico does nothing once the screen is being taken down.
    g_pMedico = nullptr;
    if (!d) return;
    delete d->texts;
    CareerFrame_Delete(&d->frame);
    Menu_Delete(&d->background);
    for (int j = 0; j < kNumJoints; ++j) {
        Menu_Delete(&d->bar[j]);
        Menu_Delete(&d->plus[j]);
        Menu_Delete(&d->minus[j]);
        Menu_Delete(&d->level[j]);
    }
    for (CTextMenu** l : {&d->points, &d->since, &d->until}) Menu_Delete(l);
    Menu_Delete(&d->summary);
    delete d;
}

// The help box closes into Loop_Medico, which carries on with the same widgets.
bool Init_MedicoHelp() {
    return Screen_OpenHelp("Init_MedicoHelp", kArchive, Loop_MedicoHelp);
}
bool Loop_MedicoHelp() {
    return HelpBox_Loop(End_MedicoHelp, Loop_Medico);
}
void End_MedicoHelp() {
    HelpBox_End();
}

// Opened while nMsgMedico is above zero; Career_PopMedico supplies the text to show, and the loop
// checks the count again afterwards.
bool Init_MedicoMsg() {
    return CareerBubble_Open(kArchive, "medico", Career_PopMedico(), Loop_MedicoMsg);
}
bool Loop_MedicoMsg() {
    return HelpBox_Loop(End_MedicoMsg, Loop_Medico);
}
void End_MedicoMsg() {
    HelpBox_End();
}
