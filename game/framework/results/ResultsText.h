#pragma once
// The texts and placings of the results screens, on memory alone.
#include <cstddef>

// A race time in ms cut to whole ms, written as FormatTimeParts
// (non-finite or negative times read as 0).
void Results_TimeText(char* out, size_t size, float ms);
// 100 - trunc(reaction ms x 0.1), kept within an int.
int Results_ReactionPercent(float reactionMs);
// A mark of an attempt event: above 0.001 "%d" (weightlifting, shooting)
// or "%.2f"; else "%d" for the shooting events and `foul` for the others.
void Results_MarkText(char* out, size_t size, int event, float mark, const char* foul);
// The best of three attempts (non-finite marks count 0; 0 for none).
float Results_BestMark(const float attempts[3]);
// The first n countries (1-8) placed by their best mark after a
// split-screen turn: equal bests are parted by adding 1 to the lower
// country's, at most n passes; non-finite marks count 0.
void Results_PlaceByBest(int n);
// The places of the network table: K = the rows received (each counted
// once) - g_iNumHum + n, given to the best received rows in turn (equal
// bests: lower row first), a place without a row to g_iJugadorActual.
// Returns K.
int Results_PlaceReceived(int n);

// Combined-events scoring: the constants of the sex and event (1, 1, 1
// for an event without its own), and a country's points for the event
// just played (0 for no result, x <= 0, or points outside 0-10000).
struct CombinedConstants {
    float a, b, c;
};
CombinedConstants Combined_Constants(int sex, int event);
int Combined_Points(int sex, int event, float result, const float attempts[3]);
