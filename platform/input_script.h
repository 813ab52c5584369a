#pragma once
// The input script: what the devices report, tick by tick.
//
// One line per tick; blank lines and lines starting with '#' are skipped.
// Tokens, separated by blanks, any order:
//   keys=LEFT,LSHIFT,#28   keys held this tick (names of input_keys.h or #code)
//   mouse=dx,dy[,buttons]  movement in screen pixels; buttons 1 left, 2 right, 4 middle
//   joy=x,y[,z[,b0[,b1]]]  joystick axes 0..65535 and buttons 0/1; a script
//                          with any joy= token has a joystick (centred otherwise)
//   char=a | char=#233     character typed this tick (Windows-1252 code)
//   x12                    the tick is repeated 12 times
//   -                      nothing (an idle tick)
//   wait=<text>            (last on its line, the text runs to its end) idle
//                          ticks until the game has logged a line holding the
//                          text (or one of texts split by '|'), counted from
//                          the previous wait's line on; at most two minutes
//                          of real time (VELMORA_SCRIPT_WAIT_S seconds when
//                          set); the tokens before it on its line are
//                          pressed every other tick while it waits; several
//                          keys= tokens take turns (keys=C keys=B wait=...
//                          presses C, then B, one press every other tick)
// After the last line every device reads idle.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input.h"

namespace platform {

struct ScriptTick {
    std::vector<uint8_t> keys;
    MouseInput mouse;
    bool hasJoystick = false;
    JoystickInput joystick;
    int typedChar = -1;
    uint32_t repeat = 1;
    int wait = -1;  // index into InputScript::waits
    std::vector<std::vector<uint8_t>> turns;  // a wait's keys= tokens, pressed in turn
};

struct InputScript {
    std::vector<ScriptTick> ticks;
    bool hasJoystick = false;
    std::vector<std::string> waits;  // the wait= texts in script order
};

// Parses a whole script. False with *error ("line 3: unknown key FOO") on a
// malformed line; the script is then unusable.
bool ParseInputScript(const std::string& text, InputScript* script, std::string* error);

// Plays a parsed script: Advance moves to the next tick (the first call
// reaches the first tick); Current is the tick in force (idle past the end).
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script);
    void Advance();
    const ScriptTick& Current() const;
    bool Finished() const;
    bool HasJoystick() const { return m_script.hasJoystick; }
    // A line the game logged: it meets the first wait not yet met when it
    // holds that wait's text.
    void NoteLogLine(const char* line);
    bool HasWaits() const { return !m_script.waits.empty(); }
    // Real time allowed to one wait (tests shorten it).
    void SetWaitLimitMs(int64_t ms) { m_waitLimitMs = ms; }

private:
    bool Waiting();
    InputScript m_script;
    size_t m_waitsMet = 0;
    int64_t m_waitStartMs = -1;
    int64_t m_waitLimitMs = 120000;
    size_t m_line = 0;
    uint32_t m_repeatLeft = 0;
    bool m_started = false;
    bool m_released = false;  // a waiting tick between two presses
    size_t m_turn = 0;        // the wait's presses so far
    mutable ScriptTick m_turnTick;
    ScriptTick m_idle;
};

// The scripted input in force, if any, hears every line the game logs.
void InputScriptLogLine(const char* line);
bool InputScriptHasWaits();

}  // namespace platform
