/*
 * Switches between the 3D projection and a pixel-based 2D pass, and draws simple untextured shapes
 * in immediate mode. OGL_Begin2D puts the origin at the top left with y growing downwards, and the
 * rectangle and frame helpers count in those units. OGL_End2D restores the projection that
 * OGL_Resize saved, so a resize has to come first. The shapes set texture mode and colour through
 * the state cache and leave them changed.
 */
#include <cmath>

#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7OGL.h"

namespace {

// The last ambient colour sent to GL. No ordinary colour is negative, so the first
// OGL_SetAmbientLight call gets through.
float g_ambient[4] = {-1.0f, -1.0f, -1.0f, 0.0f};

void Line(float x0, float y0, float x1, float y1) {
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
}

// Bevel of n lines: top and left in `light`, bottom and right in `dark`.
void Bevel(int x, int y, int w, int h, int n, uint32_t light, uint32_t dark) {
    Q7GL_SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Q7GL_SetTextureMode(0);
    Q7GL_SetColor(light);
    glBegin(GL_LINES);
    for (int i = 0; i < n; ++i) {
        Line(x + i, y + i, x + w - i, y + i);
        Line(x + i, y + i, x + i, y + h - i);
    }
    glEnd();
    Q7GL_SetColor(dark);
    glBegin(GL_LINES);
    for (int i = 0; i < n; ++i) {
        Line(x + w - i, y + h - i, x + i, y + h - i);
        Line(x + w - i, y + h - i, x + w - i, y + i);
    }
    glEnd();
}

}  // namespace

void OGL_Begin2D() {
    Q7GL_DisablePolygonOffset();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, g_iScrWd, g_iScrHg, 0.0, -20000.0, 20000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    Q7GL_EnableScissor(true);
    Q7GL_SetScissor(0, 0, static_cast<int>(g_iScrWd), static_cast<int>(g_iScrHg));
    Q7GL_SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The modelview matrix stays at the identity, so 3D drawing has to load its own.
void OGL_End2D() {
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(g_mProjection.m);
    glMatrixMode(GL_MODELVIEW);
    Q7GL_EnableScissor(false);
    Q7GL_EnableCulling(true);
}

void OGL_SetAmbientLight(float r, float g, float b, float a) {
    (void)a;  // the light model's ambient alpha stays 0
    if (r == g_ambient[0] && g == g_ambient[1] && b == g_ambient[2]) return;
    g_ambient[0] = r;
    g_ambient[1] = g;
    g_ambient[2] = b;
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, g_ambient);
}

void OGL_FillRect(int x, int y, int w, int h, uint32_t color) {
    Q7GL_DisableLighting();
    Q7GL_SetTextureMode(0);
    Q7GL_SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Q7GL_SetColor(color);
    glBegin(GL_QUADS);
    glVertex2i(x, y);
    // Down, right, then up is counter-clockwise on screen, which keeps the quad front-facing under
    // GL_CCW.
    glVertex2i(x, y + h);
    glVertex2i(x + w, y + h);
    glVertex2i(x + w, y);
    glEnd();
}

void OGL_DrawRaisedFrame(int x, int y, int w, int h, int n) {
    Bevel(x, y, w, h, n, 0xFFFFFFFFu, 0x80000000u);
}

void OGL_DrawSunkenFrame(int x, int y, int w, int h, int n) {
    Bevel(x, y, w, h, n, 0x80000000u, 0xFFFFFFFFu);
}

void OGL_DrawRect(int x, int y, int w, int h, int n, uint32_t color) {
    Q7GL_SetTextureMode(0);
    Q7GL_SetColor(color);
    glBegin(GL_LINES);
    for (int i = 0; i < n; ++i) {
        // The half puts lines on pixel centres, and the -1 keeps them inside the rectangle: x = 10
        // and w = 5 give 10.5 to 14.5, pixels 10 to 14.
        const float left = x + i + 0.5f, top = y + i + 0.5f;
        const float right = x + w - 1 - i + 0.5f, bottom = y + h - 1 - i + 0.5f;
        Line(left, top, right, top);
        Line(right, top, right, bottom);
        Line(right, bottom, left, bottom);
        Line(left, bottom, left, top);
    }
    glEnd();
}

void OGL_DrawWireSphere(const float centre[3], float radius) {
    const float kPi = 3.14159265f;
    Q7GL_SetTextureMode(0);
    Q7GL_DisableLighting();
    Q7GL_SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Q7GL_SetColor(Q7_PackColor(128 / 255.0f, 128 / 255.0f, 1.0f, 120 / 255.0f));
    glBegin(GL_LINE_LOOP);
    // Both angles take 13 steps of 0.5 from -pi, so a single loop joins 169 points and each ring
    // runs on into the next.
    for (float u = -kPi; u < kPi; u += 0.5f)
        for (float v = -kPi; v < kPi; v += 0.5f)
            glVertex3f(radius * std::sin(v) * std::cos(u) + centre[0],
                       radius * std::sin(v) * std::sin(u) + centre[1],
                       radius * std::cos(v) + centre[2]);
    glEnd();
}
