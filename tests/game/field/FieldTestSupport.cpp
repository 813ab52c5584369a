/*
 * Puts the input and field-event globals in a known state around each test and builds the few
 * objects the tests ask for. SetUp points g_pInput at the fixture's own device, and Tick then
 * writes the key arrays directly, so no device is read. The needle and the language file live in
 * globals, and TearDown frees both.
 */
#include "tests/game/field/FieldTestSupport.h"

#include "engine/scene/Q7RenderList.h"
#include "game/events/field/FieldGlobals.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/services/gauges/Radar.h"
#include "tools/fixtures/IniWriter.h"

namespace fieldtest {

void InputTest::SetUp() {
    g_pInput = &input;
    std::memset(g_abTeclas, 0, sizeof g_abTeclas);
    std::memset(g_abTeclasAnt, 0, sizeof g_abTeclasAnt);
    g_iTurnoSplit = 0;
    g_bSplit = g_bRed = g_bUseCpu = 0;
    g_iJugadorActual = 0;
}

void InputTest::TearDown() {
    g_pInput = nullptr;
    FreeNeedle();
    LanguageTexts({});
    g_RenderList2D.RemoveAndDeleteAllObjects();
    g_RenderList2D.FreeImages();
    g_RenderList3D.RemoveAndDeleteAllObjects();
    g_iTurnoSplit = 0;
    g_iControl = 1;
    g_bControl = 0;
}

void InputTest::Tick(std::initializer_list<int> down) { Tick(std::vector<int>(down)); }

void InputTest::Tick(const std::vector<int>& down) {
    // The copy comes before the clear: a key listed in two successive ticks is then 0x80 in both
    // arrays, a newly pressed one only in g_abTeclas.
    std::memcpy(g_abTeclasAnt, g_abTeclas, sizeof g_abTeclas);
    std::memset(g_abTeclas, 0, sizeof g_abTeclas);
    for (int k : down) g_abTeclas[k] = 0x80;
}

void NeedleAt(float angle) {
    if (!g_pRadar) g_pRadar = new CRadar();
    g_pRadar->SetAngle(angle);
}

void FreeNeedle() {
    delete g_pRadar;
    g_pRadar = nullptr;
}

void SetMarks(const std::vector<std::vector<float>>& marks) {
    g_iNumJugadores = static_cast<int>(marks.size());
    for (int i = 0; i < 8; ++i) {
        CountryRecord& c = MiVPartida.e[i];
        // Marks not given are zero: {{80.5f}} gives country 0 the marks 80.5, 0, 0, and countries
        // 1 to 7 zeros and a null player.
        for (int n = 0; n < 3; ++n)
            c.fIntento[n] = i < g_iNumJugadores && n < static_cast<int>(marks[i].size()) ? marks[i][n] : 0.0f;
        g_pJugadores[i] = i < g_iNumJugadores ? &c.p[5] : nullptr;
    }
}

void LanguageTexts(const std::vector<Text>& texts) {
    delete g_pIniIdioma;
    g_pIniIdioma = nullptr;
    if (texts.empty()) return;
    fixtures::IniWriter ini;
    for (const Text& t : texts) ini.Section(t.section).Key(t.key, std::string(t.value));
    ini.Save("spanish.ini");
    g_pIniIdioma = new CFileIni;
    g_pIniIdioma->Load("spanish.ini");
}

}  // namespace fieldtest
