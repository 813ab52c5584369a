#pragma once
// Small fixtures of the field-event tests: the input devices' state by
// tick, a timing gauge at a chosen angle, competitors' marks and language
// texts.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/framework/input/DirectInput.h"
#include "tests/support/TestSupport.h"

namespace fieldtest {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The next tick with these keys down (the previous tick's kept as before).
    void Tick(std::initializer_list<int> down);
    void Tick(const std::vector<int>& down);

    CDirectInput input;
    testsupport::ScopedTempDir dir;
};

// g_pRadar: a gauge with its needle at the angle (no models); FreeNeedle
// deletes it.
void NeedleAt(float angle);
void FreeNeedle();
// Competitor i's three attempt marks; g_iNumJugadores := their count and
// g_pJugadores[i] := country i's thrower.
void SetMarks(const std::vector<std::vector<float>>& marks);
struct Text {
    const char* section;
    const char* key;
    const char* value;
};
// g_pIniIdioma with these texts (none: no language file).
void LanguageTexts(const std::vector<Text>& texts);

}  // namespace fieldtest
