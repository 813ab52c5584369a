/*
 * Turns a frame count into a rate, the rate into one row of settings, and that row into the engine
 * configuration and the text of "setup.ini". The row splits in two: resolution, antialiasing,
 * local viewer and anisotropy go to the configuration, while shadows, detail, background people
 * and furniture go only to the ini text. Bench_WriteSettingsFiles passes no configuration to
 * SaveConfig, so Bench_ApplyGameSettings must have filled the global one before it runs.
 */
#include "quillon/BenchSettings.h"

#include <cstdio>
#include <cstring>

#include "engine/app/Q7Config.h"
#include "platform/files.h"

namespace {

// The rows of the rule from the lowest bound up; a rate takes the last row
// whose bound it reaches.
struct Row {
    int fromFps;
    BenchSettings s;
};

// The values follow the member order of BenchSettings: width, height, shadows, detail, background
// people, furniture, local viewer, antialiasing, anisotropic. The bounds must stay ascending,
// because the last row that matches wins.
const Row kRows[] = {
    {0, {640, 480, 0, 0, 0, 0, 0, 0, 0}},
    {40, {640, 480, 1, 0, 0, 0, 0, 0, 0}},
    {50, {640, 480, 1, 1, 1, 0, 1, 0, 0}},
    {60, {640, 480, 1, 2, 1, 1, 1, 0, 0}},
    {70, {800, 600, 1, 2, 1, 1, 1, 0, 0}},
    {80, {1024, 768, 1, 2, 1, 1, 1, 0, 0}},
    {90, {1024, 768, 1, 2, 1, 1, 1, 0, 1}},
    {120, {1024, 768, 1, 2, 1, 1, 1, 2, 1}},
    {180, {1024, 768, 1, 2, 1, 1, 1, 4, 1}},
    {300, {1024, 768, 1, 2, 1, 1, 1, 8, 1}},
};

}  // namespace

// A rate of 85 passes the bounds 0 to 80 and fails at 90, so it gets 1024x768 without anisotropy.
// A negative rate matches no row and keeps the first.
BenchSettings Bench_SettingsForFps(int fps) {
    BenchSettings chosen = kRows[0].s;
    for (const Row& row : kRows)
        if (fps >= row.fromFps) chosen = row.s;
    return chosen;
}

// The factor is one over the five seconds counted. Truncation matters at a bound: 299 frames give
// 59.8, hence 59 and the row from 50, while 300 give 60.
int Bench_FpsOfFrames(uint32_t frames) { return static_cast<int>(static_cast<double>(frames) * 0.2); }

void Bench_ApplyGameSettings(const BenchSettings& s, CQ7Config* c, int32_t* shaderDetail) {
    c->FullScreen = 1;
    c->ScrWd = s.screenWidth;
    c->ScrHg = s.screenHeight;
    c->ScrBPP = 32;
    c->WaitVBlank = 1;
    c->Antialising = s.antialiasing;
    c->UseHWLights = 3;
    c->LocalViewer = s.localViewer;
    *shaderDetail = 3;
    c->FXPostPerturb = 0;
    c->AltLighting = 0;
    c->UseShadowMapping = 0;
    c->ShadowMapSize = 2048;
    c->UseOcclFlares = 1;
    // A default that the caller may clear afterwards for renderers named by
    // Bench_RendererDisablesVBO.
    c->UseARBVBO = 1;
    c->UseCubeMapping = 1;
    c->TrilinearFilter = 1;
    c->UseTxtrCompression = 1;
    c->AnisotropicFilter = s.anisotropic;
    c->MaxAnisotropic = 8.0f;
    c->UseSGISGenerateMipmap = 1;
    c->UseDBGMipmaps = 0;
}

bool Bench_RendererDisablesVBO(const char* renderer) {
    const char* name = renderer ? renderer : "";
    // Both parts must match: a model number without the brand, or the brand with another number,
    // leaves buffer objects on.
    if (!std::strstr(name, "RADEON") && !std::strstr(name, "Radeon")) return false;
    for (const char* model : {"7500", "7200", "7000", "8500"})
        if (std::strstr(name, model)) return true;
    return false;
}

std::string Bench_SetupIniText(const BenchSettings& s) {
    // LOD runs against DETALLE: detail 2 writes LOD=0 and detail 0 writes LOD=2.
    const struct {
        const char* key;
        int value;
    } options[] = {{"DETALLE", s.detail},  {"MUSICA", 1},     {"SONIDO", 1},
                   {"LOD", 2 - s.detail},  {"SOMBRAS", s.shadows}, {"SESTADIO", 1},
                   {"FIGURANTES", s.backgroundPeople}, {"MOBILIARION", s.furniture},
                   {"VOLUMEN", 100},       {"VMUSICA", 100},  {"CONEXION", 1},
                   {"CONTROL", 1},         {"CORTINAS", 1},   {"VISIONADO", 0},
                   {"SILENCIO", 0}};
    const struct {
        const char* key;
        double value;
    } levels[] = {{"SHADLVL", 750.0}, {"LEVEL1", 750.0}, {"LEVEL2", 1500.0}, {"LEVEL3", 3000.0}};
    // Players' keys as DirectInput codes: D, G, C, B, V; Left, Right, keypad 4, 6, 5.
    const int keys[10] = {32, 34, 46, 48, 47, 203, 205, 75, 77, 76};
    std::string text = "[GLOBAL]\r\n";
    char line[64];
    for (const auto& o : options) {
        std::snprintf(line, sizeof line, "%s=%d\r\n", o.key, o.value);
        text += line;
    }
    for (const auto& l : levels) {
        std::snprintf(line, sizeof line, "%s=%f\r\n", l.key, l.value);
        text += line;
    }
    for (int i = 0; i < 10; ++i) {
        // The first five keys belong to PONE and the rest to PTWO, each numbered from 0; i = 7
        // writes "PTWO2=75".
        std::snprintf(line, sizeof line, "%s%d=%d\r\n", i < 5 ? "PONE" : "PTWO", i % 5, keys[i]);
        text += line;
    }
    return text;
}

bool Bench_WriteSettingsFiles(const BenchSettings& s) {
    SaveConfig();
    const std::string ini = Bench_SetupIniText(s);
    // Written last, since main takes a readable "setup.ini" as the sign that no measurement is
    // needed.
    return platform::ReplaceFile("setup.ini", ini.data(), ini.size());
}
