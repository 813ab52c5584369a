// The network lobby: not open yet, the refusal screen stands in.
#include "game/career/multiplayer/Multiplayer.h"
#include "game/framework/screens/MainMenu.h"

bool Init_MultiMenu() { return Init_NoDisponible(); }
bool Loop_MultiMenu() { return false; }
void End_MultiMenu() {}
