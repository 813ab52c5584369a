// Frame times of the benchmark's scene at 640 x 480, run in a folder of its
// sample data (q7quillondata <folder>):
//   quillon_frame_perf [--frames N] [--bare] [--bench-config K=V,...]
// Without --bare: the benchmark's own frames. With --bare: the scene's frames
// in turn with a bare loop that draws what a recent frame of the scene drew
// (the logo's meshes with their first pass's textures, material, culling,
// blending, alpha test and lighting or colour; the glow billboards and
// particles as the scene's quads; the queued texts of the 2D pass) in plain
// GL calls. The frame it copies is taken again every few frames (untimed),
// so that both draw as many particles as the scene has at that time. Each
// frame ends with glFinish; medians are printed, with the share of pixels
// where the two pictures of one frame differ.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "quillon/BenchRun.h"
#include "quillon/BenchmarkApp.h"
#include "quillon/render/ShaderManager.h"
#include "quillon/scene/Model.h"
#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/draw2d/Q7Text.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLTable.h"
#include "engine/gl/Q7OGL.h"
#include "engine/pictures/Q7Textura.h"
#include "platform/window.h"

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
    const CQ7ShaderPass* pass;
    CQ7Matrix modelView;
};

// The first pass's textures (units 0 and 1, cube maps with reflection
// coordinates), culling, blending, alpha test, depth writes and lighting
// (unlit: its colour, or its colour waves at the frame's time), straight
// to GL.
void ApplyPlainly(const CQ7ShaderPass& pass, float time) {
    for (int unit = 1; unit >= 0; --unit) {
        glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        const CQ7TextureStage& stage = pass.stages[unit];
        const CQ7Textura* t = stage.frames.empty() ? nullptr : stage.frames[0];
        const GLenum target = stage.cubeMap ? GL_TEXTURE_CUBE_MAP_ARB : GL_TEXTURE_2D;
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
    s.culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    if (s.alphaTest) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(static_cast<GLenum>(s.alphaFunction), s.alphaReference);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    if (s.blending) {
        glEnable(GL_BLEND);
        glBlendFunc(static_cast<GLenum>(s.blendSource), static_cast<GLenum>(s.blendDestination));
    } else {
        glDisable(GL_BLEND);
    }
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (!s.lighting) {
        glDisable(GL_LIGHTING);
        if (s.color != 0) {
            glColor4ubv(reinterpret_cast<const GLubyte*>(&s.color));
        } else {
            float c[4];
            for (int i = 0; i < 4; ++i) c[i] = std::min(1.0f, std::max(0.0f, Q7Math_Wave(s.colorWaves[i], time)));
            glColor4fv(c);
        }
        return;
    }
    glEnable(GL_LIGHTING);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, s.material.ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, s.material.diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, s.material.specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, s.material.shininess);
    const float* k = s.material.specular;
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, k[0] != 0 || k[1] != 0 || k[2] != 0);
}

// The glow billboards and the particles: the scene's draws from client
// arrays (quads of 28-byte vertices: position, spare word, uv, colour),
// copied as they are drawn, with the state they are drawn with.
struct ClientDraw {
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    GLuint texture = 0;
    GLboolean blend = GL_FALSE, depthWrite = GL_TRUE, cull = GL_FALSE, colours = GL_FALSE, fog = GL_FALSE;
    GLint source = GL_ONE, destination = GL_ZERO;
    float colour[4] = {1, 1, 1, 1};
    float modelView[16] = {};
};

std::vector<ClientDraw> g_captured;
Q7GLTable g_realTable;

void RecordDraw(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    g_realTable.DrawElements(mode, count, type, indices);
    GLint vertexBuffer = 0, elementBuffer = 0, stride = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BUFFER_BINDING_ARB, &vertexBuffer);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING_ARB, &elementBuffer);
    glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &stride);
    void* base = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &base);
    if ((!elementBuffer && !indices) || stride != 28 || type != GL_UNSIGNED_SHORT || (!vertexBuffer && !base)) return;
    ClientDraw d;
    if (elementBuffer) {
        // Indices from a buffer object: read them back from it.
        d.indices.resize(static_cast<size_t>(count));
        glGetBufferSubDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, reinterpret_cast<GLintptrARB>(indices),
                              static_cast<GLsizeiptrARB>(d.indices.size() * sizeof(uint16_t)), d.indices.data());
    } else {
        const uint16_t* list = static_cast<const uint16_t*>(indices);
        d.indices.assign(list, list + count);
    }
    const size_t vertices = d.indices.empty() ? 0 : *std::max_element(d.indices.begin(), d.indices.end()) + 1u;
    d.vertices.resize(vertices * 28);
    if (vertexBuffer) {
        // The quads stream through a buffer object: read them back from it.
        GLint bound = 0;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &bound);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, static_cast<GLuint>(vertexBuffer));
        glGetBufferSubDataARB(GL_ARRAY_BUFFER_ARB, reinterpret_cast<GLintptrARB>(base),
                              static_cast<GLsizeiptrARB>(d.vertices.size()), d.vertices.data());
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, static_cast<GLuint>(bound));
    } else {
        const uint8_t* bytes = static_cast<const uint8_t*>(base);
        std::copy(bytes, bytes + d.vertices.size(), d.vertices.begin());
    }
    GLint active = 0, texture = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glActiveTextureARB(static_cast<GLenum>(active));
    d.texture = static_cast<GLuint>(texture);
    d.blend = glIsEnabled(GL_BLEND);
    d.cull = glIsEnabled(GL_CULL_FACE);
    d.colours = glIsEnabled(GL_COLOR_ARRAY);
    d.fog = glIsEnabled(GL_FOG);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &d.depthWrite);
    glGetIntegerv(GL_BLEND_SRC, &d.source);
    glGetIntegerv(GL_BLEND_DST, &d.destination);
    glGetFloatv(GL_CURRENT_COLOR, d.colour);
    glGetFloatv(GL_MODELVIEW_MATRIX, d.modelView);
    g_captured.push_back(std::move(d));
}

// The texts the frame queued for the next 2D pass, as the pass sends them:
// glyph quads of 20-byte vertices (x, y, s, t, colour) from one atlas.
struct TextDraw {
    std::vector<uint8_t> vertices;
    GLsizei count = 0;
    GLuint texture = 0;
};

// What one frame of the scene draws, for the bare loop: the logo's meshes at
// the frame's animation with their first passes, the client-array draws and
// the queued texts.
struct Snapshot {
    std::vector<Draw> meshes;
    std::vector<ClientDraw> quads;
    TextDraw texts;
    float projection[16] = {};
    float time = 0.0f;
};

void CopyQueuedTexts(TextDraw* out) {
    std::vector<float> quads;
    for (const Q7TextNode* n = g_TextQueue.m_pHead; n; n = n->next) {
        if (!n->font || !n->font->m_pTexture) continue;
        quads.clear();
        Q7Text_BuildQuads(n->x, n->y, n->text, n->font, n->scale, &quads);
        for (size_t v = 0; v < quads.size(); v += 4) {
            const size_t at = out->vertices.size();
            out->vertices.resize(at + 20);
            std::memcpy(&out->vertices[at], &quads[v], 16);
            std::memcpy(&out->vertices[at + 16], &n->colour, 4);
            ++out->count;
        }
        out->texture = static_cast<GLuint>(n->font->m_pTexture->m_iGLName);
    }
}

// One frame of the scene, drawn while its draws are recorded (untimed).
void TakeSnapshot(CQ7Model* model, Snapshot* shot) {
    g_captured.clear();
    g_realTable = Q7GL_Table();
    Q7GLTable recording = g_realTable;
    recording.DrawElements = RecordDraw;
    Q7GL_SetTable(&recording);
    g_BenchmarkApp.AppFrame();
    Q7GL_SetTable(nullptr);
    shot->quads.swap(g_captured);
    shot->texts = TextDraw();
    CopyQueuedTexts(&shot->texts);
    glGetFloatv(GL_PROJECTION_MATRIX, shot->projection);
    shot->time = g_fGameTime;
    shot->meshes.clear();
    model->GetLevel(3)->root->Walk([&](CQ7Node& n) {
        if (n.Kind() != Q7NODE_MESH) return;
        const CQ7MeshNode& mesh = static_cast<CQ7MeshNode&>(n);
        for (int i = 0; i < mesh.submeshCount; ++i) {
            const CQ7Shader* s = mesh.shaders[static_cast<size_t>(i)];
            if (!s || !s->Drawable() || mesh.submeshes[i].indices.count == 0) continue;
            Draw d{&mesh.submeshes[i], s->chosen->passes[0], CQ7Matrix()};
            Multiply(&d.modelView, g_mView, mesh.world);
            shot->meshes.push_back(d);
        }
    });
}

// The 2D pass: the texts over the frame, blended, without depth or fog.
void BareTexts(const TextDraw& texts) {
    if (texts.count == 0) return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, g_iScrWd, g_iScrHg, 0.0, -20000.0, 20000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, texts.texture);
    const uint8_t* v = texts.vertices.data();
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 20, v);
    glTexCoordPointer(2, GL_FLOAT, 20, v + 8);
    glColorPointer(4, GL_UNSIGNED_BYTE, 20, v + 16);
    glDrawArrays(GL_QUADS, 0, texts.count);
}

// One frame of the snapshot in plain GL calls, the scene's own state kept
// aside meanwhile.
void BareFrame(const Snapshot& shot, bool swap = true) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixf(shot.projection);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // The scene's fog and its three lights: the sun and two point lights.
    const float fog[4] = {0.2f, 0.25f, 0.3f, 1.0f};
    glFogfv(GL_FOG_COLOR, fog);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 1250.0f);
    glFogf(GL_FOG_END, 2000.0f);
    glEnable(GL_FOG);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    const float points[2][4] = {{100, 0, 55, 1}, {-110, -40, 65, 1}};
    const float direction[4] = {-0.577f, 0.577f, -0.577f, 0.0f};
    glLoadMatrixf(g_mView.m);
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    for (int l = 0; l < 3; ++l) glEnable(GL_LIGHT0 + l);
    for (int l = 0; l < 2; ++l) {
        glLightfv(GL_LIGHT1 + l, GL_POSITION, points[l]);
        glLightf(GL_LIGHT1 + l, GL_QUADRATIC_ATTENUATION, 4.0f / (160.0f * 160.0f));
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (int unit = 0; unit < 2; ++unit) {
        glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    for (const Draw& d : shot.meshes) {
        glLoadMatrixf(d.modelView.m);
        ApplyPlainly(*d.pass, shot.time);
        const int stride = d.mesh->vertices.Format() == Q7VF_TANGENT_SPACE ? 72 : 40;
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, d.mesh->vertices.Name());
        glVertexPointer(3, GL_FLOAT, stride, nullptr);
        glNormalPointer(GL_FLOAT, stride, reinterpret_cast<const void*>(16));
        for (int unit = 0; unit < 2; ++unit) {
            glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
            glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(static_cast<intptr_t>(stride - 8)));
        }
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, d.mesh->indices.Name());
        glDrawElements(GL_TRIANGLES, d.mesh->indices.count, GL_UNSIGNED_SHORT, nullptr);
    }
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    glDisableClientState(GL_NORMAL_ARRAY);
    glClientActiveTextureARB(GL_TEXTURE1_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_CUBE_MAP_ARB);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_TEXTURE_CUBE_MAP_ARB);
    for (GLenum c : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R}) glDisable(c);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    for (const ClientDraw& d : shot.quads) {
        glLoadMatrixf(d.modelView);
        glBindTexture(GL_TEXTURE_2D, d.texture);
        d.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        d.cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        d.fog ? glEnable(GL_FOG) : glDisable(GL_FOG);
        glBlendFunc(static_cast<GLenum>(d.source), static_cast<GLenum>(d.destination));
        glDepthMask(d.depthWrite);
        const uint8_t* v = d.vertices.data();
        glVertexPointer(3, GL_FLOAT, 28, v);
        glTexCoordPointer(2, GL_FLOAT, 28, v + 16);
        if (d.colours) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_UNSIGNED_BYTE, 28, v + 24);
        } else {
            glDisableClientState(GL_COLOR_ARRAY);
            glColor4fv(d.colour);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indices.size()), GL_UNSIGNED_SHORT, d.indices.data());
    }
    BareTexts(shot.texts);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    if (swap) platform::SwapWindowBuffers(g_hDC);
}

std::vector<uint8_t> ReadFrame(GLenum buffer) {
    std::vector<uint8_t> px(static_cast<size_t>(g_iScrWd) * g_iScrHg * 4);
    glReadBuffer(buffer);
    glReadPixels(0, 0, static_cast<GLsizei>(g_iScrWd), static_cast<GLsizei>(g_iScrHg), GL_RGBA, GL_UNSIGNED_BYTE,
                 px.data());
    glReadBuffer(GL_BACK);
    return px;
}

// Share of the pixels where the bare loop's picture of a snapshot differs
// from the scene's frame it was taken from, read from the back buffer its
// swap left (Mesa's software renderer keeps it; elsewhere the share means
// little). QUILLON_FRAME_DUMP=prefix writes both pictures as PPM files.
double Differing(CQ7Model* model, Snapshot* shot) {
    TakeSnapshot(model, shot);
    glFinish();
    const std::vector<uint8_t> scene = ReadFrame(GL_BACK);
    BareFrame(*shot, false);
    glFinish();
    const std::vector<uint8_t> bare = ReadFrame(GL_BACK);
    if (const char* dump = std::getenv("QUILLON_FRAME_DUMP")) {
        for (int k = 0; k < 2; ++k) {
            const std::string path = std::string(dump) + (k ? "_bare.ppm" : "_scene.ppm");
            FILE* f = std::fopen(path.c_str(), "wb");
            if (!f) continue;
            std::fprintf(f, "P6 %u %u 255\n", g_iScrWd, g_iScrHg);
            const std::vector<uint8_t>& px = k ? bare : scene;
            for (int y = static_cast<int>(g_iScrHg) - 1; y >= 0; --y)
                for (unsigned x = 0; x < g_iScrWd; ++x) std::fwrite(&px[(static_cast<size_t>(y) * g_iScrWd + x) * 4], 1, 3, f);
            std::fclose(f);
        }
    }
    size_t n = 0;
    for (size_t i = 0; i < scene.size(); i += 4)
        n += std::abs(scene[i] - bare[i]) + std::abs(scene[i + 1] - bare[i + 1]) + std::abs(scene[i + 2] - bare[i + 2]) > 24;
    return static_cast<double>(n) / static_cast<double>(scene.size() / 4);
}

// Every how many frames the bare loop's copy of the scene is taken again.
constexpr int kSnapshotEvery = 4;

// The scene's frames and the bare frames of a recent snapshot of it, in turn,
// so that both meet the same load on the machine.
bool CompareFrames(int frames, const char* overrides, double* scene, double* bare, double* pairRatio,
                   size_t* clientDraws, double* differing) {
    std::string settings = "ScrWd=640,ScrHg=480,FullScreen=0";
    if (overrides) settings += std::string(",") + overrides;
    if (!Bench_StartScene(settings.c_str())) return false;
    for (int i = 0; i < 60; ++i) g_BenchmarkApp.AppFrame();
    CQ7Model* model = Q7Model_Get(g_pszResArchive, "ModelZR\\Logo_ZR_Final");
    if (!model) {
        Bench_EndScene();
        return false;
    }
    Snapshot shot;
    *differing = Differing(model, &shot);
    std::vector<double> sceneTimes, bareTimes;
    size_t draws = 0, snapshots = 0;
    for (int i = 0; static_cast<int>(sceneTimes.size()) < frames; ++i) {
        if (i % kSnapshotEvery == 0) {
            TakeSnapshot(model, &shot);
            glFinish();
            draws += shot.quads.size();
            ++snapshots;
            continue;
        }
        Clock::time_point start = Clock::now();
        g_BenchmarkApp.AppFrame();
        glFinish();
        if (i >= 20) sceneTimes.push_back(Milliseconds(Clock::now() - start));
        start = Clock::now();
        BareFrame(shot);
        glFinish();
        if (i >= 20) bareTimes.push_back(Milliseconds(Clock::now() - start));
    }
    *clientDraws = snapshots ? (draws + snapshots / 2) / snapshots : 0;
    Q7Model_Delete(model);
    Bench_EndScene();
    *scene = Median(sceneTimes);
    *bare = Median(bareTimes);
    // Each scene frame beside the bare frame drawn right after it: steadier
    // than the ratio of the medians when the machine's load moves.
    std::vector<double> pairs;
    for (size_t i = 0; i < sceneTimes.size(); ++i) pairs.push_back(sceneTimes[i] / bareTimes[i]);
    *pairRatio = Median(pairs);
    return true;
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
    if (!bare) {
        const double median = SceneFrames(frames, overrides);
        if (median < 0) {
            std::fprintf(stderr, "quillon_frame_perf: no window here\n");
            return 1;
        }
        std::printf("scene: median frame %.3f ms over %d frames\n", median, frames);
        return 0;
    }
    double scene = 0, plain = 0;
    size_t clientDraws = 0;
    double differing = 0, pairRatio = 0;
    if (!CompareFrames(frames, overrides, &scene, &plain, &pairRatio, &clientDraws, &differing)) {
        std::fprintf(stderr, "quillon_frame_perf: no window or no logo here\n");
        return 1;
    }
    std::printf("scene: median frame %.3f ms, bare loop (%zu quad draws a frame): %.3f ms, ratio %.2f over %d frames each "
                "(median of the frame by frame ratios %.2f); pixels that differ %.1f %%\n",
                scene, clientDraws, plain, plain > 0 ? scene / plain : 0.0, frames, pairRatio, differing * 100.0);
    return 0;
}
