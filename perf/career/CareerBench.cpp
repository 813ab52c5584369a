// The career model headless on the sample kit's career values: one step of
// the career clock without and with a day passing, a whole 365-day season at
// 16 ms a call, and a career body saved and loaded (the save includes the
// records file, the load the calendar and class targets).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/career/Calendar.h"
#include "game/career/CareerBody.h"
#include "game/career/CareerStart.h"
#include "game/career/DailySim.h"
#include "game/framework/VelmGlobals.h"
#include "tools/fixtures/CareerKit.h"

namespace {

// A scratch folder with the career archive, a new career with every month's
// first competition entered.
struct Scratch {
    Scratch() {
        char pattern[] = "/tmp/career_benchXXXXXX";
        folder = mkdtemp(pattern);
        std::filesystem::current_path(folder);
        std::map<std::string, std::string> files = {
            {"manager.ini", fixtures::CareerIniText(fixtures::CareerManagerDefaults())},
            {"meses.ini", fixtures::CareerMonthsIni(fixtures::CareerEnglishMonths())},
            {"compet.ini", fixtures::CareerCompetIni({{1, 10, 0, 0, 0, "A"}, {2, 28, 0, 0, 0, "B"},
                                                      {6, 5, 0, 0, 0, "C"}, {12, 31, 0, 0, 0, "D"}})},
            {"marcad0.ini", fixtures::CareerTargetsIni({{"100M", true, 12000}, {"LONGITUD", false, 6}})}};
        fixtures::WriteCareerArchive("", files);
        g_nPaises = 10;
        NuevoManager();
        PonCompeticiones();
        EnterAll();
    }
    ~Scratch() { std::filesystem::remove_all(folder); }
    static void EnterAll() {
        for (int m = 0; m < kMesesAnyo; ++m) g_Manager.aiInscrito[m * kInscritoMes] = 1;
        BuscaProximaCompeticion();
    }
    std::string folder;
};

Scratch& Career() {
    static Scratch scratch;
    return scratch;
}

void Step(int ms) {
    g_iDeltaMs = ms;
    if (g_Manager.iAvance == 0) g_Manager.iAvance = 1;
    SuperManagerLoop();
    g_Manager.bCompeticionHoy = 0;
    while (Career_PopManager() >= 0 || Career_PopMedico() >= 0 || Career_PopEntrenador() >= 0) {
    }
    if (Calendar_FechaVacia(g_Manager.Prox)) Scratch::EnterAll();
}

void BM_StepWithoutADay(benchmark::State& state) {
    Career();
    for (auto _ : state) {
        g_Manager.iAcumTiempo = 0;
        Step(1);
    }
}
BENCHMARK(BM_StepWithoutADay)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StepWithADay(benchmark::State& state) {
    Career();
    for (auto _ : state) Step(1000);
}
BENCHMARK(BM_StepWithADay)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Season365Days(benchmark::State& state) {
    Career();
    for (auto _ : state) {
        const Fecha start = g_Manager.Hoy;
        int calls = 0;
        while (DiasEntreFechas(&start, &g_Manager.Hoy) < 365 && calls < 100000) {
            Step(16);
            ++calls;
        }
        state.counters["calls"] = calls;
    }
}
BENCHMARK(BM_Season365Days)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Save(benchmark::State& state) {
    Career();
    for (auto _ : state) benchmark::DoNotOptimize(GrabaManager());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Load(benchmark::State& state) {
    Career();
    const std::vector<uint8_t> body = GrabaManager();
    for (auto _ : state) benchmark::DoNotOptimize(CargaManager(body.data(), body.size()));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
