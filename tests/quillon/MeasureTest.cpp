// The measurement: 3 s of warm-up, 5 s of counting, one result.
#include <gtest/gtest.h>

#include "quillon/BenchGL.h"
#include "quillon/BenchmarkApp.h"

namespace {

// Runs passes of `step` seconds the way the message loop does: the game time
// moves on only in drawn frames. Returns the rate and the passes it took.
int Measure(float step, int* passes, float start = 0.0f) {
    BenchMeasure m;
    uint32_t frames = 0;
    float gameTime = start;
    for (int n = 1; n < 100000; ++n) {
        int fps = -1;
        if (Bench_MeasureStep(&m, gameTime, &frames, &fps) == BenchStep::kFinish) {
            *passes = n;
            return fps;
        }
        ++frames;  // the frame drawn
        gameTime += step;
    }
    return -1;
}

TEST(BenchMeasure, CountsTheFramesOfFiveSecondsAfterThreeOfWarmUp) {
    int passes = 0;
    EXPECT_EQ(Measure(0.01f, &passes), 100);
    EXPECT_NEAR(passes, 801, 3);
    EXPECT_EQ(Measure(0.25f, &passes, 17.0f), 4);  // the start is the first pass's time
    EXPECT_EQ(Measure(1.0f / 300.0f, &passes), 300);
}

TEST(BenchMeasure, TheCountingPassIsCountedAndTheEndIsOnce) {
    BenchMeasure m;
    uint32_t frames = 41;
    int fps = -1;
    EXPECT_EQ(Bench_MeasureStep(&m, 0.0f, &frames, &fps), BenchStep::kDraw);
    EXPECT_EQ(Bench_MeasureStep(&m, 3.0f, &frames, &fps), BenchStep::kDraw);
    EXPECT_EQ(frames, 41u);  // 3.0 is still warm-up
    EXPECT_EQ(Bench_MeasureStep(&m, 3.5f, &frames, &fps), BenchStep::kDraw);
    EXPECT_EQ(frames, 0u);  // reset; this pass draws the first counted frame
    frames = 1499;
    EXPECT_EQ(Bench_MeasureStep(&m, 8.5f, &frames, &fps), BenchStep::kDraw);
    EXPECT_EQ(Bench_MeasureStep(&m, 8.51f, &frames, &fps), BenchStep::kFinish);
    EXPECT_EQ(fps, 299);
    fps = -1;
    EXPECT_EQ(Bench_MeasureStep(&m, 20.0f, &frames, &fps), BenchStep::kDraw);
    EXPECT_EQ(fps, -1);
}

TEST(BenchGpuPath, DetailAndPathFromTheDriversExtensions) {
    const struct {
        int asked;
        bool fragmentShader, nvTextureShader, cubeMaps;
        int detail, path;
    } cases[] = {
        {3, true, false, true, 3, 2},  {3, true, true, true, 3, 2},   {3, false, true, true, 2, 1},
        {3, false, false, true, 1, 0}, {2, false, false, true, 1, 2}, {2, true, true, true, 2, 1},
        {2, true, false, true, 1, 2},  {1, true, true, true, 1, 2},   {0, false, false, true, 0, 2},
        {3, true, false, false, 0, 2}, {2, false, true, false, 0, 1}, {1, true, true, false, 0, 2},
        {9, true, false, true, 3, 2},  {-1, true, false, true, 0, 2},
    };
    for (const auto& c : cases) {
        const BenchGpuChoice choice = Bench_ChooseGpuPath(c.asked, c.fragmentShader, c.nvTextureShader, c.cubeMaps);
        EXPECT_EQ(choice.detail, c.detail) << c.asked << c.fragmentShader << c.nvTextureShader << c.cubeMaps;
        EXPECT_EQ(choice.path, c.path) << c.asked << c.fragmentShader << c.nvTextureShader << c.cubeMaps;
    }
}

}  // namespace
