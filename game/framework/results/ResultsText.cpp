/*
 * Turns raw results into what the results screens show: texts, places and combined-events points.
 * Places come either from the attempts in the game block or, in a match, from the marks received
 * so far, and both ways write nPuesto. Points use the best attempt or the race time with a row of
 * constants. Values that are not finite are caught before they reach an integer conversion.
 */
#include "game/framework/results/ResultsText.h"

#include <cmath>
#include <cstdio>

#include "game/framework/VelmGlobals.h"
#include "game/framework/services/EventTables.h"
#include "game/framework/services/RaceClock.h"

namespace {

// At least 1, unlike the screens' own count, which may be 0.
int Competitors(int n) { return n < 1 ? 1 : n > 8 ? 8 : n; }

float Finite(float m) { return std::isfinite(m) ? m : 0.0f; }

// Converting a double outside int's range is undefined in C++, so large values stop at two
// thousand million either way and NaN or infinity gives 0.
int TruncInt(double v) {
    if (!std::isfinite(v)) return 0;
    if (v > 2.0e9) return 2000000000;
    if (v < -2.0e9) return -2000000000;
    return static_cast<int>(v);
}

}  // namespace

// Starting from 0 makes negative and non-finite attempts count as no mark.
float Results_BestMark(const float attempts[3]) {
    float best = 0.0f;
    for (int k = 0; k < 3; ++k)
        if (Finite(attempts[k]) > best) best = Finite(attempts[k]);
    return best;
}

void Results_TimeText(char* out, size_t size, float ms) {
    const int whole = ms > 0.0f ? TruncInt(ms) : 0;
    int minutes = 0, seconds = 0, hundredths = 0;
    SplitMilliseconds(whole, &minutes, &seconds, &hundredths, nullptr);
    FormatTimeParts(out, size, minutes, seconds, hundredths);
}

// Each full 10 ms costs one point: 187 ms gives 100 - 18 = 82.
int Results_ReactionPercent(float reactionMs) {
    return TruncInt(100.0 - std::trunc(static_cast<double>(Finite(reactionMs)) * 0.1));
}

void Results_MarkText(char* out, size_t size, int event, float mark, const char* foul) {
    const bool whole = IsWeightliftingEvent(event) || IsShootingEvent(event);
    if (mark > 0.001f && std::isfinite(mark)) {
        if (whole)
            std::snprintf(out, size, "%d", TruncInt(mark));
        else
            std::snprintf(out, size, "%.2f", static_cast<double>(mark));
    } else if (IsShootingEvent(event)) {
        // In shooting a zero is a score and is printed as a number, where other events print the
        // foul word.
        std::snprintf(out, size, "%d", TruncInt(mark));
    } else {
        std::snprintf(out, size, "%s", foul ? foul : "");
    }
}

void Results_PlaceByBest(int n) {
    n = Competitors(n);
    float best[8];
    for (int c = 0; c < n; ++c) best[c] = Results_BestMark(MiVPartida.e[c].fIntento);
    // Raising one value can make it equal to another, so the pairs are compared again, at most n
    // times.
    for (int pass = 0; pass < n; ++pass) {
        bool equal = false;
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                if (best[a] == best[b]) {
                    best[a] += 1.0f;
                    equal = true;
                }
        if (!equal) break;
    }
    // A place is one more than the number of greater values: 7.5, 8.0 and 7.0 give places 2, 1 and
    // 3.
    for (int c = 0; c < n; ++c) {
        int greater = 0;
        for (int k = 0; k < n; ++k) greater += best[k] > best[c];
        MiVPartida.e[c].nPuesto = 1 + greater;
    }
}

int Results_PlaceReceived(int n) {
    n = Competitors(n);
    float best[8];
    bool placed[8] = {};
    int humansIn = 0;
    for (int i = 0; i < n; ++i) {
        const bool in = g_afMarcas[i][0] != -1.0f;
        best[i] = in ? Results_BestMark(g_afMarcas[i]) : -1.0f;
        if (in && i < g_iNumHum) ++humansIn;
    }
    const int humans = g_iNumHum < 0 ? 0 : g_iNumHum > n ? n : g_iNumHum;
    // One place fewer for each human still awaited: 8 competitors with 2 of 3 humans in give 7.
    int k = humansIn - humans + n;
    k = k < 0 ? 0 : k > n ? n : k;
    for (int p = 1; p <= k; ++p) {
        int chosen = -1;
        float top = -1.0f;
        for (int i = 0; i < n; ++i)
            if (!placed[i] && g_afMarcas[i][0] != -1.0f && (chosen < 0 || best[i] > top)) {
                chosen = i;
                top = best[i];
            }
        if (chosen < 0) chosen = g_iJugadorActual >= 0 && g_iJugadorActual < 8 ? g_iJugadorActual : 0;
        placed[chosen] = true;
        MiVPartida.e[chosen].nPuesto = p;
    }
    return k;
}

CombinedConstants Combined_Constants(int sex, int event) {
    struct Row {
        int sex, event;
        CombinedConstants k;
    };
    static const Row kRows[] = {
        {0, 0, {25.43f, 18.0f, 1.81f}},  {0, 2, {1.53f, 82.0f, 1.81f}},   {0, 3, {5.74f, 28.5f, 1.92f}},
        {0, 5, {0.14f, 220.0f, 1.4f}},   {0, 7, {0.84f, 75.0f, 1.42f}},   {0, 8, {0.27f, 100.0f, 1.35f}},
        {0, 9, {51.39f, 1.5f, 1.05f}},   {0, 10, {10.14f, 7.0f, 1.08f}},  {0, 11, {12.91f, 4.0f, 1.1f}},
        {0, 14, {0.03f, 480.0f, 1.85f}}, {1, 1, {4.99f, 42.5f, 1.81f}},   {1, 3, {9.23f, 26.7f, 1.83f}},
        {1, 5, {0.18f, 210.0f, 1.41f}},  {1, 7, {1.84f, 75.0f, 1.34f}},   {1, 9, {56.02f, 1.5f, 1.05f}},
        {1, 10, {15.98f, 3.8f, 1.04f}},  {1, 13, {0.11f, 254.0f, 1.88f}},
    };
    for (const Row& r : kRows)
        if (r.sex == (sex == 0 ? 0 : 1) && r.event == event) return r.k;
    // A pair without a row gets neutral constants, so the formula still has values to work with.
    return {1.0f, 1.0f, 1.0f};
}

// Races score on seconds below b: for sex 0, event 0, a result of 11000 ms gives x = 18 - 11 = 7
// and 25.43 x 7^1.81, cut to 860 points.
int Combined_Points(int sex, int event, float result, const float attempts[3]) {
    const CombinedConstants k = Combined_Constants(sex, event);
    float x = 0.0f;
    if (IsRaceEvent(event)) {
        if (!(std::isfinite(result) && result > 0.0f)) return 0;  // no time, no points
        x = k.b - result * 0.001f;
    } else if (event >= 5 && event <= 8) {
        // Events 5 to 8 are measured in centimetres, so 7.50 against b = 220 gives 530; events 9
        // to 12 use the mark as it is.
        x = Results_BestMark(attempts) * 100.0f - k.b;
    } else if (event >= 9 && event <= 12) {
        x = Results_BestMark(attempts) - k.b;
    }
    // Written as a negation so NaN also gives 0; a negative base with a fractional exponent would
    // make pow return NaN.
    if (!(x > 0.0f)) return 0;
    const float points = k.a * std::pow(x, k.c);
    if (!(points >= 0.0f && points <= 10000.0f)) return 0;
    return static_cast<int>(points);
}
