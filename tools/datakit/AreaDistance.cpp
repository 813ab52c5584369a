// The distance races: the archives "800m.dat", "1500m.dat", "3000mo.dat"
// and "5000m.dat" (moves, closed lane paths, the steeplechase barrier, the
// rhythm, stamina and velocity bars, controls, tuning) and the decoration
// the races add to "figurant.dat".
#include <cstdio>
#include <string>

#include "tools/datakit/Areas.h"
#include "tools/datakit/KitDistance.h"
#include "tools/datakit/KitEventArt.h"
#include "tools/datakit/KitText.h"
#include "tools/datakit/KitModel.h"
#include "tools/datakit/KitMoves.h"
#include "tools/datakit/KitPicture.h"
#include "tools/datakit/KitVenue.h"
#include "tools/fixtures/IniWriter.h"

namespace datakit {
namespace {


// A closed lap of 500 points: the 800 m starts as the 400 m (88 behind
// the staggered blocks), the others `before` units before the line.
std::vector<V3> DistanceLane(int lane, float before) {
    const float r = LaneRadius(lane), lap = LapLength(r);
    const float start = before > 0.0f ? -before : 773.0f * (lane - 1) - 56.0f - 88.0f;
    std::vector<V3> p;
    for (int i = 0; i < 500; ++i) p.push_back(TrackPoint(r, start + lap * i / 500.0f));
    return p;
}

// The running stride at scale 1 is the race's (the races scale it by the
// velocity level + 0.5): level 1 from the start, moving in to the inside
// lane as it clears, runs about the men's record.
void AddMoves(KitPack& p, bool barriers, float stride) {
    p.Add("estatico.o3d", StandingMove());
    p.Add("antesala.o3d", DistanceWalkIn());
    p.Add("correr.o3d", RunMove(stride));
    p.Add("llegada.o3d", RaceDip());
    p.Add("prep1.o3d", RaceWaiting());
    p.Add("correr2.o3d", RunMove(stride));
    for (int k = 0; k < 3; ++k) p.Add("final" + std::to_string(k + 1) + ".o3d", RaceEnd(k));
    p.Add("finalv.o3d", RaceEnd(3));
    p.Add("finald.o3d", RaceEnd(4));
    p.Add("anda.o3d", RaceWalk());
    if (barriers) {
        p.Add("saltoo.o3d", DistanceClear(stride));
        p.Add("hostiao.o3d", DistanceFall());
    }
}

// The barrier: a heavy beam 500 wide along x on five posts, centred; the
// races' headings turn it across the track.
Bytes Barrier() {
    StaticPart b{"OBSTACULO", {}, {0, 0, 0}};
    b.mesh.Box({-250, 76, -7}, {250, 91, 7}, {0, 0, 1, 0.5f});
    for (float x = -240.0f; x <= 240.0f; x += 120.0f) {
        b.mesh.Box({x - 5, 0, -5}, {x + 5, 76, 5}, {0, 0.5f, 1, 1});
        b.mesh.Box({x - 6, 0, -30}, {x + 6, 4, 30}, {0, 0.5f, 1, 1});
    }
    return StaticModel({b}, {"obstacul.bmp"});
}

// The jump sign the steeplechase shows while a jump clears the next barrier.
Bytes JumpSign() {
    Canvas c(96, 40, Rgb{0, 0, 0});
    c.Panel(0, 0, 96, 40, Rgb::Hex(0xF0C020), Rgb::Hex(0xA06010), Rgb{250, 250, 250});
    Face f(FontStyle::kSansBold, 18);
    c.TextCentred(f, 0, 4, 96, 32, "JUMP!", Rgb{20, 20, 20}, false);
    return c.Bmp();
}

Bytes BarrierPicture() {
    Canvas c(64, 64, Rgb{245, 245, 245});
    for (int x = 0; x < 64; x += 16) c.Fill(x, 0, 8, 32, Rgb{25, 25, 25});
    c.GradientV(0, 32, 64, 32, Rgb::Hex(0x9A6A3A), Rgb::Hex(0x5A3A1A));
    return c.Bmp();
}

// A bar's frame (60 x 170) with its caption, and the bar itself (16 x 150,
// green at the top to red at the bottom, shown from the bottom up from 8
// rows down the frame). The rhythm's frame marks its zone on both sides of
// the bar: the band to hold, its limits in yellow.
Bytes BarFrame(const char* caption, Rgb colour, bool zone = false) {
    Canvas c(60, 170, Rgb{0, 0, 0});
    c.Panel(0, 0, 60, 170, colour.Scaled(1.1f), colour.Scaled(0.5f), Rgb{230, 230, 230});
    c.Fill(19, 6, 22, 154, Rgb{15, 15, 20});
    if (zone) {
        const int high = 8 + static_cast<int>(150 * (1.0 - kZoneHigh)), low = 8 + static_cast<int>(150 * (1.0 - kZoneLow));
        for (int x : {10, 43}) {
            c.Fill(x, high, 7, low - high, Rgb::Hex(0x40C060));
            c.Fill(x, high - 1, 7, 3, Rgb::Hex(0xFFE040));
            c.Fill(x, low - 1, 7, 3, Rgb::Hex(0xFFE040));
        }
    }
    Face f(FontStyle::kSansBold, 9);
    c.TextCentred(f, 0, 158, 60, 12, caption, Rgb{255, 255, 255});
    return c.Bmp();
}

Bytes Bar() {
    Canvas c(16, 150, Rgb{0, 0, 0});
    c.GradientV(0, 0, 16, 150, Rgb::Hex(0x30E040), Rgb::Hex(0xE03020));
    c.Frame(0, 0, 16, 150, Rgb{250, 250, 250}, 1);
    return c.Bmp();
}

void AddTuning(KitPack& p, const DistanceRace& race) {
    fixtures::IniWriter ini;
    ini.Section("BASE").Key("USE_CPU", 0).Key("USE_TECLADO", 1).Key("JUGADORES", 8).Key("REPLAY", 1);
    // The rhythm cap is also the base of the rivals' last-lap speeds: their
    // draw then lands about the cruise.
    ini.Key("MAX_VELOCIDAD_TIOS", 1.6).Key("MAX_VELOCIDAD_TIAS", 1.5);
    ini.Key("IMPULSO", 0.12).Key("VEL_VELOCIMETRO", 0.1).Key("VELOCIDAD_CRUCERO", race.cruise);
    ini.Key("ZONA_RITMO_SUP", kZoneHigh).Key("ZONA_RITMO_INF", kZoneLow);
    ini.Key("FACTOR_BAJ_RES", race.staminaLoss).Key("FACTOR_SUB_RES", 0.01);
    ini.Key("FACTOR_BAJ_VEL", 0.03).Key("FACTOR_SUB_VEL", 0.03);
    p.AddText("basicos.ini", ini.Text());
}

void AddDistanceArchive(Kit& kit, const DistanceRace& race) {
    KitPack& p = kit.Pack(race.archive);
    const bool barriers = race.event == 15;
    AddMoves(p, barriers, race.stride);
    for (int lane = 1; lane <= 8; ++lane) {
        char name[32];
        std::snprintf(name, sizeof name, race.lanes, lane);
        p.Add(name, PathFile(DistanceLane(lane, race.startBefore)));
    }
    if (barriers) {
        p.Add("obstacul.o3d", Barrier());
        p.Add("obstacul.bmp", BarrierPicture());
        p.Add("salta.bmp", JumpSign());
    }
    p.Add("britmo.bmp", BarFrame("RHYTHM", Rgb::Hex(0x2050A0), true));
    p.Add("bresis.bmp", BarFrame("STAMINA", Rgb::Hex(0x208040)));
    p.Add("bveloc.bmp", BarFrame("SPEED", Rgb::Hex(0xA03020)));
    p.Add("bbarra.bmp", Bar());
    AddEventControls(p);
    AddTuning(p, race);
}

// Two more pieces of decoration by the track for the distance races: a lap
// board with its bell by the line, and a drinks table at the back straight.
void AddFigures(Kit& kit) {
    KitPack& p = kit.Pack("figurant.dat");
    const float zOut = kTrackZ - kInnerRadius - 8 * kLaneWidth - 200.0f;
    StaticPart board{"CUENTAVUELTAS", {}, {0, 0, 0}};
    board.mesh.Box({kFinishX + 40, 0, zOut - 8}, {kFinishX + 52, 160, zOut + 8}, {0, 0, 1, 1});
    board.mesh.Box({kFinishX + 10, 160, zOut - 40}, {kFinishX + 82, 230, zOut + 40}, {0, 0, 1, 1});
    p.Add("variado4.o3d", StaticModel({board}, {"variado.bmp"}));
    StaticPart table{"MESA", {}, {0, 0, 0}};
    const float zBack = kTrackZ + kInnerRadius + 8 * kLaneWidth + 220.0f;
    table.mesh.Box({-2000, 0, zBack - 40}, {-1400, 75, zBack + 40}, {0, 0, 1, 1});
    p.Add("variado5.o3d", StaticModel({table}, {"variado.bmp"}));
}

}  // namespace

void BuildDistance(Kit& kit) {
    for (const DistanceRace& race : kDistanceRaces) AddDistanceArchive(kit, race);
    AddFigures(kit);
}

}  // namespace datakit
