/*
 * Runs the benchmark pass by pass: each AppFrame asks Bench_MeasureStep whether to draw another
 * frame or finish. The phases are timed on game time, and the engine's frame counter is restarted
 * when counting begins, so warm-up frames do not enter the rate. On finishing, the rate becomes
 * settings, these are written, and AppFrame returns false. AppInitialize must have loaded the
 * scene before the first pass.
 */
#include "quillon/BenchmarkApp.h"

#include <GL/gl.h>


#include "quillon/BenchFrame.h"
#include "quillon/BenchGlobals.h"
#include "quillon/BenchResources.h"
#include "quillon/BenchScene.h"
#include "quillon/BenchSceneHooks.h"
#include "engine/app/Q7Clock.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Frame.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/draw2d/Q7Text.h"
#include "engine/gui/Q7Cursor.h"
#include "engine/gl/Q7OGL.h"
#include "platform/clock.h"

CBenchmarkApp g_BenchmarkApp;
BenchMeasure g_BenchMeasure;

namespace {

constexpr float kWarmUpSeconds = 3.0f;
constexpr float kCountSeconds = 5.0f;
constexpr uint32_t kLabelColour = 0x40FFFFFFu;
constexpr uint32_t kValueColour = 0x40FFFF88u;

// glGetString returns null on an error; the empty string keeps the text drawing and the renderer
// test working.
const char* GLText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The renderer and version lines, drawn by the next frame's 2D pass.
void QueueTexts() {
    const int h = static_cast<int>(g_iScrHg);
    Q7Text_Print(2, h - 25, "OpenGL Renderer:", kLabelColour, &g_fntTahoma8);
    Q7Text_Print(100, h - 25, GLText(GL_RENDERER), kValueColour, &g_fntTahoma8);
    Q7Text_Print(2, h - 15, "OpenGL Version:", kLabelColour, &g_fntTahoma8);
    Q7Text_Print(90, h - 15, GLText(GL_VERSION), kValueColour, &g_fntTahoma8);
}

// The first frame draws a warm-up first (cleared away), see BenchHook_DrawQueues.
void DrawFrame(bool warmUp) {
    // The clock is updated first because the effects and the logo take this frame's game time from
    // the globals.
    Q7App_UpdateTime();
    Q7App_BeginFrame();
    BenchHook_UpdateEffects(g_fGameTime, g_fFrameTime);
    Bench_RenderScene();
    BenchHook_DrawQueues(warmUp);
    Q7App_RenderEffects();
    Bench_Render2D();
    QueueTexts();
    Bench_EndFrame();
}

}  // namespace

// With a first pass at 2.0 s, warm-up lasts until a pass later than 5.0 s. If that comes at 5.01,
// the counter is zeroed and the count ends on the first pass after 10.01. The finish test needs
// the counting flag, so one long stall during warm-up can only start the count, not end it.
BenchStep Bench_MeasureStep(BenchMeasure* m, float gameTime, uint32_t* frames, int* fps) {
    if (m->firstFrame) {
        m->firstFrame = 0;
        m->startTime = gameTime;
    }
    const float d = gameTime - m->startTime;
    if (d > kCountSeconds && m->counting && !m->done) {
        *fps = Bench_FpsOfFrames(*frames);
        m->done = 1;
        return BenchStep::kFinish;
    }
    if (d > kWarmUpSeconds && !m->counting) {
        *frames = 0;
        // The start time moves to this pass, so the five seconds do not include the overshoot of
        // the warm-up.
        m->startTime = gameTime;
        m->counting = 1;
    }
    return BenchStep::kDraw;
}

bool CBenchmarkApp::AppInitialize() {
    m_bInitialized = true;
    m_bWarmedUp = false;
    Bench_DefRes_Load();
    BenchHook_LoadMaterials();
    g_pGuiCursor = &g_Cursor;
    g_bGuiCursor = 1;
    Bench_SetupScene();
    BenchHook_LoadScene(g_pszResArchive);
    Q7_Log("Quillon: measuring");
    return true;
}

void CBenchmarkApp::AppFinalize() {
    // The flag makes a second call return at once, so the scene and default resources are released
    // once per initialisation.
    if (!m_bInitialized) return;
    m_bInitialized = false;
    BenchHook_FreeScene();
    Bench_DefRes_Unload();
}

bool CBenchmarkApp::AppFrame() {
    // The engine's counter is signed, so the step works on an unsigned copy. It is stored back
    // before drawing, which makes a reset to zero take effect for this very frame.
    uint32_t frames = static_cast<uint32_t>(g_iFrameCount);
    int fps = 0;
    if (Bench_MeasureStep(&g_BenchMeasure, g_fGameTime, &frames, &fps) == BenchStep::kFinish) {
        Q7_Log("Quillon: fps %d", fps);
        SaveSettingsForFps(fps);
        return false;
    }
    g_iFrameCount = static_cast<int32_t>(frames);
    DrawFrame(!m_bWarmedUp);
    m_bWarmedUp = true;
    // On the test clock time moves only by this step, so the three-second warm-up takes about 300
    // passes however fast the machine is.
    if (platform::IsTestClock()) platform::AdvanceTestClock(kBenchTestFrameMs);
    return true;
}

void CBenchmarkApp::SaveSettingsForFps(int fps) {
    m_Chosen = Bench_SettingsForFps(fps);
    Bench_ApplyGameSettings(m_Chosen, &g_Config, &g_iShaderDetail);
    // Must stand between the two calls around it: Bench_ApplyGameSettings sets UseARBVBO to 1, and
    // the value has to be final before the files are written.
    if (Bench_RendererDisablesVBO(GLText(GL_RENDERER))) g_Config.UseARBVBO = 0;
    if (Bench_WriteSettingsFiles(m_Chosen)) Q7_Log("Quillon: settings written");
}
