#pragma once
// The events menu of a competition: one open event at a time with its
// picture, the mode (qualify or compete), the qualifying and best marks and
// the medals; the medal table and the message box after an event are
// overlays. Starting goes through the set-up screen.
#include <cstddef>

struct PartidaData;

bool Init_PruebaMenu();
bool Loop_PruebaMenu();
void End_PruebaMenu();
void SetPruebaMenuLabels();
bool Init_PruebaMenuHelp();
bool Loop_PruebaMenuHelp();
void End_PruebaMenuHelp();
bool Init_Medallero();
bool Loop_Medallero();
void End_Medallero();
bool Init_Mensaje();
bool Loop_Mensaje();
void End_Mensaje();

// The mode and qualifying-mark texts the set-up screen shows too.
constexpr int kPruebaTextSize = 32;
char* PruebaMenu_ModeText();
char* PruebaMenu_ReferenceText();

// A mark as the menu shows it: times "mm:ss.cc" from a minute, else
// "ss.cc"; weights "%d Kg", shooting "%d Punti", else "%.2f m". A mark that
// is not a number, negative or beyond an int reads as 0.
void FormatMark(char* text, size_t size, int event, float mark);
// The next available event from `event` in the direction (-1, 1), wrapping
// 0 <-> 30; `event` itself when no other is available after 31 steps.
int PruebaMenu_Page(const PartidaData& block, int event, int step);
// An available event: `event` when it is, else the next one forward (0 when
// none is).
int PruebaMenu_OpenEvent(const PartidaData& block, int event);
// Animal models for the ten countries: the sprinter, swimmer, long jumper,
// distance runner and relay runner of each (team positions 0, 1, 2, 4, 6)
// get a model drawn among the animals when `animals` is set (all the pig
// when `animalsArchive` is false); the pig for everyone when `pigs` is set.
void PruebaMenu_AnimalModels(PartidaData* block, bool animals, bool animalsArchive, bool pigs);
