#pragma once
// What every field event's Init and Loop share around the attempts: the
// athlete's model, the refusal of an Init that cannot build its event, the
// network start and the leaving step of the attempt frame.
#include "game/framework/VelmGlobals.h"

class CComplex2;

// The athlete of slot 0: its model archive (a confined name) and the skins
// archive "MODELS\SKINS.DAT", the model by the LOD option ("alta.o3d", "media.o3d",
// "baja.o3d"), the skin on "skin1.bmp" and the bib "d%d.bmp" of
// rand() % 32 from "data.dat" on "dorsal.bmp"; g_iHuesoCabeza and
// g_iHuesoMano from "CABEZA" and "MANOD". Null, logged "#! <Init>: <member>"
// and nothing left behind, when a name is not confined, the model has no
// objects or lacks either part.
CComplex2* FieldEvent_LoadAthlete();

// An Init that cannot build its event: logs the member (unless null: the
// caller logged it), aborts a network match (message 30), runs the event's
// End on what was built, empties the 3D lists and returns the refusal
// screen's Init (which goes back to the launching screen, booking nothing).
bool FieldEvent_RefuseInit(const char* member, PFNEND end);

// The network start of an Init, after the models and the HUD: the menus'
// handler, the marks table emptied, the host's game block and the rivals'
// marks sent, the arrival barrier; then the local competitor's place 0, its
// athlete in slot 0 and its country tuning. False when the match broke.
bool FieldEvent_NetStart();

// Step 1 of the attempt frame: Escape (when the state allows it) or an
// aborted match leaves the event through RetornaPrueba (true: the Loop
// returns false). Before the event's final result stands the player left
// (g_bSalirPrueba, nothing booked); once it stands the result is booked as
// the normal end would. A network game signals the others first.
bool FieldEvent_Leave(bool escapeAllowed, bool resultStands);
