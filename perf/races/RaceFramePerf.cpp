// race_frame_perf <data folder> [event] [ticks] [draws]: a race's frame at
// 640 x 480 in the game's own timing, next to a bare-GL twin that draws the
// same arrays. The game runs in test mode (every pass draws, nothing waits)
// with a first screen that starts the event (0 the 100 m, 19 to 26 the
// swimming races; the player presses C and B in turn, the pack with him) and times
// each pass with its drawn frame for `ticks` ticks. Then, on that tick's
// scene, it draws the frame `draws` times through the game (DrawFrame: the
// 3D pass, the 2D pass, the swap) and as many times through the twin, in
// turn: the sky dome, every level map and every visible model of the 3D
// list (with its shadow) from their vertex and index buffers, each material
// set through plain GL, then the 2D pass (the HUD) as the game draws it and
// the swap. Both draw arrays skinned and uploaded once for the tick. Prints
// the medians and the ratio game / twin, the 3D and 2D passes alone and what
// the twin leaves to the engine (other 3D objects, the 2D pass).
#include <GL/gl.h>
#include <GL/glext.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/Q7Build.h"
#include "engine/app/Q7Frame.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7OGL.h"
#include "engine/gl/Q7VertexBuffer.h"
#include "engine/pictures/Q7Image.h"
#include "engine/pictures/Q7Textura.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7LevelMap.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/menus/MenuSystem.h"
#include "perf/support/EventStart.h"
#include "platform/window.h"

namespace {

using Clock = std::chrono::steady_clock;

int g_event = 0, g_ticks = 300, g_draws = 41;
double g_initMs = 0.0;
PFNLOOP g_eventLoop = nullptr;
Clock::time_point g_passStart;
bool g_started = false;
std::vector<double> g_logic, g_pass;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Size640() {
    g_Config.ScrWd = 640;
    g_Config.ScrHg = 480;
    g_Config.FullScreen = 0;
}

// Points the arrays at 40-byte vertices (position, normal, uv) of a buffer.
void Pointers(const CQ7VertexBuffer& vb, const void* memory) {
    const uint8_t* base = static_cast<const uint8_t*>(memory);
    if (vb.IsObject()) {
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, vb.Name());
        base = nullptr;
    } else if (g_bGL_ARB_vertex_buffer_object) {
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    }
    glVertexPointer(3, GL_FLOAT, 40, base);
    glNormalPointer(GL_FLOAT, 40, base + 16);
    glTexCoordPointer(2, GL_FLOAT, 40, base + 32);
}

void DrawIndices(const CQ7IndexBuffer& ib) {
    if (ib.count <= 0) return;
    if (ib.IsObject()) {
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, ib.Name());
        glDrawElements(GL_TRIANGLES, ib.count, GL_UNSIGNED_SHORT, nullptr);
    } else {
        if (g_bGL_ARB_vertex_buffer_object) glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
        glDrawElements(GL_TRIANGLES, ib.count, GL_UNSIGNED_SHORT, ib.Data());
    }
}

// A material's state as the engine's picture sets it, through plain GL.
void Material(const CQ7Image& m, bool lit) {
    if (m.m_pTexture) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m.m_pTexture->m_iGLName));
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glColor4ub(255, 255, 255, 255);
    if (m.m_bMultiply || m.m_bAdditive) {
        glEnable(GL_BLEND);
        if (m.m_bMultiply) {
            glBlendFunc(GL_ZERO, GL_SRC_COLOR);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, 4.0f);
        } else {
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        glDisable(GL_LIGHTING);
        glDepthMask(GL_FALSE);
        glDisable(GL_ALPHA_TEST);
        return;
    }
    glDisable(GL_BLEND);
    if (m.m_bScreen || !lit)
        glDisable(GL_LIGHTING);
    else
        glEnable(GL_LIGHTING);
    glDepthMask(m.m_bScreen ? GL_FALSE : GL_TRUE);
    if (m.m_bAlphaTest) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, 0.5f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void TwinMap(const CLevelMap& map) {
    Pointers(map.GetVertexBuffer(), map.GetVertexBuffer().Data());
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < map.GetNumMaterials(); ++i) {
            const CQ7Image& m = *map.GetMaterial(i);
            const int kind = m.m_bMultiply ? 2 : m.m_bAdditive ? 1 : 0;
            const CQ7BBox* box = map.GetBox(i);
            if (kind != pass || (box && !g_Frustum.BoxInside(*box))) continue;
            Material(m, true);
            DrawIndices(*map.GetIndexBuffer(i));
        }
}

void TwinModel(const CComplex2& model) {
    Pointers(model.GetVertexBuffer(), model.GetVertices());
    if (model.m_bLit)
        glEnableClientState(GL_NORMAL_ARRAY);
    else
        glDisableClientState(GL_NORMAL_ARRAY);
    for (int i = 0; i < model.GetNumMaterials(); ++i) {
        Material(*model.GetMaterial(i), model.m_bLit != 0);
        DrawIndices(*model.GetIndexBuffer(i));
    }
    glEnableClientState(GL_NORMAL_ARRAY);
    if (!model.m_bShadow) return;
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glColor4ub(0, 0, 0, 255);
    CQ7Matrix s, view = g_mView;
    Q7Complex2_ShadowMatrix(model.m_fShadowSlope, model.m_fShadowHeight, &s);
    view.PostMultiply(s);
    glLoadMatrixf(view.m);
    for (int i = 0; i < model.GetNumMaterials(); ++i) DrawIndices(*model.GetIndexBuffer(i));
    glLoadMatrixf(g_mView.m);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

bool InView(const CComplex2& model) {
    float mn[3], mx[3];
    if (!model.m_bVisible || model.GetNumVertices() == 0) return false;
    if (!model.GetBox(mn, mx)) return true;
    CQ7BBox box;
    box.Set(mn[0], mn[1], mn[2], mx[0], mx[1], mx[2]);
    return g_Frustum.BoxInside(box);
}

struct Census {
    int maps = 0, models = 0, modelsInView = 0, others = 0;
};

Census Count() {
    Census c;
    for (CRenderObject* o : g_RenderList3D.Objects()) {
        if (!o) continue;
        if (o->GetType() == 3) {
            ++c.maps;
        } else if (o->GetType() == 4) {
            ++c.models;
            c.modelsInView += InView(*static_cast<CComplex2*>(o));
        } else {
            ++c.others;
        }
    }
    return c;
}

// The twin's frame: what the game's 3D pass draws from arrays, by hand.
// Objects of other kinds (sprites) are drawn by the engine in both. It
// starts from the GL state the game's frame left and is undone by
// EndTwin, so that the engine's state cache stays true.
void BeginTwin() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void EndTwin() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

void TwinFrame() {
    const int w = static_cast<int>(g_iScrWd), h = static_cast<int>(g_iScrHg);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, w, h);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(g_mView.m);
    if (g_pCupula && g_pCupula->GetNumVertices() > 0) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.5, 0.5, -0.375, 0.375, 1.0, 150000.0);
        glMatrixMode(GL_MODELVIEW);
        glDepthMask(GL_FALSE);
        Pointers(g_pCupula->GetVertexBuffer(), g_pCupula->GetVertices());
        for (int i = 0; i < g_pCupula->GetNumMaterials(); ++i) {
            Material(*g_pCupula->GetMaterial(i), false);
            glDepthMask(GL_FALSE);
            DrawIndices(*g_pCupula->GetIndexBuffer(i));
        }
    }
    glDepthMask(GL_TRUE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-15.0, 15.0, -11.25, 11.25, 30.0, g_fFarPlane);
    glMatrixMode(GL_MODELVIEW);
    for (CRenderObject* o : g_RenderList3D.Objects()) {
        if (!o) continue;
        if (o->GetType() == 3) {
            TwinMap(*static_cast<CLevelMap*>(o));
        } else if (o->GetType() == 4) {
            const CComplex2& model = *static_cast<CComplex2*>(o);
            if (InView(model)) TwinModel(model);
        } else {
            o->Render();
        }
    }
}

// The 2D pass as the game's frame draws it over its 3D pass: the HUD's
// bands, pictures and texts.
void Pass2D() {
    Q7App_LoadViewMatrix();
    OGL_Begin2D();
    g_RenderList2D.Render();
    GRenderMenu();
    Q7App_Render2D();
}

// The twin's whole frame: its 3D pass, the GL state put back to what the
// engine's cache holds, the game's 2D pass and the swap.
void TwinWholeFrame() {
    TwinFrame();
    EndTwin();
    Pass2D();
    platform::SwapWindowBuffers(g_hDC);
    OGL_End2D();
}

std::vector<uint8_t> ReadFrame() {
    std::vector<uint8_t> px(static_cast<size_t>(g_iScrWd) * g_iScrHg * 4);
    glReadPixels(0, 0, static_cast<GLsizei>(g_iScrWd), static_cast<GLsizei>(g_iScrHg), GL_RGBA, GL_UNSIGNED_BYTE,
                 px.data());
    return px;
}

// Share of the pixels where the twin's picture (3D and 2D passes) differs
// from the game's.
double Differing() {
    Q7App_BeginFrame();
    Draw3DPass();
    Pass2D();
    const std::vector<uint8_t> game = ReadFrame();
    OGL_End2D();
    BeginTwin();
    TwinFrame();
    EndTwin();
    Pass2D();
    const std::vector<uint8_t> twin = ReadFrame();
    OGL_End2D();
    if (const char* dump = std::getenv("RACE_FRAME_DUMP")) {
        for (int k = 0; k < 2; ++k) {
            std::string path = std::string(dump) + (k ? "_twin.ppm" : "_game.ppm");
            FILE* f = std::fopen(path.c_str(), "wb");
            if (!f) continue;
            std::fprintf(f, "P6 %u %u 255\n", g_iScrWd, g_iScrHg);
            const std::vector<uint8_t>& px = k ? twin : game;
            for (int y = static_cast<int>(g_iScrHg) - 1; y >= 0; --y)
                for (unsigned x = 0; x < g_iScrWd; ++x) std::fwrite(&px[(static_cast<size_t>(y) * g_iScrWd + x) * 4], 1, 3, f);
            std::fclose(f);
        }
    }
    size_t n = 0;
    for (size_t i = 0; i < game.size(); i += 4)
        n += std::abs(game[i] - twin[i]) + std::abs(game[i + 1] - twin[i + 1]) + std::abs(game[i + 2] - twin[i + 2]) > 24;
    return static_cast<double>(n) / static_cast<double>(game.size() / 4);
}

bool Init_PerfDone() {
    g_bSalir = 1;
    return false;
}

// On the last timed tick's scene: the game's frame and the twin's in turn.
// A first frame, untimed, draws the texts the tick queued (a queue is drawn
// once), so that every frame after it draws the same 2D pass.
void CompareFrames() {
    std::vector<double> game, pass3d, pass2d, twin;
    const Census census = Count();
    DrawFrame();
    const double differing = Differing();
    for (int i = 0; i < g_draws; ++i) {
        Clock::time_point start = Clock::now();
        DrawFrame();
        glFinish();
        game.push_back(Ms(Clock::now() - start));
        start = Clock::now();
        Q7App_BeginFrame();
        Draw3DPass();
        glFinish();
        pass3d.push_back(Ms(Clock::now() - start));
        start = Clock::now();
        Pass2D();
        glFinish();
        pass2d.push_back(Ms(Clock::now() - start));
        OGL_End2D();
        BeginTwin();
        start = Clock::now();
        TwinWholeFrame();
        glFinish();
        twin.push_back(Ms(Clock::now() - start));
    }
    const double g = Median(game), t = Median(twin), p = Median(pass3d), p2 = Median(pass2d);
    // Each game frame beside the twin's drawn right after it: steadier
    // than the ratio of the medians when the machine's load moves.
    std::vector<double> pairs;
    for (size_t i = 0; i < game.size(); ++i) pairs.push_back(game[i] / twin[i]);
    std::printf("event %d at %ux%u: Init %.0f ms; %zu ticks, pass with its drawn frame median %.2f ms (logic %.3f ms)\n",
                g_event, g_iScrWd, g_iScrHg, g_initMs, g_pass.size(), Median(g_pass), Median(g_logic));
    std::printf("  3D list: %d level maps, %d models (%d in view), %d other objects (these and the 2D pass drawn by the engine in both)\n",
                census.maps, census.models, census.modelsInView, census.others);
    std::printf("  frame of %d draws (median): game %.2f ms (its 3D pass %.2f ms, 2D pass %.2f ms), twin %.2f ms, "
                "game / twin %.2f (median of the frame by frame ratios %.2f); pixels of the pictures that differ %.1f %%\n",
                g_draws, g, p, p2, t, g / t, Median(pairs), differing * 100.0);
    std::fflush(stdout);
}

bool TimedLoop() {
    const Clock::time_point start = Clock::now();
    if (g_started) g_pass.push_back(Ms(start - g_passStart));
    g_started = true;
    g_passStart = start;
    const bool more = g_eventLoop();
    if (!more) {
        std::printf("event %d ended after %zu ticks\n", g_event, g_logic.size());
        return false;
    }
    g_logic.push_back(Ms(Clock::now() - start));
    if (static_cast<int>(g_logic.size()) < g_ticks) return true;
    CompareFrames();
    g_pfnInit = Init_PerfDone;
    return false;
}

bool Init_Perf() {
    g_eventLoop = perfsupport::StartEvent(g_event, Init_PerfDone, &g_initMs);
    if (!g_eventLoop) return false;
    g_pfnLoop = TimedLoop;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: race_frame_perf <data folder> [event] [ticks] [draws]\n");
        return 2;
    }
    if (argc > 2) g_event = std::atoi(argv[2]);
    if (argc > 3) g_ticks = std::max(1, std::atoi(argv[3]));
    if (argc > 4) g_draws = std::max(1, std::atoi(argv[4]));
    g_Q7Build.configDefaults = Size640;
    g_Q7Build.configAfterRead = Size640;
    // The player runs (or swims) with the pack: C and B in turn until the finish.
    const char* tmp = std::getenv("TMPDIR");
    const std::string script =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/race_frame_perf_" + std::to_string(getpid()) + ".txt";
    FILE* f = std::fopen(script.c_str(), "w");
    if (!f) return 2;
    std::fputs("keys=C keys=B wait=race: finish\n", f);
    std::fclose(f);
    char* args[] = {argv[0], const_cast<char*>("--test-mode"), const_cast<char*>("--input-script"),
                    const_cast<char*>(script.c_str()), nullptr};
    VelmApp_SetFirstScreen(Init_Perf);
    const int status = VelmMain(4, args) == 1 ? 0 : 1;
    std::remove(script.c_str());
    return status;
}
