// The distance races' rows.
#include "game/events/track/Fondo.h"

const int aiPuntoCorte[kMaxCorredores] = {110, 105, 97, 89, 81, 74, 67, 60};

namespace {

const float kSinTacos[kMaxCorredores][2] = {};

const char* const kAnimsFondo[] = {"estatico.o3d", "antesala.o3d", "correr.o3d", "llegada.o3d", "prep1.o3d",
                                   "correr2.o3d",  "final1.o3d",   "final2.o3d", "final3.o3d",  "finalv.o3d",
                                   "finald.o3d",   "anda.o3d",     "saltoo.o3d", "hostiao.o3d"};
// The walk to the line and its set pose, the dip to the walk, the end poses
// held from 355, the walk's frame 29, the jump's 12 and the fall's 114.
const int kMinFondo[] = {1, 269, 2, 96, 1, 2, 1, 1, 1, 356, 356, 30, 13, 115};

// Columns as CarreraDef. The women's flat 3000 m keeps 15's row in the
// record tables and results; its library stops before the barrier clips.
const CarreraDef kDefs[5] = {
    {13, "800m.dat", "cam800-%d.o3d", "800M", "800M", "800M", "MAX_VELOCIDAD_TIOS", "MAX_VELOCIDAD_TIAS", kSinTacos,
     0.0f, 12, 12, 498, true, 0.5f, false, 15, 157, 268, 0, 10, 11, 9, 10, 12, 0, 0.0f, 128, kAnimsFondo, kMinFondo},
    {14, "1500m.dat", "ca1500-%d.o3d", "1500M", "1500M", "1500M", "MAX_VELOCIDAD_TIOS", "MAX_VELOCIDAD_TIAS",
     kSinTacos, 0.0f, 36, 36, 498, true, 0.5f, false, 15, 157, 268, 0, 10, 11, 9, 10, 12, 0, 0.0f, 128, kAnimsFondo,
     kMinFondo},
    {15, "3000mo.dat", "ca3000-%d.o3d", "3000MO", "3000MO", "3000MO", "MAX_VELOCIDAD_TIOS", "MAX_VELOCIDAD_TIAS",
     kSinTacos, 0.0f, 0, 0, 498, true, 0.5f, false, 15, 157, 268, 0, 10, 11, 9, 10, 14, 0, 0.0f, 128, kAnimsFondo,
     kMinFondo},
    {16, "5000m.dat", "ca5000-%d.o3d", "5000M", "5000M", "5000M", "MAX_VELOCIDAD_TIOS", "MAX_VELOCIDAD_TIAS",
     kSinTacos, 0.0f, 0, 0, 498, true, 0.5f, false, 15, 157, 268, 0, 10, 11, 9, 10, 12, 0, 0.0f, 128, kAnimsFondo,
     kMinFondo},
    {15, "3000mo.dat", "ca3000-%d.o3d", "3000M", "3000M", "3000MO", "MAX_VELOCIDAD_TIOS", "MAX_VELOCIDAD_TIAS",
     kSinTacos, 0.0f, 0, 0, 498, true, 0.5f, false, 15, 157, 268, 0, 10, 11, 9, 10, 12, 0, 0.0f, 128, kAnimsFondo,
     kMinFondo},
};

}  // namespace

const CarreraDef* Fondo_Def(int event) {
    if (event >= 13 && event <= 16) return &kDefs[event - 13];
    return event == 32 ? &kDefs[4] : nullptr;
}
