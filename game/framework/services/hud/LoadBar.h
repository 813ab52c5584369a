#pragma once
// The loading bar an event's Init fills while it loads ("barload.bmp" of
// "marcador.dat" at (221, 381) in the loading-screen list, g_pLoadBar), and
// the empty hook the events call after they rewrite a HUD text.

void LoadBar_Create();
// Shows the left fraction p (clamped to 0-1) of the bar and draws one frame
// of the loading screen at once.
void LoadBar_Progress(float p);
// Deletes the bar and frees its picture.
void LoadBar_Remove();

void Hud_NotifyText(const char* title, const char* text);
