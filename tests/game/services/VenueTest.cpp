/*
 * Checks how a venue is chosen, how competitors are assigned to the slots, and how a venue is
 * loaded and released. The functions under test take their input from global variables and leave
 * their results in others, so each test sets the globals, makes the call and reads the globals
 * back. Choosing only settles numbers such as the venue and the competitor count, while loading
 * builds scene objects from files that must be written first. Because the globals outlive a test,
 * the fixture frees the venue and puts most of them back afterwards.
 */
#include <gtest/gtest.h>

#include "engine/app/Q7Globals.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7LevelMap.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/services/venue/Venue.h"
#include "platform/random.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/VenueWriter.h"

namespace {

class Venue : public ::testing::Test {
protected:
    void TearDown() override {
        Estadio_Free();
        g_RenderList3D.RemoveAndDeleteAllObjects();
        // g_iFigurantes is not reset here, so a test that changes it has to restore it itself.
        g_iPrueba = g_iTipoCompeticion = g_iModoEstadio = g_bSplit = g_iTurnoSplit = 0;
        g_iParticipantes = 8;
        g_iSEstadio = 1;
    }
    testsupport::ScopedTempDir dir;
};

// One case for Estadio_Choose: the first three fields go into the globals before the call, the
// last two are the results expected.
struct ChoiceRow {
    int event, kind, selector;
    int venue, competitors;
};

TEST_F(Venue, TheVenueFollowsTheEventTheKindOfPlayAndTheSelector) {
    g_iParticipantes = 6;
    // Kind 0 gives the event's practice venue and one competitor, kind 1 gives all 6 participants.
    // For events up to 12 in kind 1 the selector picks the venue (1 gives 1, 2 gives 8, 3 gives
    // 9), and values it doesn't know, 7 and -1, give 3. From event 20 on, the venue follows the
    // event whatever the kind: 20 gives 10, 28 gives 12.
    const ChoiceRow rows[] = {
        {5, 0, 1, 0, 1},   {5, 1, 1, 1, 6},   {5, 1, 2, 8, 6},   {0, 1, 3, 9, 6},  {12, 1, 7, 3, 6},
        {-4, 1, -1, 3, 6}, {20, 0, 1, 10, 1}, {20, 1, 1, 10, 6}, {27, 1, 0, 11, 6}, {28, 0, 0, 12, 1},
        {29, 1, 0, 13, 6}, {30, 1, 0, 14, 6},
    };
    for (const ChoiceRow& r : rows) {
        g_iPrueba = r.event;
        g_iTipoCompeticion = r.kind;
        g_iModoEstadio = r.selector;
        // A value other than 0, so that the check below proves the turn is reset.
        g_iJugadorActual = 5;
        Estadio_Choose();
        EXPECT_EQ(g_estadio, r.venue) << r.event << " " << r.kind << " " << r.selector;
        EXPECT_EQ(g_iNumJugadores, r.competitors);
        EXPECT_EQ(g_iJugadorActual, 0);
        EXPECT_EQ(g_iJugador2, 1);
    }
    g_iPrueba = 5;
    g_iTipoCompeticion = 1;
    g_iModoEstadio = 0;
    // Selector 0 names no fixed venue, so the call is repeated and only the range 1 to 9 is
    // checked.
    for (int i = 0; i < 20; ++i) {
        Estadio_Choose();
        EXPECT_GE(g_estadio, 1);
        EXPECT_LE(g_estadio, 9);
    }
    // More participants than the eight slots are cut to 8.
    g_iParticipantes = 40;
    Estadio_Choose();
    EXPECT_EQ(g_iNumJugadores, 8);
}

TEST_F(Venue, HelpersAndExtrasFollowTheKindOfPlayAndASetVenueKeepsTheTurns) {
    const int extras = g_iFigurantes;
    g_iFigurantes = 1;
    g_iPrueba = 0;
    g_iTipoCompeticion = 1;
    g_iModoEstadio = 1;
    g_bPausa = 1;
    Estadio_Choose();
    EXPECT_EQ(g_bAyudantes, 1);
    EXPECT_EQ(g_iFigurantesPrueba, 1);
    EXPECT_EQ(g_bPausa, 0);
    g_iTipoCompeticion = 0;
    Estadio_Choose();
    EXPECT_EQ(g_bAyudantes, 0);
    EXPECT_EQ(g_iFigurantesPrueba, 0);

    g_iTipoCompeticion = 2;  // another kind of play: venue and counts as they were
    g_estadio = 12;
    g_iNumJugadores = 5;
    Estadio_Choose();
    EXPECT_EQ(g_estadio, 12);
    EXPECT_EQ(g_iNumJugadores, 5);
    EXPECT_EQ(g_bAyudantes, 0);

    // Turns that Estadio_Choose would have reset to 0 and 1, so the checks show that Estadio_Set
    // leaves them alone.
    g_iJugadorActual = 3;
    g_iJugador2 = 4;
    g_bPausa = 1;
    Estadio_Set(9);
    EXPECT_EQ(g_estadio, 9);
    EXPECT_EQ(g_bAyudantes, 1);
    EXPECT_EQ(g_bPausa, 0);
    EXPECT_EQ(g_iNumJugadores, g_iParticipantes);
    EXPECT_EQ(g_iJugadorActual, 3);
    EXPECT_EQ(g_iJugador2, 4);
    // Helpers come on for this kind of play, yet the extras stay at 0 although g_iFigurantes is 1.
    EXPECT_EQ(g_iFigurantesPrueba, 0);
    g_iFigurantes = extras;
}

// Venues 15, -1 and 1000 are replaced by the practice venue of the current event, 13 for event 29
// and 10 for event 19. Venue 4 is in the table and is used as given.
TEST_F(Venue, AVenueOutsideTheTableLoadsTheEventsPracticeVenue) {
    g_iPrueba = 29;
    Estadio_Set(15);
    EXPECT_EQ(g_estadio, 13);
    Estadio_Set(-1);
    EXPECT_EQ(g_estadio, 13);
    g_iPrueba = 19;
    Estadio_Set(1000);
    EXPECT_EQ(g_estadio, 10);
    Estadio_Set(4);
    EXPECT_EQ(g_estadio, 4);
}

TEST_F(Venue, CompetitorsAreTheEventsSpecialistsOrInSplitFieldEventsOneSlotByTurn) {
    g_iPrueba = 28;
    Event_AssignCompetitors();
    // Event 28 takes entry 10 of each competitor. The split case below relies on these pointers
    // still being in place.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g_pJugadores[i], &MiVPartida.e[i].p[10]);
    g_iPrueba = 7;
    g_bSplit = 1;
    // With split play in event 7 only slot 0 is filled, from the competitor whose turn it is, here
    // number 1. The clock starts at 500 to show that it is set back to 0.
    g_iTurnoSplit = 1;
    g_fCrono = 500.0f;
    Event_AssignCompetitors();
    EXPECT_EQ(g_pJugadores[0], &MiVPartida.e[1].p[0]);
    EXPECT_EQ(g_pJugadores[1], &MiVPartida.e[1].p[10]);  // the others stay
    EXPECT_EQ(g_fCrono, 0.0f);
    g_iPrueba = 2;  // a race: every slot, split or not
    Event_AssignCompetitors();
    EXPECT_EQ(g_pJugadores[0], &MiVPartida.e[0].p[0]);
    EXPECT_EQ(g_pJugadores[7], &MiVPartida.e[7].p[0]);
}

TEST_F(Venue, LoadingKeepsTheDomeOutOfTheSceneAndTheShadowsFollowTheOption) {
    fixtures::VenueLook look;
    ASSERT_TRUE(fixtures::WriteVenue(".", "estadio4", look));
    g_iSEstadio = 0;
    EXPECT_EQ(Estadio_Load(4), 4);
    ASSERT_NE(g_pCupula, nullptr);
    EXPECT_GT(g_pCupula->GetNumObjects(), 0);
    EXPECT_FALSE(g_RenderList3D.Contains(g_pCupula));
    EXPECT_EQ(g_pCupula->m_bAnimated, 0);
    ASSERT_NE(g_pMapaInterior, nullptr);
    EXPECT_GT(g_pMapaInterior->GetNumVertices(), 0);
    EXPECT_TRUE(g_RenderList3D.Contains(g_pMapaInterior));
    EXPECT_EQ(g_pMapaSombras, nullptr);
    EXPECT_NE(g_pMarcadorDat, nullptr);
    EXPECT_EQ(g_vTvCam[2][0], 6000.0f);
    EXPECT_EQ(g_vTvCam[3][2], 4500.0f);

    g_iSEstadio = 1;
    Estadio_Load(4);  // the first load is freed, not leaked
    ASSERT_NE(g_pMapaSombras, nullptr);
    // The two objects are the ground map and its shadows. The dome stays out of the list, and
    // anything left from the first load would raise the count.
    EXPECT_EQ(g_RenderList3D.ObjectCount(), 2);
    g_iFigurantesPrueba = 1;
    Estadio_Close();
    EXPECT_EQ(g_pCupula, nullptr);
    EXPECT_EQ(g_pMapaSombras, nullptr);
    EXPECT_EQ(g_pMapaInterior, nullptr);
    EXPECT_EQ(g_pMarcadorDat, nullptr);
    EXPECT_EQ(g_RenderList3D.ObjectCount(), 0);
    // Closing copies the option back over the count of the event.
    EXPECT_EQ(g_iFigurantesPrueba, g_iFigurantes);
}

}  // namespace
