#pragma once
// The game data that start-up loads and exit frees: the archives "data.dat",
// "sonidos\varios.dat" and "language.dat", the athlete database, the records
// and the language texts "spanish.ini" of data.dat (globals in VelmGlobals.h).

// In this order: data.dat and varios.dat; the athletes from "players.dat",
// else built from the ini files; the records; language.dat; the language
// texts. Missing files leave empty archives and rebuilt tables.
void GameData_Load();
// Frees the athlete tables, the archives and the language texts; the
// pointers become null.
void GameData_Free();
