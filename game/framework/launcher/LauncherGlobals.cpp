// The launcher's globals (declared in VelmGlobals.h).
#include "game/framework/VelmGlobals.h"

int g_iMensaje = 0;
int g_bSalirPrueba = 0;
float g_afBarHeights[3] = {};
int g_aiBarWeights[3] = {};
int g_aiPodio[3] = {0, 1, 2};
uint8_t g_bShowLoadingPicture = 0;
CQ7Image* g_pLoadingImage = nullptr;
CBitmap2D* g_pLoadingBitmap = nullptr;
