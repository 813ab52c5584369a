// The 3D pass through the event cameras over a generated venue, and the HUD
// panels drawn over it, read back as pixels.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/files/Q7Pack.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7OGL.h"
#include "engine/gl/Q7VertexBuffer.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/hud/AttemptBoard.h"
#include "game/framework/services/hud/AttemptsWindow.h"
#include "game/framework/services/hud/BarGauge.h"
#include "game/framework/services/venue/Venue.h"
#include "platform/gl_window.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/HudWriter.h"
#include "tools/fixtures/VenueWriter.h"

namespace {

// The window is 4:3 to match the frustum in SetUp (15 / 11.25 = 640 / 480), and the pixel
// positions in the tests are written for this size.
constexpr int kW = 640, kH = 480;

class ServicesGL : public ::testing::Test {
protected:
    // Order matters here: the window comes first because the GL calls below need its context, and
    // the fixture files are written before Estadio_Load. Without a display the test is skipped,
    // but gtest still runs TearDown, which is why that checks window before it touches anything.
    void SetUp() override {
        window = platform::OpenTestGLWindow(kW, kH);
        if (!window) GTEST_SKIP() << "no display";
        OGL_ListExtensions();
        g_Config.SetDefaults();
        g_GLState.maxTextureUnits = 1;
        g_GLState.maxAnisotropy = 1.0f;
        g_bGLReady = 1;
        g_GLState.SetDefaults();
        Q7VB_ResetBindings();
        g_iScrWd = kW;
        g_iScrHg = kH;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Half-sizes 15 and 11.25 at near distance 30 give half angles of about 26.6 degrees
        // across and 20.6 degrees up. The tests choose their camera angles against these.
        glFrustum(-15.0, 15.0, -11.25, 11.25, 30.0, g_fFarPlane);
        glGetFloatv(GL_PROJECTION_MATRIX, g_mProjection.m);
        glMatrixMode(GL_MODELVIEW);
        ASSERT_TRUE(fixtures::WriteVenue(".", "estadio", look));
        fixtures::PackWriter scoreboard, event;
        fixtures::AddScoreboardEntries(scoreboard, hud);
        fixtures::AddGaugeEntries(event, hud);
        ASSERT_TRUE(scoreboard.Save("marcador.dat"));
        ASSERT_TRUE(event.Save("longjump.dat"));
        // Has to be set before the load, which makes the shadow map only while this option is on.
        g_iSEstadio = 1;
        Estadio_Load(1);
    }
    void TearDown() override {
        if (!window) return;
        Estadio_Free();
        g_RenderList3D.RemoveAndDeleteAllObjects();
        g_RenderList2D.RemoveAndDeleteAllObjects();
        g_RenderList2D.FreeImages();
        g_bSplit = g_bSplitScreen = 0;
        Q7VB_ResetBindings();
        g_bGLReady = 0;
    }
    // Draws one whole frame: the 3D scene first, then the 2D list over it. Depth writes are turned
    // on before the clear because glClear leaves the depth buffer alone while they are masked. A
    // pixel that nothing covers stays black and so fails Greenish.
    void Draw() {
        Q7GL_SetDepthWrite(true);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glViewport(0, 0, kW, kH);
        Draw3DPass();
        OGL_Begin2D();
        g_RenderList2D.Render();
        glFinish();
    }
    // RGB at a layout position (y from the top).
    uint32_t At(int x, int y) {
        uint8_t p[4] = {};
        // GL counts rows from the bottom, so layout row 28 is read from GL row 480 - 1 - 28 = 451.
        glReadPixels(x, kH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        // Packs the pixel as 0xRRGGBB and drops alpha, so it can be compared with the fixture
        // colours.
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    // Compares channel by channel, since a difference of the packed numbers would mix the
    // channels. With tolerance 3, 0x102030 matches 0x132030 but not 0x142030.
    static bool Near(uint32_t a, uint32_t b, int tolerance = 3) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
                return false;
        return true;
    }
    // Green has to lead both other channels by more than 20: (60, 90, 50) passes, (80, 90, 50)
    // does not, and no grey can.
    static bool Greenish(uint32_t c) {
        const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
        return g > r + 20 && g > b + 20;
    }
    // Halves all three channels in one shift. The mask removes the bit that each channel drops
    // into the one below it: 0x80FF01 shifts to 0x407F80 and becomes 0x407F00.
    static uint32_t Half(uint32_t c) { return (c >> 1) & 0x7F7F7F; }

    testsupport::ScopedTempDir dir;
    std::unique_ptr<platform::GLWindow> window;
    fixtures::VenueLook look;
    fixtures::HudLook hud;
};

// Eye and target share the height 170, so the view is level and the horizon crosses the middle
// row, 240. Rows 60 and 460 are well clear of it on either side.
TEST_F(ServicesGL, TheDomeIsTheSkyAboveTheHorizonAndTheMapTheGroundBelow) {
    g_Camara.SetPosition(0, 170, 3000);
    g_Camara.SetAngles(0, 0, 0);
    g_Camara.LookAt(0, 170, 0, 1.0f);
    Draw();
    EXPECT_TRUE(Near(At(320, 60), look.sky)) << std::hex << At(320, 60);
    EXPECT_TRUE(Greenish(At(320, 460))) << std::hex << At(320, 460);
}

TEST_F(ServicesGL, SplitViewDrawsPlayerTwosCameraOnTheRightHalf) {
    g_bSplit = 1;
    g_bSplitScreen = 1;
    g_Camara.SetPosition(0, 170, 3000);
    // 1.2 radians is about 69 degrees, far more than the 20.6 degree half field, so no horizon
    // enters either half and each should show one colour.
    g_Camara.SetAngles(1.2f, 0, 0);  // up into the sky
    g_Camara2.SetPosition(0, 500, 3000);
    g_Camara2.SetAngles(-1.2f, 0, 0);  // down onto the grass
    Draw();
    EXPECT_TRUE(Near(At(160, 240), look.sky)) << std::hex << At(160, 240);
    EXPECT_TRUE(Greenish(At(480, 240))) << std::hex << At(480, 240);
    // Two pixels to each side of the seam at x = 320: neither camera's picture may spill into the
    // other half.
    EXPECT_TRUE(Near(At(318, 100), look.sky));
    EXPECT_TRUE(Greenish(At(322, 100)));
}

TEST_F(ServicesGL, PanelsDarkenTheSceneAndTheGaugeShowsItsLowerHalf) {
    g_Camara.SetPosition(0, 170, 3000);
    g_Camara.SetAngles(1.2f, 0, 0);  // sky behind every panel
    CAttemptBoard board;
    board.Create();
    CAttemptsWindow attempts;
    attempts.Open("LONGITUD");
    attempts.Show(true);
    CQ7Pack event("longjump.dat");
    CBarGauge gauge;
    gauge.Create(560, 200, &event);
    gauge.SetValue(0.5f);
    gauge.Update();
    Draw();
    // The band scales the sky by its own shade, so its black edge comes out nearly black and its
    // white end leaves the sky as it was.
    EXPECT_LT(At(1, 28), 0x101010u) << std::hex << At(1, 28);             // the band's black edge
    EXPECT_TRUE(Near(At(428, 28), look.sky, 6)) << std::hex << At(428, 28);  // white end
    EXPECT_TRUE(Near(At(120, 150), Half(look.sky), 4)) << std::hex << At(120, 150);
    EXPECT_TRUE(Near(At(320, 240), hud.backdropTop, 40)) << std::hex << At(320, 240);
    // At value 0.5 the bar covers the lower position, y = 350, while at y = 260 the frame still
    // shows.
    EXPECT_TRUE(Near(At(580, 350), hud.bar)) << std::hex << At(580, 350);
    EXPECT_TRUE(Near(At(580, 260), hud.gaugeFrame)) << std::hex << At(580, 260);
    gauge.Destroy();
    attempts.Close();
    board.Clear();
}

}  // namespace
