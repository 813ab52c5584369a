#pragma once
// The frame-rate-to-settings rule and the files it writes: the game's engine
// settings ("system.cfg") and its option file ("setup.ini").
#include <cstdint>
#include <string>

class CQ7Config;

// What a measured rate buys.
struct BenchSettings {
    int32_t screenWidth = 640;
    int32_t screenHeight = 480;
    uint8_t shadows = 0;
    int32_t detail = 0;             // 0, 1 or 2
    uint8_t backgroundPeople = 0;
    uint8_t furniture = 0;
    uint8_t localViewer = 0;
    int32_t antialiasing = 0;       // samples: 0, 2, 4 or 8
    uint8_t anisotropic = 0;
};

// Every bound is a lower bound: 40, 50, 60, 70, 80, 90, 120, 180, 300.
BenchSettings Bench_SettingsForFps(int fps);

// The frames counted in the five seconds, as a rate: frames x 0.2 truncated.
int Bench_FpsOfFrames(uint32_t frames);

// The game's engine settings for the chosen ones: full screen at the chosen
// size, vertical-blank wait, ShaderDetail 3, UseARBVBO on, the chosen
// antialiasing, local viewer and anisotropy, and the rest as the game wants
// them. ModelLodLevel and UseLodDistance are left alone.
void Bench_ApplyGameSettings(const BenchSettings& s, CQ7Config* config, int32_t* shaderDetail);

// Whether the renderer's name turns vertex buffer objects off: "RADEON" or
// "Radeon" with "7500", "7200", "7000" or "8500" (case-sensitive). A null
// name reads as "".
bool Bench_RendererDisablesVBO(const char* renderer);

// The 30 lines of "setup.ini" for the chosen settings, each ended by CR LF.
std::string Bench_SetupIniText(const BenchSettings& s);

// Writes "system.cfg" (the benchmark's lines of g_Config) and then
// "setup.ini", each replaced atomically; a file that cannot be written is
// skipped without a word. True when "setup.ini" was written.
bool Bench_WriteSettingsFiles(const BenchSettings& s);
