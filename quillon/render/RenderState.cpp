/*
 * Sends GL state changes for texture units, lights and fragment programs only when a cached copy
 * says they differ. The texture-generation and matrix flags live here per unit, while light,
 * target and depth entries live in the shared g_GLState. Functions without a unit argument act on
 * the unit that is active, so callers select the unit first. The cache holds only as long as GL is
 * changed through these calls.
 */
#include "quillon/render/RenderState.h"

#include "quillon/BenchGlobals.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7GLTable.h"
#include "engine/pictures/Q7Textura.h"

namespace {

uint8_t g_texGen[Q7_GL_MAX_UNITS] = {};
uint8_t g_texMatrix[Q7_GL_MAX_UNITS] = {};
uint8_t g_fragmentProgram = 0;

// Clamps the index so that an out-of-range active unit cannot index past the arrays.
int ActiveUnit() {
    const int unit = g_GLState.activeTexture;
    return unit < 0 ? 0 : unit >= Q7_GL_MAX_UNITS ? Q7_GL_MAX_UNITS - 1 : unit;
}

void Switch(bool on, unsigned cap) {
    if (on)
        Q7GL_Table().Enable(cap);
    else
        Q7GL_Table().Disable(cap);
}

}  // namespace

void Q7GL_ResetPassState() {
    // Zero means off or identity, which is what a new GL context starts with, so nothing is sent
    // here.
    for (int u = 0; u < Q7_GL_MAX_UNITS; ++u) g_texGen[u] = g_texMatrix[u] = 0;
    g_fragmentProgram = 0;
}

void Q7GL_EnableTexGen(bool on) {
    uint8_t& cached = g_texGen[ActiveUnit()];
    if (cached == (on ? 1 : 0)) return;
    cached = on ? 1 : 0;
    if (on) {
        for (GLenum coord : {GL_S, GL_T, GL_R}) glTexGeni(coord, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP_ARB);
    }
    for (GLenum cap : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R}) Switch(on, cap);
}

bool Q7GL_TexGenOn(int unit) { return unit >= 0 && unit < Q7_GL_MAX_UNITS && g_texGen[unit]; }

void Q7GL_SetTexMatrix(const CQ7Matrix* matrix) {
    uint8_t& set = g_texMatrix[ActiveUnit()];
    // Only the reset is skipped when redundant; a given matrix is loaded each time, since only a
    // flag is kept and not its values.
    if (!matrix && !set) return;
    glMatrixMode(GL_TEXTURE);
    if (matrix)
        glLoadMatrixf(matrix->m);
    else
        glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    set = matrix ? 1 : 0;
}

void Q7GL_DisableTextureUnit(int unit) {
    if (unit < 0 || unit >= Q7_GL_MAX_UNITS) return;
    bool any = g_texGen[unit] != 0;
    for (int t = 1; t <= Q7_TEXTARGET_CUBE; ++t) any = any || g_GLState.texTarget[unit][t];
    if (!any) return;
    // The next two calls work on the active unit, so it must be switched first. A unit already off
    // returns above and leaves the active unit as it was.
    Q7GL_SetActiveTexture(unit);
    Q7GL_SetTextureMode(0);
    Q7GL_EnableTexGen(false);
}

void Q7GL_EnableLight(int n, bool on) {
    if (n < 0 || n >= g_iGLLights || n >= Q7_GL_MAX_LIGHTS) return;
    if (g_GLState.light[n] == (on ? 1 : 0)) return;
    g_GLState.light[n] = on ? 1 : 0;
    Switch(on, GL_LIGHT0 + n);
}

bool Q7GL_LightOn(int n) { return n >= 0 && n < Q7_GL_MAX_LIGHTS && g_GLState.light[n]; }

void Q7GL_EnableFragmentProgram(bool on) {
    if (!g_bGL_ARB_fragment_program || g_fragmentProgram == (on ? 1 : 0)) return;
    g_fragmentProgram = on ? 1 : 0;
    Switch(on, GL_FRAGMENT_PROGRAM_ARB);
}

void Q7GL_DepthWriteOff() {
    if (g_GLState.depthMask) Q7GL_SetDepthWrite(false);
}

void Q7GL_BindTextureObject(const CQ7Textura* texture) {
    if (texture) Q7GL_BindTexture(texture->m_iTarget, texture->m_iGLName);
}

void Q7GL_ForgetBoundTextures() {
    // No texture name is -1, so the next bind on each unit cannot match a stale entry.
    for (int u = 0; u < Q7_GL_MAX_UNITS; ++u) g_GLState.boundTexture[u] = -1;
}
