/*
 * Tick arithmetic on values the caller owns; nothing is kept between calls. Both input schemes
 * raise speed through Relevos_Gana and so share its cap. The replay checks read raw frame bytes
 * and test just the current legs.
 */
#include "game/events/track/RelevosModelo.h"

#include <cstddef>
#include <cstring>

float Relevos_Gana(float speed, float max, float gain, float k) {
    // Written as negations so NaN also returns here, before the division.
    if (!(max > 0.0f) || !(speed < max)) return speed;
    speed += (1.0f - k * speed / max) * gain;
    return speed > max ? max : speed;
}

void Relevos_Radar(float& speed, int& primera, bool held, bool hit, float max, float verde, float rojo) {
    if (!held) {
        if (primera && speed > 0.0f) primera = 0;
        return;
    }
    if (primera) {
        // Just above zero, so the first tick not held clears the flag.
        speed = 0.001f;
    } else if (hit && speed < max) {
        speed = Relevos_Gana(speed, max, verde, 0.5f);
    } else {
        // A hit at or above max also lands here and loses speed.
        speed -= rojo;
        if (!(speed > 0.0f)) speed = 0.0f;
    }
}

void Relevos_Alterna(float& speed, int& flag, bool first, bool second, float max, float gain, float k) {
    if (first && !flag && speed < max) {
        speed = Relevos_Gana(speed, max, gain, k);
        flag = 1;
    }
    if (second && flag && speed < max) {
        speed = Relevos_Gana(speed, max, gain, k);
        flag = 0;
    }
}

ZonaCambio Relevos_Zona(float d) {
    // Bands overlap: at d = 300 medidor, sujeta and entrega are all true.
    return ZonaCambio{d >= 1200.0f && d < 1250.0f, d >= 250.0f && d < 1200.0f, d < 700.0f, d < 350.0f};
}

float Relevos_Medidor(float gauge, bool held) {
    if (!held) return gauge;
    gauge += kPasoMedidor;
    return gauge > kTopeMedidor ? kTopeMedidor : gauge;
}

bool Relevos_CuadrosValidos(const uint8_t* frames, int n, int teams) {
    if (!frames || n < 1) return false;
    if (teams > 8) teams = 8;
    for (int f = 0; f < n; ++f) {
        int32_t actual[8];
        // Copied because the byte buffer need not be aligned for int32_t.
        std::memcpy(actual, frames + static_cast<size_t>(f) * sizeof(CuadroRelevos) + offsetof(CuadroRelevos, aiActual),
                    sizeof actual);
        for (int t = 0; t < teams; ++t)
            if (actual[t] < 0 || actual[t] > 3) return false;
    }
    return true;
}

bool Relevos_CuadrosRepe(const uint8_t* frames, int n) { return Relevos_CuadrosValidos(frames, n, 8); }
