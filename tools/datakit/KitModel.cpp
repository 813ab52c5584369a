/*
 * Builds 3D models, skeletal animations and paths as file bytes. Mesh collects vertices and faces
 * from simple solids, and Face3 settles the winding of every triangle, so the shapes need only say
 * which way is out. StaticModel and HumanModel turn meshes into objects; the body hangs on
 * kBoneDefs, whose order is shared by the models, the animation keys and the joint queries.
 * PoseKeys turns a pose function into keys frame by frame, and JointRotation and JointPosition
 * follow the same chain of parents to tell where a joint ends up.
 */
#include "tools/datakit/KitModel.h"

#include <algorithm>
#include <cmath>

namespace datakit {

constexpr float kPi = 3.14159265358979f;

V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
static float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A vector too short to have a direction comes back as straight up, so callers never divide by
// zero and always get unit length.
V3 Normalised(V3 a) {
    const float l = std::sqrt(Dot(a, a));
    return l > 1e-9f ? a * (1.0f / l) : V3{0, 1, 0};
}

// The matrices are stored row by row and act on column vectors. A quarter turn here takes +y to
// +z; Y takes +z to +x, and Z takes +x to +y.
Rot Rot::X(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {{1, 0, 0, 0, c, -s, 0, s, c}};
}
Rot Rot::Y(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {{c, 0, s, 0, 1, 0, -s, 0, c}};
}
Rot Rot::Z(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {{c, -s, 0, s, c, 0, 0, 0, 1}};
}
// In a product the right-hand rotation acts first: (A * B).Apply(v) equals A.Apply(B.Apply(v)).
// Swapping the factors changes the result.
Rot Rot::operator*(const Rot& o) const {
    Rot r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i * 3 + j] = m[i * 3] * o.m[j] + m[i * 3 + 1] * o.m[3 + j] + m[i * 3 + 2] * o.m[6 + j];
    return r;
}
V3 Rot::Apply(V3 v) const {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

// `r` must be a pure rotation. The branches pick a component that is large enough to divide by,
// since s is four times that component. The identity has trace 3, so s is 4 and w is 1. A half
// turn about x has trace -1 and takes the second branch, where s is again 4, x is 1 and w is 0.
std::array<float, 4> KeyQuat(const Rot& r) {
    // Quaternion of r (x, y, z, w), then its conjugate: the engine poses with
    // the transpose of the stored quaternion's matrix.
    const float* m = r.m;
    float x, y, z, w;
    const float t = m[0] + m[4] + m[8];
    if (t > 0) {
        const float s = std::sqrt(t + 1.0f) * 2;
        w = 0.25f * s;
        x = (m[7] - m[5]) / s;
        y = (m[2] - m[6]) / s;
        z = (m[3] - m[1]) / s;
    } else if (m[0] > m[4] && m[0] > m[8]) {
        const float s = std::sqrt(1.0f + m[0] - m[4] - m[8]) * 2;
        w = (m[7] - m[5]) / s;
        x = 0.25f * s;
        y = (m[1] + m[3]) / s;
        z = (m[2] + m[6]) / s;
    } else if (m[4] > m[8]) {
        const float s = std::sqrt(1.0f + m[4] - m[0] - m[8]) * 2;
        w = (m[2] - m[6]) / s;
        x = (m[1] + m[3]) / s;
        y = 0.25f * s;
        z = (m[5] + m[7]) / s;
    } else {
        const float s = std::sqrt(1.0f + m[8] - m[0] - m[4]) * 2;
        w = (m[3] - m[1]) / s;
        x = (m[2] + m[6]) / s;
        y = (m[5] + m[7]) / s;
        z = 0.25f * s;
    }
    return {-x, -y, -z, w};
}

// --- meshes --------------------------------------------------------------

namespace {

fixtures::O3DVertex Vertex(V3 p, V3 n, float u, float v) {
    fixtures::O3DVertex out;
    out.x = p.x;
    out.y = p.y;
    out.z = p.z;
    // Stored as (x, z, y): the reader swaps the last two.
    out.a = n.x;
    out.b = n.z;
    out.c = n.y;
    out.u = u;
    out.v = v;
    return out;
}

V3 Pos(const fixtures::O3DVertex& v) { return {v.x, v.y, v.z}; }

// Appends a face a-b-c wound clockwise as seen from the side `outward` points to.
void Face3(Mesh& m, int a, int b, int c, int material, V3 outward) {
    // Callers may pass the corners in either order. For (0,0,0), (1,0,0), (0,1,0) with `outward`
    // (0,0,1) the cross product is (0,0,1), its dot product is 1, and b and c change places. A dot
    // product of 0 keeps the order given, so `outward` must not lie in the plane of the face.
    const V3 n = Cross(Pos(m.vertices[b]) - Pos(m.vertices[a]), Pos(m.vertices[c]) - Pos(m.vertices[a]));
    fixtures::O3DFace f;
    f.material = material;
    if (Dot(n, outward) > 0) {
        f.a = a;
        f.b = c;
        f.c = b;
    } else {
        f.a = a;
        f.b = b;
        f.c = c;
    }
    m.faces.push_back(f);
}

// Faces refer to vertices by this returned index, which stays valid when the vector grows and
// moves.
int Add(Mesh& m, V3 p, V3 n, float u, float v) {
    m.vertices.push_back(Vertex(p, n, u, v));
    return static_cast<int>(m.vertices.size()) - 1;
}

}  // namespace

// The corners must follow each other round the edge, because the two triangles share the diagonal
// a-c. `uv` is {u0, v0, u1, v1}: a and b take v1, c and d take v0, so a picture whose v grows
// downward stands upright when a-b is the lower edge.
void Mesh::Quad(V3 a, V3 b, V3 c, V3 d, std::array<float, 4> uv, int material, V3 normal) {
    const int i0 = Add(*this, a, normal, uv[0], uv[3]);
    const int i1 = Add(*this, b, normal, uv[2], uv[3]);
    const int i2 = Add(*this, c, normal, uv[2], uv[1]);
    const int i3 = Add(*this, d, normal, uv[0], uv[1]);
    Face3(*this, i0, i1, i2, material, normal);
    Face3(*this, i0, i2, i3, material, normal);
}

// Here `uv` is three (u, v) pairs, one for each corner in turn, not a rectangle as in Quad.
void Mesh::Tri(V3 a, V3 b, V3 c, std::array<float, 6> uv, int material, V3 normal) {
    const int i0 = Add(*this, a, normal, uv[0], uv[1]);
    const int i1 = Add(*this, b, normal, uv[2], uv[3]);
    const int i2 = Add(*this, c, normal, uv[4], uv[5]);
    Face3(*this, i0, i1, i2, material, normal);
}

// `lo` has to be the smaller corner on each axis, as the normals are fixed. Corners 0-3 go round
// the lo.z side and 4-7 round the hi.z side in the same order. Each side adds four vertices of its
// own, 24 in all, so edges stay sharp and every side shows the whole `uv` rectangle.
void Mesh::Box(V3 lo, V3 hi, std::array<float, 4> uv, int material) {
    const V3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                     {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // The four walls name their two lower corners first, which keeps the picture upright on them.
    Quad(p[0], p[1], p[2], p[3], uv, material, {0, 0, -1});
    Quad(p[5], p[4], p[7], p[6], uv, material, {0, 0, 1});
    Quad(p[4], p[0], p[3], p[7], uv, material, {-1, 0, 0});
    Quad(p[1], p[5], p[6], p[2], uv, material, {1, 0, 0});
    Quad(p[3], p[2], p[6], p[7], uv, material, {0, 1, 0});
    Quad(p[4], p[5], p[1], p[0], uv, material, {0, -1, 0});
}

// Makes an elliptical, tapering tube: r0x and r0z are the radii at `from`, r1x and r1z those at
// `to`, measured along `side` and `depth`.
void Mesh::Tube(V3 from, V3 to, float r0x, float r0z, float r1x, float r1z, int sides, std::array<float, 4> uv,
                int material) {
    const V3 axis = Normalised(to - from);
    // Close to the vertical the cross product with the up vector shrinks toward zero and gives no
    // steady direction. Fixed x and z axes serve there, which also makes the x and z radii of the
    // body's upright limbs mean just that.
    V3 side = std::fabs(axis.y) > 0.9f ? V3{1, 0, 0} : Normalised(Cross({0, 1, 0}, axis));
    V3 depth = Normalised(Cross(axis, side));
    if (std::fabs(axis.y) > 0.9f) depth = {0, 0, 1};
    const int base = static_cast<int>(vertices.size());
    // One column more than `sides`: the last repeats the first position with u at its far end.
    // Sharing the first column instead would squeeze the whole texture backwards into the last
    // strip.
    for (int i = 0; i <= sides; ++i) {
        const float a = 2 * kPi * i / sides;
        const float c = std::cos(a), s = std::sin(a);
        // The normal of an ellipse divides each component by its radius, and the floor of 0.1
        // avoids dividing by zero. Both rings use the normal found from the start radii.
        const V3 n = Normalised(side * (c / std::max(0.1f, r0x)) + depth * (s / std::max(0.1f, r0z)));
        const float u = uv[0] + (uv[2] - uv[0]) * i / sides;
        Add(*this, from + side * (c * r0x) + depth * (s * r0z), n, u, uv[1]);
        Add(*this, to + side * (c * r1x) + depth * (s * r1z), n, u, uv[3]);
    }
    for (int i = 0; i < sides; ++i) {
        // Vertices alternate between the two rings: a is on the `from` ring and a + 1 on the `to`
        // ring, with the next column two further on. For i 1 the strip uses base + 2 to base + 5.
        const int a = base + 2 * i, b = a + 2;
        const V3 mid = (Pos(vertices[a]) + Pos(vertices[b + 1])) * 0.5f;
        // Points from the tube's middle to the middle of the strip, which tells Face3 the outer
        // side.
        const V3 out = mid - (from + to) * 0.5f;
        Face3(*this, a, b, b + 1, material, out);
        Face3(*this, a, b + 1, a + 1, material, out);
    }
    // Caps.
    for (int end = 0; end < 2; ++end) {
        const V3 centre = end ? to : from;
        const float rx = end ? r1x : r0x, rz = end ? r1z : r0z;
        const V3 out = end ? axis : axis * -1.0f;
        // The caps add their own vertices because their normals lie along the axis, not across it
        // as on the wall.
        const int c = Add(*this, centre, out, (uv[0] + uv[2]) / 2, end ? uv[3] : uv[1]);
        const int first = static_cast<int>(vertices.size());
        for (int i = 0; i < sides; ++i) {
            const float a = 2 * kPi * i / sides;
            Add(*this, centre + side * (std::cos(a) * rx) + depth * (std::sin(a) * rz), out,
                uv[0] + (uv[2] - uv[0]) * i / sides, end ? uv[3] : uv[1]);
        }
        // This ring has no repeated last vertex, so the remainder leads the last triangle back to
        // the first: with 5 sides, i 4 joins 4 and 0.
        for (int i = 0; i < sides; ++i) Face3(*this, c, first + i, first + (i + 1) % sides, material, out);
    }
}

void Mesh::Sphere(V3 centre, float rx, float ry, float rz, int rings, int sides, std::array<float, 4> uv,
                  int material, bool inward) {
    const int base = static_cast<int>(vertices.size());
    // Rows run from the top pole to the bottom one, and each has sides + 1 vertices so that the
    // texture closes as on the tube. Row r, column i is therefore at base + r * (sides + 1) + i.
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * r / rings;  // 0 at the top
        for (int i = 0; i <= sides; ++i) {
            const float a = 2 * kPi * i / sides;
            const V3 d = {std::sin(phi) * std::cos(a), std::cos(phi), std::sin(phi) * std::sin(a)};
            // Dividing by the radii once more gives the true normal of an ellipsoid, so none of
            // them may be 0.
            const V3 n = Normalised({d.x / rx, d.y / ry, d.z / rz});
            Add(*this, centre + V3{d.x * rx, d.y * ry, d.z * rz}, inward ? n * -1.0f : n,
                uv[0] + (uv[2] - uv[0]) * i / sides, uv[1] + (uv[3] - uv[1]) * r / rings);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int i = 0; i < sides; ++i) {
            const int a = base + r * (sides + 1) + i, b = a + sides + 1;
            const V3 out = (Pos(vertices[a]) + Pos(vertices[b + 1])) * 0.5f - centre;
            // With `inward` the faces turn toward the centre as their normals do, for a shape seen
            // from inside.
            const V3 o = inward ? out * -1.0f : out;
            // At a pole the whole row is a single point, so one triangle of each cell there has no
            // area and is left out. 4 rings and 4 sides give 24 faces, not 32.
            if (r > 0) Face3(*this, a, a + 1, b + 1, material, o);
            if (r < rings - 1) Face3(*this, a, b + 1, b, material, o);
        }
}

// Each part keeps its mesh in its own coordinates and is placed by a single key at frame 0.
// Materials follow the order of `textures`, so a face's material number is an index into that
// list.
Bytes StaticModel(const std::vector<StaticPart>& parts, const std::vector<std::string>& textures) {
    fixtures::O3DModel model;
    for (const StaticPart& p : parts) {
        fixtures::O3DObject o;
        o.name = p.name;
        o.vertices = p.mesh.vertices;
        o.faces = p.mesh.faces;
        o.keys.push_back(fixtures::MakeKey(0, p.at.x, p.at.y, p.at.z));
        model.objects.push_back(std::move(o));
    }
    for (const std::string& t : textures) {
        fixtures::O3DMaterial m;
        m.texture = t;
        model.materials.push_back(m);
    }
    return fixtures::WriteO3D(model);
}

// --- the humanoid ---------------------------------------------------------

namespace {

// The values index kRegion below, so both must keep the same order.
enum Region {
    kRegionHead, kRegionTorso, kRegionPelvis, kRegionUpperArm, kRegionSkin, kRegionThigh, kRegionCalf, kRegionFoot
};
const std::array<float, 4> kRegion[8] = {
    {0.00f, 0.00f, 0.25f, 0.25f},  // head: hair on top, face below
    {0.25f, 0.00f, 0.75f, 0.50f},  // torso: the country's shirt
    {0.00f, 0.25f, 0.25f, 0.50f},  // pelvis: shorts
    {0.75f, 0.00f, 1.00f, 0.25f},  // upper arm: sleeve
    {0.75f, 0.25f, 1.00f, 0.50f},  // bare skin (neck, forearm, hand)
    {0.00f, 0.50f, 0.25f, 1.00f},  // thigh: shorts, then skin
    {0.25f, 0.50f, 0.50f, 1.00f},  // calf: skin, sock at the bottom
    {0.50f, 0.50f, 0.75f, 1.00f},  // foot: shoe
};

struct BoneDef {
    const char* name;
    int parent;
    V3 offset;  // joint position relative to the parent's joint, at rest
};
// A parent has to stand before its children, as PoseKeys works out the rotations in one pass down
// the table. Bones are addressed by position, so the order is shared by poses and models. At rest
// the offsets add up to the joint's place: the ankle TALOND is at 90 - 8 - 40 - 38 = 4, the hand
// MANOD at 90 + 8 + 37 - 28 - 25 = 82.
const BoneDef kBoneDefs[kBones] = {
    {"BASE", -1, {0, 90, 0}},         {"TORSO", 0, {0, 8, 0}},         {"CUELLO", 1, {0, 40, 0}},
    {"CABEZA", 2, {0, 7, 0}},         {"BRAZOD", 1, {19, 37, 0}},      {"ANTEBRAZOD", 4, {0, -28, 0}},
    {"MANOD", 5, {0, -25, 0}},        {"DEDOD3A", 6, {0, -14, -1}},    {"BRAZOI", 1, {-19, 37, 0}},
    {"ANTEBRAZOI", 8, {0, -28, 0}},   {"MANOI", 9, {0, -25, 0}},       {"DEDOI3A", 10, {0, -14, -1}},
    {"MUSLOD", 0, {8.5f, -8, 0}},     {"PANTORRILLAD", 12, {0, -40, 0}}, {"TALOND", 13, {0, -38, 0}},
    {"MUSLOI", 0, {-8.5f, -8, 0}},    {"PANTORRILLAI", 15, {0, -40, 0}}, {"TALONI", 16, {0, -38, 0}},
};

V3 Scaled(V3 v, const BodyBuild& b) { return v * b.height; }

}  // namespace

namespace {

// The keys of every bone for `frames` poses (object i is bone i).
void PoseKeys(std::vector<fixtures::O3DObject>& objects, int frames, const std::function<Pose(int)>& poseOf,
              float pelvisHeight) {
    // Drops keys set earlier, such as HumanModel's rest key, so that frame 0 isn't keyed twice.
    // `objects` must hold kBones entries in table order.
    for (auto& o : objects) o.keys.clear();
    for (int f = 0; f < frames; ++f) {
        const Pose p = poseOf(f);
        Rot global[kBones];
        for (int i = 0; i < kBones; ++i) {
            const V3 a = p.angles[i];
            // Z turns first, then X, then Y. JointRotation uses the same order and has to change
            // with it.
            const Rot local = Rot::Y(a.y) * Rot::X(a.x) * Rot::Z(a.z);
            global[i] = kBoneDefs[i].parent < 0 ? local : global[kBoneDefs[i].parent] * local;
            // The rotation stored is the one accumulated from the root, while the position stays
            // an offset from the parent's joint. Only the root takes the pose's step and lift.
            const std::array<float, 4> q = KeyQuat(global[i]);
            V3 t = kBoneDefs[i].offset;
            if (i == 0) t = {p.step.x, pelvisHeight + p.lift, p.step.z};
            objects[i].keys.push_back(fixtures::MakeKey(f, t.x, t.y, t.z, q[0], q[1], q[2], q[3]));
        }
    }
}

}  // namespace

const std::vector<std::string>& BoneNames() {
    // Built once, on the first call, so the returned reference stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const BoneDef& b : kBoneDefs) n.push_back(b.name);
        return n;
    }();
    return names;
}

Bytes HumanModel(const BodyBuild& b, Lod lod, const std::string& skinMaterial) {
    return HumanModel(b, lod, skinMaterial, nullptr, "");
}

Bytes HumanModel(const BodyBuild& b, Lod lod, const std::string& skinMaterial,
                 const std::function<void(int bone, Mesh& mesh)>& extra, const std::string& extraMaterial, int frames,
                 const std::function<Pose(int frame)>& poseOf) {
    // The level of detail only changes how many sides the round parts have: 10, 7, 5 or 4.
    const int sides = lod == Lod::kHigh ? 10 : lod == Lod::kMedium ? 7 : lod == Lod::kLow ? 5 : 4;
    // `h` stretches the lengths and `g` the thickness, so a build can be tall without being broad.
    const float h = b.height, g = b.girth * (b.woman ? 0.9f : 1.0f);
    fixtures::O3DModel model;
    for (int i = 0; i < kBones; ++i) {
        const BoneDef& d = kBoneDefs[i];
        Mesh m;
        const std::string n = d.name;
        // A bone's mesh starts at its own joint, the origin, so it turns about that point. A
        // negative length hangs down from it, as in the arms and legs.
        auto tube = [&](float len, float r0x, float r0z, float r1x, float r1z, Region region) {
            m.Tube({0, 0, 0}, {0, len * h, 0}, r0x * g, r0z * g, r1x * g, r1z * g, sides, kRegion[region]);
        };
        if (n == "BASE") {
            // The pelvis reaches 8 to either side of its joint, so its top meets the torso's
            // joint, which lies 8 above.
            m.Tube({0, -8 * h, 0}, {0, 8 * h, 0}, (b.woman ? 15 : 13.5f) * g, 9 * g, 13 * g, 8.5f * g, sides,
                   kRegion[kRegionPelvis]);
        } else if (n == "TORSO") {
            tube(40, 13.5f, 8.5f, b.woman ? 16.5f : 18.5f, 9.5f, kRegionTorso);
            // The bib on the chest: a quad just in front, material 1.
            const float z = -9.6f * g - 0.6f;
            // The torso is at most 9.5 * g deep, so the quad stands clear of the shirt and isn't
            // hidden in it: with g 1 it lies at z -10.2. The body faces -z.
            m.Quad({-7 * g, 14 * h, z}, {7 * g, 14 * h, z}, {7 * g, 28 * h, z}, {-7 * g, 28 * h, z}, {0, 0, 1, 1}, 1,
                   {0, 0, -1});
        } else if (n == "CUELLO") {
            tube(7, 5, 5, 4.5f, 4.5f, kRegionSkin);
        } else if (n == "CABEZA") {
            const float s = b.head;
            // The ring count follows the sides: 10 give 7 rings, 7 give 5, 5 give 4, and the
            // lowest level is set to 4.
            m.Sphere({0, 12 * h * s, -1}, 9 * s, 12.5f * s, 10.5f * s, lod == Lod::kLowest ? 4 : sides / 2 + 2, sides,
                     kRegion[kRegionHead]);
        } else if (n.rfind("BRAZO", 0) == 0) {
            // Searching from position 0 matches only the start of the name. ANTEBRAZOD also
            // contains BRAZO, and a plain search would give the forearms this upper arm.
            tube(-28, 5, 5, 4.3f, 4.3f, kRegionUpperArm);
        } else if (n.rfind("ANTEBRAZO", 0) == 0) {
            tube(-25, 4.2f, 4.2f, 3.3f, 3.3f, kRegionSkin);
        } else if (n.rfind("MANO", 0) == 0) {
            tube(-14, 3.6f, 1.9f, 3.0f, 1.6f, kRegionSkin);
        } else if (n.rfind("DEDO", 0) == 0) {
            tube(-4, 1, 1, 0.8f, 0.8f, kRegionSkin);
        } else if (n.rfind("MUSLO", 0) == 0) {
            tube(-40, 7.5f, 7.5f, 5.3f, 5.3f, kRegionThigh);
        } else if (n.rfind("PANTORRILLA", 0) == 0) {
            tube(-38, 5.5f, 5.5f, 3.4f, 3.4f, kRegionCalf);
        } else {  // the feet
            // The sole is 4 * h below an ankle that rests at 4 * h, so it stands at height 0. The
            // box reaches 19 forward, toward -z, and 5 back.
            m.Box({-4.5f * g, -4 * h, -19 * h}, {4.5f * g, 1 * h, 5 * h}, kRegion[kRegionFoot]);
        }
        // Called for every bone after its own shape is built, so a carried object can be added to
        // the mesh of the bone that moves it.
        if (extra) extra(i, m);
        fixtures::O3DObject o;
        o.name = d.name;
        o.vertices = m.vertices;
        o.faces = m.faces;
        const V3 at = Scaled(d.offset, b);
        // This rest key holds only when there is no `poseOf`; PoseKeys replaces it otherwise.
        o.keys.push_back(fixtures::MakeKey(0, at.x, at.y, at.z));
        model.objects.push_back(std::move(o));
        model.parents.push_back(d.parent);
    }
    if (poseOf) {
        model.frameCount = frames;
        PoseKeys(model.objects, frames, poseOf, 90.0f);
    }
    fixtures::O3DMaterial skin, bib;
    skin.texture = skinMaterial;
    bib.texture = "dorsal.bmp";
    // The order sets the material numbers: the bib's quad uses 1, and the material for `extra`,
    // when there is one, becomes number 2.
    model.materials = {skin, bib};
    if (extra) {
        fixtures::O3DMaterial carried;
        carried.texture = extraMaterial;
        model.materials.push_back(carried);
    }
    return fixtures::WriteO3D(model);
}

// Multiplies the local turns from the root down to `bone`, giving the rotation PoseKeys arrives at
// for the same pose. A bone number out of range yields a default Rot.
Rot JointRotation(const Pose& pose, int bone) {
    if (bone < 0 || bone >= kBones) return Rot{};
    const V3 a = pose.angles[bone];
    const Rot local = Rot::Y(a.y) * Rot::X(a.x) * Rot::Z(a.z);
    const int parent = kBoneDefs[bone].parent;
    return parent < 0 ? local : JointRotation(pose, parent) * local;
}

// Adds the offsets up the chain, each turned by its parent, so a joint's own rotation doesn't move
// it. `height` scales the offsets but not pelvisHeight. With all angles, step and lift at 0,
// pelvisHeight 90 and height 1, MUSLOD is at (8.5, 82, 0).
V3 JointPosition(const Pose& pose, int bone, float pelvisHeight, float height) {
    if (bone < 0 || bone >= kBones) return {};
    const int parent = kBoneDefs[bone].parent;
    if (parent < 0) return {pose.step.x, pelvisHeight + pose.lift, pose.step.z};
    return JointPosition(pose, parent, pelvisHeight, height) +
           JointRotation(pose, parent).Apply(kBoneDefs[bone].offset * height);
}


// The objects carry no mesh, only names, parents and keys, in the same order as HumanModel's, so
// the motion fits its bones one for one.
Bytes Animation(int frames, const std::function<Pose(int)>& poseOf, float pelvisHeight) {
    fixtures::O3DModel model;
    model.frameCount = frames;
    for (int i = 0; i < kBones; ++i) {
        fixtures::O3DObject o;
        o.name = kBoneDefs[i].name;
        model.objects.push_back(std::move(o));
        model.parents.push_back(kBoneDefs[i].parent);
    }
    PoseKeys(model.objects, frames, poseOf, pelvisHeight);
    return fixtures::WriteO3D(model);
}

// The points keep the order in which they were given.
Bytes PathFile(const std::vector<V3>& points) {
    std::vector<std::array<float, 3>> p;
    for (const V3& v : points) p.push_back({v.x, v.y, v.z});
    return fixtures::WriteO3DPath(p);
}

}  // namespace datakit
