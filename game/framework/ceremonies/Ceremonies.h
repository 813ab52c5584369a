#pragma once
// The ceremonies after an event: the podium (a gold of the player in
// competition), the finals (a new world record, before the podium) and the
// win/lose animations the events play at their end. Both ceremonies run in
// the 3D scene at 30 ticks per second with the event camera g_Camara and
// lead to the results screen.
class CAnimLib;
class CComplex2;

bool Initpodium();
bool Looppodium();
void Endpodium();

bool Initfinales();
bool Loopfinales();
void Endfinales();

// Loads the win (result 0) or loss (1, 2 or more) animation of the variant
// from "finales.dat" and plays it on the model as animation `slot` (the
// shooting events on a figure of their own), and aims the camera. The
// frame limit is the table's, or the animation's last frame when shorter.
void WinLoseAnim_Start(CAnimLib* lib, CComplex2* model, int slot, int result, float lookAtHeight,
                       float heightOffset, int pose, int variant);
// Once per tick: 1 while the animation runs, orbiting the camera; 0 once
// its limit is reached, at once when there is no animation.
int WinLoseAnim_Camera(CComplex2* model);
// What the start made for the shooting events; every event's End calls it.
void WinLoseAnim_Free();
// The animation file of the variant (0-3) and result, "" for none.
const char* WinLoseAnim_File(int variant, int result);
// The frame limit of the event and result before the animation's length.
int WinLoseAnim_Limit(int event, int result);
