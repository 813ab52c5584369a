/*
 * Turns the text of an input script into a list of ticks and plays them back one at a time.
 * ParseInputScript goes line by line: a plain line sends its tokens through ParseToken, while a
 * line with wait= takes its own branch and puts its text in a separate list. The player keeps a
 * position in the ticks and a count of the waits met. Advance moves the position, a matching log
 * line or a timeout raises the count, and Current only reads the result, so Advance must run once
 * before the first tick shows.
 */
#include "platform/input_script.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/input_keys.h"

namespace platform {
namespace {

// Empty text is refused first, as strtol would read it as 0 with nothing left over. *out is
// written only on success.
bool ParseInt(const std::string& text, long lo, long hi, int* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long value = strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < lo || value > hi) return false;
    *out = static_cast<int>(value);
    return true;
}

// An empty part between commas is kept, but none is added after a trailing comma: "a,,b" gives
// three parts, "a," gives one.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ',')) parts.push_back(part);
    return parts;
}

bool ParseKeys(const std::string& value, ScriptTick* tick, std::string* why) {
    for (const std::string& name : SplitCommas(value)) {
        int code = KeyCodeFromName(name.c_str());
        if (code <= 0) {
            *why = "unknown key " + name;
            return false;
        }
        tick->keys.push_back(static_cast<uint8_t>(code));
    }
    return true;
}

bool ParseMouse(const std::string& value, ScriptTick* tick) {
    std::vector<std::string> p = SplitCommas(value);
    if (p.size() < 2 || p.size() > 3) return false;
    MouseInput& m = tick->mouse;
    return ParseInt(p[0], -100000, 100000, &m.dx) && ParseInt(p[1], -100000, 100000, &m.dy) &&
           (p.size() < 3 || ParseInt(p[2], 0, 7, &m.buttons));
}

bool ParseJoystick(const std::string& value, ScriptTick* tick) {
    std::vector<std::string> p = SplitCommas(value);
    if (p.size() < 2 || p.size() > 5) return false;
    JoystickInput& j = tick->joystick;
    int b0 = 0, b1 = 0;
    bool ok = ParseInt(p[0], 0, 65535, &j.x) && ParseInt(p[1], 0, 65535, &j.y) &&
              (p.size() < 3 || ParseInt(p[2], 0, 65535, &j.z)) &&
              (p.size() < 4 || ParseInt(p[3], 0, 1, &b0)) && (p.size() < 5 || ParseInt(p[4], 0, 1, &b1));
    j.button0 = b0 != 0;
    j.button1 = b1 != 0;
    tick->hasJoystick = true;
    return ok;
}

bool ParseChar(const std::string& value, ScriptTick* tick) {
    // A lone character stands for itself, so "#" is the hash sign and "5" the digit; longer values
    // must be # and a code. The unsigned cast keeps bytes above 127 from turning negative, where
    // -1 means no character.
    if (value.size() == 1) {
        tick->typedChar = static_cast<unsigned char>(value[0]);
        return true;
    }
    return value.size() > 1 && value[0] == '#' && ParseInt(value.substr(1), 1, 255, &tick->typedChar);
}

bool ParseToken(const std::string& token, ScriptTick* tick, std::string* why) {
    if (token == "-") return true;
    if (token[0] == 'x') {
        int n = 0;
        if (!ParseInt(token.substr(1), 1, 10000000, &n)) return false;
        tick->repeat = static_cast<uint32_t>(n);
        return true;
    }
    size_t eq = token.find('=');
    if (eq == std::string::npos) return false;
    // The split is at the first '=', so "char==" types an equals sign.
    std::string key = token.substr(0, eq), value = token.substr(eq + 1);
    if (key == "keys") return ParseKeys(value, tick, why);
    if (key == "mouse") return ParseMouse(value, tick);
    if (key == "joy") return ParseJoystick(value, tick);
    if (key == "char") return ParseChar(value, tick);
    return false;
}

}  // namespace

bool ParseInputScript(const std::string& text, InputScript* script, std::string* error) {
    *script = InputScript();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream tokens(line);
        std::string token;
        if (!(tokens >> token) || token[0] == '#') continue;
        ScriptTick tick;
        const size_t waitAt = line.find(" wait=");
        if (token.compare(0, 5, "wait=") == 0 || waitAt != std::string::npos) {
            // Tokens before the wait are pressed every other tick while it waits.
            std::istringstream pressed(token.compare(0, 5, "wait=") == 0 ? "" : line.substr(0, waitAt));
            for (std::string t; pressed >> t;) {
                std::string why;
                ScriptTick keys;
                // Each keys= token is parsed into a scratch tick, because ParseKeys appends and
                // the groups must stay apart to take turns. On failure it has set why, so the test
                // below reports that without trying ParseToken.
                if (t.compare(0, 5, "keys=") == 0 && ParseKeys(t.substr(5), &keys, &why)) {
                    tick.turns.push_back(std::move(keys.keys));
                    continue;
                }
                if (!why.empty() || !ParseToken(t, &tick, &why)) {
                    *error = "line " + std::to_string(number) + ": " + (why.empty() ? "bad token " + t : why);
                    return false;
                }
            }
            if (!tick.turns.empty()) tick.keys = tick.turns[0];
            // A single group needs no turns: it is already in tick.keys, and Current can hand out
            // the tick itself.
            if (tick.turns.size() < 2) tick.turns.clear();
            std::string awaited = line.substr(line.find("wait=") + 5);
            while (!awaited.empty() && (awaited.back() == '\r' || awaited.back() == ' ')) awaited.pop_back();
            if (awaited.empty()) {
                *error = "line " + std::to_string(number) + ": empty wait";
                return false;
            }
            // The index is taken before the push, so waits are numbered in script order. Waiting
            // relies on this when it compares the index with m_waitsMet.
            tick.wait = static_cast<int>(script->waits.size());
            script->waits.push_back(awaited);
            script->ticks.push_back(std::move(tick));
            continue;
        }
        do {
            std::string why;
            if (!ParseToken(token, &tick, &why)) {
                *error = "line " + std::to_string(number) + ": " + (why.empty() ? "bad token " + token : why);
                return false;
            }
        } while (tokens >> token);
        script->hasJoystick |= tick.hasJoystick;
        script->ticks.push_back(std::move(tick));
    }
    return true;
}

InputScriptPlayer::InputScriptPlayer(InputScript script) : m_script(std::move(script)) {}

namespace {
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

void InputScriptPlayer::NoteLogLine(const char* line) {
    if (m_waitsMet >= m_script.waits.size()) return;
    const std::string& wait = m_script.waits[m_waitsMet];
    for (size_t at = 0; at <= wait.size();) {
        size_t end = wait.find('|', at);
        if (end == std::string::npos) end = wait.size();
        // An empty alternative is skipped, since strstr finds an empty text in any line. Returning
        // after a match lets one log line meet one wait at most.
        if (end > at && std::strstr(line, wait.substr(at, end - at).c_str())) {
            ++m_waitsMet;
            return;
        }
        at = end + 1;
    }
}

// True while the tick in force is a wait not yet met.
bool InputScriptPlayer::Waiting() {
    if (!m_started || m_line >= m_script.ticks.size()) return false;
    const int wait = m_script.ticks[m_line].wait;
    // A wait can be met before its tick is reached; that tick is then in force like a plain one.
    if (wait < 0 || static_cast<size_t>(wait) < m_waitsMet) return false;
    if (m_waitStartMs < 0) m_waitStartMs = NowMs();
    if (NowMs() - m_waitStartMs <= m_waitLimitMs) return true;
    std::fprintf(stderr, "#! input script: wait=%s timed out\n", m_script.waits[wait].c_str());
    // A timeout counts as met, so the script goes on and later log lines are compared with the
    // next wait.
    m_waitsMet = wait + 1;
    return false;
}

void InputScriptPlayer::Advance() {
    if (Waiting()) {
        // Presses and idle ticks alternate. With turns C and B the ticks read C, idle, B, idle, C,
        // as m_turn grows only when a press begins.
        m_released = !m_released;
        if (!m_released) ++m_turn;
        return;
    }
    m_released = false;
    m_turn = 0;
    m_waitStartMs = -1;
    if (!m_started) {
        m_started = true;
        m_line = 0;
    } else if (m_line < m_script.ticks.size() && --m_repeatLeft > 0) {
        return;
    } else if (m_line < m_script.ticks.size()) {
        ++m_line;
    }
    if (m_line < m_script.ticks.size()) m_repeatLeft = m_script.ticks[m_line].repeat;
}

const ScriptTick& InputScriptPlayer::Current() const {
    if (!m_started || m_line >= m_script.ticks.size() || m_released) return m_idle;
    const ScriptTick& tick = m_script.ticks[m_line];
    if (tick.turns.empty()) return tick;
    // The copy lets the keys change without touching the script. The next call may overwrite it,
    // so the returned reference should not be kept across calls.
    m_turnTick = tick;
    m_turnTick.keys = tick.turns[m_turn % tick.turns.size()];
    return m_turnTick;
}

bool InputScriptPlayer::Finished() const { return m_started && m_line >= m_script.ticks.size(); }

}  // namespace platform
