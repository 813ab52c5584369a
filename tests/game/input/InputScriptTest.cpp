/*
 * Checks input scripts from text to game: key names, the parser and its error messages, and the
 * playback that stands in for real devices. Parsed lines go either through CreateScriptedInput
 * into a CDirectInput, where one Update plays one tick, or straight into an InputScriptPlayer,
 * where Advance steps a tick and Current shows its keys. Waits tie playback to the log, so those
 * tests feed NoteLogLine between ticks, and the order of these calls decides the tick on which a
 * wait ends.
 */
#include <gtest/gtest.h>

#include "game/framework/input/DirectInput.h"
#include "game/framework/VelmGlobals.h"
#include "platform/input_keys.h"
#include "platform/input_script.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(KeyNames, NamesAndCodesBothWays) {
    const struct {
        const char* name;
        int code;
    } cases[] = {{"ESCAPE", 1}, {"escape", 1}, {"1", 2}, {"0", 11}, {"RETURN", 28},
                 {"NUMPADENTER", 156}, {"F10", 68}, {"LSHIFT", 42}, {"RCONTROL", 157},
                 {"RMENU", 184}, {"LEFT", 203}, {"DOWN", 208}, {"INSERT", 210}, {"NUMPAD5", 76},
                 {"D", 32}, {"V", 47}, {"#28", 28}, {"#255", 255}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::KeyCodeFromName(c.name), c.code) << c.name;
        // The way back gives the upper-case name, so "escape" and the numeric forms cannot return
        // as they were written.
        if (c.name[0] != '#' && c.name[0] != 'e') {
            EXPECT_STREQ(platform::KeyCodeName(c.code), c.name);
        }
    }
    // A number needs its # and has to fit a byte: 255 is the last one taken, and a bare 28 is no
    // name.
    for (const char* bad : {"", "#256", "#", "#-1", "NOKEY", "28"})
        EXPECT_EQ(platform::KeyCodeFromName(bad), -1) << bad;
    EXPECT_EQ(platform::KeyCodeName(0), nullptr);
}

TEST(InputScript, MalformedLinesAreReportedWithTheirNumber) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"-\nkeys=LEFT,BOGUS\n", "line 2: unknown key BOGUS"},
        {"mouse=1\n", "line 1: bad token mouse=1"},
        {"joy=70000,0\n", "line 1: bad token joy=70000,0"},
        {"# c\n\nx0\n", "line 3: bad token x0"},
        {"char=ab\n", "line 1: bad token char=ab"},
        {"wheel=3\n", "line 1: bad token wheel=3"},
    };
    for (const auto& c : cases) {
        platform::InputScript script;
        std::string error;
        EXPECT_FALSE(platform::ParseInputScript(c.text, &script, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(InputScript, ReplaysTickForTickThroughTheDevices) {
    testsupport::ScopedTempDir dir;
    testsupport::WriteFile("run.txt",
                           "# a short run\n"
                           "keys=RETURN char=a\n"
                           "x2 keys=LEFT mouse=4,-2,1\n"
                           "-\n"
                           "joy=0,65535,0,1 char=#233\n");
    std::string error;
    auto devices = platform::CreateScriptedInput(dir.Path() + "/run.txt", &error);
    ASSERT_TRUE(devices) << error;
    CDirectInput input;
    input.Init(std::move(devices));
    input.SetMode(3);
    g_fEscalaX = g_fEscalaY = 1.0f;
    // GetLastKeyChar takes no input as an argument, so the global is set for the checks on typed
    // characters. It points at a local and has to be cleared before the test returns.
    g_pInput = &input;
    EXPECT_EQ(input.m_bJoystick, 1);

    struct Tick {
        int actions, mouseDX, buttons, joyButton0, typed;
    };
    // Line two lasts two ticks and adds up its devices: left from the key, right and up from the
    // mouse's 4,-2, and 0x90 from its button. The joystick line reads x 0 as left, y 65535 as down
    // and its last number as button 0.
    const Tick expected[] = {
        {ACCION_ENTER, 0, 0, 0, 'a'},
        {ACCION_IZQUIERDA | ACCION_DERECHA | ACCION_ARRIBA | 0x90, 4, 1, 0, -1},
        {ACCION_IZQUIERDA | ACCION_DERECHA | ACCION_ARRIBA | 0x90, 4, 1, 0, -1},
        {0, 0, 0, 0, -1},
        {ACCION_IZQUIERDA | ACCION_ABAJO | 0x90, 0, 0, 1, 233},
        {0, 0, 0, 0, -1},  // past the end: idle
        {0, 0, 0, 0, -1},
    };
    for (const Tick& t : expected) {
        input.Update();
        size_t i = &t - expected;
        EXPECT_EQ(input.m_iAcciones, t.actions) << "tick " << i;
        EXPECT_EQ(input.m_iMouseDX, t.mouseDX) << "tick " << i;
        EXPECT_EQ(input.m_iMouseButtons, t.buttons) << "tick " << i;
        EXPECT_EQ(input.m_bJoyBoton0, t.joyButton0) << "tick " << i;
        EXPECT_EQ(GetLastKeyChar(), t.typed) << "tick " << i;
    }
    g_pInput = nullptr;
}

// wait= idles until a logged line holds its text (or one of its texts); a line logged before the
// script reaches the wait counts, one line meets one wait, and a wait that
// never comes ends at its time limit.
TEST(InputScript, WaitIdlesUntilTheLogHoldsItsText) {
    platform::InputScript script;
    std::string error;
    ASSERT_TRUE(platform::ParseInputScript("keys=A\nwait=race: gun|photo finish\nkeys=B\nwait=never\nkeys=C\n", &script, &error))
        << error;
    // The text of a wait runs to the end of its line, spaces included, and keeps its |
    // alternatives unsplit here.
    ASSERT_EQ(script.waits, (std::vector<std::string>{"race: gun|photo finish", "never"}));
    platform::InputScriptPlayer player(script);
    // Gives the first key of the next tick, or 0 for an idle one; Advance has to come first, as
    // Current only shows the tick already reached.
    auto keys = [&] {
        player.Advance();
        return player.Current().keys.empty() ? 0 : player.Current().keys[0];
    };
    const int a = platform::KeyCodeFromName("A"), b = platform::KeyCodeFromName("B"),
              c = platform::KeyCodeFromName("C");
    EXPECT_EQ(keys(), a);
    EXPECT_EQ(keys(), 0);
    player.NoteLogLine("race: false start");
    EXPECT_EQ(keys(), 0);
    // Both lines fit the same wait. The first ends it, and the very next tick plays B without
    // another idle tick.
    player.NoteLogLine("race: photo finish");
    player.NoteLogLine("race: gun after 13 drawn frames");
    EXPECT_EQ(keys(), b);
    // With a limit of -1 any elapsed time is too long: the discarded call is spent on the wait,
    // the one after it plays C.
    player.SetWaitLimitMs(-1);
    keys();
    EXPECT_EQ(keys(), c) << "a wait past its limit lets the script go on";

    platform::InputScript bad;
    EXPECT_FALSE(platform::ParseInputScript("wait=\n", &bad, &error));
    EXPECT_EQ(error, "line 1: empty wait");
    EXPECT_FALSE(platform::ParseInputScript("keys=NOKEY wait=x\n", &bad, &error));
}

// The empty tick between presses lets the key come up, so the game sees a new press each time. The
// line logged after tick 3 ends the wait, so tick 4 plays B and tick 5 is past the end.
TEST(InputScript, AWaitPressesItsKeysEveryOtherTick) {
    platform::InputScript script;
    std::string error;
    ASSERT_TRUE(platform::ParseInputScript("keys=ESCAPE wait=screen: Init_Atletas\nkeys=B\n", &script, &error))
        << error;
    platform::InputScriptPlayer player(script);
    std::vector<int> seen;
    for (int tick = 0; tick < 6; ++tick) {
        player.Advance();
        seen.push_back(player.Current().keys.empty() ? 0 : player.Current().keys[0]);
        if (tick == 3) player.NoteLogLine("screen: Init_Atletas");
    }
    const int esc = platform::KeyCodeFromName("ESCAPE"), b = platform::KeyCodeFromName("B");
    EXPECT_EQ(seen, (std::vector<int>{esc, 0, esc, 0, b, 0}));
}

// Each keys= token is one chord: C and V go down together, then B, then C and V again, with an
// empty tick after each. The logged line is longer than the wait's text; holding it is enough.
TEST(InputScript, AWaitsKeysTokensTakeTurns) {
    platform::InputScript script;
    std::string error;
    ASSERT_TRUE(platform::ParseInputScript("keys=C,V keys=B wait=SplitRun: back\nkeys=A\n", &script, &error)) << error;
    platform::InputScriptPlayer player(script);
    std::vector<std::vector<uint8_t>> seen;
    for (int tick = 0; tick < 8; ++tick) {
        player.Advance();
        seen.push_back(player.Current().keys);
        if (tick == 5) player.NoteLogLine("SplitRun: back from event 0");
    }
    const uint8_t c = platform::KeyCodeFromName("C"), v = platform::KeyCodeFromName("V"),
                  b = platform::KeyCodeFromName("B"), a = platform::KeyCodeFromName("A");
    EXPECT_EQ(seen, (std::vector<std::vector<uint8_t>>{{c, v}, {}, {b}, {}, {c, v}, {}, {a}, {}}));
    platform::InputScript bad;
    // Every token is checked, not just the first.
    EXPECT_FALSE(platform::ParseInputScript("keys=C keys=NOKEY wait=x\n", &bad, &error));
    EXPECT_EQ(error, "line 1: unknown key NOKEY");
}

TEST(InputScript, MissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(platform::CreateScriptedInput("/nonexistent/run.txt", &error));
    EXPECT_EQ(error, "cannot read /nonexistent/run.txt");
}

}  // namespace
