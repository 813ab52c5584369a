#pragma once
// The network match messages: their types and byte layouts (little-endian;
// every message opens with an 8-byte header: int16 type, int16 origin slot,
// four bytes unused), and the one acceptance check every match handler runs
// before it reads a message. The synchronisation state of a match is
// declared in VelmGlobals.h.
#include <cstddef>
#include <cstdint>

#include "game/framework/data/AthleteRecord.h"

enum MatchType {
    MSG_ESTADO = 1,          // one competitor's state (client to all)
    MSG_SALIDA = 2,          // go: ends espera_salida
    MSG_PREPARA_CARRERA = 3, // race set-up (host)
    MSG_HUD = 4,             // race HUD state (host; sent by nobody yet)
    MSG_SENAL = 5,           // a signal code
    MSG_LLEGADA = 6,         // arrival at a barrier
    MSG_DATOS8 = 7,
    MSG_DATOS = 8,
    MSG_RESULTADOS_CARRERA = 9,
    MSG_ABORTA_CARRERA = 10,
    MSG_TIEMPO = 11,
    MSG_FIN_CARRERA = 12,
    MSG_ESTADO_TODOS = 13,
    MSG_VALLA = 14,
    MSG_LLEGADA2 = 15,       // arrival at the races' second barrier
    MSG_DATOS_FONDO = 16,
    MSG_ESTADO_EQUIPO = 17,
    MSG_ESTADO_EQUIPOS = 18,
    MSG_TESTIGO = 19,
    MSG_ABORTA = 30,         // abort (menus, field events, results)
    MSG_CONTINUA = 31,       // results: continue
    MSG_MARCAS = 32,         // one player's three attempt marks
    MSG_INFO_MENUS = 33,     // game block and the computer competitors' marks (host)
};

struct MatchHeader {
    int16_t type;
    int16_t origin;
    int32_t unused;
};
static_assert(sizeof(MatchHeader) == 8, "match header is 8 bytes");

// A competitor's state (message 1, and the entries of message 13).
struct EstadoJugador {
    MatchHeader h;
    int32_t slot;
    int32_t anim;
    float frame;  // rounded up to a whole frame
    float x, z;
    float heading;
    float speed;  // non-zero lets the receiver advance the frame between states
    int32_t link;
};
static_assert(sizeof(EstadoJugador) == 40, "state record is 40 bytes");

// A relay runner's state (entries of messages 17 and 18).
struct EstadoRelevo {
    MatchHeader h;
    int32_t team;
    int32_t anim;
    float frame;
    float x, z;
    float heading;
    float speed;
    int32_t visible;
    int32_t link;
};
static_assert(sizeof(EstadoRelevo) == 44, "relay runner record is 44 bytes");

struct MsgPreparaCarrera {  // 3
    MatchHeader h;
    AthleteRecord atletas[8];
    int32_t sexo;
    int32_t competidores;
    int32_t estadio;
    float velocidad[8];
    float impulso[8];
    float reaccion[8];
};
static_assert(offsetof(MsgPreparaCarrera, sexo) == 1512 && sizeof(MsgPreparaCarrera) == 1620, "message 3");

struct MsgSenal {  // 5
    MatchHeader h;
    int32_t codigo;
    int32_t unused;
};
struct MsgDatos8 {  // 7
    MatchHeader h;
    int32_t valores[8];
};
struct MsgDatos {  // 8
    MatchHeader h;
    int32_t a, b;
};

struct MsgResultadosCarrera {  // 9
    MatchHeader h;
    int32_t minutos[8];
    int32_t segundos[8];
    int32_t centesimas[8];
    int32_t milesimas[8];  // tenths of a millisecond within the hundredth
    int32_t puesto[8];
    float reaccion[8];
    char iniciales[8][30];
    char nombre[8][30];
};
static_assert(offsetof(MsgResultadosCarrera, iniciales) == 200 && sizeof(MsgResultadosCarrera) == 680, "message 9");

struct MsgTiempo {  // 11
    MatchHeader h;
    int32_t slot;
    int32_t minutos, segundos, centesimas, milesimas;
};
struct MsgEstadoTodos {  // 13
    MatchHeader h;
    EstadoJugador estados[8];
};
struct MsgValla {  // 14
    MatchHeader h;
    int32_t calle, valla;
};
struct MsgDatosFondo {  // 16
    MatchHeader h;
    int32_t a, b, c;
};
struct MsgEstadoEquipo {  // 17, and each team block of 18
    MatchHeader h;
    EstadoRelevo corredores[4];
};
struct MsgEstadoEquipos {  // 18
    MatchHeader h;
    MsgEstadoEquipo equipos[8];
};
struct MsgTestigo {  // 19
    MatchHeader h;
    int32_t equipo, corredor;
    int32_t ceros[3];
};
struct MsgMarcas {  // 32
    MatchHeader h;
    int32_t slot;
    float marcas[3];
};
// 33: the block at 8; competitor i's three marks at 28340 + 24 i, so
// floats 3 + 6 i .. 5 + 6 i of the area after the block (MarcasCpu).
struct MsgInfoMenus {
    MatchHeader h;
    PartidaData partida;
    float area[48];
    float* MarcasCpu(int i) { return &area[3 + 6 * i]; }
    const float* MarcasCpu(int i) const { return &area[3 + 6 * i]; }
};
static_assert(sizeof(MsgTiempo) == 28 && sizeof(MsgEstadoTodos) == 328 && sizeof(MsgEstadoEquipo) == 184 &&
                  sizeof(MsgEstadoEquipos) == 1480 && sizeof(MsgTestigo) == 28 && sizeof(MsgMarcas) == 24,
              "match message sizes");
static_assert(offsetof(MsgInfoMenus, area) == 28328 && sizeof(MsgInfoMenus) == 28520, "message 33");

// The exact size of a match type, 0 for a type that is not one.
uint32_t MatchMessage_Size(int type);
// Types only the host sends: 2, 3, 4, 9, 13, 18, 31, 33.
bool MatchMessage_HostOnly(int type);
// The slot of the machine that sent the message: on a client the origin of
// what came through the host, else the sender's row; -1 when unknown.
int MatchMessage_Sender(const void* message, uint32_t from);
// The check every match handler runs first: the message's type when it is a
// match type at exactly its size and, for a host-only type, came from the
// host's player with origin 0 to a client; 0 otherwise (drop it).
int MatchMessage_Accept(const void* message, uint32_t size, uint32_t from);
