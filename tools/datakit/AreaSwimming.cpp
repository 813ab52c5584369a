// The swimming races: "natacion.dat" (the eight races' tuning, the swimmers'
// moves by stroke, the lane paths, the water effects' frames, the breath
// sign and the replay bar), the pool hall's map, and the splash and stroke
// sounds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/datakit/Areas.h"
#include "tools/datakit/KitAudio.h"
#include "tools/datakit/KitEventArt.h"
#include "tools/datakit/KitModel.h"
#include "tools/datakit/KitMoves.h"
#include "tools/datakit/KitText.h"
#include "tools/datakit/KitPicture.h"
#include "tools/datakit/KitSwimming.h"
#include "tools/fixtures/IniWriter.h"

namespace datakit {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kPathY = kPoolDeck - 90.0f;  // swimmers stand at path y + 90
constexpr float kSwimPelvis = 268.0f;        // the body just under the surface
constexpr float kStandPelvis = kPoolDeck + 90.0f;
constexpr float kBlockTop = 60.0f;            // above the deck
constexpr float kStrokeStep = 7.5f;           // forward a frame at scale 1

float Mix(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

enum class Stroke { kFree, kBack, kBreast, kFly };

// Frames and marks of a stroke's start and finish (the races' constants).
struct StrokeMoves {
    Stroke stroke;
    const char* swim;
    const char* turn;
    const char* finish;
    const char* start;
    int swimFrames;
    int startFrames, setFrame, entryFrame, diveEnd;
    int finishFrames, touchFrame;
    float finishDistance, turnDistance;
};
const StrokeMoves kStrokes[4] = {
    {Stroke::kFree, "croll.o3d", "cambio.o3d", "llegada.o3d", "salida.o3d", 11, 315, 204, 232, 314, 29, 27, 330, 375},
    {Stroke::kBack, "espalda.o3d", "ecambio.o3d", "ellegada.o3d", "esalida.o3d", 24, 196, 119, 142, 195, 44, 42, 426,
     395},
    {Stroke::kBreast, "braza.o3d", "bzcambio.o3d", "bzlegada.o3d", "bzsalida.o3d", 11, 315, 204, 232, 314, 29, 27, 330,
     281},
    {Stroke::kFly, "mariposa.o3d", "mcambio.o3d", "mllegada.o3d", "msalida.o3d", 11, 315, 204, 232, 314, 29, 27, 330,
     281},
};

// The body lying in the water: face down (or up for backstroke), head
// toward the way it swims.
Pose Lying(Stroke s) {
    Pose p;
    if (s == Stroke::kBack) {
        p.angles[kBase] = {kPi / 2, 0, kPi};
    } else {
        p.angles[kBase] = {-kPi / 2, 0, 0};
    }
    p.angles[kHead].x = s == Stroke::kBack ? -0.2f : 0.3f;
    return p;
}

// One stroke cycle at phase a (radians).
Pose Swimming(Stroke s, float a) {
    Pose p = Lying(s);
    const float c = std::cos(a), sn = std::sin(a);
    switch (s) {
    case Stroke::kFree:
    case Stroke::kBack:
        // Alternating arms all round, flutter kick.
        p.angles[kArmR].x = -a;
        p.angles[kArmL].x = -a - kPi;
        p.angles[kThighR].x = 0.25f * sn;
        p.angles[kThighL].x = -0.25f * sn;
        p.angles[kBase].z += s == Stroke::kFree ? 0.3f * sn : 0.2f * sn;
        break;
    case Stroke::kBreast:
        // Arms sweep out and in, frog kick.
        p.angles[kArmR].x = -2.6f + 0.6f * c;
        p.angles[kArmL].x = -2.6f + 0.6f * c;
        p.angles[kArmR].z = 0.6f * std::max(0.0f, sn);
        p.angles[kArmL].z = -0.6f * std::max(0.0f, sn);
        p.angles[kThighR].x = 0.8f * std::max(0.0f, -sn);
        p.angles[kThighL].x = 0.8f * std::max(0.0f, -sn);
        p.angles[kCalfR].x = -1.4f * std::max(0.0f, -sn);
        p.angles[kCalfL].x = -1.4f * std::max(0.0f, -sn);
        p.lift = 6.0f * sn;
        break;
    case Stroke::kFly:
        // Both arms together, the body waving.
        p.angles[kArmR].x = -a;
        p.angles[kArmL].x = -a;
        p.angles[kTorso].x = 0.2f * sn;
        p.angles[kThighR].x = 0.3f * c;
        p.angles[kThighL].x = 0.3f * c;
        p.lift = 8.0f * c;
        break;
    }
    return p;
}

Pose Standing() {
    Pose p;
    p.angles[kArmR].z = 0.12f;
    p.angles[kArmL].z = -0.12f;
    return p;
}

Pose Crouched() {
    Pose p;
    p.angles[kTorso].x = -1.3f;
    p.angles[kHead].x = 0.4f;
    p.angles[kThighR].x = 0.9f;
    p.angles[kThighL].x = 0.9f;
    p.angles[kCalfR].x = -1.0f;
    p.angles[kCalfL].x = -1.0f;
    p.angles[kArmR].x = 1.4f;
    p.angles[kArmL].x = 1.4f;
    p.lift = -25.0f;
    return p;
}

Pose Stretched(Stroke s) {
    Pose p = Lying(s);
    p.angles[kArmR].x = -kPi;
    p.angles[kArmL].x = -kPi;
    return p;
}

Pose Blend(const Pose& a, const Pose& b, float t) {
    Pose p = b;
    for (int i = 0; i < kBones; ++i) {
        p.angles[i].x = Mix(a.angles[i].x, b.angles[i].x, t);
        p.angles[i].y = Mix(a.angles[i].y, b.angles[i].y, t);
        p.angles[i].z = Mix(a.angles[i].z, b.angles[i].z, t);
    }
    p.lift = Mix(a.lift, b.lift, t);
    return p;
}

// The glide after the entry (t 0-1): from the entry's depth up to the
// swimming depth within the first third, so that the swimmer shows at the
// surface soon after the dive instead of vanishing under it.
float Glide(float t) {
    const float u = std::min(1.0f, 3.0f * t);
    return -10.0f * (1.0f - u) * (1.0f - u);
}

// The start from the blocks: up onto the block (0-84), down to the set
// position (held at the set frame), the flight to the entry frame, the
// glide under water to the dive's end. Heights are absolute (the race plays
// it at y 0). The dive covers about 600 units at scale 1.
Bytes BlockStart(const StrokeMoves& m) {
    return Animation(m.startFrames, [m](int f) {
        Pose p;
        const float standLift = kStandPelvis - kSwimPelvis;
        if (f <= 84) {
            p = Standing();
            p.lift = standLift + kBlockTop * f / 84.0f;
            if (f >= 1) p.step = {0, 0, -60.0f / 84.0f};
        } else if (f <= m.setFrame) {
            p = Blend(Standing(), Crouched(), (f - 84) / static_cast<float>(m.setFrame - 84));
            p.lift += standLift + kBlockTop;
        } else if (f <= m.entryFrame) {
            const float t = (f - m.setFrame) / static_cast<float>(m.entryFrame - m.setFrame);
            p = Blend(Crouched(), Stretched(m.stroke), t);
            // A low arc from the block to the water.
            p.lift = Mix(standLift + kBlockTop - 25.0f, -10.0f, t) + 60.0f * std::sin(kPi * t);
            p.step = {0, 0, -12.0f};
        } else {
            const float t = (f - m.entryFrame) / static_cast<float>(m.diveEnd - m.entryFrame);
            p = Stretched(m.stroke);
            p.lift = Glide(t);
            p.step = {0, 0, -7.0f * (1.0f - 0.6f * t)};
        }
        return p;
    }, kSwimPelvis);
}

// The backstroke start: in the water holding the block, pulled up to the
// set frame, pushed back over the water to the entry, gliding.
Bytes WaterStart(const StrokeMoves& m) {
    return Animation(m.startFrames, [m](int f) {
        Pose p = Lying(Stroke::kBack);
        p.angles[kBase].x = 0.3f;
        if (f <= 84) {
            p.lift = -20.0f;
        } else if (f <= m.setFrame) {
            p.lift = Mix(-20.0f, 35.0f, (f - 84) / static_cast<float>(m.setFrame - 84));
            p.angles[kThighR].x = p.angles[kThighL].x = 1.2f;
            p.angles[kCalfR].x = p.angles[kCalfL].x = -1.8f;
        } else if (f <= m.entryFrame) {
            const float t = (f - m.setFrame) / static_cast<float>(m.entryFrame - m.setFrame);
            p = Blend(p, Stretched(Stroke::kBack), t);
            p.lift = Mix(35.0f, -10.0f, t) + 30.0f * std::sin(kPi * t);
            p.step = {0, 0, -14.0f};
        } else {
            const float t = (f - m.entryFrame) / static_cast<float>(m.diveEnd - m.entryFrame);
            p = Stretched(Stroke::kBack);
            p.lift = Glide(t);
            p.step = {0, 0, -7.0f * (1.0f - 0.6f * t)};
        }
        return p;
    }, kSwimPelvis);
}

Bytes SwimCycle(const StrokeMoves& m) {
    return Animation(m.swimFrames, [m](int f) {
        Pose p = Swimming(m.stroke, 2 * kPi * f / m.swimFrames);
        p.step = {0, 0, -kStrokeStep};
        return p;
    }, kSwimPelvis);
}

// The turn at the far wall: on to the wall, the tumble, the push back to
// about where it began (the race turns the swimmer round at its end).
Bytes Turn(const StrokeMoves& m) {
    constexpr int kFrames = 36;
    return Animation(kFrames, [m](int f) {
        Pose p = Stretched(m.stroke);
        const float reach = m.turnDistance - 60.0f;
        if (f >= 1 && f <= 16) p.step = {0, 0, -reach / 16.0f};
        if (f >= 20 && f <= 35) p.step = {0, 0, reach / 16.0f};
        const float t = std::clamp((f - 12) / 10.0f, 0.0f, 1.0f);
        p.angles[kBase].x += 2 * kPi * t;
        p.angles[kThighR].x = p.angles[kThighL].x = 1.5f * std::sin(kPi * t);
        p.lift = -20.0f * std::sin(kPi * t);
        return p;
    }, kSwimPelvis);
}

// The finish: the last strokes to the wall, the touch at the touch frame,
// the head up afterwards.
Bytes Finish(const StrokeMoves& m) {
    return Animation(m.finishFrames, [m](int f) {
        Pose p = Blend(Swimming(m.stroke, 2 * kPi * f / 11.0f), Stretched(m.stroke), f / static_cast<float>(m.touchFrame));
        if (f >= 1 && f <= m.touchFrame) p.step = {0, 0, -(m.finishDistance - 40.0f) / m.touchFrame};
        if (f > m.touchFrame) {
            p.angles[kHead].x = -0.6f;
            p.lift = 10.0f;
        }
        return p;
    }, kSwimPelvis);
}

void AddMoves(KitPack& p) {
    p.Add("estatico.o3d", StandingMove());
    p.Add("prep1.o3d", RaceWaiting());
    for (int k = 0; k < 3; ++k) p.Add("final" + std::to_string(k + 1) + ".o3d", RaceEnd(k));
    p.Add("finalv.o3d", RaceEnd(3));
    p.Add("finald.o3d", RaceEnd(4));
    p.Add("anda.o3d", RaceWalk());
    for (const StrokeMoves& m : kStrokes) {
        p.Add(m.swim, SwimCycle(m));
        p.Add(m.turn, Turn(m));
        p.Add(m.finish, Finish(m));
        p.Add(m.start, m.stroke == Stroke::kBack ? WaterStart(m) : BlockStart(m));
    }
}

void AddLanes(KitPack& p) {
    for (int lane = 1; lane <= 8; ++lane) {
        const float z = PoolLaneZ(lane);
        std::vector<V3> points;
        for (int k = 0; k <= 10; ++k) points.push_back({Mix(kPoolStartWall, kPoolFarWall, k / 10.0f), kPathY, z});
        p.Add("campis" + std::to_string(lane) + ".o3d", PathFile(points));
    }
}

// Additive effect frames: black is transparent, the splash is white foam.
Bytes Splash(int size, float grow, float t, uint32_t seed) {
    Canvas c(size, size, Rgb{0, 0, 0});
    const float fade = 1.0f - t;
    const float r = size * (0.15f + 0.3f * grow);
    uint32_t s = seed;
    for (int k = 0; k < 14; ++k) {
        s = s * 1664525u + 1013904223u;
        const float a = (s >> 8) % 628 / 100.0f;
        const float d = r * (0.4f + ((s >> 16) % 60) / 100.0f);
        const int shade = static_cast<int>(230 * fade) + 20;
        c.Disc(size / 2 + d * std::cos(a), size / 2 + d * std::sin(a), size * 0.07f * (1.0f + grow),
               Rgb{static_cast<uint8_t>(shade * 0.85f), static_cast<uint8_t>(shade * 0.95f),
                   static_cast<uint8_t>(shade)});
    }
    return c.Bmp();
}

void AddEffects(KitPack& p) {
    struct Effect {
        const char* prefix;
        int first, count;
    };
    const Effect kEffects[5] = {{"chp", 25, 16}, {"est", 7, 16}, {"fin", 0, 26}, {"end", 0, 36}, {"esp", 10, 20}};
    for (int e = 0; e < 5; ++e) {
        const Effect& fx = kEffects[e];
        for (int k = 0; k < fx.count; ++k) {
            char name[24];
            std::snprintf(name, sizeof name, "#%s%04d.bmp", fx.prefix, fx.first + k);
            const float t = static_cast<float>(k) / fx.count;
            const bool looping = e == 1 || e == 4;  // wake and foam cycle
            p.Add(name, Splash(32, looping ? 0.5f + 0.2f * std::sin(2 * kPi * t) : t, looping ? 0.3f : t,
                               static_cast<uint32_t>(e * 97 + k * 13 + 1)));
        }
    }
}

Bytes BreathSign() {
    Canvas c(64, 40, Rgb{0, 0, 0});
    c.Panel(0, 0, 64, 40, Rgb::Hex(0x3080D0), Rgb::Hex(0x104070), Rgb{240, 240, 240});
    Face f(FontStyle::kSansBold, 12);
    c.TextCentred(f, 0, 4, 64, 32, "BREATHE", Rgb{255, 255, 255});
    return c.Bmp();
}

// The tuning of race e (19-26): top speeds from the world records so that a
// swimmer near the meter's ceiling (0.95 of the top) swims kPace of the
// record, while the computers' draws (30-72 % of the top) swim well behind.
// The stride scale is speed + 0.6; the dive covers about 770 units a unit of
// scale, the lengths the rest.
void AddTuning(KitPack& p) {
    static const char* const kFiles[8] = {"50ml.ini", "100ml.ini", "50me.ini", "100me.ini",
                                          "50mb.ini", "100mb.ini", "50mm.ini", "100mm.ini"};
    static const float kRecords[2][8] = {{20910, 46860, 23550, 51600, 25950, 56880, 22270, 49450},
                                         {23610, 51710, 26860, 57330, 29160, 64130, 24430, 55180}};
    // Measured on the races: a press on every tick (the keys' most) passes
    // the record by about 1 %, a steady 15 a second trails it by 0-2 %.
    static const float kPace[2][8] = {{1.019f, 1.026f, 0.996f, 1.023f, 1.029f, 1.040f, 1.023f, 1.024f},
                                      {0.968f, 0.968f, 0.949f, 0.967f, 0.973f, 0.977f, 0.969f, 0.970f}};
    for (int r = 0; r < 8; ++r) {
        const StrokeMoves& m = kStrokes[r / 2];
        const bool hundred = r % 2 == 1;
        const bool back = m.stroke == Stroke::kBack;
        // Fixed costs: the reaction, the dive and the finish (and the turn) in ms.
        const float fixedMs = (m.diveEnd - m.setFrame + m.touchFrame + (hundred ? 36 : 0)) * 1000.0f / 30.0f + 300.0f;
        const float start = back ? kPoolStartWall - 55.0f : kPoolStartWall + 25.0f;
        const float turnAt = kPoolFarWall + m.turnDistance;
        const float distance = hundred ? (start - turnAt) + (kPoolStartWall - m.finishDistance - turnAt)
                                       : start - (kPoolFarWall + m.finishDistance);
        double top[2];
        for (int sex = 0; sex < 2; ++sex) {
            const float target = kRecords[sex][r] * kPace[sex][r];
            const float ticks = (target - fixedMs) / (1000.0f / 30.0f);
            const float factor = distance / (kStrokeStep * ticks + 770.0f);
            top[sex] = std::round((factor - 0.6f) / 0.95f * 1000.0f) / 1000.0f;
        }
        fixtures::IniWriter ini;
        ini.Section("BASE").Key("USE_CPU", 0).Key("USE_TECLADO", 1);
        ini.Key("MAX_VELOCIDAD_TIOS", top[0]).Key("MAX_VELOCIDAD_TIAS", top[1]);
        ini.Key("JUGADORES", 8).Key("REPLAY", 1).Key("IMPULSO", std::round(top[0] * 500.0) / 1000.0);
        ini.Key("VEL_VELOCIMETRO", 0.1);
        p.AddText(kFiles[r], ini.Text());
    }
    fixtures::IniWriter basic;
    basic.Section("BASE").Key("USE_CPU", 0).Key("USE_TECLADO", 1).Key("MAX_VELOCIDAD_TIOS", 0.5);
    basic.Key("MAX_VELOCIDAD_TIAS", 0.45).Key("JUGADORES", 8).Key("REPLAY", 1).Key("IMPULSO", 0.25);
    basic.Key("VEL_VELOCIMETRO", 0.1);
    p.AddText("basicos.ini", basic.Text());
}

Wave SplashSound() {
    Wave w = Sweep(Voice::kNoise, 2400, 400, 0.6, 0.5f, 31);
    w.Mix(Note(Voice::kSine, 90, 0.25, 0.4f), 0.0);
    return w;
}

Wave StrokeSound() { return Sweep(Voice::kNoise, 1200, 500, 0.22, 0.25f, 37); }

}  // namespace

void PoolMap(MapBuilder& m) {
    const int deck = m.Material("suelo.bmp"), water = m.Material("agua.bmp"), wall = m.Material("muro.bmp");
    const int stand = m.Material("gradas.bmp");
    const float y = kPoolDeck, zEdge = PoolLaneZ(8) + kPoolLaneWidth / 2 + 50.0f;
    const float x0 = kPoolFarWall, x1 = kPoolStartWall;
    const V3 up{0, 1, 0};
    auto flat = [&](int mat, float ax, float az, float bx, float bz, float h) {
        m.Quad(mat, {ax, h, az}, {bx, h, az}, {bx, h, bz}, {ax, h, bz}, up,
               {0, 0, (bx - ax) / 400, 0, (bx - ax) / 400, (bz - az) / 400, 0, (bz - az) / 400});
    };
    // Deck round the basin.
    flat(deck, x0 - 1500, -zEdge - 1500, x1 + 1500, -zEdge, y);
    flat(deck, x0 - 1500, zEdge, x1 + 1500, zEdge + 1500, y);
    flat(deck, x0 - 1500, -zEdge, x0, zEdge, y);
    flat(deck, x1, -zEdge, x1 + 1500, zEdge, y);
    // The water, one band per lane (the texture's stripes are the ropes).
    m.Quad(water, {x0, kPoolWater, -zEdge}, {x1, kPoolWater, -zEdge}, {x1, kPoolWater, zEdge},
           {x0, kPoolWater, zEdge}, up, {0, 0, (x1 - x0) / 1000, 0, (x1 - x0) / 1000, 1, 0, 1});
    // The basin's inner walls above the water.
    m.Quad(wall, {x0, kPoolWater, -zEdge}, {x0, kPoolWater, zEdge}, {x0, y, zEdge}, {x0, y, -zEdge}, {1, 0, 0},
           {0, 0, 4, 0, 4, 1, 0, 1});
    m.Quad(wall, {x1, kPoolWater, zEdge}, {x1, kPoolWater, -zEdge}, {x1, y, -zEdge}, {x1, y, zEdge}, {-1, 0, 0},
           {0, 0, 4, 0, 4, 1, 0, 1});
    // The blocks: a box behind each lane at the start wall.
    for (int lane = 1; lane <= 8; ++lane) {
        const float z = PoolLaneZ(lane);
        const float bx0 = x1, bx1 = x1 + 50, bz0 = z - 30, bz1 = z + 30, top = y + kBlockTop;
        flat(wall, bx0, bz0, bx1, bz1, top);
        m.Quad(wall, {bx0, y, bz1}, {bx0, y, bz0}, {bx0, top, bz0}, {bx0, top, bz1}, {-1, 0, 0},
               {0, 0, 1, 0, 1, 1, 0, 1});
        m.Quad(wall, {bx0, y, bz0}, {bx1, y, bz0}, {bx1, top, bz0}, {bx0, top, bz0}, {0, 0, -1},
               {0, 0, 1, 0, 1, 1, 0, 1});
        m.Quad(wall, {bx1, y, bz1}, {bx0, y, bz1}, {bx0, top, bz1}, {bx1, top, bz1}, {0, 0, 1},
               {0, 0, 1, 0, 1, 1, 0, 1});
    }
    // Stands along both sides.
    for (int side = -1; side <= 1; side += 2) {
        const float z0 = side * (zEdge + 1500), z1 = side * (zEdge + 3000);
        m.Quad(stand, {x0 - 1500, y, z0}, {x1 + 1500, y, z0}, {x1 + 1500, y + 1200, z1}, {x0 - 1500, y + 1200, z1},
               {0, 1, -static_cast<float>(side)}, {0, 0, 10, 0, 10, 2, 0, 2});
    }
}

void BuildSwimming(Kit& kit) {
    KitPack& p = kit.Pack("natacion.dat");
    AddTuning(p);
    AddMoves(p);
    AddLanes(p);
    AddEffects(p);
    AddEventControls(p);
    p.Add("respirar.bmp", BreathSign());
    kit.File("sonidos\\varios\\chapuzon.wav", WavBytes(SplashSound()));
    kit.File("sonidos\\varios\\brazada.wav", WavBytes(StrokeSound()));
}

}  // namespace datakit
