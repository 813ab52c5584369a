#pragma once
// The replays screen: the files "rep\rep%05d.sav" from 0 up to the first
// missing number, twelve to a page, each with its header text; play, delete
// (later files move down a number) and page.
#include <string>

bool Init_Repeticiones();
bool Loop_Repeticiones();
void End_Repeticiones();
bool Init_RepeticionesHelp();
bool Loop_RepeticionesHelp();
void End_RepeticionesHelp();

constexpr int kMaxReplays = 15000;
constexpr int kReplayHeaderSize = 64;
constexpr int kReplayTextMax = 51;  // characters of the header text shown

struct ReplayEntry {
    char name[50];   // "rep%05d.sav"
    char text[82];   // the header's text
    int event;       // the header's event index
};

// Reads the list from the files' headers; first visible entry := 0.
void ReadReplayList();
// Fills the twelve rows from the first visible entry and selects row 0.
void ShowReplayList();
int Replays_Count();
const ReplayEntry* Replays_Entry(int index);
// Path of replay number n ("rep\rep%05d.sav").
std::string Replays_Path(int number);
// Removes listed entry `index` and moves each later listed file down one
// number; false when the entry is not listed or cannot be removed.
bool Replays_Delete(int index);
// The event and sex a stored event index is played with: 0-30 as stored
// (15 with sex 0), 32 as 15 with sex 1 (sex untouched otherwise). False for
// any other index.
bool Replays_PlayEvent(int stored, int* event, int* sex);
