/*
 * Maps an event index to what the launcher needs to run that event, through one constant table in
 * which a row's position is its index, so reordering or inserting rows changes what the indexes
 * mean. EventTable_Row does the range check and the 32 to 15 mapping; the Init, receiver and
 * picture lookups go through it and pass its null on. A second array of 31 slots holds replacement
 * Inits, which EventTable_Init consults before the row's own. Filling a slot affects later lookups
 * only: an Init already handed out stays as it was.
 */
#include "game/framework/launcher/EventTable.h"

#include "game/framework/launcher/EventEntries.h"

namespace {

// To plug an event in, put its Init (and a race's handler) in its row.
const EventRow kRows[31] = {
    // key, Init's name, Init, rivals, preparation, picture (men), women's, results, race handler
    {"100M", "Initvelocidad", Initvelocidad, RIVALS_NONE, PREPARE_NONE, "pant100.bmp", nullptr, RESULTS_RACES, rec_info_velocidad},
    {"200M", "Initvelocidad", Initvelocidad, RIVALS_NONE, PREPARE_NONE, "pant200m.bmp", nullptr, RESULTS_RACES, rec_info_velocidad},
    {"400M", "Initvelocidad", Initvelocidad, RIVALS_NONE, PREPARE_NONE, "pant400.bmp", nullptr, RESULTS_RACES, rec_info_velocidad},
    {"110MV", "Initvallas", Initvallas, RIVALS_NONE, PREPARE_NONE, "pant110v.bmp", "pant100v.bmp", RESULTS_RACES, rec_info_vallas},
    {"400MV", "Initvallas", Initvallas, RIVALS_NONE, PREPARE_NONE, "pant400v.bmp", nullptr, RESULTS_RACES, rec_info_vallas},
    {"LONGITUD", "InitSaltoL", InitSaltoL, RIVALS_JUMPS, PREPARE_NONE, "pantlong.bmp", nullptr, RESULTS_ATTEMPTS, nullptr},
    {"TRIPLE", "InitTripSaltoL", InitTripSaltoL, RIVALS_JUMPS, PREPARE_NONE, "panttrip.bmp", nullptr, RESULTS_ATTEMPTS, nullptr},
    {"ALTURA", "Initaltura", Initaltura, RIVALS_HEIGHTS, PREPARE_BAR_HEIGHTS, "pantalt.bmp", nullptr, RESULTS_ATTEMPTS, nullptr},
    {"PERTIGA", "Initpertiga", Initpertiga, RIVALS_HEIGHTS, PREPARE_BAR_HEIGHTS, "pantpert.bmp", nullptr, RESULTS_ATTEMPTS, nullptr},
    {"PESO", "InitPeso", InitPeso, RIVALS_THROWS, PREPARE_NONE, "pantpeso.bmp", nullptr, RESULTS_ATTEMPTS, nullptr},
    {"JAVALINA", "InitJabalina", InitJabalina, RIVALS_THROWS, PREPARE_NONE, "pantjava.bmp", nullptr, RESULTS_ATTEMPTS, nullptr},
    {"DISCO", "InitDisco", InitDisco, RIVALS_THROWS, PREPARE_NONE, "pantdisc.bmp", nullptr, RESULTS_ATTEMPTS, nullptr},
    {"MARTILLO", "Initmartillo", Initmartillo, RIVALS_THROWS, PREPARE_NONE, "pantmart.bmp", nullptr, RESULTS_ATTEMPTS, nullptr},
    {"800M", "Initfondo", Initfondo, RIVALS_NONE, PREPARE_NONE, "pant800.bmp", nullptr, RESULTS_RACES, rec_info_fondo},
    {"1500M", "Initfondo", Initfondo, RIVALS_NONE, PREPARE_NONE, "pant1500.bmp", nullptr, RESULTS_RACES, rec_info_fondo},
    {"3000MO", "Initfondo", Initfondo, RIVALS_NONE, PREPARE_WOMENS_STEEPLECHASE, "pant30-O.bmp", "pant3000.bmp", RESULTS_RACES, rec_info_fondo},
    {"5000M", "Initfondo", Initfondo, RIVALS_NONE, PREPARE_NONE, "pant5000.bmp", nullptr, RESULTS_RACES, rec_info_fondo},
    {"REL100M", "Initrelevos", Initrelevos, RIVALS_NONE, PREPARE_NONE, "pantrev1.bmp", nullptr, RESULTS_RACES, rec_info_relevos},
    {"REL400M", "Initrelevos", Initrelevos, RIVALS_NONE, PREPARE_NONE, "pantrev2.bmp", nullptr, RESULTS_RACES, rec_info_relevos},
    {"50ML", "Initnatacion", Initnatacion, RIVALS_NONE, PREPARE_NONE, "pant50nl.bmp", nullptr, RESULTS_RACES, rec_info_natacion},
    {"100ML", "Initnatacion", Initnatacion, RIVALS_NONE, PREPARE_NONE, "pant10nl.bmp", nullptr, RESULTS_RACES, rec_info_natacion},
    {"50ME", "Initnatacion", Initnatacion, RIVALS_NONE, PREPARE_NONE, "pant50ne.bmp", nullptr, RESULTS_RACES, rec_info_natacion},
    {"100ME", "Initnatacion", Initnatacion, RIVALS_NONE, PREPARE_NONE, "pant10ne.bmp", nullptr, RESULTS_RACES, rec_info_natacion},
    {"50MB", "Initnatacion", Initnatacion, RIVALS_NONE, PREPARE_NONE, "pant50nb.bmp", nullptr, RESULTS_RACES, rec_info_natacion},
    {"100MB", "Initnatacion", Initnatacion, RIVALS_NONE, PREPARE_NONE, "pant10nb.bmp", nullptr, RESULTS_RACES, rec_info_natacion},
    {"50MM", "Initnatacion", Initnatacion, RIVALS_NONE, PREPARE_NONE, "pant50nm.bmp", nullptr, RESULTS_RACES, rec_info_natacion},
    {"100MM", "Initnatacion", Initnatacion, RIVALS_NONE, PREPARE_NONE, "pant10nm.bmp", nullptr, RESULTS_RACES, rec_info_natacion},
    {"HALTEROFILIA", "Inithalterofilia", Inithalterofilia, RIVALS_TARGETS, PREPARE_BAR_WEIGHTS, "panthalt.bmp", nullptr, RESULTS_ATTEMPTS, nullptr},
    {"TIROARCO", "Inittiroarco", Inittiroarco, RIVALS_TARGETS, PREPARE_NONE, "pantarco.bmp", nullptr, RESULTS_ATTEMPTS, nullptr},
    {"TIROPLATO", "Inittiroplato", Inittiroplato, RIVALS_TARGETS, PREPARE_NONE, "pantplat.bmp", nullptr, RESULTS_ATTEMPTS, nullptr},
    {"TIROPRECISION", "Inittiroprecision", Inittiroprecision, RIVALS_TARGETS, PREPARE_NONE, "pantprec.bmp", nullptr, RESULTS_ATTEMPTS, nullptr},
};

// Starts as 31 nulls, so the rows' own Inits apply until EventTable_Override fills a slot. Keeping
// the replacements apart from kRows lets the table itself stay const.
PFNINIT g_apfnOverride[31] = {};

}  // namespace

const EventRow* EventTable_Row(int event) {
    // PonPrueba's preparation sets g_iPrueba to 32 for the women's steeplechase. That index has no
    // row of its own and would fail the range test below, so it borrows row 15; 31 and 33 still
    // give null.
    if (event == 32) event = 15;
    return event >= 0 && event < 31 ? &kRows[event] : nullptr;
}

PFNINIT EventTable_Init(int event) {
    const EventRow* row = EventTable_Row(event);
    if (!row) return nullptr;
    // Subtracting the address of row 0 gives the index after the mapping, so event 32 looks in
    // slot 15 instead of past the end of the array. The null test above has to come first, since a
    // null row has no position in the table.
    const PFNINIT standIn = g_apfnOverride[row - EventTable_Row(0)];
    return standIn ? standIn : row->init;
}

void EventTable_Override(int event, PFNINIT init) {
    if (event >= 0 && event < 31) g_apfnOverride[event] = init;
}

// Null has two meanings here: an index without a row, or a row without a handler, such as LONGITUD
// at 5.
NetReceiveFn EventTable_Receiver(int event) {
    const EventRow* row = EventTable_Row(event);
    return row ? row->receiver : nullptr;
}

const char* EventTable_Picture(int event, int sex) {
    const EventRow* row = EventTable_Row(event);
    if (!row) return nullptr;
    // Event 3 gives pant110v.bmp for sex 0 and pant100v.bmp for any other value; event 0 has no
    // women's picture, so both get pant100.bmp.
    return sex != 0 && row->pictureWomen ? row->pictureWomen : row->picture;
}
