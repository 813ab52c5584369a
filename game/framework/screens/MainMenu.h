#pragma once
// Stand-ins until the real main menu and the save dialog are built: the main
// menu shows its background; Escape opens the exit dialog, Enter the options
// screen and, in test mode, O the options popup. The save dialog returns at
// once.
bool Init_MainMenu();
bool Loop_MainMenu();
void End_MainMenu();
bool Init_Grabar();
