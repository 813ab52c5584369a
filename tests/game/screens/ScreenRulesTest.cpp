// Rules of the menu screens that need no display: the main menu's carousel
// zones, the intro's captions and camera, the credits' scroll, the events
// menu's marks, paging and animal models, and the tutorial's captions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/Q7Globals.h"
#include "game/career/multiplayer/Multiplayer.h"
#include "game/career/screens/CareerScreens.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/screens/Credits.h"
#include "game/framework/screens/Intro.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/screens/competition/PruebaMenu.h"
#include "game/framework/services/Path.h"
#include "game/framework/services/cameras/Camara.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/IniWriter.h"
#include "tools/fixtures/O3DWriter.h"

namespace {

// The points are offsets from the centre (328, 251). Past the disc the ellipse decides, with dy
// stretched by about 1.67 before it is measured against the half-width of 158. At (110, 57) the
// stretched dy is 94 and the distance about 145, so the point is inside; at (110, 70) dy becomes
// 116 and the distance about 160, so it is outside. Straight up, dy 104 becomes about 173, past
// the ellipse as well as the disc.
TEST(MainMenuZones, DiscEllipseAndOutside) {
    const struct {
        int x, y;
        MainMenuZone zone;
    } cases[] = {
        {328, 251, ZONE_BALL},
        {328 + 103, 251, ZONE_BALL},        // radius 103 is inside the disc
        {328 + 104, 251, ZONE_NEXT},        // 104 is not
        {328 - 104, 251, ZONE_PREVIOUS},
        {328 - 158, 251, ZONE_PREVIOUS},    // the ellipse reaches 158 ...
        {328 + 159, 251, ZONE_NONE},        // ... not 159
        {328 + 110, 251 + 57, ZONE_NEXT},   // dy 57 scales to 94.99, truncated to 94
        {328 + 110, 251 + 70, ZONE_NONE},   // dy 70 scales to 116
        {328, 251 - 104, ZONE_NONE},        // above the disc the ellipse is narrower
        {0, 0, ZONE_NONE},
    };
    for (const auto& c : cases) EXPECT_EQ(MainMenu_Zone(c.x, c.y), c.zone) << c.x << "," << c.y;
}

TEST(MainMenuModes, EveryModeInstallsAScreen) {
    for (int mode = 0; mode < 8; ++mode) EXPECT_NE(MainMenu_ModeInit(mode), nullptr) << mode;
    EXPECT_EQ(MainMenu_ModeInit(1), &Init_Creador);
    EXPECT_EQ(MainMenu_ModeInit(3), &Init_SelectPlayers);
    // One past the last mode: the answer is null, not a screen.
    EXPECT_EQ(MainMenu_ModeInit(8), nullptr);
}

TEST(IntroCaptions, ChangeAtTheirTicks) {
    // Both sides of each switch are checked. Captions change every 178 ticks: 2 * 178 = 356 starts
    // caption 2 and 3 * 178 = 534 starts caption 3, which still holds at 640.
    const std::pair<int, int> cases[] = {{1, 0},   {177, 0}, {178, 1}, {355, 1},
                                         {356, 2}, {533, 2}, {534, 3}, {640, 3}};
    for (const auto& [counter, caption] : cases) EXPECT_EQ(Visor_Caption(counter), caption) << counter;
}

TEST(IntroCamera, FollowsBothPathsAndStaysPutWithoutThem) {
    std::vector<std::array<float, 3>> camera, target;
    // Four points each, 100 apart in x; a target point lies 500 ahead in z and 50 below its camera
    // point. Counter 6 over four points gives index 2, hence x = 200.
    for (int i = 0; i < 4; ++i) {
        camera.push_back({100.0f * i, 50.0f, 0.0f});
        target.push_back({100.0f * i, 0.0f, 500.0f});
    }
    CPath cameraPath, targetPath, empty;
    const std::vector<uint8_t> a = fixtures::WriteO3DPath(camera), b = fixtures::WriteO3DPath(target);
    ASSERT_TRUE(cameraPath.LoadFromMemory(a.data(), a.size()));
    ASSERT_TRUE(targetPath.LoadFromMemory(b.data(), b.size()));

    CCamara c;
    Visor_PlaceCamera(cameraPath, targetPath, 6, &c);  // 6 wraps to point 2
    EXPECT_FLOAT_EQ(c.x, 200.0f);
    EXPECT_FLOAT_EQ(c.y, 50.0f);
    // The expected angles come from a second camera aimed by hand at target point 2, so the test
    // needs no angle formula of its own.
    CCamara aimed;
    aimed.SetPosition(200.0f, 50.0f, 0.0f);
    aimed.LookAt(200.0f, 0.0f, 500.0f, 1.0f);
    EXPECT_FLOAT_EQ(c.pitch, aimed.pitch);
    EXPECT_FLOAT_EQ(c.yaw, aimed.yaw);

    CCamara still;
    // The height of 200 is not zero, so a reset to the origin would show. An empty path has no
    // point for counter 320 to wrap to, and the angles are compared exactly because nothing may
    // touch them.
    still.SetPosition(0.0f, 200.0f, 0.0f);
    const float pitch = still.pitch, yaw = still.yaw;
    Visor_PlaceCamera(empty, empty, 320, &still);
    EXPECT_FLOAT_EQ(still.x, 0.0f);
    EXPECT_FLOAT_EQ(still.y, 200.0f);
    EXPECT_FLOAT_EQ(still.z, 0.0f);
    EXPECT_EQ(still.pitch, pitch);
    EXPECT_EQ(still.yaw, yaw);
}

// Y is 480 - 50 * seconds: 0.5 s gives 480 - 25 = 455. It is not held at the top edge, so 20 s
// gives 480 - 1000 = -520.
TEST(CreditsScroll, RisesFiftyUnitsASecond) {
    EXPECT_EQ(Creditos_Y(0.0f), 480);
    EXPECT_EQ(Creditos_Y(0.5f), 455);
    EXPECT_EQ(Creditos_Y(9.6f), 0);
    EXPECT_EQ(Creditos_Y(20.0f), -520);
}

// The event picks the unit: times are in milliseconds and lose the minutes below one minute, so
// 9870 reads 09.87; weights drop their fraction, so 182.7 reads 182. NaN, negative, infinite and
// oversized marks read as zero in the event's own unit.
TEST(EventMarks, FormattedByKind) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        int event;
        float mark;
        const char* text;
    } cases[] = {
        {0, 65432.0f, "01:05.43"}, {0, 9870.0f, "09.87"},  {19, 600000.0f, "10:00.00"},
        {11, 61.5f, "61.50 m"},    {7, 2.0f, "2.00 m"},    {27, 182.7f, "182 Kg"},
        {29, 45.0f, "45 Punti"},   {0, nan, "00.00"},      {11, nan, "0.00 m"},
        {0, -1.0f, "00.00"},       {27, -1.0f, "0 Kg"},    {27, 1e20f, "0 Kg"},
        {30, std::numeric_limits<float>::infinity(), "0 Punti"},
    };
    for (const auto& c : cases) {
        char text[32];
        FormatMark(text, sizeof text, c.event, c.mark);
        EXPECT_STREQ(text, c.text) << c.event << " " << c.mark;
    }
    // Room for three characters and the terminator: a text that is too long is cut, not written
    // past the end.
    char tiny[4];
    FormatMark(tiny, sizeof tiny, 0, 65432.0f);
    EXPECT_STREQ(tiny, "01:");
}

TEST(EventPaging, SkipsClosedEventsWrapsAndEnds) {
    PartidaData block{};
    block.bAbierta[0] = block.bAbierta[5] = block.bAbierta[30] = 1;
    EXPECT_EQ(PruebaMenu_Page(block, 0, 1), 5);
    EXPECT_EQ(PruebaMenu_Page(block, 5, 1), 30);
    EXPECT_EQ(PruebaMenu_Page(block, 30, 1), 0);
    EXPECT_EQ(PruebaMenu_Page(block, 0, -1), 30);

    // With a single open event, paging goes full circle back to it, and a closed starting event
    // gives way to it.
    PartidaData one{};
    one.bAbierta[9] = 1;
    EXPECT_EQ(PruebaMenu_Page(one, 9, 1), 9);
    EXPECT_EQ(PruebaMenu_Page(one, 9, -1), 9);
    EXPECT_EQ(PruebaMenu_OpenEvent(one, 0), 9);

    // The search has to end after one round even when nothing is open: paging stays where it was
    // and the opening event falls back to 0.
    const PartidaData none{};  // a loaded block may have no open event
    EXPECT_EQ(PruebaMenu_Page(none, 4, 1), 4);
    EXPECT_EQ(PruebaMenu_OpenEvent(none, 4), 0);
}

TEST(AnimalModes, TenCountriesOfFiveAthletesEach) {
    const int countries = g_nPaises;
    // The global is shared with the other tests in the process, so its old value is put back at
    // the end.
    g_nPaises = 32;  // a database larger than the block
    PartidaData block{};
    PruebaMenu_AnimalModels(&block, true, false, false);
    for (const CountryRecord& c : block.e) {
        for (int k : {0, 1, 2, 4, 6}) EXPECT_STREQ(c.p[k].szModelo, "models\\cerdo.dat");
        for (int k : {3, 5, 7, 13}) EXPECT_STREQ(c.p[k].szModelo, "");
    }
    PartidaData drawn{};
    PruebaMenu_AnimalModels(&drawn, true, true, false);
    for (const CountryRecord& c : drawn.e) {
        // Which model is drawn is left open; only its folder is checked, and that athletes 0 and 6
        // of a country share it.
        EXPECT_EQ(std::strncmp(c.p[0].szModelo, "models\\", 7), 0) << c.p[0].szModelo;
        EXPECT_STREQ(c.p[0].szModelo, c.p[6].szModelo);
    }
    // The block still holds the drawn names, so this call has to overwrite them.
    PruebaMenu_AnimalModels(&drawn, false, true, true);
    for (const CountryRecord& c : drawn.e) EXPECT_STREQ(c.p[4].szModelo, "models\\cerdo.dat");
    g_nPaises = countries;
}

class TutorialCaptions : public ::testing::Test {
protected:
    void Load(const fixtures::IniWriter& w) {
        ASSERT_TRUE(w.Save("spatut.ini"));
        CFileIni ini;
        ini.Load("spatut.ini");
        Tutorial_LoadCaptions(ini, "SALTO");
    }
    // One tick of `ms`; an event ends each pause at once.
    int Tick(int ms, bool endPause) {
        g_iDeltaMs = ms;
        actualiza_cuadro_texto();
        // Read before it is cleared, so the caller learns whether this tick left the game paused.
        const int paused = g_bPausa;
        if (endPause) g_bPausa = 0;
        return paused;
    }
    void TearDown() override {
        // The captions live in globals that outlast the fixture; the panel pointer is only dropped
        // here, not deleted.
        g_bPausa = 0;
        g_pCaptionPanel = nullptr;
    }
    testsupport::ScopedTempDir dir;
};

TEST_F(TutorialCaptions, EachNewCaptionPausesAndTimeRunsOnlyUnpaused) {
    fixtures::IniWriter w;
    w.Section("SALTO").Key("NUM", 3).Key("TITULO", "Triple jump");
    // Seconds in the file, while g_fCaptionTime counts milliseconds: 5 here is 5000 below.
    const double times[3] = {0, 5, 12};
    for (int i = 1; i <= 3; ++i)
        w.Key("texto" + std::to_string(i), "caption " + std::to_string(i)).Key("x" + std::to_string(i), 10 * i)
            .Key("y" + std::to_string(i), 20).Key("t" + std::to_string(i), times[i - 1]);
    Load(w);
    EXPECT_STREQ(g_szTituloTutorial, "Triple jump");
    EXPECT_EQ(Tick(100, false), 1);  // caption 1 at once, paused
    EXPECT_EQ(g_iCaption, 0);
    for (int i = 0; i < 10; ++i) Tick(1000, false);  // held: the time stands still
    EXPECT_EQ(g_fCaptionTime, 0.0f);
    g_bPausa = 0;
    int ticks = 0;
    // The limit of 1000 ticks keeps the test from hanging if the caption never changes.
    while (g_iCaption == 0 && ticks < 1000) {
        Tick(100, false);
        ++ticks;
    }
    EXPECT_EQ(g_iCaption, 1);
    EXPECT_EQ(g_fCaptionTime, 5000.0f);
    EXPECT_EQ(g_bPausa, 1);
    g_bPausa = 0;
    // 70 ticks of 100 ms take the time from 5000 to 12000 without a pause; the next tick finds
    // 12000 reached, shows the third caption and pauses.
    for (int i = 0; i < 70; ++i) EXPECT_EQ(Tick(100, true), 0);  // up to 12000 ms
    EXPECT_EQ(Tick(100, true), 1);
    EXPECT_EQ(g_iCaption, 2);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Tick(100, true), 0);  // the last one stays
    EXPECT_EQ(g_iCaption, 2);
}

TEST_F(TutorialCaptions, CountClampedMissingKeysEmpty) {
    fixtures::IniWriter none;
    none.Section("SALTO").Key("NUM", 0);
    Load(none);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Tick(1000, true), 0);
    EXPECT_EQ(g_iCaption, -1);

    fixtures::IniWriter many;
    // Both limits are passed: 15 captions for ten places, and 60 letters for a title that keeps
    // 31.
    many.Section("SALTO").Key("NUM", 15).Key("TITULO", std::string(60, 'T'));
    for (int i = 1; i <= 15; ++i) many.Key("t" + std::to_string(i), i);
    Load(many);
    EXPECT_EQ(g_nCaptions, 10);
    EXPECT_EQ(std::strlen(g_szTituloTutorial), 31u);
    EXPECT_STREQ(g_aCaptions[0].text, "");
    // Long enough for all fifteen times: even if ten ticks go to showing captions, 190 * 100 ms =
    // 19 s is past the last time of 15 s. The index still stops at 9.
    for (int i = 0; i < 200; ++i) Tick(100, true);
    EXPECT_EQ(g_iCaption, 9);

    // The section asked for is absent, so loading must clear the count and title left by the load
    // before.
    fixtures::IniWriter missing;
    missing.Section("OTRA").Key("NUM", 2);
    Load(missing);
    EXPECT_EQ(g_nCaptions, 0);
    EXPECT_STREQ(g_szTituloTutorial, "");
}

}  // namespace
