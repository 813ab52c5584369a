#pragma once
// The race clock of the running race or lift and the splitting of times in
// milliseconds into minutes, seconds, hundredths and thousandths.
#include <cstddef>

// RaceClock_Split: g_fCrono (declared in VelmGlobals.h) into g_iCronoMin,
// g_iCronoSeg, g_iCronoCent and g_iCronoMil (tenths of a millisecond within
// the hundredth, 0-99), truncating in single precision.
void RaceClock_Split();

// Every time the player reads (clocks, results, records): "mm:ss.cc"
// from a minute on, else "ss.cc"; always terminated within `size`.
// Negative parts read as 0.
void FormatTimeParts(char* out, size_t size, int minutes, int seconds, int hundredths);
// `ms` as FormatTimeParts; non-finite or negative times count as 0 and
// huge ones are clamped first.
void FormatTime(char* out, size_t size, float ms);
template <size_t N>
void FormatTime(char (&out)[N], float ms) {
    FormatTime(out, N, ms);
}
template <size_t N>
void FormatTimeParts(char (&out)[N], int minutes, int seconds, int hundredths) {
    FormatTimeParts(out, N, minutes, seconds, hundredths);
}
// The race clock's current split (g_iCronoMin, g_iCronoSeg, g_iCronoCent).
void FormatClock(char* out, size_t size);

// Integer split; a null output is skipped.
void SplitMilliseconds(int ms, int* minutes, int* seconds, int* hundredths, int* thousandths);
