// The synchronisation state of a network match (declared in VelmGlobals.h).
#include "game/framework/VelmGlobals.h"

int g_bRed = 0;
// Slots from this number up to g_iNumJugadores belong to computer rivals.
int g_iNumHum = 1;
int g_aiHumano[8] = {};
int g_iLlegadas = 0;
int g_iLlegadas2 = 0;
int g_bEsperaSalida = 0;
int juego_abortado = 0;
int g_bContinuar = 0;
// StoreMarks counts a row as received only while its first mark is still -1.0.
float g_afMarcas[8][3] = {{-1.0f, -1.0f, -1.0f}, {-1.0f, -1.0f, -1.0f}, {-1.0f, -1.0f, -1.0f},
                          {-1.0f, -1.0f, -1.0f}, {-1.0f, -1.0f, -1.0f}, {-1.0f, -1.0f, -1.0f},
                          {-1.0f, -1.0f, -1.0f}, {-1.0f, -1.0f, -1.0f}};
int g_iMarcasRecibidas = 0;
// One flag per code; 51 to 53 go to the counters below instead.
uint8_t g_abSenales[100] = {};
int g_aiSenales[3] = {};
int g_bTutorialEvento = 0;
