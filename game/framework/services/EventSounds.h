#pragma once
// The events' four sound banks (jumps, throws, sprints and distance races):
// numbered wave files of one sound folder plus general samples, loaded into
// the game's sound table by an event's Init and freed by its End.

void EventSounds_LoadJumps();
void EventSounds_FreeJumps();
void EventSounds_LoadThrows();
void EventSounds_FreeThrows();
void EventSounds_LoadSpeed();
void EventSounds_FreeSpeed();
void EventSounds_LoadDistance();
void EventSounds_FreeDistance();

// The handle of a sound of the sprint (distance) bank or its samples by file
// name ("010104.wav", "01_1.wav"); 0 when it is not loaded or not in the bank.
int EventSounds_SpeedHandle(const char* name);
int EventSounds_DistanceHandle(const char* name);

// Once per tick of the races: 4 chances in 1500 to play the crowd sample of
// the sprint bank (which must be loaded for it to sound).
void EventSounds_RandomCrowd();
