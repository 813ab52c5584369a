// Frame times of the benchmark's scene at 640 x 480, run in a folder of its
// sample data (q7benchdata <folder>):
//   quillon_frame_perf [--frames N] [--bare] [--bench-config K=V,...]
// Without --bare: the benchmark's own frames. With --bare: a plain loop that
// draws the logo's triangles with their first textures, lit by one light,
// and nothing else. Each frame ends with glFinish; the median is printed.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchBuild.h"
#include "bench/BenchRun.h"
#include "bench/BenchmarkApp.h"
#include "bench/render/ShaderManager.h"
#include "bench/render/ShaderParser.h"
#include "bench/scene/Model.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/pictures/Q7Textura.h"
#include "engine/pictures/Q7TextureList.h"
#include "engine/scene/Q7Frustum.h"
#include "platform/gl_window.h"

namespace {

typedef std::chrono::steady_clock Clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The benchmark's frames, each finished before the clock is read.
double SceneFrames(int frames, const char* overrides) {
    std::string settings = "ScrWd=640,ScrHg=480,FullScreen=0";
    if (overrides) settings += std::string(",") + overrides;
    if (!Bench_StartScene(settings.c_str())) return -1.0;
    std::vector<double> times;
    for (int i = 0; i < frames + 20; ++i) {
        const Clock::time_point start = Clock::now();
        g_BenchmarkApp.AppFrame();
        glFinish();
        if (i >= 20) times.push_back(Milliseconds(Clock::now() - start));
    }
    Bench_EndScene();
    return Median(times);
}

struct Draw {
    const CQ7SubMesh* mesh;
    const CQ7Textura* texture;
    CQ7Matrix modelView;
};

// The logo's mesh triangles with their shaders' first textures.
double BareFrames(int frames) {
    std::unique_ptr<platform::GLWindow> window = platform::OpenTestGLWindow(640, 480);
    if (!window) return -1.0;
    Bench_UseBuild();
    OGL_ListExtensions();
    g_Config.SetDefaults();
    g_Config.UseARBVBO = 1;
    g_bGLReady = 1;
    g_GLState.SetDefaults();
    Q7Shader_InitQueue();
    Q7Shader_LoadList("shaders\\listaShaders.info");
    CQ7Model* model = Q7Model_Get(nullptr, "ModelZR\\Logo_ZR_Final");
    if (!model) return -1.0;
    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.5, 0.5, -0.375, 0.375, 1.0, 2500.0);
    glMatrixMode(GL_MODELVIEW);
    Q7Mat_LookAt(Vec3(0, 0, 400), Vec3(0, 0, 0), Vec3(0, 1, 0), &g_mView);
    std::vector<Draw> draws;
    model->GetLevel(3)->root->Walk([&](CQ7Node& n) {
        if (n.Kind() != Q7NODE_MESH) return;
        const CQ7MeshNode& mesh = static_cast<CQ7MeshNode&>(n);
        for (int i = 0; i < mesh.submeshCount; ++i) {
            const CQ7Shader* s = mesh.shaders[static_cast<size_t>(i)];
            if (!s || !s->Drawable() || mesh.submeshes[i].indices.count == 0) continue;
            Draw d{&mesh.submeshes[i], s->chosen->passes[0]->FirstTexture(), CQ7Matrix()};
            Multiply(&d.modelView, g_mView, mesh.world);
            draws.push_back(d);
        }
    });
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const float direction[4] = {-0.577f, 0.577f, -0.577f, 0.0f};
    std::vector<double> times;
    for (int i = 0; i < frames + 20; ++i) {
        const Clock::time_point start = Clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadMatrixf(g_mView.m);
        glLightfv(GL_LIGHT0, GL_POSITION, direction);
        for (const Draw& d : draws) {
            glLoadMatrixf(d.modelView.m);
            if (d.texture) Q7GL_BindTexture(d.texture->m_iTarget, d.texture->m_iGLName);
            d.mesh->vertices.SetClientArrays();
            d.mesh->Draw();
        }
        glFinish();
        window->SwapBuffers();
        if (i >= 20) times.push_back(Milliseconds(Clock::now() - start));
    }
    std::printf("bare loop: %zu draws\n", draws.size());
    Q7Model_Delete(model);
    Q7Shader_FreeAll();
    Sys_DestroyTxtrList();
    g_bGLReady = 0;
    return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    bool bare = false;
    const char* overrides = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bare") == 0) bare = true;
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--bench-config") == 0 && i + 1 < argc) overrides = argv[++i];
    }
    const double median = bare ? BareFrames(frames) : SceneFrames(frames, overrides);
    if (median < 0) {
        std::fprintf(stderr, "quillon_frame_perf: no window or no logo here\n");
        return 1;
    }
    std::printf("%s: median frame %.3f ms over %d frames\n", bare ? "bare loop" : "scene", median, frames);
    return 0;
}
