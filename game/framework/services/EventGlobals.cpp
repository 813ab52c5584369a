// Globals the field events and the races share (declared in VelmGlobals.h).
#include "game/framework/VelmGlobals.h"

int g_bFalta = 0;
int16_t g_iCntFrame = 0;
char g_szTitulo[64] = {};
