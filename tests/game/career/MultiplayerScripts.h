#pragma once
// What the multiplayer run tests share: input-script steps from the main
// menu to the player-mode selection and from the selection out of the
// program, and records nobody beats.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/framework/services/EventTables.h"
#include "tests/support/ScreenRun.h"
#include "tests/support/TestSupport.h"

namespace multiscript {

// Waits for the main menu, turns the carousel to multiplayer and opens it.
inline void ToSelection(testsupport::ScriptBuilder& s) {
    s.Raw("wait=screen: Init_MainMenu");
    s.Idle(5);
    for (int i = 0; i < 3; ++i) s.Click(440, 251);
    s.Click(328, 251);
    s.Raw("wait=screen: Init_SelectPlayers");
    s.Idle(3);
}

// Escape from the selection, Escape and Enter on the main menu's exit
// question: the program ends with status 1.
inline void QuitFromSelection(testsupport::ScriptBuilder& s) {
    s.Raw("wait=screen: Init_SelectPlayers");
    s.Idle(3);
    s.Key("ESCAPE");
    s.Raw("wait=screen: Init_MainMenu");
    s.Idle(5);
    s.Key("ESCAPE");
    s.Key("RETURN");
    s.Idle(10);
}

// A "record.dat" in the current folder that nobody beats: no finals after
// the races.
inline bool WriteUnbeatableRecords() {
    std::string records(496, '\0');
    for (int i = 0; i < 124; ++i) {
        const float v = IsTimeRankedEvent(i % 31) ? 1.0f : 1.0e6f;
        std::memcpy(&records[4 * i], &v, 4);
    }
    std::remove("record.dat");  // the kit's is a link into the shared kit
    return testsupport::WriteFile("record.dat", records);
}

}  // namespace multiscript
