// The lift's rules: the weight choice, the power of a good press, one tick
// of the lift with its phases, hold and clock, the tutorial demonstration
// and the drawn frame with its jitter.
#include <algorithm>
#include <cmath>

#include "game/events/common/SwimWeightsTargetsGlobals.h"
#include "game/events/weightlifting/WeightsView.h"
#include "game/events/weightlifting/Weightlifting.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/services/RaceClock.h"
#include "game/framework/services/gauges/Radar.h"
#include "platform/random.h"

// Frame positions that bound the phases: phase n runs from entry n, its floor, to entry n + 1, its
// ceiling. halterofilia_PasoAlzada reads entry fase + 1, so fase has to stay within 0-2.
const int g_aiMarcasAlzada[4] = {80, 170, 235, 317};

namespace {

constexpr int kIdleSinkMs = 1000;
constexpr int kHalfSweep = 50;

int Base() { return g_iSexo == 0 ? 200 : 100; }

}  // namespace

int halterofilia_PesoMaximo() { return g_iSexo == 0 ? 300 : 200; }

int halterofilia_PesoMinimo(int attempt) {
    // Attempts 1 and 2 start from the weight stored for the attempt before; any other number
    // starts from the base weight.
    if (attempt <= 0 || attempt > 2) return Base();
    return std::clamp(g_aiBarWeights[attempt - 1], Base(), halterofilia_PesoMaximo());
}

int halterofilia_CambiaPeso(int weight, int v, int lowest, int highest) {
    // Values from -50 to 50 leave the weight alone; beyond them it moves by one per call and stops
    // at the given bounds.
    if (v > kHalfSweep && weight < highest) return weight + 1;
    if (v < -kHalfSweep && weight > lowest) return weight - 1;
    return weight;
}

float halterofilia_Impulso(int weight, float gain, float power) {
    // Integer division makes this a step, not a slope: men's 200-299 give 0 and 300 gives 1. With
    // gain 0.2 and power 0.3 a press yields 0.64 at 250 but 0.5 at 300.
    const int k = (weight - Base()) / 100;
    const float p = 1.7f * gain - 0.7f * gain * static_cast<float>(k) + power;
    return p > 1.0f ? 1.0f : p;
}

void halterofilia_PasoAlzada(int bits, float gain, float decay) {
    EstadoHalterofilia& h = g_Halte;
    g_fCrono += static_cast<float>(g_iDeltaMs);
    RaceClock_Split();
    // The flag latches, so the first effort sound plays once even if the bar sinks and passes this
    // frame again.
    if (!h.esfuerzo && h.frame >= kAlzadaEsfuerzo) {
        h.esfuerzo = 1;
        HalteView_Sound(HALTE_SND_ESFUERZO1);
    }
    float p = h.potencia;
    if (bits & RADAR_HIT) {
        p = halterofilia_Impulso(g_aiBarWeights[std::clamp(h.intento, 0, 2)], gain, h.potencia);
        h.idleMs = 0;
    } else {
        h.idleMs += g_iDeltaMs;
        // Only a hit resets idleMs, so after a second without one the bar loses a frame on every
        // further tick.
        if (h.idleMs >= kIdleSinkMs) h.frame = std::max(h.frame - 1.0f, 0.0f);
    }
    h.potencia = std::max(p - decay, 0.0f);
    // std::max lets a NaN in its first argument through; stored in the frame, it would make every
    // comparison below false.
    if (!std::isfinite(h.potencia)) h.potencia = 0.0f;
    h.frame += h.potencia;
    const int* marks = g_aiMarcasAlzada;
    // The phase command counts only at the ceiling, where the step below pins the frame: at 170 in
    // phase 0 it opens phase 1, whose range is 170-235.
    if ((bits & RADAR_SECOND) && h.fase < 2 && h.frame >= marks[h.fase + 1]) {
        ++h.fase;
        HalteView_Sound(h.fase == 1 ? HALTE_SND_ESFUERZO2 : HALTE_SND_ESFUERZO3);
    }
    // Sinking below the floor costs a phase. In phase 1, 169.5 becomes 170 and phase 0, whose
    // ceiling is also 170, so the next test shows the prompt again.
    if (h.frame < marks[h.fase]) {
        h.frame = static_cast<float>(marks[h.fase]);
        if (h.fase > 0) --h.fase;
    }
    if (h.frame >= marks[h.fase + 1]) {
        HalteView_ShowPrompt(true);
        h.temblor = 1;
        h.frame = static_cast<float>(marks[h.fase + 1]);
    }
    if (h.frame >= kAlzadaCima) {
        HalteView_ShowPrompt(false);
        if (++h.ticksCima >= h.tiempoAlzada) h.paso = PASO_EXITO;
    } else {
        // The hold has to be unbroken: one tick below the top starts the count over.
        h.ticksCima = 0;
    }
    // Tested last, so a time limit reached on the tick that completes the hold still gives
    // PASO_FALTA.
    if (g_fCrono >= static_cast<float>(h.limiteSeg) * 1000.0f) h.paso = PASO_FALTA;
}

void halterofilia_Dibuja() {
    EstadoHalterofilia& h = g_Halte;
    // The jitter lowers only the drawn frame, by 0-3; h.frame keeps the real progress.
    const int jitter = h.temblor ? platform::Rand() % 4 : 0;
    const float drawn = h.frame - static_cast<float>(jitter);
    h.dibujado = static_cast<int>(std::ceil(drawn));
    HalteView_DrawFrame(drawn);
}

void halterofilia_Demo() {
    EstadoHalterofilia& h = g_Halte;
    HalteView_ShowPrompt(false);
    h.temblor = 0;
    const int f = static_cast<int>(h.frame);
    // The pause needs an exact match, which whole-number steps from a whole frame provide.
    if (h.frame == static_cast<float>(f) && (f == 170 || f == 235 || f == 317)) {
        HalteView_ShowPrompt(true);
        h.temblor = 1;
        if (--h.esperaDemo <= 0) {
            h.esperaDemo = 20;
            // Stepping off the mark, say from 170 to 171, ends the pause; the reloaded counter
            // serves the next one.
            h.frame += 1.0f;
        }
    } else {
        h.frame += 1.0f;
    }
    halterofilia_Dibuja();
    if (h.frame > static_cast<float>(h.ultimoFrame)) h.estado = HALTE_FIN_TUTORIAL;
    HalteView_UpdateCaptions();
}
