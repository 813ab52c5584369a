// Pixel-format requests and their fallback order, over the fake backend.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7OGL.h"
#include "game/framework/core/GameFrame.h"
#include "platform/fake_window_backend.h"

namespace {

// Passes everything to the default handling, so none of the engine's own window code runs and only
// the format functions are tested.
platform::MessageLong PlainProc(platform::WindowHandle w, uint32_t m, platform::MessageParam wp,
                                platform::MessageLong lp) {
    return platform::DefaultWindowProc(w, m, wp, lp);
}

class PixelFormats : public ::testing::Test {
protected:
    // Sets the globals that the format functions read: a 32-bit desktop with multisampling
    // available. Tests then change single values. The backend records each request in
    // formatRequests, in the order made.
    void SetUp() override {
        g_Config.SetDefaults();
        g_bDisplayModeChanged = 0;
        g_iDesktopBPP = 32;
        g_bWGL_ARB_multisample = 1;
        ASSERT_TRUE(platform::RegisterWindowClass("Plain", PlainProc));
        platform::WindowDesc desc;
        desc.className = "Plain";
        desc.width = 640;
        desc.height = 480;
        window = platform::CreateWindow(desc);
    }
    platform::FakeWindowBackend backend;
    platform::WindowHandle window = 0;
};

TEST_F(PixelFormats, MultisampledRequestFallsBackToNoSamplesThenNoAlpha) {
    g_Config.Antialising = 3;
    g_Config.ScrWd = 1024;
    // Accepts only a format without alpha, which forces the code through all of its fallbacks: 4
    // samples with alpha, no samples with alpha, then no samples and no alpha.
    backend.acceptFormat = [](const platform::GLPixelRequest& r) { return r.alpha == 0; };
    ASSERT_TRUE(OGL_SetupARBPixelFormat(window));
    ASSERT_EQ(backend.formatRequests.size(), 3u);
    const auto& r = backend.formatRequests;
    EXPECT_EQ(r[0].samples, 4);
    EXPECT_EQ(r[0].sampleBuffers, 1);
    EXPECT_EQ(r[0].alpha, 8);
    EXPECT_EQ(r[1].sampleBuffers, 0);
    EXPECT_EQ(r[1].alpha, 8);
    EXPECT_EQ(r[2].alpha, 0);
    EXPECT_EQ(r[2].stencil, 8);
    // The format that was accepted has no sample buffers, so the 4 samples asked for are written
    // back as 1.
    EXPECT_EQ(g_Config.Samples, 1);
    EXPECT_EQ(g_iScrWd, 1024u);  // the configured size
    EXPECT_EQ(g_iScrBPP, 24u);   // 8 + 8 + 8, no alpha
}

TEST_F(PixelFormats, SampleCountIsAntialiasingPlusOneRoundedDownToEven) {
    // Worked through: 3 + 1 = 4, 4 + 1 = 5 rounded down to 4, 1 + 1 = 2, and 6 + 1 = 7 rounded
    // down to 6.
    const int cases[][2] = {{3, 4}, {4, 4}, {1, 2}, {6, 6}};
    for (const auto& c : cases) {
        g_Config.Antialising = c[0];
        ASSERT_TRUE(OGL_SetupARBPixelFormat(window));
        EXPECT_EQ(g_Config.Samples, c[1]) << "antialiasing " << c[0];
    }
    // Zero is a case of its own: the rounding would turn 0 + 1 into 0, but no sample buffers are
    // requested and the count is stored as 1.
    g_Config.Antialising = 0;
    // Drops the requests of the loop above, so that index 0 is the one made next.
    backend.formatRequests.clear();
    ASSERT_TRUE(OGL_SetupARBPixelFormat(window));
    EXPECT_EQ(backend.formatRequests[0].sampleBuffers, 0);
    EXPECT_EQ(g_Config.Samples, 1);
}

TEST_F(PixelFormats, SixteenBitDesktopAsksForSixteenBitsEverywhere) {
    g_iDesktopBPP = 16;
    ASSERT_TRUE(OGL_SetupARBPixelFormat(window));
    EXPECT_EQ(backend.formatRequests[0].depth, 16);
    // Six bits of green is the 5-6-5 layout, which also adds up to the 16 bits checked at the end.
    EXPECT_EQ(backend.formatRequests[0].green, 6);
    EXPECT_EQ(backend.formatRequests[0].alpha, 0);
    backend.formatRequests.clear();
    ASSERT_TRUE(SetupPixelFormat(window));  // plain path: alpha follows ScrBPP 32
    EXPECT_EQ(backend.formatRequests[0].green, 6);
    EXPECT_EQ(backend.formatRequests[0].alpha, 8);
    EXPECT_EQ(g_iScrBPP, 16u);
}

TEST_F(PixelFormats, PlainPathFallsBackToTheRememberedFormat) {
    g_Config.FullScreen = 1;
    g_Config.ScrBPP = 16;
    // The first request follows the 16-bit setting and is refused for its red size. The second
    // asks for 8 bits of red and alpha with 24 of depth, and is accepted.
    backend.acceptFormat = [](const platform::GLPixelRequest& r) { return r.red == 8; };
    ASSERT_TRUE(SetupPixelFormat(window));
    ASSERT_EQ(backend.formatRequests.size(), 2u);
    EXPECT_EQ(backend.formatRequests[1].alpha, 8);
    EXPECT_EQ(backend.formatRequests[1].depth, 24);
    // With the second format refused as well there is nothing left to try, and the call reports
    // failure.
    backend.acceptFormat = [](const platform::GLPixelRequest&) { return false; };
    EXPECT_FALSE(SetupPixelFormat(window));
}

TEST(DeviceLayer, ErrorStringsAndMenuFontOrders) {
    EXPECT_STREQ(OGL_GetErrorString(0x500), "invalid enum");
    EXPECT_STREQ(OGL_GetErrorString(0x505), "out of memory");
    // A code the table does not list gives a fixed text, not a null pointer.
    EXPECT_STREQ(OGL_GetErrorString(0x506), "desconocido");
    const char* a = MenuFontOrder(0);
    const char* b = MenuFontOrder(1);
    ASSERT_EQ(std::strlen(a), 100u);
    ASSERT_EQ(std::strlen(b), 88u);
    EXPECT_EQ(a[10], '@');
    EXPECT_EQ(a[19], '\'');
    // Cast because plain char may be signed, in which case bytes above 0x7F would compare as
    // negative numbers.
    EXPECT_EQ(static_cast<unsigned char>(b[10]), 0xB4);
    EXPECT_EQ(b[19], '@');
    // The orders agree from position 20 to the end of the shorter one, 88 - 20 = 68 characters.
    // The longer one then has 12 more.
    EXPECT_EQ(std::strncmp(a + 20, b + 20, 68), 0);
    EXPECT_EQ(static_cast<unsigned char>(a[99]), 0xD1);
}

}  // namespace
