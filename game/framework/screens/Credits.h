#pragma once
// The credits: a tall picture rises over the background at 50 layout units a
// second of game time, again from the bottom once it has left the top, until
// the exit button or Escape. A held mouse button runs the screen at 30 ticks
// a second; it is back at 60 once released and after the screen.
bool Init_Creditos();
bool Loop_Creditos();
void End_Creditos();

// The picture's top edge `elapsed` seconds after the scroll (re)started.
int Creditos_Y(float elapsed);
