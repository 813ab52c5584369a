// Frame times of the benchmark's scene at 640 x 480, run in a folder of its
// sample data (q7benchdata <folder>):
//   quillon_frame_perf [--frames N] [--bare] [--bench-config K=V,...]
// Without --bare: the benchmark's own frames. With --bare: a plain loop that
// draws the logo's mesh triangles with their first pass's textures,
// material, blending and lighting (the scene's fog, sun and two point
// lights) in plain GL calls, and nothing else. Each frame ends with glFinish; the median is printed.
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
#include "bench/BenchConfig.h"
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

// Takes a copy because sorting reorders it. With an even count the upper middle value is returned:
// of four times, the third smallest. An empty list gives 0, which main doesn't treat as a failure.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The benchmark's frames, each finished before the clock is read.
double SceneFrames(int frames, const char* overrides) {
    std::string settings = "ScrWd=640,ScrHg=480,FullScreen=0";
    if (overrides) settings += std::string(",") + overrides;
    // A median of times can't be negative, so -1 tells main that the scene didn't start.
    if (!Bench_StartScene(settings.c_str())) return -1.0;
    std::vector<double> times;
    // The first 20 frames are drawn but not counted, which keeps first-use costs out of the
    // median. With 300 frames asked for, 320 are drawn and 300 timed.
    for (int i = 0; i < frames + 20; ++i) {
        const Clock::time_point start = Clock::now();
        g_BenchmarkApp.AppFrame();
        // Waits until the GL has finished the frame; otherwise the clock could stop while commands
        // were still queued.
        glFinish();
        if (i >= 20) times.push_back(Milliseconds(Clock::now() - start));
    }
    Bench_EndScene();
    return Median(times);
}

// One submesh to draw. The mesh and pass are borrowed from the model and its shaders, so a Draw
// must not be used after those are freed.
struct Draw {
    const CQ7SubMesh* mesh;
    const CQ7ShaderPass* pass;
    CQ7Matrix modelView;
};

// The first pass's textures (units 0 and 1, cube maps with reflection
// coordinates), blending, depth writes and lighting, straight to GL.
void ApplyPlainly(const CQ7ShaderPass& pass) {
    // Counts down so that unit 0 is the active one when the loop ends.
    for (int unit = 1; unit >= 0; --unit) {
        glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        const CQ7TextureStage& stage = pass.stages[unit];
        // Uses the first picture alone, so an animated texture stands still here.
        const CQ7Textura* t = stage.frames.empty() ? nullptr : stage.frames[0];
        const GLenum target = stage.cubeMap ? GL_TEXTURE_CUBE_MAP_ARB : GL_TEXTURE_2D;
        // The previous draw's state is still set, so both targets and the coordinate generation go
        // off first. An enabled cube map would win over a 2D texture on the same unit.
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_CUBE_MAP_ARB);
        for (GLenum c : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R}) glDisable(c);
        if (!t) continue;
        glEnable(target);
        glBindTexture(target, static_cast<GLuint>(t->m_iGLName));
        if (!stage.GeneratesReflection()) continue;
        for (GLenum c : {GL_S, GL_T, GL_R}) glTexGeni(c, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP_ARB);
        for (GLenum c : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R}) glEnable(c);
    }
    const CQ7PassState& s = pass.state;
    if (s.blending) {
        glEnable(GL_BLEND);
        glBlendFunc(static_cast<GLenum>(s.blendSource), static_cast<GLenum>(s.blendDestination));
    } else {
        glDisable(GL_BLEND);
    }
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (!s.lighting) {
        glDisable(GL_LIGHTING);
        // With lighting off the current colour is what shades the triangles, so the material isn't
        // needed. The colour is read as four bytes in memory order.
        glColor4ubv(reinterpret_cast<const GLubyte*>(&s.color));
        return;
    }
    glEnable(GL_LIGHTING);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, s.material.ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, s.material.diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, s.material.specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, s.material.shininess);
    const float* k = s.material.specular;
    // The local viewer makes highlights depend on each vertex's own direction to the eye, which
    // costs extra work, so it is on just for materials with some specular colour.
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, k[0] != 0 || k[1] != 0 || k[2] != 0);
}

// The logo's mesh triangles with their shaders' first textures.
double BareFrames(int frames) {
    // Comes first because the GL calls below need a current context. The window lives until the
    // function returns, after the clean-up at its end.
    std::unique_ptr<platform::GLWindow> window = platform::OpenTestGLWindow(640, 480);
    if (!window) return -1.0;
    Bench_UseBuild();
    OGL_ListExtensions();
    g_Config.SetDefaults();
    Bench_ForceConfiguration();  // the same texture settings as the benchmark's
    g_bGLReady = 1;
    g_GLState.SetDefaults();
    Q7Shader_InitQueue();
    Q7Shader_LoadList("shaders\\listaShaders.info");
    CQ7Model* model = Q7Model_Get(nullptr, "ModelZR\\Logo_ZR_Final");
    if (!model) return -1.0;
    glViewport(0, 0, 640, 480);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // 0.5 to 0.375 is 4:3, the shape of the 640 x 480 window. Half a unit of width at distance 1
    // gives a horizontal view of about 53 degrees.
    glFrustum(-0.5, 0.5, -0.375, 0.375, 1.0, 2500.0);
    glMatrixMode(GL_MODELVIEW);
    Q7Mat_LookAt(Vec3(0, 0, 400), Vec3(0, 0, 0), Vec3(0, 1, 0), &g_mView);
    std::vector<Draw> draws;
    // The draw list is made once, ahead of the timing, so the loop measures drawing without the
    // tree walk or the choice of shader.
    model->GetLevel(3)->root->Walk([&](CQ7Node& n) {
        if (n.Kind() != Q7NODE_MESH) return;
        const CQ7MeshNode& mesh = static_cast<CQ7MeshNode&>(n);
        for (int i = 0; i < mesh.submeshCount; ++i) {
            const CQ7Shader* s = mesh.shaders[static_cast<size_t>(i)];
            // The chosen variant is read below, so a missing or undrawable shader has to be
            // skipped first. Empty submeshes would add calls that draw nothing.
            if (!s || !s->Drawable() || mesh.submeshes[i].indices.count == 0) continue;
            Draw d{&mesh.submeshes[i], s->chosen->passes[0], CQ7Matrix()};
            // Computed once because neither the camera nor the logo moves during the run.
            Multiply(&d.modelView, g_mView, mesh.world);
            draws.push_back(d);
        }
    });
    // The scene's fog and its three lights: the sun and two point lights.
    const float fog[4] = {0.2f, 0.25f, 0.3f, 1.0f};
    glFogfv(GL_FOG_COLOR, fog);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    // Linear between the two distances: a fragment 1625 units away is half fog, one nearer than
    // 1250 has none.
    glFogf(GL_FOG_START, 1250.0f);
    glFogf(GL_FOG_END, 2000.0f);
    glEnable(GL_FOG);
    // Adds the highlights after texturing, so a dark texture doesn't dim them.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    const float points[2][4] = {{100, 0, 55, 1}, {-110, -40, 65, 1}};
    for (int l = 0; l < 3; ++l) glEnable(GL_LIGHT0 + l);
    glEnableClientState(GL_VERTEX_ARRAY);
    for (int unit = 0; unit < 2; ++unit) {
        glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    // The zero in the last place makes this a direction; the point lights have 1 there and are
    // positions.
    const float direction[4] = {-0.577f, 0.577f, -0.577f, 0.0f};
    std::vector<double> times;
    for (int i = 0; i < frames + 20; ++i) {
        const Clock::time_point start = Clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // GL transforms a light's position by the matrix loaded when it is set. The view must be
        // loaded again each frame, or the lights would move with the last mesh drawn.
        glLoadMatrixf(g_mView.m);
        glLightfv(GL_LIGHT0, GL_POSITION, direction);
        for (int l = 0; l < 2; ++l) {
            glLightfv(GL_LIGHT1 + l, GL_POSITION, points[l]);
            // With GL's default constant term of 1, the light falls to 1 / (1 + 1) = 0.5 at 80
            // units and to 1 / (1 + 4) = 0.2 at 160.
            glLightf(GL_LIGHT1 + l, GL_QUADRATIC_ATTENUATION, 4.0f / (160.0f * 160.0f));
        }
        for (const Draw& d : draws) {
            glLoadMatrixf(d.modelView.m);
            ApplyPlainly(*d.pass);
            // Vertices with tangent space take 72 bytes, the others 40. Position and normal sit at
            // the same offsets in both, so only the step differs.
            const int stride = d.mesh->vertices.Format() == Q7VF_TANGENT_SPACE ? 72 : 40;
            // Must be bound before the pointer calls: they record this buffer, and their last
            // argument is then a byte offset into it.
            glBindBufferARB(GL_ARRAY_BUFFER_ARB, d.mesh->vertices.Name());
            glVertexPointer(3, GL_FLOAT, stride, nullptr);
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, stride, reinterpret_cast<const void*>(16));
            for (int unit = 0; unit < 2; ++unit) {
                glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
                // The texture coordinates are the last 8 bytes of a vertex, at offset 32 or 64.
                // Both units read the same pair.
                glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(static_cast<intptr_t>(stride - 8)));
            }
            glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, d.mesh->indices.Name());
            glDrawElements(GL_TRIANGLES, d.mesh->indices.count, GL_UNSIGNED_SHORT, nullptr);
        }
        glFinish();
        window->SwapBuffers();
        // Taken after the swap, so a swap that waits for the display counts in the bare loop's
        // time.
        if (i >= 20) times.push_back(Milliseconds(Clock::now() - start));
    }
    std::printf("bare loop: %zu draws\n", draws.size());
    // The model, shaders and textures go while the context still exists. From here on the pointers
    // in draws are stale.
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
        // The value is consumed along with its flag; a flag at the very end, with no value after
        // it, is ignored.
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--bench-config") == 0 && i + 1 < argc) overrides = argv[++i];
    }
    // The overrides reach the benchmark's scene alone; the bare loop takes no settings.
    const double median = bare ? BareFrames(frames) : SceneFrames(frames, overrides);
    if (median < 0) {
        std::fprintf(stderr, "quillon_frame_perf: no window or no logo here\n");
        return 1;
    }
    std::printf("%s: median frame %.3f ms over %d frames\n", bare ? "bare loop" : "scene", median, frames);
    return 0;
}
