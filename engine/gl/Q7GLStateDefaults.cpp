/*
 * Puts OpenGL and g_GLState into one known state, and logs what the driver reports.
 * CQ7GLState::SetDefaults sends its calls even when the cache already holds the value; where a
 * comparing helper does the sending, the cache is first given a different value. The texture reset
 * ends on unit 0, and the lights are cleared before light 0 is set up. The unit limit, extension
 * flags and screen size are read here, so they must be filled in beforehand. Fog is not reset: its
 * cached values are sent again.
 */
#include <cstring>

#include "engine/gl/Q7GLExt.h"
#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7GLTable.h"
#include "engine/app/Q7Log.h"

namespace {

// OpenGL guarantees eight lights; the cache keeps sixteen records.
const int kGLLights = 8;

const GLenum kUnitTargets[6] = {0, GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_RECTANGLE_NV,
                                GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP_ARB};

// Whether the driver knows the texture target at all (disabling an unknown
// target is a GL error).
bool TargetKnown(int target) {
    switch (target) {
    case Q7_TEXTARGET_RECT:
        return g_bGL_NV_texture_rectangle || g_bGL_EXT_texture_rectangle ||
               g_bGL_ARB_texture_rectangle;
    case Q7_TEXTARGET_3D:
        return g_iGLVersion >= 102;
    case Q7_TEXTARGET_CUBE:
        return g_bGL_ARB_texture_cube_map;
    default:
        return true;
    }
}

// Gives at least 1 and at most Q7_GL_MAX_UNITS: a driver with 8 units gives 4, and one without
// multitexture gives 1.
int UnitCount() {
    const int units = g_GLState.maxTextureUnits;
    if (!g_bGL_ARB_multitexture || units < 1) return 1;
    return units > Q7_GL_MAX_UNITS ? Q7_GL_MAX_UNITS : units;
}

void ResetTextureUnits(const Q7GLTable& gl) {
    // Counts down so that unit 0 comes last and stays active, as the zeros stored below and the
    // final glEnable require.
    for (int unit = UnitCount() - 1; unit >= 0; --unit) {
        gl.ActiveTexture(GL_TEXTURE0_ARB + unit);
        gl.ClientActiveTexture(GL_TEXTURE0_ARB + unit);
        for (int t = Q7_TEXTARGET_1D; t <= Q7_TEXTARGET_CUBE; ++t)
            if (TargetKnown(t)) gl.Disable(kUnitTargets[t]);
        gl.BindTexture(GL_TEXTURE_2D, 0);
        gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    std::memset(g_GLState.texTarget, 0, sizeof g_GLState.texTarget);
    std::memset(g_GLState.boundTexture, 0, sizeof g_GLState.boundTexture);
    std::memset(g_GLState.texCoordArray, 0, sizeof g_GLState.texCoordArray);
    g_GLState.activeTexture = 0;
    g_GLState.clientActiveTexture = 0;
    g_GLState.texTarget[0][Q7_TEXTARGET_2D] = 1;
    gl.Enable(GL_TEXTURE_2D);
}

void ResetArrays(const Q7GLTable& gl) {
    gl.DisableClientState(GL_NORMAL_ARRAY);
    gl.DisableClientState(GL_COLOR_ARRAY);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    if (g_bGL_EXT_secondary_color) gl.DisableClientState(GL_SECONDARY_COLOR_ARRAY_EXT);
    g_GLState.normalArray = g_GLState.colorArray = g_GLState.secondaryColorArray = 0;
}

void ResetLights(const Q7GLTable& gl) {
    for (int i = 0; i < Q7_GL_MAX_LIGHTS; ++i) {
        float* records[4] = {g_GLState.lightAmbient[i], g_GLState.lightDiffuse[i],
                             g_GLState.lightSpecular[i], g_GLState.lightPosition[i]};
        for (float* r : records) {
            // Black is recorded here but not sent. No colour in SetUpLight0 is black, so SetLight0
            // then finds a difference and sends all three.
            r[0] = r[1] = r[2] = 0.0f;
            r[3] = 1.0f;
        }
        g_GLState.light[i] = i == 0 ? 1 : 0;
        // OpenGL need not accept GL_LIGHT0 + i beyond the guaranteed lights, so records 8 to 15
        // change in the cache alone.
        if (i < kGLLights) {
            if (i == 0)
                gl.Enable(GL_LIGHT0);
            else
                gl.Disable(GL_LIGHT0 + i);
        }
    }
    g_GLState.lighting = 1;
    gl.Enable(GL_LIGHTING);
}

// Sends one light-0 colour when it differs from the cached one.
void SetLight0(const Q7GLTable& gl, GLenum name, float* cached, const float value[4]) {
    if (std::memcmp(cached, value, 4 * sizeof(float)) == 0) return;
    std::memcpy(cached, value, 4 * sizeof(float));
    gl.Lightfv(GL_LIGHT0, name, value);
}

void SetUpLight0(const Q7GLTable& gl) {
    const float ambient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const float specular[4] = {1.0f, 1.0f, 0.8f, 1.0f};
    const float position[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    SetLight0(gl, GL_AMBIENT, g_GLState.lightAmbient[0], ambient);
    SetLight0(gl, GL_DIFFUSE, g_GLState.lightDiffuse[0], diffuse);
    SetLight0(gl, GL_SPECULAR, g_GLState.lightSpecular[0], specular);
    // Sent without comparing, because OpenGL transforms the position by the modelview matrix
    // current at the call. The fourth component of 0 makes the light directional, shining from (1,
    // 1, 1).
    std::memcpy(g_GLState.lightPosition[0], position, sizeof position);
    gl.Lightfv(GL_LIGHT0, GL_POSITION, position);
}

void SetUpFog(const Q7GLTable& gl) {
    if (g_GLState.fog)
        gl.Enable(GL_FOG);
    else
        gl.Disable(GL_FOG);
    gl.Fogi(GL_FOG_MODE, GL_LINEAR);
    gl.Hint(GL_FOG_HINT, GL_NICEST);
    gl.Fogfv(GL_FOG_COLOR, g_GLState.fogColor);
    gl.Fogf(GL_FOG_DENSITY, g_GLState.fogDensity);
    gl.Fogf(GL_FOG_START, g_GLState.fogStart);
    gl.Fogf(GL_FOG_END, g_GLState.fogEnd);
    const float* c = g_GLState.clearColor;
    gl.ClearColor(c[0], c[1], c[2], c[3]);
}

}  // namespace

void CQ7GLState::SetDefaults() {
    const Q7GLTable& gl = Q7GL_Table();
    cullFace = 1;
    gl.Enable(GL_CULL_FACE);
    blend = 0;
    gl.Disable(GL_BLEND);
    blendSrc = GL_ONE;
    blendDst = GL_ZERO;
    gl.BlendFunc(GL_ONE, GL_ZERO);
    alphaTest = 0;
    gl.Disable(GL_ALPHA_TEST);
    // With GL_GEQUAL and a reference of 0, every fragment would pass.
    alphaFunc = GL_GEQUAL;
    alphaRef = 0.0f;
    gl.AlphaFunc(GL_GEQUAL, 0.0f);
    depthMask = 1;
    gl.DepthMask(GL_TRUE);
    color = 0xFFFFFFFFu;
    const GLubyte white[4] = {255, 255, 255, 255};
    gl.Color4ubv(white);
    secondaryColor = 0xFFFFFFFFu;
    ResetTextureUnits(gl);
    ResetArrays(gl);
    ResetLights(gl);
    localViewer = 0;
    gl.LightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    // Any index but 0 would do: Q7GL_SetMaterial returns early when the index equals the cached
    // one, and material 0 would then not reach the driver.
    material = 2;
    Q7GL_SetMaterial(0);
    SetUpLight0(gl);
    SetUpFog(gl);
    pointSize = 12.0f;
    gl.PointSize(12.0f);
    scissorTest = 0;
    gl.Disable(GL_SCISSOR_TEST);
    const int32_t box[4] = {0, 0, static_cast<int32_t>(g_iScrWd), static_cast<int32_t>(g_iScrHg)};
    std::memcpy(scissor, box, sizeof box);
    gl.Scissor(box[0], box[1], box[2], box[3]);
}

// Asks the driver directly, past the function table, so the log can show where it differs from the
// cache; the blend factors printed come from the cache.
void Q7GL_DumpState() {
    Q7_Log("GL state: blend %d (%d, %d) alpha test %d lighting %d", glIsEnabled(GL_BLEND),
           g_GLState.blendSrc, g_GLState.blendDst, glIsEnabled(GL_ALPHA_TEST),
           glIsEnabled(GL_LIGHTING));
    for (int unit = 0; unit < UnitCount(); ++unit) {
        // The target and binding queries answer for the active unit and the array query for the
        // client-active unit, so both are selected.
        if (glActiveTextureARB) glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        if (glClientActiveTextureARB) glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        Q7_Log("  unit %d: 1D %d 2D %d bound %d texcoord array %d", unit,
               glIsEnabled(GL_TEXTURE_1D), glIsEnabled(GL_TEXTURE_2D), bound,
               glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    }
    if (glActiveTextureARB) glActiveTextureARB(GL_TEXTURE0_ARB);
    if (glClientActiveTextureARB) glClientActiveTextureARB(GL_TEXTURE0_ARB);
    // The unit calls above bypassed the cache, so it is brought into line here; otherwise a later
    // Q7GL_SetActiveTexture could be skipped wrongly.
    g_GLState.activeTexture = 0;
    g_GLState.clientActiveTexture = 0;
    Q7_Log("  arrays: vertex %d normal %d colour %d", glIsEnabled(GL_VERTEX_ARRAY),
           glIsEnabled(GL_NORMAL_ARRAY), glIsEnabled(GL_COLOR_ARRAY));
}
