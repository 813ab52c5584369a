// The event launcher and the post-event bookkeeping on memory alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/Q7Log.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/launcher/EventTable.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/launcher/LauncherRecords.h"
#include "game/framework/services/EventTables.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/LauncherKit.h"

namespace {

std::string g_log;
// Catch is a plain function with no object behind it, so the text it gathers lives in a global.
// Lines are joined with nothing between them; tests search for parts of the text.
void Catch(const char* line) { g_log += line; }

// These two do no work. The tests only compare their addresses, to see which function PonPrueba
// put in g_pfnInit and which in g_pfnRetorno.
bool StandIn() { return true; }
bool ReturnScreen() { return true; }

// The launcher works on global state, so each test starts from a zeroed game block: a men's
// competition of eight, no split screen, nothing abandoned. Slot 0 is the player, and the other
// slots are the rivals.
class Launcher : public ::testing::Test {
protected:
    void SetUp() override {
        memset(&MiVPartida, 0, sizeof MiVPartida);
        g_log.clear();
        Q7_SetLogSink(Catch);
        g_iModoJuego = 0;
        g_iTipoCompeticion = 1;
        g_iSexo = 0;
        g_bSplit = g_iTurnoSplit = 0;
        g_bSalirPrueba = 0;
        g_iParticipantes = g_iNumJugadores = 8;
        g_iMensaje = 0;
        for (int e = 0; e < 31; ++e)  // out of reach unless a test says otherwise
            g_afHWRec[e] = g_afMWRec[e] = IsRaceEvent(e) ? 1.0f : 1.0e6f;
        // Has to follow the filling: booking compares with the records as they were taken here,
        // not with the live tables. A test that changes a record before the event takes them
        // again.
        LauncherRecords_Take();
    }
    void TearDown() override {
        Q7_SetLogSink(nullptr);
        // Overrides outlive a test, so each is removed, or a later test would find events built
        // that it never set up.
        for (int e = 0; e < 31; ++e) EventTable_Override(e, nullptr);
        g_pfnInit = nullptr;
    }
    // Sets the three attempts of a field event. Booking picks the best of them and works out the
    // places itself.
    static void Marks(int slot, float a, float b, float c) {
        float* m = MiVPartida.e[slot].fIntento;
        m[0] = a;
        m[1] = b;
        m[2] = c;
    }
    // A race hands over its time in tenths of a millisecond together with its place. Booking turns
    // the time into milliseconds in the slot itself, so a second booking needs a fresh Race first.
    static void Race(int slot, float tenthsOfMs, int place) {
        MiVPartida.e[slot].fResultado = tenthsOfMs;
        MiVPartida.e[slot].nPuesto = place;
    }
    static int Places(int slot) { return MiVPartida.e[slot].nPuesto; }

    testsupport::ScopedTempDir dir;
};

TEST_F(Launcher, PonPruebaInstallsEachBuiltEventAndRefusesTheRest) {
    for (int e = 0; e < 31; ++e) EventTable_Override(e, StandIn);
    struct Case {
        int event, sex;
        bool built;
        int running;  // g_iPrueba afterwards
    };
    // Events 15 and 32 are one race for men and women: the sex chosen decides which index runs,
    // whichever was asked for. 31 has no event although 32 does, so a plain upper limit would not
    // do.
    const Case cases[] = {{0, 0, true, 0},    {11, 0, true, 11},  {15, 0, true, 15},   {15, 1, true, 32},
                          {32, 0, true, 15},  {32, 1, true, 32},  {30, 1, true, 30},   {31, 0, false, 31},
                          {-1, 0, false, -1}, {33, 0, false, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        g_iPrueba = c.event;
        g_iSexo = c.sex;
        g_iTipoCompeticion = 0;
        // Old results and flags are set to the opposite of what is expected, so the checks below
        // show that PonPrueba wrote them.
        Race(0, 5.0f, 3);
        Marks(0, 1, 2, 3);
        g_log.clear();
        g_bShowLoadingPicture = 0;
        g_bUseCpu = g_bSalirPrueba = 1;
        PonPrueba(ReturnScreen);
        EXPECT_EQ(g_pfnInit, c.built ? StandIn : Init_PruebaNoDisponible);
        EXPECT_EQ(g_iPrueba, c.running);
        EXPECT_EQ(g_log.find("no disponible") != std::string::npos, !c.built) << g_log;
        EXPECT_EQ(g_pfnRetorno, ReturnScreen);
        EXPECT_EQ(g_iTickMs, 33);
        EXPECT_EQ(g_bShowLoadingPicture, 1);
        EXPECT_EQ(g_bUseCpu + g_bSalirPrueba, 0);
        EXPECT_EQ(MiVPartida.e[0].fResultado + MiVPartida.e[0].fIntento[2], 0.0f);
        EXPECT_EQ(Places(0), 0);
    }
    g_iPrueba = 31;
    PonPrueba(ReturnScreen);
    EXPECT_EQ(g_pfnInit, Init_PruebaNoDisponible) << "an index outside the table";
    EXPECT_NE(g_log.find("#! PonPrueba: prueba 31 no disponible"), std::string::npos);
}

TEST_F(Launcher, BarHeightsComeFromTheReferenceOrTheKeptRivalMarks) {
    EventTable_Override(7, StandIn);
    EventTable_Override(27, StandIn);
    g_iPrueba = 7;
    g_iTipoCompeticion = 0;
    MiVPartida.fMinimo[7] = 2.05f;
    PonPrueba(ReturnScreen);
    // The reference is in metres and the bars in centimetres: 2.05 becomes 205 for every bar.
    for (float h : g_afBarHeights) EXPECT_FLOAT_EQ(h, 205.0f);
    // Player two's split-screen turn keeps player one's rivals.
    g_iTipoCompeticion = 1;
    g_bSplit = 1;
    g_iTurnoSplit = 1;
    g_iParticipantes = 4;
    Marks(1, 2.10f, 2.20f, 0);
    Marks(2, 2.30f, 0, 0);
    Marks(3, 1.90f, 0, -1);
    Marks(5, 2.50f, 0, 0);  // beyond the competitors
    PonPrueba(ReturnScreen);
    EXPECT_EQ(MiVPartida.e[1].fIntento[1], 2.20f);
    EXPECT_EQ(g_iNumJugadores, 4);
    // Bars are in rising order, each one centimetre above a rival's best: 1.90 gives 191, 2.20
    // gives 221 and 2.30 gives 231. Slot 5 would have given 251, but only four compete.
    EXPECT_NEAR(g_afBarHeights[0], 191.0f, 1e-3);
    EXPECT_NEAR(g_afBarHeights[1], 221.0f, 1e-3);
    EXPECT_NEAR(g_afBarHeights[2], 231.0f, 1e-3);
    g_iPrueba = 27;
    g_iTipoCompeticion = 0;
    MiVPartida.fMinimo[27] = 142.9f;
    PonPrueba(ReturnScreen);
    // Weights are whole kilograms, cut and not rounded: 142.9 gives 142 for each of the three.
    EXPECT_EQ(g_aiBarWeights[0] + g_aiBarWeights[1] + g_aiBarWeights[2], 3 * 142);
}

TEST_F(Launcher, RivalTopWeightsAreRaisedAndKeptApart) {
    struct Case {
        float a, b, c;  // best marks of slots 1-3
        int best, second, third;
    };
    // Marks are ranked first: in the third row slot 3's 131 comes out as the best. Each is cut to
    // a whole number and raised by 2, then by 1 more if it equals the rank just above. So 150.7
    // and 150.2 both give 152 and the second moves to 153. Only neighbours are compared: with no
    // marks the third stays at 2, level with the best, because the second has already moved to 3.
    const Case cases[] = {{150.7f, 150.2f, 149.0f, 152, 153, 151},
                          {140.0f, 120.0f, 100.0f, 142, 122, 102},
                          {130.0f, 130.0f, 131.0f, 133, 132, 133},
                          {0, 0, 0, 2, 3, 2}};
    for (const Case& c : cases) {
        memset(&MiVPartida, 0, sizeof MiVPartida);
        // Each rival's mark sits in a different attempt, so reading only one attempt would miss
        // two of them.
        Marks(1, c.a, 0, 0);
        Marks(2, 0, c.b, 0);
        Marks(3, 0, 0, c.c);
        int best, second, third;
        GetRivalTopWeights(&best, &second, &third);
        EXPECT_EQ(best, c.best) << c.a;
        EXPECT_EQ(second, c.second) << c.a;
        EXPECT_EQ(third, c.third) << c.a;
    }
}

TEST_F(Launcher, RaceBookingConvertsTimesAndBooksOnlyRealTimes) {
    const int e = 0;
    MiVPartida.fMinimo[e] = 10000.0f;
    g_iPrueba = e;
    struct Case {
        const char* what;
        int kind, escape;
        float tenths;
        int place;
        float best;     // afterwards
        int qualified;
        LauncherNext next;
    };
    // In practice the reference itself qualifies: 100000 tenths are 10000 ms, and one millisecond
    // more is too slow. The best time is still kept then, while an escape or a time of zero or
    // less leaves it at 0.
    const Case cases[] = {
        {"practice, equal to the reference", 0, 0, 100000.0f, 1, 10000.0f, 1, NEXT_RESULTS},
        {"practice, one ms more", 0, 0, 100010.0f, 1, 10001.0f, 0, NEXT_RESULTS},
        {"left with Escape", 0, 1, 90000.0f, 1, 0.0f, 0, NEXT_BACK},
        {"no time", 0, 0, 0.0f, 1, 0.0f, 0, NEXT_RESULTS},
        {"negative time", 0, 0, -50.0f, 1, 0.0f, 0, NEXT_RESULTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MiVPartida.fMejor[e] = 0.0f;
        MiVPartida.bMinimo[e] = 0;
        g_iTipoCompeticion = c.kind;
        g_bSalirPrueba = c.escape;
        // Slot 7 gets 200007 tenths, which has to read 20000.7 afterwards. That is checked in
        // every case, so the conversion happens even when nothing is booked.
        for (int k = 0; k < 8; ++k) Race(k, 200000.0f + k, k + 1);
        Race(0, c.tenths, c.place);
        EXPECT_EQ(RetornaPrueba_Book(), c.next);
        EXPECT_FLOAT_EQ(MiVPartida.e[7].fResultado, 20000.7f) << "all eight slots in ms";
        EXPECT_FLOAT_EQ(MiVPartida.fMejor[e], c.best);
        EXPECT_EQ(MiVPartida.bMinimo[e], c.qualified);
    }
}

TEST_F(Launcher, RaceRecordsCountForTheWinnerEqualOrBetterAndNotForNoTime) {
    g_iPrueba = 2;
    g_afHWRec[2] = 43180.0f;
    LauncherRecords_Take();
    // Booking has to put the taken 43180 back and compare with it. Against the live 40000 the same
    // run would be no record.
    g_afHWRec[2] = 40000.0f;  // the race changed the table in memory
    Race(0, 431800.0f, 1);
    EXPECT_EQ(RetornaPrueba_Book(), NEXT_FINALS) << "equalling a race record";
    EXPECT_EQ(g_afHWRec[2], 43180.0f);
    EXPECT_EQ(g_aiPodio[0], 0);
    EXPECT_EQ(MiVPartida.nMedallas[2][0], 1) << "the medal is booked before the finals";
    // First a time better than the record but in second place, then first place with no time. A
    // time of 0 would beat any record if it were compared as a number.
    for (const auto& [tenths, place] : {std::pair<float, int>{431000.0f, 2}, {0.0f, 1}}) {
        // Medals are cleared so each round is judged as the event's first.
        memset(MiVPartida.nMedallas, 0, sizeof MiVPartida.nMedallas);
        // Someone has to win when the player is second: slot 1 takes first place, and the others
        // keep k + 1, so no place is held twice.
        for (int k = 1; k < 8; ++k) Race(k, 500000.0f, place == 2 && k == 1 ? 1 : k + 1);
        Race(0, tenths, place);
        const LauncherNext next = RetornaPrueba_Book();
        EXPECT_NE(next, NEXT_FINALS) << tenths;
        EXPECT_EQ(g_afHWRec[2], 43180.0f);
        EXPECT_EQ(next, place == 1 ? NEXT_PODIUM : NEXT_RESULTS) << "places and medals stay";
    }
    // 40000 ms would beat the record and win, yet neither finals nor podium follow in this mode.
    g_iModoJuego = 2;  // free play keeps records out
    memset(MiVPartida.nMedallas, 0, sizeof MiVPartida.nMedallas);
    Race(0, 400000.0f, 1);
    EXPECT_EQ(RetornaPrueba_Book(), NEXT_RESULTS);
}

TEST_F(Launcher, FieldPlacesBreakTiesBySlotAndPracticeToleratesAThousandth) {
    g_iPrueba = 5;
    // Equal bests in three different attempts: the lower slot goes first. The five slots without a
    // mark follow in slot order, from fourth to eighth.
    Marks(0, 8.00f, 0, 0);
    Marks(2, 0, 8.00f, 0);
    Marks(5, 0, 0, 8.00f);
    EXPECT_EQ(RetornaPrueba_Book(), NEXT_PODIUM);
    EXPECT_EQ(Places(0), 1);
    EXPECT_EQ(Places(2), 2);
    EXPECT_EQ(Places(5), 3);
    EXPECT_EQ(Places(1), 4);
    EXPECT_EQ(Places(7), 8);
    // An attempt that is not a number must not spoil the 8.10 beside it, which takes the lead and
    // moves the three ties down one place.
    Marks(3, 8.10f, std::nanf(""), 0);
    RetornaPrueba_Book();
    EXPECT_EQ(Places(3), 1);
    EXPECT_EQ(Places(0), 2);
    EXPECT_EQ(Places(2), 3);
    EXPECT_EQ(Places(5), 4);

    g_iTipoCompeticion = 0;
    MiVPartida.fMinimo[5] = 7.50f;
    // The reference is 7.50: 7.4995 falls short by half a thousandth and passes, 7.49 by a
    // hundredth and does not. The player is placed first both times, though slots 2, 3 and 5 still
    // hold better marks, as practice has no rivals.
    for (const auto& [mark, qualifies] : {std::pair<float, int>{7.4995f, 1}, {7.49f, 0}}) {
        MiVPartida.bMinimo[5] = 0;
        Marks(0, 0, mark, 0);
        RetornaPrueba_Book();
        EXPECT_EQ(MiVPartida.bMinimo[5], qualifies) << mark;
        EXPECT_EQ(Places(0), 1);
    }
}

TEST_F(Launcher, EveryMedalCountsAndEveryGoldHasItsPodiumOnlyFirstMedalsOpenEvents) {
    g_iPrueba = 9;  // group 9, 10, 11, 12
    // Rivals get 9, 8, 7 and so on down to 3, so the player's mark alone decides the place: 25
    // wins, 8.5 is second, 7.5 third and 6.5 fourth.
    for (int k = 1; k < 8; ++k) Marks(k, 10.0f - k, 0, 0);
    Marks(0, 25.0f, 0, 0);
    EXPECT_EQ(RetornaPrueba_Book(), NEXT_PODIUM);
    EXPECT_EQ(g_iMensaje, 5);
    EXPECT_EQ(MiVPartida.bAbierta[9] + MiVPartida.bAbierta[10] + MiVPartida.bAbierta[11], 2) << "two unlocks";
    EXPECT_EQ(g_aiPodio[0], 0);
    EXPECT_EQ(g_aiPodio[1], 1);
    // Cleared so that a message from the second gold would show.
    g_iMensaje = 0;
    EXPECT_EQ(RetornaPrueba_Book(), NEXT_PODIUM) << "a second gold";
    EXPECT_EQ(g_iMensaje, 0) << "no message and nothing opened";
    EXPECT_EQ(MiVPartida.bAbierta[9] + MiVPartida.bAbierta[10] + MiVPartida.bAbierta[11], 2);
    EXPECT_EQ(MiVPartida.nMedallas[9][0], 2);

    g_iPrueba = 12;  // the group's last: nothing left to open
    // With the whole group open, a first medal has nothing to unlock and the message names only
    // the medal: 2 for silver, 3 for bronze.
    for (int e : {9, 10, 11, 12}) MiVPartida.bAbierta[e] = 1;
    Marks(0, 8.5f, 0, 0);  // second place
    EXPECT_EQ(RetornaPrueba_Book(), NEXT_RESULTS);
    EXPECT_EQ(g_iMensaje, 2);
    EXPECT_EQ(MiVPartida.nMedallas[12][1], 1);

    Marks(0, 7.5f, 0, 0);  // behind 9 and 8: third
    EXPECT_EQ(RetornaPrueba_Book(), NEXT_RESULTS);
    EXPECT_EQ(Places(0), 3);
    EXPECT_EQ(g_iMensaje, 3);
    EXPECT_EQ(MiVPartida.nMedallas[12][2], 1);
    g_iMensaje = 0;
    Marks(0, 6.5f, 0, 0);  // behind 9, 8 and 7: fourth, no medal
    EXPECT_EQ(RetornaPrueba_Book(), NEXT_RESULTS);
    EXPECT_EQ(Places(0), 4);
    EXPECT_EQ(g_iMensaje, 0);
    // A reference and not a copy, so the check after the next booking sees the new count. One
    // silver and one bronze make the two so far.
    const int32_t(&medals)[3] = MiVPartida.nMedallas[12];
    EXPECT_EQ(medals[0] + medals[1] + medals[2], 2);
    Marks(0, 8.6f, 0, 0);  // a second silver counts, silently
    EXPECT_EQ(RetornaPrueba_Book(), NEXT_RESULTS);
    EXPECT_EQ(g_iMensaje, 0);
    EXPECT_EQ(medals[1], 2);
}

TEST_F(Launcher, FieldRecordsNeedMoreThanTheRecordAndNoShootingEvent) {
    g_iSexo = 1;
    g_afMWRec[5] = 7.52f;
    g_afMWRec[28] = 100.0f;
    LauncherRecords_Take();
    g_iPrueba = 5;
    // Unlike a race, a field event has to pass its record: the same 7.52 wins gold but leads to
    // the podium and not to the finals.
    Marks(0, 7.52f, 0, 0);
    EXPECT_EQ(RetornaPrueba_Book(), NEXT_PODIUM) << "equalling a field record";
    memset(MiVPartida.nMedallas, 0, sizeof MiVPartida.nMedallas);
    Marks(0, 7.60f, 0, 0);
    // With two competitors the third step of the podium stays empty, and -1 marks it; slot 0 would
    // be a real competitor.
    g_iNumJugadores = 2;
    EXPECT_EQ(RetornaPrueba_Book(), NEXT_FINALS);
    EXPECT_EQ(g_afMWRec[5], 7.60f);
    EXPECT_EQ(g_aiPodio[1], 1);
    EXPECT_EQ(g_aiPodio[2], -1) << "a place nobody holds";
    g_iPrueba = 28;
    // Three times the table's value, still no record: event 28 gets its gold and podium, and the
    // table keeps 100.
    Marks(0, 300.0f, 0, 0);
    EXPECT_EQ(RetornaPrueba_Book(), NEXT_PODIUM);
    EXPECT_EQ(g_afMWRec[28], 100.0f);

    // Past the record in second place: a silver, no record, no finals.
    g_afMWRec[6] = 2.05f;
    // Taken again because event 6's record was changed after the first taking.
    LauncherRecords_Take();
    g_iNumJugadores = 8;
    g_iPrueba = 6;
    Marks(3, 2.20f, 0, 0);
    Marks(0, 2.10f, 0, 0);
    EXPECT_EQ(RetornaPrueba_Book(), NEXT_RESULTS);
    EXPECT_EQ(Places(0), 2);
    EXPECT_EQ(g_afMWRec[6], 2.05f);
    EXPECT_EQ(MiVPartida.nMedallas[6][1], 1);
}

TEST_F(Launcher, TutorialReplaysAndStrayIndexesBookNothing) {
    Marks(0, 9.0f, 0, 0);
    Race(0, 100000.0f, 1);
    // Modes 4 and 7 and the indexes outside the table leave before anything is touched. The result
    // even stays in tenths of a millisecond, as the check on 100000 shows.
    for (const auto& [mode, event] : {std::pair<int, int>{4, 5}, {7, 0}, {0, 31}, {0, -3}}) {
        g_iModoJuego = mode;
        g_iPrueba = event;
        EXPECT_EQ(RetornaPrueba_Book(), NEXT_BACK);
    }
    EXPECT_EQ(MiVPartida.fMejor[5] + MiVPartida.fMejor[0], 0.0f);
    EXPECT_EQ(MiVPartida.e[0].fResultado, 100000.0f);
    g_iModoJuego = 0;
    // The women's index is booked under event 15, and g_iPrueba is set back to it. 5400000 tenths
    // become 540000 ms, and second place counts as a silver there.
    g_iPrueba = 32;
    Race(0, 5400000.0f, 2);
    RetornaPrueba_Book();
    EXPECT_EQ(g_iPrueba, 15);
    EXPECT_EQ(MiVPartida.fMejor[15], 540000.0f);
    EXPECT_EQ(MiVPartida.nMedallas[15][1], 1);
}

TEST_F(Launcher, AnAbandonedSplitScreenThrowIsBookedAndASoloOneIsNot) {
    g_iPrueba = 11;
    g_bSalirPrueba = 1;
    Marks(0, 60.0f, 0, 0);
    // Leaving early throws away a solo attempt, although its mark of 60 would have won.
    EXPECT_EQ(RetornaPrueba_Book(), NEXT_BACK);
    EXPECT_EQ(MiVPartida.fMejor[11], 0.0f);
    g_bSplit = 1;
    // On a split screen the same mark counts: it beats seven slots without marks, so it brings a
    // gold and the podium.
    EXPECT_EQ(RetornaPrueba_Book(), NEXT_PODIUM);
    EXPECT_EQ(MiVPartida.fMejor[11], 60.0f);
}

}  // namespace

namespace {

TEST(EventTable, NamesTheKeysInitsAndLoadingPicturesOfEveryIndex) {
    const std::vector<std::string>& pictures = fixtures::LoadingPictureNames();
    // One picture for each of the 31 events, then two more for the women's forms of events 3 and
    // 15.
    ASSERT_EQ(pictures.size(), 33u);
    const char* const inits[31] = {
        "Initvelocidad", "Initvelocidad", "Initvelocidad", "Initvallas",     "Initvallas",     "InitSaltoL",
        "InitTripSaltoL", "Initaltura",   "Initpertiga",   "InitPeso",       "InitJabalina",   "InitDisco",
        "Initmartillo",  "Initfondo",     "Initfondo",     "Initfondo",      "Initfondo",      "Initrelevos",
        "Initrelevos",   "Initnatacion",  "Initnatacion",  "Initnatacion",   "Initnatacion",   "Initnatacion",
        "Initnatacion",  "Initnatacion",  "Initnatacion",  "Inithalterofilia", "Inittiroarco", "Inittiroplato",
        "Inittiroprecision"};
    for (int e = 0; e < 31; ++e) {
        const EventRow* row = EventTable_Row(e);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->key, EventKey(e));
        EXPECT_STREQ(row->initName, inits[e]);
        EXPECT_EQ(EventTable_Picture(e, 0), pictures[e]);
    }
    // The second argument is the sex. Only a picture's place in the list is 31 here; as an event,
    // 31 has no row.
    EXPECT_EQ(EventTable_Picture(3, 1), pictures[31]);
    EXPECT_EQ(EventTable_Picture(15, 1), pictures[32]);
    EXPECT_EQ(EventTable_Picture(32, 1), pictures[32]);
    // Both indexes give the very same row, so the women's race needs no entry of its own, and
    // asking for 32 finds what 15 holds.
    EXPECT_EQ(EventTable_Row(32), EventTable_Row(15));
    EXPECT_EQ(EventTable_Row(31), nullptr);
    EXPECT_EQ(EventTable_Picture(-1, 0), nullptr);
}

}  // namespace
