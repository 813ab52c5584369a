// A test program that runs the benchmark's start-up and frames as Quillon
// does, with settings forced from the command line, keeps a picture of one
// frame and then ends the measurement the way a finished run does:
//   quillon_scene_harness --frames N --out shot.tga [--bench-config K=V,...]
// In test mode (fixed clock and seed). Exit 0 when the picture was kept.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "quillon/BenchRun.h"
#include "quillon/BenchmarkApp.h"
#include "platform/test_mode.h"
#include "tools/fixtures/FixtureFiles.h"
#include "tools/fixtures/PictureFixtures.h"

namespace {

// The last frame as a 32-bit TGA, bottom row first: read from the back
// buffer, which the swap leaves holding the frame on this platform (the
// engine's own screenshot reads it the same way).
bool SaveFrame(const char* path) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int w = viewport[2], h = viewport[3];
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    fixtures::TgaHeader header;
    header.width = static_cast<uint16_t>(w);
    header.height = static_cast<uint16_t>(h);
    header.bitsPerPixel = 32;
    header.descriptor = 8;
    return w > 0 && h > 0 && fixtures::SaveBytes(path, fixtures::MakeTga(header, pixels));
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 100;
    const char* out = "shot.tga";
    const char* config = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
        if (std::strcmp(argv[i], "--bench-config") == 0) config = argv[i + 1];
    }
    platform::EnableTestMode();
    if (!Bench_StartScene(config)) return 2;
    for (int i = 0; i < frames; ++i) g_BenchmarkApp.AppFrame();
    const bool saved = SaveFrame(out);
    std::fprintf(stderr, "harness: %d frames, renderer %s, %s\n", frames,
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)), saved ? "picture kept" : "no picture");
    Bench_EndScene();
    return saved ? 0 : 1;
}
