// The field events' tuning reader and the computer's targets.
#include <cmath>
#include <cstdio>

#include "engine/app/Q7Log.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldGlobals.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/PlayersDb.h"
#include "game/framework/services/venue/CpuResults.h"
#include "platform/random.h"

namespace {

constexpr float kMaxPower = 1000.0f;
bool g_bTuningGuardado = false;  // g_afTuningPais holds this event's values

// Same order as kCountryKeys and g_afTuningPais: the log, the saving and the restoring all pair
// them by index.
float* const kCountryValues[4] = {&g_fIncTeclaOk, &g_fIncPulsaVerde, &g_fDecPulsaRojo, &g_fDecTemporal};
const char* const kCountryKeys[4] = {"INC_TECLA_OK", "INC_PULSA_VERDE", "DEC_PULSA_ROJO", "DEC_TEMPORAL"};

bool Finite(float v) { return std::isfinite(v); }

// A [BASE] float within (low, high] or [low, high); logs the refusal.
bool ReadKey(const CFileIni& ini, const char* key, float low, float high, bool lowIncluded, bool highIncluded,
             float* out) {
    const float v = ini.get_value_float("BASE", key);
    const bool aboveLow = lowIncluded ? v >= low : v > low;
    const bool belowHigh = highIncluded ? v <= high : v < high;
    // A value that is not finite is refused like one out of range, and `out` is written only on
    // acceptance.
    if (!Finite(v) || !aboveLow || !belowHigh) {
        FieldEvent_Refuse(key);
        return false;
    }
    *out = v;
    return true;
}

// Country values below 0 or not finite become 0.
void SanitiseCountryTuning() {
    for (int i = 0; i < 4; ++i) {
        float& v = *kCountryValues[i];
        // The finite test is needed because NaN fails comparisons and infinity would pass the one
        // against 0.
        if (Finite(v) && v >= 0.0f) continue;
        Q7_Log("#! %s: %s %g -> 0\n", g_pCampo ? g_pCampo->initName : "campo", kCountryKeys[i], static_cast<double>(v));
        v = 0.0f;
    }
}

float CareerForm() {
    if (!g_pCampo) return 100.0f;
    switch (g_pCampo->career) {
    case FORMA_LANZAMIENTO:
        return g_fCarreraLanzamiento;
    case FORMA_SALTO:
        return g_fCarreraSalto;
    default:
        return 100.0f;
    }
}

bool CareerScaling() { return g_iModoJuego == 1 && g_pCampo && g_pCampo->career != FORMA_NINGUNA; }

void ScaleCountryTuning() {
    if (!CareerScaling()) return;
    // Multiplies the globals in place, so a second call without reading them afresh would apply
    // the factor twice.
    const float k = FieldEvent_CareerFactor(CareerForm());
    for (float* v : kCountryValues) *v *= k;
}

// trunc(x) as an int; 0 when x is not finite or does not fit.
int Trunc(float x) {
    // The bound is the largest float below the int limit; casting anything beyond it would be
    // undefined.
    if (!Finite(x) || std::fabs(x) >= 2147483520.0f) return 0;
    return static_cast<int>(x);
}

}  // namespace

bool FieldEvent_Begin(int event) {
    g_pCampo = FieldEvent_Info(event);
    // `event` indexes the record tables only after FieldEvent_Info has recognised it. With an
    // unknown event g_pCampo is null and the record keeps its old value.
    if (g_pCampo) g_fRecordPrueba = g_iSexo == 0 ? g_afHWRec[event] : g_afMWRec[event];
    return g_pCampo != nullptr;
}

// Maps the form to a multiplier whose lower half is guaranteed: 0 gives 0.5, 60 gives 0.8 and 100
// gives 1. A form that is not finite counts as 100, leaving the tuning unscaled.
float FieldEvent_CareerFactor(float form) {
    if (!Finite(form)) form = 100.0f;
    return (form * 0.5f + 50.0f) * 0.01f;
}

void FieldEvent_Refuse(const char* member) {
    Q7_Log("#! %s: %s\n", g_pCampo ? g_pCampo->initName : "campo", member ? member : "");
}

void FieldEvent_ReadCountryTuning(const AthleteRecord* athlete) {
    // A missing athlete or event is passed on as an empty text. Cleaning comes before scaling, so
    // the factor is applied only to finite values of 0 or more.
    ReadCountryTuning(athlete ? athlete->szIniciales : "", g_pCampo ? g_pCampo->tuningSection : "");
    SanitiseCountryTuning();
    ScaleCountryTuning();
}

bool FieldEvent_LoadIni(CQ7Pack* archive) {
    if (!g_pCampo) return false;
    // The four values are saved before the event's own are read over them.
    // FieldEvent_RestoreTuning has to run before the next load, or that load would save this
    // event's values as the originals.
    for (int i = 0; i < 4; ++i) g_afTuningPais[i] = *kCountryValues[i];
    g_bTuningGuardado = true;
    CFileIni ini;
    ini.LoadFromPack("basicos.ini", archive);
    FieldEvent_ReadCountryTuning(g_pJugadores[0]);
    ini.get_value_int("BASE", "USE_TECLADO");
    g_bControl = g_iControl != 0 ? 1 : 0;
    // Outside split play the turn is forced to 0, the one whose keys and joystick the meters read.
    if (!g_bSplit) g_iTurnoSplit = 0;
    if (g_bSplit && g_iTurnoSplit == 1) g_iControl = 1;
    g_fLenJump = ini.get_value_float("BASE", "LEN_JUMP");
    float maxPower = 0.0f;
    const char* powerKey = g_iSexo == 0 ? "MAX_FUERZA_TIOS" : "MAX_FUERZA_TIAS";
    // The keys are read in order and the first refusal ends the chain, so only that one is logged.
    // ANG_INIT may be 0 but must stay below the cap; the speeds and the maximum power must be
    // above 0.
    if (!ReadKey(ini, "ANG_INIT", 0.0f, g_pCampo->angleCap, true, false, &g_fAngInit) ||
        !ReadKey(ini, "ANG_VELOCIDAD", 0.0f, 1e6f, false, true, &g_fAngVelocidad) ||
        !ReadKey(ini, "VEL_VELOCIMETRO", 0.0f, 1e6f, false, true, &g_fVelVelocimetro) ||
        !ReadKey(ini, powerKey, 0.0f, kMaxPower, false, true, &maxPower)) {
        // Undoes the country values only; angle settings already accepted keep what was read.
        FieldEvent_RestoreTuning();
        return false;
    }
    g_fMaxFuerza = g_fMaxFuerzaCpu = maxPower;
    ini.get_value_int("BASE", "REPLAY");
    g_bRepeRecord = 0;
    g_fCpuFactorAngulo = ini.get_value_float("BASE", "CPU_ANGULO");
    g_fCpuFactorDis = ini.get_value_float("BASE", "CPU_MAXDIS");
    if (CareerScaling()) {
        // The limits take the same factor as the gains, so form 60 turns a maximum of 500 into
        // 400.
        const float k = FieldEvent_CareerFactor(CareerForm());
        g_fMaxFuerza *= k;
        g_fMaxFuerzaCpu *= k;
    }
    return true;
}

void FieldEvent_RestoreTuning() {
    // The flag makes a repeated call harmless: the saved values are put back once and not again
    // until the next load.
    if (!g_bTuningGuardado) return;
    for (int i = 0; i < 4; ++i) *kCountryValues[i] = g_afTuningPais[i];
    g_bTuningGuardado = false;
}

void FieldEvent_CpuTargets(float modelSpeed) {
    const AthleteRecord* a = g_pJugadores[0];
    const float* v = a ? a->afValores : nullptr;
    const float eFuerza = v ? v[E_FUERZA] : 0.0f;
    const float eConc = v ? v[E_CONCENTRACION] : 0.0f;
    const float r1 = CpuResults_DrawBelow(eFuerza);
    const int c = Trunc(eConc * 0.2f);
    // A zero `c` cannot divide, so the value is then used as it is. With eConc at 50, `c` is 10
    // and the result lies between -50 and -41.
    const float r2 = c != 0 ? static_cast<float>(platform::Rand() % c) - eConc : eConc;
    const float r3 = CpuResults_DrawBelow(eConc);
    if (!v) return;
    const float s = g_pCampo && g_pCampo->throwValue ? v[B_LANZAMIENTO] : v[B_SALTO];
    // The sum acts as a percentage of the maximum: 40 + 30 + 10 with a maximum of 500 gives 400.
    g_fCpuFuerza = (v[B_FUERZA] + s + r1) * g_fMaxFuerzaCpu * 0.01f;
    // Here the sum is taken from 100, so higher values mean a smaller result: a sum of 80 leaves
    // 20 percent of g_fCpuFactorAngulo.
    g_fCpuAngulo = (100.0f - (r3 + s)) * g_fCpuFactorAngulo * 0.01f;
    g_fCpuObjetivo = ((100.0f - (r2 + v[B_REFLEJOS])) * g_fCpuFactorDis * 0.01f + 330.0f) * modelSpeed;
}
