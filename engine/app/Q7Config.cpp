/*
 * Defines the single settings record and gives it its start values, such as an 800 by 600 window
 * at 32 bits.
 */
#include "engine/app/Q7Config.h"

#include "engine/app/Q7Globals.h"

CQ7Config g_Config;

void CQ7Config::SetDefaults() {
    UseTxtrCompression = 1;
    TrilinearFilter = 1;
    AnisotropicFilter = 1;
    MaxAnisotropic = 4.0f;
    UseSGISGenerateMipmap = 1;
    UseDBGMipmaps = 0;
    UseTxtrRectangle = 1;
    FullScreen = 0;
    ScrWd = 800;
    ScrHg = 600;
    ScrBPP = 32;
    Antialising = 0;
    WaitVBlank = 1;
    UseARBPixelFormat = 1;
    UseCubeMapping = 1;
    UseHWLights = 1;
    LocalViewer = 0;
    UseOcclFlares = 1;
    UseARBVBO = 1;
    ModelLODLevel = 0;
    UseLODDistance = 1;
    FXPostPerturb = 1;
    AltLighting = 1;
    // Already on the 0..1 scale: what the Volume rule makes of 50 in the file.
    MusicVolume = 0.5f;
    SndDevice = 1;
    Samples = 1;
}
