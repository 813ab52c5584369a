// Throws: the javelin's and the hammer's archives (tuning, the thrower's
// moves, the implements, runway and cage, ground sprites, HUD pictures),
// the measuring official and the field scenery of "figurant.dat", the
// attempt and foul banners of "language.dat".
//
// World units are centimetres; the athlete faces +x (heading 1.5708), so
// a move's forward (-z in the figure's space) is down the field.
#include <cmath>
#include <string>
#include <vector>

#include "tools/datakit/Areas.h"
#include "tools/datakit/KitEventArt.h"
#include "tools/datakit/KitModel.h"
#include "tools/datakit/KitPicture.h"
#include "tools/datakit/KitText.h"
#include "tools/datakit/KitThrows.h"
#include "tools/fixtures/IniWriter.h"

namespace datakit {
namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

float Lerp(float a, float b, float t) { return a + (b - a) * (t < 0 ? 0 : (t > 1 ? 1 : t)); }
float Phase(int f, int from, int to) { return static_cast<float>(f - from) / static_cast<float>(to - from); }

// --- pictures ------------------------------------------------------------------

Bytes SandSplash(int i) {
    const float t = static_cast<float>(i) / 17.0f;
    Canvas c(32, 32, Rgb{0, 0, 0});
    const Rgb sand = Rgb::Hex(0xC8A060).Scaled(1.0f - 0.7f * t);
    c.Disc(16, 16, 4 + 11 * t, sand);
    c.Disc(16, 16, 2 + 8 * t, sand.Scaled(0.8f));
    return c.Bmp();
}

Bytes GroundMarker() {
    Canvas c(32, 32, Rgb{0, 0, 0});
    c.Disc(16, 16, 13, Rgb{250, 250, 250});
    c.Disc(16, 16, 6, Rgb{220, 40, 40});
    return c.Bmp();
}

Bytes DirectionArrow() {
    Canvas c(64, 64, Rgb{0, 0, 0});
    c.Fill(26, 24, 12, 38, Rgb{255, 220, 40});
    c.Triangle(32, 2, 10, 26, 54, 26, Rgb{255, 220, 40});
    return c.Bmp();
}

Bytes PlainTexture(uint32_t colour, uint32_t stripes) {
    Canvas c(32, 32, Rgb::Hex(colour));
    c.Stripes(0, 0, 32, 32, Rgb::Hex(stripes), 8, 0.35f);
    return c.Bmp();
}

Bytes NetTexture() {
    Canvas c(32, 32, Rgb{0, 0, 0});
    for (int i = 0; i < 32; i += 8) {
        c.Fill(i, 0, 2, 32, Rgb{150, 150, 150});
        c.Fill(0, i, 32, 2, Rgb{150, 150, 150});
    }
    return c.Bmp();
}

namespace {

// Drawn at (557, 408); the game writes the count at (564, 424) in its
// 24-high digits: a dark window from (560, 420) to (626, 453) holds them
// (not black, which the colour key would make see-through).
Bytes AngleFrame() {
    Canvas c(72, 48, Rgb{0, 0, 0});
    c.Panel(0, 0, 72, 48, Rgb::Hex(0x404850), Rgb::Hex(0x181C20), Rgb::Hex(0xA0B0C0));
    c.Fill(3, 12, 66, 33, Rgb{16, 20, 26});
    c.Frame(3, 12, 66, 33, Rgb::Hex(0x606C78), 1);
    return c.Bmp();
}

Bytes Banner(const std::string& text, uint32_t colour) {
    Canvas c(320, 64, Rgb{0, 0, 0});
    Face f(FontStyle::kSansBold, 40);
    c.TextCentred(f, 0, 0, 320, 64, text, Rgb::Hex(colour));
    return c.Bmp();
}

}  // namespace

void AddFieldHudPictures(KitPack& p) {
    for (int i = 2; i <= 19; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "arena%02d.bmp", i);
        p.Add(name, SandSplash(i - 2));
    }
    p.Add("angulo2.bmp", AngleFrame());
    p.Add("moviola.bmp", ReplayBar().Bmp());
}

namespace {

std::string Tuning(int men, int women) {
    fixtures::IniWriter ini;
    ini.Section("BASE")
        .Key("ANG_INIT", 0.175)
        .Key("ANG_VELOCIDAD", 0.05)
        .Key("VEL_VELOCIMETRO", 0.15)
        .Key("MAX_FUERZA_TIOS", men)
        .Key("MAX_FUERZA_TIAS", women)
        .Key("CPU_ANGULO", 3)
        .Key("CPU_MAXDIS", 100)
        .Key("LEN_JUMP", 0)
        .Key("USE_TECLADO", 1)
        .Key("REPLAY", 1);
    return ini.Text();
}

// --- the javelin -------------------------------------------------------------

// The shaft from the tail to the tip, with a metal point.
Mesh JavelinMesh(V3 tail, V3 tip) {
    Mesh m;
    const V3 d = Normalised(tip - tail);
    const V3 neck = tip - d * 22.0f;
    m.Tube(tail, neck, 0.8f, 0.8f, 1.6f, 1.6f, 6, {0, 0, 0.5f, 1});
    m.Tube(neck, tip, 1.6f, 1.6f, 0.2f, 0.2f, 6, {0.5f, 0, 1, 1});
    return m;
}

Bytes JavelinModel(bool stuck) {
    fixtures::O3DModel model;
    fixtures::O3DObject o;
    o.name = "JABALINA";
    const Mesh m = JavelinMesh({0, 0, 162}, {0, 0, -kJavelinTip});
    o.vertices = m.vertices;
    o.faces = m.faces;
    const int frames = stuck ? 60 : 1;
    const V3 tip{0, 0, -kJavelinTip};
    for (int f = 0; f < frames; ++f) {
        // The stuck javelin quivers about its tip, settling by frame 59.
        const float w = stuck ? 0.07f * std::exp(-f / 12.0f) * std::sin(f * 1.3f) : 0.0f;
        const Rot r = Rot::X(w);
        const V3 t = tip - r.Apply(tip);
        const auto q = KeyQuat(r);
        o.keys.push_back(fixtures::MakeKey(f, t.x, t.y, t.z, q[0], q[1], q[2], q[3]));
    }
    model.objects.push_back(std::move(o));
    fixtures::O3DMaterial metal;
    metal.texture = "jabalina.bmp";
    model.materials = {metal};
    return fixtures::WriteO3D(model);
}

// The javelin in the hand, in the hand's own space: the grip 7 below the
// wrist, the shaft along kJavelinGrip (forward and up once the arm is raised).
Bytes HandJavelin() {
    const V3 grip{0, -7, 0};
    const V3 d = Normalised(kJavelinGrip);
    std::vector<StaticPart> parts;
    parts.push_back({"JABALINA", JavelinMesh(grip - d * 162.0f, grip + d * kJavelinTip), {0, 0, 0}});
    return StaticModel(parts, {"jabalina.bmp"});
}

Bytes Runway() {
    std::vector<StaticPart> parts(2);
    parts[0].name = "PASILLO";
    parts[0].mesh.Box({kRunwayStart, 0, kRunwayZ - 200}, {kRunwayEnd, 0.6f, kRunwayZ + 200}, {0, 0, 1, 1}, 0);
    parts[1].name = "LINEA";
    parts[1].mesh.Box({kRunwayEnd, 0, kRunwayZ - 200}, {kRunwayEnd + 7, 0.8f, kRunwayZ + 200}, {0, 0, 1, 1}, 1);
    return StaticModel(parts, {"pista.bmp", "blanco.bmp"});
}

// Lines on the ground from `from` fanning out at the angles (radians
// about +x) to `length`, and boards every `board` units from `first`.
Bytes Sector(V3 from, const std::vector<float>& angles, float length, float first, float board) {
    std::vector<StaticPart> parts;
    int n = 0;
    for (float a : angles) {
        StaticPart line{"LINEA" + std::to_string(++n), {}, {0, 0, 0}};
        const V3 end = from + V3{std::cos(a), 0, std::sin(a)} * length;
        line.mesh.Tube(from + V3{0, 1, 0}, end + V3{0, 1, 0}, 3, 3, 3, 3, 4, {0, 0, 1, 1}, 1);
        parts.push_back(std::move(line));
    }
    for (float d = first; board > 0 && d < length; d += board) {
        StaticPart b{"CARTEL" + std::to_string(++n), {}, {0, 0, 0}};
        const V3 at = from + V3{d, 0, angles.empty() ? 0 : std::sin(angles.back()) * d + 60};
        b.mesh.Box({at.x - 3, 0, at.z - 40}, {at.x + 3, 60, at.z + 40}, {0, 0, 1, 1}, 0);
        parts.push_back(std::move(b));
    }
    return StaticModel(parts, {"pista.bmp", "blanco.bmp"});
}

// Right arm of the javelin thrower: carried above the shoulder, drawn back
// in the crossover, thrown at frame kJavelinRelease, then lowered.
void JavelinArm(Pose& p, int f) {
    float upper = 0.5f, fore = 2.3f;
    if (f >= 250 && f < 271) {
        upper = Lerp(0.5f, -1.3f, Phase(f, 250, 262));
        fore = Lerp(2.3f, 0.3f, Phase(f, 250, 262));
    } else if (f >= 271 && f <= kJavelinRelease + 1) {
        // Up by two frames before the release: the event reads the hand as
        // the last drawn pose left it.
        upper = Lerp(-1.3f, 2.7f, Phase(f, 271, kJavelinRelease - 2));
        fore = Lerp(0.3f, 0.1f, Phase(f, 271, kJavelinRelease - 2));
    } else if (f > kJavelinRelease + 1) {
        upper = Lerp(2.7f, 0.0f, Phase(f, kJavelinRelease + 1, 310));
        fore = Lerp(0.1f, 0.15f, Phase(f, kJavelinRelease + 1, 310));
    }
    p.angles[kArmR].x = upper;
    p.angles[kArmR].z = 0.15f;
    p.angles[kForearmR].x = fore;
}

}  // namespace

void RunningLegs(Pose& p, int f, float amount) {
    const float a = 2 * kPi * f / 24;
    const float s = std::sin(a) * amount;
    p.angles[kThighR].x = 0.65f * s;
    p.angles[kThighL].x = -0.65f * s;
    p.angles[kCalfR].x = (-0.25f - 0.9f * std::max(0.0f, -std::sin(a - 0.5f))) * amount;
    p.angles[kCalfL].x = (-0.25f - 0.9f * std::max(0.0f, std::sin(a - 0.5f))) * amount;
    p.angles[kArmL].x = 0.6f * s;
    p.lift = (3.0f * std::fabs(std::cos(a)) - 2.0f) * amount;
}

float JavelinStride(int f) {
    if (f >= 123 && f < 250) return 24.0f * std::min(1.0f, (f - 122) / 20.0f);
    if (f >= 250 && f < kJavelinRelease) return 16.0f;
    return 0.0f;  // the block: the athlete stops at the release
}

Pose JavelinPose(int f) {
    Pose p;
    p.angles[kArmR].z = 0.12f;
    p.angles[kArmL].z = -0.12f;
    p.angles[kForearmL].x = 0.15f;
    JavelinArm(p, f);
    if (f < 123) {
        p.lift = 0.4f * std::sin(2 * kPi * f / 30);
    } else if (f <= kJavelinRelease) {
        RunningLegs(p, f, f < 250 ? 1.0f : 0.7f);
        p.angles[kTorso].x = f < 250 ? -0.18f : Lerp(0.25f, -0.35f, Phase(f, 268, kJavelinRelease - 2));
        if (f >= 268) p.lift = Lerp(0.0f, 30.0f, Phase(f, 268, kJavelinRelease - 2));
        if (f >= 262) p.angles[kArmL].x = Lerp(0.0f, 1.4f, Phase(f, 262, kJavelinRelease - 2));
    } else {
        const float k = Phase(f, kJavelinRelease, 320);
        p.angles[kTorso].x = Lerp(-0.35f, 0.0f, k);
        p.lift = Lerp(30.0f, 0.0f, k);
        p.angles[kArmL].x = Lerp(1.4f, 0.0f, k);
        p.angles[kThighL].x = Lerp(0.5f, 0.0f, k);
        p.angles[kCalfL].x = Lerp(-0.4f, 0.0f, k);
    }
    p.angles[kHead].x = 0.05f;
    p.step = {0, 0, -JavelinStride(f)};
    return p;
}

// --- the hammer ----------------------------------------------------------------

namespace {

// The thrower's turn angle (about y) by frame: still through the swings,
// turns speeding up to one per 24 frames by frame 287, facing down the field
// (angle 0) at 300, 324 and 348, slowing to a stop after the release.
const std::vector<float>& HammerTurns() {
    static const std::vector<float> turns = [] {
        std::vector<float> w(kHammerFrames, 0.0f), t(kHammerFrames, 0.0f);
        const float full = 2 * kPi / 24;
        for (int f = 163; f < kHammerFrames; ++f) {
            if (f < 287)
                w[f] = full * (0.5f + 0.5f * Phase(f, 163, 287));
            else if (f <= kHammerRelease)
                w[f] = full;
            else if (f < kHammerRelease + 24)
                w[f] = full * static_cast<float>(kHammerRelease + 24 - f) / 24.0f;
        }
        for (int f = 301; f < kHammerFrames; ++f) t[f] = t[f - 1] + w[f];
        for (int f = 299; f >= 163; --f) t[f] = t[f + 1] - w[f + 1];
        for (int f = 0; f < 163; ++f) t[f] = t[163];
        return t;
    }();
    return turns;
}

// The hammer's reach: arms out in front, lifting through the turns.
void HammerArms(Pose& p, int f) {
    float lift = 0.9f;
    if (f < 163) {
        lift = 1.4f + 0.9f * std::sin(2 * kPi * f / 40.0f);  // swings round over the head
    } else if (f < 287) {
        lift = Lerp(0.9f, 2.4f, Phase(f, 163, 287));
    } else if (f <= kHammerRelease) {
        lift = 2.4f;
    } else {
        lift = Lerp(2.4f, 0.0f, Phase(f, kHammerRelease, 390));
    }
    const float inward = f > kHammerRelease ? Lerp(0.3f, 0.12f, Phase(f, kHammerRelease, 390)) : 0.3f;
    p.angles[kArmR].x = lift;
    p.angles[kArmL].x = lift;
    p.angles[kArmR].z = -inward;
    p.angles[kArmL].z = inward;
    p.angles[kForearmR].x = 0.1f;
    p.angles[kForearmL].x = 0.1f;
}

}  // namespace

float HammerTurn(int f) { return f >= 0 && f < kHammerFrames ? HammerTurns()[f] : 0.0f; }

float HammerStep(int f) { return f >= 163 && f < 287 ? kHammerTravel / 124.0f : 0.0f; }

Pose HammerPose(int f) {
    Pose p;
    HammerArms(p, f);
    p.angles[kBase].y = HammerTurn(f);
    const bool turning = f >= 163 && f < kHammerRelease + 20;
    if (turning) {
        const float a = 2 * kPi * f / 12;
        p.angles[kThighR].x = 0.3f * std::sin(a);
        p.angles[kThighL].x = -0.3f * std::sin(a);
        p.angles[kCalfR].x = -0.3f - 0.2f * std::sin(a);
        p.angles[kCalfL].x = -0.3f + 0.2f * std::sin(a);
        p.lift = -4.0f;
        p.angles[kTorso].x = 0.12f;
    }
    p.angles[kHead].x = 0.05f;
    p.step = {0, 0, -HammerStep(f)};
    return p;
}

namespace {

// Where the hands hold the handle and how the wire points, in the figure's
// space with the root motion so far (the hand hammer is not moved itself).
fixtures::O3DKey HandHammerKey(int f, bool atRest) {
    const Pose p = atRest ? Pose{} : HammerPose(f);
    float travel = 0.0f;
    for (int g = 0; !atRest && g <= f; ++g) travel += HammerStep(g);
    const V3 hands = (JointPosition(p, kHandR) + JointPosition(p, kHandL)) * 0.5f;
    const V3 at = hands + V3{0, 0, -travel};
    const float turn = atRest ? 0.0f : HammerTurn(f) + (f < 163 ? 2 * kPi * f / 40.0f : 0.0f);
    const float tilt = atRest ? -1.2f : (f < 163 ? 0.3f : -0.45f + 0.3f * std::cos(HammerTurn(f)));
    const auto q = KeyQuat(Rot::Y(turn) * Rot::X(tilt));
    return fixtures::MakeKey(f, at.x, at.y - 6.0f, at.z, q[0], q[1], q[2], q[3]);
}

Mesh HammerMesh(float wire) {
    Mesh m;
    m.Box({-5, -2, -3}, {5, 2, 3}, {0.5f, 0, 1, 0.5f});
    m.Tube({0, 0, -2}, {0, 0, -wire}, 0.4f, 0.4f, 0.4f, 0.4f, 4, {0.5f, 0.5f, 1, 1});
    m.Sphere({0, 0, -wire - 6}, 6, 6, 6, 5, 8, {0, 0, 0.5f, 1});
    return m;
}

Bytes HandHammer(int frames, bool atRest) {
    fixtures::O3DModel model;
    fixtures::O3DObject o;
    o.name = "MARTILLO";
    const Mesh m = HammerMesh(110.0f);
    o.vertices = m.vertices;
    o.faces = m.faces;
    for (int f = 0; f < frames; ++f) o.keys.push_back(HandHammerKey(f, atRest));
    model.objects.push_back(std::move(o));
    fixtures::O3DMaterial metal;
    metal.texture = "martillo.bmp";
    model.materials = {metal};
    return fixtures::WriteO3D(model);
}

// The hammer in flight (ball first, wire trailing) and its fall: a short
// roll forward, at rest from frame 30.
Bytes FlyingHammer(int frames) {
    fixtures::O3DModel model;
    fixtures::O3DObject o;
    o.name = "BOLA";
    Mesh m;
    m.Sphere({0, 0, 0}, 6, 6, 6, 5, 8, {0, 0, 0.5f, 1});
    m.Tube({0, 0, 6}, {0, 0, 116}, 0.4f, 0.4f, 0.4f, 0.4f, 4, {0.5f, 0.5f, 1, 1});
    m.Box({-5, -2, 114}, {5, 2, 120}, {0.5f, 0, 1, 0.5f});
    o.vertices = m.vertices;
    o.faces = m.faces;
    for (int f = 0; f < frames; ++f) {
        const float k = frames > 1 ? std::min(1.0f, f / 30.0f) : 0.0f;
        const float roll = 40.0f * (1.0f - (1.0f - k) * (1.0f - k));
        const auto q = KeyQuat(Rot::X(-roll / 6.0f));
        o.keys.push_back(fixtures::MakeKey(f, 0, 0, -roll, q[0], q[1], q[2], q[3]));
    }
    model.objects.push_back(std::move(o));
    fixtures::O3DMaterial metal;
    metal.texture = "martillo.bmp";
    model.materials = {metal};
    return fixtures::WriteO3D(model);
}

// The cage: posts and net round the circle, open toward +x; the circle.
Bytes Cage() {
    std::vector<StaticPart> parts;
    const V3 c{kCircleX, 0, kCircleZ};
    StaticPart circle{"CIRCULO", {}, {0, 0, 0}};
    circle.mesh.Tube(c, c + V3{0, 2, 0}, kCircleRadius, kCircleRadius, kCircleRadius, kCircleRadius, 16,
                     {0, 0, 1, 1}, 0);
    parts.push_back(std::move(circle));
    StaticPart net{"JAULA", {}, {0, 0, 0}};
    const int posts = 10;
    V3 prev{};
    for (int i = 0; i < posts; ++i) {
        const float a = kCageOpen + (2 * kPi - 2 * kCageOpen) * i / (posts - 1);
        const V3 p = c + V3{std::cos(a), 0, std::sin(a)} * kCageRadius;
        net.mesh.Tube(p, p + V3{0, 400, 0}, 4, 4, 4, 4, 5, {0, 0, 0.2f, 1}, 0);
        if (i > 0) {
            const V3 up{0, 400, 0};
            net.mesh.Quad(prev, p, p + up, prev + up, {0, 0, 4, 8}, 1, Normalised(Cross(p - prev, up)));
            net.mesh.Quad(p, prev, prev + up, p + up, {0, 0, 4, 8}, 1, Normalised(Cross(up, p - prev)));
        }
        prev = p;
    }
    parts.push_back(std::move(net));
    return StaticModel(parts, {"pista.bmp", "red.bmp"});
}

// --- the official ------------------------------------------------------------

Bytes OfficialMove(int which) {
    const int frames = which == 3 ? 40 : (which == 2 ? 24 : 30);
    return Animation(frames, [which](int f) {
        Pose p;
        p.angles[kArmR].z = 0.12f;
        p.angles[kArmL].z = -0.12f;
        if (which == 2) {  // walking on the spot (the frame moves him)
            const float s = std::sin(2 * kPi * f / 24);
            p.angles[kThighR].x = 0.4f * s;
            p.angles[kThighL].x = -0.4f * s;
            p.angles[kCalfR].x = -0.2f - 0.4f * std::max(0.0f, -s);
            p.angles[kCalfL].x = -0.2f - 0.4f * std::max(0.0f, s);
            p.angles[kArmR].x = -0.3f * s;
            p.angles[kArmL].x = 0.3f * s;
        } else if (which == 3) {  // crouching to the mark, reading it, up again
            const float c = f < 15 ? f / 15.0f : (f < 32 ? 1.0f : std::max(0.0f, (40 - f) / 8.0f));
            p.angles[kThighR].x = 1.3f * c;
            p.angles[kThighL].x = 1.0f * c;
            p.angles[kCalfR].x = -2.0f * c;
            p.angles[kCalfL].x = -1.6f * c;
            p.angles[kTorso].x = -0.4f * c;
            p.angles[kArmR].x = 1.2f * c;
            p.lift = -34.0f * c;
        } else {
            p.lift = 0.4f * std::sin(2 * kPi * f / 30);
        }
        return p;
    });
}

void AddOfficialAndScenery(Kit& kit) {
    KitPack& p = kit.Pack("figurant.dat");
    BodyBuild build;
    p.Add("jqmide.o3d", HumanModel(build, Lod::kMedium, "juez.bmp"));
    p.Add("juez.bmp", FigureSkin(0xF0C020, 0x303030, 0x202030, 0xD9A27E, 0x3A2616, false));
    if (!p.Has("dorsal.bmp")) p.Add("dorsal.bmp", PlainTexture(0xF0F0F0, 0xF0F0F0));
    p.Add("jqmide1.o3d", OfficialMove(1));
    p.Add("jqmide2.o3d", OfficialMove(2));
    p.Add("jqmide3.o3d", OfficialMove(3));
    const float javelinSector = 0.2531f;  // 14.5 degrees either side
    p.Add("pistjaba.o3d", Sector({kRunwayEnd, 0, kRunwayZ}, {-javelinSector, javelinSector}, 11000, 0, 0));
    p.Add("pistjab2.o3d", Sector({kRunwayEnd, 0, kRunwayZ}, {}, 11000, 6000, 1000));
    const float hammerSector = 0.3047f;  // 17.46 degrees either side
    p.Add("pistmart.o3d", Sector({kCircleX, 0, kCircleZ}, {-hammerSector, hammerSector}, 9500, 0, 0));
    if (!p.Has("pista.bmp")) p.Add("pista.bmp", PlainTexture(0xB04030, 0x902818));
    if (!p.Has("blanco.bmp")) p.Add("blanco.bmp", PlainTexture(0xF4F4F4, 0xE0E0E0));
}

void AddJavelin(Kit& kit) {
    KitPack& p = kit.Pack("jabalina.dat");
    // Full power at the best angle passes the records by about 1 %.
    p.AddText("basicos.ini", Tuning(254, 207));
    p.Add("jabalint.o3d", Animation(kJavelinFrames, JavelinPose));
    p.Add("jabalin3.o3d", HandJavelin());
    p.Add("jabalina.o3d", JavelinModel(false));
    p.Add("clavada.o3d", JavelinModel(true));
    p.Add("lanzja.o3d", Runway());
    p.Add("jabalina.bmp", PlainTexture(0xD8D8E0, 0x8890A0));
    p.Add("pista.bmp", PlainTexture(0xB04030, 0x902818));
    p.Add("blanco.bmp", GroundMarker());
    AddFieldHudPictures(p);
}

void AddHammer(Kit& kit) {
    KitPack& p = kit.Pack("martillo.dat");
    p.AddText("basicos.ini", Tuning(255, 249));
    p.Add("lanzamie.o3d", Animation(30, [](int f) {
              Pose pose;
              pose.angles[kArmR].x = pose.angles[kArmL].x = 0.3f;
              pose.lift = 0.4f * std::sin(2 * kPi * f / 30);
              return pose;
          }));
    p.Add("lanzamit.o3d", Animation(kHammerFrames, HammerPose));
    p.Add("martillo.o3d", HandHammer(1, true));
    p.Add("martillt.o3d", HandHammer(kHammerFrames, false));
    p.Add("martcaes.o3d", FlyingHammer(1));
    p.Add("martcae.o3d", FlyingHammer(72));
    p.Add("lanzdis.o3d", Cage());
    p.Add("_flecha.bmp", DirectionArrow());
    p.Add("martillo.bmp", PlainTexture(0x505058, 0x9090A0));
    p.Add("pista.bmp", PlainTexture(0x9A9A96, 0x7A7A76));
    p.Add("red.bmp", NetTexture());
    p.Add("blanco.bmp", GroundMarker());
    AddFieldHudPictures(p);
}

void AddBanners(Kit& kit) {
    KitPack& p = kit.Pack("language.dat");
    p.Add("falta.bmp", Banner("FOUL", 0xF04030));
    const char* const kOrdinal[3] = {"1st attempt", "2nd attempt", "3rd attempt"};
    for (int n = 0; n < 3; ++n) p.Add(std::to_string(n + 1) + "intento.bmp", Banner(kOrdinal[n], 0xFFE070));
}

}  // namespace

void BuildThrows(Kit& kit) {
    AddJavelin(kit);
    AddHammer(kit);
    AddOfficialAndScenery(kit);
    AddBanners(kit);
}

}  // namespace datakit
