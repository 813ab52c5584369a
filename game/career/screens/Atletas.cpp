// The career athlete screen: characteristics and effectiveness bars, medal
// counts, the targets of the combined-event disciplines, the athlete's
// messages and the medal reward; the career's home screen.
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/files/Q7Pack.h"
#include "game/career/CareerState.h"
#include "game/career/DailySim.h"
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
#include "game/framework/screens/ScreenKit.h"
#include "game/framework/services/EventTables.h"
#include "game/framework/services/venue/GameBlock.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/MissingArchive.h"

namespace {

// Shows the career athlete's condition, medals and marks against the targets, and pays out the
// rewards tied to them. Init builds the screen once; after that refresca_atletas sets the bars on
// each pass and redoes the table of marks now and then. Loop_Atletas also drives the career
// simulation, and opens waiting messages before it pays a medal. Bonuses and effectiveness go into
// g_Manager, so they outlast the screen, while the texts on show live in the Atletas struct.
constexpr const char* kArchive = "manager\\matleta.dat";
constexpr int kBars = 12;
constexpr int kTableEvery = 90;
constexpr float kMaxTime = 3600000.0f;   // an hour, in ms
constexpr float kMaxDistance = 1000.0f;  // metres
const int kBarY[kBars] = {168, 182, 197, 213, 228, 242, 258, 310, 325, 341, 356, 372};

// The labels are given these text buffers, so Table updates the screen by rewriting them, and the
// struct must live as long as the labels. Rows without an event keep null pointers.
struct Atletas {
    CFileIni* texts = nullptr;
    CareerFrame frame;
    CMenuFont arial12, swis16;
    CBitmapMenu* background = nullptr;
    CSliderMenu* bar[kBars] = {};
    CTextMenu* medal[3] = {};
    CTextMenu* best[kFilasAtleta] = {};
    CTextMenu* target[kFilasAtleta] = {};
    CBitmapMenu* tick[kFilasAtleta] = {};
    char medalText[3][8] = {};
    char bestText[kFilasAtleta][16] = {};
    char targetText[kFilasAtleta][16] = {};
};

Atletas* g_pAtletas = nullptr;
int g_iContadorAtletas = 0;

// The order must match kBarY and the tips in Build: 0 to 6 are characteristics and 7 to 11
// effectiveness.
float BarValue(int i) {
    const CareerState& g = g_Manager;
    const float values[kBars] = {g.fFuerza,      g.fVelocidad,     g.fAceleracion, g.fSalto,
                                 g.fResistencia, g.fReflejos,      g.fFatiga,      g.fEfFuerza,
                                 g.fEfVelocidad, g.fEfAceleracion, g.fEfSalto,     g.fEfResistencia};
    return values[i];
}

void Build(Atletas* a, CQ7Pack* archive) {
    const CFileIni* t = a->texts;
    a->arial12.Load("arial12.bmp", archive, "0123456789.:", 0);
    a->swis16.Load("swis16_v.bmp", archive, kCareerOrderDigits, 1);
    a->background = Screen_Background(g_iSexo == 1 ? "base2.bmp" : "base.bmp", archive);
    CareerFrame_Build(&a->frame, archive, t, SECCION_ATLETA);
    for (int i = 0; i < kBars; ++i)
        a->bar[i] = Menu_AddSlider(MENU_NO_MOUSE | 1, 115, kBarY[i], "barra.bmp", archive,
                                   Menu_Text(t, i < 7 ? "OPC_CARACTER" : "OPC_EFECTIVI"));
    const int medalAt[3][2] = {{504, 111}, {465, 250}, {558, 184}};
    int counts[3] = {};
    for (int e = 0; e < 31; ++e)
        for (int k = 0; k < 3; ++k) counts[k] += MiVPartida.nMedallas[e][k];
    for (int k = 0; k < 3; ++k) {
        // Two digits at most, so a count of 104 shows as "04".
        std::snprintf(a->medalText[k], sizeof a->medalText[k], "%02d", counts[k] % 100);
        a->medal[k] = new (std::nothrow) CTextMenu(1, medalAt[k][0], medalAt[k][1], 64, 20, a->medalText[k],
                                                   &a->swis16, TEXT_VCENTRE, kMenuWhite);
        Menu_Add(a->medal[k]);
    }
    for (int row = 0; row < kFilasAtleta; ++row) {
        // Rows with no event for this sex get no items; for women these are rows 0, 5 and 9.
        if (Atletas_EventoFila(row, g_iSexo) < 0) continue;
        const int y = 106 + 28 * row;
        a->best[row] = CareerScreen_Label(336, y, 44, 18, a->bestText[row], &a->arial12, t, "OPC_MMAXIMA");
        a->target[row] =
            CareerScreen_Label(390, y, 44, 18, a->targetText[row], &a->arial12, t, "OPC_MMINIMA");
        a->tick[row] = Screen_Highlight(214, y - 4, "v.bmp", archive);
        if (a->tick[row]) a->tick[row]->set_autohelp(Menu_Text(t, "OPC_CLASIFICADO"));
    }
}

// Also works without a screen: `a` may be null, and then the targets are still counted and the
// bonus still paid.
void Table(Atletas* a) {
    int met = 0;
    for (int row = 0; row < kFilasAtleta; ++row) {
        const int e = Atletas_EventoFila(row, g_iSexo);
        if (e < 0) continue;
        const float best = MiVPartida.fMejor[e], target = MiVPartida.fMinimo[e];
        const bool ok = Atletas_Cumplida(row, best, target);
        met += ok;
        if (!a) continue;
        Atletas_Marca(a->bestText[row], sizeof a->bestText[row], row, best);
        Atletas_Marca(a->targetText[row], sizeof a->targetText[row], row, target);
        Screen_SetHighlight(a->tick[row], ok);
    }
    CareerState& g = g_Manager;
    // nPruebasAbiertas keeps the highest count reached, so falling back and meeting the same
    // targets again pays nothing. One rise pays one bonus whatever its size: from 2 to 4 adds
    // fBonusAbrirPrueba once to each of the two totals.
    if (met > g.nPruebasAbiertas) {
        g.nPruebasAbiertas = met;
        g.fPuntosPlan += g.fBonusAbrirPrueba;
        g.fPuntosCuidados += g.fBonusAbrirPrueba;
    }
}

}  // namespace

// Turns a table row into an event index, or -1 if the row is out of range or has no event for that
// sex. Row 2 is event 14 for men and 13 for women.
int Atletas_EventoFila(int row, int sex) {
    static const int kMen[kFilasAtleta] = {0, 2, 14, 3, 5, 8, 7, 9, 10, 11};
    static const int kWomen[kFilasAtleta] = {-1, 1, 13, 3, 5, -1, 7, 9, 10, -1};
    if (row < 0 || row >= kFilasAtleta) return -1;
    return sex == 1 ? kWomen[row] : kMen[row];
}

namespace {

// Refuses NaN, infinity, negatives and marks above the limit. This also keeps the conversions to
// int in Atletas_Marca within range. Rows 0 to 3 hold times in milliseconds, the others distances
// in metres.
bool InRange(int row, float mark) {
    if (!std::isfinite(mark) || mark < 0.0f) return false;
    return row <= 3 ? mark <= kMaxTime : mark <= kMaxDistance;
}

}  // namespace

void Atletas_Marca(char* out, size_t size, int row, float mark) {
    if (!InRange(row, mark)) {
        std::snprintf(out, size, "--");
    } else if (row == 2) {
        // Row 2 is shown in minutes and seconds: 125000 ms is 125 seconds, "02:05".
        const int seconds = static_cast<int>(mark / 1000.0f);
        std::snprintf(out, size, "%02d:%02d", seconds / 60, seconds % 60);
    } else if (row <= 3) {
        // The remainder is cut off, not rounded: 9876 ms becomes 987 hundredths, "09.87".
        const int hundredths = static_cast<int>(mark / 10.0f);
        std::snprintf(out, size, "%02d.%02d", hundredths / 100, hundredths % 100);
    } else {
        std::snprintf(out, size, "%.2f", static_cast<double>(mark));
    }
}

bool Atletas_Cumplida(int row, float best, float target) {
    if (!InRange(row, best) || !InRange(row, target)) return false;
    // For a time, lower is better, and 0 means no mark yet, which would otherwise beat any target.
    if (row <= 3) return best != 0.0f && best <= target;
    return best >= target;
}

// Pays for the medal held in g_iMensaje, where 1 and 5 earn the gold bonus and 2 to 4 the other
// one. The family of g_iPrueba decides which effectiveness grows, so g_iPrueba must still be the
// event the medal came from.
void Atletas_Medalla() {
    CareerState& g = g_Manager;
    float a = 0.0f, bonus = 0.0f;
    if (g_iMensaje == 1 || g_iMensaje == 5) {
        a = 2.0f;
        bonus = g.fBonusOro;
    } else if (g_iMensaje >= 2 && g_iMensaje <= 4) {
        a = 1.0f;
        bonus = g.fBonusOtras;
    } else {
        return;
    }
    // Cleared at once, because Loop_Atletas calls this on each pass and the medal must be paid a
    // single time.
    g_iMensaje = 0;
    g.fPuntosPlan += bonus;
    g.fPuntosCuidados += bonus;
    switch (EventAttributeFamily(g_iPrueba)) {
        case 1:
            // Gold counts double: with a factor of 0.05 it multiplies by 1.10, another medal by
            // 1.05.
            g.fEfSalto *= 1.0f + a * g.fFactSalto;
            break;
        case 2:
            g.fEfFuerza *= 1.0f + a * g.fFactFuerza;
            break;
        case 3:
            g.fEfVelocidad *= 1.0f + a * g.fFactVelocidad;
            g.fEfResistencia *= 1.0f + a * g.fFactResistencia;
            break;
        default:
            g.fEfAceleracion *= 1.0f + a * g.fFactAceleracion;
            break;
    }
}

void refresca_atletas() {
    Atletas* a = g_pAtletas;
    if (a)
        for (int i = 0; i < kBars; ++i)
            if (a->bar[i]) a->bar[i]->SetValue(static_cast<int>(BarValue(i)));
    // The table is worked out on calls 0, 90, 180 and so on. Init_Atletas sets the counter to 0,
    // so the first call fills it before the screen is seen.
    if (g_iContadorAtletas % kTableEvery == 0) Table(a);
    ++g_iContadorAtletas;
}

bool Init_Atletas() {
    g_iContadorAtletas = 0;
    g_iLoadSaveOptions = 3;
    g_iTipoSlots = 1;
    if (Screen_MissingArchive(kArchive, Init_MainMenu)) return true;
    CareerScreen_Begin("Init_Atletas", Loop_Atletas, End_Atletas);
    CareerState& g = g_Manager;
    if (g.bDeEntrenamiento) {
        // The flag is used up here, so the trainer's message is considered once after a training
        // session. An iProxMinimo of 0 means no goal is set.
        g.bDeEntrenamiento = 0;
        if (g.iProxMinimo != 0 && CuentaMinimosSuperados() >= g.iProxMinimo) PonMensajeEntrenador(2);
    }
    g_pAtletas = CareerScreen_Build(kArchive, Build);
    refresca_atletas();
    GCloseMenu();
    return true;
}

bool Loop_Atletas() {
    GUpdateMenu();
    if (CareerScreen_Loaded()) return false;
    refresca_atletas();
    SuperManagerLoop();
    if (CareerScreen_DayOrLeave()) return false;
    // Messages come first: while one waits, the medal reward below is put off to a later pass.
    if (g_Manager.nMsgAtleta > 0) return Init_AtletasMsg();
    Atletas_Medalla();
    Atletas* a = g_pAtletas;
    // Without a screen the loop still goes on, so the simulation above keeps running.
    if (!a) return true;
    CareerFrame_Clock(a->frame);
    // A null result means no other section was picked.
    if (PFNINIT next = CareerFrame_Section(a->frame)) {
        g_pfnInit = next;
        return false;
    }
    CareerFrame_Dialogs(a->frame, Loop_Atletas, End_Atletas, Init_AtletasHelp);
    return true;
}

void End_Atletas() {
    GDeleteMenu();
    Atletas* a = g_pAtletas;
    g_pAtletas = nullptr;
    if (!a) return;
    delete a->texts;
    CareerFrame_Delete(&a->frame);
    Menu_Delete(&a->background);
    for (CSliderMenu*& b : a->bar) Menu_Delete(&b);
    for (CTextMenu*& m : a->medal) Menu_Delete(&m);
    for (int row = 0; row < kFilasAtleta; ++row) {
        Menu_Delete(&a->best[row]);
        Menu_Delete(&a->target[row]);
        Menu_Delete(&a->tick[row]);
    }
    // The struct goes last, since it holds the fonts and text buffers that the items above were
    // given.
    delete a;
}

bool Init_AtletasHelp() {
    return Screen_OpenHelp("Init_AtletasHelp", kArchive, Loop_AtletasHelp);
}
bool Loop_AtletasHelp() {
    return HelpBox_Loop(End_AtletasHelp, Loop_Atletas);
}
void End_AtletasHelp() {
    HelpBox_End();
}

bool Init_AtletasMsg() {
    // Closing the bubble leads back to Loop_Atletas, which opens another while nMsgAtleta is above
    // 0, so waiting messages are shown one by one.
    return CareerBubble_Open(kArchive, "atleta", Career_PopAtleta(), Loop_AtletasMsg);
}
bool Loop_AtletasMsg() {
    return HelpBox_Loop(End_AtletasMsg, Loop_Atletas);
}
void End_AtletasMsg() {
    HelpBox_End();
}
