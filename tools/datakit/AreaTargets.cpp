// Weightlifting and the shooting events: "haltero.dat" (tuning, the lift
// move, the bar, the phase prompt), "arco.dat" (archers with their bow, the
// draw, nocked and flying arrows, the target and aim pictures), "plato.dat"
// (clays and their break, sights, shooters with their gun, the gun's
// move), "precisi.dat" (shooters with their pistol, the target, the smoke);
// the floors of their four venues, their effects in "sonidos\varios".
//
// World units are centimetres, a figure faces -z at heading 0; the events
// turn their figures (archer -0.6, pistol 1.5708, shotgun 0.715585), so the
// moves turn the body at the base to face the target.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/datakit/Areas.h"
#include "tools/datakit/KitAudio.h"
#include "tools/datakit/KitFonts.h"
#include "tools/datakit/KitModel.h"
#include "tools/datakit/KitPicture.h"
#include "tools/datakit/KitTargets.h"
#include "tools/datakit/KitVenue.h"
#include "tools/fixtures/IniWriter.h"

namespace datakit {
namespace {

constexpr float kPi = 3.14159265f;

// Anything outside 0 to 1 is pinned to the nearer end, so callers may pass a ratio that runs past
// its span.
float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
// Smoothstep: the slope is zero at both ends, so a joint starts and stops gently. A quarter of the
// way in, 0.25 gives 0.15625, and 0.5 gives 0.5. The clamp makes the result hold at 0 before a
// span and at 1 after it.
float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// A piecewise pose: keyframes of a few joint values, eased between.
struct Key {
    int frame;
    // What each slot means is set by the table that fills it and the pose function that reads it;
    // the two must agree on the order, and unused slots stay 0.
    float v[8];
};
// Finds the first segment that ends at or after f and eases inside it. The keys must be in
// ascending frame order and there must be at least one, because the fallback reads the last key.
// Before the first key its values hold, since Smooth clamps a negative ratio.
void Interpolate(const std::vector<Key>& keys, int f, float out[8]) {
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const Key& a = keys[i];
        const Key& b = keys[i + 1];
        if (f > b.frame) continue;
        // Two keys on the same frame would divide by zero, so the later one is taken outright.
        const float t = b.frame > a.frame ? Smooth(static_cast<float>(f - a.frame) / (b.frame - a.frame)) : 1.0f;
        for (int k = 0; k < 8; ++k) out[k] = Lerp(a.v[k], b.v[k], t);
        return;
    }
    // Past the last key the final values hold.
    for (int k = 0; k < 8; ++k) out[k] = keys.back().v[k];
}

// Both legs bent (thigh forward, knee back), feet flat, pelvis lowered so
// the feet stay on the ground.
void Crouch(Pose& p, float thigh, float calf) {
    for (int b : {kThighR, kThighL}) p.angles[b].x = thigh;
    for (int b : {kCalfR, kCalfL}) p.angles[b].x = calf;
    // The foot undoes the sum of the two bends above it, which keeps the sole level. With thigh
    // 1.25 and calf -1.95 the foot turns by 0.7.
    for (int b : {kFootR, kFootL}) p.angles[b].x = -(thigh + calf);
    // 40 and 38 are the thigh and calf lengths used here, and 78 is the straight leg. Upright
    // gives a lift of 0; thigh 1.25 and calf -1.95 leave about 12.6 + 29.1 = 41.7 of height, so
    // the pelvis drops by about 36.3.
    p.lift = 40.0f * std::cos(thigh) + 38.0f * std::cos(thigh + calf) - 78.0f;
}

// The rotation that turns a model's +x axis toward d: pitch about z is applied first, then yaw
// about y. It suits meshes built along +x, such as the arrow.
Rot Direction(V3 d) {
    d = Normalised(d);
    const float yaw = std::atan2(-d.z, d.x);
    // Rounding can leave a unit vector's y slightly beyond 1 or -1, where asin gives NaN, hence
    // the clamp.
    const float pitch = std::asin(d.y < -1 ? -1 : (d.y > 1 ? 1 : d.y));
    return Rot::Y(yaw) * Rot::Z(pitch);
}

fixtures::O3DKey KeyAt(int f, V3 at, const Rot& r) {
    const auto q = KeyQuat(r);
    return fixtures::MakeKey(f, at.x, at.y, at.z, q[0], q[1], q[2], q[3]);
}

// A rigid thing a bone carries (a bow, a gun): its mesh in the bone's space,
// its origin `offset` from the joint, drawn with the figure's third material.
struct Prop {
    int bone = 0;
    V3 offset;
    Mesh mesh;
};
// Returns a callback that appends the prop to one bone's mesh and leaves the other bones
// untouched. The prop is captured by value, so the callback stays valid after the caller's prop is
// gone.
std::function<void(int, Mesh&)> Carry(const Prop& prop) {
    return [prop](int bone, Mesh& m) {
        if (bone != prop.bone) return;
        // Taken before any vertex is appended: the prop's faces count from its own first vertex
        // and must be shifted past those the bone already has.
        const int32_t base = static_cast<int32_t>(m.vertices.size());
        for (fixtures::O3DVertex v : prop.mesh.vertices) {
            v.x += prop.offset.x;
            v.y += prop.offset.y;
            v.z += prop.offset.z;
            m.vertices.push_back(v);
        }
        for (fixtures::O3DFace f : prop.mesh.faces) {
            f.a += base;
            f.b += base;
            f.c += base;
            m.faces.push_back(f);
        }
    };
}

Bytes TexturePlain(uint32_t body, uint32_t band) {
    Canvas c(32, 32, Rgb::Hex(body));
    c.Stripes(0, 0, 32, 32, Rgb::Hex(band), 8, 0.3f);
    return c.Bmp();
}

// --- pictures ------------------------------------------------------------------

// The target: rings 5 pixels apart round (53, 53), scoring 10 inside.
Bytes TargetPicture() {
    Canvas c(106, 106, Rgb::Hex(0x303438));
    const Rgb colours[5] = {Rgb::Hex(0xF0F0F0), Rgb::Hex(0x202020), Rgb::Hex(0x2E78D8), Rgb::Hex(0xE0302A),
                            Rgb::Hex(0xF8D830)};
    // Painted from the outside in, because each disc covers the middle of the one before. Ring 9
    // has radius 50, which leaves a 3 pixel margin, and ring 0 has radius 5. The halved index
    // gives neighbouring rings one colour: 9 and 8 white, 7 and 6 black, down to 1 and 0 yellow.
    for (int ring = 9; ring >= 0; --ring) {
        const float r = 5.0f * (ring + 1);
        c.Disc(53, 53, r, colours[(9 - ring) / 2]);
        c.Ring(53, 53, r, 0.6f, Rgb::Hex(0x707070));
    }
    c.Line(51, 53, 55, 53, 1, Rgb{0, 0, 0});
    c.Line(53, 51, 53, 55, 1, Rgb{0, 0, 0});
    return c.Bmp();
}

// The tip is at the top when up is set and at the left otherwise.
Bytes Arrowhead(bool up) {
    Canvas c(16, 16, Rgb{0, 0, 0});
    if (up)
        c.Triangle(8, 1, 1, 14, 15, 14, Rgb::Hex(0xFFE040));
    else
        c.Triangle(1, 8, 14, 1, 14, 15, Rgb::Hex(0xFFE040));
    return c.Bmp();
}

Bytes ImpactMark() {
    Canvas c(12, 12, Rgb{0, 0, 0});
    c.Line(1, 1, 10, 10, 2, Rgb::Hex(0x40FF40));
    c.Line(1, 10, 10, 1, 2, Rgb::Hex(0x40FF40));
    return c.Bmp();
}

Bytes Prompt() {
    Canvas c(96, 48, Rgb{0, 0, 0});
    c.Panel(0, 0, 96, 48, Rgb::Hex(0x2E8B3A), Rgb::Hex(0x145A20), Rgb::Hex(0xA8F0B0));
    Face f(FontStyle::kSansBold, 20);
    c.TextCentred(f, 0, 0, 96, 48, "PUSH!", Rgb{255, 255, 255});
    return c.Bmp();
}

// A ring crossed by four ticks that stop 8 pixels short of the centre, so the middle stays open
// for the thing aimed at.
Bytes Sight(uint32_t colour) {
    Canvas c(64, 64, Rgb{0, 0, 0});
    c.Ring(32, 32, 22, 3, Rgb::Hex(colour));
    c.Line(32, 4, 32, 24, 2, Rgb::Hex(colour));
    c.Line(32, 40, 32, 60, 2, Rgb::Hex(colour));
    c.Line(4, 32, 24, 32, 2, Rgb::Hex(colour));
    c.Line(40, 32, 60, 32, 2, Rgb::Hex(colour));
    return c.Bmp();
}

// Frame i (0-12) of a clay breaking: pieces flying apart and fading.
Bytes BreakFrame(int i) {
    Canvas c(64, 64, Rgb{0, 0, 0});
    const float t = i / 12.0f;
    const Rgb clay = Rgb::Hex(0xF07820).Scaled(1.0f - 0.6f * t);
    for (int k = 0; k < 9; ++k) {
        const float a = 2 * kPi * k / 9 + 0.4f * k;
        // Each piece has its own speed, so the cloud spreads unevenly. The farthest, k = 8 in the
        // last frame, reaches 4 + 24 = 28 pixels with a radius of 2.5, which still fits the 32
        // pixels from centre to edge.
        const float r = 4 + 24 * t * (0.6f + 0.05f * k);
        c.Disc(32 + r * std::cos(a), 32 + r * std::sin(a), 5.0f * (1.0f - 0.5f * t), clay);
    }
    // A flash in the first four frames only, shrinking from radius 10 to 4.
    if (i < 4) c.Disc(32, 32, 10 - 2.0f * i, Rgb::Hex(0xFFD080));
    return c.Bmp();
}

// Frame i (0-17) of a puff of smoke.
Bytes SmokeFrame(int i) {
    Canvas c(32, 32, Rgb{0, 0, 0});
    // Over the 18 frames the puff grows from radius 3 to 14, staying inside the picture, while its
    // grey fades to 0.3 of its brightness.
    const float t = i / 17.0f;
    const Rgb grey = Rgb::Hex(0xC8C8C8).Scaled(1.0f - 0.7f * t);
    c.Disc(16, 16, 3 + 11 * t, grey);
    c.Disc(12, 13, 2 + 7 * t, grey.Scaled(1.1f));
    return c.Bmp();
}

Bytes Bullet() {
    Canvas c(16, 8, Rgb{0, 0, 0});
    c.Fill(1, 2, 10, 4, Rgb::Hex(0xC89030));
    c.Disc(12, 4, 3, Rgb::Hex(0xB0B0B0));
    return c.Bmp();
}

// --- the lift --------------------------------------------------------------------

// thigh, calf, torso, upper arm, forearm, arm splay, neck
const std::vector<Key>& LiftKeys() {
    // The lifter bends to the bar by frame 60, grips until 80, pulls until 170, drops under it
    // with folded forearms at 200, stands at 235, dips at 260 and drives the arms overhead by 300.
    // The arms let go after 317. LiftBar uses 80, 317 and 330 as literals, so moving those keys
    // means changing it as well.
    static const std::vector<Key> keys = {
        {0, {0, 0, 0, 0, 0, 0.12f, 0, 0}},         {60, {1.25f, -1.95f, -0.75f, 0.75f, 0, 0.22f, 0.3f, 0}},
        {80, {1.25f, -1.95f, -0.75f, 0.75f, 0, 0.22f, 0.3f, 0}},
        {170, {0.15f, -0.25f, -0.1f, 0.1f, 0, 0.22f, 0.0f, 0}},
        {200, {1.0f, -1.7f, 0.0f, 1.2f, 2.2f, 0.3f, 0.0f, 0}},
        {235, {0.05f, -0.1f, 0.0f, 1.3f, 2.2f, 0.3f, 0.0f, 0}},
        {260, {0.5f, -0.8f, 0.0f, 1.3f, 2.2f, 0.3f, 0.0f, 0}},
        {300, {0.1f, -0.15f, 0.0f, 3.0f, 0.0f, 0.25f, -0.2f, 0}},
        {317, {0.05f, -0.1f, 0.0f, 3.05f, 0.0f, 0.25f, -0.2f, 0}},
        {330, {0.05f, -0.1f, 0.0f, 0.3f, 0.0f, 0.12f, 0.0f, 0}},
        {359, {0, 0, 0, 0, 0, 0.12f, 0, 0}},
    };
    return keys;
}

// The grip: 7 below the wrist along the hand.
V3 Grip(const Pose& p, int hand) { return JointPosition(p, hand) + JointRotation(p, hand).Apply({0, -7, 0}); }

// Where the bar rests. Its x and z come from the hands at frame 80, when they take hold, so the
// bar does not slide sideways at the pick-up. The height of 22 equals the radius of the large
// plates in BarMesh, which puts their rims on y = 0; change the two together.
V3 FloorBar() {
    const Pose p = LiftPose(80);
    const V3 mid = (Grip(p, kHandR) + Grip(p, kHandL)) * 0.5f;
    return {mid.x, 22.0f, mid.z};
}

Bytes LiftMove() { return Animation(kLiftFrames, LiftPose); }

// Built along x and centred on the origin, so a key's position is the midpoint between the hands.
// The last argument of each tube is a material index: 0 for bar and collars, 1 for plates,
// matching the order of the list in BarModel.
Mesh BarMesh() {
    Mesh m;
    m.Tube({-115, 0, 0}, {115, 0, 0}, 1.6f, 1.6f, 1.6f, 1.6f, 8, {0, 0, 0.5f, 1}, 0);
    // One pass for each end: a plate of radius 22, one of radius 17, then a collar, with 2 units
    // between them so that no end faces coincide.
    for (float side : {-1.0f, 1.0f}) {
        m.Tube({side * 78, 0, 0}, {side * 86, 0, 0}, 22, 22, 22, 22, 16, {0.5f, 0, 1, 1}, 1);
        m.Tube({side * 88, 0, 0}, {side * 93, 0, 0}, 17, 17, 17, 17, 14, {0.5f, 0, 1, 1}, 1);
        m.Tube({side * 95, 0, 0}, {side * 99, 0, 0}, 3, 3, 3, 3, 8, {0, 0, 0.5f, 1}, 0);
    }
    return m;
}

Bytes BarModel() {
    fixtures::O3DModel model;
    fixtures::O3DObject o;
    o.name = "BARRA";
    const Mesh m = BarMesh();
    o.vertices = m.vertices;
    o.faces = m.faces;
    // The bar's path is baked as one key per frame from LiftBar, which itself samples LiftPose.
    // The bar therefore follows the hands only as long as both animations are played on the same
    // frame.
    for (int f = 0; f < kLiftFrames; ++f) o.keys.push_back(KeyAt(f, LiftBar(f), Rot{}));
    model.objects.push_back(std::move(o));
    fixtures::O3DMaterial metal, plates;
    metal.texture = "barra.bmp";
    plates.texture = "discos.bmp";
    // The order is fixed by the indices in BarMesh, and the two texture names must match the
    // pictures that AddWeightlifting puts in the pack.
    model.materials = {metal, plates};
    return fixtures::WriteO3D(model);
}

std::string LiftTuning() {
    fixtures::IniWriter ini;
    ini.Section("PRUEBA").Key("TIEMPO_ALZADA", 45).Key("TIEMPO_PRUEBA", 20).Key("TECLAS_IDLE", 30).Key("MOUSE_IDLE", 30);
    ini.Section("BASE")
        .Key("MAX_VELOCIDAD_TIOS", 1.0)
        .Key("MAX_VELOCIDAD_TIAS", 1.0)
        .Key("IMPULSO", 1.0)
        .Key("VEL_VELOCIMETRO", 0.3);
    return ini.Text();
}

void AddWeightlifting(Kit& kit) {
    KitPack& p = kit.Pack("haltero.dat");
    p.AddText("basicos.ini", LiftTuning());
    p.Add("Haltero1.o3d", LiftMove());
    p.Add("pesasani.o3d", BarModel());
    p.Add("barra.bmp", TexturePlain(0xC0C4CC, 0x808890));
    p.Add("discos.bmp", TexturePlain(0xC02020, 0x501010));
    p.Add("halteric.bmp", Prompt());
}

// --- the archer --------------------------------------------------------------------

// The archer stands side-on: the body turned so its left side points down
// the range (toward +x once the event turns the figure by -0.6).
constexpr float kArcherTurn = kPi - 0.6f;

// raise (0-1), draw (0-1), release (0-1), lower (0-1)
const std::vector<Key>& ArcherKeys() {
    // The bow comes up by frame 59 with the string already 0.3 drawn, reaches full draw at 155 and
    // holds until 199. The release takes 7 frames, the follow-through lasts until 250, and both
    // arms are down at 298. NockedArrow relies on the release starting after 199.
    static const std::vector<Key> keys = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0}},  {59, {1, 0.3f, 0, 0, 0, 0, 0, 0}}, {155, {1, 1, 0, 0, 0, 0, 0, 0}},
        {199, {1, 1, 0, 0, 0, 0, 0, 0}}, {206, {1, 1, 1, 0, 0, 0, 0, 0}}, {250, {1, 1, 1, 0, 0, 0, 0, 0}},
        {298, {1, 1, 1, 1, 0, 0, 0, 0}}, {299, {1, 1, 1, 1, 0, 0, 0, 0}},
    };
    return keys;
}

Mesh BowMesh() {
    Mesh m;
    const int n = 8;
    V3 prev{0, 0, 0};
    for (int i = 0; i <= n; ++i) {
        // Nine points from -0.9 to 0.9 radians give eight tubes. The middle lies at x = 0 and the
        // tips at about x = 3 and y = 54.8 above and below it.
        const float a = -0.9f + 1.8f * i / n;
        const V3 p{-8.0f * std::cos(a) + 8.0f, 0, 0};
        const V3 at{p.x, 70.0f * std::sin(a), p.z};
        // The first point only sets the start of the first tube. Material 2 is the figure's third
        // one, which carries the prop's texture.
        if (i > 0) m.Tube(prev, at, 1.4f, 1.4f, 1.4f, 1.4f, 5, {0, 0, 1, 1}, 2);
        prev = at;
    }
    m.Tube({0, -55, 0}, {0, 55, 0}, 0.3f, 0.3f, 0.3f, 0.3f, 3, {0, 0, 1, 1}, 2);
    return m;
}

Prop ArcherProp() {
    // The bow in the left hand, its limbs along the hand's axis (upright
    // once the arm is out).
    Prop bow;
    bow.bone = kHandL;
    bow.offset = {0, -7, 0};
    bow.mesh = BowMesh();
    return bow;
}

// The tail is at the origin and the point at +x, the axis that Direction aims. For a length of 75
// the shaft ends at 69 and the head tapers over the last 6.
Mesh ArrowMesh(float length) {
    Mesh m;
    m.Tube({0, 0, 0}, {length - 6, 0, 0}, 0.6f, 0.6f, 0.6f, 0.6f, 5, {0, 0, 0.6f, 1}, 0);
    m.Tube({length - 6, 0, 0}, {length, 0, 0}, 1.2f, 1.2f, 0.1f, 0.1f, 5, {0.6f, 0, 1, 1}, 0);
    m.Quad({2, 0, 0}, {12, 0, 0}, {12, 3, 0}, {2, 3, 0}, {0.6f, 0, 1, 1}, 0, {0, 0, -1});
    // The same vane again with reversed winding and normal, so that it can be seen from both
    // sides.
    m.Quad({12, 0, 0}, {2, 0, 0}, {2, 3, 0}, {12, 3, 0}, {0.6f, 0, 1, 1}, 0, {0, 0, 1});
    return m;
}

Bytes ArrowModel(const std::vector<fixtures::O3DKey>& keys) {
    fixtures::O3DModel model;
    fixtures::O3DObject o;
    o.name = "FLECHA";
    const Mesh m = ArrowMesh(75.0f);
    o.vertices = m.vertices;
    o.faces = m.faces;
    // Without keys the arrow gets a single one at the origin, so the model has no motion of its
    // own; the flying arrow is made this way.
    o.keys = keys.empty() ? std::vector<fixtures::O3DKey>{fixtures::MakeKey(0, 0, 0, 0)} : keys;
    model.objects.push_back(std::move(o));
    fixtures::O3DMaterial wood;
    wood.texture = "flecha.bmp";
    model.materials = {wood};
    return fixtures::WriteO3D(model);
}

// The nocked arrow: from the string hand toward the bow hand until the
// release (hanging from the right hand before the draw).
Bytes NockedArrow() {
    std::vector<fixtures::O3DKey> keys;
    for (int f = 0; f < kArcherFrames; ++f) {
        const Pose p = ArcherPose(f);
        const V3 string = Grip(p, kHandR), bow = Grip(p, kHandL);
        // The arrow points at the bow hand for frames 40 to 199 and stops doing so at 200, when
        // the string fingers are already opening. Outside that span it hangs almost straight down.
        // Its tail stays in the right hand throughout.
        const bool nocked = f >= 40 && f < 200;
        keys.push_back(KeyAt(f, string, nocked ? Direction(bow - string) : Direction({0, -1, 0.2f})));
    }
    return ArrowModel(keys);
}

// Archery and precision shooting both pack this text, so a change here affects the two events
// together.
std::string TargetTuning() {
    fixtures::IniWriter ini;
    ini.Section("BASE")
        .Key("VEL_VELOCIMETRO", 0.15)
        .Key("MAX_FUERZA_TIOS", kTargetPowerMen)
        .Key("MAX_FUERZA_TIAS", kTargetPowerWomen)
        .Key("ANG_INIT", 0.0)
        .Key("ANG_VELOCIDAD", 0.0)
        .Key("CPU_ANGULO", 0.0)
        .Key("CPU_MAXDIS", 0.0);
    return ini.Text();
}

// The aim pictures both target events draw.
void AddAimPictures(KitPack& p) {
    p.Add("diana.bmp", TargetPicture());
    p.Add("flecha1b.bmp", Arrowhead(true));
    p.Add("flecha2b.bmp", Arrowhead(false));
    p.Add("x2.bmp", ImpactMark());
}

void AddShooters(KitPack& p, const Prop& prop, const std::string& propTexture) {
    // Makes the man first, then the woman at 0.95 of his height. Both carry the same prop, whose
    // faces must use material 2 to pick up propTexture.
    for (int sex = 0; sex < 2; ++sex) {
        BodyBuild b;
        b.woman = sex == 1;
        b.height = b.woman ? 0.95f : 1.0f;
        p.Add(sex ? "alta.o3d" : "alto.o3d", HumanModel(b, Lod::kMedium, "tirador.bmp", Carry(prop), propTexture));
    }
}

void AddArchery(Kit& kit) {
    KitPack& p = kit.Pack("arco.dat");
    p.AddText("basicos.ini", TargetTuning());
    const Prop prop = ArcherProp();
    AddShooters(p, prop, "arcos.bmp");
    p.Add("tiro.o3d", Animation(kArcherFrames, ArcherPose));
    p.Add("flechani.o3d", NockedArrow());
    p.Add("flecha.o3d", ArrowModel({}));
    p.Add("arcos.bmp", TexturePlain(0x6A3A1A, 0x3A2010));
    p.Add("flecha.bmp", TexturePlain(0xE8D8B0, 0xC02020));
    AddAimPictures(p);
}

// --- clay-pigeon shooting -------------------------------------------------------------

Mesh GunMesh(float length, float grip) {
    Mesh m;
    m.Box({-1.5f, -grip, -2.5f}, {1.5f, 0, 2.5f}, {0, 0, 0.5f, 1}, 2);
    m.Tube({0, 0, 0}, {0, -length, 0}, 1.2f, 1.2f, 1.0f, 1.0f, 6, {0.5f, 0, 1, 1}, 2);
    return m;
}

Prop ShotgunProp() {
    Prop gun;
    gun.bone = kHandR;
    gun.offset = {0, -6, 0};
    gun.mesh = GunMesh(95.0f, 0.0f);
    // The stock reaches back toward the shoulder.
    gun.mesh.Box({-2.5f, 0, -3.5f}, {2.5f, 28, 3.5f}, {0, 0, 0.5f, 1}, 2);
    return gun;
}

Bytes ClayModel() {
    std::vector<StaticPart> parts(1);
    parts[0].name = "PLATO";
    // A disc 3 thick lying across the z axis, narrowing from radius 12 to 9.
    parts[0].mesh.Tube({0, 0, -1.5f}, {0, 0, 1.5f}, 12, 12, 9, 9, 16, {0, 0, 1, 1}, 0);
    return StaticModel(parts, {"plato.bmp"});
}

std::string ClayTuning() {
    fixtures::IniWriter ini;
    ini.Section("BASE")
        .Key("MAX_VELOCIDAD_TIOS", 1.0)
        .Key("MAX_VELOCIDAD_TIAS", 1.0)
        .Key("IMPULSO", 1.0)
        .Key("VEL_VELOCIMETRO", 0.1);
    return ini.Text();
}

void AddClay(Kit& kit) {
    KitPack& p = kit.Pack("plato.dat");
    p.AddText("Basicos.ini", ClayTuning());
    p.Add("elPlato.o3d", ClayModel());
    p.Add("plato.bmp", TexturePlain(0xF07820, 0xC05010));
    // Thirteen pictures, Pla0000 to Pla0012. The upper bound is tied to BreakFrame, which divides
    // by 12 to reach the end of the break.
    for (int i = 0; i <= 12; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Pla%04d.bmp", i);
        p.Add(name, BreakFrame(i));
    }
    p.Add("tiro1.bmp", Sight(0xF0F0F0));
    p.Add("tiro2.bmp", Sight(0x40FF40));
    const Prop prop = ShotgunProp();
    AddShooters(p, prop, "escopeta.bmp");
    p.Add("Disparo.o3d", Animation(kShotgunFrames, ShotgunPose));
    p.Add("escopeta.bmp", TexturePlain(0x303438, 0x5A3A20));
}

// --- precision shooting ---------------------------------------------------------------

Prop PistolProp() {
    Prop gun;
    gun.bone = kHandR;
    gun.offset = {0, -8, 0};
    gun.mesh = GunMesh(22.0f, 0.0f);
    // The handle extends toward the hand's +z, which becomes downward when the arm is raised
    // level.
    gun.mesh.Box({-1.5f, 0, -2.0f}, {1.5f, 6, 6.0f}, {0, 0, 0.5f, 1}, 2);
    return gun;
}

// Built in world coordinates from the shared target constants, so the model needs no placing of
// its own. The face looks toward -x.
Bytes PistolTarget() {
    std::vector<StaticPart> parts(2);
    parts[0].name = "SOPORTE";
    // The post ends 40 below the target's centre while the frame reaches down to 48, so they
    // overlap and no gap shows. It starts 2 behind the face and never covers it.
    parts[0].mesh.Box({kPistolTargetX + 2, 0, kPistolTargetZ - 4}, {kPistolTargetX + 10, kPistolTargetY - 40, kPistolTargetZ + 4},
                      {0, 0, 1, 0.2f}, 0);
    parts[1].name = "BLANCO";
    const float h = 45.0f, x = kPistolTargetX, y = kPistolTargetY, z = kPistolTargetZ;
    parts[1].mesh.Quad({x, y - h, z + h}, {x, y - h, z - h}, {x, y + h, z - h}, {x, y + h, z + h}, {0, 1, 1, 0}, 1,
                       {-1, 0, 0});
    // The backing starts 1 unit behind the picture; in the same plane the two would flicker.
    parts[1].mesh.Box({x + 1, y - h - 3, z - h - 3}, {x + 4, y + h + 3, z + h + 3}, {0, 0, 1, 0.2f}, 0);
    return StaticModel(parts, {"soporte.bmp", "dianap.bmp"});
}

void AddPrecision(Kit& kit) {
    KitPack& p = kit.Pack("precisi.dat");
    p.AddText("basicos.ini", TargetTuning());
    const Prop prop = PistolProp();
    AddShooters(p, prop, "pistola.bmp");
    p.Add("tiro.o3d", Animation(kPistolFrames, PistolPose));
    p.Add("diana.o3d", PistolTarget());
    p.Add("pistola.bmp", TexturePlain(0x26282C, 0x4A4C50));
    p.Add("soporte.bmp", TexturePlain(0x8A6A44, 0x5A4028));
    p.Add("dianap.bmp", TargetPicture());
    for (int i = 2; i <= 19; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "arena%02d.bmp", i);
        // The file numbers start at 2 and the frames at 0, so arena02 holds frame 0 and arena19
        // holds frame 17, the last that SmokeFrame is scaled for.
        p.Add(name, SmokeFrame(i - 2));
    }
    p.Add("bala.bmp", Bullet());
    AddAimPictures(p);
}

// --- venues ---------------------------------------------------------------------------------

void Box(MapBuilder& m, int material, V3 lo, V3 hi) {
    // The texture repeats every 200 units on each side: a platform 600 wide shows it three times.
    // Only the top and four sides are built, so a box should stand on the floor; raised above it,
    // it would be open from below.
    const float u = (hi.x - lo.x) / 200.0f, v = (hi.z - lo.z) / 200.0f, w = (hi.y - lo.y) / 200.0f;
    m.Quad(material, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 1, 0},
           {0, 0, u, 0, u, v, 0, v});
    m.Quad(material, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 0, -1},
           {0, 0, u, 0, u, w, 0, w});
    m.Quad(material, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {0, 0, 1},
           {0, 0, u, 0, u, w, 0, w});
    m.Quad(material, {lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {-1, 0, 0},
           {0, 0, v, 0, v, w, 0, w});
    m.Quad(material, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {1, 0, 0},
           {0, 0, v, 0, v, w, 0, w});
}

void Floor(MapBuilder& m, int material, float half, float tile) {
    // A square centred on the origin at y = 0, with the texture repeated every tile units: half
    // 5000 and tile 400 give 25 repeats each way.
    m.Quad(material, {-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}, {0, 1, 0},
           {0, 0, 2 * half / tile, 0, 2 * half / tile, 2 * half / tile, 0, 2 * half / tile});
}

// Four walls of a room `half` wide, `height` tall.
void Walls(MapBuilder& m, int material, float half, float height) {
    // The walls are 50 thick and lie outside the room. These two run the full width and fill the
    // corners; the other two fit between them, so no faces overlap there.
    Box(m, material, {-half - 50, 0, -half - 50}, {half + 50, height, -half});
    Box(m, material, {-half - 50, 0, half}, {half + 50, height, half + 50});
    Box(m, material, {-half - 50, 0, -half}, {-half, height, half});
    Box(m, material, {half, 0, -half}, {half + 50, height, half});
}

// A map of its own with one square whose picture is stretched once across the whole area. The
// height y keeps it above the floor at 0, since two surfaces in one plane would flicker.
Bytes ShadowLayer(float half, float y) {
    MapBuilder m;
    const int s = m.Material("$sombra.bmp");
    m.Quad(s, {-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}, {0, 1, 0}, {0, 0, 1, 0, 1, 1, 0, 1});
    return m.Build();
}

// Stores a venue's geometry and its shadow layer side by side under the venue's folder. Pass the
// same half as for Floor, so that the shadows cover exactly the ground.
void SetMaps(Kit& kit, const char* folder, const MapBuilder& m, float half, float shadowY) {
    KitZip& res = kit.Zip("vlmtdata.zrd");
    res.Add(std::string(folder) + "\\interior.map.2", m.Build());
    res.Add(std::string(folder) + "\\sombras.map.2", ShadowLayer(half, shadowY));
}

// The lifting hall: a wooden platform under the lifter, seats beyond it.
void AddLiftingHall(Kit& kit) {
    kit.Pack("ehaltero.dat").Add("tarima.bmp", TexturePlain(0xB08050, 0x8A6038));
    MapBuilder m;
    const int floor = m.Material("suelo.bmp"), wood = m.Material("tarima.bmp"), wall = m.Material("muro.bmp"),
              seats = m.Material("gradas.bmp");
    Floor(m, floor, 5000, 400);
    // A square of 600 by 600 centred on x 3382, z 152, with its top at kPlatformTop.
    Box(m, wood, {3082, 0, -148}, {3682, kPlatformTop, 452});
    Box(m, seats, {4300, 0, -2500}, {4900, 600, 2800});
    Walls(m, wall, 5000, 1500);
    SetMaps(kit, "ehaltero", m, 5000, 1.0f);
}

// The archery range: grass, the shooting line, the butt at x 4952.
void AddArcheryRange(Kit& kit) {
    KitPack& p = kit.Pack("earco.dat");
    p.Add("parapeto.bmp", TargetPicture());
    p.Add("paja.bmp", TexturePlain(0xD8C070, 0xB09040));
    MapBuilder m;
    const int grass = m.Material("cesped.bmp"), straw = m.Material("paja.bmp"), face = m.Material("parapeto.bmp"),
              line = m.Material("muro.bmp");
    Floor(m, grass, 7000, 800);
    Box(m, line, {-1960, 0, 200}, {-1940, 1, 800});
    // The straw starts 2 units behind the face, so the picture is never in the same plane. It
    // extends 90 to each side, well beyond the face's 57.
    Box(m, straw, {kButtX + 2, 0, kButtZ - 90}, {kButtX + 60, kButtY + 90, kButtZ + 90});
    const float r = 57.0f;  // rings of the face: 5.7 units each
    m.Quad(face, {kButtX, kButtY - r, kButtZ + r}, {kButtX, kButtY - r, kButtZ - r}, {kButtX, kButtY + r, kButtZ - r},
           {kButtX, kButtY + r, kButtZ + r}, {-1, 0, 0}, {0, 1, 1, 1, 1, 0, 0, 0});
    SetMaps(kit, "earco", m, 7000, 1.0f);
}

// A stand of `top` height under a shooter.
void Stand(MapBuilder& m, int material, float x, float z) {
    // The stand is 300 by 300, centred on x and z.
    Box(m, material, {x - 150, 0, z - 150}, {x + 150, kStandTop, z + 150});
}

void AddClayRange(Kit& kit) {
    kit.Pack("eplato.dat").Add("tarima.bmp", TexturePlain(0x9A8A70, 0x706450));
    MapBuilder m;
    const int grass = m.Material("cesped.bmp"), stand = m.Material("tarima.bmp"), wall = m.Material("muro.bmp");
    Floor(m, grass, 7000, 800);
    Stand(m, stand, -4480, -996);
    // The two houses mirror each other about z = -1000, with centres at 160 and -2160, so the
    // shooter's stand at z -996 lies almost midway between them.
    Box(m, wall, {-3150, 0, 60}, {-2850, 120, 260});     // the near trap house
    Box(m, wall, {-3150, 0, -2260}, {-2850, 120, -2060});  // the far one
    SetMaps(kit, "eplato", m, 7000, 1.0f);
}

void AddPistolRange(Kit& kit) {
    kit.Pack("epreci.dat").Add("tarima.bmp", TexturePlain(0x9A8A70, 0x706450));
    MapBuilder m;
    const int floor = m.Material("suelo.bmp"), stand = m.Material("tarima.bmp"), wall = m.Material("muro.bmp");
    Floor(m, floor, 6000, 400);
    Stand(m, stand, -1969.534f, -999.625f);
    // The wall stands 400 beyond the target and is centred on z = -1000, in line with the
    // shooter's stand.
    Box(m, wall, {kPistolTargetX + 400, 0, -2500}, {kPistolTargetX + 500, 900, 500});
    SetMaps(kit, "epreci", m, 6000, 1.0f);
}

// --- sounds ----------------------------------------------------------------------------

Wave Silent(double seconds) {
    Wave w;
    w.Resize(seconds);
    return w;
}

Wave Murmur(double seconds, uint32_t seed) {
    Wave w = Silent(seconds);
    for (int i = 0; i < 30; ++i)
        w.Mix(Note(Voice::kNoise, 0, 0.5, 0.08f, seed * 97 + i), seconds * ((seed * 31 + i * 47) % 100) / 110.0);
    return w;
}

Wave Effort(uint32_t seed) {
    // The seed also sets the pitch: 1 sweeps from 155 to 120, 3 from 185 to 140, so the three
    // grunts are told apart by ear.
    Wave w = Sweep(Voice::kSaw, 140 + 15.0 * seed, 110 + 10.0 * seed, 0.5, 0.35f, seed);
    w.Mix(Note(Voice::kNoise, 0, 0.3, 0.1f, seed), 0.05);
    return w;
}

Wave Crash() {
    Wave w = Note(Voice::kNoise, 0, 0.5, 0.6f, 31);
    // A falling low tone gives the thud its weight, and the bell, 0.02 s later, adds the ring of
    // metal that outlasts the noise.
    w.Mix(Sweep(Voice::kSine, 90, 35, 0.45, 0.7f), 0.0);
    w.Mix(Note(Voice::kBell, 220, 0.6, 0.2f), 0.02);
    return w;
}

Wave Shot(uint32_t seed, double length) {
    Wave w = Note(Voice::kNoise, 0, length, 0.8f, seed);
    w.Mix(Sweep(Voice::kSine, 180, 45, length, 0.5f), 0.0);
    return w;
}

void AddSounds(Kit& kit) {
    const std::pair<const char*, Wave> files[] = {
        {"choque.wav", Crash()},
        {"publico1.wav", Murmur(3.0, 3)},
        {"publico2.wav", Murmur(3.0, 5)},
        {"esfuer1.wav", Effort(1)},
        {"esfuer2.wav", Effort(2)},
        {"esfuer3.wav", Effort(3)},
        {"arco.wav", Sweep(Voice::kPluck, 300, 180, 0.3, 0.5f)},
        {"flecha.wav", Sweep(Voice::kNoise, 0, 0, 0.12, 0.6f, 17)},
        {"plato1.wav", Note(Voice::kNoise, 0, 0.25, 0.7f, 23)},
        {"tiro.wav", Shot(41, 0.3)},
        {"recarga.wav", Note(Voice::kSquare, 1800, 0.06, 0.3f)},
    };
    for (const auto& [name, wave] : files) kit.File(std::string("sonidos\\varios\\") + name, WavBytes(wave));
}

}  // namespace

// --- the moves ---------------------------------------------------------------------------

Pose LiftPose(int f) {
    float v[8];
    Interpolate(LiftKeys(), f, v);
    Pose p;
    // Sets the legs and the pelvis height together; the slots are read in the order given above
    // LiftKeys.
    Crouch(p, v[0], v[1]);
    p.angles[kTorso].x = v[2];
    p.angles[kHead].x = v[6];
    for (int arm : {kArmR, kArmL}) p.angles[arm].x = v[3];
    for (int fore : {kForearmR, kForearmL}) p.angles[fore].x = v[4];
    p.angles[kArmR].z = v[5];
    // The left arm takes the opposite sign, because the same z turn would swing both arms to one
    // side.
    p.angles[kArmL].z = -v[5];
    return p;
}

// The bar lies still before frame 80, is carried at the midpoint of the two grips up to 317, falls
// until 330 and then lies where it began. It repeats LiftPose for the frame, so any change to the
// lifter's arms or legs moves the bar too.
V3 LiftBar(int f) {
    const V3 floor = FloorBar();
    if (f < 80) return floor;
    if (f <= 317) {
        const Pose p = LiftPose(f);
        return (Grip(p, kHandR) + Grip(p, kHandL)) * 0.5f;
    }
    const Pose top = LiftPose(317);
    const V3 from = (Grip(top, kHandR) + Grip(top, kHandL)) * 0.5f;
    if (f >= 330) return floor;
    const float t = static_cast<float>(f - 317) / 13.0f;
    // Squaring t for the height alone makes the drop speed up like a fall, while x and z move
    // evenly. At frame 324, t is 7/13: the bar has gone 54 percent of the way across but only 29
    // percent of the way down.
    return {Lerp(from.x, floor.x, t), Lerp(from.y, floor.y, t * t), Lerp(from.z, floor.z, t)};
}

Pose ArcherPose(int f) {
    float v[8];
    Interpolate(ArcherKeys(), f, v);
    const float raise = v[0], draw = v[1], release = v[2], lower = v[3];
    Pose p;
    p.angles[kBase].y = kArcherTurn;
    p.angles[kNeck].y = 1.2f * raise * (1 - lower);
    // The bow arm out to the left, lowered again at the end.
    p.angles[kArmL].z = -1.5708f * raise * (1 - lower) - 0.1f;
    // The string hand: up to the bow, then drawn back to the chin.
    const float up = raise * (1 - lower);
    // Raised, the arm stands at 1.5 and opens to 1.125 after the release. Every part of the draw
    // is scaled by up, so lowering brings the arm back to its rest angle whatever draw and release
    // still hold.
    p.angles[kArmR].z = (0.15f + 1.35f * up) * (1 - 0.25f * release);
    p.angles[kArmR].y = 0.4f * up;
    // The elbow folds to 1.4 + 1.3 = 2.7 at full draw and springs back to 0.4 of that, 1.08, on
    // release.
    p.angles[kForearmR].x = up * (1.4f + 1.3f * draw) * (1 - 0.6f * release);
    // A slow breathing sway of 0.3 units that repeats every 40 frames.
    p.lift = 0.3f * std::sin(2 * kPi * f / 40.0f);
    return p;
}

Pose PistolPose(int f) {
    Pose p;
    // A single bump made of two eased ramps: the first climbs until frame 16, the second falls
    // from there to 32, and each is clamped to 1 during the other's half. Frame 8 gives 0.5. Both
    // forearms bend with it for the loading.
    const float load = f < 32 ? Smooth(f / 16.0f) * Smooth((32 - f) / 16.0f) : 0.0f;
    p.angles[kForearmR].x = 1.2f * load;
    p.angles[kForearmL].x = 1.3f * load;
    p.angles[kArmL].z = -0.1f;
    p.angles[kArmL].x = 0.1f;
    float arm = 0.1f;
    // The three spans meet without a jump: the raise arrives at 1.5708 at frame 136, the recoil is
    // a half sine that starts and ends there with its peak at 146, and the lowering begins there
    // at 156 and is back at 0.1 after 40 frames.
    if (f >= 40 && f < 136) arm = Lerp(0.1f, 1.5708f, Smooth((f - 40) / 96.0f));
    if (f >= 136 && f < 156) arm = 1.5708f + 0.35f * std::sin(kPi * (f - 136) / 20.0f);
    if (f >= 156) arm = Lerp(1.5708f, 0.1f, Smooth((f - 156) / 40.0f));
    p.angles[kArmR].x = arm;
    p.angles[kHandR].x = arm > 1.0f ? -0.2f : 0.0f;
    p.angles[kNeck].x = -0.05f;
    return p;
}

Pose ShotgunPose(int f) {
    Pose p;
    p.angles[kBase].y = -0.7853982f;
    // The gun comes up over 180 frames and stays up, because Smooth clamps later ones to 1.
    float up = Smooth(f / 180.0f);
    float kick = 0.0f;
    if (f > 180) kick = f <= 190 ? std::sin(kPi * (f - 180) / 20.0f) : 0.0f;
    p.angles[kArmR].x = 0.3f + 1.15f * up + 0.25f * kick;
    p.angles[kArmR].z = 0.2f + 0.2f * up;
    p.angles[kForearmR].x = 0.9f * up;
    // The left arm gets the same share of the kick as the right, so both hands move with the gun.
    p.angles[kArmL].x = 0.3f + 1.25f * up + 0.25f * kick;
    p.angles[kArmL].z = -0.1f;
    p.angles[kHandR].x = -0.6f * up;
    p.angles[kTorso].x = 0.08f * kick;
    p.angles[kThighL].x = 0.15f;
    p.angles[kCalfL].x = -0.1f;
    return p;
}

void BuildTargets(Kit& kit) {
    AddWeightlifting(kit);
    AddArchery(kit);
    AddClay(kit);
    AddPrecision(kit);
    // The venues write to packs of their own, apart from those of the events, but all four add
    // their maps to the same archive under different folders.
    AddLiftingHall(kit);
    AddArcheryRange(kit);
    AddClayRange(kit);
    AddPistolRange(kit);
    AddSounds(kit);
}

}  // namespace datakit
