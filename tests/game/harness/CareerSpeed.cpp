// Harness screen "careerspeed": times the career screens in the real frame
// on a new career (men, country 9). For each screen: its Init, the median
// drawn frame over VELMORA_PERF_TICKS frames (60), and again with a message
// bubble open; then the manager's tick logic (Loop_Manager) when a day
// passes, when a month rolls over and when a promotion rereads the
// calendar. The figures go to the log and to "harness_careerspeed.txt",
// then the program quits (VELMORA_PERF_EACH=1 logs every frame). Use a build
// without the sanitizers for figures.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/app/Q7Log.h"
#include "game/career/CareerSettings.h"
#include "game/career/CareerStart.h"
#include "game/career/CareerState.h"
#include "game/career/screens/CareerFrame.h"
#include "game/career/screens/CareerScreens.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/services/venue/GameBlock.h"
#include "platform/window.h"
#include "tests/game/harness/Harness.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

int g_iFrames = 60;

double Frames() {
    std::vector<double> times;
    for (int i = 0; i < g_iFrames; ++i) {
        const Clock::time_point start = Clock::now();
        DrawFrame();
        times.push_back(Ms(Clock::now() - start));
        if (std::getenv("VELMORA_PERF_EACH")) Q7_Log("CareerSpeed: frame %d %.2f ms\n", i, times.back());
    }
    return Median(times);
}

struct ScreenRow {
    const char* name;
    PFNINIT init;
    const char* archive;  // the bubble's, null for none
};

void TimeScreens(HarnessReport& report) {
    const ScreenRow rows[] = {{"Init_Creador", Init_Creador, nullptr},
                              {"Init_Manager", Init_Manager, "manager\\mmanager.dat"},
                              {"Init_Atletas", Init_Atletas, "manager\\matleta.dat"},
                              {"Init_Entrenador", Init_Entrenador, "manager\\mentrena.dat"},
                              {"Init_Medico", Init_Medico, "manager\\mmedico.dat"}};
    for (const ScreenRow& r : rows) {
        const Clock::time_point start = Clock::now();
        r.init();
        const double init = Ms(Clock::now() - start);
        const double plain = Frames();
        double bubble = 0.0;
        if (r.archive) {
            CareerBubble_Open(r.archive, "speed", 1, g_pfnLoop);
            bubble = Frames();
            HelpBox_End();
        }
        g_pfnEnd();
        report.Line("%s init %.2f ms frame median %.2f ms with bubble %.2f ms", r.name, init, plain, bubble);
        Q7_Log("CareerSpeed: %s init %.2f ms frame %.2f ms bubble %.2f ms\n", r.name, init, plain, bubble);
    }
}

// The manager's Loop on one case, `set` preparing the state each time.
template <typename Set>
double TimeTick(Set set) {
    std::vector<double> times;
    for (int i = 0; i < 31; ++i) {
        set();
        g_pfnLoop = Loop_Manager;
        const Clock::time_point start = Clock::now();
        Loop_Manager();
        times.push_back(Ms(Clock::now() - start));
        if (g_pfnLoop == Loop_ManagerMsg) End_ManagerMsg();
        g_Manager.nMsgManager = g_Manager.nMsgMedico = g_Manager.nMsgEntrenador = g_Manager.nMsgAtleta = 0;
    }
    return Median(times);
}

void TimeTicks(HarnessReport& report) {
    Init_Manager();
    CareerState& g = g_Manager;
    const int day = static_cast<int>(CareerSettings_DayLength());
    g_iDeltaMs = 16;
    // A competition entered in December keeps the clock going.
    for (int s = 0; s < kClaseMes; ++s) {
        const int j = g.aiCompMes[11 * kClaseMes + s];
        if (j >= 0 && j < kCompMes) g.aiInscrito[11 * kInscritoMes + j] = 1;
    }
    auto dayBefore = [&, day](int dia, int mes) {
        g.Hoy = Fecha{dia, mes, 4};
        g.nDiasHastaChequeo = 30;
        g.iAvance = 1;
        g.iAcumTiempo = day - 1;
        g.iClase = 0;
        MiVPartida.e[0].nPuntos = 0;
    };
    const double plain = TimeTick([&] { g.iAvance = 0; });
    const double dayPassed = TimeTick([&] { dayBefore(10, 3); });
    const Fecha afterDay = g.Hoy;
    const double month = TimeTick([&] { dayBefore(31, 3); });
    const Fecha afterMonth = g.Hoy;
    const double promotion = TimeTick([&] {
        dayBefore(10, 3);
        g.iAvance = 0;
        MiVPartida.e[0].nPuntos = Career_PuntosClaseB();
    });
    const int promoted = g.iClase;
    End_Manager();
    report.Line("Loop_Manager tick median: still %.3f ms, a day passes %.3f ms (to %d/%d), a month rolls "
                "over %.3f ms (to %d/%d), a promotion %.3f ms (to class %d)",
                plain, dayPassed, afterDay.dia, afterDay.mes, month, afterMonth.dia, afterMonth.mes, promotion,
                promoted);
    Q7_Log("CareerSpeed: tick %.3f day %.3f month %.3f promotion %.3f ms\n", plain, dayPassed, month,
           promotion);
}

bool Loop_CareerSpeed() {
    HarnessReport report("careerspeed");
    TimeScreens(report);
    TimeTicks(report);
    report.Save();
    platform::PostQuitMessage(0);
    g_pfnInit = nullptr;
    return false;
}

void End_CareerSpeed() {}

bool Init_CareerSpeed() {
    Q7_Log("screen: Init_CareerSpeed\n");
    if (const char* t = std::getenv("VELMORA_PERF_TICKS")) g_iFrames = std::max(1, std::atoi(t));
    if (!g_bMenuOpen) GOpenMenu();
    g_iSexo = 0;
    g_iPaisJugador = 9;
    NuevoManager();
    Career_Begin(false);
    g_pfnLoop = Loop_CareerSpeed;
    g_pfnEnd = End_CareerSpeed;
    return true;
}

HarnessRegistration g_registration(
    "careerspeed", Init_CareerSpeed,
    "times the career screens' Inits, drawn frames with and without a bubble, and "
    "the manager's tick logic");

}  // namespace
