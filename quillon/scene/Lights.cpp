/*
 * Keeps a fixed pool of dynamic lights and turns the chosen ones into OpenGL lights. AddLight
 * fills a free slot, and Update expires lights and then lists those in view in priority order.
 * Q7Light_BindLights uploads a draw's lights to GL lights 1 and up and mirrors their values in
 * g_LightTables, where Q7Light_Projected reads the range back, so binding must come before
 * projecting. Row 0 belongs to the sun and is filled by Q7Light_ReadSun. The view and projection
 * matrices must be current before a bind or a projection.
 */
#include "quillon/scene/Lights.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quillon/BenchGLState.h"
#include "quillon/BenchGlobals.h"
#include "quillon/render/RenderState.h"
#include "quillon/scene/BenchBox.h"
#include "quillon/scene/BenchMath.h"
#include "quillon/scene/EffectClock.h"
#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/scene/Q7Frustum.h"

CQ7LightManager g_LightManager;
CQ7LightTables g_LightTables;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRightAngle = 1.5707964f;

// Constant, linear and quadratic factors last sent to each GL light. An entry counts only while
// its g_attenuationKnown flag is set; without the flag, the zeros here at startup would pass for
// values already sent.
float g_attenuation[Q7_GL_MAX_LIGHTS][3] = {};
uint8_t g_attenuationKnown[Q7_GL_MAX_LIGHTS] = {};

// Whether the hardware-light level admits a type when a light is added
// (level 2 takes every type but 1).
bool LevelAdmits(int level, uint32_t type) {
    // Level 0 and unknown levels admit nothing. LevelMovesLight in ModelInstance.cpp and
    // lowestType in Update apply the same levels, so change the three together.
    switch (level) {
    case 1: return type == 3;
    case 2: return type != 1;
    case 3: return true;
    default: return false;
    }
}

constexpr int kMaxFlares = 256;
struct Flare {
    int kind, integer;
    float number;
    Vec3 position;
};
Flare g_flares[kMaxFlares];
int g_flareCount = 0;

}  // namespace

void CQ7Light::Set(const Vec3& p, const Vec3& d, float r, float outer, float inner, uint32_t m, uint32_t t,
                   float life, const float dif[4], const float shine[4]) {
    position = p;
    direction[0] = d.x;
    direction[1] = d.y;
    direction[2] = d.z;
    direction[3] = 1.0f;
    static const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::memcpy(diffuse, dif ? dif : kWhite, sizeof diffuse);
    std::memcpy(specular, shine ? shine : kWhite, sizeof specular);
    outerCone = outer;
    innerCone = inner;
    // The order of the two cone tests matters, because the widened outer cone is tested again.
    // Inner 0.5 with outer 0.3 gives outer 0.5628; inner 1.55 with outer 1.5 gives 1.6128, which
    // passes the right angle, so both become pi.
    if (outerCone < innerCone) outerCone = innerCone + 0.06283186f;
    if (outerCone > kRightAngle) outerCone = innerCone = kPi;
    mode = m;
    type = t;
    lifetime = life;
    startTime = g_fEffectTime;
    range = r;
    quadratic = r > 0.0f ? 4.0f / (r * r) : 10.0f;
}

bool CQ7Light::Touches(const Vec3& centre, float radius) const { return (centre - position).Length() <= radius + range; }

float CQ7Light::CurrentRange() const {
    // The negative lifetime markers fail the test and keep the full range. With mode 1, range 20
    // and lifetime 4, one second after the start f is 0.25 and the range is 15.
    if (mode != 1 || !(lifetime > 0.0f)) return range;
    const float f = std::min(1.0f, std::max(0.0f, (g_fEffectTime - startTime) / lifetime));
    return range * (1.0f - f);
}

void CQ7Light::Upload(int n) const {
    if (g_Config.UseHWLights == 0 || n < 0 || n >= Q7_LIGHT_TABLE) return;
    const float r = CurrentRange();
    // The table row is written before the range test, so a light that has shrunk to 0 still leaves
    // range 0 in its row while its GL light is switched off.
    g_LightTables.position[n] = position;
    std::memcpy(g_LightTables.diffuse[n], diffuse, sizeof diffuse);
    std::memcpy(g_LightTables.specular[n], specular, sizeof specular);
    std::memset(g_LightTables.ambient[n], 0, sizeof g_LightTables.ambient[n]);
    g_LightTables.ambient[n][3] = 1.0f;
    g_LightTables.range[n] = r;
    if (!(r > 0.0f)) {
        Q7GL_EnableLight(n, false);
        return;
    }
    Q7GL_SetLightAmbient(n, 0.0f, 0.0f, 0.0f);
    Q7GL_SetLightDiffuse(n, diffuse[0], diffuse[1], diffuse[2]);
    Q7GL_SetLightSpecular(n, specular[0], specular[1], specular[2]);
    Q7GL_SetLightPosition(n, position.x, position.y, position.z, 1.0f);
    // With only the quadratic term, the divisor is 4 at the edge of the range and 1 at half of it.
    // A range of 10 gives 0.04: at distance 10 the light has a quarter of its strength. The range
    // test above also keeps this division from dividing by zero.
    Q7Light_SetAttenuation(n, 0.0f, 0.0f, 4.0f / (r * r));
    Q7GL_EnableLight(n, true);
}

void CQ7LightManager::Clear() {
    for (CQ7Light& l : slots) l = CQ7Light();
    used = 0;
    visibleCount = 0;
}

CQ7Light* CQ7LightManager::AddLight(const Vec3& p, const Vec3& d, float r, float outer, float inner, uint32_t m,
                                    uint32_t t, float life, const float dif[4], const float shine[4]) {
    // Null is a normal result here, for a refused type or a full pool, so callers must test for
    // it.
    if (!LevelAdmits(g_Config.UseHWLights, t) || used >= Q7_LIGHT_SLOTS) return nullptr;
    for (CQ7Light& l : slots) {
        if (l.inUse) continue;
        // RemoveLight clears just the flags, so the slot still holds its former light's values
        // until this reset.
        l = CQ7Light();
        l.Set(p, d, r, outer, inner, m, t, life, dif, shine);
        l.inUse = 1;
        ++used;
        return &l;
    }
    return nullptr;
}

void CQ7LightManager::RemoveLight(CQ7Light* light) {
    if (!light || !light->inUse) return;
    light->inUse = 0;
    light->ownedByInstance = 0;
    --used;
}

void CQ7LightManager::Update() {
    for (CQ7Light& l : slots) {
        if (!l.inUse) continue;
        // A one-frame light is only re-marked in this pass, so it is still listed below, and the
        // next Update removes it. Other negative lifetimes must be tested before the elapsed time,
        // which would exceed them at once.
        if (l.lifetime == kQ7LightOneFrame)
            l.lifetime = kQ7LightEndsNow;
        else if (l.lifetime == kQ7LightEndsNow || (l.lifetime != kQ7LightPermanent && g_fEffectTime - l.startTime >= l.lifetime))
            RemoveLight(&l);
    }
    visibleCount = 0;
    const int level = g_Config.UseHWLights;
    // The lowest type the level lists; 4 at level 0 means the loop below does not run.
    const int lowestType = level >= 3 ? 1 : level == 2 ? 2 : level == 1 ? 3 : 4;
    // Type 3 goes first because GatherLights walks this list in order and stops when its output is
    // full, so later types are the ones dropped.
    for (uint32_t type = 3; static_cast<int>(type) >= lowestType; --type)
        for (CQ7Light& l : slots)
            if (l.inUse && l.type == type && g_Frustum.SphereInside(l.position, l.range)) visible[visibleCount++] = &l;
}

bool Q7Light_InBox(const CQ7Light& light, const CQ7BBox& box) {
    return Q7BBox_TouchesSphere(box, light.position, light.range);
}

void Q7Light_BindLights(CQ7Light* const* lights, int count) {
    const int n = std::min(count, Q7_LIGHT_TABLE - 1);
    if (n > 0) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        // GL transforms a light position by the model-view matrix current at the call. The
        // positions are in world space, so the view alone must be loaded; a leftover object matrix
        // would displace the lights.
        glLoadMatrixf(g_mView.m);
        for (int i = 0; i < n; ++i) lights[i]->Upload(i + 1);
        glPopMatrix();
    }
    // Switches off what an earlier draw may have left on. With 3 lights bound this starts at GL
    // light 4; with none, or a negative count, at 1, so the sun is not touched.
    for (int gl = std::max(n, 0) + 1; gl < g_iGLLights && gl < Q7_GL_MAX_LIGHTS; ++gl) Q7GL_EnableLight(gl, false);
}

void Q7Light_UnbindLights() {
    for (int gl = 1; gl < g_iGLLights && gl < Q7_GL_MAX_LIGHTS; ++gl) Q7GL_EnableLight(gl, false);
}

void Q7Light_SetAttenuation(int n, float constant, float linear, float quadratic) {
    if (n < 0 || n >= Q7_GL_MAX_LIGHTS) return;
    float* last = g_attenuation[n];
    // The comparison is exact, so any difference, however small, sends all three values again.
    if (g_attenuationKnown[n] && last[0] == constant && last[1] == linear && last[2] == quadratic) return;
    g_attenuationKnown[n] = 1;
    last[0] = constant;
    last[1] = linear;
    last[2] = quadratic;
    glLightf(GL_LIGHT0 + n, GL_CONSTANT_ATTENUATION, constant);
    glLightf(GL_LIGHT0 + n, GL_LINEAR_ATTENUATION, linear);
    glLightf(GL_LIGHT0 + n, GL_QUADRATIC_ATTENUATION, quadratic);
}

void Q7Light_ResetCache() { std::memset(g_attenuationKnown, 0, sizeof g_attenuationKnown); }

void Q7Light_ScissorOf(const Vec3& p, float r, int width, int height, int out[4]) {
    // The whole viewport is the answer for each early return below.
    out[0] = out[1] = 0;
    out[2] = width;
    out[3] = height;
    Vec3 eye;
    g_mView.TransformPoint(p, &eye);
    // The near plane lies in front of the eye: a sphere reaching the eye
    // plane has no sound projection.
    if (eye.z + r >= 0.0f) return;
    float a[4], b[4];
    Q7Mat_TransformPoint4(g_mViewProj, p, a);
    // A point one radius from the centre along the camera's up vector. Its distance from the
    // centre on screen serves as the projected radius.
    Q7Mat_TransformPoint4(g_mViewProj, p + g_CameraFrame.up * r, b);
    if (!(a[3] > 0.0f) || !(b[3] > 0.0f)) return;
    const float ax = a[0] / a[3], ay = a[1] / a[3], bx = b[0] / b[3], by = b[1] / b[3];
    // Normalised coordinates span 2 over the height, hence the half. In an 800 x 600 viewport, a
    // centre at (0, 0) and an upper point at (0, 0.5) give w = 150 and the rectangle 250, 150,
    // 300, 300.
    const float w = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay)) * static_cast<float>(height) / 2.0f;
    auto clampTo = [](float v, int high) { return static_cast<int>(std::min(std::max(v, 0.0f), static_cast<float>(high))); };
    const float left = (ax + 1.0f) * static_cast<float>(width) / 2.0f - w;
    const float bottom = (ay + 1.0f) * static_cast<float>(height) / 2.0f - w;
    const int x0 = clampTo(left, width), y0 = clampTo(bottom, height);
    // Both edges are clamped before the size is taken, so a cut-off rectangle shrinks instead of
    // shifting: left -50 with w 100 gives x 0 and width 150. One wholly outside gets size 0.
    const int x1 = clampTo(left + 2.0f * w, width), y1 = clampTo(bottom + 2.0f * w, height);
    out[0] = x0;
    out[1] = y0;
    out[2] = x1 - x0;
    out[3] = y1 - y0;
}

void Q7Light_Projected(int n) {
    if (n < 0 || n >= Q7_LIGHT_TABLE) return;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float* stored = g_GLState.lightPosition[n < Q7_GL_MAX_LIGHTS ? n : 0];
    const Vec3 p(stored[0], stored[1], stored[2]);
    // The range stored at the upload, already shrunk for a fading light, so the rectangle matches
    // the attenuation in use.
    const float r = g_LightTables.range[n];
    int box[4];
    Q7Light_ScissorOf(p, r, viewport[2], viewport[3], box);
    // Q7Light_ScissorOf works from a corner at 0, so the viewport's origin is added here.
    Q7GL_SetScissor(viewport[0] + box[0], viewport[1] + box[1], box[2], box[3]);
    if (!g_bUseDepthBoundTest || !g_bGL_EXT_depth_bounds_test || !glDepthBoundsEXT) return;
    Vec3 eye;
    g_mView.TransformPoint(p, &eye);
    // The eye looks down negative z, so adding the radius gives the nearer end: eye.z -10 and
    // radius 2 give -8 and -12. Ends behind the eye are held at 0.
    const float nearZ = std::min(0.0f, eye.z + r), farZ = std::min(0.0f, eye.z - r);
    auto depth = [](float z) {
        const CQ7Matrix& m = g_mProjection;
        const float clipZ = m.m[10] * z + m.m[14], clipW = m.m[11] * z + m.m[15];
        // At the eye plane w falls to 0 under a perspective projection; such a point takes the
        // nearest depth, 0, instead of a division by almost nothing.
        const float ndc = clipW > 1e-6f ? clipZ / clipW : -1.0f;
        return std::min(std::max((ndc + 1.0f) * 0.5f, 0.0f), 1.0f);
    };
    glDepthBoundsEXT(depth(nearZ), depth(farZ));
}

void Q7Light_ReadSun() {
    float position[4], diffuse[4], specular[4], ambient[4];
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glGetLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, g_LightTables.sceneAmbient);
    // The position comes from the state cache because glGetLightfv would return it in eye
    // coordinates.
    std::memcpy(position, g_GLState.lightPosition[0], sizeof position);
    g_LightTables.position[0] = Vec3(position[0], position[1], position[2]);
    std::memcpy(g_LightTables.diffuse[0], diffuse, sizeof diffuse);
    std::memcpy(g_LightTables.specular[0], specular, sizeof specular);
    std::memcpy(g_LightTables.ambient[0], ambient, sizeof ambient);
    g_LightTables.range[0] = 0.0f;
}

void Q7Flare_Add(int kind, int integer, float number, const Vec3& world) {
    // Once 256 flares are held, further ones are dropped until Q7Flare_Reset.
    if (!g_Config.UseOcclFlares || g_flareCount >= kMaxFlares) return;
    g_flares[g_flareCount++] = {kind, integer, number, world};
}

void Q7Flare_Render() {}
void Q7Flare_DrawOcclusion() {}
void Q7Flare_Reset() { g_flareCount = 0; }
int Q7Flare_Count() { return g_flareCount; }
