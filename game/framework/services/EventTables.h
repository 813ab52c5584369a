#pragma once
// The fixed tables that group and order the 31 events, their names (filled
// once at start-up) and the predicates that tell an event's kind. Index 32
// is the women's steeplechase while it runs and answers as 15 everywhere.
// Every query accepts any index, group or row: out of range answers false,
// 0, -1 or "".

constexpr int kNumEventos = 31;
constexpr int kEventoObstaculosMujeres = 32;

// Seven menu groups; the first event of each is open in a new game.
int EventGroups_Count();
int EventGroups_Size(int group);           // 0 for a bad group
int EventGroups_Event(int group, int pos); // -1 for a bad group or position

// Thirty rows of (event, kind); the 5000 m has no row. Kind 1: ranked by time.
int EventOrder_Count();
int EventOrder_Event(int row);     // -1 for a bad row
bool EventOrder_IsTimed(int row);  // false for a bad row

// Names read at start-up: n 0-30 set both tables' row n, 31 the women's
// row 3 and 32 the women's row 15. A bad n or a null text changes nothing;
// texts are cut to 31 characters.
int EventNames_Count();
void SetEventName(const char* text, int n);
// Sex 0 men, 1 women; event 32 reads row 15. "" for anything else.
const char* GetEventName(int event, int sex);

bool IsSprintEvent(int event);
bool IsJumpEvent(int event);
bool IsThrowEvent(int event);
bool IsFieldEvent(int event);
bool IsSwimmingEvent(int event);
bool IsNotSwimmingEvent(int event);
bool IsWeightliftingEvent(int event);
bool IsShootingEvent(int event);
bool IsRaceEvent(int event);
bool IsTimeRankedEvent(int event);

// 1 jumps, 2 throws, 3 distance races (and 32), 0 otherwise.
int EventAttributeFamily(int event);
// Position in a country's team of the athlete who takes part in the event.
int EventSpecialistSlot(int event);

// The event's key ("100M" ... "TIROPRECISION"), as the records, reference
// marks and tuning files name their sections; 32 gives "3000MO"; null for
// any other index.
const char* EventKey(int event);
