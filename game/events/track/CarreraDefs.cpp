// The lane tables and each race's numbers.
#include "game/events/track/TrackGlobals.h"

// Constant data that the race code reads by slot number or event number. A slot is a runner's
// index, and this first table turns it into a lane, so slot 0 runs in lane 4 and slot 7 in lane 8.
// The start positions follow slot order, while the animation lists and their minimum frame counts
// run in parallel, entry for entry. Carrera_Def hands out one row that ties these tables together,
// and Carrera_Reset stores it for the race.
const int aiCalleDeSlot[kMaxCorredores] = {4, 5, 3, 6, 2, 7, 1, 8};

// Row n lists the slots for n runners in rising lane order: row 3 is slots 2, 0, 1, which are
// lanes 3, 4, 5. Entries past n are zero, so a reader must stop after n.
const int aaiOrdenPresentacion[kMaxCorredores + 1][kMaxCorredores] = {
    {},
    {0},
    {0, 1},
    {2, 0, 1},
    {2, 0, 1, 3},
    {4, 2, 0, 1, 3},
    {4, 2, 0, 1, 3, 5},
    {6, 4, 2, 0, 1, 3, 5},
    {6, 4, 2, 0, 1, 3, 5, 7},
};

namespace {

// Straight start: the first coordinate is the same for all, and the second spreads the lanes.
const float kTacos100[kMaxCorredores][2] = {
    {-7755.078f, -4401.615f}, {-7755.078f, -4525.413f}, {-7755.078f, -4282.74f}, {-7755.078f, -4653.127f},
    {-7755.078f, -4160.109f}, {-7755.078f, -4775.4f},   {-7755.078f, -4037.073f}, {-7755.078f, -4896.969f},
};
// Staggered start: slot 6 in lane 1 begins at -5377 and slot 7 in lane 8 at -7974.
const float kTacos200[kMaxCorredores][2] = {
    {-6535.543f, 3717.939f}, {-6905.351f, 3745.504f}, {-6155.166f, 3665.414f}, {-7268.012f, 3739.505f},
    {-5771.369f, 3579.585f}, {-7622.55f, 3712.012f},  {-5377.03f, 3463.064f},  {-7974.846f, 3680.593f},
};
const float kTacos400[kMaxCorredores][2] = {
    {4423.566f, -3783.387f}, {5078.206f, -3459.351f}, {3712.079f, -3990.879f}, {5642.426f, -3047.248f},
    {2972.441f, -4081.883f}, {6133.147f, -2580.963f}, {2217.289f, -4034.71f},  {6528.363f, -2085.54f},
};
// The same lanes as kTacos100, starting 1002 units further back.
const float kTacos110[kMaxCorredores][2] = {
    {-8757.078125f, -4401.61474609375f}, {-8757.078125f, -4525.4130859375f},
    {-8757.078125f, -4282.73974609375f}, {-8757.078125f, -4653.126953125f},
    {-8757.078125f, -4160.109375f},      {-8757.078125f, -4775.400390625f},
    {-8757.078125f, -4037.0732421875f},  {-8757.078125f, -4896.96923828125f},
};
const float kTacos400V[kMaxCorredores][2] = {
    {4423.56640625f, -3783.38671875f},          {5078.2060546875f, -3459.3505859375f},
    {3712.079345703125f, -3990.87939453125f},   {5642.42626953125f, -3047.248046875f},
    {2972.44091796875f, -4081.883056640625f},   {6133.1474609375f, -2580.963134765625f},
    {2217.288818359375f, -4034.710205078125f},  {6528.36328125f, -2085.5400390625f},
};

// Order matters: the row's walk number 10 is "anda.o3d" here, and its end animations 8 and 9 are
// "finalv.o3d" and "finald.o3d".
const char* const kAnimsVelocidad[] = {"estatico.o3d", "antesala.o3d", "correr.o3d", "llegada.o3d",
                                       "prep1.o3d",    "final1.o3d",   "final2.o3d", "final3.o3d",
                                       "finalv.o3d",   "finald.o3d",   "anda.o3d"};
// Frames an animation needs for the race to go on: the walk-in to its exit
// frame, the dip to the walk, the walk to its end pose.
const int kMinVelocidad[] = {1, 304, 2, 96, 1, 1, 1, 1, 1, 1, 30};

// The first five entries match the sprint list, so shared numbers such as 2 for running hold in
// both. The walk moves to 14 and the end animations to 12 and 13.
const char* const kAnimsVallas[] = {"estatico.o3d", "antesala.o3d", "correr.o3d", "llegada.o3d", "prep1.o3d",
                                    "saltov.o3d",   "trops.o3d",    "hostiav.o3d", "tropv.o3d",  "final1.o3d",
                                    "final2.o3d",   "final3.o3d",   "finalv.o3d",  "finald.o3d", "anda.o3d"};
// Each minimum is the highest frame waited for plus one where such a frame exists: 304 reaches
// frame 303, 96 reaches 95, and 30 reaches 29.
const int kMinVallas[] = {1, 304, 2, 96, 1, 13, 25, 77, 1, 1, 1, 1, 1, 1, 30};

// Columns: event, archive, paths, titles (men, women), tuning section,
// speed keys, blocks, women's x shift, cameras, path points, closed lap,
// scale base, clock restart, refresh period, walk-in/set/leave frames,
// walk-in blend, walk, end animations, animation count, recall state,
// card time, frame size, animations, their minimum frames.
const CarreraDef kDefs[5] = {
    {0, "100m.dat", "cam100-%d.o3d", "100M", "100M", "100M", "MAX_VELOCIDAD_TIOS", "MAX_VELOCIDAD_TIAS", kTacos100,
     0.0f, 9, 9, 2, false, 1.0f, true, 1, 247, 269, 303, 3, 10, 8, 9, 11, 14, 0.0f, 128, kAnimsVelocidad,
     kMinVelocidad},
    {1, "200m.dat", "cam200-%d.o3d", "200M", "200M", "200M", "MAX_VELOCIDAD_TIOS", "MAX_VELOCIDAD_TIAS", kTacos200,
     0.0f, 11, 11, 498, true, 1.0f, true, 1, 247, 269, 303, 3, 10, 8, 9, 11, 14, 0.0f, 128, kAnimsVelocidad,
     kMinVelocidad},
    {2, "400m.dat", "cam400-%d.o3d", "400M", "400M", "400M", "MAX_VELOCIDAD_TIOS", "MAX_VELOCIDAD_TIAS", kTacos400,
     0.0f, 12, 12, 498, true, 1.0f, true, 1, 247, 269, 303, 3, 10, 8, 9, 11, 14, 0.0f, 128, kAnimsVelocidad,
     kMinVelocidad},
    {3, "110v.dat", "cam100-%d.o3d", "110V", "100V", "110MV", "MAX_VELOCIDAD_TIOS", "MAX_VELOCIDAD_TIAS", kTacos110,
     1000.0f, 19, 9, 2, false, 0.85f, false, 15, 247, 269, 303, 10, 14, 12, 13, 15, 19, 2650.0f, 448, kAnimsVallas,
     kMinVallas},
    {4, "400v.dat", "cam400-%d.o3d", "400MV", "400MV", "400MV", "MAX_VELOCIDAD_TIOS", "MAX_VELOCIDAD_TIAS",
     kTacos400V, 0.0f, 12, 12, 498, true, 0.85f, false, 15, 247, 269, 303, 10, 14, 12, 13, 15, 19, 2650.0f, 448,
     kAnimsVallas, kMinVallas},
};

}  // namespace

// The event number is the row index, 0 to 4; anything else gives null. The row is static and is
// not to be freed.
const CarreraDef* Carrera_Def(int event) { return event >= 0 && event < 5 ? &kDefs[event] : nullptr; }
