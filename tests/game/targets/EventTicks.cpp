/*
 * Extends the field harness by running its steps first and then setting or clearing the
 * split-screen and tutorial globals on top, so these values are the last written.
 */
#include "tests/game/targets/EventTicks.h"

#include "game/framework/screens/Tutorial.h"

namespace swttest {

void EventTicks::TearDown() {
    FieldTicks::TearDown();
    g_bSplit = g_iTurnoSplit = 0;
    g_bTutorial = 0;
}

void EventTicks::Prepare(const TickOptions& o) {
    FieldTicks::Prepare(o);
    if (!o.tutorial) return;
    g_iModoJuego = 4;
    g_bTutorial = 1;
}

bool EventTicks::Logged(const std::string& part) const {
    for (const std::string& line : log)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace swttest
