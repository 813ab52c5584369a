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

// The game block: per-event flags and marks (31 rows by event index) and the
// ten competing countries; e[0] is the player's country, e[1] player two's
// in split-screen games.
struct PartidaData {
    uint8_t abReservado0[248];
    int32_t bAbierta[31];  // event unlocked in the competition's events menu
    int32_t bMinimo[31];   // reference mark reached
    uint8_t abReservado1[124];
    float fMinimo[31];     // reference mark, in the event's unit
    float fMejor[31];      // the player's best; 0 = none
    int32_t nMedallas[31][3];  // gold, silver and bronze medals won
    CountryRecord e[10];
};
static_assert(sizeof(PartidaData) == 28320, "PartidaData is 28,320 bytes");
static_assert(offsetof(PartidaData, bAbierta) == 248, "PartidaData layout");
static_assert(offsetof(PartidaData, bMinimo) == 372, "PartidaData layout");
static_assert(offsetof(PartidaData, fMinimo) == 620, "PartidaData layout");
static_assert(offsetof(PartidaData, fMejor) == 744, "PartidaData layout");
static_assert(offsetof(PartidaData, nMedallas) == 868, "PartidaData layout");
static_assert(offsetof(PartidaData, e) == 1240, "PartidaData layout");

// The arcade state: handicap, sex and player country (int32 each), then the
// game block.
constexpr int kArcadeStateSize = 12 + static_cast<int>(sizeof(PartidaData));
static_assert(kArcadeStateSize == 28332, "the arcade state is 28,332 bytes");
