/*
 * Draws text at once through Q7Text_Draw, or queues it in g_TextQueue until Flush. Each queued
 * node owns a copy of its string, so callers may reuse their buffers. Flush draws all panels
 * first, then gathers the glyphs of all nodes into one coloured vertex batch and draws it in runs
 * that share a texture. It ends in Clear, which frees the nodes and moves the console line back to
 * the top. Immediate draws and Flush share the scratch vector m_Quads.
 */
#include <GL/gl.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/draw2d/Q7Font.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Text.h"
#include "engine/draw2d/Q7TextRecord.h"
#include "engine/gl/Q7OGL.h"
#include "engine/pictures/Q7Textura.h"
#include "engine/gl/Q7VertexBuffer.h"

CQ7TextQueue g_TextQueue;

namespace {

// The font must have a texture; both callers check that before they get here.
void SetTextState(uint32_t colour, const CQ7Font* font) {
    Q7GL_DisableLighting();
    Q7GL_SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Q7GL_SetColor(colour);
    Q7GL_SetActiveTexture(0);
    Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
    font->m_pTexture->Bind();
}

// Glyphs sharing a font in a flush: vertices [first, first + count).
struct GlyphRun {
    const CQ7Font* font;
    // Counted in vertices from the start of the whole batch, not of a node.
    int first;
    int count;
    uint32_t colour;  // of the run's last node
};

// One vertex of the coloured screen-text format: x, y, s, t, colour.
constexpr size_t kGlyphVertexBytes = 20;

// Returns null when memory runs out; the drawing code then skips its draw.
CQ7VertexBuffer* NewScreenTextBuffer(int format) {
    CQ7VertexBuffer* vertices = new (std::nothrow) CQ7VertexBuffer;
    if (vertices) vertices->Create(Q7VB_MEMORY, 1, format);
    return vertices;
}

}  // namespace

int Q7Text_Draw(int x, int y, const char* text, uint32_t colour, CQ7Font* font, float scale) {
    if (!text || !*text) return 0;
    int length = static_cast<int>(std::strlen(text));
    // The length is returned even when nothing can be drawn.
    if (!font || !font->m_pTexture || !g_bGLReady) return length;
    // Cleared rather than created anew, so its storage is reused from draw to draw.
    std::vector<float>& quads = g_TextQueue.m_Quads;
    quads.clear();
    int count = Q7Text_BuildQuads(x, y, text, font, scale, &quads);
    CQ7VertexBuffer* vertices = g_TextQueue.Vertices();
    if (count == 0 || !vertices) return length;
    Q7TextRecord_Add(x, y, text, colour, font, scale);
    // An enabled colour array would take the place of the colour set below.
    if (g_GLState.colorArray) Q7GL_DisableColorArray();
    SetTextState(colour, font);
    vertices->SetData(static_cast<int>(quads.size() * sizeof(float)), quads.data());
    vertices->SetClientArrays();
    glDrawArrays(GL_QUADS, 0, count * 4);
    return length;
}

Q7TextNode* CQ7TextQueue::Add(int x, int y, const char* text, uint32_t colour, float scale, CQ7Font* font) {
    size_t len = text ? std::strlen(text) : 0;
    // A null text becomes an empty string, so a node's text is not null.
    char* copy = new (std::nothrow) char[len + 1];
    Q7TextNode* node = copy ? new (std::nothrow) Q7TextNode : nullptr;
    if (!node) {
        // Reached with a valid copy when only the node's allocation failed; deleting null is
        // harmless.
        delete[] copy;
        return nullptr;
    }
    if (len) std::memcpy(copy, text, len);
    copy[len] = '\0';
    *node = {x, y, copy, colour, font, m_pHead, scale, 0};
    // New nodes go in front, so a flush draws the newest first and older ones after it.
    m_pHead = node;
    return node;
}

CQ7TextQueue::~CQ7TextQueue() {
    Clear();
    delete m_pVertices;
    delete m_pBatch;
}

CQ7VertexBuffer* CQ7TextQueue::Vertices() {
    // A failed creation leaves the pointer null, so the next call tries again.
    if (!m_pVertices) m_pVertices = NewScreenTextBuffer(Q7VF_SCREEN_TEXT);
    return m_pVertices;
}

CQ7VertexBuffer* CQ7TextQueue::Batch() {
    if (!m_pBatch) m_pBatch = NewScreenTextBuffer(Q7VF_SCREEN_TEXT_COLOUR);
    return m_pBatch;
}

void CQ7TextQueue::Clear() {
    while (m_pHead) {
        // Read before the node is deleted, since the link is stored inside it.
        Q7TextNode* next = m_pHead->next;
        delete[] m_pHead->text;
        delete m_pHead;
        m_pHead = next;
    }
    m_iCursorY = kFirstConsoleY;
}

void CQ7TextQueue::Flush() {
    // Without GL, or without a buffer, both passes are skipped, but the nodes are still freed at
    // the end and the queue cannot pile up.
    CQ7VertexBuffer* vertices = g_bGLReady ? Batch() : nullptr;
    // Panels get a pass of their own so that one node's panel does not cover another node's
    // glyphs.
    for (const Q7TextNode* n = vertices ? m_pHead : nullptr; n; n = n->next) {
        // The top byte is the panel's alpha: 0x80000000 draws a panel, 0x00FFFFFF does not.
        if (!(n->band >> 24) || !n->text || !*n->text || !n->font) continue;
        const int pad = n->font->m_iLineHeight / 4 + 2;
        const int w = static_cast<int>(static_cast<float>(Q7Text_GetWidth(n->text, n->font)) * n->scale);
        const int h = static_cast<int>(static_cast<float>(n->font->m_iLineHeight) * n->scale);
        // A line height of 16 gives a pad of 6: the panel reaches 6 pixels past the text at each
        // side, starts 3 above it and is 6 taller.
        OGL_FillRect(n->x - pad, n->y - pad / 2, w + 2 * pad, h + pad, n->band);
    }
    std::vector<GlyphRun> runs;
    m_Glyphs.clear();
    for (const Q7TextNode* n = vertices ? m_pHead : nullptr; n; n = n->next) {
        if (!n->text || !*n->text || !n->font || !n->font->m_pTexture) continue;
        m_Quads.clear();
        const int quads = Q7Text_BuildQuads(n->x, n->y, n->text, n->font, n->scale, &m_Quads);
        if (quads == 0) continue;
        Q7TextRecord_Add(n->x, n->y, n->text, n->colour, n->font, n->scale);
        // Bytes to vertices: five quads already stored take 400 bytes, so the next run starts at
        // vertex 20.
        const int first = static_cast<int>(m_Glyphs.size() / kGlyphVertexBytes);
        // Only neighbouring nodes are merged, which keeps the drawing order: textures A, A, B, A
        // make three runs.
        if (runs.empty() || runs.back().font->m_pTexture != n->font->m_pTexture) runs.push_back({n->font, first, 0, 0});
        runs.back().count += quads * 4;
        runs.back().colour = n->colour;
        for (size_t v = 0; v < m_Quads.size(); v += 4) {
            const size_t at = m_Glyphs.size();
            m_Glyphs.resize(at + kGlyphVertexBytes);
            std::memcpy(&m_Glyphs[at], &m_Quads[v], 4 * sizeof(float));
            // The colour is stored with each vertex, after 16 bytes of position and texture
            // coordinates, so nodes of different colours can share one draw.
            std::memcpy(&m_Glyphs[at + 4 * sizeof(float)], &n->colour, sizeof n->colour);
        }
    }
    if (!runs.empty()) {
        vertices->SetData(static_cast<int>(m_Glyphs.size()), m_Glyphs.data());
        vertices->SetClientArrays();
        for (const GlyphRun& run : runs) {
            // The current colour ends as the last node's, as one draw per node leaves it.
            SetTextState(run.colour, run.font);
            glDrawArrays(GL_QUADS, run.first, run.count);
        }
        // Later draws take their colour from Q7GL_SetColor again.
        Q7GL_DisableColorArray();
    }
    Clear();
}

Q7TextNode* Q7Text_Print(int x, int y, const char* text, uint32_t colour, CQ7Font* font) {
    return g_TextQueue.Add(x, y, text, colour, 1.0f, font);
}

Q7TextNode* Q7Text_PrintOnBand(int x, int y, const char* text, uint32_t colour, CQ7Font* font, uint32_t band) {
    Q7TextNode* node = g_TextQueue.Add(x, y, text, colour, 1.0f, font);
    // Setting the panel after Add is early enough, since nothing is drawn before the flush. Add
    // returns null when memory runs out.
    if (node) node->band = band;
    return node;
}

Q7TextNode* Q7Text_PrintScaled(int x, int y, const char* text, uint32_t colour, CQ7Font* font, float scale) {
    return g_TextQueue.Add(x, y, text, colour, scale, font);
}

int Q7Text_PrintLine(const char* text, uint32_t colour, CQ7Font* font) {
    int height = font ? font->m_iLineHeight : 0;
    g_TextQueue.Add(10, g_TextQueue.m_iCursorY, text, colour, 1.0f, font);
    // With a line height of 12, lines go to y 50, 62, 74 until a flush or Clear. A null font adds
    // no height.
    g_TextQueue.m_iCursorY += height;
    return height;
}

int Q7Text_Printf(uint32_t colour, const char* format, ...) {
    char buffer[2048];
    va_list args;
    // Makes a null format queue an empty line instead of unset bytes.
    buffer[0] = '\0';
    va_start(args, format);
    if (format) std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return Q7Text_PrintLine(buffer, colour, &g_fntTahoma7);
}

void Q7Text_FlushQueue() { g_TextQueue.Flush(); }
