// The field events' Init and Loop steps around the attempts: the athlete's
// model and its refusals, the refusal exit of an Init, the leaving step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/app/Q7Log.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldInit.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/launcher/Launcher.h"
#include "platform/files.h"
#include "platform/random.h"
#include "tests/game/field/FieldTestSupport.h"
#include "tools/fixtures/BodyWriter.h"
#include "tools/fixtures/O3DWriter.h"

namespace {

// The tests write small model archives to disk and then run the steps around an attempt: loading
// the athlete, refusing an Init that cannot go on, and leaving the event. What a step did is read
// from its result, the captured log, the number of objects in g_RenderList3D and the global screen
// pointers. SetUp begins event 11, which is why the refusals in the log carry the name InitDisco.
// Lines are joined in g_log with nothing between them, so the tests search it for a piece of text.
std::string g_log;
void Catch(const char* line) { g_log += line; }

// Serves as a recognisable address: the leaving test puts it in g_pfnRetorno and checks whether it
// arrives in g_pfnInit.
bool ReturnScreen() { return true; }

int g_iEnds = 0;
void CountEnd() { ++g_iEnds; }

// A body archive whose part `renamed` is called something else.
void WriteBody(const char* path, const char* renamed) {
    fixtures::PackWriter body;
    fixtures::O3DModel model = fixtures::BodyModel();
    for (fixtures::O3DObject& o : model.objects)
        if (renamed && o.name == renamed) o.name = "OTRO";
    // The same model goes in under all three detail names, so a renamed part is absent whichever
    // level is loaded. Passing null for renamed leaves the body whole.
    for (const char* lod : {"ALTA.O3D", "MEDIA.O3D", "BAJA.O3D"}) body.Add(lod, fixtures::WriteO3D(model), true);
    body.Add("SKIN1.BMP", fixtures::SkinBmp(0x2050C0, 0xF0F0F0), true);
    ASSERT_TRUE(body.Save(path));
}

class FieldInit : public fieldtest::InputTest {
protected:
    // The archives cover a complete body, one without CABEZA and one without MANOD, plus one skin
    // that all of them share. The log sink goes in last, so a test starts with an empty log that
    // holds nothing from the setup itself.
    void SetUp() override {
        fieldtest::InputTest::SetUp();
        ASSERT_TRUE(FieldEvent_Begin(11));
        ASSERT_TRUE(platform::MakeDirectory("models"));
        WriteBody("models/atleta.dat", nullptr);
        WriteBody("models/sincabez.dat", "CABEZA");
        WriteBody("models/sinmano.dat", "MANOD");
        fixtures::PackWriter skins;
        skins.Add("PIEL1_2.BMP", fixtures::SkinBmp(0xFF0000, 0x0000FF), true);
        ASSERT_TRUE(skins.Save("models/skins.dat"));
        std::memset(&MiVPartida, 0, sizeof MiVPartida);
        Athlete("models\\atleta.dat", "piel1_2.bmp");
        g_iLod = 0;
        g_log.clear();
        Q7_SetLogSink(Catch);
    }
    void TearDown() override {
        Q7_SetLogSink(nullptr);
        g_bSalirPrueba = 0;
        juego_abortado = 0;
        g_pfnInit = nullptr;
        fieldtest::InputTest::TearDown();
    }
    // Fills one athlete record of the first entry and makes it the current player's. Tests call it
    // again to swap in other file names, since FieldEvent_LoadAthlete takes no arguments and finds
    // its athlete through the globals.
    static void Athlete(const char* model, const char* skin) {
        AthleteRecord& a = MiVPartida.e[0].p[5];
        std::snprintf(a.szModelo, sizeof a.szModelo, "%s", model);
        std::snprintf(a.szPiel, sizeof a.szPiel, "%s", skin);
        g_pJugadores[0] = &a;
    }
};

TEST_F(FieldInit, TheAthleteComesWithItsHeadAndHandAndOneBibDraw) {
    platform::SeedRand(7);
    platform::Rand();
    // This is the number the generator gives after exactly one draw. After the same seed and the
    // load, the next draw must equal it, so a load that draws twice or not at all fails.
    const int second = platform::Rand();
    platform::SeedRand(7);
    CComplex2* a = FieldEvent_LoadAthlete();
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->GetNumObjects(), 0);
    EXPECT_EQ(g_iHuesoCabeza, FieldEvent_FindPart(a, "CABEZA"));
    EXPECT_EQ(g_iHuesoMano, FieldEvent_FindPart(a, "MANOD"));
    // The comparison above would also pass if both sides reported a missing part with the same
    // negative index, so the hand must be a real one.
    EXPECT_GE(g_iHuesoMano, 0);
    EXPECT_EQ(platform::Rand(), second) << "one draw: the bib";
    EXPECT_TRUE(g_log.empty()) << g_log;
}

// A missing part is logged by its own name, a missing archive by the first file wanted from it,
// and a path that climbs with ".." or an unknown skin by the skins archive. Each refusal returns
// null and must leave the object count as it was, so a half-loaded body does not stay in the
// scene.
TEST_F(FieldInit, AnAthleteThatCannotBeBuiltIsRefusedByName) {
    struct Row {
        const char* model;
        const char* skin;
        const char* logged;
    } rows[] = {
        {"models\\sincabez.dat", "piel1_2.bmp", "#! InitDisco: CABEZA"},
        {"models\\sinmano.dat", "piel1_2.bmp", "#! InitDisco: MANOD"},
        {"models\\nadie.dat", "piel1_2.bmp", "#! InitDisco: alta.o3d"},
        {"..\\models\\atleta.dat", "piel1_2.bmp", "#! InitDisco: MODELS\\SKINS.DAT"},
        {"models\\atleta.dat", "..\\piel1_2.bmp", "#! InitDisco: MODELS\\SKINS.DAT"},
        {"models\\atleta.dat", "otra.bmp", "#! InitDisco: MODELS\\SKINS.DAT"},
    };
    for (const Row& r : rows) {
        g_log.clear();
        Athlete(r.model, r.skin);
        const int before = g_RenderList3D.ObjectCount();
        EXPECT_EQ(FieldEvent_LoadAthlete(), nullptr) << r.model << " " << r.skin;
        EXPECT_NE(g_log.find(r.logged), std::string::npos) << g_log;
        EXPECT_EQ(g_RenderList3D.ObjectCount(), before) << r.model << ": nothing left behind";
    }
}

TEST_F(FieldInit, ARefusedInitEndsWhatItBuiltAndShowsTheRefusal) {
    g_iEnds = 0;
    // No pointer is kept, because the object enters the render list by itself and the refusal has
    // to clear it from there.
    new CComplex2();
    EXPECT_TRUE(FieldEvent_RefuseInit("discot.o3d", CountEnd));
    EXPECT_EQ(g_iEnds, 1);
    EXPECT_NE(g_log.find("#! InitDisco: discot.o3d"), std::string::npos);
    EXPECT_NE(g_log.find("screen: Init_PruebaNoDisponible"), std::string::npos);
    EXPECT_EQ(g_RenderList3D.ObjectCount(), 0) << "the half-built scene is gone";
    // Launching the refusal screen replaces the end function, and the call below is meant for that
    // screen. CountEnd here would mean that the refused event was still installed.
    ASSERT_NE(g_pfnEnd, CountEnd);
    g_pfnEnd();
    End3DEngine();
}

// g_bSalirPrueba ends at 1 when the event is left without a result to book, and at 0 when escape
// comes after the result stands. An aborted match sets it to 1 even though the last row has a
// standing result and a state that forbids escape.
TEST_F(FieldInit, EscapeLeavesWithoutBookingUntilTheResultStands) {
    struct Row {
        const char* what;
        bool escape, allowed, stands, aborted;
        bool leaves;
        int salir;
    } rows[] = {
        {"nothing pressed", false, true, false, false, false, 0},
        {"escape where the state forbids it", true, false, false, false, false, 0},
        {"escape before the result", true, true, false, false, true, 1},
        {"escape once the result stands books it", true, true, true, false, true, 0},
        {"an aborted match leaves whatever the state", false, false, true, true, true, 1},
    };
    for (const Row& r : rows) {
        g_bSalirPrueba = 0;
        juego_abortado = r.aborted ? 1 : 0;
        g_iModoJuego = 4;  // the tutorial books nothing and goes back
        g_pfnRetorno = ReturnScreen;
        g_pfnInit = nullptr;
        // The empty tick releases escape from the row before, so the next tick sees it as a new
        // press.
        Tick({});
        Tick(r.escape ? std::initializer_list<int>{1} : std::initializer_list<int>{});
        EXPECT_EQ(FieldEvent_Leave(r.allowed, r.stands), r.leaves) << r.what;
        EXPECT_EQ(g_bSalirPrueba, r.salir) << r.what;
        EXPECT_EQ(g_pfnInit == ReturnScreen, r.leaves) << r.what;
    }
    g_iModoJuego = 0;
}

TEST_F(FieldInit, TheRecordBarStartsAtTheSexesWorldRecord) {
    g_afHWRec[9] = 23.12f;
    g_afMWRec[9] = 22.63f;
    for (int sex : {0, 1}) {
        g_iSexo = sex;
        // Begin runs again over the event 11 begun in SetUp, and the bar must take entry 9 of the
        // current sex's table.
        ASSERT_TRUE(FieldEvent_Begin(9));
        EXPECT_FLOAT_EQ(g_fRecordPrueba, sex == 0 ? 23.12f : 22.63f);
    }
    g_iSexo = 0;
}

}  // namespace
