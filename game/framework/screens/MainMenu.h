#pragma once
// The main menu: a carousel of the eight game modes turned with two arrows
// and started with the ball, the exit dialog, the version label, and nine
// typed words that reveal hidden pictures and switch hidden modes on.
bool Init_MainMenu();
bool Loop_MainMenu();
void End_MainMenu();

// Carousel zone of a layout point: the ball's disc, the previous or next
// arrow's half of the ellipse around it, or none.
enum MainMenuZone { ZONE_NONE, ZONE_BALL, ZONE_PREVIOUS, ZONE_NEXT };
MainMenuZone MainMenu_Zone(int x, int y);

// The Init of game mode 0-7 (null outside); the mode list lives in the
// game's top layer (game/app), which knows every mode's screens.
using PFNMODEINIT = bool (*)();
PFNMODEINIT MainMenu_ModeInit(int mode);
