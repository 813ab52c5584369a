// The win/lose animations' limits without a display, and the podium, the
// finals and the results screens drawn for real under the test X server
// from the launcher's fixture, with the median cost of a drawn frame.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/app/Q7Config.h"
#include "engine/app/Q7Frame.h"
#include "engine/app/Q7Globals.h"
#include "engine/files/Q7Pack.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7OGL.h"
#include "engine/gl/Q7VertexBuffer.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7ComplexObj.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/ceremonies/Ceremony.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/results/Results.h"
#include "platform/gl_window.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/BodyWriter.h"
#include "tools/fixtures/LauncherKit.h"
#include "tools/fixtures/O3DWriter.h"
#include "tools/fixtures/PackWriter.h"
#include "tools/fixtures/VenueWriter.h"

namespace {

// Ticks until WinLoseAnim_Camera returns 0, at most 400.
int TicksOfAnimation(int event, int result) {
    // The event reaches the animation code only through this global, since none of the calls below
    // takes it as an argument.
    g_iPrueba = event;
    CQ7Pack figures("figurant.dat");
    CAnimLib lib;
    lib.add_anim("podio1.o3d", &figures, 1);  // slot 0, the base
    CQ7Pack body(fixtures::kKitBodyArchive);
    CComplex2* model = new CComplex2("alta.o3d", &body);
    model->SetAnimLib(&lib);
    model->SetNumAnim(0, 0);
    // The result decides which animation is played. With event 0, result 0 runs to its limit,
    // result 1 is cut short by its own length and result 2 finds no animation in the kit.
    WinLoseAnim_Start(&lib, model, 1, result, 130.0f, 0.0f, 0, 0);
    int ticks = 0;
    // The camera is asked before the model advances, so a tick counts only when it returned
    // nonzero, and an animation that cannot start gives 0. The cap of 400 lies above the longest
    // limit checked here, 309, so one that never stops fails its comparison instead of hanging the
    // test.
    while (ticks < 400 && WinLoseAnim_Camera(model)) {
        model->Update();
        ++ticks;
    }
    WinLoseAnim_Free();
    // The model has no delete of its own here, and emptying the list disposes of it. This has to
    // happen before the return, while the library and the packs it was built from, all locals,
    // still exist.
    g_RenderList3D.RemoveAndDeleteAllObjects();
    return ticks;
}

TEST(WinLoseAnim, StopsAtItsLimitOrItsLastFrameAndAtOnceWithoutAnAnimation) {
    testsupport::ScopedTempDir dir;
    ASSERT_TRUE(fixtures::WriteLauncherKit(""));
    // The limit depends on the event as well as the result: result 0 gives 157 ticks in event 0
    // but 74 in event 20.
    EXPECT_EQ(WinLoseAnim_Limit(0, 0), 157);
    EXPECT_EQ(WinLoseAnim_Limit(0, 1), 140);
    EXPECT_EQ(WinLoseAnim_Limit(0, 5), 309);
    EXPECT_EQ(WinLoseAnim_Limit(20, 0), 74);
    EXPECT_EQ(WinLoseAnim_Limit(20, 2), 157);
    // In these two cases the result picks the stem, perder1 for 2 and ganar1 for 0, and the first
    // argument picks the letter, d for 3 and b for 1.
    EXPECT_STREQ(WinLoseAnim_File(3, 2), "perder1d.o3d");
    EXPECT_STREQ(WinLoseAnim_File(1, 0), "ganar1b.o3d");
    EXPECT_EQ(TicksOfAnimation(0, 0), 157);
    EXPECT_EQ(TicksOfAnimation(20, 0), 74);
    // The limit for this pair is 140, but the kit's losing move has fewer frames, so its last
    // frame ends the animation first.
    EXPECT_EQ(TicksOfAnimation(0, 1), fixtures::kKitShortLoseFrames - 1) << "shorter than its limit";
    EXPECT_EQ(TicksOfAnimation(0, 2), 0) << "missing";
}

// A shooting event's losing animation plays on a figure of its own in the
// athlete's place (the athlete hidden, now and after it), with the camera
// 120 higher looking at 90 for a loss of result 2.
TEST(WinLoseAnim, AShootingEventPlaysOnAFigureInTheAthletesPlace) {
    testsupport::ScopedTempDir dir;
    ASSERT_TRUE(fixtures::WriteLauncherKit(""));
    // No library is passed to the start below, so the losing move and the base figure have to come
    // from these two packs, written into the temporary directory first.
    fixtures::PackWriter finals, archery;
    finals.Add("PERDER2.O3D", fixtures::WriteO3D(fixtures::BodyRunning()), false);
    archery.Add("PODIO1.O3D", fixtures::WriteO3D(fixtures::BodyModel()), false);
    ASSERT_TRUE(finals.Save("finales.dat") && archery.Save("arco.dat"));
    g_iPrueba = 28;
    g_iSexo = 0;
    CQ7Pack body(fixtures::kKitBodyArchive);
    CComplex2* athlete = new CComplex2("alta.o3d", &body);
    athlete->SetPosition(100.0f, 0.0f, 50.0f);
    // Taken after the athlete is created, so the increase of one after the start can only be the
    // extra figure.
    const int before = g_RenderList3D.ObjectCount();
    WinLoseAnim_Start(nullptr, athlete, 5, 2, 130.0f, 0.0f, 0, 0);
    EXPECT_EQ(g_RenderList3D.ObjectCount(), before + 1) << "the figure";
    EXPECT_EQ(athlete->m_bVisible, 0);
    ASSERT_EQ(WinLoseAnim_Camera(athlete), 1);
    // The first camera call already takes one step of 0.01055 back from a quarter turn. With
    // radius 250 around the athlete at (100, 50) this puts the camera near x = 102.64 and z =
    // -199.99.
    const float angle = 3.14159265f / 2 - 0.01055f;
    EXPECT_NEAR(g_Camara.x, 100.0f + 250.0f * std::cos(angle), 1e-3);
    EXPECT_NEAR(g_Camara.y, 120.0f, 1e-3);
    EXPECT_NEAR(g_Camara.z, 50.0f - 250.0f * std::sin(angle), 1e-3);
    // A second camera at the same place, aimed at height 90 above the athlete's spot, supplies the
    // expected pitch, so the test does not repeat the formula for it.
    CCamara probe;
    probe.SetPosition(g_Camara.x, g_Camara.y, g_Camara.z);
    probe.LookAt(100.0f, 90.0f, 50.0f, 1.0f);
    EXPECT_NEAR(g_Camara.pitch, probe.pitch, 1e-5);
    // Starts at 1 because the camera call above belongs to the first tick. The update after it
    // completes that tick, and the loop then keeps the same order of camera first, update second.
    int ticks = 1;
    g_RenderList3D.Update();
    while (ticks < 400 && WinLoseAnim_Camera(athlete)) {
        g_RenderList3D.Update();
        ++ticks;
    }
    EXPECT_EQ(ticks, fixtures::kRunFrames - 1) << "the move's last frame, shorter than 309";
    EXPECT_EQ(athlete->m_bVisible, 0);
    WinLoseAnim_Free();
    g_RenderList3D.RemoveAndDeleteAllObjects();
    g_iPrueba = 0;
}

constexpr int kW = 640, kH = 480;

// Draws the screens into a real window while the engine's state lives in globals, so SetUp builds
// that state in order (window, GL state, projection, files, competitors) and TearDown undoes it
// for the next test. A derived class can change the files through WriteKit and the athletes' model
// and skin through the two strings.
class CeremoniesGL : public ::testing::Test {
protected:
    void SetUp() override {
        window = platform::OpenTestGLWindow(kW, kH);
        // The skip leaves SetUp and the test body is not run, but TearDown still is, which is why
        // it checks the window first.
        if (!window) GTEST_SKIP() << "no display";
        OGL_ListExtensions();
        g_Config.SetDefaults();
        // Set after the extensions are listed, so one texture unit and no anisotropy hold whatever
        // the driver offers.
        g_GLState.maxTextureUnits = 1;
        g_GLState.maxAnisotropy = 1.0f;
        g_bGLReady = 1;
        g_GLState.SetDefaults();
        Q7VB_ResetBindings();
        g_iScrWd = kW;
        g_iScrHg = kH;
        g_fEscalaX = g_fEscalaY = 1.0f;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The 30 by 22.5 near plane has the 4:3 shape of the 640 by 480 window, so nothing is
        // stretched. The matrix is read back so that the engine's own copy agrees with the one GL
        // uses.
        glFrustum(-15.0, 15.0, -11.25, 11.25, 30.0, g_fFarPlane);
        glGetFloatv(GL_PROJECTION_MATRIX, g_mProjection.m);
        glMatrixMode(GL_MODELVIEW);
        ASSERT_TRUE(WriteKit());
        g_pDataDat = new CQ7Pack("data.dat");
        memset(&MiVPartida, 0, sizeof MiVPartida);
        // Entry 0 is the only Italian, and each entry's place is its index plus one. The model and
        // skin strings are copied here, so a derived class must have changed them before SetUp
        // runs.
        for (int c = 0; c < 8; ++c) {
            strcpy(MiVPartida.e[c].szPais, c == 0 ? "ITALIA" : "KENIA");
            for (AthleteRecord& a : MiVPartida.e[c].p) {
                strcpy(a.szModelo, bodyArchive);
                strcpy(a.szPiel, skin);
                strcpy(a.szNombre, "ATLETA");
            }
            MiVPartida.e[c].nPuesto = c + 1;
        }
        g_iParticipantes = 3;
        g_iPrueba = 5;
        g_iSexo = 0;
        g_estadio = 1;
        // Place i is held by entry i, which lets the tests use one index for both the medal and
        // the competitor.
        g_aiPodio[0] = 0;
        g_aiPodio[1] = 1;
        g_aiPodio[2] = 2;
    }
    void TearDown() override {
        if (!window) return;
        // The menu and the engine are shut down while the GL window is still open, as the window
        // member is destroyed only with the fixture.
        GEndMenu();
        End3DEngine();
        delete g_pDataDat;
        g_pDataDat = nullptr;
        g_pfnInit = nullptr;
        g_pfnLoop = nullptr;
        g_pfnEnd = nullptr;
        Q7VB_ResetBindings();
        g_bGLReady = 0;
    }

    virtual bool WriteKit() { return fixtures::WriteLauncherKit(""); }

    // One drawn frame as the game draws it; returns its cost in ms.
    double Draw() {
        // The clock starts before the updates, so the cost covers moving the objects as well as
        // drawing them.
        const auto start = std::chrono::steady_clock::now();
        Q7App_BeginFrame();
        g_RenderList3D.Update();
        g_RenderList2D.Update();
        glViewport(0, 0, kW, kH);
        Draw3DPass();
        Q7App_LoadViewMatrix();
        OGL_Begin2D();
        g_RenderList2D.Render();
        GRenderMenu();
        Q7App_Render2D();
        // Blocks until GL has carried out the frame's commands. Without it the clock could stop
        // while drawing was still queued.
        glFinish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    uint32_t At(int x, int y) {
        uint8_t p[4] = {};
        // Screen rows are counted from the top and GL's from the bottom, so y = 60 reads row 419.
        // The result is packed as 0xRRGGBB and alpha is dropped.
        glReadPixels(x, kH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    static bool Near(uint32_t a, uint32_t b, int tolerance = 6) {
        // Each channel is judged alone: with a tolerance of 6, 0x102030 and 0x162630 match, but
        // 0x172030 does not match the first because its red differs by 7.
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
                return false;
        return true;
    }
    // Pixels of the box (layout units) for which the test holds.
    template <typename F>
    int Count(int x0, int y0, int x1, int y1, F test) {
        std::vector<uint8_t> p(static_cast<size_t>(x1 - x0) * (y1 - y0) * 4);
        // The right and bottom edges are excluded. A box from y = 240 to 480 starts at GL row 0
        // and takes the lower half of the picture.
        glReadPixels(x0, kH - y1, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        int n = 0;
        for (size_t i = 0; i < p.size(); i += 4) n += test(p[i], p[i + 1], p[i + 2]);
        return n;
    }
    // Runs the screen's Loop (with its frame drawn) for up to `ticks`;
    // returns the ticks it ran before leaving, and the median frame cost.
    int Run(int ticks, double* median) {
        std::vector<double> costs;
        int n = 0;
        for (; n < ticks; ++n) {
            // Input is refreshed before the Loop so that the screen sees this tick's keys. The
            // tick on which the Loop returns false is neither drawn nor counted.
            if (g_pInput) g_pInput->Update();
            if (!g_pfnLoop()) break;
            costs.push_back(Draw());
        }
        std::sort(costs.begin(), costs.end());
        // With an even number of frames this is the upper of the two middle costs: 60 frames give
        // the 31st smallest. A few slow frames, such as the first ones, hardly move it, and no
        // frames at all give 0.
        if (median) *median = costs.empty() ? 0.0 : costs[costs.size() / 2];
        return n;
    }
    // VELMORA_DUMP_FRAMES=dir: the frame as a PPM picture there, for a look.
    void Dump(const char* name) {
        const char* folder = std::getenv("VELMORA_DUMP_FRAMES");
        if (!folder) return;
        std::vector<uint8_t> p(static_cast<size_t>(kW) * kH * 4);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        FILE* f = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
        if (!f) return;
        std::fprintf(f, "P6 %d %d 255\n", kW, kH);
        // PPM stores the top row first and GL returns the bottom row first, so the rows are
        // written backwards, three of the four bytes per pixel.
        for (int y = kH - 1; y >= 0; --y)
            for (int x = 0; x < kW; ++x) std::fwrite(&p[(static_cast<size_t>(y) * kW + x) * 4], 1, 3, f);
        std::fclose(f);
    }
    static void Report(const char* what, double median) {
        std::printf("[ speed    ] %s: median drawn frame %.2f ms at %dx%d\n", what, median, kW, kH);
        ::testing::Test::RecordProperty(what, std::to_string(median));
    }

    testsupport::ScopedTempDir dir;
    std::unique_ptr<platform::GLWindow> window;
    fixtures::VenueLook look;
    const char* bodyArchive = fixtures::kKitBodyArchive;
    const char* skin = fixtures::kKitSkin;
};

// The same on the sample data kit itself.
class PodiumOnTheKit : public CeremoniesGL {
protected:
    // The constructor runs before SetUp, which copies both strings into the competitors' records,
    // so this is early enough for them to take effect.
    PodiumOnTheKit() {
        bodyArchive = "models\\h01.dat";
        skin = "h0101.BMP";
    }
    bool WriteKit() override {
        std::string error;
        const bool linked = testkit::LinkInto("", &error);
        EXPECT_TRUE(linked) << error;
        return linked;
    }
};

TEST_F(CeremoniesGL, ThePodiumStandsInTheStadiumUnderTheSkyAndLeadsToTheResults) {
    ASSERT_TRUE(Initpodium());
    EXPECT_EQ(g_estadio, 1);
    for (int i = 0; i < 3; ++i) ASSERT_NE(g_apModeloAtleta[i], nullptr) << i;
    double median = 0;
    EXPECT_EQ(Run(60, &median), 60) << "no time limit";
    Report("podium", median);
    Dump("podium");
    // Counts yellowish pixels, red above green and green well above blue, in the middle of the
    // picture's lower half.
    const int gold = Count(200, 240, 440, 480, [](int r, int g, int b) { return r > 110 && r > g && g > b + 30; });
    EXPECT_GT(gold, 200) << "the podium below the orbit's centre";
    EXPECT_GT(g_apModeloAtleta[0]->GetFrame(), 50);
    // Escape is down now and was up on the previous tick, which makes it a fresh press. The Loop
    // is called directly because Run refreshes the input first and could overwrite these two
    // arrays.
    g_abTeclas[1] = 0x80;  // Escape
    g_abTeclasAnt[1] = 0;
    EXPECT_FALSE(Looppodium());
    g_abTeclas[1] = 0;
    EXPECT_EQ(g_pfnInit, Init_ResSaltos);
    EXPECT_EQ(g_iTickMs, 16);
    Endpodium();
    EXPECT_EQ(g_pAnimLibPrueba, nullptr);
}

// Each medallist's heels rest on the top of its own block, inside its
// footprint, once the moves have settled.
TEST_F(PodiumOnTheKit, EachMedallistStandsOnItsOwnBlock) {
    ASSERT_TRUE(Initpodium());
    for (int tick = 0; tick < 60; ++tick) {
        g_RenderList3D.Update();  // the pass drawn after the Init comes first
        ASSERT_TRUE(Looppodium());
    }
    Draw();
    Dump("podium_kit");
    CQ7Pack figures("figurant.dat");
    // A separate copy of the podium is posed and skinned only to measure its blocks. The vertices
    // are read after Update and Skin, so they are the posed ones.
    CComplex2 podium("podio.o3d", &figures, 10);
    podium.Update();
    podium.Skin();
    const Q7Vertex* v = podium.GetVertices();
    for (int i = 0; i < 3; ++i) {
        const std::string block = "PODIO" + std::to_string(i + 1);
        const CComplexObj* o = podium.GetObject(podium.get_subobj_index(block.c_str()));
        // The name is compared too, so an index that leads to some other object cannot pass for
        // the block.
        ASSERT_TRUE(o && o->name == block && o->vertexCount > 0) << block;
        // The bounds start inside out, so the first vertex sets both the minimum and the maximum
        // on each axis.
        float mn[3] = {1e9f, 1e9f, 1e9f}, mx[3] = {-1e9f, -1e9f, -1e9f};
        for (int k = o->firstVertex; k < o->firstVertex + o->vertexCount; ++k) {
            const float p[3] = {v[k].px, v[k].py, v[k].pz};
            for (int a = 0; a < 3; ++a) {
                mn[a] = std::min(mn[a], p[a]);
                mx[a] = std::max(mx[a], p[a]);
            }
        }
        const CComplex2* m = g_apModeloAtleta[i];
        ASSERT_NE(m, nullptr);
        for (const char* heel : {"TALOND", "TALONI"}) {
            float x, y, z;
            m->GetSubObjMatrixPos(m->get_subobj_index(heel), &x, &y, &z);
            // The heel joint is taken to be 4 above the sole. With the tolerance of 6 it may lie
            // from 2 below to 10 above the block's top.
            EXPECT_NEAR(y - 4.0f, mx[1], 6.0f) << block << " " << heel << ": the sole on the block's top";
            EXPECT_TRUE(x > mn[0] && x < mx[0] && z > mn[2] && z < mx[2])
                << block << " " << heel << " at " << x << ", " << z << " outside " << mn[0] << ".." << mx[0] << ", "
                << mn[2] << ".." << mx[2];
        }
    }
    Endpodium();
}

// A swimming gold: the pool's podium, the medallists moved by the pool's
// offset from where they load, the orbit's start and its first step, and
// the race results after it.
TEST_F(CeremoniesGL, ThePoolsPodiumPlacesItsMedallistsByThePoolsOffsetAndLeadsToTheRaceResults) {
    // Set before the Init, which picks the venue from the event: SetUp left venue 1, and 10 is
    // expected afterwards.
    g_iPrueba = 20;
    ASSERT_TRUE(Initpodium());
    EXPECT_EQ(g_estadio, 10);
    CQ7Pack swimmers("models2\\nadador.dat");
    CComplex2 loaded("alta.o3d", &swimmers, 138);
    // This reference figure lives on the stack, so it must not stay in a list that deletes its
    // objects. Only its loaded position is needed.
    g_RenderList3D.Remove(&loaded);
    const float offset[3] = {1665.368f, 301.629f, -100.863f};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(g_apModeloAtleta[i], nullptr) << i;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(g_apModeloAtleta[i]->m_fPos[k], loaded.m_fPos[k] + offset[k], 1e-3);
    }
    // The orbit starts half a turn round a centre at x = 1671.668 with radius 500, so x is
    // 1171.668 and z is the centre's own. One step of 0.01055 moves x by about 0.028, which the
    // tolerance of 0.01 can tell apart, while y drops by 0.1.
    EXPECT_NEAR(g_Camara.x, 1671.668f - 500.0f, 1e-2);
    EXPECT_NEAR(g_Camara.y, 771.629f, 1e-3);
    EXPECT_NEAR(g_Camara.z, -290.463f, 1e-2);
    EXPECT_TRUE(Looppodium());
    EXPECT_NEAR(g_Camara.y, 771.529f, 1e-3) << "the orbit sinks while the winner moves";
    EXPECT_NEAR(g_Camara.x, 1671.668f + 500.0f * std::cos(3.14159265f - 0.01055f), 1e-2);
    g_abTeclas[1] = 0x80;
    g_abTeclasAnt[1] = 0;
    EXPECT_FALSE(Looppodium());
    g_abTeclas[1] = 0;
    EXPECT_EQ(g_pfnInit, Init_ResCarreras);
    Endpodium();
}

TEST_F(CeremoniesGL, TheFinalsEndByThemselvesWriteTheRecordsAndHandOverToThePodium) {
    g_afHWRec[5] = 9.99f;
    g_iTipoCompeticion = 1;
    g_iModoEstadio = 1;
    g_estadio = 4;  // the venue is chosen again, as for a new event
    ASSERT_TRUE(Initfinales());
    EXPECT_EQ(g_estadio, 1);
    // Both modes are needed only by the Init, so they are cleared before the Loop runs.
    g_iTipoCompeticion = g_iModoEstadio = 0;
    EXPECT_TRUE(testsupport::FileExists("record.dat"));
    ASSERT_NE(g_apModeloAtleta[0], nullptr);
    EXPECT_FLOAT_EQ(g_apModeloAtleta[0]->m_fPos[0], 6498.5f);
    double median = 0;
    // The cap of 600 is well above the expected end, so a count between 430 and 440 shows that the
    // finals left by themselves.
    const int ran = Run(600, &median);
    Report("finals", median);
    Dump("finals");
    const int shirt = Count(220, 120, 420, 360, [](int r, int g, int b) { return r > 90 && r > g + 50 && r > b + 50; });
    EXPECT_GT(shirt, 50) << "the winner's shirt in the middle of the picture";
    EXPECT_GE(ran, 430);
    EXPECT_LE(ran, 440) << "frame 438 of the record animation ends it";
    // Two steps are checked in order: the Loop first names the results as the next screen, then
    // Endfinales replaces that with the podium.
    EXPECT_EQ(g_pfnInit, Init_ResSaltos);
    Endfinales();
    EXPECT_EQ(g_pfnInit, Initpodium);
    EXPECT_EQ(g_iTickMs, 33) << "the podium runs at the ceremonies' pace";
    EXPECT_EQ(g_bPausa, 0);
    EXPECT_EQ(g_aiPodio[0], 0);
    EXPECT_EQ(g_aiPodio[2], 2) << "the finals keep the podium's places";
}

TEST_F(CeremoniesGL, TheResultsScreenDrawsItsBackgroundWithThePlayersRowInGreen) {
    GOpenMenu();
    g_iNumJugadores = 3;
    g_iPrueba = 0;
    g_bRed = 0;
    // The results are 10000, 10001 and 10002, so no two competitors tie.
    for (int c = 0; c < 3; ++c) MiVPartida.e[c].fResultado = 10000.0f + c;
    ASSERT_TRUE(Init_ResCarreras());
    double median = 0;
    Run(30, &median);
    Report("race results", median);
    Dump("results");
    const fixtures::LauncherKitPicture* back = fixtures::LauncherKitFind("manager\\resultad.dat", "veloci1.bmp");
    ASSERT_NE(back, nullptr);
    // The expected colour comes from the kit's own description of the picture, so this pixel shows
    // the background file was really loaded and drawn.
    EXPECT_TRUE(Near(At(620, 60), back->colour)) << std::hex << At(620, 60);
    int green = 0;
    // Scans 200 pixels of one line through row 1 for strong green with little red. A handful is
    // enough, since the line crosses only parts of the letters.
    for (int x = 130; x < 330; ++x) {
        const uint32_t c = At(x, 108);
        green += ((c >> 8) & 0xFF) > 200 && ((c >> 16) & 0xFF) < 80;
    }
    EXPECT_GT(green, 5) << "the player's name in green on row 1";
    End_ResCarreras();
}

}  // namespace

namespace {

// The first exactly equal name of the table, case included; any other
// name plays the first anthem.
TEST(CeremonyAnthems, TheWinnersCountryNameChoosesTheAnthem) {
    // The last rows hold the near misses: other case, a trailing space, an empty name and null.
    // They all fall back to the anthem that SPAGNA gets.
    const struct {
        const char* country;
        const char* anthem;
    } rows[] = {{"SPAGNA", "espa.wav"},        {"GERMANIA", "alemania.wav"},   {"BRASILE", "brasil.wav"},
                {"CUBA", "cuba.wav"},          {"STATI UNITI", "usa.wav"},     {"FRANCIA", "francia.wav"},
                {"GRAN BRETAGNA", "reinouni.wav"}, {"KENIA", "kenia.wav"},     {"ITALIA", "italia.wav"},
                {"GIAPPONE", "japon.wav"},     {"Kenia", "espa.wav"},          {"KENIA ", "espa.wav"},
                {"", "espa.wav"},              {nullptr, "espa.wav"}};
    for (const auto& r : rows) EXPECT_STREQ(Ceremony_Anthem(r.country), r.anthem) << (r.country ? r.country : "null");
}

TEST(CeremonyKeys, TheWayOnNamesPlayerOnesThirdAndFifthKeys) {
    // The key table is global and outlives the test, so the two entries are put back at the end.
    // The loop uses EXPECT, not ASSERT, so a mismatch cannot skip that.
    const int saved[2] = {g_aiTeclasOne[2], g_aiTeclasOne[4]};
    // The codes are DirectInput's: 46 is C, 47 is V, 57 is space and 28 is return. A code without
    // a name, such as 250, is shown as its number after a hash sign.
    const struct {
        int third, fifth;
        const char* text;
    } kCases[] = {{46, 47, "ESCAPE, C or V: continue"}, {57, 28, "ESCAPE, SPACE or RETURN: continue"},
                  {46, 250, "ESCAPE, C or #250: continue"}};
    for (const auto& c : kCases) {
        g_aiTeclasOne[2] = c.third;
        g_aiTeclasOne[4] = c.fifth;
        char text[64];
        Ceremony_LeaveKeysText(text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
    g_aiTeclasOne[2] = saved[0];
    g_aiTeclasOne[4] = saved[1];
}

}  // namespace
