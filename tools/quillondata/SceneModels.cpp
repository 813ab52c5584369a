// The logo model: an extruded metal ring around two block letters, a halo
// behind them, an underline, a plinth, glows on the ring, two moving lights
// and the emitters of sparks, smoke, haze and a pulse, with a hum.
#include <algorithm>
#include <cmath>

#include "tools/quillondata/SceneData.h"

namespace quillondata {

namespace {

using fixtures::ZrmNode;
using fixtures::ZrmSubMesh;
using fixtures::ZrmVec;
using fixtures::ZrmVertex;

// Builds the logo's node tree in memory from simple shapes, without reading a file. The shape
// functions each fill one submesh through Quad, which alone appends vertices and indices and
// settles the winding; MeshNode then wraps submeshes into a node and measures their boxes.
// LogoTree picks segment counts from the level, sets the root's keys, makes the lights and
// emitters, and copies them into root.children. Because the children are copies, a node has to be
// finished before it goes in.
constexpr float kPi = 3.14159265f;

ZrmVec Sub(const ZrmVec& a, const ZrmVec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
ZrmVec Cross(const ZrmVec& a, const ZrmVec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float Dot(const ZrmVec& a, const ZrmVec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Appends a quad whose corners go round its face; the winding is turned so
// that the front faces `facing`. Normals per corner, or `facing` for all.
void Quad(ZrmSubMesh* s, const std::array<ZrmVec, 4>& p, const ZrmVec& facing, const std::array<float, 8>& uv,
          const std::array<ZrmVec, 4>* normals = nullptr) {
    // Taken before the four vertices go in, so it is the index of the first of them. Indices have
    // 16 bits, which limits a submesh to 65,536 vertices; the full ring, the largest here, has 288
    // segments x 4 quads x 4 corners = 4,608.
    const uint16_t base = static_cast<uint16_t>(s->vertices.size());
    for (int i = 0; i < 4; ++i) {
        ZrmVertex v;
        v.position = p[static_cast<size_t>(i)];
        v.normal = normals ? (*normals)[static_cast<size_t>(i)] : facing;
        v.u = uv[static_cast<size_t>(2 * i)];
        v.v = uv[static_cast<size_t>(2 * i + 1)];
        s->vertices.push_back(v);
    }
    // The cross product of two edges gives the side from which p[0], p[1], p[2] run
    // counter-clockwise. Callers can thus list corners in either direction round the face: Ring
    // passes the same order for front and back, and the back comes out reversed. Only the sign
    // counts, so `facing` need not have unit length here.
    const bool ccw = Dot(Cross(Sub(p[1], p[0]), Sub(p[2], p[0])), facing) > 0.0f;
    const uint16_t order[6] = {0, 1, 2, 0, 2, 3};
    // Both orders cut the quad along the diagonal from corner 0 to corner 2, so turning the
    // winding doesn't change the two triangles.
    const uint16_t reverse[6] = {0, 2, 1, 0, 3, 2};
    for (int i = 0; i < 6; ++i) s->indices.push_back(static_cast<uint16_t>(base + (ccw ? order[i] : reverse[i])));
}

// Starts with lo above hi, so that the first vertex sets both. The submesh needs at least one
// vertex for the box to mean anything.
std::array<ZrmVec, 8> BoxOf(const ZrmSubMesh& s) {
    ZrmVec lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const ZrmVertex& v : s.vertices)
        for (int k = 0; k < 3; ++k) {
            lo[static_cast<size_t>(k)] = std::min(lo[static_cast<size_t>(k)], v.position[static_cast<size_t>(k)]);
            hi[static_cast<size_t>(k)] = std::max(hi[static_cast<size_t>(k)], v.position[static_cast<size_t>(k)]);
        }
    return fixtures::ZrmBox(lo, hi);
}

ZrmNode MeshNode(const char* name, std::vector<ZrmSubMesh> submeshes) {
    ZrmNode n;
    n.kind = 1;
    n.name = name;
    n.submeshes = std::move(submeshes);
    // Reads n.submeshes, since the parameter was moved from just above. One box is pushed per
    // submesh, so boxes[i] belongs to submeshes[i].
    for (const ZrmSubMesh& s : n.submeshes) n.boxes.push_back(BoxOf(s));
    return n;
}

// The extruded ring: front, back, outer and inner faces of each segment.
ZrmSubMesh Ring(int segments) {
    ZrmSubMesh s;
    s.shader = "METAL";
    const float outer = 120, inner = 100, depth = 12;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        // The texture goes round the ring 16 times whatever the segment count: a segment spans 16
        // / 288 of a repeat at full detail and 16 / 32 = 0.5 at low. The last u1 is 16 and not 0,
        // because a wrap to 0 would squeeze the whole texture backwards into the last segment.
        const float u0 = 16.0f * i / segments, u1 = 16.0f * (i + 1) / segments;
        const std::array<float, 8> uv{u0, 0, u1, 0, u1, 1, u0, 1};
        for (float z : {depth, -depth})
            Quad(&s, {ZrmVec{outer * c0, outer * s0, z}, ZrmVec{outer * c1, outer * s1, z}, ZrmVec{inner * c1, inner * s1, z},
                      ZrmVec{inner * c0, inner * s0, z}},
                 {0, 0, z > 0 ? 1.0f : -1.0f}, uv);
        for (float r : {outer, inner}) {
            // The exact comparison of floats holds because r is a copy of one of the two
            // constants. The sign points the outer wall's normals away from the axis and the inner
            // wall's toward it.
            const float sign = r == outer ? 1.0f : -1.0f;
            // Each corner gets the radial direction at its own angle, not the flat face's normal.
            // Neighbouring segments then agree along their shared edge and the wall is lit as a
            // smooth curve.
            const std::array<ZrmVec, 4> normals{ZrmVec{sign * c0, sign * s0, 0}, ZrmVec{sign * c1, sign * s1, 0},
                                               ZrmVec{sign * c1, sign * s1, 0}, ZrmVec{sign * c0, sign * s0, 0}};
            // The facing is the sum of the two edge directions, which points to the middle of the
            // segment. It isn't normalized, as Quad uses it just for the winding when corner
            // normals are given.
            Quad(&s, {ZrmVec{r * c0, r * s0, depth}, ZrmVec{r * c1, r * s1, depth}, ZrmVec{r * c1, r * s1, -depth},
                      ZrmVec{r * c0, r * s0, -depth}},
                 {sign * (c0 + c1), sign * (s0 + s1), 0}, uv, &normals);
        }
    }
    return s;
}

// Two block letters on a 5 x 7 grid of 14-unit cells, 20 deep; with
// `fine` each cell is split in four on its faces.
ZrmSubMesh Letters(bool fine) {
    static const char* const kGlyphs[2][7] = {
        {"10001", "10001", "10001", "10001", "01010", "01010", "00100"},
        {"01110", "10001", "10001", "10001", "10101", "10010", "01101"},
    };
    ZrmSubMesh s;
    s.shader = "LETTERS";
    // A glyph is 5 x 14 = 70 wide, so the two cover x from -77 to -7 and from 7 to 77, with a gap
    // of one cell. Seven rows down from 49 end at -49, which centres the pair on the origin.
    const float cell = 14, depth = 10, left[2] = {-77, 7}, top = 49;
    const int split = fine ? 2 : 1;
    // Tests the range before reading the glyph, so a neighbour outside the grid counts as empty.
    // Cells on the border get their outer walls that way.
    auto on = [&](int g, int row, int col) {
        return row >= 0 && row < 7 && col >= 0 && col < 5 && kGlyphs[g][row][col] == '1';
    };
    for (int g = 0; g < 2; ++g)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                if (!on(g, row, col)) continue;
                const float x0 = left[g] + col * cell, y1 = top - row * cell;
                const float step = cell / split;
                for (int sy = 0; sy < split; ++sy)
                    for (int sx = 0; sx < split; ++sx) {
                        // For the second glyph's row 0, column 1, x0 is 21 and y1 is 49; with
                        // `fine` the step is 7, so the first quad runs from x 21 to 28 and from y
                        // 49 down to 42.
                        const float a = x0 + sx * step, b = a + step, t = y1 - sy * step, d = t - step;
                        // One texture is stretched over both letters together, u from 0 at x = -77
                        // to 1 at x = 77 and v from 0 at the bottom to 1 at the top. The second
                        // letter starts at u = 84 / 154, about 0.55.
                        const std::array<float, 8> uv{(a + 77) / 154, (d + 49) / 98, (b + 77) / 154, (d + 49) / 98,
                                                      (b + 77) / 154, (t + 49) / 98, (a + 77) / 154, (t + 49) / 98};
                        for (float z : {depth, -depth})
                            Quad(&s, {ZrmVec{a, d, z}, ZrmVec{b, d, z}, ZrmVec{b, t, z}, ZrmVec{a, t, z}},
                                 {0, 0, z > 0 ? 1.0f : -1.0f}, uv);
                    }
                const float x1 = x0 + cell, y0 = y1 - cell;
                const std::array<float, 8> side{0, 0, 1, 0, 1, 1, 0, 1};
                // A wall is made just where the neighbouring cell is empty; between two filled
                // cells it would lie hidden inside the letter. Walls are not split by `fine`.
                if (!on(g, row - 1, col))
                    Quad(&s, {ZrmVec{x0, y1, depth}, ZrmVec{x1, y1, depth}, ZrmVec{x1, y1, -depth}, ZrmVec{x0, y1, -depth}},
                         {0, 1, 0}, side);
                if (!on(g, row + 1, col))
                    Quad(&s, {ZrmVec{x0, y0, depth}, ZrmVec{x1, y0, depth}, ZrmVec{x1, y0, -depth}, ZrmVec{x0, y0, -depth}},
                         {0, -1, 0}, side);
                if (!on(g, row, col - 1))
                    Quad(&s, {ZrmVec{x0, y0, depth}, ZrmVec{x0, y1, depth}, ZrmVec{x0, y1, -depth}, ZrmVec{x0, y0, -depth}},
                         {-1, 0, 0}, side);
                if (!on(g, row, col + 1))
                    Quad(&s, {ZrmVec{x1, y0, depth}, ZrmVec{x1, y1, depth}, ZrmVec{x1, y1, -depth}, ZrmVec{x1, y0, -depth}},
                         {1, 0, 0}, side);
            }
    return s;
}

// A flat annulus behind the logo, its texture laid on across the plane.
ZrmSubMesh Halo(int segments) {
    ZrmSubMesh s;
    s.shader = "RING";
    // The plane lies 4 units behind the ring's back face at -12, so the two don't fight for the
    // same depth. It has a front toward +z and no back.
    const float inner = 60, outer = 150, z = -16;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        const std::array<ZrmVec, 4> p{ZrmVec{outer * std::cos(a0), outer * std::sin(a0), z},
                                      ZrmVec{outer * std::cos(a1), outer * std::sin(a1), z},
                                      ZrmVec{inner * std::cos(a1), inner * std::sin(a1), z},
                                      ZrmVec{inner * std::cos(a0), inner * std::sin(a0), z}};
        std::array<float, 8> uv{};
        for (int k = 0; k < 4; ++k) {
            // Divides by the outer diameter, 300, so the texture's square just encloses the
            // annulus. At angle 0 the outer corner has u = 150 / 300 + 0.5 = 1 and the inner one
            // 60 / 300 + 0.5 = 0.7.
            uv[static_cast<size_t>(2 * k)] = p[static_cast<size_t>(k)][0] / 300 + 0.5f;
            uv[static_cast<size_t>(2 * k + 1)] = p[static_cast<size_t>(k)][1] / 300 + 0.5f;
        }
        Quad(&s, p, {0, 0, 1}, uv);
    }
    return s;
}

// An axis-aligned box's six faces.
ZrmSubMesh Box(const char* shader, const ZrmVec& lo, const ZrmVec& hi) {
    ZrmSubMesh s;
    s.shader = shader;
    const std::array<float, 8> uv{0, 0, 1, 0, 1, 1, 0, 1};
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            const float at = side ? hi[static_cast<size_t>(axis)] : lo[static_cast<size_t>(axis)];
            // The other two axes are taken in cyclic order: for axis 1 they are 2 and 0. ca and cb
            // then walk round the face as (lo, lo), (hi, lo), (hi, hi), (lo, hi), the round order
            // Quad needs.
            const int a = (axis + 1) % 3, b = (axis + 2) % 3;
            std::array<ZrmVec, 4> p{};
            const float ca[4] = {lo[static_cast<size_t>(a)], hi[static_cast<size_t>(a)], hi[static_cast<size_t>(a)],
                                 lo[static_cast<size_t>(a)]};
            const float cb[4] = {lo[static_cast<size_t>(b)], lo[static_cast<size_t>(b)], hi[static_cast<size_t>(b)],
                                 hi[static_cast<size_t>(b)]};
            for (int k = 0; k < 4; ++k) {
                p[static_cast<size_t>(k)][static_cast<size_t>(axis)] = at;
                p[static_cast<size_t>(k)][static_cast<size_t>(a)] = ca[k];
                p[static_cast<size_t>(k)][static_cast<size_t>(b)] = cb[k];
            }
            // Faces don't share vertices, so each keeps its own flat normal and the box has hard
            // edges. lo must be below hi on each axis, or the normals would point inward.
            ZrmVec n{0, 0, 0};
            n[static_cast<size_t>(axis)] = side ? 1.0f : -1.0f;
            Quad(&s, p, n, uv);
        }
    return s;
}

// The glow billboards: one quad per glow, grouped six indices a quad.
ZrmSubMesh Glows() {
    ZrmSubMesh s;
    s.shader = "GLOW";
    const float r = 110, half = 14, z = 14;
    for (int i = 0; i < 4; ++i) {
        // The centres stand at 45, 135, 225 and 315 degrees on radius 110, the middle of the
        // ring's band from 100 to 120. The first is near (77.8, 77.8), and z = 14 is 2 in front of
        // the ring's face.
        const float cx = r * std::cos(i * kPi / 2 + kPi / 4), cy = r * std::sin(i * kPi / 2 + kPi / 4);
        Quad(&s, {ZrmVec{cx - half, cy - half, z}, ZrmVec{cx + half, cy - half, z}, ZrmVec{cx + half, cy + half, z},
                  ZrmVec{cx - half, cy + half, z}},
             {0, 0, 1}, {0, 0, 1, 0, 1, 1, 0, 1});
    }
    return s;
}

// A quaternion with w last, which takes half the angle; degrees times pi / 360 is that half in
// radians. 12 degrees gives about {0, 0.105, 0, 0.995}, and 0 would give the {0, 0, 0, 1} used in
// the root's keys.
fixtures::ZrmQuat AboutY(float degrees) {
    const float h = degrees * kPi / 360.0f;
    return {0, std::sin(h), 0, std::cos(h)};
}

// Leaves the position unset: LogoTree places both lights through position keys.
ZrmNode Light(const char* name, const ZrmVec& colour, float range) {
    ZrmNode n;
    n.kind = 2;
    n.name = name;
    n.colour = colour;
    n.range = range;
    n.cone = 0.8f;
    return n;
}

ZrmNode Emitter(int kind, const char* name, const ZrmVec& at, const ZrmVec& direction) {
    ZrmNode n;
    n.kind = kind;
    n.name = name;
    n.position = at;
    n.direction = direction;
    return n;
}

}  // namespace

// LogoTree depends on this list beyond the positions: it gives visibility keys to the first entry,
// so SPARKS has to stay first, and it finds PULSE by its name.
std::vector<EmitterPlace> LogoEmitters() {
    return {{"SPARKS", {0, 121, 14}}, {"SMOKE", {0, -122, 25}}, {"HAZE", {0, 100, 24}}, {"PULSE", {0, 0, -20}}};
}

fixtures::ZrmTree LogoTree(int level) {
    // Levels above 3 count as full and those below 2 as low. A ring segment makes 8 triangles, so
    // the ring has 2,304, 768 or 256; a halo segment makes 2.
    const int ringSegments = level >= 3 ? 288 : level == 2 ? 96 : 32;
    const int haloSegments = level >= 3 ? 96 : level == 2 ? 48 : 24;
    fixtures::ZrmTree tree;
    tree.start = 0;
    tree.end = 8;
    tree.timeScale = 1;
    ZrmNode& root = tree.root;
    root.name = "LOGO";
    root.points = {{0, 0, 0}, {120, 0, 0}, {0, 120, 0}};
    root.triangles = {0, 1, 2};
    // Swings 12 degrees one way by 2 and the other way by 6, passing the rest pose at 4. The pose
    // at 8, the tree's end, equals the one at 0, so a repeat starts without a jump; the position
    // keys below close in the same way.
    root.rotationKeys = {{1, 0, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0, 0},
                         {0, 2, AboutY(12), AboutY(12), AboutY(12), 0.3f, 0.3f},
                         {1, 4, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0, 0},
                         {0, 6, AboutY(-12), AboutY(-12), AboutY(-12), 0.3f, 0.3f},
                         {2, 8, {0, 0, 0, 1}, {}, {}, 0, 0}};
    root.positionKeys = {{0, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.5f, 0.5f},
                         {1, 4, {0, 6, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0},
                         {2, 8, {0, 0, 0}, {}, {}, 0, 0}};
    root.visibilityKeys = {{2, 0, 1}};
    root.scaleKeys = {{0, 0, {1, 1, 1}}};

    ZrmNode lightA = Light("2LIGHT_A", {1.0f, 0.6f, 0.25f}, 170);
    // Nine keys, 45 degrees apart, lead the light round a circle of radius 100 at z = 55. The key
    // for k = 8 falls on the place of k = 0 and closes the circle, which is why the loop includes
    // 8.
    for (int k = 0; k <= 8; ++k) {
        const float a = 2 * kPi * k / 8;
        lightA.positionKeys.push_back({static_cast<uint32_t>(k % 2), static_cast<float>(k),
                                       {100 * std::cos(a), 100 * std::sin(a), 55}, {0, 0, 0}, {0, 0, 0}, 0, 0});
    }
    ZrmNode aim;
    aim.name = "AIM_A";
    lightA.target.push_back(aim);
    ZrmNode lightB = Light("2LIGHT_B", {0.35f, 0.6f, 1.0f}, 150);
    lightB.positionKeys = {{2, 0, {-110, -40, 65}}, {2, 4, {110, -40, 65}}, {2, 8, {-110, -40, 65}}};

    std::vector<ZrmNode> emitters;
    for (const EmitterPlace& e : LogoEmitters()) {
        const bool pulse = std::string(e.name) == "PULSE";
        emitters.push_back(Emitter(4, e.name, {e.position[0], e.position[1], e.position[2]},
                                   pulse ? ZrmVec{0, 0.15f, 1} : ZrmVec{0, 1, 0}));
    }
    // Changes the emitter in the vector, so it has to come before the loop below that copies the
    // emitters into the root.
    emitters[0].visibilityKeys = {{2, 0, 0.3f}, {1, 1, 1}, {0, 8, 1}};
    ZrmNode hum = Emitter(6, "HUM", {0, 0, 0}, {0, 0, 1});
    ZrmNode outline;
    outline.kind = 3;
    outline.name = "OUTLINE";
    outline.polylineShader = "LETTERS";
    // The fifth point repeats the first to close the rectangle. It leaves 3 units round the
    // letters' 77 x 49 half extents and lies 1 in front of their faces at z = 10.
    outline.lists = {{{-80, -52, 11}, {80, -52, 11}, {80, 52, 11}, {-80, 52, 11}, {-80, -52, 11}}};
    ZrmNode axes;
    axes.kind = 5;
    axes.name = "AXES";
    axes.axes = {ZrmVec{1, 0, 0}, ZrmVec{0, 1, 0}, ZrmVec{0, 0, 1}};
    axes.axisValues = {1, 1, 1, 0, 0, 0};

    // This assignment replaces the whole child list, so the push_backs have to follow it. Just the
    // ring, the letters and the halo change with the level; the other nodes are the same at each
    // one.
    root.children = {MeshNode("RING", {Ring(ringSegments)}),
                     MeshNode("LETTERS", {Letters(level >= 3)}),
                     MeshNode("HALO", {Halo(haloSegments)}),
                     MeshNode("UNDERLINE", {Box("STRIPES", {-80, -68, 10}, {80, -60, 12})}),
                     MeshNode("PLINTH", {Box("BASE", {-140, -145, -30}, {140, -125, 30})}),
                     MeshNode("COLLIDER", {Box("HIDDEN", {-20, -20, -5}, {20, 20, 5})}),
                     MeshNode("GLOWS", {Glows()}),
                     lightA,
                     lightB};
    for (ZrmNode& e : emitters) root.children.push_back(e);
    root.children.push_back(hum);
    root.children.push_back(outline);
    root.children.push_back(axes);
    return tree;
}

}  // namespace quillondata
