#pragma once
// The one OpenGL state cache. Every cached operation compares the wanted
// value with the cached one and calls OpenGL only when they differ, so code
// that changes a cached state must go through these operations.
// Main thread only; valid from SetDefaults until the context is released.
#include <cstdint>

#include "engine/app/Q7Globals.h"

enum {
    Q7_TEXTARGET_1D = 1,
    Q7_TEXTARGET_2D = 2,
    Q7_TEXTARGET_RECT = 3,
    Q7_TEXTARGET_3D = 4,
    Q7_TEXTARGET_CUBE = 5,
    Q7_GL_MAX_UNITS = 4,
    Q7_GL_MAX_LIGHTS = 16,
};

// Cached colour value that no colour set matches in practice: the next
// colour set is sent.
const uint32_t Q7_NO_COLOR = 0x12345678u;

class CQ7GLState {
public:
    // Every default, sent to OpenGL unconditionally.
    void SetDefaults();

    uint8_t cullFace = 0;
    uint8_t blend = 0;
    int32_t blendSrc = 0, blendDst = 0;
    float alphaRef = 0.0f;
    int32_t alphaFunc = 0;
    uint8_t alphaTest = 0;
    int32_t depthMask = 0;
    uint32_t color = 0;           // bytes red, green, blue, alpha
    uint32_t secondaryColor = 0;
    uint8_t texTarget[Q7_GL_MAX_UNITS][6] = {};  // [0] reserved, then Q7_TEXTARGET_*
    int32_t boundTexture[Q7_GL_MAX_UNITS] = {};
    int32_t activeTexture = 0;
    int32_t maxTextureUnits = 1, maxTextureSize = 0;
    float maxAnisotropy = 0.0f;
    int32_t clientActiveTexture = 0;
    uint8_t texCoordArray[Q7_GL_MAX_UNITS] = {};
    uint8_t normalArray = 0, colorArray = 0, secondaryColorArray = 0;
    uint8_t lighting = 0;
    uint8_t light[Q7_GL_MAX_LIGHTS] = {};
    float lightAmbient[Q7_GL_MAX_LIGHTS][4] = {};
    float lightDiffuse[Q7_GL_MAX_LIGHTS][4] = {};
    float lightSpecular[Q7_GL_MAX_LIGHTS][4] = {};
    float lightPosition[Q7_GL_MAX_LIGHTS][4] = {};
    int32_t material = 0;
    int32_t localViewer = 0;
    uint8_t fog = 0;
    float fogColor[4] = {};
    float fogDensity = 0.0f, fogStart = 0.0f, fogEnd = 0.0f;
    float clearColor[4] = {};
    float pointSize = 0.0f;
    uint8_t scissorTest = 0;
    int32_t scissor[4] = {};
    // Polygon-offset fill and its last factor and units.
    uint8_t polygonOffset = 0;
    float polygonOffsetFactor = 0.0f, polygonOffsetUnits = 0.0f;
    // The benchmark's texture modes (set by its build, kept by SetDefaults):
    // leaving cube mapping for 2D or rectangle turns GL_NORMALIZE off, and
    // the rectangle mode leaves 2D enabled.
    uint8_t benchTextureModes = 0;
};

// Blending on when off; glBlendFunc when either factor differs.
void Q7GL_SetBlendFunc(int source, int destination);
void Q7GL_DisableBlend();
void Q7GL_EnableLighting();
void Q7GL_DisableLighting();
void Q7GL_EnableCulling(bool on);
void Q7GL_SetDepthWrite(bool on);
void Q7GL_EnableFog(bool on);
void Q7GL_EnableScissor(bool on);
void Q7GL_SetScissor(int x, int y, int width, int height);
void Q7GL_GetScissor(int* x, int* y, int* width, int* height);
// Current colour, bytes red, green, blue, alpha from the lowest up.
void Q7GL_SetColor(uint32_t color);
void Q7GL_SetActiveTexture(int unit);
void Q7GL_SetClientTexture(int unit);
// Texture targets of the active unit: 0 none, 1 1D, 2 2D, 3 rectangle,
// 4 3D, 5 cube map; other modes change nothing.
void Q7GL_SetTextureMode(int mode);
// Marks every unit's texture targets unknown, so that the next texture mode
// asked for is sent whatever the cache held.
void Q7GL_ForgetTextureModes();
// Material 0-5 of the fixed table; other indices change nothing.
void Q7GL_SetMaterial(int index);
void Q7GL_SetFog(const float color[4], float density, float start, float end);
// Binds on the active unit when the name differs from its bound name; kinds
// 1, 2 and 3 bind as GL_TEXTURE_2D, any other kind is the target itself.
void Q7GL_BindTexture(int kind, int name);
// Alpha test on with the function and reference.
void Q7GL_SetAlphaFunc(float reference, int function);
void Q7GL_DisableAlphaTest();
// Polygon-offset fill on with the factor and units.
void Q7GL_SetPolygonOffset(float factor, float units);
void Q7GL_DisablePolygonOffset();
void Q7GL_EnableNormalArray();
void Q7GL_DisableNormalArray();
// Make the unit client-active first when it is not.
void Q7GL_EnableTexCoordArray(int unit);
void Q7GL_DisableTexCoordArray(int unit);
void Q7GL_EnableColorArray();
// Also forgets the current colour, so that the next colour set is sent.
void Q7GL_DisableColorArray();
// Also forgets the current secondary colour.
void Q7GL_DisableSecondaryColorArray();
// Logs blend, alpha test, lighting, texture and array states of every unit;
// leaves unit 0 active.
void Q7GL_DumpState();

// Each component clamped to 0..1, times 255, truncated; r in the lowest byte.
uint32_t Q7_PackColor(float r, float g, float b, float a);

// One display-list name (0 = none).
class CQ7DisplayList {
public:
    CQ7DisplayList() = default;
    ~CQ7DisplayList();
    CQ7DisplayList(const CQ7DisplayList&) = delete;
    CQ7DisplayList& operator=(const CQ7DisplayList&) = delete;

    // A new display-list name (an old one is deleted first).
    void Create();
    int32_t Name() const { return m_name; }

private:
    int32_t m_name = 0;
};
