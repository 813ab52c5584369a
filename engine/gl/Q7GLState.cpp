/*
 * Turns requests for fixed-function OpenGL state into driver calls through the table from
 * Q7GL_Table, and drops those that g_GLState shows to be in force already. Capabilities run
 * through SwitchCap and client arrays through SwitchArray, while values such as blend factors are
 * compared in their own functions. Texture targets and bindings apply to the cached active unit,
 * so the unit must be selected first. CQ7GLState::SetDefaults has to run beforehand, because the
 * initial members need not match the context: depthMask starts at 0, whereas a new context writes
 * depth.
 */
#include "engine/gl/Q7GLState.h"

#include <cstring>

#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLTable.h"

CQ7GLState g_GLState;

namespace {

struct Material {
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float shininess;
};

// Rows 0 to 4 share ambient and diffuse and differ in their highlight, whose exponent runs from 1
// to 96, within OpenGL's limit of 128.
const Material kMaterials[6] = {
    {{0.4f, 0.4f, 0.4f, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, 1},
    {{0.4f, 0.4f, 0.4f, 1}, {1, 1, 1, 1}, {0.4f, 0.4f, 0.4f, 1}, 6},
    {{0.4f, 0.4f, 0.4f, 1}, {1, 1, 1, 1}, {0.8f, 0.8f, 0.8f, 1}, 12},
    {{0.4f, 0.4f, 0.4f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 26},
    {{0.4f, 0.4f, 0.4f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 96},
    {{0.2f, 0.2f, 0.8f, 1}, {0, 0.3f, 0.5f, 1}, {0.7f, 0.9f, 1, 1}, 8},
};

// Indexed by Q7_TEXTARGET_*, so the order must follow that enum; slot 0 is a filler.
const GLenum kTargets[6] = {0, GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_RECTANGLE_NV,
                            GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP_ARB};

// Switches a capability when its cached flag differs; true when it changed.
bool SwitchCap(uint8_t* cached, bool on, GLenum cap) {
    // A cached 0xFF, as left by Q7GL_ForgetTextureModes, equals neither 0 nor 1, so either request
    // is sent and counts as a change.
    if (*cached == (on ? 1 : 0)) return false;
    *cached = on ? 1 : 0;
    if (on)
        Q7GL_Table().Enable(cap);
    else
        Q7GL_Table().Disable(cap);
    return true;
}

// Clamps so that the per-unit arrays are not indexed out of range: -1 gives 0 and 7 gives 3.
int UnitIndex(int unit) { return unit < 0 ? 0 : unit >= Q7_GL_MAX_UNITS ? Q7_GL_MAX_UNITS - 1 : unit; }

// Target switched on by texture modes 1 to 3.
const int kModeTarget[4] = {0, Q7_TEXTARGET_1D, Q7_TEXTARGET_2D, Q7_TEXTARGET_RECT};

bool SwitchTarget(int target, bool on) {
    // The driver applies a texture target to its active unit, so the flags must come from the same
    // unit in the cache.
    uint8_t* flags = g_GLState.texTarget[UnitIndex(g_GLState.activeTexture)];
    return SwitchCap(&flags[target], on, kTargets[target]);
}

void SwitchArray(uint8_t* cached, bool on, GLenum array) {
    if (*cached == (on ? 1 : 0)) return;
    *cached = on ? 1 : 0;
    if (on)
        Q7GL_Table().EnableClientState(array);
    else
        Q7GL_Table().DisableClientState(array);
}

void SetLocalViewer(int on) {
    if (g_GLState.localViewer == on) return;
    g_GLState.localViewer = on;
    Q7GL_Table().LightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, on);
}

uint8_t ToByte(float v) {
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (!(v > 0.0f)) return 0;
    if (v > 1.0f) return 255;
    return static_cast<uint8_t>(v * 255.0f);
}

}  // namespace

void Q7GL_SetBlendFunc(int source, int destination) {
    SwitchCap(&g_GLState.blend, true, GL_BLEND);
    if (g_GLState.blendSrc == source && g_GLState.blendDst == destination) return;
    g_GLState.blendSrc = source;
    g_GLState.blendDst = destination;
    Q7GL_Table().BlendFunc(source, destination);
}

void Q7GL_DisableBlend() { SwitchCap(&g_GLState.blend, false, GL_BLEND); }
void Q7GL_EnableLighting() { SwitchCap(&g_GLState.lighting, true, GL_LIGHTING); }
void Q7GL_DisableLighting() { SwitchCap(&g_GLState.lighting, false, GL_LIGHTING); }
void Q7GL_EnableCulling(bool on) { SwitchCap(&g_GLState.cullFace, on, GL_CULL_FACE); }
void Q7GL_EnableFog(bool on) { SwitchCap(&g_GLState.fog, on, GL_FOG); }
void Q7GL_EnableScissor(bool on) { SwitchCap(&g_GLState.scissorTest, on, GL_SCISSOR_TEST); }

void Q7GL_SetDepthWrite(bool on) {
    if (g_GLState.depthMask == (on ? 1 : 0)) return;
    g_GLState.depthMask = on ? 1 : 0;
    Q7GL_Table().DepthMask(on ? GL_TRUE : GL_FALSE);
}

void Q7GL_SetScissor(int x, int y, int width, int height) {
    int32_t* box = g_GLState.scissor;
    if (box[0] == x && box[1] == y && box[2] == width && box[3] == height) return;
    box[0] = x;
    box[1] = y;
    box[2] = width;
    box[3] = height;
    Q7GL_Table().Scissor(x, y, width, height);
}

void Q7GL_GetScissor(int* x, int* y, int* width, int* height) {
    if (x) *x = g_GLState.scissor[0];
    if (y) *y = g_GLState.scissor[1];
    if (width) *width = g_GLState.scissor[2];
    if (height) *height = g_GLState.scissor[3];
}

void Q7GL_SetColor(uint32_t color) {
    if (g_GLState.color == color) return;
    g_GLState.color = color;
    // Shifts make the byte order independent of the machine: 0xFF0000FF becomes {255, 0, 0, 255},
    // opaque red.
    const GLubyte rgba[4] = {static_cast<GLubyte>(color), static_cast<GLubyte>(color >> 8),
                             static_cast<GLubyte>(color >> 16), static_cast<GLubyte>(color >> 24)};
    Q7GL_Table().Color4ubv(rgba);
}

void Q7GL_SetActiveTexture(int unit) {
    unit = UnitIndex(unit);
    if (g_GLState.activeTexture == unit) return;
    g_GLState.activeTexture = unit;
    Q7GL_Table().ActiveTexture(GL_TEXTURE0_ARB + unit);
}

void Q7GL_SetClientTexture(int unit) {
    unit = UnitIndex(unit);
    if (g_GLState.clientActiveTexture == unit) return;
    g_GLState.clientActiveTexture = unit;
    Q7GL_Table().ClientActiveTexture(GL_TEXTURE0_ARB + unit);
}

// OpenGL uses one enabled target per unit: cube map outranks 3D, then rectangle, 2D and 1D. A mode
// therefore clears the targets above its own, while lower ones may stay on: mode 2 clears cube, 3D
// and rectangle but leaves 1D as it was.
void Q7GL_SetTextureMode(int mode) {
    switch (mode) {
    case 0:
    case 1:
    case 2:
    case 3: {
        const bool bench = g_GLState.benchTextureModes != 0;
        // SwitchTarget stands first so that the cube map goes off whatever the other tests say.
        // With bench set, going from mode 5 to mode 2 finds the flag at 1, clears it and turns
        // GL_NORMALIZE off.
        if (SwitchTarget(Q7_TEXTARGET_CUBE, false) && bench && (mode == 2 || mode == 3))
            Q7GL_Table().Disable(GL_NORMALIZE);
        SwitchTarget(Q7_TEXTARGET_3D, false);
        if (mode != 3) SwitchTarget(Q7_TEXTARGET_RECT, false);
        if (mode != 2 && !(mode == 3 && bench)) SwitchTarget(Q7_TEXTARGET_2D, false);
        if (mode == 0) SwitchTarget(Q7_TEXTARGET_1D, false);
        if (mode != 0) SwitchTarget(kModeTarget[mode], true);
        break;
    }
    case 4:
        SwitchTarget(Q7_TEXTARGET_CUBE, false);
        SwitchTarget(Q7_TEXTARGET_3D, true);
        break;
    case 5:
        if (SwitchTarget(Q7_TEXTARGET_CUBE, true)) Q7GL_Table().Enable(GL_NORMALIZE);
        break;
    default:
        break;
    }
}

void Q7GL_ForgetTextureModes() {
    for (auto& unit : g_GLState.texTarget)
        for (int t = Q7_TEXTARGET_1D; t <= Q7_TEXTARGET_CUBE; ++t) unit[t] = 0xFF;
}

void Q7GL_SetMaterial(int index) {
    if (index < 0 || index > 5 || index == g_GLState.material) return;
    // The viewer setting affects only specular light, and material 0 has black specular, so it
    // goes without. A change of g_Config.LocalViewer takes effect at the next change of material.
    if (g_Config.LocalViewer) SetLocalViewer(index == 0 ? 0 : 1);
    g_GLState.material = index;
    const Material& m = kMaterials[index];
    const Q7GLTable& gl = Q7GL_Table();
    gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m.ambient);
    gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m.diffuse);
    gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m.specular);
    gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, m.shininess);
}

void Q7GL_SetFog(const float color[4], float density, float start, float end) {
    const Q7GLTable& gl = Q7GL_Table();
    if (std::memcmp(color, g_GLState.fogColor, sizeof g_GLState.fogColor) != 0) {
        std::memcpy(g_GLState.fogColor, color, sizeof g_GLState.fogColor);
        gl.Fogfv(GL_FOG_COLOR, color);
        // The clear colour follows the fog colour, so a cleared background matches fully fogged
        // geometry; its alpha is fixed at 0.
        const float clear[4] = {color[0], color[1], color[2], 0.0f};
        std::memcpy(g_GLState.clearColor, clear, sizeof clear);
        gl.ClearColor(clear[0], clear[1], clear[2], clear[3]);
    }
    // Each value is tested on its own, so moving only the end distance costs one glFogf. Under the
    // GL_LINEAR mode chosen by SetDefaults, density has no influence.
    const struct {
        float* cached;
        float value;
        GLenum name;
    } values[3] = {{&g_GLState.fogDensity, density, GL_FOG_DENSITY},
                   {&g_GLState.fogStart, start, GL_FOG_START},
                   {&g_GLState.fogEnd, end, GL_FOG_END}};
    for (const auto& v : values) {
        if (*v.cached == v.value) continue;
        *v.cached = v.value;
        gl.Fogf(v.name, v.value);
    }
}

void Q7GL_BindTexture(int kind, int name) {
    // One name is remembered per unit, whatever its target, and the comparison ignores kind.
    // Binding 7, then 9, then 7 again sends three calls.
    int32_t& bound = g_GLState.boundTexture[UnitIndex(g_GLState.activeTexture)];
    if (bound == name) return;
    bound = name;
    const GLenum target = (kind >= 1 && kind <= 3) ? GL_TEXTURE_2D : static_cast<GLenum>(kind);
    Q7GL_Table().BindTexture(target, static_cast<GLuint>(name));
}

void Q7GL_SetAlphaFunc(float reference, int function) {
    SwitchCap(&g_GLState.alphaTest, true, GL_ALPHA_TEST);
    if (g_GLState.alphaFunc == function && g_GLState.alphaRef == reference) return;
    g_GLState.alphaFunc = function;
    g_GLState.alphaRef = reference;
    Q7GL_Table().AlphaFunc(function, reference);
}

void Q7GL_DisableAlphaTest() { SwitchCap(&g_GLState.alphaTest, false, GL_ALPHA_TEST); }

void Q7GL_SetPolygonOffset(float factor, float units) {
    SwitchCap(&g_GLState.polygonOffset, true, GL_POLYGON_OFFSET_FILL);
    if (g_GLState.polygonOffsetFactor == factor && g_GLState.polygonOffsetUnits == units) return;
    g_GLState.polygonOffsetFactor = factor;
    g_GLState.polygonOffsetUnits = units;
    Q7GL_Table().PolygonOffset(factor, units);
}

void Q7GL_DisablePolygonOffset() {
    SwitchCap(&g_GLState.polygonOffset, false, GL_POLYGON_OFFSET_FILL);
}

void Q7GL_EnableNormalArray() { SwitchArray(&g_GLState.normalArray, true, GL_NORMAL_ARRAY); }
void Q7GL_DisableNormalArray() { SwitchArray(&g_GLState.normalArray, false, GL_NORMAL_ARRAY); }

void Q7GL_EnableTexCoordArray(int unit) {
    unit = UnitIndex(unit);
    // Must precede SwitchArray, because the driver applies GL_TEXTURE_COORD_ARRAY to the
    // client-active unit.
    Q7GL_SetClientTexture(unit);
    SwitchArray(&g_GLState.texCoordArray[unit], true, GL_TEXTURE_COORD_ARRAY);
}

void Q7GL_DisableTexCoordArray(int unit) {
    unit = UnitIndex(unit);
    Q7GL_SetClientTexture(unit);
    SwitchArray(&g_GLState.texCoordArray[unit], false, GL_TEXTURE_COORD_ARRAY);
}

void Q7GL_EnableColorArray() { SwitchArray(&g_GLState.colorArray, true, GL_COLOR_ARRAY); }

void Q7GL_DisableColorArray() {
    SwitchArray(&g_GLState.colorArray, false, GL_COLOR_ARRAY);
    // Drawing with a colour array leaves OpenGL's current colour undefined, so the cached value no
    // longer describes the driver.
    g_GLState.color = Q7_NO_COLOR;
}

void Q7GL_DisableSecondaryColorArray() {
    SwitchArray(&g_GLState.secondaryColorArray, false, GL_SECONDARY_COLOR_ARRAY_EXT);
    g_GLState.secondaryColor = Q7_NO_COLOR;
}

// The casts come before the shifts because a byte of 128 or more shifted by 24 would not fit a
// signed int. For (1, 0.5, 0, 1) the result is 0xFF007FFF, the layout that Q7GL_SetColor unpacks.
uint32_t Q7_PackColor(float r, float g, float b, float a) {
    return static_cast<uint32_t>(ToByte(a)) << 24 | static_cast<uint32_t>(ToByte(b)) << 16 |
           static_cast<uint32_t>(ToByte(g)) << 8 | ToByte(r);
}
