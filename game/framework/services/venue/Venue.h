#pragma once
// The venue of the running event (one of fifteen venue archives: dome,
// interior and shadow maps, TV cameras, and the scoreboard archive) and its
// competitors g_pJugadores. Globals are declared in VelmGlobals.h.

constexpr int kNumEstadios = 15;

// Archive name of venue 0-14; null outside.
const char* Estadio_Archive(int venue);
// The venue an event uses in practice: the training ground for track and
// field, the pool, the weightlifting hall or its shooting range.
int Estadio_Practice(int event);

// Turn slots reset, competitor count and extras by the kind of play, the
// venue chosen for g_iPrueba (a stadium by g_iModoEstadio in competition),
// loaded, and the competitors assigned.
void Estadio_Choose();
// The same with a given venue (replays, network clients, the podium).
void Estadio_Set(int venue);
// Loads venue 0-14 (anything else: the event's practice venue, logged) and
// returns the venue loaded. Frees a venue still loaded first.
int Estadio_Load(int venue);
void Estadio_Free();
// Estadio_Free, then "setup.ini" again; the extras in force follow it.
void Estadio_Close();
// Race clock cleared, g_pJugadores filled for g_iPrueba.
void Event_AssignCompetitors();
