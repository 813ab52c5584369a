#pragma once
// The benchmark's application object: it loads the scene, draws 3 seconds of
// warm-up and counts the frames of the next 5, turns the rate into settings
// and writes them, then ends the message loop.
#include <cstdint>

#include "quillon/BenchSettings.h"
#include "engine/app/Q7App.h"

// The measurement's state: the start of the current phase in game time, the
// counting and done flags, and whether a frame has been seen.
struct BenchMeasure {
    float startTime = 0.0f;
    uint8_t counting = 0;
    uint8_t done = 0;
    uint8_t firstFrame = 1;
};

enum class BenchStep { kDraw, kFinish };

// One pass at game time g (as of the previous frame) with the engine's frame
// counter: the first pass starts the warm-up; past 3 s the counter is reset
// and counting starts (that frame is counted); past 5 s of counting the pass
// finishes with *fps = frames x 0.2, once; later passes only draw.
BenchStep Bench_MeasureStep(BenchMeasure* m, float gameTime, uint32_t* frames, int* fps);

class CBenchmarkApp : public CQ7App {
public:
    // Default resources, materials, camera, light 0, fog, particles, logo.
    bool AppInitialize() override;
    // Logo released and freed, default resources released. Safe twice.
    void AppFinalize() override;
    // One pass of the measurement; false once the settings are written.
    bool AppFrame() override;
    void AppPaint(platform::WindowHandle) override {}

    // The settings for the rate into the members and g_Config, the renderer
    // rule for UseARBVBO, then "system.cfg" and "setup.ini".
    void SaveSettingsForFps(int fps);

    BenchSettings m_Chosen;
    uint8_t m_bFirstFrame = 1;
    bool m_bInitialized = false;
    bool m_bWarmedUp = false;  // the first frame's warm-up is drawn
};

extern CBenchmarkApp g_BenchmarkApp;
extern BenchMeasure g_BenchMeasure;
// Game-clock step of one pass on the test clock (test mode), in ms.
constexpr uint32_t kBenchTestFrameMs = 10;
