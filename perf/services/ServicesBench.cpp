// The computer rivals' marks of each event family as the launcher computes
// them before an event: eight countries of athletes with values like the
// kit's and each archive's tuning (the throws' flight is the long loop).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "game/framework/VelmGlobals.h"
#include "game/framework/services/venue/CpuResults.h"
#include "tools/fixtures/IniWriter.h"
#include "tools/fixtures/PackWriter.h"

namespace {

// Prepares the scratch folder, the tuning archives and the athletes once for all the benchmarks.
// It aborts when the folder can't be made or entered, as the archives are saved under relative
// names.
struct Fixture {
    Fixture() {
        char tmpl[] = "/tmp/velmora-bench-XXXXXX";
        // mkdtemp writes the final name into tmpl, so it has to run before chdir reads it.
        if (!mkdtemp(tmpl) || chdir(tmpl) != 0) std::abort();
        const struct {
            const char* archive;
            double strength, angle;
        } tunings[] = {{"longjump.dat", 2.0, 1.6}, {"trilong.dat", 2.0, 1.6}, {"lanzpeso.dat", 100, 3},
                       {"jabalina.dat", 200, 3},   {"disco.dat", 150, 3},     {"martillo.dat", 180, 3}};
        for (const auto& t : tunings) {
            fixtures::IniWriter ini;
            ini.Section("BASE").Key("MAX_FUERZA_TIOS", t.strength).Key("CPU_ANGULO", t.angle).Key("CPU_MAXDIS", 100);
            fixtures::PackWriter pack;
            pack.AddText("BASICOS.INI", ini.Text());
            pack.Save(t.archive);
        }
        for (int c = 0; c < 10; ++c)
            for (AthleteRecord& a : MiVPartida.e[c].p)
                for (int v = 0; v < kNumAthleteValues; ++v) a.afValores[v] = static_cast<float>(40 + (c * 7 + v * 3) % 45);
        g_afHWRec[7] = 2.45f;
        g_afHWRec[8] = 6.14f;
        g_iNumJugadores = 8;
    }
};

void Rivals(benchmark::State& state, void (*compute)(int), int event) {
    // Built when the first benchmark enters, before its timed loop starts.
    static Fixture fixture;
    for (auto _ : state) {
        compute(event);
        benchmark::DoNotOptimize(MiVPartida.e[7].fIntento[2]);
    }
}

// These wrappers give the four functions the one signature that Rivals takes.
void Jumps(int e) { CpuResults_Jumps(e, 0); }
void Heights(int e) { CpuResults_Heights(e); }
void Throws(int e) { CpuResults_Throws(e, 0); }
void Targets(int e) { CpuResults_Targets(e, 0); }

BENCHMARK_CAPTURE(Rivals, Jumps_LongJump, Jumps, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Rivals, Heights_HighJump, Heights, 7)->Unit(benchmark::kMicrosecond);
// The same function is timed for two events, 10 here and 12 below.
BENCHMARK_CAPTURE(Rivals, Throws_Javelin, Throws, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Rivals, Throws_Hammer, Throws, 12)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Rivals, Targets_Weightlifting, Targets, 27)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Rivals, Targets_Archery, Targets, 28)->Unit(benchmark::kMicrosecond);

}  // namespace
