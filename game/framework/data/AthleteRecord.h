#pragma once
// Athlete and country records. Their bytes are stored as they are in
// "players.dat", the game block, save files, replays and network messages,
// so the layouts below are file formats (little-endian, no packing needed).
#include <cstddef>
#include <cstdint>

// Order of the thirteen ability values of an athlete.
enum AthleteValue {
    B_FUERZA,
    B_VELOCIDAD,
    B_REFLEJOS,
    B_SALTO,
    B_LANZAMIENTO,
    B_CORRER,
    B_RESISTENCIA,
    B_FORTALEZA,
    E_FUERZA,
    E_VELOCIDAD,
    E_CORRER,
    E_CONCENTRACION,
    E_FATIGA,
    kNumAthleteValues
};

struct AthleteRecord {
    uint8_t nPais;         // country number, 1-based in the order of "paises.ini"
    char szNombre[64];     // zero-terminated
    char szIniciales[4];   // country initials, zero-terminated
    char szModelo[32];     // model name, zero-terminated
    char szPiel[32];       // skin name, zero-terminated
    uint8_t abPadding[3];
    float afValores[kNumAthleteValues];  // indexed by AthleteValue
};
static_assert(sizeof(AthleteRecord) == 188, "AthleteRecord is 188 bytes");
static_assert(offsetof(AthleteRecord, szNombre) == 1, "AthleteRecord layout");
static_assert(offsetof(AthleteRecord, szIniciales) == 65, "AthleteRecord layout");
static_assert(offsetof(AthleteRecord, szModelo) == 69, "AthleteRecord layout");
static_assert(offsetof(AthleteRecord, szPiel) == 101, "AthleteRecord layout");
static_assert(offsetof(AthleteRecord, afValores) == 136, "AthleteRecord layout");

constexpr int kAtletasPorPais = 14;  // athletes of one country in the game block

struct CountryRecord {
    int32_t nPuntos;
    int32_t nPuntosCombinada;
    int32_t nPuntosPrueba;
    int32_t nPuesto;
    int32_t nCalle;
    float fResultado;
    float fIntento[3];
    float fReaccion;
    char szPais[32];
    char szIniciales[4];
    AthleteRecord p[kAtletasPorPais];
};
static_assert(sizeof(CountryRecord) == 2708, "CountryRecord is 2708 bytes");
static_assert(offsetof(CountryRecord, fResultado) == 20, "CountryRecord layout");
static_assert(offsetof(CountryRecord, fIntento) == 24, "CountryRecord layout");
static_assert(offsetof(CountryRecord, fReaccion) == 36, "CountryRecord layout");
static_assert(offsetof(CountryRecord, szPais) == 40, "CountryRecord layout");
static_assert(offsetof(CountryRecord, szIniciales) == 72, "CountryRecord layout");
static_assert(offsetof(CountryRecord, p) == 76, "CountryRecord layout");

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are stored as little-endian bytes");
