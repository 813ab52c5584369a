/*
 * Fills the attempt marks in MiVPartida from random draws over the competitors' ability values.
 * Each routine that takes an event handles one family and writes nothing for other events. Jumps
 * and throws read tuning from the event's archive and draw every attempt separately; heights draw
 * one result and derive three attempts from it; targets carry the previous series into the next.
 * Places are written for heights alone. The draws share one random sequence, so changing their
 * number or order changes later results.
 */
#include "game/framework/services/venue/CpuResults.h"

#include <algorithm>
#include <cmath>

#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/services/EventTables.h"
#include "platform/random.h"

namespace {

constexpr int kMaxFlightSteps = 100000;
constexpr int kMaxDistinctPasses = 1000;

// trunc(x) as an int; 0 when x is not finite or does not fit.
int TruncInt(float x) {
    // The limit is the largest float below 2^31; casting a value past the int range is undefined.
    if (!std::isfinite(x) || std::fabs(x) >= 2147483520.0f) return 0;
    return static_cast<int>(x);
}

// rand() mod n, 0 for n = 0 (n may be negative: the remainder keeps the
// draw's sign, which is never negative).
int RandMod(int n) { return n == 0 ? 0 : platform::Rand() % n; }

// Career scale of a tuning value or rival value by a career level.
float CareerScale(float level) { return g_iModoJuego == 1 ? (level * 0.5f + 50.0f) * 0.01f : 1.0f; }

struct Tuning {
    float strength, angle, maxDistance;
};

Tuning ReadTuning(const char* archiveName) {
    CQ7Pack archive(archiveName);
    CFileIni ini;
    ini.LoadFromPack("basicos.ini", &archive);
    return {ini.get_value_float("BASE", g_iSexo == 0 ? "MAX_FUERZA_TIOS" : "MAX_FUERZA_TIAS"),
            ini.get_value_float("BASE", "CPU_ANGULO"), ini.get_value_float("BASE", "CPU_MAXDIS")};
}

float Value(const AthleteRecord& a, AthleteValue v) { return a.afValores[v]; }

float JumpMark(const AthleteRecord& r, const Tuning& t, float scale) {
    const float a = CpuResults_DrawBelow(Value(r, E_FUERZA));
    const float conc = Value(r, E_CONCENTRACION);
    const int o = TruncInt(conc * 0.2f);
    const float rr = o != 0 ? static_cast<float>(RandMod(o)) - conc : conc;
    const float e = CpuResults_DrawBelow(conc);
    const float w = (a + Value(r, B_SALTO) + Value(r, B_FUERZA)) * t.strength * 0.01f;
    const float angle = (100.0f - (e + Value(r, B_SALTO))) * t.angle * 0.01f;
    const int q = platform::Rand() % 20;
    // The loss is summed in thousandths: when rr and the reflex value add up to 100, it runs from
    // 0.33 down to 0.311 as q goes from 0 to 19.
    const float loss =
        ((100.0f - (rr + Value(r, B_REFLEJOS))) * t.maxDistance * 0.01f - static_cast<float>(q) + 330.0f) * 0.001f;
    // The 0.35 floor applies before the loss comes off, so with scale 7.9 the first term is at
    // least 2.765.
    return scale * std::max(w * std::sin(angle), 0.35f) - loss;
}

struct ThrowConstants {
    const char* archive;
    float releaseHeight, addedLength;
};

ThrowConstants ThrowOf(int event) {
    switch (event) {
    case 9: return {"lanzpeso.dat", 1.8f, 0.8f};
    case 10: return {"jabalina.dat", 2.0f, 1.5f};
    case 11: return {"disco.dat", 1.8f, 0.8f};
    default: return {"martillo.dat", 1.85f, 0.8f};
    }
}

// Steps of 1/30 s until the height is 0 or less (the step at t = 0 always
// continues), at most kMaxFlightSteps; the x of the last step.
float FlightLength(float vx, float vy, float release) {
    float t = 0.0f, x = 0.0f;
    for (int step = 0; step < kMaxFlightSteps; ++step) {
        x = vx * t;
        // Rise and fall are both halved. With vx 10, vy 0 and release 1.8 the height first drops
        // below 0 at step 26, t 0.867, giving x 8.67. Nothing is interpolated, so lengths move in
        // steps of vx / 30.
        const float height = (vy * t - 4.905f * t * t) * 0.5f + release;
        if (step > 0 && height <= 0.0f) break;
        t += 1.0f / 30.0f;
    }
    return x;
}

float ThrowMark(const AthleteRecord& r, const Tuning& t, const ThrowConstants& k) {
    const float a = CpuResults_DrawBelow(Value(r, E_FUERZA));
    const float e = CpuResults_DrawBelow(Value(r, E_CONCENTRACION));
    const float v = ((a + Value(r, B_LANZAMIENTO) + Value(r, B_FUERZA)) * t.strength * 0.01f * 10.0f + 500.0f) * 0.01f;
    const float angle = (100.0f - (e + Value(r, B_LANZAMIENTO))) * t.angle * 0.01f * 0.5f;
    const float vx = v * std::cos(angle), vy = v * std::sin(angle);
    // A height that is not a number never compares as landed, so the flight loop would run to its
    // cap.
    if (!std::isfinite(vx) || !std::isfinite(vy)) return 0.0f;
    return FlightLength(vx, vy, k.releaseHeight) + k.addedLength;
}

int FirstSlot(int first) { return first < 0 ? 0 : first; }

// Repeatedly lowers one of two equal heights by 0-4 mm until all differ;
// at most kMaxDistinctPasses passes (ties may stay).
void MakeDistinct(float h[8]) {
    for (int pass = 0; pass < kMaxDistinctPasses; ++pass) {
        bool equal = false;
        // Index 0 is left out because CpuResults_Heights draws no height for it. A draw of 0
        // lowers nothing and a lowered height can meet a third one, so a tie may need further
        // passes.
        for (int i = 1; i <= 7; ++i) {
            for (int j = 1; j <= 7; ++j) {
                if (j == i || h[j] != h[i]) continue;
                equal = true;
                h[i] -= 0.001f * static_cast<float>(platform::Rand() % 5);
            }
        }
        if (!equal) return;
    }
}

void PlaceHeights() {
    const int n = std::clamp(g_iNumJugadores, 0, 8);
    float best[8] = {};
    for (int c = 1; c < n; ++c) {
        best[c] = 0.0f;
        for (float m : MiVPartida.e[c].fIntento) best[c] = std::max(best[c], m);
    }
    for (int c = 0; c < n; ++c) {
        int place = 0;
        // Counts the bests at least as good as this one, itself included, so ties share the worse
        // place: 0, 2.30, 2.20 and 2.30 give 4, 2, 3 and 2.
        for (int j = 0; j < n; ++j) place += best[c] <= best[j] ? 1 : 0;
        MiVPartida.e[c].nPuesto = place;
    }
}

float TargetMark(int event, const AthleteRecord& r, float previous, int series) {
    const float s = CpuResults_DrawBelow(Value(r, E_FUERZA)) + Value(r, B_FUERZA);
    const float d = Value(r, E_FUERZA) + Value(r, B_FUERZA);
    if (event == 27) {
        const float cap = g_iSexo == 0 ? 270.0f : 161.0f;
        // Strength values 60 and 40 with a draw of 30 give 70 / 100 of 270, which is 189; the two
        // subtractions below then take off up to 38.
        const float quotient = d != 0.0f ? s * cap / d : 0.0f;
        float m = quotient - static_cast<float>(platform::Rand() % 30);
        m -= static_cast<float>(platform::Rand() % 10);
        if (m <= 0.0f) m = 0.0f;
        if (series > 0) {
            // A mark below the previous one is replaced by the previous plus 2 to 6, which the cap
            // may then cut.
            if (previous > m) m = previous + static_cast<float>(platform::Rand() % 5) + 2.0f;
            m = std::min(m, cap);
        }
        return m;
    }
    const bool clay = event == 29;
    const float points = clay ? 15.0f : 30.0f;
    // The product loses its fraction before the division, so the quotient can still have one: s 70
    // and d 100 give 10.5 of 15 points.
    const float quotient = d != 0.0f ? std::trunc(s * points) / d : 0.0f;
    float m = quotient - static_cast<float>(platform::Rand() % (clay ? 5 : 10));
    if (m <= 0.0f) m = 0.0f;
    // The result is the running total over the series, not the points of this one.
    return series > 0 ? previous + m : m;
}

}  // namespace

float CpuResults_DrawBelow(float x) { return static_cast<float>(RandMod(TruncInt(x))); }

void CpuResults_Jumps(int event, int first) {
    if (event != 5 && event != 6) return;
    Tuning t = ReadTuning(event == 5 ? "longjump.dat" : "trilong.dat");
    // In mode 1 a level of 0 halves the strength and a level of 100 leaves it whole; in other
    // modes it is unchanged.
    t.strength *= CareerScale(g_fNivelSalto);
    const float scale = event == 5 ? 7.9f : 16.3f;
    for (int i = FirstSlot(first); i < 8; ++i)
        for (float& mark : MiVPartida.e[i].fIntento) mark = JumpMark(MiVPartida.e[i].p[2], t, scale);
}

void CpuResults_Heights(int event) {
    if (event != 7 && event != 8) return;
    const float top = 1.01f * (g_iSexo == 0 ? g_afHWRec[event] : g_afMWRec[event]);
    // An ability sum of 0 gives 60% of top and a sum of 100 gives top. With a table value of 2.40,
    // top is 2.424, and a sum of 50, the added 1 included, gives 1.9392, cut to 1.93.
    const float base = 0.6f * top;
    const float k = 0.4f * top * 0.01f;
    float h[8] = {};
    for (int c = 1; c <= 7; ++c) {
        const AthleteRecord& r = MiVPartida.e[c].p[3];
        const float a = CpuResults_DrawBelow(Value(r, E_FUERZA) * CareerScale(g_fNivelFuerza));
        CpuResults_DrawBelow(Value(r, E_CONCENTRACION) * CareerScale(g_fNivelSalto));
        h[c] = std::trunc(((a + Value(r, B_FUERZA) + Value(r, B_SALTO) + 1.0f) * k + base) * 100.0f) * 0.01f;
    }
    // Must come before the attempts are derived from h; PlaceHeights runs last because it reads
    // the finished attempts.
    MakeDistinct(h);
    for (float& m : MiVPartida.e[0].fIntento) m = 0.0f;
    for (int c = 1; c <= 7; ++c) {
        float* marks = MiVPartida.e[c].fIntento;
        marks[0] = h[c] - 0.10f;
        marks[1] = h[c] - 0.05f;
        marks[2] = h[c];
    }
    PlaceHeights();
}

void CpuResults_Throws(int event, int first) {
    if (!IsThrowEvent(event)) return;
    const ThrowConstants k = ThrowOf(event);
    Tuning t = ReadTuning(k.archive);
    t.strength *= CareerScale(g_fNivelFuerza);
    for (int i = FirstSlot(first); i < 8; ++i)
        for (float& mark : MiVPartida.e[i].fIntento) mark = ThrowMark(MiVPartida.e[i].p[5], t, k);
}

void CpuResults_Targets(int event, int first) {
    if (event < 27 || event > 30) return;
    const int slot = EventSpecialistSlot(event);
    for (int i = FirstSlot(first); i < 8; ++i) {
        float* marks = MiVPartida.e[i].fIntento;
        // Starts again at 0 for each competitor, so one competitor's total does not carry over to
        // the next.
        float previous = 0.0f;
        for (int series = 0; series < 3; ++series) {
            marks[series] = TargetMark(event, MiVPartida.e[i].p[slot], previous, series);
            previous = marks[series];
        }
    }
}
