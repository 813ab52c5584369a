// The models of the running event or ceremony (declared in VelmGlobals.h).
#include "game/framework/VelmGlobals.h"

CAnimLib* g_pAnimLibPrueba = nullptr;
CComplex2* g_apModeloAtleta[8] = {};
CComplex2* g_apModeloRelevo[8][4] = {};
