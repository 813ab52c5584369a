// The height events: "altura.dat" (the high jump's moves, bar, supports and
// mats, tuning) and "pertiga.dat" (the pole vault's moves, poles, bar,
// supports and mats, tuning), their scenery in "figurant.dat".
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/datakit/Areas.h"
#include "tools/datakit/KitHeights.h"
#include "tools/datakit/KitThrows.h"
#include "tools/fixtures/IniWriter.h"

namespace datakit {
namespace {

constexpr float kPi = 3.14159265f;

std::string Tuning(double men, double women, double angleSpeed) {
    fixtures::IniWriter ini;
    ini.Section("BASE")
        .Key("MAX_FUERZA_TIOS", men)
        .Key("MAX_FUERZA_TIAS", women)
        .Key("VEL_VELOCIMETRO", 0.12)
        .Key("ANG_VELOCIDAD", angleSpeed)
        .Key("ANG_INIT", 0)
        .Key("LEN_JUMP", 0)
        .Key("CPU_ANGULO", 1)
        .Key("CPU_MAXDIS", 100)
        .Key("USE_TECLADO", 1)
        .Key("REPLAY", 1);
    return ini.Text();
}

// Root motion of a run-up: `distance` spread over frames [from, to) with
// the speed rising over the first 40 frames.
float RunStride(int f, int from, int to, float distance) {
    if (f < from || f >= to) return 0.0f;
    auto weight = [from](int g) { return std::min(1.0f, static_cast<float>(g - from + 1) / 40.0f); };
    float total = 0.0f;
    for (int g = from; g < to; ++g) total += weight(g);
    return distance * weight(f) / total;
}

float Smooth(float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return t * t * (3 - 2 * t);
}

// A box along z of the given length centred on z, x from x0 to x1.
Bytes Block(const char* name, float x0, float x1, float y0, float y1, float z, float length, const char* texture) {
    std::vector<StaticPart> parts(1);
    parts[0].name = name;
    parts[0].mesh.Box({x0, y0, z - length / 2}, {x1, y1, z + length / 2}, {0, 0, 1, 1}, 0);
    return StaticModel(parts, {texture});
}

// The supports: two uprights at the bar's ends from y 0 down to -reach.
Bytes Supports(float x, float z, float length, float reach) {
    std::vector<StaticPart> parts(2);
    for (int i = 0; i < 2; ++i) {
        parts[i].name = i == 0 ? "SOPORTE1" : "SOPORTE2";
        const float zz = z + (i == 0 ? -1 : 1) * (length / 2 + 6);
        parts[i].mesh.Box({x - 4, -reach, zz - 4}, {x + 4, 4, zz + 4}, {0, 0, 1, 1}, 0);
    }
    return StaticModel(parts, {"soporte.bmp"});
}

// A mat of `frames` frames: it gives under the athlete from `from` and
// comes back up over 20 frames.
Bytes Mat(const char* name, float x0, float x1, float z, float width, float height, int frames, int from) {
    fixtures::O3DModel model;
    fixtures::O3DObject o;
    o.name = name;
    Mesh m;
    m.Box({x0, 0, z - width / 2}, {x1, height, z + width / 2}, {0, 0, 1, 1}, 0);
    o.vertices = m.vertices;
    o.faces = m.faces;
    for (int f = 0; f < frames; ++f) {
        const float k = f < from ? 0.0f : std::exp(-(f - from) / 8.0f) * std::sin((f - from) * 0.5f);
        o.keys.push_back(fixtures::MakeKey(f, 0, -6.0f * std::fabs(k), 0));
    }
    model.objects.push_back(std::move(o));
    fixtures::O3DMaterial foam;
    foam.texture = "colchon.bmp";
    model.materials = {foam};
    return fixtures::WriteO3D(model);
}

// A pole of `frames` frames: in the hand's space while carried (along the
// run, tip forward and low), standing bent from the box once planted.
Bytes Pole(int frames, bool planted) {
    fixtures::O3DModel model;
    fixtures::O3DObject o;
    o.name = "PERTIGA";
    Mesh m;
    m.Tube({0, 0, 0}, {0, 0, -450}, 1.8f, 1.8f, 1.4f, 1.4f, 6, {0, 0, 1, 1});
    o.vertices = m.vertices;
    o.faces = m.faces;
    for (int f = 0; f < frames; ++f) {
        // Carried: the tip forward and a little down; planted: from the box
        // the pole rises to upright by 400 and stays.
        const float a = planted ? -kPi / 2 * Smooth(Phase(f, kPertigaClava, 400)) - 0.35f : -0.12f;
        const auto q = KeyQuat(Rot::X(a));
        o.keys.push_back(fixtures::MakeKey(f, 0, 0, 0, q[0], q[1], q[2], q[3]));
    }
    model.objects.push_back(std::move(o));
    fixtures::O3DMaterial fibre;
    fibre.texture = "pertiga.bmp";
    model.materials = {fibre};
    return fixtures::WriteO3D(model);
}

Pose Standing(int f) {
    Pose p;
    p.angles[kArmR].z = 0.12f;
    p.angles[kArmL].z = -0.12f;
    p.lift = 0.4f * std::sin(2 * kPi * f / 30);
    return p;
}

}  // namespace

// --- the high jump ---------------------------------------------------------------

float AlturaStride(int f) {
    const float run = kAlturaX - (kAlturaListonX + 100.0f);
    if (f < kAlturaBatida) return RunStride(f, 120, kAlturaBatida, run);
    if (f < 366) return 4.0f;  // rising: the head crosses high
    if (f < kAlturaCaida) return 9.0f;  // over the bar's line at about 373
    return 0.0f;
}

// Spread over the curve: the engine adds a frame's step when it reaches it.
float AlturaDrift(int f) {
    if (f < 1) return 0.0f;
    const auto done = [](int g) { return Smooth(Phase(g, kAlturaCurva[0], kAlturaCurva[1])); };
    return (kAlturaZ - kAlturaListonZ) * (done(f) - done(f - 1));
}

Pose AlturaPose(bool cpu, int f) {
    Pose p = Standing(f);
    if (f >= 120 && f < kAlturaBatida) {
        p.lift = 0.0f;
        RunningLegs(p, f, std::min(1.0f, (f - 119) / 20.0f));
        p.angles[kTorso].x = -0.12f;
    } else if (f >= kAlturaBatida && f < kAlturaCaida) {
        // Up to the top by 366, over the bar, down onto the mat at 382.
        const float up = Smooth(Phase(f, kAlturaBatida, 366));
        const float down = Smooth(Phase(f, 377, kAlturaCaida));
        p.lift = (kAlturaCumbre - 90.0f) * up - (kAlturaCumbre - 90.0f + 30.0f) * down;
        p.lift += 6.0f * std::sin(kPi * Phase(f, 366, 377)) * (f >= 366 && f <= 377 ? 1.0f : 0.0f);
        p.angles[kArmR].z = p.angles[kArmL].z = 0.0f;
        p.angles[kArmR].x = p.angles[kArmL].x = -0.3f * up;
        if (cpu) p.angles[kBase].x = 1.5708f * Smooth(Phase(f, kAlturaBatida, 364));
        // Once the hips are over the bar the legs kick up, so that the heels
        // come down past it rather than through it (a short figure too).
        p.angles[kThighR].x = p.angles[kThighL].x = -1.2f * Smooth(Phase(f, 373, 379));
    } else if (f >= kAlturaCaida) {
        p.lift = -30.0f;
        p.angles[kBase].x = 1.5708f;
        p.angles[kThighR].x = p.angles[kThighL].x = -0.5f;
    }
    // The body turns along the curve.
    const float forward = AlturaStride(f), across = AlturaDrift(f);
    if (forward > 0.0f) p.angles[kBase].y += std::atan2(across, forward);
    p.step = {across, 0, -forward};
    return p;
}

// --- the pole vault ----------------------------------------------------------------

float PertigaStride(int which, int f) {
    const float run = kPertigaX - kPertigaClavaX;
    if (f < kPertigaClava) return RunStride(f, 100, kPertigaClava, run);
    if (which == 2) return f < 440 ? 9.0f : 0.0f;  // runs on into the mat
    // From the box over the bar's line (at about 410) to the mats by 440.
    if (f < 440) return (kPertigaClavaX - kPertigaColchonX) / (440 - kPertigaClava);
    return 0.0f;
}

Pose PertigaPose(int which, int f) {
    Pose p = Standing(f);
    p.angles[kArmR].x = p.angles[kArmL].x = -0.9f;  // the pole held low
    if (f >= 100 && f < kPertigaClava) {
        p.lift = 0.0f;
        RunningLegs(p, f, std::min(1.0f, (f - 99) / 20.0f));
        p.angles[kArmL].x = -0.9f;
    } else if (f >= kPertigaClava && which != 2) {
        // Swing up the pole, over the bar (top at 405-415), down by 440.
        const float up = Smooth(Phase(f, kPertigaClava, 402));
        const float down = Smooth(Phase(f, 418, 440));
        p.lift = (kPertigaCumbre - 90.0f) * up - (kPertigaCumbre - 90.0f + 30.0f) * down;
        p.angles[kArmR].x = p.angles[kArmL].x = -2.8f * up;
        if (which == 1) p.angles[kBase].x = 1.5708f * Smooth(Phase(f, 390, 402));
        if (f >= 440) {
            p.angles[kBase].x = 1.5708f;
            p.angles[kArmR].x = p.angles[kArmL].x = 0.0f;
        }
    } else if (f >= kPertigaClava) {
        RunningLegs(p, f, std::max(0.0f, 1.0f - (f - kPertigaClava) / 60.0f));
    }
    p.step = {0, 0, -PertigaStride(which, f)};
    return p;
}

namespace {

void AddHighJump(Kit& kit) {
    KitPack& p = kit.Pack("altura.dat");
    // The jump reaches (power + 0.6) x 280 cm: full power clears the records
    // (2.38 m, 2.04 m) by at most 4 cm, a perfect run-up by about 2.
    p.AddText("basicos.ini", Tuning(0.265, 0.144, 0.12));
    p.Add("altura.o3d", Animation(kAlturaFrames, [](int f) { return AlturaPose(false, f); }));
    p.Add("autoani.o3d", Animation(kAlturaFrames, [](int f) { return AlturaPose(true, f); }));
    p.Add("liston.o3d", Block("LISTON", kAlturaListonX - 1.5f, kAlturaListonX + 1.5f, -1.5f, 1.5f, kAlturaListonZ,
                              400, "liston.bmp"));
    p.Add("soporte.o3d", Supports(kAlturaListonX, kAlturaListonZ, 400, 300));
    p.Add("Colchon.o3d",
          Block("COLCHON", kColchonX0, kColchonX1, 0, kColchonAlto, kAlturaListonZ, 500, "colchon.bmp"));
    p.Add("Colchani.o3d",
          Mat("COLCHANI", kColchonX0, kColchonX1, kAlturaListonZ, 500, kColchonAlto, kColchonFrames, 0));
    p.Add("liston.bmp", PlainTexture(0xF0F0F0, 0xE03030));
    p.Add("soporte.bmp", PlainTexture(0xD0D0D8, 0x8890A0));
    p.Add("colchon.bmp", PlainTexture(0x2050C0, 0x1840A0));
    AddFieldHudPictures(p);
}

void AddPoleVault(Kit& kit) {
    KitPack& p = kit.Pack("pertiga.dat");
    p.AddText("basicos.ini", Tuning(0.446, 0.35, 0.15));  // a perfect vault a little above the record
    p.Add("animatio.o3d", Animation(kPertigaFrames, [](int f) { return PertigaPose(0, f); }));
    p.Add("autoani.o3d", Animation(kPertigaCpuFrames, [](int f) { return PertigaPose(1, f); }));
    p.Add("anitioma.o3d", Animation(kPertigaFalloFrames, [](int f) { return PertigaPose(2, f); }));
    p.Add("pertiga.o3d", Pole(379, false));
    p.Add("error.o3d", Pole(472, false));
    p.Add("animaper.o3d", Pole(475, true));
    p.Add("aniperma.o3d", Pole(472, true));
    p.Add("liston.o3d", Block("LISTON", kPertigaListonX - 1.5f, kPertigaListonX + 1.5f, -1.5f, 1.5f,
                              kPertigaListonZ, 450, "liston.bmp"));
    p.Add("soporte.o3d", Supports(kPertigaListonX, kPertigaListonZ, 450, 650));
    // The mats are placed at their own spot: geometry around the origin,
    // across the run once turned by -pi/2.
    p.Add("colchon.o3d", Mat("COLCHON", -250, 250, 0, 500, 70, 475, 0));
    p.Add("colchon2.o3d", Mat("COLCHON2", -250, 250, 0, 500, 70, 475, 0));
    p.Add("liston.bmp", PlainTexture(0xF0F0F0, 0xE03030));
    p.Add("soporte.bmp", PlainTexture(0xD0D0D8, 0x8890A0));
    p.Add("colchon.bmp", PlainTexture(0x2050C0, 0x1840A0));
    p.Add("pertiga.bmp", PlainTexture(0xE0E040, 0x303030));
    AddFieldHudPictures(p);
}

void AddScenery(Kit& kit) {
    KitPack& p = kit.Pack("figurant.dat");
    // The high jump's apron from the bar to past the start, across the curve.
    p.Add("pistal.o3d", Block("PISTAL", kAlturaListonX, kAlturaX + 200, 0, 0.6f, (kAlturaZ + kAlturaListonZ) / 2,
                              kAlturaZ - kAlturaListonZ + 700, "pista.bmp"));
    p.Add("pistper.o3d", Block("PISTPER", kPertigaClavaX, kPertigaX + 200, 0, 0.6f, kPertigaZ, 160, "pista.bmp"));
    if (!p.Has("pista.bmp")) p.Add("pista.bmp", PlainTexture(0xB04030, 0x902818));
}

}  // namespace

void BuildHeights(Kit& kit) {
    AddHighJump(kit);
    AddPoleVault(kit);
    AddScenery(kit);
}

}  // namespace datakit
