/*
 * Adapts the game's configuration to the benchmark: it derives the key table, sets defaults,
 * corrects settings after reading and produces the text of the settings file. The values live in
 * g_Config and a few separate globals, which the keys point to. Command-style overrides go through
 * the same key table and the same correction after reading, while Bench_ForceConfiguration writes
 * the values directly.
 */
#include "quillon/BenchConfig.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "quillon/BenchGlobals.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"

namespace {

using Rule = Q7ConfigRule;

// The game's keys with the benchmark's differences; built once.
std::vector<Q7ConfigKey> BuildKeys() {
    size_t count = 0;
    const Q7ConfigKey* game = Q7Config_GameKeys(&count);
    std::vector<Q7ConfigKey> keys;
    for (size_t i = 0; i < count; ++i) {
        // Works on a copy, so the raised limit below leaves the game's own table as it is.
        Q7ConfigKey k = game[i];
        if (std::strcmp(k.key, "USETXTRRECTANGLE") == 0 || std::strcmp(k.key, "SNDDEVICE") == 0) continue;
        if (std::strcmp(k.key, "SCRWD") == 0 || std::strcmp(k.key, "SCRHG") == 0) k.high = 4096;
        keys.push_back(k);
        // The benchmark's keys are placed right after a game key. If the game's table lost
        // LOCALVIEWER or USEARBVBO, the keys tied to it would be missing here as well.
        if (std::strcmp(k.key, "LOCALVIEWER") == 0) {
            keys.push_back({"SHADERDETAIL", Rule::Range, &g_iShaderDetail, 0, 3, 3});
            keys.push_back({"FXPOSTPERTURB", Rule::Flag, &g_Config.FXPostPerturb, 0, 0, 0});
            keys.push_back({"ALTLIGHTING", Rule::Flag, &g_Config.AltLighting, 0, 0, 0});
        }
        if (std::strcmp(k.key, "USEARBVBO") == 0) {
            // These two can be read but are not among the lines Bench_ConfigText writes.
            keys.push_back({"USEDEPTHBOUNDTEST", Rule::Flag, &g_bUseDepthBoundTest, 0, 0, 0});
            keys.push_back({"USESCISSORINLIGHTS", Rule::Flag, &g_bUseScissorInLights, 0, 0, 0});
        }
    }
    return keys;
}

const std::vector<Q7ConfigKey>& Keys() {
    // Built on first use and then kept until the program ends, so the pointer from
    // Bench_ConfigKeys stays valid.
    static const std::vector<Q7ConfigKey> keys = BuildKeys();
    return keys;
}

// One written line: a label and its value, or a label alone.
void Add(std::string* text, const char* label, const int* value = nullptr) {
    // snprintf cuts a longer line, and the cut would take the line end with it, so a label with
    // its number must stay below 96 characters.
    char line[96];
    if (value)
        std::snprintf(line, sizeof line, "%s%d\r\n", label, *value);
    else
        std::snprintf(line, sizeof line, "%s\r\n", label);
    *text += line;
}

}  // namespace

const Q7ConfigKey* Bench_ConfigKeys(size_t* count) {
    // The count may be left out by passing null.
    if (count) *count = Keys().size();
    return Keys().data();
}

void Bench_ConfigDefaults() { g_iShaderDetail = 3; }

void Bench_ConfigAfterRead() {
    // Post perturbation is forced off at shader detail 0, whatever the settings asked for. Run
    // this after all values are read, since the two keys may come in either order.
    if (g_iShaderDetail == 0) g_Config.FXPostPerturb = 0;
}

std::string Bench_ConfigText() {
    const CQ7Config& c = g_Config;
    const char* const kStars = "***********************************************";
    const char* const kRule = "************";
    struct Line {
        const char* label;
        int value;
    };
    // The tables copy the current values, so the text shows the settings at the moment of the
    // call. The order of the entries is the order of the lines.
    const Line display[] = {{"FullScreen: ", c.FullScreen}, {"ScrWd: ", c.ScrWd},
                            {"ScrHg: ", c.ScrHg},           {"ScrBPP: ", c.ScrBPP},
                            {"Antialising: ", c.Antialising}, {"WaitVBlank: ", c.WaitVBlank}};
    const Line lighting[] = {{"UseHWLights:      ", c.UseHWLights},  {"LocalViewer:      ", c.LocalViewer},
                             {"ShaderDetail:     ", g_iShaderDetail}, {"FXPostPerturb:    ", c.FXPostPerturb},
                             {"AltLighting:      ", c.AltLighting},  {"UseOcclFlares:    ", c.UseOcclFlares},
                             {"UseARBVBO:        ", c.UseARBVBO}};
    const Line textures[] = {{"UseCubeMapping:   ", c.UseCubeMapping},
                             {"TrilinearFilter:  ", c.TrilinearFilter},
                             {"AnisotropicFilter: ", c.AnisotropicFilter},
                             {"MaxAnisotropic: ", static_cast<int>(c.MaxAnisotropic)},
                             {"UseTxtrCompression: ", c.UseTxtrCompression},
                             {"UseSGISGenerateMipmap: ", c.UseSGISGenerateMipmap},
                             {"UseDBGMipmaps:    ", c.UseDBGMipmaps}};
    std::string text;
    for (const char* banner : {kStars, "** Config file", "** Written by Quillon", kStars,
                               "** This game uses OpenGL for rendering"})
        Add(&text, banner);
    for (const Line& l : display) Add(&text, l.label, &l.value);
    Add(&text, kRule);
    for (const Line& l : lighting) Add(&text, l.label, &l.value);
    Add(&text, kRule);
    for (const Line& l : textures) Add(&text, l.label, &l.value);
    Add(&text, kRule);
    Add(&text, "END");
    return text;
}

// Sets one fixed group of settings without the key table or its limits. Settings not named here,
// such as AltLighting and UseCubeMapping, keep the values they had.
void Bench_ForceConfiguration() {
    CQ7Config& c = g_Config;
    c.ScrWd = 1024;
    c.ScrHg = 768;
    c.ScrBPP = 32;
    c.FullScreen = 1;
    c.Antialising = 0;
    c.WaitVBlank = 0;
    c.UseARBPixelFormat = 1;
    c.UseARBVBO = 1;
    c.UseTxtrCompression = 1;
    c.TrilinearFilter = 1;
    c.AnisotropicFilter = 0;
    c.UseSGISGenerateMipmap = 1;
    c.UseDBGMipmaps = 0;
    c.LocalViewer = 1;
    c.ModelLODLevel = 3;
    c.UseLODDistance = 1;
    c.FXPostPerturb = 0;
    c.UseOcclFlares = 0;
    c.UseHWLights = 3;
    g_iShaderDetail = 1;
}

// Takes items such as "ScrWd=800,ScrHg=600" and works in two passes: the first checks each item,
// the second applies them. A bad item anywhere returns false before a single setting has changed.
// A null list is accepted and changes nothing.
bool Bench_ApplyConfigOverrides(const char* list) {
    if (!list) return true;
    std::vector<std::string> lines;
    for (const char* item = list; *item;) {
        const char* end = std::strchr(item, ',');
        std::string line(item, end ? static_cast<size_t>(end - item) : std::strlen(item));
        const size_t equals = line.find('=');
        // An empty item between two commas ends here too, while a comma at the very end is
        // accepted because the loop stops at the end of the list.
        if (equals == std::string::npos) return false;
        // Turns "ScrWd=800" into "ScrWd 800", the line handed to Q7Config_ReadLine. Only the first
        // equals sign is replaced.
        line[equals] = ' ';
        bool known = false;
        for (const Q7ConfigKey& k : Keys())
            known = known || strncasecmp(line.c_str(), k.key, std::strlen(k.key)) == 0;
        if (!known) return false;
        lines.push_back(line);
        item = end ? end + 1 : item + std::strlen(item);
    }
    // Applied in list order, so a later item for the same key is read last.
    for (const std::string& line : lines) Q7Config_ReadLine(line.c_str());
    // The overrides may have set the shader detail to 0, so the dependent setting is corrected
    // again.
    Bench_ConfigAfterRead();
    return true;
}
