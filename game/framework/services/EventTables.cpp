/*
 * Answers questions about an event from its index, using constant tables, index ranges and two
 * name tables filled at run time. Lookups check their index with Between before touching a table.
 * The steeplechase alias is turned into 15 by Canonical for names and keys, while the predicates
 * that concern it test for it themselves. Names must be set before they are read; until then they
 * are empty strings.
 */
#include "game/framework/services/EventTables.h"

#include <cstdio>

namespace {

// Only the first `size` entries count. The rest are 0, which is also a real event, so a loop must
// stop at `size` and not at a zero.
struct Group {
    int size;
    int events[8];
};

const Group kGroups[7] = {
    {7, {0, 1, 2, 3, 4, 17, 18}},
    {4, {5, 6, 7, 8}},
    {4, {9, 10, 11, 12}},
    {4, {13, 14, 15, 16}},
    {8, {19, 20, 21, 22, 23, 24, 25, 26}},
    {3, {28, 29, 30}},
    {1, {27}},
};

struct OrderRow {
    int event;
    int kind;
};

// The row order is not the index order: row 7 is event 13 and row 10 is event 11. Event 16 is the
// one without a row.
const OrderRow kOrder[30] = {
    {0, 1},  {1, 1},  {2, 1},  {3, 1},  {4, 1},  {17, 1}, {18, 1}, {13, 1}, {14, 1}, {15, 1},
    {11, 2}, {10, 2}, {9, 2},  {12, 2}, {5, 2},  {6, 2},  {7, 2},  {8, 2},  {27, 2}, {30, 2},
    {29, 2}, {28, 2}, {19, 1}, {20, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}, {26, 1},
};

// Indexed by event, so entry 15 is "3000MO" and entry 27 "HALTEROFILIA".
const char* const kKeys[kNumEventos] = {
    "100M",   "200M",     "400M",   "110MV", "400MV", "LONGITUD", "TRIPLE",   "ALTURA",
    "PERTIGA", "PESO",    "JAVALINA", "DISCO", "MARTILLO", "800M", "1500M",   "3000MO",
    "5000M",  "REL100M",  "REL400M", "50ML",  "100ML", "50ME",     "100ME",    "50MB",
    "100MB",  "50MM",     "100MM",  "HALTEROFILIA", "TIROARCO", "TIROPLATO", "TIROPRECISION",
};

constexpr int kNameSize = 32;
char g_aszPruebasH[kNumEventos][kNameSize];
char g_aszPruebasM[kNumEventos][kNameSize];

// The size includes the terminator, and a longer text is cut, not refused.
void CopyName(char* dest, const char* text) { std::snprintf(dest, kNameSize, "%s", text); }

bool Between(int v, int lo, int hi) { return v >= lo && v <= hi; }

// 32 stands for 15 while the women's steeplechase runs.
int Canonical(int event) { return event == kEventoObstaculosMujeres ? 15 : event; }

}  // namespace

int EventGroups_Count() { return 7; }

int EventGroups_Size(int group) { return Between(group, 0, 6) ? kGroups[group].size : 0; }

int EventGroups_Event(int group, int pos) {
    // The group is tested first because the position test already reads kGroups[group].
    if (!Between(group, 0, 6) || !Between(pos, 0, kGroups[group].size - 1)) return -1;
    return kGroups[group].events[pos];
}

int EventOrder_Count() { return 30; }

int EventOrder_Event(int row) { return Between(row, 0, 29) ? kOrder[row].event : -1; }

bool EventOrder_IsTimed(int row) { return Between(row, 0, 29) && kOrder[row].kind == 1; }

// One text for each of the 31 events plus the two that change only the women's table.
int EventNames_Count() { return 33; }

void SetEventName(const char* text, int n) {
    if (!text) return;
    // Writes both tables, so the women's texts 31 and 32 must be set after rows 3 and 15 or they
    // are overwritten.
    if (Between(n, 0, kNumEventos - 1)) {
        CopyName(g_aszPruebasH[n], text);
        CopyName(g_aszPruebasM[n], text);
    } else if (n == 31) {
        CopyName(g_aszPruebasM[3], text);
    } else if (n == 32) {
        CopyName(g_aszPruebasM[15], text);
    }
}

const char* GetEventName(int event, int sex) {
    // Index 31 is no event and gives "", although SetEventName accepts it. The result points into
    // the table, so a later SetEventName changes the text behind it.
    event = Canonical(event);
    if (!Between(event, 0, kNumEventos - 1)) return "";
    if (sex == 0) return g_aszPruebasH[event];
    if (sex == 1) return g_aszPruebasM[event];
    return "";
}

bool IsSprintEvent(int event) { return Between(event, 0, 4); }
bool IsJumpEvent(int event) { return Between(event, 5, 8); }
bool IsThrowEvent(int event) { return Between(event, 9, 12); }
bool IsFieldEvent(int event) { return Between(event, 5, 12); }
bool IsSwimmingEvent(int event) { return Between(event, 19, 26); }
bool IsNotSwimmingEvent(int event) { return !IsSwimmingEvent(event); }
bool IsWeightliftingEvent(int event) { return event == 27; }
bool IsShootingEvent(int event) { return Between(event, 28, 30); }

bool IsRaceEvent(int event) {
    // 13 to 26 joins three runs: distance races 13-16, relays 17-18 and swimming 19-26.
    return Between(event, 0, 4) || Between(event, 13, 26) || event == kEventoObstaculosMujeres;
}

bool IsTimeRankedEvent(int event) { return IsRaceEvent(event); }

int EventAttributeFamily(int event) {
    if (IsJumpEvent(event)) return 1;
    if (IsThrowEvent(event)) return 2;
    if (Between(event, 13, 16) || event == kEventoObstaculosMujeres) return 3;
    return 0;
}

// The ranges do not overlap, so the order of the tests is free. Sprints 0-4 fall through to slot
// 0, and the shooting events are not in index order: 28 gives 10, 29 gives 8 and 30 gives 9.
int EventSpecialistSlot(int event) {
    if (IsSwimmingEvent(event)) return 1;
    if (event == 5 || event == 6) return 2;
    if (event == 7 || event == 8) return 3;
    if (Between(event, 13, 16) || event == kEventoObstaculosMujeres) return 4;
    if (IsThrowEvent(event)) return 5;
    if (event == 17 || event == 18) return 6;
    switch (event) {
    case 27: return 7;
    case 29: return 8;
    case 30: return 9;
    case 28: return 10;
    default: return 0;
    }
}

const char* EventKey(int event) {
    event = Canonical(event);
    return Between(event, 0, kNumEventos - 1) ? kKeys[event] : nullptr;
}
