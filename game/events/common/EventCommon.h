#pragma once
// Steps the weightlifting and target events share: refusing an Init that
// cannot build its event, checked model loads, the country tuning with its
// career scaling, language texts, and the checked replay files of the
// running event over the launcher's reader and writer.
#include <cstddef>

#include "game/framework/VelmGlobals.h"

class CAnimLib;
class CComplex2;
class CQ7Pack;

// A refused Init: "#! <init>: <member>" logged, message 30 in a network
// game, the loading bar removed, `end` run on the half-built event and the
// 3D lists emptied; returns the refusal screen's Init result.
bool Swt_RefuseInit(const char* init, const char* member, PFNEND end);

// A model of the archive with at least one object and `frames` frames of
// its own; null otherwise (it may stay in the 3D list, which deletes it).
CComplex2* Swt_LoadModel(const char* name, CQ7Pack* archive, int frames);
// Frames of the library's animation n, 0 without it.
int Swt_AnimFrames(const CAnimLib* lib, int n);

// ReadCountryTuning of the athlete's initials for the section; values below
// 0 or not finite become 0 (logged for `init`); in career mode every value
// is multiplied by `careerFactor`. The values as they were before are kept
// for Swt_RestoreCountryTuning (the event's End).
void Swt_ReadCountryTuning(const char* init, const char* initials, const char* section, float careerFactor);
void Swt_RestoreCountryTuning();

// The language text, "" when missing.
const char* Swt_Text(const char* section, const char* key);
// The country name of the slot's country record (0-7), terminated.
const char* Swt_CountryName(int slot);
// A float [section] key of the ini within [low, high]; false (logged as
// "#! <init>: <key>") when missing, not finite or out of range.
class CFileIni;
bool Swt_ReadKey(const CFileIni& ini, const char* init, const char* section, const char* key, float low, float high,
                 float* out);

// Replay file n of the running event: taken only when it is whole and
// sound for the launcher's reader, holds 1 .. capacity frames and is exactly
// header + arcade state + frames long; then the frame count (g_ReplayHeader
// holds the header), else 0 with nothing installed.
int Swt_ReadReplay(int number, void* frames, int capacity, int frameSize);
// The next free replay file: header "%s/%s/%s" of the three parts cut to
// the header's text, `count` frames (at most `capacity`; none: nothing is
// written) of the running event at venue g_estadio. False when nothing
// was written.
bool Swt_WriteReplay(const void* frames, int count, int capacity, int frameSize, const char* title, int slot,
                     const char* mark);

// In test mode the replay views log each recorded frame they show, for the
// end-to-end traces: "replay: frame <index> of <count>".
void Swt_LogReplayFrame(int index, int count);
