/*
 * Moves the player's options between their globals and the ini by way of two tables that pair each
 * key with its global, range and first-run value. Reading and writing walk the same tables, so an
 * option added there is covered in both directions; the players' keys go through their own pair of
 * helpers. Reading ends by passing the sound options to the engine, while the detail preset
 * changes globals only and reaches the file with the next write.
 */
#include "game/framework/data/SetupIni.h"

#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/sound/VLMMusic.h"
#include "engine/sound/VLMSound.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"

// The initial values repeat the first-run values of kIntKeys; change both together. The two
// globals ending in Prueba have no key of their own and are copied from the option they are named
// after.
int g_iDetalle = 0;
int g_iMusica = 1;
int g_iSonido = 1;
int g_iLod = 2;
int g_iSombras = 0;
int g_iSEstadio = 1;
int g_iFigurantes = 0;
int g_iFigurantesPrueba = 0;
int g_iMobiliarion = 0;
int g_iMobiliarionPrueba = 0;
int g_iVolumen = 100;
int g_iVMusica = 100;
int g_iConexion = 1;
int g_iControl = 1;
int g_iCortinas = 1;
int g_iVisionado = 0;
int g_iSilencio = 0;
float g_fShadLvl = 750.0f;
float g_fLevel1 = 750.0f;
float g_fLevel2 = 1500.0f;
float g_fLevel3 = 3000.0f;

namespace {

constexpr char kFile[] = "setup.ini";
constexpr char kSection[] = "GLOBAL";

// The first-run values are the benchmark's settings for the slowest machines.
const SetupIntKey kIntKeys[] = {
    {"DETALLE", &g_iDetalle, 0, 2, 0},         {"MUSICA", &g_iMusica, 0, 1, 1},
    {"SONIDO", &g_iSonido, 0, 1, 1},           {"LOD", &g_iLod, 0, 2, 2},
    {"SOMBRAS", &g_iSombras, 0, 1, 0},         {"SESTADIO", &g_iSEstadio, 0, 1, 1},
    {"FIGURANTES", &g_iFigurantes, 0, 1, 0},   {"MOBILIARION", &g_iMobiliarion, 0, 1, 0},
    {"VOLUMEN", &g_iVolumen, 0, 100, 100},     {"VMUSICA", &g_iVMusica, 0, 100, 100},
    {"CONEXION", &g_iConexion, 1, 1, 1},       {"CONTROL", &g_iControl, 0, 1, 1},
    {"CORTINAS", &g_iCortinas, 0, 1, 1},       {"VISIONADO", &g_iVisionado, 0, 0x7fffffff, 0},
    {"SILENCIO", &g_iSilencio, 0, 1, 0},
};
// Distances in world units; the benchmark writes 750 to 3000.
constexpr float kFarthest = 100000.0f;
const SetupFloatKey kFloatKeys[] = {
    {"SHADLVL", &g_fShadLvl, 0.0f, kFarthest, 750.0f},
    {"LEVEL1", &g_fLevel1, 0.0f, kFarthest, 750.0f},
    {"LEVEL2", &g_fLevel2, 0.0f, kFarthest, 1500.0f},
    {"LEVEL3", &g_fLevel3, 0.0f, kFarthest, 3000.0f},
};
// The same codes as the initial values of g_aiTeclasOne and g_aiTeclasTwo in DirectInput.cpp, so a
// read without a file leaves the keys as they started.
const int kFirstRunKeysOne[kTeclasJugador] = {32, 34, 46, 48, 47};
const int kFirstRunKeysTwo[kTeclasJugador] = {203, 205, 75, 77, 76};

// Both bounds count as inside. For VOLUMEN (0 to 100) a 0 is kept, while 101 is replaced by the
// first-run 100, not clamped.
int InRangeOr(int value, int minimum, int maximum, int otherwise) {
    return value >= minimum && value <= maximum ? value : otherwise;
}

void ReadPlayerKeys(const CFileIni& ini, const char* prefix, int* keys, const int* firstRun) {
    for (int i = 0; i < kTeclasJugador; ++i) {
        // The first four characters of the prefix and one digit make the key name: PONE with i = 2
        // gives PONE2. A shorter prefix would be read past its end.
        char name[8] = {prefix[0], prefix[1], prefix[2], prefix[3], static_cast<char>('0' + i), 0};
        // Code 0 is refused, and 255 is the last index of the 256-entry key arrays.
        keys[i] = InRangeOr(ini.get_value_int(kSection, name), 1, 255, firstRun[i]);
    }
}

void WritePlayerKeys(CFileIni* ini, const char* prefix, const int* keys) {
    for (int i = 0; i < kTeclasJugador; ++i) {
        char name[8] = {prefix[0], prefix[1], prefix[2], prefix[3], static_cast<char>('0' + i), 0};
        ini->set_value_int(kSection, name, keys[i]);
    }
}

void ApplySound() {
    g_Sounds.SetMute(g_iSonido == 0);
    g_Music.SetMusicVolume(g_iVMusica);
    g_Sounds.SetMasterVolume(g_iVolumen);
}

void ResolutionSize(int index, int32_t* width, int32_t* height) {
    static const int32_t kSizes[5][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
    // An index outside 0 to 3, negative ones included, falls to the last row, 1600 x 1200.
    const int row = index >= 0 && index < 4 ? index : 4;
    *width = kSizes[row][0];
    *height = kSizes[row][1];
}

}  // namespace

// Lends the static table and returns its length; the caller must not free it.
int SetupIni_IntKeys(const SetupIntKey** keys) {
    *keys = kIntKeys;
    return static_cast<int>(sizeof kIntKeys / sizeof kIntKeys[0]);
}

int SetupIni_FloatKeys(const SetupFloatKey** keys) {
    *keys = kFloatKeys;
    return static_cast<int>(sizeof kFloatKeys / sizeof kFloatKeys[0]);
}

void Read_Configuracion() {
    CFileIni ini;
    ini.Load(kFile);
    for (const SetupIntKey& k : kIntKeys)
        *k.value = InRangeOr(ini.get_value_int(kSection, k.name), k.minimum, k.maximum, k.firstRun);
    for (const SetupFloatKey& k : kFloatKeys) {
        const float v = ini.get_value_float(kSection, k.name);
        *k.value = v >= k.minimum && v <= k.maximum ? v : k.firstRun;  // NaN fails both
    }
    ReadPlayerKeys(ini, "PONE", g_aiTeclasOne, kFirstRunKeysOne);
    ReadPlayerKeys(ini, "PTWO", g_aiTeclasTwo, kFirstRunKeysTwo);
    g_iConexion = 1;
    // The copies follow the options on each read, dropping whatever they held before.
    g_iFigurantesPrueba = g_iFigurantes;
    g_iMobiliarionPrueba = g_iMobiliarion;
    ApplySound();
}

void Write_Configuracion() {
    {
        CFileIni ini;
        ini.Load(kFile);
        // Only the mute is applied again here; the two volumes are left as the engine has them.
        g_Sounds.SetMute(g_iSonido == 0);
        g_iConexion = 1;
        for (const SetupIntKey& k : kIntKeys) ini.set_value_int(kSection, k.name, *k.value);
        for (const SetupFloatKey& k : kFloatKeys) ini.set_value_float(kSection, k.name, *k.value);
        WritePlayerKeys(&ini, "PONE", g_aiTeclasOne);
        WritePlayerKeys(&ini, "PTWO", g_aiTeclasTwo);
    }
    // SaveConfig takes no arguments, so the chosen size stands in g_Config just for that call.
    // Running at 800 x 600 with index 2 chosen, 1024 x 768 is saved and 800 x 600 put back;
    // without the restore the program would carry on with the new numbers.
    const int32_t width = g_Config.ScrWd, height = g_Config.ScrHg;
    ResolutionSize(g_iResolucion, &g_Config.ScrWd, &g_Config.ScrHg);
    SaveConfig();
    g_Config.ScrWd = width;
    g_Config.ScrHg = height;
}

void ApplyDetailPreset() {
    const int detail = g_iDetalle;
    // Detail 2 gives LOD 0 with everything on, 1 gives LOD 1 with shadows but no extras or
    // furniture, and any other value gives LOD 2 with all off. The lines below copy from one
    // another, so their order matters.
    g_iLod = detail == 2 ? 0 : detail == 1 ? 1 : 2;
    g_iSombras = detail == 1 || detail == 2 ? 1 : 0;
    g_iSEstadio = g_iSombras;
    g_iFigurantes = detail == 2 ? 1 : 0;
    g_iMobiliarion = g_iFigurantes;
    g_iFigurantesPrueba = g_iFigurantes;
    g_iMobiliarionPrueba = g_iMobiliarion;
}
