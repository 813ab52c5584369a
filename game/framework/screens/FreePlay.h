#pragma once
// Free play: the first screen chooses a country's men or women and builds a
// new game block for them; the second pages through the 31 events and starts
// the one shown in practice, coming back to it afterwards.
bool Init_FreePlay1();
bool Loop_FreePlay1();
void End_FreePlay1();
bool Init_FreePlay1Help();
bool Loop_FreePlay1Help();
void End_FreePlay1Help();
bool Init_FreePlay2();
bool Loop_FreePlay2();
void End_FreePlay2();
bool Init_FreePlay2Help();
bool Loop_FreePlay2Help();
void End_FreePlay2Help();

// Event e + step, wrapping between 0 and 30.
int FreePlay_Page(int event, int step);
