#pragma once
// The game block MiVPartida (declared in VelmGlobals.h): built for a new
// game, and saved and restored byte for byte as the arcade state (save
// slots, replays). Layouts in game/framework/data/AthleteRecord.h.
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct PartidaData;

// A new block for g_iSexo, g_iPaisJugador and (split screen) g_iPaisJugador2:
// ten countries of the athlete database with fourteen athletes each (names,
// skins and models of "data.dat"), the reference marks of "manager\base.dat"
// and the first event of each menu group open. Draws with platform::Rand.
// With no database country the block stays zeroed; below ten countries
// some appear twice. A player country outside the database is drawn too.
void Arcade_Genera_Partida();

// Reloads the records tables, then writes handicap, sex, player country and
// the block at the stream's position. True when every byte was written.
bool ArcadeState_Write(FILE* file);
// Reloads the records tables, then the same bytes into `out` (kArcadeStateSize).
void ArcadeState_ToBytes(uint8_t* out);
// Reads the whole arcade state from the stream's position and commits it
// only when it is complete and sound (ArcadeState_FromBytes); the records
// tables are reloaded either way. True when the state was taken.
bool ArcadeState_Read(FILE* file);
// The same over bytes in memory (at least kArcadeStateSize): handicap 0-2,
// sex 0-1 and a player country of the database, or nothing changes.
bool ArcadeState_FromBytes(const uint8_t* bytes, size_t size);
// Zero-terminates every text of the block (country names and initials, the
// athletes' names, initials, models and skins), for blocks from outside.
void GameBlock_TerminateTexts(PartidaData* block);
