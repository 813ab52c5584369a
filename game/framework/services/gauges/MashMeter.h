#pragma once
// The key-mashing meters of the races and swimming races: alternate presses
// of two keys, or presses timed against a radar's needle, push a player's
// speed (g_afVelocidad of its slot) toward g_fMaxVelocidad with diminishing
// returns; two bars show the speeds. The state is in VelmGlobals.h.

class CBitmap2D;
class CRadar;

// Player one: new presses of g_aiTeclasOne[2] and [3] (or the joystick's two
// buttons), only alternately, each add (1 - speed / max) x g_fIncTeclaOk.
void MashMeter_AlternateP1();
// Player two: g_aiTeclasTwo[2] and [3], no joystick.
void MashMeter_AlternateP2();
// One tick of player one's speed input (phase a, start phase b): the
// tutorial's start, the alternate keys, or the action held against the
// radar's needle (hit: gain, miss or at the top: loss; locked: 0.001).
void MashMeter_UpdateP1(int a, int b, const CRadar* radar);
// The same for player two, with the devices swapped.
void MashMeter_UpdateP2(int a, int b, const CRadar* radar);
// Cuts each bar's top by (1 - speed / max) of its height, plus one row;
// player two's bar only in split screen.
void MashMeter_Bars(int unused, CBitmap2D* barOne, CBitmap2D* barTwo);
