// Globals shared by the game's subsystems are defined beside their owners.

#include "game/framework/VelmGlobals.h"

float g_fEscalaX = 1.0f;
float g_fEscalaY = 1.0f;
