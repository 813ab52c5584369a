#pragma once
// Races run headless in the test process on the sample data kit: the
// game's start-up data, a new game block, the race's Init, then its Loop
// tick by tick (with the keys a script gives) until it hands over.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace racetest {

// What a script presses in a tick: key codes held down.
using Keys = std::vector<int>;
using Script = std::function<Keys(int tick)>;

struct Outcome {
    bool ended = false;    // the Loop returned false
    int ticks = 0;
    bool refused = false;  // the Init installed another screen's Loop
};

class RaceRun : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The game block of a competition (or practice) for the sex with n
    // competitors; event as g_iPrueba.
    void NewGame(int event, int sex, int kind, int competitors);
    // Calls the event's Init (g_iPrueba's); false when it refused.
    bool Init();
    // Ticks the Loop until it ends or `limit` ticks passed.
    Outcome Run(int limit, const Script& script = {});
    // One tick with these keys held; false when the Loop ended. `after`
    // (when set) runs between the Loop and the models' update.
    bool Tick(const Keys& keys);
    std::function<void()> m_after;
    // The End of the event, if it is still installed.
    void End();
    // The End, out of 3D, the menus the bookkeeping opened closed.
    void Finish();

    testsupport::ScopedTempDir dir;
    bool m_bRunning = false;
};

// Player one mashing his two running keys in turn, every tick from the gun.
Keys Mash(int tick);
// The same, holding the jump key in every take-off band, leaving a record
// replay with Escape and cutting the presentation.
Keys Perfect(int tick);

// Rewrites the kit's archive `name` in the test folder: the entries `edit`
// does not drop (it returns false) are kept, then `extra` is added. The
// archive is read through the engine's reader.
using Entries = std::vector<std::pair<std::string, std::vector<uint8_t>>>;
void RewriteArchive(const std::string& name, const std::function<bool(const std::string&)>& keep,
                    const Entries& extra);

// Log lines the engine wrote since the test began.
const std::vector<std::string>& LogLines();
void ClearLog();
bool Logged(const std::string& text);

}  // namespace racetest
