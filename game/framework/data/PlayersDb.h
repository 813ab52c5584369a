#pragma once
// The athlete database: loaded from "players.dat" or built from the ini files
// of "data.dat" (g_pDataDat); the per-country tuning of the events. The
// tables and lists are globals declared in VelmGlobals.h.

// Tables from "players.dat", then the country names and model lists from
// "paises.ini" and "models.ini". False (tables untouched) when the file is
// missing or unusable: bad magic, a zero or negative count, counts the file
// cannot hold, a country number outside 1..kMaxPaises.
bool LoadDatFile();
// Builds the four athlete tables, the country and model lists and the four
// records tables from the ini files of "data.dat"; draws with platform::Rand.
void CreateDatFile();
// Replaces "players.dat" with the men's and women's tables; false on failure.
bool PlayersDb_Save();
// Frees the tables and empties the lists.
void PlayersDb_Free();

// Skins of the country being built (names read by CreateDatFile).
void SetCountrySkinCount(int count);
// A (model, skin) pair as model x 256 + skin, not yet given out in this
// country while one is left; once every pair is out, any pair. An empty list
// counts as one entry (index 0).
int PickUnusedModelSkin(int numModels);
void ResetModelSkinPicks();

// Fills the five tuning globals from the country's ini in "data.dat" for the
// event key (section). Initials without a tuning file ("POR") read nothing
// and leave the globals as they were; RESISTENCIA is read for the distance
// races only. In competition the difficulty raises the miss penalty.
void ReadCountryTuning(const char* initials, const char* eventKey);
