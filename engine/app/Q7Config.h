#pragma once
// The engine's settings record, read from "system.cfg" at start-up and
// written back by the options screen, plus a few machine facts measured at
// start-up and the multisample count the OpenGL set-up ends up using.
#include <cstdint>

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
    uint8_t AltLighting = 0;    // written to the file, never read from it
    float MusicVolume = 0.0f;   // 0..1
    int32_t SndDevice = 0;
    int32_t Mhz = 0;            // measured at start-up
    int32_t CPUFamily = 0;
    uint8_t SupportSSE = 0;
    int32_t Mem = 0;            // physical memory in MB
    int32_t Samples = 0;        // multisample count in use
};

// Defaults, then "c:\system.cfg" or else "system.cfg" of the current folder.
// False (defaults in place) when neither file could be opened.
bool LoadConfig();

// Writes "system.cfg" in the current folder (replaced atomically); a file
// that cannot be written leaves the old one and reports nothing.
void SaveConfig();
