/*
 * Stores grey triangles as screen-pixel vertices and, on Render, multiplies them into the frame
 * before the panel's own list draws on top.
 */
#include "engine/draw2d/Marcador.h"

#include <GL/gl.h>

#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"

Marcador::Marcador() {
    m_bNotOwned = 1;
    m_Vertices.reserve(128);
}

Marcador::~Marcador() { Clear(); }

void Marcador::AddTriangle(const Q7MarcadorCorner* a, const Q7MarcadorCorner* b, const Q7MarcadorCorner* c) {
    // All three corners are checked before one is stored, so a null corner adds nothing and the
    // vertex count grows by whole triangles.
    for (const Q7MarcadorCorner* corner : {a, b, c}) {
        if (!corner) return;
    }
    for (const Q7MarcadorCorner* corner : {a, b, c}) {
        // Only the low byte counts: a shade of 0x180 gives 128 / 255, about 0.5.
        float s = static_cast<float>(corner->shade & 0xFF) / 255.0f;
        m_Vertices.push_back({corner->x * static_cast<float>(g_iScrWd) * 0.0015625f,
                              static_cast<float>(g_iScrHg) * corner->y * 0.0020833334f,
                              Q7_PackColor(s, s, s, 1.0f)});
    }
}

void Marcador::Clear() {
    Q7_Log("Marcador::Clear");
    m_Vertices.clear();
    m_List.RemoveAndDeleteAllObjects();
    m_List.FreeImages();
    Q7_Log("Tama\xF1o final: %d", m_List.ObjectCount());
}

void Marcador::Render() {
    if (!m_bVisible) return;
    Q7GL_SetTextureMode(0);
    // The result is the scene colour times the vertex colour, so white changes nothing and black
    // blackens.
    Q7GL_SetBlendFunc(GL_ZERO, GL_SRC_COLOR);
    Q7GL_DisableLighting();
    Q7GL_EnableCulling(false);
    if (!m_Vertices.empty()) {
        glBegin(GL_TRIANGLES);
        for (const Vertex& v : m_Vertices) {
            Q7GL_SetColor(v.colour);
            glVertex2f(v.x, v.y);
        }
        glEnd();
    }
    Q7GL_EnableCulling(true);
    // Resets the last corner's grey, which would otherwise remain the current colour for the list.
    Q7GL_SetColor(0xFFFFFFFFu);
    m_List.Render();
}
