#pragma once
// A menu screen whose own archive cannot be found says so instead of
// showing an empty screen: "Missing data file: <archive>" in the message
// box of "manager\mensaje.dat" (in the engine's default font alone when that
// archive is missing too) with the way back under it. Escape, Enter or a
// click goes on to the screen `back` (null: the game ends). Logged as
// "screen: Init_MissingArchive: <archive>".
#include "game/framework/VelmGlobals.h"

// True when `archive` cannot be found: the missing-archive screen then
// runs in its place (the calling Init returns true at once).
bool Screen_MissingArchive(const char* archive, PFNINIT back);
// The same over a box that takes a screen's Loop slot (options popup, save
// dialog): the message box alone, closed back to the Loop `back`.
bool Overlay_MissingArchive(const char* archive, PFNLOOP back);

bool Loop_MissingArchive();
void End_MissingArchive();
// The message the screen or box shows ("" when none).
const char* MissingArchive_Text();
