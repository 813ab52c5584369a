#pragma once
// The world records as they stood when the event started: an event may
// change the tables in memory, and writing a replay reloads them, so the
// bookkeeping compares with this copy.

// Copies the men's and women's world records.
void LauncherRecords_Take();
// The world record of the event for the sex as taken (the live table when
// nothing was taken yet).
float LauncherRecords_World(int event, int sex);
// Sets the live table's record and the copy.
void LauncherRecords_SetWorld(int event, int sex, float mark);
