#pragma once
// Input-script steps the multiplayer run tests share: from the main menu to
// the player-mode selection, and from the selection out of the program.
#include "tests/support/ScreenRun.h"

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

}  // namespace multiscript
