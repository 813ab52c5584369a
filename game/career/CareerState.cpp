/*
 * Defines the career's shared objects and its text copy. The float references share storage with
 * g_Manager, so a loaded or changed career shows through them at once.
 */
#include "game/career/CareerState.h"

#include <cstring>

#include "game/framework/VelmGlobals.h"

CareerState g_Manager;
int g_iTrucoCarrera = 0;
int32_t iPruebaCombinada = -1;
CareerTexts g_CareerTexts;

// The events' career values are views of the career athlete.
float& g_fNivelFuerza = g_Manager.fFuerza;
float& g_fCarreraLanzamiento = g_Manager.fFuerza;
float& g_fNivelSalto = g_Manager.fSalto;
float& g_fCarreraSalto = g_Manager.fSalto;
float& g_fCarreraAceleracion = g_Manager.fAceleracion;
float& g_fCarreraVelocidad = g_Manager.fVelocidad;
float& g_fCarreraResistencia = g_Manager.fResistencia;

void Career_SetText(char* dest, size_t size, const char* src) {
    if (!dest || size == 0) return;
    std::memset(dest, 0, size);
    // strnlen stops at size - 1, so the last cleared byte remains as terminator. src must not
    // point into dest, which is already wiped.
    if (src) std::memcpy(dest, src, strnlen(src, size - 1));
}

int Career_PuntosClaseA() { return g_Manager.aiPuntosClaseA[g_iSexo == 0 ? 0 : 1]; }
int Career_PuntosClaseB() { return g_Manager.aiPuntosClaseB[g_iSexo == 0 ? 0 : 1]; }
