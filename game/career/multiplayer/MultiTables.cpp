// The chosen-events table both kinds of multiplayer series share.
#include "game/career/multiplayer/Multiplayer.h"

// Holds the chosen-event flags by row and finds the first one set; g_aOrdenPruebas turns a row
// into its event, so row 5 is event 17.
int32_t g_aPruebasElegidas[kFilasPruebas];
const int32_t g_aOrdenPruebas[kFilasPruebas] = {0,  1,  2,  3,  4,  17, 18, 13, 14, 15, 11, 10, 9,  12, 7,
                                                5,  6,  8,  27, 30, 29, 28, 19, 20, 21, 22, 23, 24, 25, 26};
int g_iTipoMultijugador = 0;

bool hay_pruebas_elegidas() { return Multi_PrimeraFila() >= 0; }

int Multi_PrimeraFila() {
    for (int r = 0; r < kFilasPruebas; ++r)
        if (g_aPruebasElegidas[r]) return r;
    return -1;
}

bool Multi_FilaCronometrada(int row) { return (row >= 0 && row <= 9) || (row >= 22 && row < kFilasPruebas); }

int Multi_PasoPais(int country, int step, int other) {
    constexpr int kPaises = 10;
    int c = country;
    do {
        // The second modulo brings a negative step back into range: from 0, a step of -1 gives 9.
        // If 9 is `other`, the loop goes on to 8.
        c = ((c + step) % kPaises + kPaises) % kPaises;
    } while (c == other && c != country);
    return c;
}
