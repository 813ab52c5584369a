#pragma once
// The launcher's table of the 31 events, by event index: what PonPrueba
// installs and prepares, the loading picture, and where RetornaPrueba sends
// play afterwards. An event not built yet has a null Init (PonPrueba then
// refuses it); a race without its network handler yet has a null handler.
#include "game/framework/VelmGlobals.h"
#include "game/framework/net/NetSession.h"

enum RivalsKind { RIVALS_NONE, RIVALS_JUMPS, RIVALS_HEIGHTS, RIVALS_THROWS, RIVALS_TARGETS };
enum PreparationKind { PREPARE_NONE, PREPARE_BAR_HEIGHTS, PREPARE_BAR_WEIGHTS, PREPARE_WOMENS_STEEPLECHASE };
enum ResultsKind { RESULTS_RACES, RESULTS_ATTEMPTS };

struct EventRow {
    const char* key;           // as EventKey
    const char* initName;      // the Init's name, for the logs
    PFNINIT init;              // null until the event is built
    RivalsKind rivals;         // the rivals' marks computed before the event
    PreparationKind preparation;
    const char* picture;       // loading picture of "language.dat"
    const char* pictureWomen;  // the women's, when it differs (else null)
    ResultsKind results;
    NetReceiveFn receiver;     // a race's network handler, null until built
};

// The row of event 0-30 (32 reads row 15); null for any other index.
const EventRow* EventTable_Row(int event);
// The row's Init, or null (unbuilt or out of range); a stand-in when one is set.
PFNINIT EventTable_Init(int event);
// A test program's stand-in Init for event 0-30 (null: the row's own again).
void EventTable_Override(int event, PFNINIT init);
// The race handler of the event, or null.
NetReceiveFn EventTable_Receiver(int event);
// The loading picture of the event for the sex (0 men); null outside.
const char* EventTable_Picture(int event, int sex);
