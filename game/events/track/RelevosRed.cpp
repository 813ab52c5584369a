// The relays over the network: the shared network frame (CarreraRed) with
// the relays' movement of four runners a team, their team states (17, 18)
// and hand-overs (19) sent, the host's speed step.
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Marcador.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/track/Carrera.h"
#include "game/events/track/CarreraCarga.h"
#include "game/events/track/CarreraRed.h"
#include "game/events/track/Relevos.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/net/Match.h"
#include "game/framework/screens/Tutorial.h"

namespace {

// A remote computer team on a client: ms its current runner has run, so a
// hand-over is not taken at the line where every 4 x 400 leg waits.
float g_afTramoRemoto[kMaxCorredores];

float Tick() { return static_cast<float>(g_iTickMs); }
int Equipos() { return g_iNumJugadores < kMaxCorredores ? (g_iNumJugadores < 0 ? 0 : g_iNumJugadores) : kMaxCorredores; }
bool Es400() { return g_Carrera.pDef && g_Carrera.pDef->iPrueba == 18; }

// At the gun, before its barrier: the host's first shot (the second follows
// the barrier on every machine); in the 4 x 400 the next runners of every
// team this machine drives show 12 s later (the host's teams and a client's
// own alike).
void DisparoRelevos() {
    if (CarreraRed_Host()) Carrera_Pistola();
    if (!Es400()) return;
    for (int t = 0; t < Equipos(); ++t) {
        if (!CarreraRed_Conduce(t)) continue;
        g_abTrasRelevo[t] = 1;
        g_afTiempoMostrar[t] = 12000.0f;
    }
}

// One tick of a team this machine drives; its hand-overs go out as 19.
void EquipoPropio(int t, bool sombra) {
    const int antes = g_aiCorredorActual[t];
    relevos_Equipo(t, sombra);
    if (g_aiCorredorActual[t] > antes) env_testigo(t, g_aiCorredorActual[t]);
}

// A remote team: frozen, each runner on his queued states.
void EquipoRemoto(int t) {
    for (int r = 0; r < kPiernas; ++r) {
        if (CComplex2* m = g_apRelevista[r][t]) m->m_fSpeed = 0.0f;
        aplica_estado_relevos(t, r);
    }
}

// A client's hand-over of a computer team from the received positions: the
// baton to the next runner once the giver, running for more than 4 s, is in
// the hand-over band; 19 goes out (the host keeps its own).
void CambioRemoto(int t) {
    const int cur = g_aiCorredorActual[t];
    const CComplex2* giver = g_apRelevista[cur][t];
    if (!giver || giver->m_iAnim != REL_CORRER) return;
    g_afTramoRemoto[t] += Tick();
    if (cur >= kPiernas - 1 || g_afTramoRemoto[t] <= 4000.0f) return;
    if (!Relevos_Zona(relevos_DistanciaRelevo(cur, t, cur + 1, t)).entrega) return;
    g_afTramoRemoto[t] = 0.0f;
    relevos_Actual(t, cur + 1);
    relevos_PasaTestigo(t);
    env_testigo(t, cur + 1);
}

void EstadosRelevos() {
    if (CarreraRed_Host())
        env_estado_equipos();
    else
        env_estado_equipo();
}

void ExtrasRelevos() {
    EstadoCarrera& c = g_Carrera;
    relevos_TextoReloj();
    relevos_Barras();
    for (int t = 0; t < Equipos(); ++t)
        if (CarreraRed_Conduce(t)) g_afVelRelevo[g_aiCorredorActual[t]][t] = g_afVelocidad[t];
    const int f = c.iFase;
    g_MarcadorHud.m_bVisible =
        c.bEnJuego && f != FASE_PRESENTACION && f != FASE_HACIA_TACOS && f != FASE_ENTRANDO && !g_bTutorial ? 1 : 0;
}

ReglasRed Reglas(void (*mueve)()) {
    ReglasRed r;
    r.pfnAcelera = relevos_AceleraCpuRed;
    r.pfnExtras = ExtrasRelevos;
    r.pfnMueve = mueve;
    r.pfnDisparo = DisparoRelevos;
    r.pfnEstados = EstadosRelevos;
    return r;
}

const ReglasRed kReglasServer = Reglas(relevos_CorredoresServer);
const ReglasRed kReglasCliente = Reglas(relevos_CorredoresCliente);

}  // namespace

void relevos_TomaTestigo(int team, int leg) {
    if (team < 0 || team >= Equipos() || leg < 0 || leg >= kPiernas) return;
    g_afTramoRemoto[team] = 0.0f;
    relevos_Actual(team, leg);
    relevos_PasaTestigo(team);
    Q7_Log("race: baton of team %d to leg %d over the network\n", team, leg);
}

bool relevos_IniciaRed() {
    std::memset(g_afTramoRemoto, 0, sizeof g_afTramoRemoto);
    inicia_colas_relevos();
    return CarreraRed_Inicia(g_iPrueba);
}

void relevos_CorredoresServer() {
    for (int t = 0; t < Equipos(); ++t) {
        if (CarreraRed_Conduce(t))
            EquipoPropio(t, false);
        else
            EquipoRemoto(t);
    }
}

void relevos_CorredoresCliente() {
    for (int t = 0; t < Equipos(); ++t) {
        if (CarreraRed_Conduce(t)) {
            EquipoPropio(t, true);
        } else {
            EquipoRemoto(t);
            if (!g_aiHumano[t]) CambioRemoto(t);
        }
    }
}

void relevos_AceleraCpuRed() {
    EstadoCarrera& c = g_Carrera;
    if (c.iUseCpu) return;
    const bool host = CarreraRed_Host();
    for (int t = 0; t < Equipos(); ++t) {
        if (!CarreraRed_Conduce(t)) continue;
        const int cur = g_aiCorredorActual[t];
        const CComplex2* m = g_apRelevista[cur][t];
        if (!m || m->m_iAnim == REL_ENTREGA) continue;
        if (host && !g_aiHumano[t]) {
            float v = g_afVelocidad[t] + g_afImpulsoRelevo[cur][t];
            if (v > c.afVelMax[t]) v = c.afVelMax[t];
            g_afVelocidad[t] = Carrera_NoNegativo(v);
        }
        relevos_EscalaActual(t);
    }
}

bool Looprelevos_server() { return CarreraRed_Frame(kReglasServer); }

bool Looprelevos_cliente() { return CarreraRed_Frame(kReglasCliente); }
