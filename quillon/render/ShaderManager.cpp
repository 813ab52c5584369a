/*
 * Keeps the materials in a linked list sorted for drawing and draws what was queued on them each
 * frame. Submeshes become pooled items on their shader's list, while billboard points become
 * eye-space quads in one shared vertex array. RenderQueue uploads the quads, then walks the list
 * and lets each shader's chosen level run its passes. InitQueue makes the pool and clears the
 * list, so shaders are added and submeshes queued after it. ResetQueue must follow the frame's
 * drawing, or its items and quads stay queued.
 */
#include "quillon/render/ShaderManager.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

#include "quillon/render/RenderState.h"
#include "quillon/scene/Lights.h"
#include "quillon/scene/SubMesh.h"
#include "engine/app/Q7Clock.h"
#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7GLTable.h"
#include "engine/pictures/Q7Textura.h"

CQ7ShaderManager g_ShaderManager;

namespace {

// Taken before anything is drawn, because a level switches fog off from its second pass on and
// g_GLState.fog then no longer tells the scene's setting.
bool g_sceneFog = false;

// The level a shader draws: null for one that draws nothing.
const CQ7ShaderLevel* DrawnLevel(const CQ7Shader* s) {
    return s && s->chosen && s->chosen->passCount > 0 && !s->chosen->drawNone ? s->chosen : nullptr;
}

int SortOrder(const void* a, const void* b) {
    return Q7Shader_CompareOrder(*static_cast<CQ7Shader* const*>(a), *static_cast<CQ7Shader* const*>(b));
}

// Unbinds both buffer bindings in GL and in the engine's binding cache;
// pointers already set keep the buffers they were set with.
void UnbindBuffers() {
    if (!Q7VB_UseBufferObjects()) return;
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    Q7VB_ResetBindings();
}

// Fixed-function state after the queue: only unit 0 with 2D texturing,
// arrays off, lighting on, blending and alpha test off, white colour, the
// dynamic lights off.
void ResetAfterQueue() {
    // Counts down so that unit 0 is active when the loop ends and the 2D mode set below lands on
    // it.
    for (int unit = Q7_GL_MAX_UNITS - 1; unit >= 0; --unit) {
        if (unit >= g_GLState.maxTextureUnits) continue;
        Q7GL_SetActiveTexture(unit);
        Q7GL_SetTexMatrix(nullptr);
        Q7GL_EnableTexGen(false);
        if (unit > 0) {
            Q7GL_SetTextureMode(0);
            Q7GL_DisableTexCoordArray(unit);
        }
    }
    Q7GL_EnableTexCoordArray(0);
    Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
    Q7GL_DisableColorArray();
    Q7GL_DisableSecondaryColorArray();
    Q7GL_EnableLighting();
    Q7GL_DisableBlend();
    Q7GL_DisableAlphaTest();
    if (g_bGL_EXT_secondary_color && glSecondaryColor3fEXT) glSecondaryColor3fEXT(0.0f, 0.0f, 0.0f);
    Q7GL_SetColor(0);
    Q7GL_SetColor(0xFFFFFFFFu);
    Q7Light_UnbindLights();
}

}  // namespace

CQ7ShaderManager::~CQ7ShaderManager() { FreeAll(); }

// The list owns the shader from here on; FreeAll deletes it.
void CQ7ShaderManager::AddShader(CQ7Shader* shader) {
    shader->next = head;
    head = shader;
    ++count;
}

CQ7Shader* CQ7ShaderManager::FindShader(const char* name, bool fallback) const {
    for (CQ7Shader* s = head; s; s = s->next)
        if (name && strcasecmp(s->name.c_str(), name) == 0) return s;
    return fallback ? head : nullptr;
}

// Sorts an array of the links, then relinks the list. qsort is not stable, so shaders that compare
// equal may change places.
void CQ7ShaderManager::SortShaders() {
    std::vector<CQ7Shader*> list;
    for (CQ7Shader* s = head; s; s = s->next) list.push_back(s);
    if (list.size() < 2) return;
    std::qsort(list.data(), list.size(), sizeof(CQ7Shader*), SortOrder);
    for (size_t i = 0; i + 1 < list.size(); ++i) list[i]->next = list[i + 1];
    list.back()->next = nullptr;
    head = list.front();
}

// Forgets the listed shaders without deleting them, which is FreeAll's work. The pool gets its
// full size at once, since growing it later would invalidate the pointers TakeItem hands out.
void CQ7ShaderManager::InitQueue() {
    head = nullptr;
    count = 0;
    pool.assign(Q7_QUEUE_ITEMS, CQ7DrawItem());
    itemCount = 0;
    quadVertexCount = 0;
    quadBuffer.Release();
    quadBuffer.Create(g_Config.UseARBVBO ? Q7VB_OBJECT : Q7VB_MEMORY, 1, 4);
    quadIndexBuffer.Release();
    quadIndexBuffer.Create(g_Config.UseARBVBO ? Q7IB_OBJECT : Q7IB_MEMORY, 1, 0);
    Q7GL_ResetPassState();
}

CQ7DrawItem* CQ7ShaderManager::TakeItem() {
    if (itemCount >= static_cast<int>(pool.size())) return nullptr;
    CQ7DrawItem* item = &pool[static_cast<size_t>(itemCount++)];
    *item = CQ7DrawItem();
    return item;
}

void CQ7ShaderManager::RenderQueue() {
    g_sceneFog = g_GLState.fog != 0;
    Q7Light_ReadSun();
    Q7GL_DisableColorArray();
    Q7GL_SetActiveTexture(0);
    Q7GL_EnableTexCoordArray(g_GLState.clientActiveTexture);
    Q7GL_SetDepthWrite(true);
    Q7GL_DisableBlend();
    Q7GL_EnableCulling(true);
    if (quadVertexCount > 0)
        quadBuffer.SetData(quadVertexCount * static_cast<int>(sizeof(CQ7QuadVertex)), quadVertices);
    quadIndicesStreamed = StreamQuadIndices();
    size_t streamAt = 0;
    glPushMatrix();
    for (CQ7Shader* s = head; s; s = s->next) {
        if (!s->items && s->quadCount == 0) continue;
        CQ7ShaderLevel* level = s->chosen;
        // StreamQuadIndices must skip the same shaders, or the offsets of those that follow would
        // be wrong.
        if (!DrawnLevel(s)) continue;
        if (!s->billboard) {
            level->Draw(s->items, 0, nullptr);
            continue;
        }
        // Streamed indices are offsets into the bound element buffer.
        const uint16_t* indices = quadIndicesStreamed ? reinterpret_cast<const uint16_t*>(streamAt * sizeof(uint16_t)) : s->quadIndices.data();
        // Six indices a quad: with 3 quads in the first billboard shader and 5 in the second, the
        // second starts at index 18, byte 36.
        streamAt += static_cast<size_t>(s->quadCount) * 6;
        level->Draw(nullptr, s->quadCount, indices);
    }
    quadIndicesStreamed = false;
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    ResetAfterQueue();
}

bool CQ7ShaderManager::StreamQuadIndices() {
    if (!quadIndexBuffer.IsObject() || quadVertexCount == 0) return false;
    quadIndexStream.clear();
    for (const CQ7Shader* s = head; s; s = s->next) {
        if (!s->billboard || s->quadCount == 0 || !DrawnLevel(s)) continue;
        const auto first = s->quadIndices.begin();
        quadIndexStream.insert(quadIndexStream.end(), first, first + s->quadCount * 6);
    }
    if (quadIndexStream.empty()) return false;
    quadIndexBuffer.SetData(static_cast<int>(quadIndexStream.size() * sizeof(uint16_t)), quadIndexStream.data());
    return true;
}

// Overwrites the lights of the queued items and draws the whole queue once per light count: two
// lights, if an item has room for them, give three draws with 0, 1 and 2. The saved copy then puts
// the items' own lights back.
void CQ7ShaderManager::WarmUpLights(CQ7Light* const* lights, int lightCount) {
    const std::vector<CQ7DrawItem> saved(pool.begin(), pool.begin() + itemCount);
    const int most = std::min(std::max(lightCount, 0), static_cast<int>(Q7_ITEM_LIGHTS));
    for (int k = 0; k <= most; ++k) {
        for (int i = 0; i < itemCount; ++i) {
            CQ7DrawItem& item = pool[static_cast<size_t>(i)];
            item.lightCount = k;
            for (int j = 0; j < k; ++j) item.lights[j] = lights[j];
        }
        RenderQueue();
    }
    std::copy(saved.begin(), saved.end(), pool.begin());
}

// Reserved submeshes belong to the queue and are deleted here, so each may be queued just once a
// frame. Items return to the pool by zeroing the count; their storage stays.
void CQ7ShaderManager::ResetQueue() {
    for (CQ7Shader* s = head; s; s = s->next) {
        for (CQ7DrawItem* item = s->items; item; item = item->next) {
            if (item->submesh && item->submesh->reserved) {
                item->submesh->Release();
                delete item->submesh;
            }
        }
        s->items = nullptr;
        s->quadCount = 0;
    }
    quadVertexCount = 0;
    itemCount = 0;
    Q7Flare_Reset();
}

void CQ7ShaderManager::FreeAll() {
    while (head) {
        CQ7Shader* next = head->next;
        delete head;
        head = next;
    }
    count = 0;
    pool.clear();
    pool.shrink_to_fit();
    itemCount = 0;
    quadVertexCount = 0;
    quadBuffer.Release();
    quadIndexBuffer.Release();
}

// A null item list selects quad mode, which needs the quads uploaded by RenderQueue. Each pass is
// set up once for its whole batch of items or quads.
void CQ7ShaderLevel::Draw(const CQ7DrawItem* items, int quadCount, const uint16_t* quadIndices) {
    const bool quads = items == nullptr;
    if (quads) {
        Q7GL_DisableLighting();
        g_ShaderManager.quadBuffer.SetClientArrays();
        Q7GL_DisableColorArray();
        Q7GL_DisableTextureUnit(1);
        Q7GL_SetActiveTexture(0);
        // Quad corners were put into eye space when queued, so the modelview must be identity.
        glLoadIdentity();
    }
    const bool fogWasOn = g_GLState.fog != 0;
    const float time = g_fGameTime;
    for (int b = 0; b < passCount; ++b) {
        CQ7ShaderPass* pass = passes[b];
        pass->Begin();
        // Fog goes off at pass index 1 and returns after the loop; later passes would otherwise
        // add fog again on top of the fogged first one.
        if (b == 1 && fogWasOn) Q7GL_EnableFog(false);
        CQ7Matrix modifier;
        const bool modified = pass->EvalVertexModifiers(time, &modifier);
        if (quads) {
            // With no element buffer bound, quadIndices is read as a client pointer; with the
            // streamed buffer bound, it is a byte offset. The vertex pointers set above keep their
            // buffer.
            UnbindBuffers();
            if (g_ShaderManager.quadIndicesStreamed) g_ShaderManager.quadIndexBuffer.Bind();
            Q7GL_Table().DrawElements(GL_TRIANGLES, quadCount * 6, GL_UNSIGNED_SHORT, quadIndices);
        }
        for (const CQ7DrawItem* item = items; item; item = item->next) {
            if (!item->submesh) continue;
            if (modified) {
                CQ7Matrix m;
                // The modifier has to act before the view, so the ready modelView cannot serve and
                // the matrix is rebuilt from its parts.
                Multiply(&m, item->world, modifier);
                m.PreMultiply(g_mView);
                glLoadMatrixf(m.m);
            } else {
                glLoadMatrixf(item->modelView.m);
            }
            int i = 0;
            // A result of 1 asks for another round, and draw says whether this round submits the
            // geometry. Results 1, 1, 0 give rounds 0, 1 and 2, and DrawEnd receives 2.
            for (;; ++i) {
                bool draw = false;
                const int again = pass->Draw(*item, i, &draw);
                if (draw) item->submesh->Draw();
                if (again != 1) break;
            }
            pass->DrawEnd(*item, i);
        }
        pass->End();
    }
    if (fogWasOn) Q7GL_EnableFog(true);
    UnbindBuffers();
}

// Billboard shaders build quads at once and ignore colour, lights and fog. Other shaders store the
// submesh and light pointers themselves, so these must live until ResetQueue.
void CQ7Shader::AddDrawItem(CQ7SubMesh* submesh, const CQ7Matrix& modelView, const CQ7Matrix& world, uint32_t colour,
                            CQ7Light* const* lights, int lightCount, bool fog) {
    if (!DrawnLevel(this) || !submesh) return;
    if (billboard) {
        const float* points = static_cast<const float*>(submesh->vertices.Data());
        const int n = points ? submesh->vertices.count : 0;
        for (int i = 0; i < n; ++i) {
            const float* p = points + 4 * i;
            Vec3 centre(p[0], p[1], p[2]);
            modelView.TransformProject(&centre);
            if (billboard == 1) {
                AddBillboard(centre, p[3], 0xFFFFFFFFu);
                continue;
            }
            // A second point, one size higher along the model's y axis, gives the upright quad its
            // half-height. With size 2 and an unrotated, unscaled view, half ends as (0, 2.1, 0).
            Vec3 top(p[0], p[1] + p[3], p[2]);
            modelView.TransformProject(&top);
            Vec3 half = top - centre;
            half.y += 0.1f;
            AddAxisBillboard(centre, half, p[3], 0xFFFFFFFFu);
        }
        return;
    }
    CQ7DrawItem* item = g_ShaderManager.TakeItem();
    // With the pool used up, the submesh is left out of this frame.
    if (!item) return;
    item->submesh = submesh;
    item->modelView = modelView;
    item->world = world;
    item->colour = colour;
    item->lightCount = lightCount < 0 ? 0 : lightCount > Q7_ITEM_LIGHTS ? Q7_ITEM_LIGHTS : lightCount;
    for (int i = 0; i < item->lightCount; ++i) item->lights[i] = lights[i];
    item->fog = fog ? 1 : 0;
    // Keeps the list ordered by submesh address, so items sharing a submesh are neighbours. at
    // points to the link to change, so inserting at the front needs no case of its own.
    CQ7DrawItem** at = &items;
    while (*at && (*at)->submesh < submesh) at = &(*at)->next;
    item->next = *at;
    *at = item;
}

// Must run before AddQuad, which writes into the index list sized here to 249 * 6 = 1494 entries.
// Textures are loaded when the shader first gets a quad.
bool CQ7Shader::PrepareQuads() {
    if (!DrawnLevel(this)) return false;
    if (quadIndices.size() < Q7_SHADER_QUADS * 6) quadIndices.assign(Q7_SHADER_QUADS * 6, 0);
    if (!chosen->passes[0]->texturesLoaded) chosen->LoadTextures();
    return true;
}

// The quad is flat in eye space and so faces the viewer. size is the half-height: size 2 with
// aspect 0.5 gives a quad 2 wide and 4 high.
void CQ7Shader::AddBillboard(const Vec3& c, float size, uint32_t) {
    if (!PrepareQuads()) return;
    const float e = Q7Shader_BillboardAspect(*this) * size;
    const Vec3 corners[4] = {Vec3(c.x + e, c.y - size, c.z), Vec3(c.x + e, c.y + size, c.z),
                             Vec3(c.x - e, c.y + size, c.z), Vec3(c.x - e, c.y - size, c.z)};
    AddQuad(c, corners);
}

// size sets just the width here; the height runs from c - h to c + h. The corners keep
// AddBillboard's order, which kUv relies on.
void CQ7Shader::AddAxisBillboard(const Vec3& c, const Vec3& h, float size, uint32_t) {
    if (!PrepareQuads()) return;
    const float e = Q7Shader_BillboardAspect(*this) * size;
    const Vec3 corners[4] = {Vec3(c.x + e - h.x, c.y - h.y, c.z - h.z), Vec3(c.x + e + h.x, c.y + h.y, c.z + h.z),
                             Vec3(c.x - e + h.x, c.y + h.y, c.z + h.z), Vec3(c.x - e - h.x, c.y - h.y, c.z - h.z)};
    AddQuad(c, corners);
}

void CQ7Shader::AddQuad(const Vec3& centre, const Vec3 corners[4]) {
    if (quadCount >= Q7_SHADER_QUADS) return;
    CQ7ShaderManager& m = g_ShaderManager;
    // The count moves in fours, so the last quad starts at 1992 and fits whole. With the array
    // full the quad is dropped, while the flare below is still added.
    if (m.quadVertexCount < Q7_QUEUE_QUAD_VERTICES) {
        static const float kUv[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
        const int n = m.quadVertexCount;
        for (int k = 0; k < 4; ++k)
            m.quadVertices[n + k] = {corners[k].x, corners[k].y, corners[k].z, 0, kUv[k][0], kUv[k][1], 0xFFFFFFFFu};
        m.quadVertexCount += 4;
        const uint16_t at = static_cast<uint16_t>(n);
        // Two triangles sharing the edge between corners 1 and 3: n = 8 gives 8, 9, 11 and 11, 9,
        // 10.
        const uint16_t quad[6] = {at, static_cast<uint16_t>(at + 1), static_cast<uint16_t>(at + 3),
                                  static_cast<uint16_t>(at + 3), static_cast<uint16_t>(at + 1),
                                  static_cast<uint16_t>(at + 2)};
        for (int k = 0; k < 6; ++k) quadIndices[static_cast<size_t>(quadCount * 6 + k)] = quad[k];
        ++quadCount;
    }
    if (g_Config.UseOcclFlares && flareKind != -1) {
        // centre is in eye space, so it goes through the camera matrix before the flare is stored.
        Vec3 world = centre;
        g_CameraFrame.camera.TransformProject(&world);
        Q7Flare_Add(flareKind, flareInt, flareNumber, world);
    }
}

void Q7Shader_Add(CQ7Shader* shader) { g_ShaderManager.AddShader(shader); }
CQ7Shader* Q7Shader_Find(const char* name, bool fallback) { return g_ShaderManager.FindShader(name, fallback); }
void Q7Shader_SortAll() { g_ShaderManager.SortShaders(); }
void Q7Shader_InitQueue() { g_ShaderManager.InitQueue(); }
void Q7Shader_RenderQueue() { g_ShaderManager.RenderQueue(); }
void Q7Shader_ResetQueue() { g_ShaderManager.ResetQueue(); }
void Q7Shader_FreeAll() { g_ShaderManager.FreeAll(); }
bool Q7Shader_SceneFog() { return g_sceneFog; }

// Looks at the first pass of each chosen level, so a change there calls for a new sort. A test
// counts only when those before it tie: class 2 precedes class 3 whatever the textures.
int Q7Shader_CompareOrder(const CQ7Shader* a, const CQ7Shader* b) {
    const CQ7ShaderLevel* la = DrawnLevel(a);
    const CQ7ShaderLevel* lb = DrawnLevel(b);
    if (!la || !lb) return (!la && !lb) ? 0 : !la ? 1 : -1;
    if ((a->billboard != 0) != (b->billboard != 0)) return a->billboard ? 1 : -1;
    const CQ7ShaderPass* pa = la->passes[0];
    const CQ7ShaderPass* pb = lb->passes[0];
    if (pa->sortClass != pb->sortClass) return pa->sortClass < pb->sortClass ? -1 : 1;
    const CQ7Textura* ta = pa->FirstTexture();
    const CQ7Textura* tb = pb->FirstTexture();
    if ((ta != nullptr) != (tb != nullptr)) return ta ? -1 : 1;
    if (ta && tb && ta != tb && ta->m_iGLName != tb->m_iGLName) return ta->m_iGLName < tb->m_iGLName ? -1 : 1;
    if (la->passCount != lb->passCount) return la->passCount < lb->passCount ? -1 : 1;
    const bool za = pa->state.blendDestination == GL_ZERO, zb = pb->state.blendDestination == GL_ZERO;
    if (za != zb) return za ? -1 : 1;
    if (pa->state.lighting != pb->state.lighting) return pa->state.lighting ? 1 : -1;
    // za equals zb by now, so the alpha test decides between two GL_ZERO destinations, and blended
    // pairs tie.
    if (za && pa->state.alphaTest != pb->state.alphaTest) return pa->state.alphaTest ? 1 : -1;
    return 0;
}
