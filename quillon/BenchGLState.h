#pragma once
// The benchmark's additions to the engine's GL state cache
// (engine/gl/Q7GLState.h): materials as records, the state of a material
// pass, light positions and colours by light number, and the local viewer.
// Like the cache, every operation compares before it calls GL.
#include <cstdint>

#include "quillon/scene/BenchMath.h"

// A material: ambient, diffuse and specular RGBA and the shininess.
struct CQ7Material {
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float shininess;
};

// Ambient 0.4, diffuse white, no specular, shininess 1.
extern const CQ7Material kQ7DefaultMaterial;
// The material last sent to GL.
extern CQ7Material g_CurrentMaterial;

// The state a material pass draws with (the material passes hold one).
struct CQ7PassState {
    uint8_t culling = 1;
    uint8_t blending = 0;
    uint8_t alphaTest = 0;
    uint8_t lighting = 1;
    int32_t blendSource = 0x0001;       // GL_ONE
    int32_t blendDestination = 0;       // GL_ZERO
    float alphaReference = 0.0f;
    int32_t alphaFunction = 0x0206;     // GL_GEQUAL
    uint8_t depthWrite = 1;
    uint32_t color = 0xFFFFFFFFu;       // bytes R, G, B, A; 0: from the waves
    CQ7Wave colorWaves[4];              // red, green, blue, alpha
    CQ7Material material = kQ7DefaultMaterial;
    uint8_t localViewer = 0;
};

// Sends the colours whose red, green or blue differ from the current
// material's (alpha is not compared) and a changed shininess. With the
// LocalViewer setting, a material with specular colour turns the GL local
// viewer on and one without turns it off.
void Q7GL_SetMaterial(const CQ7Material& material);
// Culling, lighting (with the material, the pass's local viewer and the
// normal array), blending, alpha test, depth writes and, unlit, the colour:
// the pass's packed colour, or when that is 0 its waves at `time`, clamped.
void Q7GL_ApplyPassState(const CQ7PassState& pass, float time);

// Position of light n (always sent); w 0 makes a directional light. Light
// numbers outside 0 .. g_iGLLights - 1 are ignored by these four.
void Q7GL_SetLightPosition(int n, float x, float y, float z, float w);
// Colours of light n, sent when red, green or blue differ from the cache.
void Q7GL_SetLightAmbient(int n, float r, float g, float b);
void Q7GL_SetLightDiffuse(int n, float r, float g, float b);
void Q7GL_SetLightSpecular(int n, float r, float g, float b);
// GL local viewer off when it is on.
void Q7GL_LocalViewerOff();

// Each component clamped to 0..1, times 255, truncated (a NaN gives 0);
// red in the lowest byte.
uint32_t Q7GL_PackColor(float r, float g, float b, float a);
// The value raised to low, then lowered to high.
float Q7Math_Clamp(float value, float low, float high);

// The benchmark's part of the cache defaults, once the engine's stand:
// the material cache holds specular 0.8 and shininess 12, then the default
// material is applied (only its specular and shininess reach GL); the local
// viewer a pass asked for is off; the cache follows the benchmark's texture
// modes from here on.
void Bench_GLStateDefaults();
