#include "game/framework/core/GameFrame.h"

#include "engine/app/Q7Clock.h"
#include "engine/app/Q7Frame.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/gl/Q7OGL.h"
#include "engine/draw2d/Marcador.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/venue/Venue.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/Cortina.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/net/NetSession.h"
#include "game/framework/VelmGlobals.h"
#include "engine/app/Q7Key.h"
#include "platform/clock.h"
#include "platform/test_mode.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"

PFNINIT g_pfnInit = nullptr;
PFNLOOP g_pfnLoop = nullptr;
PFNEND g_pfnEnd = nullptr;
PFNINIT g_pfnRetorno = nullptr;
PFNLOOP g_pfnLoopRestore = nullptr;
PFNEND g_pfnEndYes = nullptr;
PFNINIT g_pfnInitYes = nullptr;
PFNLOOP g_pfnLoopOpciones = nullptr;
uint8_t g_bSalir = 0;
int32_t g_iTickMs = 20;
uint32_t g_iNextTick = 0;
int32_t g_iDeltaMs = 0;
uint32_t g_iLastFrameMs = 0;
uint8_t g_b3DEngine = 0;
int32_t g_iFramesDrawn = 0;

namespace {

// Whether the running screen has stayed for a tick. One that leaves at its
// first tick (the competition day's step into its next event) showed no
// picture of its own: the curtain keeps the picture of the screen before.
bool g_bScreenStayed = false;

// Milliseconds from `a` to `b`, negative when b is before a (wrap-safe).
int32_t TicksUntil(uint32_t a, uint32_t b) { return static_cast<int32_t>(b - a); }

void EmptyRenderLists() {
    g_RenderList2D.RemoveAndDeleteAllObjects();
    g_RenderList2D.FreeImages();
    g_RenderList3D.RemoveAndDeleteAllObjects();
    g_RenderList3D.FreeImages();
}

void ReceiveNetwork() {
    if (g_pRed) g_pRed->ReceiveMessages();
}

void UpdateRenderLists() {
    g_RenderList3D.Update();
    g_RenderList2D.Update();
}

// A test run may draw one pass in N; the others take the late-frame path.
// A pass with the screenshot key down always draws.
bool DrawsThisPass() {
    static uint32_t pass = 0;
    const int every = platform::TestDrawEvery();
    return every <= 1 || pass++ % static_cast<uint32_t>(every) == 0 || Q7Key_IsDown(platform::vk::kInsert);
}

void OneView() {
    Q7GL_SetScissor(0, 0, static_cast<int>(g_iScrWd) + 1, static_cast<int>(g_iScrHg) + 1);
    Q7GL_EnableScissor(false);
    g_Camara.Apply();
    glViewport(0, 0, static_cast<GLsizei>(g_iScrWd), static_cast<GLsizei>(g_iScrHg));
    SetupLightsAndProjection();
    g_RenderList3D.Render();
}

void SplitView() {
    const SplitViewBoxes boxes =
        SplitViewLayout(static_cast<int>(g_iScrWd), static_cast<int>(g_iScrHg));
    Q7GL_EnableScissor(true);
    for (int half = 0; half < 2; ++half) {
        const int* v = boxes.viewport[half];
        const int* s = boxes.scissor[half];
        glViewport(v[0], v[1], v[2], v[3]);
        Q7GL_SetScissor(s[0], s[1], s[2], s[3]);
        (half == 0 ? g_Camara : g_Camara2).Apply();
        SetupLightsAndProjection();
        g_RenderList3D.Render();
    }
    glViewport(0, 0, static_cast<GLsizei>(g_iScrWd), static_cast<GLsizei>(g_iScrHg));
    Q7GL_EnableScissor(false);
}

// The dome, unlit and without depth writes, under a frustum reaching past
// the scene's far plane.
void DrawSky(CComplex2* dome) {
    Q7GL_DisableLighting();
    Q7GL_SetDepthWrite(false);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.5, 0.5, -0.375, 0.375, 1.0, 150000.0);
    glMatrixMode(GL_MODELVIEW);
    dome->m_bLit = 0;
    dome->Render();
}

// The picture of the running screen, drawn into the cleared back buffer.
void DrawScene() {
    Draw3DPass();
    Q7App_LoadViewMatrix();
    OGL_Begin2D();
    g_RenderList2D.Render();
    GRenderMenu();
    Q7App_Render2D();
}

// The curtain keeps the ending screen's last picture. The frame presented
// last cannot be read back on every driver (the back buffer is undefined
// after a swap, and some drivers never update a readable front buffer), so
// the picture is drawn once more, unpresented, and copied.
void CaptureCurtain() {
    if (g_iCortinas && g_bGLReady) {
        Q7App_BeginFrame();
        DrawScene();
    }
    g_Cortina.Capture();
}

// The running screen is over: its End, then the next screen's Init.
void ChangeScreen() {
    Q7App_EndFrame();
    if (g_bCortina && g_bScreenStayed) CaptureCurtain();
    g_bScreenStayed = false;
    if (g_pfnEnd) g_pfnEnd();
    End3DEngine();
    if (!g_pfnInit || !g_pfnInit())
        g_bSalir = 1;
    else
        HideLoadingPicture();
}

}  // namespace

void DrawFrame() {
    Q7App_BeginFrame();
    ReceiveNetwork();
    UpdateRenderLists();
    DrawScene();
    g_Cortina.Draw();
    Q7App_EndFrame();
}

uint32_t GetTimeMs() { return platform::MonotonicMs(); }

void SetTickRate(int ticksPerSecond) {
    if (ticksPerSecond == 0) {
        g_iTickMs = 0;
        return;
    }
    const int ms = 1000 / ticksPerSecond;
    g_iTickMs = ms < 1 ? 1 : ms;
}

void ResyncTick() {
    Q7App_ResetClock();
    g_iNextTick = GetTimeMs() + 10;
}

void WaitForTick(uint32_t tick) {
    for (;;) {
        const int32_t left = TicksUntil(GetTimeMs(), tick);
        if (left <= 0) return;
        if (platform::IsTestClock()) {
            platform::AdvanceTestClock(static_cast<uint32_t>(left));
            return;
        }
        platform::SleepMs(left > 2 ? 1 : 0);
    }
}

bool GameFrame() {
    const uint32_t now = GetTimeMs();
    g_iDeltaMs = static_cast<int32_t>(now - g_iLastFrameMs);
    g_iLastFrameMs = now;
    if (g_iNextTick == 0) g_iNextTick = now;
    if (g_pInput) g_pInput->Update();
    Q7App_UpdateTime();
    if (!g_pfnLoop || !g_pfnLoop())
        ChangeScreen();
    else
        g_bScreenStayed = true;
    const bool onTime = TicksUntil(GetTimeMs(), g_iNextTick) > 0;
    if (onTime && !DrawsThisPass()) {
        ReceiveNetwork();
        UpdateRenderLists();
        if (g_iTickMs != 0) WaitForTick(g_iNextTick);
    } else if (onTime) {
        if (g_bGLReady) {
            DrawFrame();
            if (g_iFramesDrawn++ == 0) Q7_Log("GameFrame: first frame drawn\n");
        } else {
            ReceiveNetwork();
        }
        if (g_iTickMs != 0) WaitForTick(g_iNextTick);
    } else {
        ReceiveNetwork();
        UpdateRenderLists();
    }
    g_iNextTick += static_cast<uint32_t>(g_iTickMs);
    ReceiveNetwork();
    return onTime;
}

void PumpMessages() {
    ReceiveNetwork();
    platform::Message message;
    while (platform::PeekMessage(&message, false) && message.id != platform::msg::kQuit) {
        platform::PeekMessage(&message, true);
        platform::DispatchMessage(message);
        ReceiveNetwork();
    }
}

void DoEvents() { PumpMessages(); }

bool QuitRequested() { return platform::QuitPosted(); }

bool Start3DEngine() {
    if (g_b3DEngine) return true;
    g_b3DEngine = 1;
    EmptyRenderLists();
    g_MarcadorHud.Clear();
    g_MarcadorResultados.Clear();
    LoadMenuFonts();
    if (g_bShowLoadingPicture) {
        ShowLoadingPicture();
        g_bShowLoadingPicture = 0;
    }
    PumpMessages();
    return true;
}

bool End3DEngine() {
    FreeMenuFonts();
    if (g_b3DEngine) {
        g_b3DEngine = 0;
        Estadio_Free();  // a venue its screen left loaded goes before its maps would
        EmptyRenderLists();
    }
    return true;
}

void Draw3DPass() {
    if (g_bSplit && g_bSplitScreen)
        SplitView();
    else
        OneView();
}

void SetupLightsAndProjection() {
    float* position = g_GLState.lightPosition[0];
    position[0] = 0.35f;
    position[1] = 0.87f;
    position[2] = 0.35f;
    position[3] = 0.0f;
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    Q7GL_EnableLighting();
    Q7GL_DisableBlend();
    Q7GL_SetTextureMode(2);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(g_mView.m);
    if (g_pCupula) DrawSky(g_pCupula);
    Q7GL_SetDepthWrite(true);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-15.0, 15.0, -11.25, 11.25, 30.0, g_fFarPlane);
    glMatrixMode(GL_MODELVIEW);
}

SplitViewBoxes SplitViewLayout(int width, int height) {
    const int q = width / 4;
    const int w4 = 4 * q;
    return SplitViewBoxes{{{-q, 0, w4, height}, {q, 0, w4, height}},
                          {{0, 0, 2 * q, height + 1}, {2 * q, 0, 2 * q + 1, height}}};
}
