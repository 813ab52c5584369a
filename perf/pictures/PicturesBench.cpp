// Picture decoding, the software mip chain and per-frame text drawing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/app/Q7Config.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/pictures/Q7S3TC.h"
#include "engine/draw2d/Q7Text.h"
#include "engine/pictures/Q7TextureList.h"
#include "platform/gl_window.h"
#include "platform/random.h"
#include "tools/fixtures/PictureFixtures.h"

namespace {

// A power of two, so the mip chain below halves it evenly down to 1; decoded at 4 bytes a pixel, a
// picture is 512 * 512 * 4 = 1048576 bytes.
constexpr uint32_t kSide = 512;

// Seeds the generator anew on each call, so the input is repeatable and two calls for the same
// size return the same bytes.
std::vector<uint8_t> RandomBytes(size_t n) {
    platform::SeedRand(7);
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(platform::Rand());
    return bytes;
}

void DecodeS3tc(benchmark::State& state, int format) {
    std::vector<uint8_t> blocks = RandomBytes(Q7Dds_WholeBlockBytes(format, kSide, kSide));
    std::vector<uint8_t> out(kSide * kSide * 4);
    for (auto _ : state) {
        Q7Dds_DecodeBlocks(format, blocks.data(), blocks.size(), kSide, kSide, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    // Throughput counts the decoded RGBA bytes, not the compressed blocks, so the DXT1 and DXT5
    // figures compare per pixel.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}

void BM_DecodeDXT1(benchmark::State& state) { DecodeS3tc(state, Q7FMT_DXT1); }
void BM_DecodeDXT5(benchmark::State& state) { DecodeS3tc(state, Q7FMT_DXT5); }

// Runs of 1 to 16 pixels alternating with raw packets, as painted artwork has.
std::vector<uint8_t> RunLengthTga() {
    fixtures::TgaHeader h;
    h.imageType = 10;
    h.width = kSide;
    h.height = kSide;
    std::vector<uint8_t> packets;
    std::vector<uint8_t> pixel = {10, 20, 30, 255};
    // The run length follows from the pixels already written: 1, 10, 12 and 16, then 8 from pixel
    // 71 on, each followed by 8 raw pixels. The last raw packet starts at pixel 262143 and ends at
    // 262151, 7 past the picture's 262144.
    for (uint32_t done = 0; done < kSide * kSide;) {
        int run = 1 + static_cast<int>(done % 16);
        fixtures::TgaRunPacket(&packets, run, pixel);
        fixtures::TgaRawPacket(&packets, RandomBytes(4 * 8), 4);
        done += run + 8;
    }
    return fixtures::MakeTga(h, packets);
}

void BM_DecodeTgaRunLength(benchmark::State& state) {
    std::vector<uint8_t> file = RunLengthTga();
    Bitmap b;
    for (auto _ : state) benchmark::DoNotOptimize(b.DecodeTGA(file.data(), file.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}

void BM_DecodeBmp(benchmark::State& state) {
    // 510 pixels of 3 bytes make 1530 bytes a row, which the file pads to 1532; the throughput
    // below leaves the 2 padding bytes out.
    const int width = kSide - 2;  // rows padded to 4 bytes
    std::vector<uint8_t> file = fixtures::MakeBmp24(width, kSide, RandomBytes(static_cast<size_t>(width) * 3 * kSide));
    Bitmap b;
    for (auto _ : state) benchmark::DoNotOptimize(b.DecodeBMP(file.data(), file.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * width * 3 * kSide);
}

void BM_SoftwareMipChain(benchmark::State& state) {
    Bitmap b;
    b.Create(kSide, kSide, 32);
    std::vector<uint8_t> pixels = RandomBytes(b.m_uDataSize);
    std::copy(pixels.begin(), pixels.end(), b.m_pPixels);
    for (auto _ : state) {
        // Levels 1 to 9, sides 256 down to 1, since 512 >> 10 is 0. Each level is asked for from
        // the full picture, not from the level before it.
        for (int level = 1; (kSide >> level) >= 1; ++level) {
            uint8_t* out = nullptr;
            Q7_BuildMipLevel(level, &out, &b);
            benchmark::DoNotOptimize(out);
            // The caller owns each level's buffer; freeing it here is part of the measured time.
            delete[] out;
        }
    }
    // Counts the source picture once per chain, not the bytes of the levels.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}

// A font of 224 glyphs 8 x 14 without a texture file.
void FillFont(CQ7Font* font) {
    font->m_iLineHeight = 14;
    for (int c = 0; c < CQ7Font::kGlyphs; ++c) {
        // 32 glyphs a row in cells of 8 x 14: glyph 223 lies at (248, 84), so the 7 rows take 256
        // x 98 and fit the 256 x 128 atlas made below.
        font->m_Glyphs[c] = {static_cast<float>(c % 32) * 8, static_cast<float>(c / 32) * 14, 7, 8};
    }
}

std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (int i = 0; i < 100; ++i) labels.push_back("Etiqueta numero " + std::to_string(i) + " 12.34 s");
    return labels;
}

void BM_TextQuads100Labels(benchmark::State& state) {
    CQ7Font font;
    FillFont(&font);
    std::vector<std::string> labels = Labels();
    std::vector<float> quads;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            // Clearing keeps the vector's capacity, so later labels can reuse its memory.
            quads.clear();
            Q7Text_BuildQuads(10, i * 5, labels[i].c_str(), &font, 1.25f, &quads);
        }
        benchmark::DoNotOptimize(quads.data());
    }
}

// The whole per-frame cost with OpenGL: queue 100 labels, draw and flush.
void BM_TextFrame100Labels(benchmark::State& state) {
    // Declared first and so destroyed last: the GL context has to outlive the texture made below.
    std::unique_ptr<platform::GLWindow> window = platform::OpenTestGLWindow(800, 600);
    if (!window) {
        state.SkipWithError("no display");
        return;
    }
    OGL_ListExtensions();
    g_Config.SetDefaults();
    g_bGLReady = 1;
    g_GLState.SetDefaults();
    Bitmap atlas;
    atlas.Create(256, 128, 32);
    // Solid opaque white, so no glyph artwork is needed.
    std::fill(atlas.m_pPixels, atlas.m_pPixels + atlas.m_uDataSize, 255);
    CQ7Font font;
    FillFont(&font);
    font.m_pTexture = Q7Txtr_CreateFromBitmap(&atlas, "bench_font", GL_LINEAR, GL_LINEAR, false, GL_CLAMP, GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    // The y axis points down as in window coordinates; the last label, at y = 495, is still inside
    // the 600 lines.
    glOrtho(0, 800, 600, 0, -1, 1);
    std::vector<std::string> labels = Labels();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) Q7Text_Print(10, i * 5, labels[i].c_str(), 0xFFFFFFFFu, &font);
        Q7Text_FlushQueue();
        // Waits until GL has completed the drawing; without it an iteration could end with
        // commands still pending.
        glFinish();
    }
    // Unloaded while the window is still open and the ready flag still set.
    font.Unload();
    g_bGLReady = 0;
}

}  // namespace

BENCHMARK(BM_DecodeDXT1);
BENCHMARK(BM_DecodeDXT5);
BENCHMARK(BM_DecodeTgaRunLength);
BENCHMARK(BM_DecodeBmp);
BENCHMARK(BM_SoftwareMipChain);
BENCHMARK(BM_TextQuads100Labels);
BENCHMARK(BM_TextFrame100Labels)->Unit(benchmark::kMicrosecond);
