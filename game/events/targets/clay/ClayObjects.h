#pragma once
// The clays of clay-pigeon shooting, a launcher's pair of them, and the
// shooter's sequence player. Positions in world units (the range: launches
// at x -3000 from z 0 or z -2000, y up).
#include <cstdint>

#include "game/framework/services/models/ModelHolder.h"

class CBitmap3D;
class CComplex2;
class CQ7Pack;

class CPlato {
public:
    // The model "elPlato.o3d" (rotation -1.43117 about x) and the break
    // sprite of "Pla0000.bmp"-"Pla0012.bmp" from the archive; life 0,
    // inactive, both hidden. False when the model has no objects.
    bool Carga(CQ7Pack* archive);
    // A launch at height h with lateral speed s from the clay's side.
    void Lanza(float h, float s);
    // One tick: out of life or out of the lanes the clay goes inactive;
    // an active one is drawn (model or break sprite) and moves on.
    void Actualiza();
    // Hit: no longer a target, the break sound and animation, 11 ticks left.
    void Rompe(int sound);
    // Where the clay will be t ticks on, 32 units ahead along its lane.
    void Prediccion(float t, float* x, float* y, float* z) const;
    void Oculta();
    // A flying, active clay can be targeted.
    bool Blanco() const { return flying && !inactive; }

    float x = 0, y = 0, z = 0;
    float vx = 0, vy = 0, vz = 0;
    int life = 0;
    CModelHolder model;
    uint8_t flying = 0;
    uint8_t side = 0;      // launched from z -2000 when set, from z 0 otherwise
    uint8_t broken = 0;
    uint8_t inactive = 1;
    uint8_t fresh = 0;
    CBitmap3D* pRotura = nullptr;
};

class CParPlatos {
public:
    // Both clays' tick; an inactive one is launched again, from the side
    // whose turn it is, while clays are left and launches are not held.
    void Actualiza();
    // A launch at height 440-839 and speed 20-34.
    void LanzaAzar(CPlato& plato);
    // The clay to aim at: 0 or 1, -1 for none (the flying one; of two, the
    // one with less life left).
    int Objetivo() const;

    CPlato platos[2];
    int restantes = 15;   // clays left to launch in the round
    int porRonda = 15;
    uint8_t siguienteLado = 1;
    uint8_t retener = 0;
};

// A sequence entry: code (four letters, little-endian), start, end, step.
struct EntradaSecuencia {
    uint32_t codigo;
    float inicio, fin, paso;
};
constexpr uint32_t kNUPA = 0x4150554E;  // the gun rises, 0 to 180
constexpr uint32_t kPSID = 0x44495350;  // the shot's recoil, 180 to 190
constexpr uint32_t kACER = 0x52454341;  // back to aim, 190 to 180

class CSecuencia {
public:
    // The three entries of the shooter's move; nothing current.
    void Inicia(CComplex2* model);
    // Nothing while that code is current and unfinished; else its entry
    // becomes current from its start.
    void Selecciona(uint32_t code);
    // One tick: the frame moves a step toward the current entry's end and
    // the model shows it.
    void Avanza();
    bool Terminada() const;
    uint32_t Actual() const;

    EntradaSecuencia tabla[3] = {};
    int actual = -1;
    float frame = 0.0f;
    CComplex2* modelo = nullptr;
};
