/*
 * Advances the career calendar and applies a day's rules, all on the shared g_Manager.
 * SuperManagerLoop fixes the order: a competition due today is settled first, then the next date
 * is looked up, then play time moves Hoy, because the clock may not run past Prox. Training,
 * fatigue and wear run only on ticks where the date moved; promotion and check-ups are tested on
 * each tick. Messages act as the brake: a push zeroes iAvance, and Clock does nothing while it is
 * zero.
 */
#include "game/career/DailySim.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "game/career/Calendar.h"
#include "game/career/CareerSettings.h"
#include "game/career/CareerState.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/menus/BitmapMenu.h"

namespace {

// The days from Ref to Prox are rescaled to 0-375, so iFormaIni and iFormaFin mean the same
// however long the gap is.
constexpr int kFormaEscala = 375;
// Doubles as the mark of an in-form day: DailyEffects compares Form's result with it by ==, which
// is exact because Form returns this very constant.
constexpr double kFactorEnForma = 4.0;

// A count outside 0 to kMaxMensajes is treated as full. Slot kMaxMensajes itself is written, so
// the array needs one entry more than that. A push on a full queue ends before the sound.
void Push(int32_t* queue, int32_t* count, int id) {
    g_Manager.iAvance = 0;
    if (*count < 0 || *count > kMaxMensajes) *count = kMaxMensajes;
    queue[*count] = id;
    if (*count == kMaxMensajes) return;
    *count += 1;
    Menu_PlaySound(g_iSndBSimple);
}

int Pop(int32_t* queue, int32_t* count) {
    if (*count <= 0) return -1;
    *count -= 1;
    const int id = queue[*count];
    queue[*count] = -1;
    return id;
}

bool SameDate(const Fecha& a, const Fecha& b) { return a.dia == b.dia && a.mes == b.mes && a.anyo == b.anyo; }

// Step 1: the competition day of Prox, on the call after it arrives.
void CompetitionDay() {
    CareerState& g = g_Manager;
    if (Calendar_FechaVacia(g.Prox)) {
        g.iAvance = 0;
        return;
    }
    if (!SameDate(g.Prox, g.Hoy)) return;
    const int m = g.Hoy.mes - 1;
    for (int s = 0; s < kClaseMes; ++s) {
        const int j = g.aiCompMes[m * kClaseMes + s];
        // A slot holds an index into the month's aCompeticiones; the -1 written below once a
        // competition is settled fails this test.
        if (j < 0 || j >= kCompMes || g.aCompeticiones[m][j].dia != g.Hoy.dia) continue;
        g.bCompeticionHoy = 1;
        for (int c = 0; c < 8; ++c) MiVPartida.e[c].nPuntosCombinada = 0;
        chequeo_medico();
        // The check-up above has just refreshed bLesionado, so injury is judged on the current
        // joint states and outranks missing targets.
        if (g.bLesionado) {
            PonMensajeManager(6);
            g.bCompeticionHoy = 0;
        } else if (CuentaMinimosSuperados() < g.iProxMinimo) {
            PonMensajeManager(2);
            g.bCompeticionHoy = 0;
        } else {
            PonMensajeManager(1);
        }
        // Taking part or turned away, the competition is used up, so the next tick does not settle
        // it again.
        g.aiNumClase[m] -= 1;
        g.aiCompMes[m * kClaseMes + s] = -1;
        g.aiInscrito[m * kInscritoMes + j] = 0;
        g.iAvance = 0;
        // Form measures the next stretch of training from this day.
        g.Ref = g.Prox;
    }
}

// Step 3: play time into days, never past Prox. True when a day passed.
bool Clock() {
    CareerState& g = g_Manager;
    if (g.iAvance == 0) return false;
    g.iAcumTiempo += g.iAvance == 1 ? g_iDeltaMs : 2 * g_iDeltaMs;
    const float length = CareerSettings_DayLength();
    if (g.iAcumTiempo < length) return false;
    // With a day length of 1000 and 2500 accumulated, two days pass and 500 stays for later ticks.
    const int days = static_cast<int>(g.iAcumTiempo / length);
    int step = days;
    if (!Calendar_FechaVacia(g.Prox)) {
        const int left = DiasEntreFechas(&g.Hoy, &g.Prox);
        // The cap shortens only the move of the date: with three days accumulated and one left,
        // Hoy moves by one while all three days' time is taken off below, so none of it spills
        // past the competition.
        if (left > 0 && step > left) step = left;
    }
    g.Hoy.dia += step;
    // nDiasRestantes is still the value SuperManagerLoop stored on the previous tick, before this
    // move of Hoy.
    if (g.nDiasRestantes == 15 && CuentaMinimosSuperados() < g.iProxMinimo) PonMensajeEntrenador(1);
    if (g.nDiasHastaChequeo == 15) PonMensajeMedico(1);
    g.iAcumTiempo -= static_cast<int>(days * length);
    g.nDiasDesdeChequeo += 1;
    if (g.nDiasHastaChequeo > 0) g.nDiasHastaChequeo -= 1;
    if (g.Hoy.dia > Calendar_DiasMes(g.Hoy.mes)) CambiaMes();
    return true;
}

void Texts() {
    CareerState& g = g_Manager;
    CareerTexts& t = g_CareerTexts;
    const struct {
        char* text;
        int value;
    } rows[] = {{t.szHoyDia, g.Hoy.dia},         {t.szHoyMes, g.Hoy.mes},           {t.szHoyAnyo, g.Hoy.anyo},
                {t.szProxDia, g.Prox.dia},       {t.szProxMes, g.Prox.mes},         {t.szProxAnyo, g.Prox.anyo},
                {t.szMsgAtleta, g.nMsgAtleta},   {t.szMsgMedico, g.nMsgMedico},     {t.szMsgEntrenador, g.nMsgEntrenador},
                {t.szMsgManager, g.nMsgManager}};
    // Two digits and the terminator fit the 4 bytes; a year of 1998 shows as 98.
    for (const auto& r : rows) std::snprintf(r.text, 4, "%02d", r.value % 100);
}

// Step 6.1: the form window; the day's factor.
double Form() {
    CareerState& g = g_Manager;
    const int total = Calendar_FechaVacia(g.Prox) ? 0 : DiasEntreFechas(&g.Ref, &g.Prox);
    // No next competition, or one on Ref itself, gives the neutral factor and keeps the division
    // below from a zero total.
    if (total <= 0) return 1.0;
    // With 50 days from Ref to Prox and 20 of them gone, the position is 20 * 375 / 50 = 150.
    const long long position = static_cast<long long>(DiasEntreFechas(&g.Ref, &g.Hoy)) * kFormaEscala / total;
    // A message pushed by Clock on this same tick has already zeroed iAvance; bEnForma then
    // changes without an announcement.
    const bool talks = g.iAvance != 0 && g.iFormaFin - g.iFormaIni > 11;
    if (position >= g.iFormaIni && position <= g.iFormaFin) {
        if (!g.bEnForma && talks) PonMensajeEntrenador(3);
        g.bEnForma = 1;
        return kFactorEnForma;
    }
    if (g.bEnForma && talks) PonMensajeEntrenador(4);
    g.bEnForma = 0;
    return 1.0;
}

bool AnyInState3(std::initializer_list<int> joints) {
    for (int j : joints)
        if (g_Manager.aiEstadoArt[j] == 3) return true;
    return false;
}

// Growth is a percentage of the margin of value over fatigue: plan 30 plus common 10, fact 0.5,
// factor 1, value 60 and fatigue 20 give 40 * 0.5 * 0.01 * 40 = 8. With fatigue above the value
// the margin is negative and training lowers it.
void Train(float& value, int plan, float fact, double factor) {
    const CareerState& g = g_Manager;
    value += (g.afPlan[plan] + g.afPlan[PLAN_COMUN]) * fact * factor * 0.01 * (value - g.fFatiga);
}

float Clamp(float v, float lo, float hi) { return v > hi ? hi : (v < lo ? lo : v); }

// Load beyond the joint's care plus the common plan wears it, and a smaller load heals it, in
// proportion to what the joint has left. Load 40 against 20, fDesgFuerza 0.5, factor 1 and joint
// 80 take off 8.
void Wear(float& joint, int art, float load, double factor) {
    const CareerState& g = g_Manager;
    joint -= (load - (g.afCuidado[art] + g.afPlan[PLAN_COMUN])) * g.fDesgFuerza * factor * 0.01 * joint;
    if (joint > 100.0f) joint = 100.0f;
}

// Higher is healthier, and a boundary value falls into the worse state: 75 gives 1, 5 gives 4.
int JointState(float v) {
    if (v > 75.0f) return 0;
    if (v > 50.0f) return 1;
    if (v > 25.0f) return 2;
    if (v > 5.0f) return 3;
    return 4;
}

// Training comes first and so uses the joint states and fatigue left by the previous day; the
// states are renewed at the end.
void DailyEffects() {
    CareerState& g = g_Manager;
    const double factor = Form();
    const float* plan = g.afPlan;
    if (plan[PLAN_FUERZA] != 0 && !AnyInState3({ART_CODO, ART_HOMBRO}))
        Train(g.fFuerza, PLAN_FUERZA, g.fFactFuerza, factor);
    if (plan[PLAN_VELOCIDAD] != 0 && !AnyInState3({ART_TOBILLO, ART_PIE, ART_CADERA}))
        Train(g.fVelocidad, PLAN_VELOCIDAD, g.fFactVelocidad, factor);
    if (plan[PLAN_ACELERACION] != 0 && !AnyInState3({ART_TOBILLO, ART_PIE, ART_CADERA}))
        Train(g.fAceleracion, PLAN_ACELERACION, g.fFactAceleracion, factor);
    if (plan[PLAN_SALTO] != 0 && !AnyInState3({ART_CUELLO, ART_RODILLA}))
        Train(g.fSalto, PLAN_SALTO, g.fFactSalto, factor);
    if (plan[PLAN_RESISTENCIA] != 0) Train(g.fResistencia, PLAN_RESISTENCIA, g.fFactResistencia, factor);
    if (plan[PLAN_REFLEJOS] != 0) Train(g.fReflejos, PLAN_REFLEJOS, g.fFactReflejos, factor);

    // Being in form costs fatigue; any other day recovers the same amount.
    g.fFatiga += factor == kFactorEnForma ? g.fFactFatiga : -g.fFactFatiga;
    for (float* v : {&g.fFuerza, &g.fVelocidad, &g.fAceleracion, &g.fSalto, &g.fResistencia, &g.fReflejos})
        *v = Clamp(*v, 10.0f, 100.0f);
    g.fFatiga = Clamp(g.fFatiga, 5.0f, 100.0f);

    const float fuerza = plan[PLAN_FUERZA], salto = plan[PLAN_SALTO];
    const float carrera = plan[PLAN_VELOCIDAD] + plan[PLAN_ACELERACION];
    Wear(g.fCodo, ART_CODO, fuerza, factor);
    Wear(g.fHombro, ART_HOMBRO, fuerza, factor);
    Wear(g.fCuello, ART_CUELLO, salto, factor);
    Wear(g.fRodilla, ART_RODILLA, salto, factor);
    Wear(g.fTobillo, ART_TOBILLO, carrera, factor);
    Wear(g.fPie, ART_PIE, carrera, factor);
    Wear(g.fCadera, ART_CADERA, carrera, factor);

    // The position here is the index into aiEstadoArt, which AnyInState3 reads by ART_ constant,
    // so the two orders must agree.
    const float joints[kNumJoints] = {g.fCodo, g.fHombro, g.fCuello, g.fRodilla, g.fTobillo, g.fPie, g.fCadera};
    for (int j = 0; j < kNumJoints; ++j) g.aiEstadoArt[j] = JointState(joints[j]);
}

void Promotion() {
    CareerState& g = g_Manager;
    const int points = MiVPartida.e[0].nPuntos;
    const struct {
        int threshold, clase, message;
    } steps[] = {{Career_PuntosClaseB(), 1, 4}, {Career_PuntosClaseA(), 2, 5}};
    // Points that reach both thresholds at once climb both steps in one tick, each with its
    // message. The class never drops here.
    for (const auto& s : steps) {
        if (points < s.threshold || g.iClase >= s.clase) continue;
        PonMensajeManager(s.message);
        g.iClase = s.clase;
        PonCompeticiones();
        std::memset(g.aiInscrito, 0, sizeof g.aiInscrito);
    }
}

void CheckUps() {
    CareerState& g = g_Manager;
    if (g.nDiasHastaChequeo == 0) {
        chequeo_medico();
        g.nDiasDesdeChequeo = 0;
        g.nDiasHastaChequeo = CareerSettings_CheckupDays();
    }
    for (int j = 0; j < kNumJoints; ++j) {
        // Only a fresh change to 3 counts: the check-up copies the states into aiEstadoArtAnt, so
        // the next tick does not fire again.
        if (g.aiEstadoArt[j] == 3 && g.aiEstadoArtAnt[j] != 3) {
            chequeo_medico();
            break;
        }
    }
}

}  // namespace

void PonMensajeEntrenador(int id) { Push(g_Manager.aiMsgEntrenador, &g_Manager.nMsgEntrenador, id); }
void PonMensajeMedico(int id) { Push(g_Manager.aiMsgMedico, &g_Manager.nMsgMedico, id); }

void PonMensajeManager(int id) {
    CareerState& g = g_Manager;
    // Needed besides the one in Push, since a duplicate id returns before reaching it and must
    // still stop the clock.
    g.iAvance = 0;
    for (int i = 0; i < g.nMsgManager && i < kColaMensajes; ++i)
        if (g.aiMsgManager[i] == id) return;
    Push(g.aiMsgManager, &g.nMsgManager, id);
}

int Career_PopAtleta() { return Pop(g_Manager.aiMsgAtleta, &g_Manager.nMsgAtleta); }
int Career_PopMedico() { return Pop(g_Manager.aiMsgMedico, &g_Manager.nMsgMedico); }
int Career_PopEntrenador() { return Pop(g_Manager.aiMsgEntrenador, &g_Manager.nMsgEntrenador); }
int Career_PopManager() { return Pop(g_Manager.aiMsgManager, &g_Manager.nMsgManager); }

int CuentaMinimosSuperados() {
    struct Discipline {
        int event;
        bool timed;
    };
    static const Discipline kMen[] = {{0, true},  {2, true},  {14, true}, {3, true},   {5, false},
                                      {8, false}, {7, false}, {9, false}, {10, false}, {11, false}};
    static const Discipline kWomen[] = {{1, true}, {13, true}, {3, true}, {5, false}, {7, false}, {9, false}, {10, false}};
    const bool men = g_iSexo == 0;
    const Discipline* list = men ? kMen : kWomen;
    const int count = men ? 10 : 7;
    const float* best = MiVPartida.fMejor;
    const float* target = MiVPartida.fMinimo;
    int met = 0;
    for (int i = 0; i < count; ++i) {
        const int e = list[i].event;
        // A timed best of 10.8 meets a target of 11.0; in the others the larger mark wins.
        met += list[i].timed ? (best[e] != 0.0f && best[e] <= target[e]) : best[e] >= target[e];
    }
    return met;
}

void chequeo_medico() {
    CareerState& g = g_Manager;
    bool persisted = false, overloaded = false, leave = false;
    for (int i = 0; i < kNumJoints; ++i) {
        // Must read the previous state before the next line overwrites it.
        if (g.aiEstadoArtAnt[i] == 3 && g.aiEstadoArt[i] == 3) persisted = true;
        g.aiEstadoArtAnt[i] = g.aiEstadoArt[i];
        if (g.aiEstadoArt[i] == 4) {
            leave = true;
            // Stored as 3, so a joint that recovers from 4 to 3 counts as persisting, not as a new
            // overload.
            g.aiEstadoArtAnt[i] = 3;
        }
        if (g.aiEstadoArt[i] == 3) overloaded = true;
    }
    g.bLesionado = overloaded ? 1 : 0;
    // The gravest finding wins, and one doctor's message is sent per check-up.
    if (leave) {
        PonMensajeMedico(5);
        g.bBajaMedica = 1;
    } else if (persisted) {
        g.iEstado = 2;
        PonMensajeMedico(4);
    } else if (overloaded) {
        g.iEstado = 2;
        PonMensajeMedico(3);
    } else {
        g.iEstado = 1;
        PonMensajeMedico(2);
    }
    // Exhaustion overrides the state chosen above, but not its message.
    if (g.fFatiga >= 75.0f) {
        g.iEstado = 3;
        g.bAgotado = 1;
    }
}

void SuperManagerLoop() {
    CareerState& g = g_Manager;
    CompetitionDay();
    BuscaProximaCompeticion();
    const bool dayPassed = Clock();
    const int left = Calendar_FechaVacia(g.Prox) ? 0 : DiasEntreFechas(&g.Hoy, &g.Prox);
    g.nDiasRestantes = left < 0 ? 0 : left;
    // Runs before the daily effects, so messages they push show in the counters from the next
    // tick.
    Texts();
    if (dayPassed) DailyEffects();
    Promotion();
    CheckUps();
}
