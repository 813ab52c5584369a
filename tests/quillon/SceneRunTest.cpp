// The whole logo scene under the test X server: the benchmark's start-up and
// frames in test mode at 640 x 480 (the scene harness), a picture of frame
// 150 checked where the scene's parts must show: the clear colour in the
// corners, the lit logo, the sparks' colours over their emitter, the two
// lines of GL texts; on the program's own settings, at forced detail 3 with
// the post effects, and from the resource archive alone.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"
#include "tests/support/TestSupport.h"
#include "tools/quillondata/BenchData.h"
#include "tools/quillondata/SceneData.h"
#include "tools/fixtures/ZipWriter.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
const char* const kSize = "ScrWd=640,ScrHg=480,FullScreen=0";
const char* const kDetail3 = ",ShaderDetail=3,AltLighting=1,FXPostPerturb=1,UseScissorInLights=1,UseDepthBoundTest=1";

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> bgra;  // rows from the top
    // Red, green, blue of (x, y), y from the top.
    void At(int x, int y, int rgb[3]) const {
        const uint8_t* p = &bgra[(static_cast<size_t>(y) * width + x) * 4];
        rgb[0] = p[2];
        rgb[1] = p[1];
        rgb[2] = p[0];
    }
};

// The harness's 32-bit TGA (bottom row first).
Picture ReadShot(const std::string& path) {
    const std::vector<uint8_t> file = testsupport::ReadFile(path);
    Picture p;
    if (file.size() < 18) return p;
    p.width = file[12] | file[13] << 8;
    p.height = file[14] | file[15] << 8;
    const size_t row = static_cast<size_t>(p.width) * 4;
    if (file.size() < 18 + row * p.height) return Picture();
    p.bgra.resize(row * p.height);
    for (int y = 0; y < p.height; ++y)
        std::copy(file.begin() + 18 + static_cast<long>(row * (p.height - 1 - y)),
                  file.begin() + 18 + static_cast<long>(row * (p.height - y)), p.bgra.begin() + static_cast<long>(row * y));
    return p;
}

// The clear colour: the fog colour (0.2, 0.25, 0.3).
bool IsClear(const int c[3]) {
    const int clear[3] = {51, 64, 77};
    return std::abs(c[0] - clear[0]) <= 2 && std::abs(c[1] - clear[1]) <= 2 && std::abs(c[2] - clear[2]) <= 2;
}

// Window pixel of a world point seen by the benchmark's camera (eye at z
// 400 looking at the origin, near plane 0.5 x 0.375 at distance 1).
void Project(const std::array<float, 3>& p, int* x, int* y) {
    const float depth = 400.0f - p[2];
    *x = static_cast<int>(kWidth / 2 + p[0] / depth / 0.5f * kWidth / 2);
    *y = static_cast<int>(kHeight / 2 - p[1] / depth / 0.375f * kHeight / 2);
}

class SceneRun : public ::testing::Test {
protected:
    // Runs the harness for 150 frames and reads its picture.
    Picture Run(const std::string& config) {
        testsupport::GameProcess harness(HARNESS_BIN, {"--frames", "150", "--out", "shot.tga", "--bench-config", config},
                                         dir.Path());
        EXPECT_EQ(harness.Wait(240), 0) << harness.Log();
        EXPECT_NE(harness.Log().find("Quillon: settings written"), std::string::npos) << harness.Log();
        log = harness.Log();
        return ReadShot("shot.tga");
    }
    // Counts pixels of a rectangle that `test` accepts.
    template <typename Test>
    static int Count(const Picture& p, int x0, int y0, int x1, int y1, Test test) {
        int n = 0, c[3];
        for (int y = std::max(y0, 0); y < std::min(y1, p.height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, p.width); ++x) {
                p.At(x, y, c);
                n += test(c) ? 1 : 0;
            }
        return n;
    }
    void ExpectScene(const Picture& p) {
        ASSERT_EQ(p.width, kWidth);
        ASSERT_EQ(p.height, kHeight);
        int c[3];
        for (const auto& corner : {std::pair<int, int>{0, 0}, {kWidth - 1, 0}, {kWidth - 1, kHeight - 1}, {0, kHeight - 1}}) {
            p.At(corner.first, corner.second, c);
            EXPECT_TRUE(IsClear(c)) << corner.first << "," << corner.second << ": " << c[0] << " " << c[1] << " " << c[2];
        }
        // The letters: most of the middle is far from the clear colour.
        const int lit = Count(p, 200, 150, 440, 300, [](const int* v) {
            return std::abs(v[0] - 51) + std::abs(v[1] - 64) + std::abs(v[2] - 77) > 90;
        });
        EXPECT_GT(lit, 240 * 150 / 4) << lit;
        // The ring's metal at its left hides the bluish halo behind it.
        EXPECT_GT(Count(p, 124, 220, 152, 260, [](const int* v) { return v[2] < v[0] + 20; }), 400);
        // Sparks: warm colours over their emitter.
        int sx = 0, sy = 0;
        Project(quillondata::LogoEmitters()[0].position, &sx, &sy);
        const int warm = Count(p, sx - 60, sy - 50, sx + 60, sy + 10,
                               [](const int* v) { return v[0] > 170 && v[0] > v[2] + 60; });
        EXPECT_GT(warm, 20) << sx << "," << sy;
        // The renderer and version lines: text pixels at the bottom left.
        EXPECT_GT(Count(p, 2, kHeight - 26, 300, kHeight - 4, [](const int* v) { return v[0] > 85; }), 40);
    }
    testsupport::ScopedTempDir dir;
    std::string log;
};

TEST_F(SceneRun, TheProgramsOwnSettingsDrawTheWholeScene) {
    std::string error;
    ASSERT_TRUE(quillondata::WriteBenchData(dir.Path(), false, &error)) << error;
    const Picture p = Run(kSize);
    EXPECT_NE(log.find("shader detail 1, GPU path 2"), std::string::npos) << log;
    ExpectScene(p);
}

TEST_F(SceneRun, ForcedDetailThreeDrawsTheWholeSceneWithItsPrograms) {
    std::string error;
    ASSERT_TRUE(quillondata::WriteBenchData(dir.Path(), false, &error)) << error;
    const Picture p = Run(std::string(kSize) + kDetail3);
    EXPECT_NE(log.find("shader detail 3, GPU path 2"), std::string::npos) << log;
    EXPECT_EQ(log.find("failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("not loaded"), std::string::npos) << log;
    ExpectScene(p);
}

TEST_F(SceneRun, TheResourceArchiveAloneHoldsEverything) {
    fixtures::ZipWriter archive;
    for (const quillondata::DataFile& f : quillondata::Files(false)) archive.Add(f.path, f.bytes);
    ASSERT_TRUE(archive.Save(dir.Path() + "/" + quillondata::kArchiveName));
    const Picture p = Run(kSize);
    ExpectScene(p);
}

}  // namespace
