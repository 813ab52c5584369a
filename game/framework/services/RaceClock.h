#pragma once
// The race clock of the running race or lift and the splitting of times in
// milliseconds into minutes, seconds, hundredths and thousandths.
#include <cstddef>

// RaceClock_Split: g_fCrono (declared in VelmGlobals.h) into g_iCronoMin,
// g_iCronoSeg, g_iCronoCent and g_iCronoMil (tenths of a millisecond within
// the hundredth, 0-99), truncating in single precision.
void RaceClock_Split();

// "%02d.%02d.%02d" of minutes, seconds and hundredths of `ms`, or
// "%02d:%02d.%02d" from a minute on; always terminated within `size`.
// Non-finite times count as 0 and huge ones are clamped first.
void FormatTime(char* out, size_t size, float ms);
template <size_t N>
void FormatTime(char (&out)[N], float ms) {
    FormatTime(out, N, ms);
}

// Integer split; a null output is skipped.
void SplitMilliseconds(int ms, int* minutes, int* seconds, int* hundredths, int* thousandths);
