#pragma once
// The test event: a stand-in for the events named by the ini file of
// VELMORA_TEST_EVENT, so that the launcher, the bookkeeping, the results
// and the ceremonies run in the real game before the events exist.
//   [EVENTO] PRUEBAS=11,0  TICKS=60  ESCAPE=0
//   [SLOTn]  MARCAS=a,b,c (attempt events)  TIEMPO=tenths of a ms  PUESTO=p  REACCION=ms
// Paths are relative to the data folder.

// Reads VELMORA_TEST_EVENT and puts InitTestEvent in the rows it names;
// false when the variable is unset.
bool TestEvent_Install();

bool InitTestEvent();
bool LoopTestEvent();
void EndTestEvent();

// The test launcher's Init (harness screen "launcher").
bool Init_TestLauncher();
