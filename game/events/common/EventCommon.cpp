// Steps the weightlifting and target events share.
#include "game/events/common/EventCommon.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "engine/app/Q7Log.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/PlayersDb.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/net/Match.h"
#include "game/framework/replays/Replay.h"
#include "game/framework/services/hud/LoadBar.h"
#include "platform/files.h"
#include "platform/test_mode.h"

namespace {

constexpr int kMsgAbort = 30;

// Entry i here pairs with entry i of kCountryKeys, so both arrays must keep the same order or the
// log names the wrong key.
float* const kCountryValues[4] = {&g_fIncTeclaOk, &g_fIncPulsaVerde, &g_fDecPulsaRojo, &g_fDecTemporal};
const char* const kCountryKeys[4] = {"INC_TECLA_OK", "INC_PULSA_VERDE", "DEC_PULSA_ROJO", "DEC_TEMPORAL"};
// Holds one set of values only: a second Swt_ReadCountryTuning without a restore in between would
// save values already tuned and scaled, and the originals would be lost.
float g_afSaved[4] = {};

}  // namespace

// A null `member` skips the log line and nothing else. `end` runs before End3DEngine, so the
// event's own teardown still finds the 3D lists filled.
bool Swt_RefuseInit(const char* init, const char* member, PFNEND end) {
    if (member) Q7_Log("#! %s: %s\n", init ? init : "", member);
    if (g_bRed) env_mensaje(kMsgAbort);
    LoadBar_Remove();
    if (end) end();
    End3DEngine();
    return Init_PruebaNoDisponible();
}

CComplex2* Swt_LoadModel(const char* name, CQ7Pack* archive, int frames) {
    CComplex2* model = new (std::nothrow) CComplex2(name, archive, 0);
    // The null test comes first so that a failed allocation never reaches the member reads.
    if (!model || model->GetNumObjects() == 0 || model->m_iNumFrames < frames) return nullptr;
    return model;
}

int Swt_AnimFrames(const CAnimLib* lib, int n) {
    if (!lib || n < 0 || n >= lib->GetNumAnims()) return 0;
    const float frames = lib->GetAnim(n)->frameCount;
    // Fractions are cut, not rounded: 331.9 gives 331, which fails a demand for 332 frames.
    return std::isfinite(frames) && frames > 0.0f ? static_cast<int>(frames) : 0;
}

void Swt_ReadCountryTuning(const char* init, const char* initials, const char* section, float careerFactor) {
    for (int i = 0; i < 4; ++i) g_afSaved[i] = *kCountryValues[i];
    ReadCountryTuning(initials ? initials : "", section);
    for (int i = 0; i < 4; ++i) {
        float& v = *kCountryValues[i];
        // A NaN compares false with 0, so the finite test has to stand beside the sign test.
        if (!std::isfinite(v) || v < 0.0f) {
            Q7_Log("#! %s: %s %g -> 0\n", init ? init : "", kCountryKeys[i], static_cast<double>(v));
            v = 0.0f;
        }
        // Scaling follows the clean-up, so a bad value stays 0 in career mode too. With a factor
        // of 1.5, 0.4 becomes 0.6 and -0.2 becomes 0. A factor that is not finite leaves the
        // values unscaled.
        if (g_iModoJuego == 1 && std::isfinite(careerFactor)) v *= careerFactor;
    }
}

void Swt_RestoreCountryTuning() {
    for (int i = 0; i < 4; ++i) *kCountryValues[i] = g_afSaved[i];
}

const char* Swt_Text(const char* section, const char* key) {
    const char* text = g_pIniIdioma ? g_pIniIdioma->get_value_char(section, key) : nullptr;
    return text ? text : "";
}

// The result lives in one static buffer that the next call overwrites, so copy it before asking
// for a second name. A slot outside 0-7 falls back to record 0.
const char* Swt_CountryName(int slot) {
    static char name[sizeof MiVPartida.e[0].szPais + 1];
    const int s = slot >= 0 && slot < 8 ? slot : 0;
    // The precision limits the read to the field's size, because szPais may fill its array without
    // a terminator.
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof MiVPartida.e[0].szPais), MiVPartida.e[s].szPais);
    return name;
}

// Both limits are accepted values. On failure `*out` keeps what it held, so a default set
// beforehand survives.
bool Swt_ReadKey(const CFileIni& ini, const char* init, const char* section, const char* key, float low, float high,
                 float* out) {
    const float v = ini.get_value_float(section, key);
    if (!std::isfinite(v) || v < low || v > high) {
        Q7_Log("#! %s: %s\n", init ? init : "", key);
        return false;
    }
    *out = v;
    return true;
}

// The file is first read whole and measured; only then does Replay_Load get the caller's buffer.
int Swt_ReadReplay(int number, void* frames, int capacity, int frameSize) {
    if (!frames || capacity < 1 || frameSize < 1) return 0;
    char name[32];
    Replay_FileName(number, name, sizeof name);
    std::string file;
    if (!platform::ReadWholeFile(name, &file) || file.size() < sizeof(ReplayHeader)) return 0;
    ReplayHeader header;
    std::memcpy(&header, file.data(), sizeof header);
    // Checked before the size sum: a negative count cast to size_t would become huge.
    if (header.iFrames < 1 || header.iFrames > capacity) return 0;
    const size_t expected = sizeof(ReplayHeader) + static_cast<size_t>(kArcadeStateSize) +
                            static_cast<size_t>(header.iFrames) * static_cast<size_t>(frameSize);
    // The length must match exactly, so a file cut short or recorded with another frame size is
    // turned away. For 100 frames of 48 bytes, 4800 bytes must follow the header and the arcade
    // state.
    if (file.size() != expected) return 0;
    if (!Replay_Load(number, frames, capacity, frameSize, g_iPrueba)) return 0;
    return g_ReplayHeader.iFrames;
}

bool Swt_WriteReplay(const void* frames, int count, int capacity, int frameSize, const char* title, int slot,
                     const char* mark) {
    // The clamp comes before the empty test, so a capacity of 0 also ends in false. With 5200
    // frames and room for 5000, the last 200 are dropped.
    if (count > capacity) count = capacity;
    if (!frames || count < 1) return false;
    char text[64];
    std::snprintf(text, sizeof text, "%s/%s/%s", title ? title : "", Swt_CountryName(slot), mark ? mark : "");
    Replay_SetHeader(count, g_estadio, g_iPrueba, text);
    return Replay_Save(frames, frameSize);
}

void Swt_LogReplayFrame(int index, int count) {
    if (platform::IsTestMode()) Q7_Log("replay: frame %d of %d\n", index, count);
}
