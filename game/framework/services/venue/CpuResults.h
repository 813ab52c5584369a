#pragma once
// The computer rivals' three marks of the attempt-based events, computed
// before the event from their athletes' values and written into their
// country records of MiVPartida. Draws with platform::Rand; pumps nothing.

// Long and triple jump (5, 6): athlete 2 of countries first .. 7, tuning
// from the event archive's "basicos.ini".
void CpuResults_Jumps(int event, int first);
// High jump and pole vault (7, 8): seven distinct heights for countries
// 1 .. 7 from the world record (country 0 gets 0, 0, 0) and the places
// among the first g_iNumJugadores.
void CpuResults_Heights(int event);
// Shot, javelin, discus and hammer (9 - 12): athlete 5's flights.
void CpuResults_Throws(int event, int first);
// Weightlifting and the shooting events (27 - 30): the event's specialist's
// lifts or running point totals.
void CpuResults_Targets(int event, int first);

// R(x): a draw below trunc(x) (rand() mod trunc(x)), 0 when trunc(x) is 0
// or x is not finite or does not fit an int.
float CpuResults_DrawBelow(float x);
