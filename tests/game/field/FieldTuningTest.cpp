// The field events' tuning reader over a small event archive and country file.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldGlobals.h"
#include "game/framework/VelmGlobals.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/IniWriter.h"
#include "tools/fixtures/PackWriter.h"

namespace {

// Lines gathered by the sink; Load clears them just before the reader runs, so Logged speaks only
// of the latest load.
std::vector<std::string> g_lines;
void Sink(const char* line) { g_lines.push_back(line); }

using Keys = std::map<std::string, std::string>;

// A complete [BASE] section that loads. Tests copy it and change one key, so a refusal can come
// from that key alone. The two maxima differ (255 and 208) so that reading the wrong sex's key
// shows.
const Keys kBase = {{"ANG_INIT", "0.175"},        {"ANG_VELOCIDAD", "0.05"},   {"VEL_VELOCIMETRO", "0.15"},
                    {"MAX_FUERZA_TIOS", "255"},   {"MAX_FUERZA_TIAS", "208"}, {"CPU_ANGULO", "3"},
                    {"CPU_MAXDIS", "100"},        {"LEN_JUMP", "0"},          {"USE_TECLADO", "1"},
                    {"REPLAY", "1"}};

// Each test starts as free play with a man from ESP, and Load may be called repeatedly with other
// keys or globals. The country files are fixed in SetUp; a test chooses between them through the
// athlete's initials.
class FieldTuning : public ::testing::Test {
protected:
    void SetUp() override {
        Q7_SetLogSink(Sink);
        g_lines.clear();
        fixtures::IniWriter country;
        country.Section("JAVALINA")
            .Key("INC_TECLA_OK", 9.0)
            .Key("INC_PULSA_VERDE", 7.0)
            .Key("DEC_PULSA_ROJO", 3.0)
            .Key("DEC_TEMPORAL", 0.5);
        fixtures::PackWriter data;
        data.AddText("ESP.INI", country.Text());
        fixtures::IniWriter bad;
        // One good value stands among the bad ones, which shows that each key is judged by itself.
        bad.Section("JAVALINA").Key("INC_TECLA_OK", -9.0).Key("INC_PULSA_VERDE", std::string("nan"));
        bad.Key("DEC_PULSA_ROJO", 3.0).Key("DEC_TEMPORAL", -1.0);
        data.AddText("USA.INI", bad.Text());
        ASSERT_TRUE(data.Save("data.dat"));
        g_pDataDat = new CQ7Pack("data.dat");
        athlete = AthleteRecord{};
        std::snprintf(athlete.szIniciales, sizeof athlete.szIniciales, "ESP");
        g_pJugadores[0] = &athlete;
        g_iSexo = 0;
        g_iModoJuego = 2;
        g_iControl = 1;
        g_bSplit = 0;
        g_iTurnoSplit = 0;
        // The value 1 appears in neither country file, so a test can tell a value put back from
        // one that was read. It is set before FieldEvent_Begin, and the tests expect it again
        // after a refusal or a restore.
        g_fIncTeclaOk = g_fIncPulsaVerde = g_fDecPulsaRojo = g_fDecTemporal = 1.0f;
        ASSERT_TRUE(FieldEvent_Begin(10));
    }
    void TearDown() override {
        Q7_SetLogSink(nullptr);
        delete g_pDataDat;
        g_pDataDat = nullptr;
        g_pJugadores[0] = nullptr;
        g_iModoJuego = 0;
        // Form 100 leaves the tuning unscaled, so the career test's form 0 does not carry over
        // into later tests.
        g_fCarreraLanzamiento = 100.0f;
        g_bSplit = g_iTurnoSplit = 0;
    }
    // "jabalina.dat" with these [BASE] keys; then the reader's result.
    bool Load(const Keys& keys) {
        // The archive is written anew on each call, so a key left out of `keys` is really absent
        // and not left from an earlier load.
        fixtures::IniWriter ini;
        ini.Section("BASE");
        for (const auto& k : keys) ini.Key(k.first, k.second);
        fixtures::PackWriter pack;
        pack.AddText("BASICOS.INI", ini.Text());
        pack.Save("jabalina.dat");
        CQ7Pack archive("jabalina.dat");
        g_lines.clear();
        return FieldEvent_LoadIni(&archive);
    }
    bool Logged(const std::string& text) const {
        for (const std::string& l : g_lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    testsupport::ScopedTempDir dir;
    AthleteRecord athlete{};
};

TEST_F(FieldTuning, EachSexReadsItsOwnMaximumAndTheCountryTuning) {
    ASSERT_TRUE(Load(kBase));
    EXPECT_FLOAT_EQ(g_fMaxFuerza, 255.0f);
    EXPECT_FLOAT_EQ(g_fMaxFuerzaCpu, 255.0f);
    EXPECT_FLOAT_EQ(g_fAngInit, 0.175f);
    EXPECT_FLOAT_EQ(g_fIncTeclaOk, 9.0f);
    EXPECT_FLOAT_EQ(g_fDecTemporal, 0.5f);
    EXPECT_EQ(g_bControl, 1);
    // Only the sex changes between the two loads, so the move from 255 to 208 comes from the
    // choice of key.
    g_iSexo = 1;
    ASSERT_TRUE(Load(kBase));
    EXPECT_FLOAT_EQ(g_fMaxFuerza, 208.0f);
}

TEST_F(FieldTuning, AMissingOrOutOfRangeKeyRefusesTheEventByName) {
    struct Row {
        const char* key;
        const char* value;  // null: the key is missing
    } rows[] = {
        {"ANG_INIT", nullptr},         {"ANG_INIT", "-0.1"},          {"ANG_INIT", "1.1781125"},
        {"ANG_VELOCIDAD", nullptr},    {"ANG_VELOCIDAD", "0"},        {"ANG_VELOCIDAD", "-0.05"},
        {"VEL_VELOCIMETRO", nullptr},  {"VEL_VELOCIMETRO", "0"},      {"MAX_FUERZA_TIOS", nullptr},
        {"MAX_FUERZA_TIOS", "-1"},     {"MAX_FUERZA_TIOS", "0"},      {"MAX_FUERZA_TIOS", "1000.5"},
        {"MAX_FUERZA_TIOS", "nan"},
    };
    // Each row starts from a fresh copy of kBase. The log must name the key, which shows that the
    // load failed for the intended reason and not for another.
    for (const Row& r : rows) {
        Keys keys = kBase;
        if (r.value)
            keys[r.key] = r.value;
        else
            keys.erase(r.key);
        EXPECT_FALSE(Load(keys)) << r.key << " " << (r.value ? r.value : "missing");
        EXPECT_TRUE(Logged(std::string("#! InitJabalina: ") + r.key)) << r.key;
        EXPECT_FLOAT_EQ(g_fIncTeclaOk, 1.0f) << "the country tuning is put back";
    }
    Keys women = kBase;
    women.erase("MAX_FUERZA_TIOS");
    g_iSexo = 1;
    EXPECT_TRUE(Load(women)) << "only the sex's own key counts";
    // The upper limit is inclusive: 1000 loads, while 1000.5 was refused above. The women's key is
    // the one changed because g_iSexo is still 1 here.
    Keys top = kBase;
    top["MAX_FUERZA_TIAS"] = "1000";
    EXPECT_TRUE(Load(top));
}

TEST_F(FieldTuning, CountryValuesBelowZeroOrNotFiniteAreZero) {
    std::snprintf(athlete.szIniciales, sizeof athlete.szIniciales, "USA");
    // Unlike a bad [BASE] key, a bad country value does not refuse the event: the load succeeds,
    // the value becomes zero and its key is logged.
    ASSERT_TRUE(Load(kBase));
    EXPECT_FLOAT_EQ(g_fIncTeclaOk, 0.0f);
    EXPECT_FLOAT_EQ(g_fIncPulsaVerde, 0.0f);
    EXPECT_FLOAT_EQ(g_fDecPulsaRojo, 3.0f);
    EXPECT_FLOAT_EQ(g_fDecTemporal, 0.0f);
    EXPECT_TRUE(Logged("DEC_TEMPORAL"));
}

TEST_F(FieldTuning, CareerFormScalesPowerAndCountryValuesWithoutCompounding) {
    g_iModoJuego = 1;
    g_fCarreraLanzamiento = 100.0f;
    ASSERT_TRUE(Load(kBase));
    EXPECT_FLOAT_EQ(g_fMaxFuerza, 255.0f) << "form 100 plays as free play";
    EXPECT_FLOAT_EQ(g_fIncTeclaOk, 9.0f);
    FieldEvent_RestoreTuning();
    // Form 0 halves the values: 255 gives 127.5, 9 gives 4.5 and 0.5 gives 0.25. The processor's
    // maximum is scaled the same way.
    g_fCarreraLanzamiento = 0.0f;
    ASSERT_TRUE(Load(kBase));
    EXPECT_FLOAT_EQ(g_fMaxFuerza, 127.5f);
    EXPECT_FLOAT_EQ(g_fMaxFuerzaCpu, 127.5f);
    EXPECT_FLOAT_EQ(g_fIncTeclaOk, 4.5f);
    EXPECT_FLOAT_EQ(g_fDecTemporal, 0.25f);
    FieldEvent_RestoreTuning();
    EXPECT_FLOAT_EQ(g_fIncTeclaOk, 1.0f);
    // A country without a tuning file keeps the values it had, event after event.
    std::snprintf(athlete.szIniciales, sizeof athlete.szIniciales, "POR");
    // With no POR.INI in the archive, each load scales the starting 1 to 0.5 and the restore
    // brings back 1. If scaled values were kept, the second pass would give 0.25.
    for (int event = 0; event < 3; ++event) {
        ASSERT_TRUE(Load(kBase));
        EXPECT_FLOAT_EQ(g_fIncTeclaOk, 0.5f);
        FieldEvent_RestoreTuning();
        EXPECT_FLOAT_EQ(g_fIncTeclaOk, 1.0f);
    }
}

TEST_F(FieldTuning, PlayerTwosTurnSwitchesTheOptionButNotTheModeChosen) {
    // The option starts at 0 and it is the second player's turn in a split game. After the load
    // g_bControl holds the 0 chosen, while g_iControl has turned to 1.
    g_iControl = 0;
    g_bSplit = 1;
    g_iTurnoSplit = 1;
    ASSERT_TRUE(Load(kBase));
    EXPECT_EQ(g_bControl, 0);
    EXPECT_EQ(g_iControl, 1);
    // The turn is still 1 from the split game, so this load has to reset it.
    g_bSplit = 0;
    ASSERT_TRUE(Load(kBase));
    EXPECT_EQ(g_iTurnoSplit, 0) << "outside split games the turn is player one's";
}

}  // namespace
