#pragma once
// The relays' pure rules: speed gains of the two input schemes, the
// exchange bands by the distance between giver and receiver, the exchange
// gauge and the replay frame's layout. No model, clock or input here.
#include <cstdint>

// The exchange gauge's rise per tick held and its cap; below kCambioBueno
// at the hand-over the exchange is bad (the receiver loses 36 frames).
constexpr float kPasoMedidor = 0.09f;
constexpr float kTopeMedidor = 6.2832f;
constexpr float kCambioBueno = 0.7853982f;

// speed += (1 - k x speed / max) x gain, capped at max; nothing at or above
// max, or with max not above 0.
float Relevos_Gana(float speed, float max, float gain, float k);

// The radar scheme for one tick. Held: while the start-press flag is set the
// speed is 0.001 (the player counts as pressed); on the arc below max a gain
// (1 - 0.5 speed / max) x verde; else a loss of rojo, floor 0. Not held: the
// flag clears once the speed is above 0.
void Relevos_Radar(float& speed, int& primera, bool held, bool hit, float max, float verde, float rojo);

// The alternating keys for one tick: the first key while the flag is 0 and
// below max gains and sets it, then (same tick) the second while it is set
// gains and clears it. Player one's gain is halved by speed (k 0.5), player
// two's not (k 1).
void Relevos_Alterna(float& speed, int& flag, bool first, bool second, float max, float gain, float k);

// What the distance d between the giver and the next runner allows.
struct ZonaCambio {
    bool icono;    // 1200 <= d < 1250: the exchange icon
    bool medidor;  // 250 <= d < 1200: the gauge input
    bool sujeta;   // d < 700: the receiver held in his ready frame
    bool entrega;  // d < 350: the hand-over
};
ZonaCambio Relevos_Zona(float d);

// The gauge after one tick with the input held (or not).
float Relevos_Medidor(float gauge, bool held);

// The receiver's frame after the hand-over: 156 after a good exchange, 120
// (36 frames lost) after a bad one.
inline float Relevos_CuadroReceptor(float gauge) { return gauge < kCambioBueno ? 120.0f : 156.0f; }

// The replay frame of the relays, leg-major (entry r x 8 + t), 672 bytes.
struct CuadroRelevos {
    int16_t aiAnim[4][8];
    int16_t aiCuadro[4][8];
    float afX[4][8];
    float afZ[4][8];
    float afRumbo[4][8];
    int32_t aiVisible[4][8];
    int32_t aiActual[8];
};
static_assert(sizeof(CuadroRelevos) == 672, "a relay replay frame is 672 bytes");

// True when every frame of `frames` (count n) names a current leg 0-3 for
// each of the `teams` teams.
bool Relevos_CuadrosValidos(const uint8_t* frames, int n, int teams);
// The same for all eight teams (a replay file's check, before it is read).
bool Relevos_CuadrosRepe(const uint8_t* frames, int n);
