// Discus, shot put, long and triple jump: their archives (tuning, moves,
// implements, circles, cage, board, pit markers, the judge and his flags,
// ground sprites, HUD pictures), their extras of "figurant.dat" and the sand
// sound. The venues carry the runway and the pit (AreaVenues.cpp).
//
// World units are centimetres; the athletes face +x (heading 1.5708) but
// the shot putter (heading 2.1292388), so a move's forward (-z in the
// figure's space) is down the field.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/datakit/Areas.h"
#include "tools/datakit/KitAudio.h"
#include "tools/datakit/KitModel.h"
#include "tools/datakit/KitPicture.h"
#include "tools/datakit/KitText.h"
#include "tools/datakit/KitThrows.h"
#include "tools/datakit/KitThrowsJumps.h"
#include "tools/fixtures/IniWriter.h"

namespace datakit {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTurnRate = 0.1f;     // the discus turn, radians a frame
constexpr int kTurnFacing = 305;      // the discus thrower faces down the field
constexpr float kSectorHalf = 0.3047f;  // 17.46 degrees either side

struct Tuning {
    double angInit, angSpeed, needle, men, women, cpuAngle, cpuDistance;
};

std::string TuningIni(const Tuning& t) {
    fixtures::IniWriter ini;
    ini.Section("BASE")
        .Key("LEN_JUMP", 1000)
        .Key("ANG_INIT", t.angInit)
        .Key("ANG_VELOCIDAD", t.angSpeed)
        .Key("VEL_VELOCIMETRO", t.needle)
        .Key("MAX_FUERZA_TIOS", t.men)
        .Key("MAX_FUERZA_TIAS", t.women)
        .Key("CPU_ANGULO", t.cpuAngle)
        .Key("CPU_MAXDIS", t.cpuDistance)
        .Key("USE_TECLADO", 1)
        .Key("REPLAY", 1);
    return ini.Text();
}

// The tuning, one place for the kit's tests too.
const Tuning kDiscoTuning{0.2, 0.05, 0.35, 237, 242, 2.5, 100};
const Tuning kPesoTuning{0.2, 0.05, 0.35, 109, 106, 2.8, 100};
const Tuning kLongTuning{0.3491, 0.06, 0.35, 1.7, 1.45, 1.6, 400};
const Tuning kTripleTuning{0.3491, 0.06, 0.35, 1.7, 1.47, 1.6, 1100};

float Smooth(float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return t * t * (3 - 2 * t);
}

// --- pictures ------------------------------------------------------------------

// The take-off zone's strip: chalk lines on the runway (drawn additively).
Bytes ZoneStrip() {
    Canvas c(64, 64, Rgb{0, 0, 0});
    c.Fill(0, 0, 64, 4, Rgb{200, 200, 200});
    c.Fill(0, 60, 64, 4, Rgb{200, 200, 200});
    for (int y = 10; y < 60; y += 12) c.Fill(30, y, 4, 6, Rgb{120, 120, 120});
    return c.Bmp();
}

// The landing's mark in the sand: a dark oval dent with a ridge.
Bytes LandingMark() {
    Canvas c(192, 128, Rgb{255, 255, 255});
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 192; ++x) {
            const float dx = (x - 96) / 80.0f, dy = (y - 64) / 40.0f;
            const float r = dx * dx + dy * dy;
            if (r < 1.0f) c.Set(x, y, Rgb::Hex(0x8A7050).Scaled(0.7f + 0.3f * r));
        }
    return c.Bmp();
}

Bytes FlagCloth() {
    Canvas c(32, 32, Rgb{230, 30, 30});
    c.Fill(16, 0, 16, 32, Rgb{245, 245, 245});
    return c.Bmp();
}

Bytes Wood() {
    Canvas c(32, 32, Rgb::Hex(0xF4F4F0));
    c.Fill(0, 28, 32, 4, Rgb::Hex(0x505050));
    return c.Bmp();
}

// A distance board: white with the metres in black.
Bytes DistanceBoard(int metres) {
    Canvas c(64, 32, Rgb{250, 250, 250});
    c.Frame(0, 0, 64, 32, Rgb{40, 40, 40}, 2);
    Face f(FontStyle::kSansBold, 20);
    c.TextCentred(f, 0, 0, 64, 32, std::to_string(metres), Rgb{20, 20, 20}, false);
    return c.Bmp();
}

// --- models --------------------------------------------------------------------

// A flat disc (discus) of `radius` in the x-z plane round `centre`.
Mesh Disc(V3 centre, float radius, float thick) {
    Mesh m;
    m.Tube(centre - V3{0, thick, 0}, centre + V3{0, thick, 0}, radius, radius, radius, radius, 12, {0, 0, 1, 1});
    return m;
}

Bytes OneObject(const std::string& name, const Mesh& mesh, const std::string& texture, int frames = 1,
                const std::function<V3(int)>& at = nullptr) {
    fixtures::O3DModel model;
    fixtures::O3DObject o;
    o.name = name;
    o.vertices = mesh.vertices;
    o.faces = mesh.faces;
    for (int f = 0; f < frames; ++f) {
        const V3 p = at ? at(f) : V3{};
        o.keys.push_back(fixtures::MakeKey(f, p.x, p.y, p.z));
    }
    model.objects.push_back(std::move(o));
    fixtures::O3DMaterial m;
    m.texture = texture;
    model.materials = {m};
    return fixtures::WriteO3D(model);
}

// A circle of `radius` on the ground with a rim.
StaticPart Circle(V3 c, float radius) {
    StaticPart p{"CIRCULO", {}, {0, 0, 0}};
    p.mesh.Tube(c, c + V3{0, 1.5f, 0}, radius, radius, radius, radius, 20, {0, 0, 1, 1}, 0);
    p.mesh.Tube(c + V3{0, 1.5f, 0}, c + V3{0, 3, 0}, radius + 5, radius + 5, radius + 5, radius + 5, 20,
                {0, 0, 1, 1}, 1);
    return p;
}

// The sector's two lines from the centre toward `dir` (radians about +x in
// the ground's x-z plane, z toward +z), `length` long.
std::vector<StaticPart> SectorParts(V3 c, float dir, float length) {
    std::vector<StaticPart> parts;
    int n = 0;
    for (float side : {-kSectorHalf, kSectorHalf}) {
        StaticPart line{"LINEA" + std::to_string(++n), {}, {0, 0, 0}};
        const float a = dir + side;
        const V3 from = c + V3{std::cos(a), 0, std::sin(a)} * 130.0f;
        const V3 end = c + V3{std::cos(a), 0, std::sin(a)} * length;
        line.mesh.Tube(from + V3{0, 1, 0}, end + V3{0, 1, 0}, 3, 3, 3, 3, 4, {0, 0, 1, 1}, 1);
        parts.push_back(std::move(line));
    }
    return parts;
}

// The discus area: the circle, the cage open toward +x, the sector.
Bytes DiscusArea() {
    const V3 c{kDiscoCircleX, 0, kDiscoZ};
    std::vector<StaticPart> parts = SectorParts(c, 0.0f, 8000.0f);
    parts.push_back(Circle(c, kDiscoCircleR));
    StaticPart net{"JAULA", {}, {0, 0, 0}};
    const int posts = 9;
    const float open = 0.75f;
    V3 prev{};
    for (int i = 0; i < posts; ++i) {
        const float a = open + (2 * kPi - 2 * open) * i / (posts - 1);
        const V3 p = c + V3{std::cos(a), 0, std::sin(a)} * kDiscoCageR;
        net.mesh.Tube(p, p + V3{0, 450, 0}, 4, 4, 4, 4, 5, {0, 0, 0.2f, 1}, 0);
        if (i > 0) {
            const V3 up{0, 450, 0};
            net.mesh.Quad(prev, p, p + up, prev + up, {0, 0, 4, 8}, 2, Normalised(Cross(p - prev, up)));
            net.mesh.Quad(p, prev, prev + up, p + up, {0, 0, 4, 8}, 2, Normalised(Cross(up, p - prev)));
        }
        prev = p;
    }
    parts.push_back(std::move(net));
    return StaticModel(parts, {"pista.bmp", "blanco.bmp", "red.bmp"});
}

// The shot put's circle with its stop board and sector toward (0.852, 0.523).
Bytes ShotArea() {
    const float dir = std::atan2(0.523f, 0.852f);
    const V3 c{kPesoX + 60.0f * 0.848f, 0, kPesoZ + 60.0f * 0.530f};
    std::vector<StaticPart> parts = SectorParts(c, dir, 2600.0f);
    parts.push_back(Circle(c, 107.0f));
    StaticPart board{"CONTENEDOR", {}, {0, 0, 0}};
    const V3 f = c + V3{std::cos(dir), 0, std::sin(dir)} * 115.0f;
    const V3 side{-std::sin(dir), 0, std::cos(dir)};
    board.mesh.Tube(f - side * 60.0f, f + side * 60.0f, 6, 6, 6, 6, 4, {0, 0, 1, 1}, 1);
    parts.push_back(std::move(board));
    return StaticModel(parts, {"pista.bmp", "blanco.bmp"});
}

// The take-off board, 20 x 122, its origin at the line.
Bytes TakeOffBoard() {
    std::vector<StaticPart> parts(1);
    parts[0].name = "LISTON";
    parts[0].mesh.Box({-10, -1, -61}, {10, 0.6f, 61}, {0, 0, 1, 1}, 0);
    return StaticModel(parts, {"liston.bmp"});
}

// Distance boards beside the pit at the marks, from the board line.
Bytes PitBoards(float board, std::initializer_list<int> metres) {
    std::vector<StaticPart> parts;
    std::vector<std::string> textures;
    for (int m : metres) {
        StaticPart b{"CARTEL" + std::to_string(m), {}, {0, 0, 0}};
        const float x = board + 100.0f * m;
        const float z = kPistaSaltoZ - 220.0f;
        b.mesh.Quad({x - 40, 0, z}, {x + 40, 0, z}, {x + 40, 40, z}, {x - 40, 40, z}, {0, 1, 1, 0},
                    static_cast<int>(textures.size()), {0, 0, 1});
        b.mesh.Box({x - 3, 0, z - 6}, {x + 3, 40, z - 2}, {0, 0, 1, 1}, static_cast<int>(textures.size()));
        textures.push_back("metros" + std::to_string(m) + ".bmp");
        parts.push_back(std::move(b));
    }
    return StaticModel(parts, textures);
}

// Standing people as extras: simple bodies at the points, facing -z.
Bytes Bystanders(const std::vector<V3>& at, uint32_t seed) {
    std::vector<StaticPart> parts;
    int n = 0;
    for (const V3& p : at) {
        StaticPart s{"TIO" + std::to_string(++n), {}, {0, 0, 0}};
        const float h = 165.0f + 10.0f * ((seed + n * 7) % 4);
        s.mesh.Tube(p, p + V3{0, h * 0.82f, 0}, 14, 9, 16, 9, 6, {0, 0, 0.5f, 1}, 0);
        s.mesh.Sphere(p + V3{0, h * 0.9f, 0}, 9, 11, 10, 4, 6, {0.5f, 0, 1, 1}, 0);
        parts.push_back(std::move(s));
    }
    return StaticModel(parts, {"gente.bmp"});
}

// --- the discus --------------------------------------------------------------------

}  // namespace

float DiscusTurn(int f) {
    // Facing back until the turn; one turn per 63 frames through the front at
    // frame 305, slowing to a stop in the follow-through.
    float t = kPi + (static_cast<float>(std::min(f, 335)) - kTurnFacing) * kTurnRate;
    if (f > 335) {
        const float k = std::min(1.0f, (f - 335) / 20.0f);
        t += 2.0f * kTurnRate * 20.0f * (k - 0.5f * k * k) * 0.5f;
    }
    return kPi - std::max(0.0f, t);
}

Pose DiscusPose(int f) {
    Pose p;
    p.angles[kBase].y = DiscusTurn(f);
    p.angles[kArmL].z = -0.5f;
    p.angles[kArmL].x = 0.6f;
    p.angles[kForearmL].x = 0.6f;
    if (f < 149) {  // swings
        const float s = std::sin(2 * kPi * f / 50.0f);
        p.angles[kArmR].z = 1.3f;
        p.angles[kArmR].x = 0.7f * s;
        p.angles[kTorso].y = 0.25f * s;
        p.lift = 0.4f * s;
    } else if (f < 269) {  // the wind-up
        const float k = Smooth(Phase(f, 149, 268));
        p.angles[kTorso].y = -0.8f * k;
        p.angles[kArmR].z = 1.3f + 0.2f * k;
        p.angles[kArmR].x = -0.8f * k;
        p.angles[kThighR].x = p.angles[kThighL].x = 0.35f * k;
        p.angles[kCalfR].x = p.angles[kCalfL].x = -0.6f * k;
        p.lift = -8.0f * k;
    } else if (f < 300) {  // turning with the arm trailing
        const float k = Smooth(Phase(f, 269, 288));
        p.angles[kTorso].y = -0.8f * (1.0f - k);
        p.angles[kArmR].z = 1.5f;
        p.angles[kArmR].x = -0.8f + 0.5f * k;
        RunningLegs(p, f, 0.4f);
        p.lift = -8.0f + 4.0f * k;
    } else if (f <= 310) {  // the release: the arm sweeps through
        const float k = Phase(f, 300, 310);
        p.angles[kArmR].z = 1.5f - 0.2f * k;
        p.angles[kArmR].x = -0.3f + 1.1f * k;
        p.lift = -4.0f;
    } else {  // follow-through, standing up
        const float k = Smooth(Phase(f, 310, 345));
        p.angles[kArmR].z = Lerp(1.3f, 0.2f, k);
        p.angles[kArmR].x = Lerp(0.8f, 0.1f, k);
        p.angles[kThighR].x = 0.3f * (1.0f - k);
        p.angles[kCalfR].x = -0.4f * (1.0f - k);
        p.lift = -4.0f * (1.0f - k);
    }
    p.angles[kHead].x = 0.05f;
    if (f >= 275 && f < 320) p.step = {0, 0, -100.0f / 45.0f};
    return p;
}

namespace {

// The discus in the hand, in the hand's own space: held flat under the
// fingers.
Bytes HandDiscus() { return OneObject("DISCO", Disc({0, -13, 0}, kDiscoRadius, 1.2f), "disco.bmp"); }
Bytes FlyingDiscus() { return OneObject("DISCO", Disc({0, 0, 0}, kDiscoRadius, 1.2f), "disco.bmp"); }

void AddDiscus(Kit& kit) {
    KitPack& p = kit.Pack("disco.dat");
    p.AddText("basicos.ini", TuningIni(kDiscoTuning));
    p.Add("discot.o3d", Animation(kDiscoFrames, DiscusPose));
    p.Add("disco3.o3d", HandDiscus());
    p.Add("disco2.o3d", FlyingDiscus());
    p.Add("lanzdis.o3d", DiscusArea());
    p.Add("disco.bmp", PlainTexture(0x706860, 0xC0B090));
    p.Add("pista.bmp", PlainTexture(0x9A9A96, 0x7A7A76));
    p.Add("blanco.bmp", PlainTexture(0xF4F4F4, 0xE0E0E0));
    p.Add("red.bmp", NetTexture());
    p.Add("_flecha.bmp", DirectionArrow());
    AddFieldHudPictures(p);
}

// --- the shot put ------------------------------------------------------------------

// Root motion of a frame of the shot put's moves (forward, units).
float ShotStride(int anim, int f) {
    if (anim == 2 && f >= 40 && f < 80) return kShotGlide / 40.0f;
    if (anim == 3 && f >= 10 && f < 30) return 15.0f / 20.0f;
    return 0.0f;
}

}  // namespace

Pose ShotPose(int anim, int f) {
    Pose p;
    p.angles[kArmL].z = -0.3f;
    p.angles[kArmL].x = 1.2f;
    // The shot at the neck: the right arm folded up.
    p.angles[kArmR].x = 2.5f;
    p.angles[kArmR].z = 0.5f;
    p.angles[kForearmR].x = -2.3f;
    if (anim == 1) {
        p.lift = 0.5f * std::sin(2 * kPi * f / 60.0f);
    } else if (anim == 2) {  // crouch, glide, rise
        const float down = f < 40 ? Smooth(f / 40.0f) : (f < 80 ? 1.0f : 1.0f - Smooth(Phase(f, 80, 89)) * 0.5f);
        p.angles[kTorso].x = -0.6f * down;
        p.angles[kThighR].x = 0.9f * down;
        p.angles[kCalfR].x = -1.2f * down;
        p.angles[kThighL].x = (f >= 40 && f < 80 ? -0.4f : 0.5f) * down;
        p.angles[kCalfL].x = -0.6f * down;
        p.lift = -25.0f * down;
    } else {  // the put: rise, the arm out at 31, follow-through
        const float rise = Smooth(Phase(f, 0, 25));
        p.angles[kTorso].x = Lerp(-0.3f, 0.15f, rise);
        p.lift = Lerp(-12.0f, 0.0f, rise);
        if (f >= 24) {
            const float out = Smooth(Phase(f, 24, kPutFrame - 2));
            p.angles[kArmR].x = Lerp(2.5f, 2.75f, out);
            p.angles[kArmR].z = Lerp(0.5f, 0.1f, out);
            p.angles[kForearmR].x = Lerp(-2.3f, 0.0f, out);
        }
        if (f > kPutFrame) {
            const float down = Smooth(Phase(f, kPutFrame, 50));
            p.angles[kArmR].x = Lerp(2.75f, 0.2f, down);
            p.angles[kForearmR].x = 0.0f;
            p.angles[kTorso].x = Lerp(0.15f, -0.2f, down);
        }
    }
    p.step = {0, 0, -ShotStride(anim, f)};
    return p;
}

namespace {

int ShotFrames(int anim) { return anim == 3 ? kLanzarFrames : (anim == 2 ? kPrepararFrames : kPosicionFrames); }

// The carried shot's track for the athlete's move `anim` (0 none): the
// palm's point in the figure's space, plus the root motion so far (the
// carried shot is not moved by the event).
Bytes ShotTrack(int anim) {
    Mesh ball;
    ball.Sphere({0, 0, 0}, 6, 6, 6, 5, 8, {0, 0, 1, 1});
    float travel = 0.0f;
    for (int a = 2; a < anim; ++a)
        for (int f = 0; f < ShotFrames(a) - 1; ++f) travel += ShotStride(a, f);
    if (anim == 0) return OneObject("BOLA", ball, "bola.bmp", kPosicionFrames);
    std::vector<V3> at(ShotFrames(anim));
    float moved = travel;
    for (int f = 0; f < ShotFrames(anim); ++f) {
        const Pose pose = ShotPose(anim, f);
        const V3 palm = JointPosition(pose, kHandR) + JointRotation(pose, kHandR).Apply({0, -9, -2});
        at[f] = palm + V3{0, 0, -moved};
        moved += ShotStride(anim, f);
    }
    return OneObject("BOLA", ball, "bola.bmp", ShotFrames(anim), [&at](int f) { return at[f]; });
}

void AddShotPut(Kit& kit) {
    KitPack& p = kit.Pack("lanzpeso.dat");
    p.AddText("basicos.ini", TuningIni(kPesoTuning));
    for (int anim = 1; anim <= 3; ++anim) {
        static const char* const kNames[4] = {"", "posicion.o3d", "preparar.o3d", "lanzar.o3d"};
        p.Add(kNames[anim], Animation(ShotFrames(anim), [anim](int f) { return ShotPose(anim, f); }));
    }
    p.Add("bola.o3d", ShotTrack(0));
    p.Add("bolaposi.o3d", ShotTrack(1));
    p.Add("bolaprep.o3d", ShotTrack(2));
    p.Add("bolalanz.o3d", ShotTrack(3));
    p.Add("lanzpes.o3d", ShotArea());
    p.Add("bola.bmp", PlainTexture(0x404048, 0x707078));
    p.Add("pista.bmp", PlainTexture(0x9A9A96, 0x7A7A76));
    p.Add("blanco.bmp", GroundMarker());
    AddFieldHudPictures(p);
}

// --- the jumps ----------------------------------------------------------------------

}  // namespace

float CarreraStride(bool triple, int f) {
    // Speeding up to the run cycle's stride over the frames before it takes
    // over, the strides scaled to the run's length.
    const int frames = triple ? kCarreraTriple - 1 : kCarreraLong - 1;
    const float total = triple ? kRunTriple : kRunLong;
    auto shape = [frames](int g) { return std::min(1.0f, 0.15f + 0.85f * g / (0.7f * frames)); };
    if (f >= frames) return kCycleStep;
    double sum = 0.0;
    for (int g = 0; g < frames; ++g) sum += shape(g);
    return static_cast<float>(total * shape(f) / sum);
}

float JumpStride(bool triple, int f) {
    if (f < 7) return 0.0f;
    if (f < 10) return kTakeOff / 3.0f;
    if (!triple) return f < 50 ? kLongFlight / 40.0f : 0.0f;
    if (f < 48) return kHop / 38.0f;
    if (f < 57) return kTakeOff / 9.0f;
    if (f < 85) return kStep / 28.0f;
    if (f < 94) return kTakeOff / 9.0f;
    if (f < 128) return kJump / 34.0f;
    return 0.0f;
}

Pose JumpPose(bool triple, int f) {
    Pose p;
    // A flight's arc from `from` to `to` of `height`.
    auto arc = [f](int from, int to, float height) {
        if (f < from || f > to) return 0.0f;
        return height * std::sin(kPi * Phase(f, from, to));
    };
    const int land = triple ? 128 : 50;
    if (f < 10) {  // the take-off
        p.angles[kThighL].x = 0.2f * f;
        p.angles[kArmR].x = p.angles[kArmL].x = 0.25f * f;
        p.lift = f >= 7 ? 4.0f * (f - 6) : -2.0f * f;
    } else if (f < land) {
        float h;
        if (!triple) {
            h = arc(10, 50, 75.0f);
        } else {
            h = arc(10, 48, 45.0f) + arc(57, 85, 35.0f) + arc(94, 128, 55.0f);
            const bool bound = (f >= 48 && f < 57) || (f >= 85 && f < 94);
            if (bound) RunningLegs(p, f, 0.6f);
        }
        const float tuck = Smooth(static_cast<float>(f - 10) / 20.0f);
        p.angles[kThighR].x = p.angles[kThighL].x = 0.6f + 0.6f * tuck;
        p.angles[kCalfR].x = p.angles[kCalfL].x = -0.8f + 0.5f * tuck;
        p.angles[kArmR].x = p.angles[kArmL].x = 2.2f - 1.2f * tuck;
        p.lift = h;
    } else {  // seated in the sand
        const float sit = Smooth(static_cast<float>(f - land) / 8.0f);
        p.angles[kThighR].x = p.angles[kThighL].x = 1.5f * sit;
        p.angles[kCalfR].x = p.angles[kCalfL].x = -0.2f * sit;
        p.angles[kArmR].x = p.angles[kArmL].x = 0.9f * sit;
        p.angles[kTorso].x = -0.3f * sit;
        p.lift = -58.0f * sit;
    }
    p.step = {0, 0, -JumpStride(triple, f)};
    return p;
}

namespace {

Pose StandingPose(int f) {
    Pose p;
    p.angles[kArmR].z = 0.15f;
    p.angles[kArmL].z = -0.15f;
    p.angles[kArmR].x = p.angles[kArmL].x = 0.1f;
    p.lift = 1.5f * std::sin(2 * kPi * f / 40.0f);
    return p;
}

Pose RunPose(int f, float stride) {
    Pose p;
    RunningLegs(p, f, std::min(1.0f, 0.3f + stride / kCycleStep));
    p.angles[kArmR].x = -0.7f * std::sin(2 * kPi * f / kCycleFrames);
    p.angles[kTorso].x = -0.15f;
    p.step = {0, 0, -stride};
    return p;
}

// A failed jump: the athlete stops short and stands (hands on the head).
Pose FailedPose(int f) {
    Pose p;
    const float stop = Smooth(f / 15.0f);
    RunningLegs(p, f, 1.0f - stop);
    p.angles[kArmR].x = p.angles[kArmL].x = 2.8f * Smooth(Phase(f, 15, 30));
    p.angles[kForearmR].x = p.angles[kForearmL].x = -2.0f * Smooth(Phase(f, 15, 30));
    p.step = {0, 0, f < 15 ? -12.0f * (1.0f - f / 15.0f) : 0.0f};
    return p;
}

// The judge: a figure with a red flag in the right hand and a white one in
// the left; "faan" raises the red, "okan" the white.
Bytes JudgeMove(int which);
Pose JudgePose(int which, int f);

Bytes JudgeModel() {
    BodyBuild build;
    return HumanModel(build, Lod::kMedium, "juez.bmp", [](int bone, Mesh& m) {
        if (bone != kHandR && bone != kHandL) return;
        const float u = bone == kHandR ? 0.0f : 0.5f;
        m.Tube({0, -8, 0}, {0, -60, 0}, 0.8f, 0.8f, 0.8f, 0.8f, 4, {u, 0, u + 0.5f, 1}, 2);
        m.Quad({0, -40, 0}, {0, -60, 0}, {0, -60, -30}, {0, -40, -30}, {u, 0, u + 0.5f, 1}, 2, {1, 0, 0});
        m.Quad({0, -60, 0}, {0, -40, 0}, {0, -40, -30}, {0, -60, -30}, {u, 0, u + 0.5f, 1}, 2, {-1, 0, 0});
    }, "bandera.bmp", 100, [](int f) { return JudgePose(1, f); });
}

// The judge standing (1), raising the red flag (2) or the white one (3).
Pose JudgePose(int which, int f) {
    Pose p;
    p.angles[kArmR].z = 0.1f;
    p.angles[kArmL].z = -0.1f;
    p.lift = 0.4f * std::sin(2 * kPi * f / 50);
    const float up = Smooth(f / 20.0f);
    if (which == 2) p.angles[kArmR].x = 3.0f * up;
    if (which == 3) p.angles[kArmL].x = 3.0f * up;
    return p;
}

Bytes JudgeMove(int which) {
    return Animation(100, [which](int f) { return JudgePose(which, f); });
}

void AddJumpArchive(Kit& kit, bool triple) {
    KitPack& p = kit.Pack(triple ? "trilong.dat" : "longjump.dat");
    p.AddText("basicos.ini", TuningIni(triple ? kTripleTuning : kLongTuning));
    p.Add("antesal.o3d", Animation(triple ? kAntesalTriple : kAntesalLong, StandingPose));
    p.Add("carrera.o3d", Animation(triple ? kCarreraTriple : kCarreraLong,
                                   [triple](int f) { return RunPose(f, CarreraStride(triple, f)); }));
    p.Add("ciclo.o3d", Animation(kCycleFrames, [](int f) { return RunPose(f, kCycleStep); }));
    p.Add("salto.o3d", Animation(triple ? kSaltoTriple : kSaltoLong, [triple](int f) { return JumpPose(triple, f); }));
    p.Add(triple ? "saltomal.o3d" : "saltonul.o3d", Animation(kNuloFrames, FailedPose));
    p.Add("fajuez.o3d", JudgeModel());
    p.Add("juez.bmp", FigureSkin(0x2040A0, 0x2040A0, 0x202020, 0xD9A27E, 0x3A2616, false));
    p.Add("bandera.bmp", FlagCloth());
    p.Add("dorsal.bmp", PlainTexture(0xF0F0F0, 0xF0F0F0));
    p.Add("faan.o3d", JudgeMove(2));
    p.Add("okan.o3d", JudgeMove(3));
    p.Add("liston.o3d", TakeOffBoard());
    p.Add("liston.bmp", Wood());
    p.Add("cuadro.bmp", ZoneStrip());
    p.Add("marca.bmp", LandingMark());
    const int first = triple ? 15 : 6;
    if (triple)
        p.Add("long15-7.o3d", PitBoards(kBoardTriple, {15, 16, 17}));
    else
        p.Add("long678.o3d", PitBoards(kBoardLong, {6, 7, 8}));
    for (int m = first; m < first + 3; ++m) p.Add("metros" + std::to_string(m) + ".bmp", DistanceBoard(m));
    AddFieldHudPictures(p);
}

// The extras of the four events in "figurant.dat".
void AddExtras(Kit& kit) {
    KitPack& p = kit.Pack("figurant.dat");
    p.Add("gente.bmp", PlainTexture(0x3060A0, 0xE0C0A0));
    p.Add("redtios.o3d", Bystanders({{-6200, 0, -800}, {-6100, 0, -850}, {-6300, 0, 300}}, 1));
    p.Add("pistpeso.o3d", Bystanders({{-5900, 0, -3500}, {-5800, 0, -3560}}, 2));
    p.Add("pistpes2.o3d", PitBoards(kPesoX - 2500.0f, {}));
    for (int i = 0; i < 6; ++i) {
        const float x = kPistaSaltoInicio - 300.0f + 60.0f * i;
        p.Add("figuand" + std::to_string(i) + ".o3d", Bystanders({{x, 0, kPistaSaltoZ - 300}, {x + 80, 0, kPistaSaltoZ - 330}}, 3 + i));
    }
    p.Add("pistsalt.o3d", Bystanders({{kPitEnd + 200, 0, kPistaSaltoZ - 250}}, 9));
}

// The sand's thud when a jumper lands ("sonidos\varios" folder).
void AddSandSound(Kit& kit) {
    Wave w = Sweep(Voice::kNoise, 0, 0, 0.45, 0.5f, 31);
    w.Mix(Note(Voice::kSine, 90, 0.25, 0.4f), 0.0);
    kit.File("sonidos\\varios\\carena.wav", WavBytes(w));
}

}  // namespace

void BuildThrowsJumps(Kit& kit) {
    AddDiscus(kit);
    AddShotPut(kit);
    AddJumpArchive(kit, false);
    AddJumpArchive(kit, true);
    AddExtras(kit);
    AddSandSound(kit);
}

}  // namespace datakit
