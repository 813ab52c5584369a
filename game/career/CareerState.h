#pragma once
// The bottom of the career model: the career record g_Manager (one created
// athlete living through a calendar of days and competitions), its dates and
// calendar rows. The calendar (Calendar.h) and the saved image (CareerBody.h)
// stand on it; a career is started by CareerStart.h, which reads the
// settings (CareerSettings.h).
#include <cstddef>
#include <cstdint>

struct Fecha {
    int32_t dia;
    int32_t mes;   // 1-12
    int32_t anyo;  // 0-99; (0, 0, 0) is no date
};

// One competition of "compet.ini" (in memory only).
struct CompeticionRecord {
    char nombre[68];
    int32_t dia;
    int32_t mes;
    int32_t anyo;    // year of its next occurrence
    int32_t clase;   // 0-2
    int32_t minimo;  // class targets to meet to take part
};
static_assert(sizeof(CompeticionRecord) == 88, "CompeticionRecord is 88 bytes");

// Joint order of the per-joint arrays (afCuidado, aiEstadoArt, aiEstadoArtAnt).
enum CareerJoint { ART_CODO, ART_HOMBRO, ART_CUELLO, ART_RODILLA, ART_TOBILLO, ART_PIE, ART_CADERA, kNumJoints };
// Entries of afPlan; PLAN_COMUN is added to every gain and every joint's care.
enum CareerPlan { PLAN_FUERZA, PLAN_VELOCIDAD, PLAN_ACELERACION, PLAN_SALTO, PLAN_RESISTENCIA, PLAN_REFLEJOS, PLAN_COMUN };
// Specialties.
enum CareerEspecialidad { ESP_VELOCIDAD, ESP_FONDO, ESP_LANZAMIENTO, ESP_SALTO };

constexpr int kMesesAnyo = 12;
constexpr int kCompMes = 12;      // competitions a month can hold
constexpr int kClaseMes = 4;      // competitions of one class a month can list
constexpr int kInscritoMes = 16;  // stride of aiInscrito by month
constexpr int kColaMensajes = 100;
constexpr int kMaxMensajes = 99;  // a count stops here; further pushes overwrite slot 99

struct CareerState {
    // Saved (CareerBody.h gives the order).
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
    int32_t iFormaIni, iFormaFin;  // form window, 0-376 along the preparation period
    int32_t iClase;
    int32_t nPruebasAbiertas;
    int32_t bLesionado;
    int32_t iEstado;  // 1 fit, 2 injured, 3 exhausted
    int32_t iCara;    // 1 or 2

    // Runtime only.
    int32_t iAvance;  // 0 stopped, 1 normal, 2 fast
    int32_t iAcumTiempo;
    int32_t bCompeticionHoy;
    int32_t nDiasRestantes;
    int32_t bEnForma;
    int32_t bBajaMedica;
    int32_t bAgotado;
    int32_t bDeEntrenamiento;
    float fBonusAbrirPrueba, fBonusOro, fBonusOtras;
    // Promotion thresholds (class 2, class 1) of both sexes: the sex in force
    // when a promotion is checked chooses.
    int32_t aiPuntosClaseA[2], aiPuntosClaseB[2];
    float fFatigaComp, fFatigaEntrena;
    char aszMeses[kMesesAnyo][32];
    char szMes[32];
    CompeticionRecord aCompeticiones[kMesesAnyo][kCompMes];
    int32_t aiNumComp[kMesesAnyo];
};

extern CareerState g_Manager;
// Position in the running combined competition, -1 when none runs.
extern int32_t iPruebaCombinada;

// Label texts the career screens bind, refreshed by SuperManagerLoop: today's
// and the next competition's day, month and year ("%02d"), and the counts of
// the athlete, doctor, trainer and manager queues.
struct CareerTexts {
    char szHoyDia[4], szHoyMes[4], szHoyAnyo[4];
    char szProxDia[4], szProxMes[4], szProxAnyo[4];
    char szMsgAtleta[4], szMsgMedico[4], szMsgEntrenador[4], szMsgManager[4];
};
extern CareerTexts g_CareerTexts;

// The career archive and its files.
constexpr char kCareerArchive[] = "manager\\mcreador.dat";

// The promotion thresholds of the sex in force.
int Career_PuntosClaseA();
int Career_PuntosClaseB();

// Copies text into a whole array: cleared first, cut to N - 1.
void Career_SetText(char* dest, size_t size, const char* src);
template <size_t N>
void Career_SetText(char (&dest)[N], const char* src) {
    Career_SetText(dest, N, src);
}
