/*
 * Reads and writes the engine's text settings. LoadConfig fills g_Config with defaults, lets the
 * build change them, then passes the file's lines to Q7Config_ReadLine, which finds the key in a
 * table and has Apply check and store the number. A key that is absent from the file, or has no
 * number after it, therefore keeps its default. Through g_Q7Build the build can put its own key
 * table and its own saved text in place of the game's.
 */
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/app/Q7Build.h"
#include "engine/app/Q7Config.h"
#include "engine/files/Q7FileGuard.h"
#include "engine/app/Q7Globals.h"
#include "engine/files/Q7Str.h"
#include "platform/files.h"

namespace {

using Rule = Q7ConfigRule;
using KeyRule = Q7ConfigKey;

// Keys in the order they are compared, each as a prefix of the line.
const KeyRule kKeys[] = {
    {"USETXTRCOMPRESSION", Rule::Flag, &g_Config.UseTxtrCompression, 0, 0, 0},
    {"USESGISGENERATEMIPMAP", Rule::Flag, &g_Config.UseSGISGenerateMipmap, 0, 0, 0},
    {"USEDBGMIPMAPS", Rule::Flag, &g_Config.UseDBGMipmaps, 0, 0, 0},
    {"USETXTRRECTANGLE", Rule::Flag, &g_Config.UseTxtrRectangle, 0, 0, 0},
    {"FULLSCREEN", Rule::Flag, &g_Config.FullScreen, 0, 0, 0},
    {"SCRWD", Rule::Range, &g_Config.ScrWd, 320, 2048, 640},
    {"SCRHG", Rule::Range, &g_Config.ScrHg, 240, 2048, 480},
    {"ANTIALISING", Rule::NotNegative, &g_Config.Antialising, 0, 0, 0},
    {"SCRBPP", Rule::Bpp, &g_Config.ScrBPP, 0, 0, 0},
    {"WAITVBLANK", Rule::Flag, &g_Config.WaitVBlank, 0, 0, 0},
    {"USEARBPIXELFORMAT", Rule::Flag, &g_Config.UseARBPixelFormat, 0, 0, 0},
    {"USECUBEMAPPING", Rule::Flag, &g_Config.UseCubeMapping, 0, 0, 0},
    {"USEHWLIGHTS", Rule::Range, &g_Config.UseHWLights, 0, 3, 1},
    {"LOCALVIEWER", Rule::Flag, &g_Config.LocalViewer, 0, 0, 0},
    {"MUSICVOLUME", Rule::Volume, &g_Config.MusicVolume, 0, 0, 0},
    {"ANISOTROPICFILTER", Rule::Flag, &g_Config.AnisotropicFilter, 0, 0, 0},
    {"TRILINEARFILTER", Rule::Flag, &g_Config.TrilinearFilter, 0, 0, 0},
    {"MAXANISOTROPIC", Rule::Anisotropy, &g_Config.MaxAnisotropic, 0, 0, 0},
    {"USESHADOWMAPPING", Rule::Flag, &g_Config.UseShadowMapping, 0, 0, 0},
    {"SHADOWMAPSIZE", Rule::ShadowSize, &g_Config.ShadowMapSize, 0, 0, 0},
    {"USEOCCLFLARES", Rule::Flag, &g_Config.UseOcclFlares, 0, 0, 0},
    {"USEARBVBO", Rule::Flag, &g_Config.UseARBVBO, 0, 0, 0},
    {"MODELLODLEVEL", Rule::Range, &g_Config.ModelLODLevel, 0, 3, 0},
    {"USELODDISTANCE", Rule::Flag, &g_Config.UseLODDistance, 0, 0, 0},
    {"SNDDEVICE", Rule::AsRead, &g_Config.SndDevice, 0, 0, 0},
};

// The rule decides both the type behind k.field and what becomes of a bad value: uint8_t for Flag,
// float for Anisotropy and Volume, int32_t for the others. A table row whose rule does not fit its
// field would write the wrong number of bytes or the wrong representation.
void Apply(const KeyRule& k, int value) {
    auto* asInt = static_cast<int32_t*>(k.field);
    auto* asFloat = static_cast<float*>(k.field);
    switch (k.rule) {
    case Rule::Flag: *static_cast<uint8_t*>(k.field) = value > 0 ? 1 : 0; break;
    // A value out of range becomes the fallback, not the nearest bound: 4000 for SCRWD gives 640,
    // not 2048.
    case Rule::Range: *asInt = value >= k.low && value <= k.high ? value : k.fallback; break;
    case Rule::Bpp: *asInt = value == 16 || value == 32 ? value : 32; break;
    case Rule::NotNegative: *asInt = value < 0 ? 0 : value; break;
    case Rule::ShadowSize:
        *asInt = value == 256 || value == 512 || value == 1024 || value == 2048 ? value : 1024;
        break;
    case Rule::Anisotropy: *asFloat = value >= 0 && value <= 32 ? static_cast<float>(value) : 0.0f; break;
    // Percent to a factor: 75 gives 0.75, while 150 is first replaced by 50 and gives 0.5.
    case Rule::Volume: *asFloat = static_cast<float>(value >= 0 && value <= 100 ? value : 50) * 0.01f; break;
    case Rule::AsRead: *asInt = value; break;
    }
}

// The integer at text as "%d" reads it (leading white space, a sign,
// digits), clamped to the int range. False when there are no digits.
bool ParseClampedInt(const char* text, int* value) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    // *value is untouched here, so the caller keeps what it had when the text is a word or a lone
    // sign.
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    long long magnitude = 0;
    // INT_MIN has no positive counterpart in int, so the limit is 2147483648 for a negative number
    // and 2147483647 otherwise.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        // Clamping after each digit keeps the next multiplication by 10 well inside long long
        // however many digits follow: "99999999999" ends as 2147483647.
        if (magnitude > limit) magnitude = limit;
    }
    *value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

FILE* OpenConfig() {
    // This path wins when both files can be opened.
    FILE* f = platform::OpenFile("c:\\system.cfg", "r");
    return f ? f : platform::OpenFile("system.cfg", "r");
}

}  // namespace

const Q7ConfigKey* Q7Config_GameKeys(size_t* count) {
    if (count) *count = sizeof kKeys / sizeof kKeys[0];
    return kKeys;
}

// False only for a line that matches no key and starts with END, which stops LoadConfig; empty and
// unknown lines give true and are passed over. For "ScrWd: 800" the upper-case copy matches SCRWD,
// and the number is read from the position Q7Str_SkipWord leaves in index.
bool Q7Config_ReadLine(const char* raw) {
    if (raw[0] == '*') return true;
    char line[256];
    // Q7Str_ToUpper is given no buffer size, so raw must fit in 256 bytes with its terminator, as
    // the lines from LoadConfig do.
    Q7Str_ToUpper(raw, line);
    int index = 0;
    Q7Str_SkipWord(line, &index);
    size_t count = g_Q7Build.configKeyCount;
    // Without a table from the build, Q7Config_GameKeys overwrites count too, so that table and
    // length belong together.
    const KeyRule* keys = g_Q7Build.configKeys ? g_Q7Build.configKeys : Q7Config_GameKeys(&count);
    for (size_t i = 0; i < count; ++i) {
        const KeyRule& k = keys[i];
        if (std::strncmp(line, k.key, std::strlen(k.key)) != 0) continue;
        int value = 0;
        if (ParseClampedInt(line + index, &value)) Apply(k, value);
        return true;
    }
    return std::strncmp(line, "END", 3) != 0;
}

// The defaults must come before the file, since only keys found there are stored. They stand even
// when false is returned because no file opened; configAfterRead runs only after a file was read.
bool LoadConfig() {
    g_Config.SetDefaults();
    if (g_Q7Build.configDefaults) g_Q7Build.configDefaults();
    CQ7FileGuard guard(OpenConfig());
    if (!guard.open) return false;
    char line[256];
    // A line longer than 255 characters arrives in pieces, and each piece is treated as a line of
    // its own.
    while (std::fgets(line, sizeof line, guard.file) && Q7Config_ReadLine(line)) {
    }
    if (g_Q7Build.configAfterRead) g_Q7Build.configAfterRead();
    return true;
}

std::string Q7Config_GameText(const CQ7Config& c) {
    char text[2048];
    const int length = std::snprintf(
        text, sizeof text,
        "***********************************************\n"
        "** Config file\n"
        "** Velmora engine settings\n"
        "***********************************************\n"
        "** This game uses OpenGL for rendering\n"
        "FullScreen: %d\nScrWd: %d\nScrHg: %d\nScrBPP: %d\nAntialising: %d\nWaitVBlank: %d\n"
        "************\n"
        "UseHWLights:      %d\nLocalViewer:      %d\nAltLighting:      %d\n"
        "UseOcclFlares:    %d\nUseARBVBO:        %d\n"
        "************\n"
        "UseCubeMapping:   %d\nTrilinearFilter:  %d\nAnisotropicFilter: %d\n"
        "MaxAnisotropic: %d\nUseTxtrCompression: %d\nUseSGISGenerateMipmap: %d\n"
        "UseDBGMipmaps:    %d\nUseTxtrRectangle: %d\n"
        "************\n"
        "SndDevice: %d\n"
        "************\n"
        "END\n",
        c.FullScreen, c.ScrWd, c.ScrHg, c.ScrBPP, c.Antialising, c.WaitVBlank, c.UseHWLights,
        c.LocalViewer, c.AltLighting, c.UseOcclFlares, c.UseARBVBO, c.UseCubeMapping,
        c.TrilinearFilter, c.AnisotropicFilter, static_cast<int>(c.MaxAnisotropic),
        c.UseTxtrCompression, c.UseSGISGenerateMipmap, c.UseDBGMipmaps, c.UseTxtrRectangle,
        c.SndDevice);
    // snprintf returns the length the whole text needs, so a text that was cut short gives an
    // empty string, and SaveConfig then leaves the existing file alone.
    return length > 0 && static_cast<size_t>(length) < sizeof text ? std::string(text, length)
                                                                   : std::string();
}

void SaveConfig() {
    const std::string text = g_Q7Build.configText ? g_Q7Build.configText() : Q7Config_GameText(g_Config);
    if (!text.empty()) platform::ReplaceFile("system.cfg", text.data(), text.size());
}
