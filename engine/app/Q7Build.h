#pragma once
// How one program's build of the engine differs from the game's: names,
// projection, the settings file, screenshots, GL set-up hooks, the camera's
// frame and extra texture kinds. The game runs on the defaults; another
// program fills g_Q7Build in main before Q7App_Init and leaves it alone.
#include <cstddef>
#include <string>

class CQ7Textura;
struct Q7ConfigKey;

struct Q7BuildVariant {
    const char* frameTitle = "Velmora";
    // Crash report: its base name (null: the program's file name) and folder
    // (null: the platform's; a set VELMORA_CRASH_DIR wins over either).
    const char* dumpName = nullptr;
    const char* dumpFolder = nullptr;
    // Caption of the "no accelerated OpenGL" message.
    const char* messageCaption = "ZRLib";
    // glFrustum left, right, bottom, top and near of the 3D projection; the
    // far plane is g_fFarPlane.
    double frustum[5] = {-15.0, 15.0, -11.25, 11.25, 30.0};

    // "system.cfg": the keys read (null: the game's table), a step after
    // SetDefaults and one after the last line read, and the text written
    // (null: the game's lines).
    const Q7ConfigKey* configKeys = nullptr;
    size_t configKeyCount = 0;
    void (*configDefaults)() = nullptr;
    void (*configAfterRead)() = nullptr;
    std::string (*configText)() = nullptr;

    // Screenshots: the name from the stamp and the number, the last number,
    // and whether every shot searches from 0 (else from the last shot on).
    const char* screenshotName = "screenshots\\scr%s_%06d.tga";
    int screenshotLast = 999998;
    bool screenshotSearchEveryShot = false;

    // GL set-up: the game's rules (no rectangle textures on the RADEON 8500
    // to 9200, AltLighting always off), then the program's step once the
    // context and the state cache stand; its step before the context goes.
    bool rectangleRendererRule = true;
    bool altLightingOff = true;
    void (*afterGLInit)() = nullptr;
    void (*beforeGLFinalize)() = nullptr;

    // The camera negates z and mirrors the view (the game's O3D frame).
    bool cameraFlipZ = true;

    // The software cursor's picture is loaded with mipmaps.
    bool cursorMipmaps = false;
    // Releasing a texture leaves the texture units as they are and marks the
    // cache's bindings and texture modes unknown; the game's build switches
    // the active unit's texturing off.
    bool releaseKeepsTextureUnits = false;

    // Textures of kinds other than 1D and 2D pictures: 1 built, 0 failed,
    // -1 left to the engine. Called with the GL name generated and bound.
    int (*loadTextureKind)(CQ7Textura* texture) = nullptr;
};

extern Q7BuildVariant g_Q7Build;
