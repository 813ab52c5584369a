#pragma once
// Layout of the distance races' archives that the game's tests share: the
// races, their lane path patterns and where each lap's start lies.
namespace datakit {

// The rhythm zone (ZONA_RITMO_SUP, ZONA_RITMO_INF), as shares of the cap:
// above it the velocity grows at the stamina's cost, below it the stamina
// comes back and the velocity falls. The rhythm bar's frame marks both.
constexpr double kZoneHigh = 0.5, kZoneLow = 0.3;

struct DistanceRace {
    int event;
    const char* archive;
    const char* lanes;    // lane path pattern, %d the lane 1-8
    float startBefore;    // arc before the line where point 0 lies (0: the 400 m blocks)
    double cruise;        // VELOCIDAD_CRUCERO
    // FACTOR_BAJ_RES: a steady six presses a second spend the stamina in
    // about 1.25 of the race's best time, a steady mash in 0.9 of it.
    double staminaLoss;
    float stride;         // running stride at scale 1 (units a frame)
};
constexpr DistanceRace kDistanceRaces[4] = {
    {13, "800m.dat", "cam800-%d.o3d", 0.0f, 0.93, 0.00046, 16.85f},
    {14, "1500m.dat", "ca1500-%d.o3d", 30000.0f, 0.89, 0.00022, 15.5f},
    {15, "3000mo.dat", "ca3000-%d.o3d", 20000.0f, 0.91, 0.000092, 13.65f},
    {16, "5000m.dat", "ca5000-%d.o3d", 20000.0f, 0.9, 0.00006, 14.2f},
};
}  // namespace datakit
