#pragma once
// The steps of a field event's Init and Loop that hand over to the launcher:
// leaving, refusing an Init, the results board with the win/lose decision,
// leaving the replay viewer, and the network steps.
#include "game/framework/VelmGlobals.h"

// Skeleton step 1: Escape (when the state allows it), an aborted match or
// (networked) a lost session or a player gone
// leaves through RetornaPrueba; true when it did (the Loop returns false).
// Once the event's final result stands (`resultStands`), Escape ends the
// event as its normal end would, booking the result.
bool FieldEvent_Leave(bool escapeAllowed, bool resultStands);
// A refused Init: "#! <Init>: <member>" logged (a null member: already
// logged), message 30 sent in a network
// game, the loading bar removed, `end` run on the half-built event and the
// 3D lists emptied; returns the refusal screen's Init result.
bool FieldEvent_RefuseInit(const char* member, PFNEND end);
// The board and the win/lose decision after a landing (competition, third
// attempt, one human on one screen): the IsLeader result whose animation
// started (the event enters its win/lose state), else -1; the board is
// shown unless networked, split, in the win/lose state or the tutorial.
int FieldEvent_ResultsStep();
// Button 6 of the viewer: a saved replay returns to the launcher, a record
// replay goes on with the next attempt (after the third, RetornaPrueba).
// True when RetornaPrueba was called; otherwise live play resumes with the
// viewer's sprites hidden and the event puts its state back.
bool FieldEvent_LeaveViewer();
// The Init's network steps: the menus' handler, the received marks reset,
// the host's game block, the arrival barrier; then the local competitor's
// place 0 and g_pJugadores[0] its country's first athlete, whose country
// tuning is read. False when the match cannot go on (a slot outside 0-7 or
// a player count outside 1-8); a barrier given up leaves juego_abortado set
// and the event's first tick leaves.
bool FieldEvent_NetInit();
// The End's network step: the local competitor's marks (message 32).
void FieldEvent_NetEnd();
// The End's report of a played event (not a replay): "<Init>: marks a b c
// best m" in the log for the local competitor.
void FieldEvent_LogMarks();
