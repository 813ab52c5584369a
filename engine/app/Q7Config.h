#pragma once
// The engine's settings record, read from "system.cfg" at start-up and
// written back by the options screen, plus a few machine facts measured at
// start-up and the multisample count the OpenGL set-up ends up using.
#include <cstddef>
#include <cstdint>
#include <string>

class CQ7Config {
public:
    // Every default of the record. UseShadowMapping, ShadowMapSize and the
    // measured facts (Mhz, CPUFamily, SupportSSE, Mem) keep what they hold:
    // zero in a fresh record, the measurement once start-up has taken it.
    void SetDefaults();

    uint8_t UseTxtrCompression = 0;
    uint8_t TrilinearFilter = 0;
    uint8_t AnisotropicFilter = 0;
    float MaxAnisotropic = 0.0f;
    uint8_t UseSGISGenerateMipmap = 0;
    uint8_t UseDBGMipmaps = 0;
    uint8_t UseTxtrRectangle = 0;
    uint8_t FullScreen = 0;
    int32_t ScrWd = 0;
    int32_t ScrHg = 0;
    int32_t ScrBPP = 0;
    int32_t Antialising = 0;
    uint8_t WaitVBlank = 0;
    uint8_t UseARBPixelFormat = 0;
    uint8_t UseCubeMapping = 0;
    int32_t UseHWLights = 0;
    uint8_t LocalViewer = 0;
    uint8_t UseShadowMapping = 0;
    int32_t ShadowMapSize = 0;
    uint8_t UseOcclFlares = 0;
    uint8_t UseARBVBO = 0;
    int32_t ModelLODLevel = 0;
    uint8_t UseLODDistance = 0;
    uint8_t FXPostPerturb = 0;  // read by other builds' tables only
    uint8_t AltLighting = 0;    // written to the file, never read from it
    float MusicVolume = 0.0f;   // 0..1
    int32_t SndDevice = 0;
    int32_t Mhz = 0;            // measured at start-up
    int32_t CPUFamily = 0;
    uint8_t SupportSSE = 0;
    int32_t Mem = 0;            // physical memory in MB
    int32_t Samples = 0;        // multisample count in use
};

// How a key's value becomes its field.
enum class Q7ConfigRule {
    Flag,        // u8: value > 0
    Range,       // int: low..high, else the fallback
    Bpp,         // int: 16 or 32, else 32
    NotNegative, // int: negative gives 0
    ShadowSize,  // int: 256, 512, 1024 or 2048, else 1024
    Anisotropy,  // float: 0..32, else 0
    Volume,      // float: 0..100, else 50; then x 0.01
    AsRead,      // int
};

// One key of "system.cfg": the first key a line begins with (upper-cased)
// takes the line's number by its rule.
struct Q7ConfigKey {
    const char* key;
    Q7ConfigRule rule;
    void* field;
    int low, high, fallback;
};

// The game's keys in the order they are compared.
const Q7ConfigKey* Q7Config_GameKeys(size_t* count);
// The game's file text, lines ended by a line feed.
std::string Q7Config_GameText(const CQ7Config& config);

// Defaults, then "c:\system.cfg" or else "system.cfg" of the current folder.
// False (defaults in place) when neither file could be opened. The keys,
// the steps around the reading and the text written are the build's
// (engine/app/Q7Build.h).
bool LoadConfig();
// One line of the file through the build's keys; false at "END". A key
// without a number changes nothing.
bool Q7Config_ReadLine(const char* line);

// Writes "system.cfg" in the current folder (replaced atomically); a file
// that cannot be written leaves the old one and reports nothing.
void SaveConfig();
