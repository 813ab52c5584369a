#pragma once
// The saved image of a career: sex, country, the game block and the saved
// fields of g_Manager, 31,561 little-endian bytes with no padding (fields
// from szProxNombre on are unaligned). Written and read over byte buffers;
// the save slots carry it after their 36-byte header.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/career/CareerState.h"
#include "game/framework/data/AthleteRecord.h"

#pragma pack(push, 1)
struct CareerBody {
    int32_t iSexo;
    int32_t iPaisJugador;
    PartidaData MiVPartida;
    float afCuidado[kNumJoints];
    float afPlan[7];
    Fecha Hoy, Prox;
    int32_t iProxClase, iProxMinimo;
    Fecha Ref;
    int32_t nMsgAtleta, aiMsgAtleta[kColaMensajes];
    int32_t nMsgMedico, aiMsgMedico[kColaMensajes];
    int32_t nMsgEntrenador, aiMsgEntrenador[kColaMensajes];
    int32_t nMsgManager, aiMsgManager[kColaMensajes];
    char szEntrenador[64];
    char szProxNombre[65];
    int32_t iEspecialidad;
    float fFuerza, fVelocidad, fAceleracion, fSalto, fResistencia, fReflejos, fFatiga;
    float fEfFuerza, fEfVelocidad, fEfAceleracion, fEfSalto, fEfResistencia;
    float fTopeCreador, fTopePlan, fTopeCuidados;
    float fPuntosCreador, fPuntosPlan, fPuntosCuidados;
    float fTiempo;
    float fFactFuerza, fFactVelocidad, fFactAceleracion, fFactSalto, fFactResistencia, fFactReflejos, fFactFatiga;
    float fChequeo;
    // Scalar joints in the body's own order.
    float fCuello, fHombro, fCodo, fCadera, fRodilla, fTobillo, fPie;
    float fDesgFuerza, fDesgVelocidad, fDesgAceleracion, fDesgSalto, fDesgResistencia;
    float fBonusVelocidad, fBonusFondo, fBonusLanzamiento, fBonusSalto;
    int32_t reservado1[10], reservado2[10];
    int32_t aiEstadoArt[kNumJoints], aiEstadoArtAnt[kNumJoints], reservado3[kNumJoints];
    int32_t nDiasDesdeChequeo, nDiasHastaChequeo;
    int32_t aiNumClase[kMesesAnyo];
    int32_t aiCompMes[kMesesAnyo * kClaseMes];
    int32_t iMesSel;
    int32_t aiInscrito[kMesesAnyo * kInscritoMes];
    int32_t iFormaIni, iFormaFin;
    int32_t iClase;
    int32_t nPruebasAbiertas;
    int32_t bLesionado;
    int32_t iEstado;
    int32_t iCara;
};
#pragma pack(pop)

static_assert(sizeof(CareerBody) == 31561, "the career body is 31,561 bytes");
static_assert(offsetof(CareerBody, MiVPartida) == 8, "CareerBody layout");
static_assert(offsetof(CareerBody, afCuidado) == 28328, "CareerBody layout");
static_assert(offsetof(CareerBody, Hoy) == 28384, "CareerBody layout");
static_assert(offsetof(CareerBody, nMsgAtleta) == 28428, "CareerBody layout");
static_assert(offsetof(CareerBody, szEntrenador) == 30044, "CareerBody layout");
static_assert(offsetof(CareerBody, szProxNombre) == 30108, "CareerBody layout");
static_assert(offsetof(CareerBody, iEspecialidad) == 30173, "CareerBody layout");
static_assert(offsetof(CareerBody, fCuello) == 30285, "CareerBody layout");
static_assert(offsetof(CareerBody, reservado1) == 30349, "CareerBody layout");
static_assert(offsetof(CareerBody, aiEstadoArt) == 30429, "CareerBody layout");
static_assert(offsetof(CareerBody, nDiasDesdeChequeo) == 30513, "CareerBody layout");
static_assert(offsetof(CareerBody, aiInscrito) == 30765, "CareerBody layout");
static_assert(offsetof(CareerBody, iFormaIni) == 31533, "CareerBody layout");
static_assert(offsetof(CareerBody, bLesionado) == 31549, "CareerBody layout");
static_assert(offsetof(CareerBody, iCara) == 31557, "CareerBody layout");

constexpr size_t kCareerBodySize = sizeof(CareerBody);
// Older bodies that end before bLesionado, iEstado or iCara.
constexpr size_t kCareerBodySinLesion = offsetof(CareerBody, bLesionado);
constexpr size_t kCareerBodySinEstado = offsetof(CareerBody, iEstado);
constexpr size_t kCareerBodySinCara = offsetof(CareerBody, iCara);

// The live career (g_iSexo, g_iPaisJugador, MiVPartida, g_Manager) as a body.
void Career_ToBody(CareerBody* body);

// Records_Save, then the body's bytes.
std::vector<uint8_t> GrabaManager();
// Takes a body of `size` bytes (more ignored; the three older lengths load
// with bLesionado 1, iEstado 1 and iCara kept) only when it is sound: sex,
// country, dates, queue counts, every ranged field, finite floats. Then the
// names are terminated, the career committed, Records_Load, PonCompeticiones
// and szMes. False with nothing changed otherwise.
bool CargaManager(const uint8_t* bytes, size_t size);
