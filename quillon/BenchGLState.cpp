/*
 * Applies materials, lights and whole pass states to GL. Material colours, shininess, light
 * colours and the local viewer are compared with the value last stored here, not with one read
 * back from GL, and are sent only on a difference. Q7GL_ApplyPassState sets a pass's switches and
 * hands a lit pass's material to Q7GL_SetMaterial. Bench_GLStateDefaults has to run before the
 * first pass so that cache and GL start out equal.
 */
#include "quillon/BenchGLState.h"

#include <GL/gl.h>

#include <cstring>

#include "quillon/BenchGlobals.h"
#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7GLTable.h"

const CQ7Material kQ7DefaultMaterial = {{0.4f, 0.4f, 0.4f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 1.0f};
CQ7Material g_CurrentMaterial = kQ7DefaultMaterial;

namespace {

// The local viewer the last pass asked for.
uint8_t g_passLocalViewer = 0;

// Exact comparison without a tolerance, so even a rounding difference counts as a change.
bool RgbDiffers(const float a[4], const float b[4]) { return a[0] != b[0] || a[1] != b[1] || a[2] != b[2]; }

void SendLocalViewer(int on) {
    if (g_GLState.localViewer == on) return;
    g_GLState.localViewer = on;
    Q7GL_Table().LightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, on);
}

bool LightNumberValid(int n) { return n >= 0 && n < g_iGLLights && n < Q7_GL_MAX_LIGHTS; }

// Sends one colour of light n when its red, green or blue differ.
void SetLightColour(int n, GLenum name, float cached[][4], float r, float g, float b) {
    // The check has to precede the comparison, which already indexes the cache with n.
    if (!LightNumberValid(n)) return;
    const float colour[4] = {r, g, b, 1.0f};
    if (!RgbDiffers(cached[n], colour)) return;
    std::memcpy(cached[n], colour, sizeof colour);
    Q7GL_Table().Lightfv(GL_LIGHT0 + n, name, colour);
}

// Waves may swing outside 0..1, so each is clamped before packing: 1.5, 0.5, -0.2 and 1 become 1,
// 0.5, 0 and 1, packed as 0xFF007FFF.
uint32_t WaveColour(const CQ7Wave waves[4], float time) {
    float c[4];
    for (int i = 0; i < 4; ++i) c[i] = Q7Math_Clamp(Q7Math_Wave(waves[i], time), 0.0f, 1.0f);
    return Q7GL_PackColor(c[0], c[1], c[2], c[3]);
}

}  // namespace

void Q7GL_SetMaterial(const CQ7Material& m) {
    if (g_Config.LocalViewer) {
        if (m.specular[0] != 0.0f || m.specular[1] != 0.0f || m.specular[2] != 0.0f)
            SendLocalViewer(1);
        else
            Q7GL_LocalViewerOff();
    }
    const Q7GLTable& gl = Q7GL_Table();
    // The cached pointers look into g_CurrentMaterial itself, so the record is replaced only after
    // the loop has compared all three colours.
    const struct {
        GLenum name;
        const float* wanted;
        const float* cached;
    } colours[3] = {{GL_AMBIENT, m.ambient, g_CurrentMaterial.ambient},
                    {GL_DIFFUSE, m.diffuse, g_CurrentMaterial.diffuse},
                    {GL_SPECULAR, m.specular, g_CurrentMaterial.specular}};
    bool sent = false;
    for (const auto& c : colours) {
        if (!RgbDiffers(c.wanted, c.cached)) continue;
        gl.Materialfv(GL_FRONT_AND_BACK, c.name, c.wanted);
        sent = true;
    }
    // Shininess is stored on its own because the whole record is copied only when a colour was
    // sent.
    if (m.shininess != g_CurrentMaterial.shininess) {
        gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, m.shininess);
        g_CurrentMaterial.shininess = m.shininess;
    }
    if (sent) g_CurrentMaterial = m;
}

void Q7GL_ApplyPassState(const CQ7PassState& pass, float time) {
    Q7GL_EnableCulling(pass.culling != 0);
    if (pass.lighting)
        Q7GL_EnableLighting();
    else
        Q7GL_DisableLighting();
    if (pass.lighting) {
        Q7GL_SetMaterial(pass.material);
        // Compared with the last lit pass's request, not with the GL state: while passes keep
        // asking for the same, the viewer stays as Q7GL_SetMaterial left it.
        if (pass.localViewer != g_passLocalViewer) {
            g_passLocalViewer = pass.localViewer;
            SendLocalViewer(pass.localViewer ? 1 : 0);
        }
        Q7GL_EnableNormalArray();
    }
    if (pass.blending)
        Q7GL_SetBlendFunc(pass.blendSource, pass.blendDestination);
    else
        Q7GL_DisableBlend();
    if (pass.alphaTest)
        Q7GL_SetAlphaFunc(pass.alphaReference, pass.alphaFunction);
    else
        Q7GL_DisableAlphaTest();
    Q7GL_SetDepthWrite(pass.depthWrite != 0);
    // A packed 0 selects the waves, so transparent black cannot be given as a fixed colour.
    if (!pass.lighting) Q7GL_SetColor(pass.color != 0 ? pass.color : WaveColour(pass.colorWaves, time));
}

void Q7GL_SetLightPosition(int n, float x, float y, float z, float w) {
    if (!LightNumberValid(n)) return;
    float* position = g_GLState.lightPosition[n];
    position[0] = x;
    position[1] = y;
    position[2] = z;
    position[3] = w;
    // Sent even when unchanged, since GL transforms the position by the model-view matrix current
    // at this call: the same numbers under another camera mean another light.
    Q7GL_Table().Lightfv(GL_LIGHT0 + n, GL_POSITION, position);
}

void Q7GL_SetLightAmbient(int n, float r, float g, float b) {
    SetLightColour(n, GL_AMBIENT, g_GLState.lightAmbient, r, g, b);
}

void Q7GL_SetLightDiffuse(int n, float r, float g, float b) {
    SetLightColour(n, GL_DIFFUSE, g_GLState.lightDiffuse, r, g, b);
}

void Q7GL_SetLightSpecular(int n, float r, float g, float b) {
    SetLightColour(n, GL_SPECULAR, g_GLState.lightSpecular, r, g, b);
}

void Q7GL_LocalViewerOff() { SendLocalViewer(0); }

uint32_t Q7GL_PackColor(float r, float g, float b, float a) { return Q7_PackColor(r, g, b, a); }

float Q7Math_Clamp(float value, float low, float high) {
    // With low above high the result is high; a NaN fails both tests and comes back unchanged.
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

void Bench_GLStateDefaults() {
    g_GLState.benchTextureModes = 1;
    // Ambient and diffuse already match the default material, so the call below finds only
    // specular and shininess different.
    g_CurrentMaterial = {{0.4f, 0.4f, 0.4f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.8f, 0.8f, 0.8f, 1.0f}, 12.0f};
    g_passLocalViewer = 0;
    Q7GL_SetMaterial(kQ7DefaultMaterial);
}
