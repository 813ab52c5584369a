#pragma once
// Layout of the distance races' archives that the game's tests share: the
// races, their lane path patterns and where each lap's start lies.
namespace datakit {

struct DistanceRace {
    int event;
    const char* archive;
    const char* lanes;    // lane path pattern, %d the lane 1-8
    float startBefore;    // arc before the line where point 0 lies (0: the 400 m blocks)
    double cruise;        // VELOCIDAD_CRUCERO
    double staminaLoss;   // FACTOR_BAJ_RES
    float stride;         // running stride at scale 1 (units a frame)
};
constexpr DistanceRace kDistanceRaces[4] = {
    {13, "800m.dat", "cam800-%d.o3d", 0.0f, 0.85, 0.006, 17.9f},
    {14, "1500m.dat", "ca1500-%d.o3d", 30000.0f, 0.85, 0.004, 16.0f},
    {15, "3000mo.dat", "ca3000-%d.o3d", 20000.0f, 0.85, 0.003, 14.3f},
    {16, "5000m.dat", "ca5000-%d.o3d", 20000.0f, 0.85, 0.002, 14.7f},
};
}  // namespace datakit
