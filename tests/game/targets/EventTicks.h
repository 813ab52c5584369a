#pragma once
// The field events' tick harness (tests/game/field/FieldTicks.h) for
// weightlifting and the target events, with the tutorial as an option, a
// search of the log, and its steps public for the tests' helpers.
#include <string>

#include "tests/game/field/FieldTicks.h"

namespace swttest {

struct TickOptions : fieldtest::TickOptions {
    TickOptions() { figurantes = 0; }
    int tutorial = 0;  // g_bTutorial, game mode 4
};

// Key codes of the event keys.
constexpr int kEscape = 1, kPauseKey = 11;

// The return screen the harness launches from.
inline const PFNINIT Init_TicksReturn = fieldtest::Init_FieldTestReturn;

class EventTicks : public fieldtest::FieldTicks {
public:
    void SetUp() override { FieldTicks::SetUp(); }
    // Also leaves split-screen play and the tutorial.
    void TearDown() override;
    void Prepare(const TickOptions& options);
    bool Logged(const std::string& part) const;

    using FieldTicks::Launch;
    using FieldTicks::RunUntil;
    using FieldTicks::Tick;
    using FieldTicks::input;
    using FieldTicks::log;
    using FieldTicks::next;
    using FieldTicks::running;
    using FieldTicks::ticks;
};

}  // namespace swttest
