#pragma once
// The registry of materials in render order and the frame's render queue:
// submeshes queued as draw items on their shader, billboard points as
// camera-facing quads in one shared quad array. Per frame: instances queue,
// RenderQueue draws shader by shader, ResetQueue empties.
#include <cstdint>
#include <vector>

#include "quillon/render/Shader.h"
#include "engine/gl/Q7VertexBuffer.h"

enum {
    Q7_QUEUE_ITEMS = 2400,           // draw items of a frame
    Q7_SHADER_QUADS = 249,           // quads of one billboard shader in a frame
    Q7_QUEUE_QUAD_VERTICES = 1996,   // quad vertices of a frame (499 quads)
    Q7_QUAD_VERTEX_ROOM = 2000,
};

// A quad vertex: eye-space position, 4 unused bytes, uv, packed colour.
struct CQ7QuadVertex {
    float x, y, z;
    uint32_t unused;
    float u, v;
    uint32_t colour;
};
static_assert(sizeof(CQ7QuadVertex) == 28, "quad vertices are 28 bytes");

class CQ7ShaderManager {
public:
    CQ7ShaderManager() = default;
    ~CQ7ShaderManager();
    CQ7ShaderManager(const CQ7ShaderManager&) = delete;
    CQ7ShaderManager& operator=(const CQ7ShaderManager&) = delete;

    void AddShader(CQ7Shader* shader);
    CQ7Shader* FindShader(const char* name, bool fallback) const;
    void SortShaders();
    void InitQueue();
    void RenderQueue();
    // Draws the queue once with every item lit by none, then by the first
    // one, two, ... of `lights` (a warm-up that is cleared away), the items
    // left as they were.
    void WarmUpLights(CQ7Light* const* lights, int lightCount);
    void ResetQueue();
    void FreeAll();

    // The next free item of the pool, null when all are in use.
    CQ7DrawItem* TakeItem();
    // Fills the quad index buffer object from the billboard shaders; false
    // when there is none to fill (the shaders' own lists are drawn then).
    bool StreamQuadIndices();

    CQ7Shader* head = nullptr;
    int32_t count = 0;
    CQ7QuadVertex quadVertices[Q7_QUAD_VERTEX_ROOM] = {};
    int32_t quadVertexCount = 0;
    CQ7VertexBuffer quadBuffer;
    // The frame's billboard indices of all shaders, in drawing order, in one
    // element buffer object (with UseARBVBO).
    CQ7IndexBuffer quadIndexBuffer;
    std::vector<uint16_t> quadIndexStream;
    bool quadIndicesStreamed = false;
    std::vector<CQ7DrawItem> pool;
    int32_t itemCount = 0;
};

extern CQ7ShaderManager g_ShaderManager;

void Q7Shader_Add(CQ7Shader* shader);
// First shader of that name without case; with `fallback`, the first
// shader of the list when none matches; null without shaders.
CQ7Shader* Q7Shader_Find(const char* name, bool fallback);
void Q7Shader_SortAll();
// Empties the list, makes the item pool and (with UseARBVBO) the quad
// vertex buffer.
void Q7Shader_InitQueue();
void Q7Shader_RenderQueue();
void Q7Shader_ResetQueue();
void Q7Shader_FreeAll();
// Render order: < 0 when a draws before b. DRAWNONE (and shaders without a
// chosen level or passes) last, billboards after the rest, lower SORT class,
// a first texture before none (equal textures together), fewer passes, a
// GL_ZERO destination first, then unlit before lit and no alpha test first.
int Q7Shader_CompareOrder(const CQ7Shader* a, const CQ7Shader* b);
// Whether fog was on when the queue began drawing (the scene's fog).
bool Q7Shader_SceneFog();
