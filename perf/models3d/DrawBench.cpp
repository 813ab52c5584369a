// Drawing benchmarks under a real context (run with a display, e.g. Xvfb and
// llvmpipe): a venue-sized level map, and the split of one 640 x 480 frame of
// 8 skinned athletes and a level map into logic, skinning and drawing. Each
// drawing benchmark has a bare-GL twin (…Bare) that draws the same vertex
// and index arrays with the same state through plain GL calls, so the ratio
// engine / bare is the engine's own overhead.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <cmath>
#include <memory>
#include <vector>

#include "AthleteFixture.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/app/Q7Clock.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/scene/Q7LevelMap.h"
#include "engine/gl/Q7VertexBuffer.h"
#include "platform/gl_window.h"
#include "tools/fixtures/MapWriter.h"

namespace {

const int kGrid = 100;  // 100 x 100 quads: 20,000 triangles, 8 materials

std::vector<uint8_t> VenueMap(int grid = kGrid) {
    const float step = 200.0f / static_cast<float>(grid);
    fixtures::CompiledMap m;
    for (int z = 0; z <= grid; ++z)
        for (int x = 0; x <= grid; ++x) {
            fixtures::MapVertex v;
            v.x = x * step - 100.0f;
            v.z = z * step - 100.0f;
            v.y = std::sin(x * 0.3f) * 0.5f;
            v.u = x * 0.1f;
            v.v = z * 0.1f;
            m.vertices.push_back(v);
        }
    m.materials.resize(8);
    for (int z = 0; z < grid; ++z)
        for (int x = 0; x < grid; ++x) {
            fixtures::MapMaterial& mat = m.materials[static_cast<size_t>(z * 8 / grid)];  // bands of rows
            uint16_t a = static_cast<uint16_t>(z * (grid + 1) + x);
            uint16_t b = static_cast<uint16_t>(a + 1), c = static_cast<uint16_t>(a + grid + 1),
                     d = static_cast<uint16_t>(c + 1);
            for (uint16_t i : {a, b, c, b, d, c}) mat.indices.push_back(i);
        }
    for (auto& mat : m.materials) {
        const float box[6] = {-100, -1, -100, 100, 1, 100};
        std::copy(box, box + 6, mat.box);
    }
    return fixtures::WriteCompiledMap(m);
}

struct Scene {
    std::unique_ptr<platform::GLWindow> window;
    std::unique_ptr<CLevelMap> map;
    std::unique_ptr<CAnimLib> lib;
    std::vector<std::unique_ptr<CComplex2>> athletes;

    bool Open(bool vbo) {
        window = platform::OpenTestGLWindow(640, 480);
        if (!window) return false;
        OGL_ListExtensions();
        g_Config.SetDefaults();
        g_Config.SupportSSE = 1;
        g_Config.UseARBVBO = vbo ? 1 : 0;
        g_bGLReady = 1;
        g_GLState.SetDefaults();
        glViewport(0, 0, 640, 480);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-15, 15, -11.25, 11.25, 30, 64000);
        glGetFloatv(GL_PROJECTION_MATRIX, g_mProjection.m);
        glMatrixMode(GL_MODELVIEW);
        Q7Mat_LookAt(Vec3(0, 25, 60), Vec3(0, 5, 0), Vec3(0, 1, 0), &g_mView);
        Multiply(&g_mViewProj, g_mProjection, g_mView);
        g_Frustum.Extract(g_mViewProj);
        CQ7Matrix flip;
        flip.m[10] = -1;
        g_mView.PostMultiply(flip);
        glLoadMatrixf(g_mView.m);
        std::vector<uint8_t> bytes = VenueMap();
        map = std::make_unique<CLevelMap>();
        map->LoadCompiledFromMemory(bytes.data(), bytes.size(), nullptr);
        std::vector<uint8_t> anim = WriteAthlete(60);
        lib = std::make_unique<CAnimLib>();
        lib->AddAnimFromMemory(anim.data(), anim.size(), 1);
        for (int i = 0; i < 8; ++i) {
            athletes.push_back(LoadAthlete(1));
            athletes.back()->SetAnimLib(lib.get());
            athletes.back()->SetPosition(i * 6.0f - 21.0f, 0, 0);
            athletes.back()->m_fScale[0] = athletes.back()->m_fScale[1] = athletes.back()->m_fScale[2] = 8;
        }
        return true;
    }
    ~Scene() { g_bGLReady = 0; }

    void Logic() {
        for (auto& a : athletes) {
            a->Update();
            a->Advance(0);
        }
    }
    void Skin() {
        for (auto& a : athletes) a->Skin();
    }
    int AthletesInView() const {
        int n = 0;
        for (const auto& a : athletes) {
            float mn[3], mx[3];
            CQ7BBox box;
            a->GetBox(mn, mx);
            box.Set(mn[0], mn[1], mn[2], mx[0], mx[1], mx[2]);
            n += g_Frustum.BoxInside(box);
        }
        return n;
    }
    // Share of the 640 x 480 pixels the last frame drew on.
    double Covered() {
        std::vector<uint8_t> px(640 * 480 * 4);
        glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        int n = 0;
        for (size_t i = 0; i < px.size(); i += 4) n += (px[i] | px[i + 1] | px[i + 2]) != 0;
        return n / (640.0 * 480.0);
    }
    void Draw() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        map->Render();
        for (auto& a : athletes) a->Render();
        glFinish();
    }
};

// The state every material of the scene draws with (untextured, opaque,
// lit, depth written), set once through plain GL.
void BareState() {
    glDisable(GL_TEXTURE_2D);
    glColor4ub(255, 255, 255, 255);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glClientActiveTextureARB(GL_TEXTURE1_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Points the arrays at 40-byte vertices (position, normal, uv) from `base`.
void BarePointers(const uint8_t* base) {
    glVertexPointer(3, GL_FLOAT, 40, base);
    glNormalPointer(GL_FLOAT, 40, base + 16);
    glTexCoordPointer(2, GL_FLOAT, 40, base + 32);
}

void BareArrays(const CQ7VertexBuffer& vb) {
    if (vb.IsObject()) glBindBufferARB(GL_ARRAY_BUFFER_ARB, vb.Name());
    BarePointers(static_cast<const uint8_t*>(vb.IsObject() ? nullptr : vb.Data()));
}

void BareDraw(const CQ7IndexBuffer& ib) {
    if (ib.count <= 0) return;
    if (ib.IsObject()) {
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, ib.Name());
        glDrawElements(GL_TRIANGLES, ib.count, GL_UNSIGNED_SHORT, nullptr);
    } else {
        if (Q7VB_UseBufferObjects()) glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
        glDrawElements(GL_TRIANGLES, ib.count, GL_UNSIGNED_SHORT, ib.Data());
    }
}

void BareMap(const CLevelMap& map) {
    BareArrays(map.GetVertexBuffer());
    for (int i = 0; i < map.GetNumMaterials(); ++i) BareDraw(*map.GetIndexBuffer(i));
}

// The scene of a level-map benchmark: arguments buffer objects (0/1) and the
// map's grid.
bool OpenMapScene(Scene* scene, const benchmark::State& state) {
    if (!scene->Open(state.range(0) != 0)) return false;
    if (state.range(1) != kGrid) {
        std::vector<uint8_t> bytes = VenueMap(static_cast<int>(state.range(1)));
        scene->map->LoadCompiledFromMemory(bytes.data(), bytes.size(), nullptr);
    }
    return true;
}

void BM_LevelMapDraw(benchmark::State& state) {
    Scene scene;
    if (!OpenMapScene(&scene, state)) return state.SkipWithError("no display");
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.map->Render();
        glFinish();
    }
    state.counters["covered"] = scene.Covered();
}

void BM_LevelMapDrawBare(benchmark::State& state) {
    Scene scene;
    if (!OpenMapScene(&scene, state)) return state.SkipWithError("no display");
    BareState();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        BareMap(*scene.map);
        glFinish();
    }
    state.counters["covered"] = scene.Covered();
}

void BM_FrameLogic(benchmark::State& state) {
    Scene scene;
    if (!scene.Open(true)) return state.SkipWithError("no display");
    for (auto _ : state) scene.Logic();
}

void BM_FrameSkin(benchmark::State& state) {
    Scene scene;
    if (!scene.Open(true)) return state.SkipWithError("no display");
    for (auto _ : state) {
        state.PauseTiming();
        scene.Logic();  // a new pose every tick (not measured)
        state.ResumeTiming();
        scene.Skin();
    }
}

void BM_FrameDraw(benchmark::State& state) {
    Scene scene;
    if (!scene.Open(state.range(0) != 0)) return state.SkipWithError("no display");
    for (auto _ : state) {
        state.PauseTiming();
        scene.Logic();
        scene.Skin();
        ++g_iFrameCount;
        state.ResumeTiming();
        scene.Draw();  // uploads the skinned vertices and draws
    }
    state.counters["covered"] = scene.Covered();
    state.counters["athletes_in_view"] = scene.AthletesInView();
}

// The frame's drawing by hand: the map, then every athlete in view with its
// skinned vertices uploaded as the engine uploads them, in the same buffers.
void BM_FrameDrawBare(benchmark::State& state) {
    Scene scene;
    if (!scene.Open(state.range(0) != 0)) return state.SkipWithError("no display");
    std::vector<char> inView(scene.athletes.size());
    std::vector<std::vector<Q7Vertex>> memory(scene.athletes.size());
    BareState();
    for (auto _ : state) {
        state.PauseTiming();
        scene.Logic();
        scene.Skin();
        for (size_t i = 0; i < scene.athletes.size(); ++i) {
            float mn[3], mx[3];
            CQ7BBox box;
            inView[i] = !scene.athletes[i]->GetBox(mn, mx);
            box.Set(mn[0], mn[1], mn[2], mx[0], mx[1], mx[2]);
            inView[i] = inView[i] || g_Frustum.BoxInside(box);
        }
        state.ResumeTiming();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        BareMap(*scene.map);
        for (size_t i = 0; i < scene.athletes.size(); ++i) {
            if (!inView[i]) continue;
            const CComplex2& a = *scene.athletes[i];
            const CQ7VertexBuffer& vb = a.GetVertexBuffer();
            const int bytes = a.GetNumVertices() * static_cast<int>(sizeof(Q7Vertex));
            if (vb.IsObject()) {
                glBindBufferARB(GL_ARRAY_BUFFER_ARB, vb.Name());
                glBufferDataARB(GL_ARRAY_BUFFER_ARB, bytes, a.GetVertices(), GL_STREAM_DRAW_ARB);
                BareArrays(vb);
            } else {
                memory[i].assign(a.GetVertices(), a.GetVertices() + a.GetNumVertices());
                BarePointers(reinterpret_cast<const uint8_t*>(memory[i].data()));
            }
            for (int m = 0; m < a.GetNumMaterials(); ++m) BareDraw(*a.GetIndexBuffer(m));
        }
        glFinish();
    }
    state.counters["covered"] = scene.Covered();
}

}  // namespace

BENCHMARK(BM_LevelMapDraw)->Args({0, kGrid})->Args({1, kGrid})->Args({1, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelMapDrawBare)->Args({0, kGrid})->Args({1, kGrid})->Args({1, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameSkin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameDrawBare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
