#pragma once
// The helpers every field event shares: tuning, the computer's targets,
// the power and angle meters, the attempt start, the end of an attempt with
// its world-record check and replay saving, the mark display and the
// win/lose decision. They work on the state of FieldGlobals.h for the
// running event's row g_pCampo (FieldEvent_Begin sets it).
#include "game/events/field/FieldEvents.h"

class CAnimLib;
class CComplex2;
class CQ7Pack;
struct AthleteRecord;

// Selects the running event's row (the Init's first step) and its record
// bar g_fRecordPrueba from the sex's world records; false for an index
// outside 5-12.
bool FieldEvent_Begin(int event);

// --- tuning -----------------------------------------------------------------

// The tuning reader: "basicos.ini" [BASE] of the event archive, the country
// tuning of slot 0's athlete, the power mode, the career scaling. False, with
// "#! <Init>: <key>" logged, when ANG_INIT (0 to below the angle cap),
// ANG_VELOCIDAD, VEL_VELOCIMETRO (above 0) or the sex's MAX_FUERZA (above 0,
// at most 1000) is missing or out of range. Country values below 0 or not
// finite become 0 (logged). The country values as they were before are kept
// for FieldEvent_RestoreTuning.
bool FieldEvent_LoadIni(CQ7Pack* archive);
// Reads the country tuning of an athlete again (a network game's local
// athlete) and sanitises it, with the career scaling.
void FieldEvent_ReadCountryTuning(const AthleteRecord* athlete);
// Puts back the country tuning as it was before FieldEvent_LoadIni (the
// End); nothing when the reader has not run since.
void FieldEvent_RestoreTuning();
// Career factor of a form: (form x 0.5 + 50) x 0.01; a form that is not
// finite counts as 100.
float FieldEvent_CareerFactor(float form);

// --- the computer's targets -------------------------------------------------

// r1, r2 and r3 drawn in that order from slot 0's athlete, then the power,
// angle and third targets (g_fCpuFuerza, g_fCpuAngulo, g_fCpuObjetivo).
void FieldEvent_CpuTargets(float modelSpeed);

// --- meters ----------------------------------------------------------------

void FieldEvent_PowerKeys();
void FieldEvent_UpdatePower();
// Rows of the power bar hidden from the top: trunc(h - h F / Fmax + 1);
// h + 1 (empty) for a maximum of 0 or less or values that are not finite.
int FieldEvent_BarCut(int height, float power, float maxPower);
// The bar's cut for the current power (nothing without the sprite).
void FieldEvent_DrawBar();
// The power phase's per-tick extras: the needle turns by VEL_VELOCIMETRO,
// and the power loses DEC_TEMPORAL while above it.
void FieldEvent_TurnNeedle();
void FieldEvent_PowerDecay();
void FieldEvent_AngleKeys(float cap, float scale);
void FieldEvent_UpdateAngle();
// g_szAngulo from the angle ("%02d" of trunc(angle x scale); 0 when not finite).
void FieldEvent_AngleText(float scale);
// The angle input of the throws was held this tick (PONE3 with CONTROL,
// else the Ctrl action bit).
bool FieldEvent_AngleHeld();
// The current player's angle control (PONE4, or the joystick once it drove
// the angle; player two PTWO4) is held.
bool FieldEvent_AngleControlHeld();

float FieldEvent_Distance(float ax, float ay, float az, float bx, float by, float bz);

// --- attempts ----------------------------------------------------------------

// Attempt start, common steps: blank the board (attempts 2, 3 outside
// network and split games), flags and viewer reset, the computer's targets.
void FieldEvent_AttemptFlags();
// Attempt start, common steps after the titles: the angle from ANG_INIT,
// the attempt line, power 0, the meters shown for a live human attempt,
// the alternation reset and recording on.
void FieldEvent_AttemptMeters();

// The camera director's per-attempt values: the throw views' aim blend,
// their falling offset and the zoom start again.
void FieldEvent_ResetCamera();
// The player asks to go on after a landing: a mouse button held, a new
// press of PONE2, PTWO4 or PONE4, or the joystick pushed down.
bool FieldEvent_GoOnPressed();
// Writes the current attempt's mark into its HUD line (not after a foul).
void FieldEvent_ShowMark();
// The slot's attempt mark n (1-3), 0 for one that is not finite.
float FieldEvent_Mark(int slot, int attempt);
void FieldEvent_SetMark(int attempt, float mark);
// Best of a competitor's attempts 1 .. upTo: at least 0; marks that are not
// finite count as 0.
float FieldEvent_Best(int slot, int upTo);
// 0 competitor 0 leads (ties lead), 1 or 2 it is last (even odds), -1 neither.
int FieldEvent_IsLeader();
// The record check of an ended attempt (competition, not network, split or
// computer play): a mark above the event's record bar raises the bar and
// the sex's record table in memory, shows it and saves the replay (true:
// the record replay follows); a mark no rival beats saves the replay.
bool FieldEvent_RecordCheck(const void* frames);
// The after-landing board and win/lose decision (the throws at 2500 ms):
// the IsLeader result whose animation started, else -1.
int FieldEvent_ResultsStep();

// --- loading checks ----------------------------------------------------------

// Index of the model's sub-object of that name (any case), -1 without one.
int FieldEvent_FindPart(const CComplex2* model, const char* name);
// Frames of the library's animation, 0 when it has none.
int FieldEvent_AnimFrames(const CAnimLib* lib, int anim);
// The athlete's model archive and skin names: each at most 31 characters, a
// relative path that stays inside the data folder; false otherwise.
bool FieldEvent_AthleteFiles(const AthleteRecord* athlete, char (&archive)[32], char (&skin)[32]);
// Logs "#! <Init>: <member>" for a refused Init.
void FieldEvent_Refuse(const char* member);

// --- loading shared by the throws ----------------------------------------------

// Slot 0's athlete body by the LOD option (0 "alta.o3d", 1 "media.o3d",
// other "baja.o3d") from the athlete's model archive, with its "CABEZA" and
// "MANOD" in g_iHuesoCabeza and g_iHuesoMano: g_pAtleta, or null with
// *member naming what was refused (names, the model, a part).
CComplex2* FieldEvent_LoadAthlete(const char** member);
// The athlete's skin ("skin1.bmp") and a bib "d%d.bmp" of rand() % 32 from
// "data.dat" ("dorsal.bmp").
void FieldEvent_DressAthlete();
// The official g_pJuez of "figurant.dat" with its library g_pJuezAnims
// (standing, two more, the walk, the measuring of at least 30 frames);
// false with *member naming what was refused.
bool FieldEvent_LoadOfficial(CQ7Pack* figurant, const char** member);
// The two sand splashes (48 and 32 units, "arena02.bmp"-"arena19.bmp",
// 0.3 frames a tick), hidden.
void FieldEvent_LoadSplashes(CQ7Pack* archive);
// A model of the archive that has objects and, given, at least `frames`
// frames of its own; null otherwise (the model stays in the 3D list).
CComplex2* FieldEvent_LoadModel(const char* name, CQ7Pack* archive, int frames);
