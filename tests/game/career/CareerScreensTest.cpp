// The career screens on the sample data kit, driven through the game's frame
// with a fake mouse and keyboard (no display), and their rules as tables:
// the creator's rows and leaving, the calendar's months and minimum line,
// the bubbles, the athlete's targets, the trainer's handles and practice,
// the doctor's summary and medical leave, a career loaded over a screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/files/Q7Pack.h"
#include "engine/files/Q7ResFile.h"
#include "engine/pictures/Q7Bitmap.h"
#include "game/career/CareerStart.h"
#include "game/career/CareerState.h"
#include "game/career/Competition.h"
#include "game/career/DailySim.h"
#include "game/career/screens/CareerScreens.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/PlayersDb.h"
#include "game/framework/launcher/EventTable.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/TextBoxMenu.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/results/Results.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/services/venue/GameBlock.h"
#include "tests/game/menus/MenuTestSupport.h"
#include "tests/support/TestKit.h"

namespace {

// Points at the running fixture's `log`, and is null outside a CareerScreenTest, when Catch drops
// the line.
std::string* g_log = nullptr;
void Catch(const char* line) {
    if (g_log) *g_log += line;
}

bool StandInLoop() { return true; }
void StandInEnd() {}
bool StandInEvent() {
    g_pfnLoop = StandInLoop;
    g_pfnEnd = StandInEnd;
    return true;
}

struct At {
    int x, y;
};
// Takes a button's corner and size and halves the size in whole numbers: Centre(177, 291, 30, 20)
// is (192, 301).
At Centre(int x, int y, int w, int h) { return {x + w / 2, y + h / 2}; }

// Runs a new men's career on the sample kit with the 31 events replaced. The screens keep their
// state in globals, so SetUp resets what a test reads and TearDown undoes what it leaves: an open
// popup, the running screen, the overrides, the log sink.
class CareerScreenTest : public MenuTest {
protected:
    void WriteData() override {
        std::string error;
        ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    }
    void SetUp() override {
        MenuTest::SetUp();
        ResetGameTables();
        g_pDataDat = new CQ7Pack("data.dat");
        CreateDatFile();
        LoadGameTables();
        g_log = &log;
        Q7_SetLogSink(Catch);
        // These flags outlive a test in the same process; one left set, such as a loaded career,
        // would steer the next test's first frame.
        g_bPartidaCargada = g_bCreadorEnCurso = g_iMensaje = g_iTrucoCarrera = g_bSalirPrueba = 0;
        for (int e = 0; e < 31; ++e) EventTable_Override(e, StandInEvent);
        g_iSexo = 0;
        g_iPaisJugador = 8;
        NuevoManager();
        Career_Begin(false);
    }
    void TearDown() override {
        // An open popup is ended by its own function before g_pfnEnd is called below. Clearing
        // g_pfnLoop ends the while after one popup.
        while (g_pfnLoop == Loop_MConfiguracion || g_pfnLoop == Loop_Abort) {
            if (g_pfnLoop == Loop_MConfiguracion) End_MConfiguracion();
            else End_Abort();
            g_pfnLoop = nullptr;
        }
        if (g_bHelpBoxOpen) HelpBox_End();
        // Null when a test has already ended its screen itself, which keeps the end function from
        // running twice.
        if (g_pfnEnd && !g_bSalir) g_pfnEnd();
        for (int e = 0; e < 31; ++e) EventTable_Override(e, nullptr);
        // The sink goes before the fixture does: `log` is a member, and a line caught later would
        // be added to a destroyed string.
        Q7_SetLogSink(nullptr);
        g_log = nullptr;
        delete g_pDataDat;
        g_pDataDat = nullptr;
        PlayersDb_Free();
        g_iSexo = 0;
        MenuTest::TearDown();
    }
    // Enters a screen by calling its init directly, then runs one tick. The end function of an
    // earlier screen is not called here, so a test that starts a second screen calls g_pfnEnd
    // first.
    void Start(PFNINIT init) {
        g_pfnInit = init;
        ASSERT_TRUE(init());
        Tick();
    }
    // This overload hides the base class's Click(x, y), hence the qualified call. It also lets a
    // test write Click({200, 320}).
    void Click(At a) { MenuTest::Click(a.x, a.y); }
    // Counts matches of plain text anywhere in the log, so a line that merely begins with the text
    // counts too: "bubble: manager 1" would also match "bubble: manager 12".
    size_t Count(const std::string& line) const {
        size_t n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    }
    // Returns the first widget of type T on the current menu level, or null. Widgets of other
    // levels are passed over, so one that belongs to a screen under a popup is not taken for the
    // popup's.
    template <typename T>
    T* Find() const {
        for (CMenuObject* child : MenuChildren())
            if (auto* w = dynamic_cast<T*>(child); w && w->m_iLevel == g_iNMenu) return w;
        return nullptr;
    }
    std::string log;
};

// Creator rows: a row's plus and minus against its cap and the points.
TEST(CreadorRows, StopAtZeroTwentyNoPointsAndTheCap) {
    // A plus moves one point from the free points to the row and a minus moves it back. Plus is
    // refused at 20 or without points; minus at zero or when the free points are already at the
    // cap: 3 with 19 points becomes 2 with 20, but 3 with 20 stays. A refusal returns false and
    // changes neither value.
    const struct {
        float increment, points, cap;
        bool plus, ok;
        float incrementAfter, pointsAfter;
    } cases[] = {
        {0, 10, 20, true, true, 1, 9},    {19, 1, 20, true, true, 20, 0},   {20, 5, 20, true, false, 20, 5},
        {5, 0, 20, true, false, 5, 0},    {0, 10, 20, false, false, 0, 10}, {3, 19, 20, false, true, 2, 20},
        {3, 20, 20, false, false, 3, 20},
    };
    for (const auto& c : cases) {
        g_Creador.afIncremento[0] = c.increment;
        g_Creador.fPuntos = c.points;
        g_Manager.fTopeCreador = c.cap;
        EXPECT_EQ(c.plus ? Creador_Mas(0) : Creador_Menos(0), c.ok) << c.increment << " " << c.points;
        EXPECT_EQ(g_Creador.afIncremento[0], c.incrementAfter);
        EXPECT_EQ(g_Creador.fPuntos, c.pointsAfter);
    }
}

// The same buttons that the scripted run presses at (177, 291), (546, 285) and (580, 427).
const At kCreadorFuerzaPlus = Centre(177, 291, 30, 20);
const At kCreadorSpecialtyNext = Centre(546, 285, 30, 20);
const At kCreadorStart = Centre(580, 427, 40, 24);

TEST_F(CareerScreenTest, CreatorCountsOnlyWhenStartBeginsANewCareerAndRunsNoDay) {
    MiVPartida.e[0].nPuntos = 90000;  // the previous game's block reached class A
    const float base = g_Manager.fFuerza;
    Start(Init_Creador);
    for (int i = 0; i < 3; ++i) Click(kCreadorFuerzaPlus);
    EXPECT_EQ(g_Creador.afIncremento[0], 3.0f);
    Press(KEY_ESCAPE);
    EXPECT_EQ(g_pfnLoop, Loop_MainMenu);
    EXPECT_EQ(g_Manager.fFuerza, base) << "leaving to the main menu adds nothing";

    MiVPartida.e[0].nPuntos = 90000;
    // Ends the main menu that Escape led to, as Start does not do it.
    g_pfnEnd();
    Start(Init_Creador);
    // Two steps forward from the specialty a new career has reach the throws, whose bonus then
    // counts in the strength bar.
    for (int i = 0; i < 2; ++i) Click(kCreadorSpecialtyNext);
    for (int i = 0; i < 3; ++i) Click(kCreadorFuerzaPlus);
    EXPECT_EQ(g_Manager.iEspecialidad, ESP_LANZAMIENTO);
    // The bar is a preview: it adds the row's points and the bonus to the base, cuts the sum to a
    // whole number and then doubles it, so 48.6 would show 96 and not 97.
    EXPECT_EQ(Creador_Barra(0), 2 * static_cast<int>(base + 3 + g_Manager.fBonusLanzamiento));
    EXPECT_EQ(g_Manager.nMsgManager, 0) << "no promotion message from the creator";
    EXPECT_EQ(g_Manager.iClase, 0);
    Click(kCreadorStart);
    EXPECT_EQ(g_pfnLoop, Loop_Atletas);
    // The three points given in the first visit must not come back here: the sum has 3, not 6.
    EXPECT_FLOAT_EQ(g_Manager.fFuerza, base + 3 + g_Manager.fBonusLanzamiento);
    EXPECT_EQ(MiVPartida.e[0].nPuntos, 0);
    EXPECT_EQ(g_Manager.iAvance, 0);
}

// Empties the twelve months and gives each listed month (0 to 11) one competition, number 0, in
// the first of its four places. A month's places start at m * 4, so June (5) starts at 20, and -1
// marks an empty place. Entries are cleared too, but iMesSel stays as it was.
void Calendar(std::initializer_list<int> withClass) {
    CareerState& g = g_Manager;
    for (int m = 0; m < 12; ++m) {
        g.aiNumClase[m] = 0;
        for (int s = 0; s < 4; ++s) g.aiCompMes[m * 4 + s] = -1;
    }
    for (int m : withClass) {
        g.aiNumClase[m] = 1;
        g.aiCompMes[m * 4] = 0;
    }
    std::memset(g.aiInscrito, 0, sizeof g.aiInscrito);
}

TEST(ManagerMonths, StatesAndTheSkipOfACrossedSelection) {
    Calendar({0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11});
    CareerState& g = g_Manager;
    g.iMesSel = 2;
    // Entries are kept by month and then by competition: this enters June's first one.
    g.aiInscrito[5 * kInscritoMes + 0] = 1;
    int states[12];
    Manager_EstadosMes(states);
    EXPECT_EQ(states[2], MES_SELECCIONADO);
    EXPECT_EQ(states[5], MES_INSCRITO);
    EXPECT_EQ(states[3], MES_SIN_CLASE);
    EXPECT_EQ(states[0], MES_NORMAL);

    // From a month without competitions the selection goes on to a later one: from 3, months 2 and
    // 4 are equally near and 4 is taken. With none later, 9 still reaches 7 and 11 reaches 0. With
    // no month at all it stays at 3, so the search has to end.
    const struct {
        std::initializer_list<int> months;
        int from, to;
    } skips[] = {{{0, 1, 2, 4}, 3, 4}, {{7}, 3, 7}, {{7}, 9, 7}, {{}, 3, 3}, {{0}, 11, 0}};
    for (const auto& s : skips) {
        Calendar(s.months);
        g.iMesSel = s.from;
        // Manager_SaltaMes works on the states it is given, so they are computed again after each
        // change of calendar.
        Manager_EstadosMes(states);
        EXPECT_EQ(Manager_SaltaMes(states), s.to) << s.from;
    }
}

TEST(ManagerMinimum, DataIsNeverAFormat) {
    char line[64];
    Manager_LineaMinimo(line, sizeof line, "Needs %d, met %d. %s", 5, 3, "Hurry.");
    EXPECT_STREQ(line, "Needs 5, met 3. Hurry.");
    // Only the first two "%d" and the first "%s" take values; "%%" is "%".
    std::string hostile = "%s%n%x%%%d%d%d";
    while (hostile.size() < 900) hostile += "%n%s";
    char out[680];
    Manager_LineaMinimo(out, sizeof out, hostile.c_str(), 7, 2, "EXTRA");
    // Traced: "%s" gives EXTRA, "%n" and "%x" stay as text, "%%" gives "%", the first two "%d"
    // give 7 and 2, and the third "%d" and later "%s" stay as they are.
    EXPECT_EQ(std::string(out, 22), "EXTRA%n%x%72%d%n%s%n%s");
    // The text is longer than the buffer: 679 characters are kept and the last byte ends the
    // string.
    EXPECT_EQ(std::strlen(out), sizeof out - 1);
    // A "%" with nothing after it is kept, and nothing past the end of the format is read.
    Manager_LineaMinimo(line, sizeof line, "100%", 1, 1, "");
    EXPECT_STREQ(line, "100%");
}

TEST_F(CareerScreenTest, ManagerMinimumLineWhenTooFewWeeksAreLeft) {
    for (int e = 0; e < 31; ++e) MiVPartida.fMejor[e] = 0.0f;
    // In these three events a greater mark is better, so one above the minimum meets the target.
    for (int e : {5, 7, 9}) MiVPartida.fMejor[e] = MiVPartida.fMinimo[e] + 1.0f;  // three targets met
    ASSERT_EQ(CuentaMinimosSuperados(), 3);
    // The cases fit one week for each missing target: with 5 needed and 3 met, two are missing, so
    // 14 days are enough and 10 are not; with one missing, 6 days are too few. No target needed
    // gives an empty line, whatever the format.
    const struct {
        int minimo, days;
        const char* line;
    } cases[] = {{5, 10, "5/3 NO"}, {5, 14, "5/3 "}, {0, 10, ""}, {3, 0, "3/3 "}, {4, 6, "4/3 NO"}};
    for (const auto& c : cases) {
        g_Manager.iProxMinimo = c.minimo;
        g_Manager.nDiasRestantes = c.days;
        char line[64];
        Manager_Minimo(line, sizeof line, "%d/%d %s", "NO");
        EXPECT_STREQ(line, c.line) << c.minimo << " " << c.days;
    }
}

TEST_F(CareerScreenTest, BubblesShowTheQueueNewestFirstAndHoldTheClock) {
    for (int id : {1, 4, 5}) PonMensajeManager(id);
    Calendar({});  // no selectable month: the Loop must not spin
    Start(Init_Manager);
    EXPECT_EQ(g_pfnLoop, Loop_ManagerMsg);
    const Fecha today = g_Manager.Hoy;
    // One click closes one bubble, so three messages take three rounds.
    for (int i = 0; i < 3; ++i) {
        Tick(5);
        Click({200, 320});
    }
    Tick(2);
    const size_t five = log.find("bubble: manager 5"), four = log.find("bubble: manager 4"),
                 one = log.find("bubble: manager 1");
    ASSERT_NE(one, std::string::npos) << log;
    // A line not found gives npos, the largest value. As `one` is known to be found, these two
    // comparisons also prove that the other two bubbles were logged.
    EXPECT_LT(five, four);
    EXPECT_LT(four, one);
    EXPECT_EQ(g_pfnLoop, Loop_Manager);
    EXPECT_EQ(g_Manager.nMsgManager, 0);
    EXPECT_EQ(g_Manager.Hoy.dia, today.dia);
    // Run with nothing entered: one message 3, the clock stays stopped.
    Click(Centre(546, 435, 30, 22));
    EXPECT_EQ(g_Manager.iAvance, 0);
    Tick();
    EXPECT_EQ(Count("bubble: manager 3"), 1u);
}

TEST(BoxTexts, LinesOfASectionCutToTheBuffer) {
    testsupport::ScopedTempDir dir;
    // M1 has a negative count, M2 more text than the buffer holds, E1 no count at all and E2 a
    // plain text. There is no E3.
    std::string ini = "[M1]\nLINEAS=-1\nL1=never\n[M2]\nLINEAS=300\n";
    for (int i = 1; i <= 300; ++i) ini += "L" + std::to_string(i) + "=" + std::string(60, 'a' + i % 26) + "\n";
    ini += "[E1]\nL1=no count\n[E2]\nLINEAS=2\nL1=Two\nL2=lines\n";
    testsupport::WriteFile("t.ini", ini);
    CFileIni f;
    f.Load("t.ini");
    char text[kHelpTextSize];
    HelpBox_SectionText(f, "M1", text, sizeof text);
    EXPECT_STREQ(text, "");
    HelpBox_SectionText(f, "M2", text, sizeof text);
    EXPECT_EQ(std::strlen(text), sizeof text - 1) << "256 lines of 61 exceed the buffer";
    EXPECT_STREQ(texto_lineas(0, &f), "");
    EXPECT_STREQ(texto_lineas(1, &f), "") << "no LINEAS";
    // Each line is followed by a space, the last one too.
    EXPECT_STREQ(texto_lineas(2, &f), "Two lines ");
    EXPECT_STREQ(texto_lineas(3, &f), "");
    EXPECT_EQ(std::strlen(texto_lineas(2, nullptr)), 0u);
}

TEST(AthleteTable, MarksAndTargetsByRow) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Track marks are in thousandths of a second and lower is better: 245000 is 245 s, shown as
    // 04:05. From row 4 on they are metres and higher is better. A zero time is no mark, so it
    // does not meet a target though it is below it. Marks that are not finite, negative or
    // absurdly large show "--", and a target that is not a number is never met.
    const struct {
        int row;
        float best, target;
        const char* text;
        bool met;
    } cases[] = {
        {0, 0.0f, 12000.0f, "00.00", false},     {0, 11500.0f, 12000.0f, "11.50", true},
        {1, 61500.0f, 62000.0f, "61.50", true},  {3, 16000.0f, 15000.0f, "16.00", false},
        {2, 245000.0f, 250000.0f, "04:05", true}, {0, nan, 12000.0f, "--", false},
        {1, -5.0f, 62000.0f, "--", false},       {4, 6.25f, 6.0f, "6.25", true},
        {9, 30.0f, 35.0f, "30.00", false},       {8, inf, 40.0f, "--", false},
        {7, 1e9f, 10.0f, "--", false},           {4, 6.0f, nan, "6.00", false},
    };
    for (const auto& c : cases) {
        char text[16];
        Atletas_Marca(text, sizeof text, c.row, c.best);
        EXPECT_STREQ(text, c.text) << c.row << " " << c.best;
        EXPECT_EQ(Atletas_Cumplida(c.row, c.best, c.target), c.met) << c.row << " " << c.best;
    }
    // The second argument is the sex. A negative event hides the row, which is the case for three
    // rows of the women's table.
    int hidden = 0;
    for (int row = 0; row < kFilasAtleta; ++row) hidden += Atletas_EventoFila(row, 1) < 0;
    EXPECT_EQ(hidden, 3);
    EXPECT_EQ(Atletas_EventoFila(2, 1), 13);
}

TEST_F(CareerScreenTest, TwoNewTargetsPayOnceAndAMedalPaysAfterTheBubble) {
    CareerState& g = g_Manager;
    for (int e = 0; e < 31; ++e) MiVPartida.fMejor[e] = 0.0f;
    MiVPartida.fMejor[5] = MiVPartida.fMinimo[5] + 1.0f;    // long jump
    // A time, so the target is met from below.
    MiVPartida.fMejor[0] = MiVPartida.fMinimo[0] - 100.0f;  // 100 m
    g.nPruebasAbiertas = 0;
    g.fBonusAbrirPrueba = 1.0f;
    g.fPuntosPlan = g.fPuntosCuidados = 0.0f;
    g.fBonusOro = 5.0f;
    g.fFactSalto = 0.1f;
    g.fEfSalto = 1.0f;
    // A gold medal in the long jump waits to be paid while a bubble is queued, so the order of
    // bubble and reward can be seen.
    g_iMensaje = 1;
    g_iPrueba = 5;
    g.nMsgAtleta = 0;
    g.aiMsgAtleta[g.nMsgAtleta++] = 1;
    Start(Init_Atletas);
    EXPECT_EQ(g.nPruebasAbiertas, 2);
    // Two targets are newly met, but the bonus of 1 is paid once.
    EXPECT_FLOAT_EQ(g.fPuntosPlan, 1.0f);
    EXPECT_EQ(g_pfnLoop, Loop_AtletasMsg);
    EXPECT_EQ(g_iMensaje, 1) << "the reward waits for the bubble";
    Click({200, 320});
    Tick();
    EXPECT_EQ(g_iMensaje, 0);
    EXPECT_FLOAT_EQ(g.fEfSalto, 1.2f);
    // The 1 from the targets plus the 5 for the gold; the care points below get the same two sums.
    EXPECT_FLOAT_EQ(g.fPuntosPlan, 6.0f);
    EXPECT_FLOAT_EQ(g.fPuntosCuidados, 6.0f);
}

// The athlete screen's medal counts add every event's, the first and the
// last included: gold at 504, 111, silver at 465, 250, bronze at 558, 184.
TEST_F(CareerScreenTest, TheAthletesMedalCountsAddEveryEvent) {
    // The first index is the event, 0 to 30, and the second the medal: 0 gold, 1 silver, 2 bronze.
    std::memset(MiVPartida.nMedallas, 0, sizeof MiVPartida.nMedallas);
    MiVPartida.nMedallas[0][0] = 1;
    MiVPartida.nMedallas[30][0] = 1;
    MiVPartida.nMedallas[15][1] = 1;
    MiVPartida.nMedallas[30][2] = 1;
    MiVPartida.nMedallas[14][2] = 1;
    MiVPartida.nMedallas[3][2] = 1;
    Start(Init_Atletas);
    EXPECT_EQ(LabelTextAt(504, 111), "02");
    EXPECT_EQ(LabelTextAt(465, 250), "01");
    EXPECT_EQ(LabelTextAt(558, 184), "03");
}

TEST_F(CareerScreenTest, AWomansCareerLoadedOverAMansScreenRebuildsItStopped) {
    Start(Init_Atletas);
    const size_t menLabels = Labels().size();
    g_iSexo = 1;  // what loading a woman's slot does
    // A running clock, a part of a day already counted and a practice under way: what the old
    // screen could leave behind for the loaded career.
    g_Manager.iAvance = 2;
    g_Manager.iAcumTiempo = 700;
    g_Manager.bDeEntrenamiento = 1;
    g_bPartidaCargada = 1;
    Tick(2);
    // Once from Start and once for the rebuild; a third would mean that the loaded flag was not
    // cleared.
    EXPECT_EQ(Count("screen: Init_Atletas"), 2u);
    EXPECT_EQ(g_pfnLoop, Loop_Atletas);
    EXPECT_EQ(g_bPartidaCargada, 0);
    EXPECT_EQ(g_Manager.iAvance, 0);
    EXPECT_EQ(g_Manager.bDeEntrenamiento, 0);
    EXPECT_EQ(menLabels - Labels().size(), 6u) << "three rows of two marks fewer";
}

TEST(TrainerHandles, DragsKeepTheirLimitsAndOneAtATime) {
    // Handles stay between 54 and 430 and at least 11 apart: dragged to 195 against a handle at
    // 200, the first stops at 189; dragged to 105, the second stops at 111.
    const struct {
        int x0, x1, pressed, mouseX;
        int after0, after1;
    } cases[] = {
        {100, 200, 0, 20, 54, 200},   {100, 200, 0, 195, 189, 200}, {100, 200, 1, 105, 100, 111},
        {100, 200, 1, 500, 100, 430}, {100, 200, 0, 150, 150, 200},
    };
    for (const auto& c : cases) {
        // An anchor of zero means that the handle is not being dragged.
        EntrenadorArrastre a = {{c.x0, c.x1}, {0, 0}};
        int y = 340;
        Entrenador_Arrastre(&a, c.pressed, true, c.mouseX, &y);
        EXPECT_EQ(a.x[0], c.after0) << c.mouseX;
        EXPECT_EQ(a.x[1], c.after1) << c.mouseX;
        EXPECT_EQ(g_Manager.iFormaIni, c.x0 - 54) << "values from before the move";
        EXPECT_EQ(g_Manager.iFormaFin, c.x1 - 54);
        y = 100;
        // The first handle is still held, so a press on the other one is ignored until the release
        // below clears both anchors.
        Entrenador_Arrastre(&a, 1 - c.pressed, true, c.mouseX + 40, &y);
        EXPECT_EQ(y, 340) << "the mouse is held at the anchor";
        EXPECT_EQ(a.ancla[1 - c.pressed], 0) << "the other handle cannot start";
        Entrenador_Arrastre(&a, -1, false, 0, &y);
        EXPECT_EQ(a.ancla[0] + a.ancla[1], 0);
    }
    // A third argument of zero or less returns the first unchanged, before it could divide. The
    // other results fit a quarter of 375 * second / third plus three times the first: for 0, 50,
    // 100 that is 187 >> 2 = 46.
    EXPECT_EQ(Entrenador_Flecha(40, 10, 0), 40);
    EXPECT_EQ(Entrenador_Flecha(40, 10, -3), 40);
    EXPECT_EQ(Entrenador_Flecha(0, 50, 100), (187 + 0) >> 2);
    EXPECT_EQ(Entrenador_Flecha(100, 100, 100), (375 + 300) >> 2);
    const BotonPractica* list = nullptr;
    // Men have ten practices and women seven, three fewer as on the athlete screen.
    EXPECT_EQ(Entrenador_Practicas(0, &list), 10);
    EXPECT_EQ(Entrenador_Practicas(1, &list), 7);
}

TEST_F(CareerScreenTest, APracticeStartsFromTheEndAndEscapeDoesNotReachTheCompetition) {
    CareerState& g = g_Manager;
    const float fatigue = g.fFatiga;
    Start(Init_Entrenador);
    Click(Centre(22, 188, 90, 24));  // 100 m
    EXPECT_EQ(g_pfnLoop, StandInLoop);
    EXPECT_EQ(g_iPrueba, 0);
    EXPECT_EQ(g_pfnRetorno, Init_Atletas);
    EXPECT_EQ(g_iTipoCompeticion, 0);
    EXPECT_EQ(g.bDeEntrenamiento, 1);
    // The fatigue is charged when the practice starts, so leaving it early does not give it back.
    EXPECT_FLOAT_EQ(g.fFatiga, fatigue + g.fFatigaEntrena);
    g_bSalirPrueba = 1;  // the practice was left with Escape
    g.bCompeticionHoy = 1;
    Career_StartCompetitionDay();
    // Starting the day clears the flag; otherwise the competition would begin with the mark of a
    // practice that was left.
    EXPECT_EQ(g_bSalirPrueba, 0);
    EXPECT_EQ(g_pfnInit, Init_Competicion);
}

TEST_F(CareerScreenTest, ExhaustionChangesTheDoctorsSummaryAtOnce) {
    CareerState& g = g_Manager;
    // The stored state is milder than the exhaustion calls for, so the summary is right only if
    // the state is raised before the text is made.
    g.iEstado = 1;
    g.fFatiga = 75.0f;
    g.bAgotado = 1;
    g.nMsgMedico = 0;
    Start(Init_Medico);
    EXPECT_EQ(g.iEstado, 3);
    EXPECT_EQ(g.bAgotado, 0);
    CTextBoxMenu* summary = Find<CTextBoxMenu>();
    ASSERT_NE(summary, nullptr);
    ASSERT_GT(summary->LineCount(), 0);
    EXPECT_NE(summary->Line(0).find("exhausted"), std::string::npos) << summary->Line(0);
    char level[32];
    CQ7Pack archive("manager\\mmedico.dat");
    CFileIni ini;
    ini.LoadFromPack("spanish.ini", &archive);
    Medico_Nivel(level, sizeof level, &ini, 3);
    EXPECT_STREQ(level, "Overloaded") << "ten letters fit";
    // A level without a name gives an empty text.
    Medico_Nivel(level, sizeof level, &ini, 9);
    EXPECT_STREQ(level, "");
}

TEST_F(CareerScreenTest, AMedicalLeaveOffersASaveThenGoesToTheMainMenu) {
    g_Manager.bBajaMedica = 1;
    // With no message queued, no bubble stands before the save popup.
    g_Manager.nMsgMedico = 0;
    Start(Init_Medico);
    EXPECT_EQ(g_pfnLoop, Loop_MConfiguracion);
    EXPECT_EQ(g_iLoadSaveOptions, 2);
    Press(KEY_ESCAPE);
    Tick();
    EXPECT_EQ(g_pfnLoop, Loop_MainMenu);
    // The leave is used up, so it does not end the next career as well.
    EXPECT_EQ(g_Manager.bBajaMedica, 0);
}

}  // namespace

namespace {

// The calendar's rows and month name draw in the engine's Zurich10; its
// metrics from the kit (no display: no texture).
void LoadZurich10() {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Q7Res_ReadWhole(g_pszResArchive, "Curfont\\Zurich10_zr.tga", 1 << 22, &bytes));
    // Checked before the subtraction below: with a shorter file the metrics, which are the last
    // bytes of the picture file, would be read from before its start.
    ASSERT_GE(bytes.size(), static_cast<size_t>(CQ7Font::kMetricsBytes));
    ASSERT_TRUE(g_fntZurich10.ReadMetrics(bytes.data() + bytes.size() - CQ7Font::kMetricsBytes,
                                          CQ7Font::kMetricsBytes));
}

}  // namespace

// Every value of the four career screens stands where the game draws it on
// a plain stretch of the screen's background: inside its box, clear of its
// heading's letters and of the frame lines (values once ran over "Points"
// and the days' headings, and the calendar's rows sat on their frames).
TEST_F(CareerScreenTest, ValuesStandOnPlainGroundInsideTheirBoxes) {
    // An ASSERT in a helper leaves just the helper, so the failure is passed on here and the test
    // stops.
    ASSERT_NO_FATAL_FAILURE(LoadZurich10());
    CareerState& g = g_Manager;
    g.iMesSel = 0;
    ASSERT_GT(g.aiNumClase[0], 0) << "January has competitions of the first class";
    Menu_CopyText(g.szProxNombre, sizeof g.szProxNombre, "Valencia Open");
    // Empty queues keep bubbles from opening over the labels to be checked.
    g.nMsgAtleta = g.nMsgMedico = g.nMsgEntrenador = g.nMsgManager = 0;
    for (int j = 0; j < kNumJoints; ++j) g.aiEstadoArtAnt[j] = j % 5;  // every level's name
    const struct {
        PFNINIT init;
        const char* archive;
        // Without this floor a screen that drew no text would pass.
        size_t least;  // labels with a text
    } screens[] = {{Init_Atletas, "manager\\matleta.dat", 30},
                   {Init_Medico, "manager\\mmedico.dat", 20},
                   {Init_Entrenador, "manager\\mentrena.dat", 13},
                   {Init_Manager, "manager\\mmanager.dat", 15}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.archive);
        Start(screen.init);
        Bitmap background;
        CQ7Pack archive(screen.archive);
        ASSERT_TRUE(archive.ReadBMP("base.bmp", &background));
        EXPECT_GE(CheckLabelsOnPlainGround(background), screen.least);
        g_pfnEnd();
        // Cleared so that TearDown does not end the same screen again.
        g_pfnEnd = nullptr;
    }
}

// The free points show whole, however many (150 once read "50"), and the
// calendar's dates are padded alike (no "4/01/04" beside "24/01/04").
TEST_F(CareerScreenTest, PointsShowWholeAndDatesArePaddedAlike) {
    CareerState& g = g_Manager;
    g.nMsgAtleta = g.nMsgMedico = g.nMsgEntrenador = g.nMsgManager = 0;
    const struct {
        PFNINIT init;
        float* points;
        int x, y;
    } screens[] = {{Init_Medico, &g.fPuntosCuidados, 303, 136}, {Init_Entrenador, &g.fPuntosPlan, 315, 130}};
    // At least two digits are shown and the fraction is cut, not rounded: 7.9 reads "07".
    for (const auto& screen : screens)
        for (const auto& [points, text] : {std::pair{150.0f, "150"}, std::pair{7.9f, "07"}, std::pair{0.0f, "00"}}) {
            *screen.points = points;
            Start(screen.init);
            EXPECT_EQ(LabelTextAt(screen.x, screen.y), text) << points;
            g_pfnEnd();
            g_pfnEnd = nullptr;
        }
    Calendar({0});
    // Calendar fills just the first place of January; this puts competition 1 in the second, for
    // the row below.
    g.aiCompMes[1] = 1;
    g.aiInscrito[0] = 0;
    g.iMesSel = 0;
    for (int j = 0; j < 2; ++j) {
        CompeticionRecord& c = g.aCompeticiones[0][j];
        // A day of one digit and one of two, so that missing padding would show in the first row.
        c.dia = j == 0 ? 4 : 24;
        c.mes = 1;
        c.anyo = 4;
    }
    Start(Init_Manager);
    EXPECT_EQ(LabelTextAt(137, 182), "04/01/04");
    EXPECT_EQ(LabelTextAt(137, 204), "24/01/04");
}
