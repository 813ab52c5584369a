#pragma once
// 3D pieces for the kit: meshes written as O3D models, the procedural
// humanoid (named sub-objects in a parent hierarchy, four levels of detail)
// and its animations as key tracks, one-object point paths.
//
// World units are centimetres, y up; a figure faces -z at heading 0. Views
// mirror z, so faces are wound clockwise seen from outside.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tools/datakit/Kit.h"
#include "tools/fixtures/O3DWriter.h"

namespace datakit {

struct V3 {
    float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b);
V3 operator-(V3 a, V3 b);
V3 operator*(V3 a, float k);
V3 Cross(V3 a, V3 b);
V3 Normalised(V3 a);

// A 3 x 3 rotation (row-major) with the helpers the animations need.
struct Rot {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    static Rot X(float a);
    static Rot Y(float a);
    static Rot Z(float a);
    Rot operator*(const Rot& o) const;
    V3 Apply(V3 v) const;
};
// The key quaternion that makes the engine pose an object with rotation r
// (it uses the conjugate of the stored quaternion).
std::array<float, 4> KeyQuat(const Rot& r);

// One object's mesh being built: vertices in the object's own space.
struct Mesh {
    std::vector<fixtures::O3DVertex> vertices;
    std::vector<fixtures::O3DFace> faces;
    // A quad a-b-c-d (counter-clockwise seen from outside in a right-handed
    // view); written with the winding the engine's mirrored view needs.
    void Quad(V3 a, V3 b, V3 c, V3 d, std::array<float, 4> uv, int material, V3 normal);
    void Tri(V3 a, V3 b, V3 c, std::array<float, 6> uv, int material, V3 normal);
    // An axis-aligned box, UVs over `uv` (u0, v0, u1, v1) on every side.
    void Box(V3 min, V3 max, std::array<float, 4> uv, int material = 0);
    // A tapered tube from `from` to `to` (radii rx, rz at each end), `sides`
    // facets, capped; smooth normals; UVs wrap around over `uv`.
    void Tube(V3 from, V3 to, float r0x, float r0z, float r1x, float r1z, int sides, std::array<float, 4> uv,
              int material = 0);
    // Half a sphere's worth of rings on a tube end (heads, domes).
    void Sphere(V3 centre, float rx, float ry, float rz, int rings, int sides, std::array<float, 4> uv,
                int material = 0, bool inward = false);
};

// A one-frame static model of named meshes (props, domes, podiums).
struct StaticPart {
    std::string name;
    Mesh mesh;
    V3 at;
};
Bytes StaticModel(const std::vector<StaticPart>& parts, const std::vector<std::string>& textures);

// --- the humanoid -------------------------------------------------------

struct BodyBuild {
    float height = 1.0f;  // overall scale
    float girth = 1.0f;   // width of torso and limbs
    float head = 1.0f;    // head size (animals: larger)
    bool woman = false;
};

enum class Lod { kHigh, kMedium, kLow, kLowest };

// Object names of the figure in file order (every animation lists them so).
const std::vector<std::string>& BoneNames();
constexpr int kBones = 18;
// The figure's bones in that order.
enum Bone {
    kBase, kTorso, kNeck, kHead, kArmR, kForearmR, kHandR, kFingerR, kArmL, kForearmL, kHandL, kFingerL,
    kThighR, kCalfR, kFootR, kThighL, kCalfL, kFootL
};

// The figure as a model: materials "skin1.bmp" (body, the skin picture's
// layout) and "dorsal.bmp" (the bib on the chest); one frame, rest pose.
Bytes HumanModel(const BodyBuild& build, Lod lod, const std::string& skinMaterial = "skin1.bmp");

// A pose: rotations (radians) of each joint relative to its parent, the
// pelvis height offset and the root displacement of this frame.
struct Pose {
    std::array<V3, kBones> angles{};  // x pitch, y turn, z roll per bone
    float lift = 0;                   // added to the pelvis height
    V3 step;                          // root motion of this frame (x, z)
};

// The same with things carried on the bones (flags, tools): `extra` adds to
// a bone's mesh, material 2 being `extraMaterial`; with `poseOf` the model
// carries `frames` poses of its own (a figure that is also its first move).
Bytes HumanModel(const BodyBuild& build, Lod lod, const std::string& skinMaterial,
                 const std::function<void(int bone, Mesh& mesh)>& extra, const std::string& extraMaterial,
                 int frames = 1, const std::function<Pose(int frame)>& poseOf = nullptr);
// An animation file of `frames` poses (the figure's objects, keys only).
Bytes Animation(int frames, const std::function<Pose(int frame)>& pose, float pelvisHeight = 90.0f);

// A joint's rotation (relative to the model) and position in the model's
// space for a pose, as the engine poses the animation's keys: the base at
// the pose's step and pelvis height, each joint its parent's rotation of its
// rest offset (scaled by the figure's height) away from the parent.
Rot JointRotation(const Pose& pose, int bone);
V3 JointPosition(const Pose& pose, int bone, float pelvisHeight = 90.0f, float height = 1.0f);

// Skin picture layout (128 x 128): where each body part takes its colours.
constexpr int kSkinSize = 128;
// A figure's skin picture (0xRRGGBB colours): shirt with a band, shorts,
// skin tone and hair.
Bytes FigureSkin(uint32_t shirt, uint32_t band, uint32_t shorts, uint32_t tone, uint32_t hair, bool woman);

// A closed path: one object whose keys are the points.
Bytes PathFile(const std::vector<V3>& points);

}  // namespace datakit
