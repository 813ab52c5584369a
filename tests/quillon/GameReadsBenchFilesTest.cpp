// The game reads the option file the benchmark writes as it stands.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "quillon/BenchSettings.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/SetupIni.h"
#include "tests/support/TestSupport.h"

namespace {

// KEY=value lines of the file, values as text.
std::map<std::string, std::string> Keys(const std::string& text) {
    std::map<std::string, std::string> keys;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Lines without an equals sign, such as the section line, are left out.
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        // getline removes only the line feed, so the carriage return of a CRLF line would stay on
        // the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

// Goes through the game's own key tables, which pair each name with the address of its variable,
// and compares that variable with the text in the file.
TEST(GameReadsBenchFiles, EveryOptionTheBenchmarkWritesIsReadAsWritten) {
    for (int fps : {35, 55, 200}) {
        // A new directory for each rate, so a file from the round before cannot be read by
        // mistake.
        testsupport::ScopedTempDir dir;
        const std::string text = Bench_SetupIniText(Bench_SettingsForFps(fps));
        ASSERT_TRUE(testsupport::WriteFile("setup.ini", text));
        Read_Configuracion();
        const auto written = Keys(text);
        const SetupIntKey* ints = nullptr;
        const int intCount = SetupIni_IntKeys(&ints);
        int checked = 0;
        for (int i = 0; i < intCount; ++i) {
            const auto it = written.find(ints[i].name);
            // The game may know keys that the benchmark does not write; these are passed over
            // without counting.
            if (it == written.end()) continue;
            EXPECT_EQ(*ints[i].value, std::stoi(it->second)) << ints[i].name << " at " << fps;
            ++checked;
        }
        const SetupFloatKey* floats = nullptr;
        const int floatCount = SetupIni_FloatKeys(&floats);
        for (int i = 0; i < floatCount; ++i) {
            const auto it = written.find(floats[i].name);
            if (it == written.end()) continue;
            EXPECT_FLOAT_EQ(*floats[i].value, std::stof(it->second)) << floats[i].name << " at " << fps;
            ++checked;
        }
        // The players' keys are kept in two arrays outside those tables. A missing PONE or PTWO
        // line makes at() throw, which fails the test.
        for (int i = 0; i < kTeclasJugador; ++i) {
            EXPECT_EQ(g_aiTeclasOne[i], std::stoi(written.at("PONE" + std::to_string(i)))) << i;
            EXPECT_EQ(g_aiTeclasTwo[i], std::stoi(written.at("PTWO" + std::to_string(i)))) << i;
            checked += 2;
        }
        // Catches the opposite case: a written key that the game's tables lack would never be
        // compared, and only the count shows it.
        EXPECT_EQ(checked, 29) << fps;  // every key but the section line
    }
}

}  // namespace
