// The relays' race frame: the runners of every team along their lanes, the
// speed input of both players, the computer teams' pace, the baton
// exchange, line passages and arrivals, the clock, the replay frames.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Marcador.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/track/Carrera.h"
#include "game/events/track/CarreraCarga.h"
#include "game/events/track/CarreraReplay.h"
#include "game/events/track/Relevos.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/EventSounds.h"
#include "game/framework/services/Path.h"
#include "game/framework/services/RaceClock.h"
#include "game/framework/services/gauges/MashMeter.h"
#include "game/framework/services/gauges/Radar.h"
#include "platform/random.h"

namespace {

// Advances the relay by one tick and records or replays its frames. Looprelevos takes the shared
// keys, cameras and phase step, then relevos_Corredores moves the runners: Seguidores handles
// those without the baton, and PasoEquipo steers the current one, detects line crossings and lets
// Cambio hand over. Input and the computer's pace act on g_afVelocidad, which becomes movement
// through the scale of the model. An exchange must change the current leg through relevos_Actual
// before relevos_PasaTestigo moves the baton. Out of play, the tick poses the recorded frame
// instead.
float Tick() { return static_cast<float>(g_iTickMs); }
int Equipos() { return g_iNumJugadores < kMaxCorredores ? g_iNumJugadores : kMaxCorredores; }
bool Valido(int t) { return t >= 0 && t < Equipos(); }
bool Es400() { return g_Carrera.pDef && g_Carrera.pDef->iPrueba == 18; }
bool EnCompeticion() { return g_iTipoCompeticion != 0; }

// Checked lookup: a leg or team out of range gives null, so asking for the runner after the last
// leg is harmless.
CComplex2* Relevista(int leg, int team) {
    return leg >= 0 && leg < kPiernas && Valido(team) ? g_apRelevista[leg][team] : nullptr;
}

void Visible(CBitmap2D* b, bool on) {
    if (b) b->m_bVisible = on ? 1 : 0;
}

bool Shift() { return g_pInput && (g_pInput->m_iAcciones & ACCION_SHIFT); }
bool Ctrl() { return g_pInput && (g_pInput->m_iAcciones & ACCION_CTRL); }
bool Joystick() { return g_pInput && g_pInput->m_bJoystick; }

// The player (0 one, 1 two) who runs team t himself, or -1.
int JugadorDe(int t) {
    // Player one's team counts as a computer team when iUseCpu is set, so it gets neither icon nor
    // gauge.
    if (Carrera_EsJugador1(t)) return g_Carrera.iUseCpu ? -1 : 0;
    return Carrera_EsJugador2(t) ? 1 : -1;
}

// Stretches only the two ground axes, leaving the height at 1. A speed of 0.5 arrives here as 1.5.
void Escala(CComplex2* m, float s) {
    if (!m) return;
    m->m_fScale[0] = m->m_fScale[2] = s;
    m->m_fScale[1] = 1.0f;
}

// The arrival of team t: the shared booking, the photo taken of every
// team's last runner.
void Llega(int t) {
    EstadoCarrera& c = g_Carrera;
    CComplex2* actuales[kMaxCorredores];
    std::memcpy(actuales, c.apCorredor, sizeof actuales);
    // Only for the first arrival are the last-leg runners put in apCorredor, so the photo shows
    // them even for teams still on an earlier leg.
    if (g_iCntArrive == 0)
        for (int k = 0; k < Equipos(); ++k)
            if (g_apRelevista[kPiernas - 1][k]) c.apCorredor[k] = g_apRelevista[kPiernas - 1][k];
    Carrera_Llegada(t);
    // The current runners must come back at once, because the shared race steps act on apCorredor.
    std::memcpy(c.apCorredor, actuales, sizeof actuales);
}

// The gauge input of player 0 or 1 for one tick in the band.
void Medidor(int jugador) {
    // relevos_MedidorP1 looks at g_bControl itself. For player two the choice is made here.
    if (jugador == 0)
        relevos_MedidorP1();
    else if (g_bControl)
        relevos_MedidorP2Alt();
    else
        relevos_MedidorP2();
}

// Hands the baton from the current leg to the next. A jugador of -1 means a computer team, which
// uses no gauge and no icon.
void Entrega(int t, int jugador) {
    EstadoCarrera& c = g_Carrera;
    HudRelevos& h = g_RelevosHud;
    const int cur = g_aiCorredorActual[t];
    CComplex2* giver = Relevista(cur, t);
    CComplex2* receiver = Relevista(cur + 1, t);
    if (!giver || !receiver) return;
    // A computer team's receiver starts from the holding frame. A player's gauge picks the frame
    // instead, so it decides how much of the take-over is left before he runs.
    float cuadro = 156.0f;
    if (jugador >= 0) {
        float& gauge = jugador == 0 ? g_fMedidorRelevo1 : g_fMedidorRelevo2;
        cuadro = Relevos_CuadroReceptor(gauge);
        // Emptied after use, so the next exchange starts from zero.
        gauge = 0.0f;
        Visible(h.apIcono[jugador], false);
    }
    relevos_SetFrame(cur + 1, t, cuadro);
    // Drops any blend still in progress, so the chosen frame shows at once.
    receiver->m_iBlendLeft = 0;
    receiver->m_fSpeed = 1.0f;
    giver->SetNumAnim(REL_ENTREGA, 3);
    Escala(giver, 1.0f);
    // The giver's speed is saved while g_afVelocidad still belongs to him. It is zeroed below for
    // the receiver.
    g_afVelRelevo[cur][t] = g_afVelocidad[t];
    relevos_Actual(t, cur + 1);
    // After relevos_Actual, because the baton goes to the runner who is now current.
    relevos_PasaTestigo(t);
    g_afImpulsoRelevo[cur + 1][t] = c.afImpulsoBase[t];
    g_afVelocidad[t] = 0.0f;
    g_afVelRelevo[cur + 1][t] = 0.0f;
    Escala(receiver, 1.0f);
    g_afTiempoTramo[t] = 0.0f;
    // Twelve seconds until the runner after this receiver appears. Only the 4 x 400 counts it
    // down.
    g_afTiempoMostrar[t] = 12000.0f;
    g_abTrasRelevo[t] = 1;
}

// The exchange of team t as its runner nears the next one.
void Cambio(int t, const CComplex2* m) {
    const int cur = g_aiCorredorActual[t];
    // No exchange on the last leg, in the first 4 seconds of a leg or outside the running
    // animation. The delay matters in the 4 x 400, where the waiting runners stand at the same
    // path point the first one starts from, so distance alone would hand over at once.
    if (cur >= kPiernas - 1 || g_afTiempoTramo[t] <= 4000.0f || m->m_iAnim != REL_CORRER) return;
    CComplex2* receiver = Relevista(cur + 1, t);
    if (!receiver) return;
    // The distance between the two runners decides what happens this tick: show the icon, fill the
    // gauge, hold the receiver, hand over.
    const ZonaCambio z = Relevos_Zona(relevos_DistanciaRelevo(cur, t, cur + 1, t));
    const int jugador = JugadorDe(t);
    if (z.icono && jugador >= 0) Visible(g_RelevosHud.apIcono[jugador], true);
    if (z.medidor && jugador >= 0) Medidor(jugador);
    // Sets the receiver to frame 156 on each tick in this band, so he cannot run ahead of the
    // hand-over although his speed is now 1.
    if (z.sujeta) {
        relevos_SetFrame(cur + 1, t, 156.0f);
        receiver->m_iBlendLeft = 0;
        receiver->m_fSpeed = 1.0f;
    }
    if (z.entrega && !g_bFalta) Entrega(t, jugador);
}

// The dip at 600 before the line, the walk, the end poses.
void Final(int t, CComplex2* m, float a, float b) {
    EstadoCarrera& c = g_Carrera;
    const int anim = m->m_iAnim;
    // Fires on the tick that passes the 600 mark: 620 before the move and 590 after it. The
    // animation tests keep a finish already under way from starting again.
    if (a > 600.0f && b <= 600.0f && anim != REL_LLEGADA && anim != REL_FINALV && anim != REL_FINALD)
        m->SetNumAnim(REL_LLEGADA, 3);
    const int now = m->m_iAnim, frame = m->GetFrame();
    // Frame 95 ends the dip. During a false start he does not go on to the walk.
    if (now == REL_LLEGADA && frame >= 95 && !g_bFalta) {
        m->SetNumAnim(REL_ANDA, 3);
        m->m_fSpeed = 1.0f;
    } else if (now == REL_ANDA && frame == 29 && c.abLlegado[t]) {
        // Drawn when the walk stands at frame 29 after the arrival: about half the draws start the
        // end pose, otherwise he walks on.
        if (platform::Rand() % 100 >= 50) m->SetNumAnim(c.aiAnimFinal[t], 3);
    } else if ((now == REL_FINALV || now == REL_FINALD) && frame >= 355) {
        // Stops the end pose at frame 355 so that it is held.
        m->m_fSpeed = 0.0f;
    }
}

void PasoEquipo(int t) {
    EstadoCarrera& c = g_Carrera;
    const int cur = g_aiCorredorActual[t];
    CComplex2* m = Relevista(cur, t);
    if (!m) return;
    if (Es400()) {
        m->m_bVisible = 1;
        m->m_bShadow = g_iSombras ? 1 : 0;
    }
    const int anim = m->m_iAnim;
    const bool final = c.aiAnimFinal[t] != 0 && anim == c.aiAnimFinal[t];
    // In the dip, the walk and the end pose he keeps his heading instead of following the lane. A
    // false start steers him whatever his animation.
    if (g_bFalta || !(anim == REL_LLEGADA || anim == REL_ANDA || final)) {
        if (CPath* path = g_apCaminoRelevo[cur][t]) {
            float px, py, pz;
            path->GetPoint(path->Advance(m->m_fPos[0], m->m_fPos[1], m->m_fPos[2]), &px, &py, &pz);
            m->TurnTo(px, py, pz, 1.0f);
        }
    }
    // Distance to the line before the move. With b, taken after it, the step is bracketed, so a
    // crossing between two ticks is not missed.
    const float a = kMetaX - m->m_fPos[0];
    m->Advance(0.0f);
    const float b = kMetaX - m->m_fPos[0];
    if (c.aiEstado[t] == CORREDOR_CORRIENDO) {
        // The receiver plays his take-over to frame 190 before he runs. Until then Cambio ignores
        // him, as it needs REL_CORRER.
        if (m->m_iAnim == REL_RECIBE && m->GetFrame() >= 190) {
            m->SetNumAnim(REL_CORRER, 3);
            m->m_fSpeed = 1.0f;
        }
        // A team already booked as arrived is not counted again.
        if (Carrera_CruzaMeta(a, b) && !c.abLlegado[t]) {
            if (Es400()) {
                // The 4 x 400 counts passages of the line: the third leaves one lap to go, the
                // fourth is the finish.
                g_aiVueltas[t] += 1;
                g_afTiempoOcultar[t] = 20000.0f;
                g_abCruceMeta[t] = 1;
                // Recording starts at the third passage of player one's team, so the limited
                // buffer is spent on the last lap.
                if (g_aiVueltas[t] == 3 && Carrera_EsJugador1(t) && g_RelevosHud.bGrabaDesdeVuelta) {
                    g_RelevosHud.bGrabaDesdeVuelta = false;
                    c.bGrabando = true;
                }
                if (g_aiVueltas[t] >= 4) Llega(t);
            } else if (cur == kPiernas - 1) {
                Llega(t);
            }
        }
        // The earlier laps of the 4 x 400 also approach the line, so the finish animations wait
        // for the third passage.
        if (!Es400() || g_aiVueltas[t] > 2) Final(t, m, a, b);
        Cambio(t, m);
    }
    if (Es400()) {
        if (g_abTrasRelevo[t]) g_afTiempoMostrar[t] -= Tick();
        if (g_abCruceMeta[t]) g_afTiempoOcultar[t] -= Tick();
    }
    // Counted after Cambio: on the tick of an exchange the timer was just zeroed, so this tick
    // already belongs to the new leg.
    if (c.aiEstado[t] == CORREDOR_CORRIENDO) g_afTiempoTramo[t] += Tick();
}

// The runners of team t who do not hold the baton: 4 x 400 visibility
// (shadows when `sombra`), the giver finishing his hand-over.
void Seguidores(int t, bool sombra) {
    const int cur = g_aiCorredorActual[t];
    for (int r = 0; r < kPiernas; ++r) {
        CComplex2* m = g_apRelevista[r][t];
        if (!m || r == cur) continue;
        if (Es400()) {
            m->m_bVisible = g_aiVisibleRelevo[r][t] ? 1 : 0;
            if (m->m_bVisible && sombra) m->m_bShadow = g_iSombras ? 1 : 0;
        }
        // A giver is no longer current, so his hand-over is played on here until frame 217, where
        // he stops.
        if (m->m_iAnim == REL_ENTREGA) {
            m->Advance(0.0f);
            if (m->GetFrame() >= 217) m->m_fSpeed = 0.0f;
        }
    }
}

// 4 x 400: the next runner appears, the previous one leaves.
void Visibilidad(int t) {
    const int cur = g_aiCorredorActual[t];
    if (g_abTrasRelevo[t] && g_afTiempoMostrar[t] <= 0.0f) {
        g_abTrasRelevo[t] = 0;
        // The exchange has already moved cur on, so cur + 1 is the next one to receive: after the
        // first hand-over leg 1 is current and leg 2 appears.
        if (cur < kPiernas - 1) g_aiVisibleRelevo[cur + 1][t] = 1;
    }
    if (g_abCruceMeta[t] && g_afTiempoOcultar[t] <= 0.0f) {
        g_abCruceMeta[t] = 0;
        // By now cur is normally the receiver, so cur - 1 is the runner who brought the baton in.
        if (cur > 0) g_aiVisibleRelevo[cur - 1][t] = 0;
    }
}

void Reloj() {
    EstadoCarrera& c = g_Carrera;
    // The clock stands still outside the race phase, during a false start and in the tutorial.
    if (c.iFase != FASE_CARRERA || g_bFalta || g_bTutorial) return;
    g_fCrono += Tick();
    relevos_TextoReloj();
    const int p2 = g_iJugador2;
    // Player two's text stops at his team's arrival while the clock itself goes on.
    if (g_bSplit && p2 >= 0 && p2 < kMaxCorredores && !c.abLlegado[p2])
        FormatClock(c.hud.szTiempo2, sizeof c.hud.szTiempo2);
}

// 4 x 400: once every team runs, the second runners appear in 12 s.
void TodosCorriendo() {
    EstadoCarrera& c = g_Carrera;
    HudRelevos& h = g_RelevosHud;
    if (!Es400() || h.bTodosCorriendo) return;
    // One team not yet running is enough to wait for another tick.
    for (int t = 0; t < Equipos(); ++t)
        if (c.aiEstado[t] != CORREDOR_CORRIENDO) return;
    // Makes this happen once per start. EquiposAlInicio clears it again.
    h.bTodosCorriendo = true;
    for (int t = 0; t < Equipos(); ++t) {
        g_abTrasRelevo[t] = 1;
        g_afTiempoMostrar[t] = 12000.0f;
    }
}

}  // namespace

// Keeps the leg number and the shared runner pointer in step. A slot beyond the teams gets null,
// so no old model stays there.
void relevos_Actual(int team, int leg) {
    if (team < 0 || team >= kMaxCorredores || leg < 0 || leg >= kPiernas) return;
    g_aiCorredorActual[team] = leg;
    g_Carrera.apCorredor[team] = team < Equipos() ? g_apRelevista[leg][team] : nullptr;
}

void relevos_PasaTestigo(int team) {
    if (!Valido(team)) return;
    CComplex2* baton = g_apTestigo[team];
    if (!baton) return;
    // Detached from all four, since after a restart or a jump in the replay any of them may have
    // been the holder.
    for (int r = 0; r < kPiernas; ++r)
        if (g_apRelevista[r][team]) g_apRelevista[r][team]->Detach(baton);
    if (CComplex2* m = Relevista(g_aiCorredorActual[team], team)) m->Attach(baton, "MANOD");
}

float relevos_DistanciaRelevo(int legA, int teamA, int legB, int teamB) {
    const CComplex2* a = Relevista(legA, teamA);
    const CComplex2* b = Relevista(legB, teamB);
    // A missing runner counts as very far away, so he is not taken for one within reach.
    if (!a || !b) return 1.0e9f;
    const float dx = a->m_fPos[0] - b->m_fPos[0], dy = a->m_fPos[1] - b->m_fPos[1], dz = a->m_fPos[2] - b->m_fPos[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void relevos_SetFrame(int leg, int team, float frame) {
    // A frame outside the current animation is ignored and the model keeps the one it has.
    if (CComplex2* m = Relevista(leg, team))
        if (frame >= 0.0f && frame < static_cast<float>(m->m_iNumFrames)) m->SetFrame(frame);
}

void relevos_PrediceAvance(int team, int m, float* x, float* z) { Corredor_MideAvance(team, m, x, z); }

void relevos_AlternaP1() {
    const int t = g_iJugadorActual;
    if (!Valido(t)) return;
    const bool first = Key_Pressed(g_aiTeclasOne[2]) || (Joystick() && g_pInput->m_bJoyBoton0);
    const bool second = Key_Pressed(g_aiTeclasOne[3]) || (Joystick() && g_pInput->m_bJoyBoton1);
    Relevos_Alterna(g_afVelocidad[t], g_RelevosHud.iAlterna1, first, second, g_fMaxVelocidad, g_fIncTeclaOk, 0.5f);
}

void relevos_AlternaP2() {
    const int t = g_iJugador2;
    if (!Valido(t)) return;
    Relevos_Alterna(g_afVelocidad[t], g_RelevosHud.iAlterna2, Key_Pressed(g_aiTeclasTwo[2]),
                    Key_Pressed(g_aiTeclasTwo[3]), g_fMaxVelocidad, g_fIncTeclaOk, 1.0f);
}

void relevos_VelocidadP1() {
    const int t = g_iJugadorActual;
    if (Valido(t)) {
        // g_bControl selects alternating two keys; otherwise a press is judged by whether the
        // needle is in the radar's arc.
        if (g_bControl)
            relevos_AlternaP1();
        else
            Relevos_Radar(g_afVelocidad[t], g_RelevosHud.iPrimera, Shift(), Radar_InHitArc(g_pRadarRelevo1),
                          g_fMaxVelocidad, g_fIncPulsaVerde, g_fDecPulsaRojo);
    }
    relevos_Barras();
}

void relevos_VelocidadP2() {
    const int t = g_iJugador2;
    if (Valido(t)) {
        // Player two uses keys of the first set here, which is free because player one plays this
        // mode with Shift and Ctrl.
        if (g_bControl)
            relevos_AlternaP2();
        else
            Relevos_Radar(g_afVelocidad[t], g_RelevosHud.iPrimera, Key_Held(g_aiTeclasOne[2]),
                          Radar_InHitArc(g_pRadarRelevo2), g_fMaxVelocidad, g_fIncPulsaVerde, g_fDecPulsaRojo);
    }
    relevos_Barras();
}

void relevos_MedidorP1() {
    if (g_Carrera.iUseCpu) return;
    if (g_bControl) {
        relevos_MedidorP1Alt();
        return;
    }
    g_fMedidorRelevo1 = Relevos_Medidor(g_fMedidorRelevo1, Ctrl());
}

void relevos_MedidorP1Alt() {
    const bool held = Key_Held(g_aiTeclasOne[4]) || (Joystick() && g_pInput->m_bJoyAbajo);
    g_fMedidorRelevo1 = Relevos_Medidor(g_fMedidorRelevo1, held);
}

void relevos_MedidorP2() { g_fMedidorRelevo2 = Relevos_Medidor(g_fMedidorRelevo2, Key_Held(g_aiTeclasOne[3])); }

void relevos_MedidorP2Alt() { g_fMedidorRelevo2 = Relevos_Medidor(g_fMedidorRelevo2, Key_Held(g_aiTeclasTwo[4])); }

// The pace step, run every fifteenth counted tick. Computer teams gain their step up to their
// maximum; players' speeds come from input, but their scale is refreshed here too.
void relevos_AceleraCpu() {
    EstadoCarrera& c = g_Carrera;
    for (int t = 0; t < Equipos(); ++t) {
        const int cur = g_aiCorredorActual[t];
        CComplex2* m = Relevista(cur, t);
        if (!m || m->m_iAnim == REL_ENTREGA) continue;
        if (c.iUseCpu || !Carrera_EsHumano(t)) {
            float v = g_afVelocidad[t] + g_afImpulsoRelevo[cur][t];
            // With a speed of 0.30, a step of 0.02 and a maximum of 0.31, v is cut from 0.32 to
            // 0.31 and the scale becomes 1.31.
            if (v > c.afVelMax[t]) v = c.afVelMax[t];
            g_afVelocidad[t] = Carrera_NoNegativo(v);
        }
        Escala(m, 1.0f + g_afVelocidad[t]);
    }
}

void relevos_Barras() { MashMeter_Bars(0, g_Carrera.hud.pBarra1, g_Carrera.hud.pBarra2); }

void relevos_Corriendo(int t) {
    EstadoCarrera& c = g_Carrera;
    Carrera_Entrada(t);
    Carrera_GiraAguja(t);
    // Called once per team, so the timer counts on player one's team alone. Otherwise it would run
    // faster with more teams.
    if (Carrera_EsJugador1(t) && c.fTiempoAtrezo > 0.0f) {
        c.fTiempoAtrezo -= Tick();
        if (c.fTiempoAtrezo <= 0.0f)
            for (CComplex2* b : c.apTacos)
                if (b) b->m_bVisible = 0;
    }
    if (!g_bFalta) RaceClock_Split();
}

void relevos_Corredores() {
    const int n = Equipos();
    // The runners without the baton go first: a giver who hands over in PasoEquipo would otherwise
    // be advanced a second time in the same tick.
    for (int t = 0; t < n; ++t) Seguidores(t, true);
    for (int t = 0; t < n; ++t) PasoEquipo(t);
    // Last, so that it sees the timers already lowered in this tick.
    if (Es400())
        for (int t = 0; t < n; ++t) Visibilidad(t);
}

void relevos_Equipo(int team, bool sombra) {
    if (!Valido(team)) return;
    Seguidores(team, sombra);
    PasoEquipo(team);
    if (Es400()) Visibilidad(team);
}

void relevos_Textos(int team) {
    EstadoCarrera& c = g_Carrera;
    if (team < 0 || team >= kMaxCorredores) return;
    FormatTimeParts(c.aszResultado[team][2], c.aiLlegadaMin[team], c.aiLlegadaSeg[team], c.aiLlegadaCent[team]);
}

void relevos_EscalaActual(int team) {
    if (Valido(team)) Escala(Relevista(g_aiCorredorActual[team], team), 1.0f + g_afVelocidad[team]);
}

void relevos_TextoReloj() {
    EstadoCarrera& c = g_Carrera;
    const int p1 = g_iJugadorActual;
    if (c.iFase != FASE_CARRERA || g_bFalta || g_bTutorial) return;
    // With the computer running player one's team, the text goes on after its arrival. A player's
    // text stops at his time.
    if (c.iUseCpu || (p1 >= 0 && p1 < kMaxCorredores && !c.abLlegado[p1]))
        FormatClock(c.hud.szTiempo1, sizeof c.hud.szTiempo1);
}

bool Looprelevos() {
    EstadoCarrera& c = g_Carrera;
    HudRelevos& h = g_RelevosHud;
    const int p1 = g_iJugadorActual;
    // The increment is the last operand, so only ticks with player one's team starting or running,
    // in play, are counted. The fifteenth resets the count.
    if (Valido(p1) && (c.aiEstado[p1] == CORREDOR_SALIENDO || c.aiEstado[p1] == CORREDOR_CORRIENDO) && c.bEnJuego &&
        ++h.iCuentaCpu >= 15) {
        h.iCuentaCpu = 0;
        if (c.iFase > FASE_ENTRANDO) relevos_AceleraCpu();
    }
    bool pausa = false;
    if (!Carrera_Teclas(&pausa)) return false;
    Carrera_Camaras();
    if (pausa) return true;
    Carrera_Camaras();
    g_MarcadorHud.m_bVisible = c.bEnJuego && c.iFase > FASE_ENTRANDO && !c.bAnimFinal && !g_bTutorial ? 1 : 0;
    // Replay: no race step is run. The frame is posed first and the viewer then decides whether
    // the loop goes on.
    if (!c.bEnJuego) {
        h.apIcono[0] = h.apIcono[1] = nullptr;  // the viewer wiped the HUD
        relevos_PoneCuadro();
        return Carrera_Visor();
    }
    if (!Carrera_PasoFase()) return false;
    // Cancels recording the phase step may have switched on, until the third passage clears the
    // flag.
    if (h.bGrabaDesdeVuelta) c.bGrabando = false;
    TodosCorriendo();
    Reloj();
    if (c.bEnJuego && !g_bPausa) relevos_Corredores();
    if (g_bTutorial) actualiza_cuadro_texto();
    Carrera_Agujas();
    Carrera_Decaimiento();
    relevos_Barras();
    // Saved after the decay, so the per-leg table holds the speed this tick ends with.
    for (int t = 0; t < Equipos(); ++t) g_afVelRelevo[g_aiCorredorActual[t]][t] = g_afVelocidad[t];
    // The race may have gone out of play during this tick, so the icon pointers are dropped before
    // the next one.
    if (!c.bEnJuego) h.apIcono[0] = h.apIcono[1] = nullptr;
    // At the end of the tick, so the frame holds the positions after the movement.
    if (c.bEnJuego && c.bGrabando) relevos_GrabaCuadro();
    if (EnCompeticion() && !g_bRepeticion) EventSounds_RandomCrowd();
    return true;
}

void relevos_GrabaCuadro() {
    EstadoCarrera& c = g_Carrera;
    uint8_t* frame = Carrera_Cuadro(c.iCuadroRepe);
    CuadroRelevos q;
    // The present contents are loaded first, so entries for absent runners or unused teams keep
    // their values when the frame is written back.
    std::memcpy(&q, frame, sizeof q);
    for (int t = 0; t < Equipos(); ++t) {
        q.aiActual[t] = g_aiCorredorActual[t];
        for (int r = 0; r < kPiernas; ++r) {
            const CComplex2* m = g_apRelevista[r][t];
            if (!m) continue;
            q.aiAnim[r][t] = static_cast<int16_t>(m->m_iAnim);
            q.aiCuadro[r][t] = static_cast<int16_t>(m->GetFrame());
            q.afX[r][t] = m->m_fPos[0];
            q.afZ[r][t] = m->m_fPos[2];
            q.afRumbo[r][t] = m->m_fRot[1];
            q.aiVisible[r][t] = m->m_bVisible ? 1 : 0;
        }
    }
    std::memcpy(frame, &q, sizeof q);
    // Once the buffer is full the index stays on the last frame, which is then overwritten instead
    // of running past the end.
    if (c.iCuadroRepe < kMaxCuadrosRepe - 1) c.iCuadroRepe += 1;
}

void relevos_PoneCuadro() {
    EstadoCarrera& c = g_Carrera;
    CuadroRelevos q;
    std::memcpy(&q, Carrera_Cuadro(c.iCuadroRepe), sizeof q);
    const int anims = c.pAnimLib ? c.pAnimLib->GetNumAnims() : 0;
    for (int t = 0; t < Equipos(); ++t) {
        // Values are checked before use, as the frames may come from a file. One out of range
        // leaves the present state as it is.
        if (q.aiActual[t] >= 0 && q.aiActual[t] < kPiernas) relevos_Actual(t, q.aiActual[t]);
        for (int r = 0; r < kPiernas; ++r) {
            CComplex2* m = g_apRelevista[r][t];
            if (!m) continue;
            if (q.aiAnim[r][t] >= 0 && q.aiAnim[r][t] < anims) m->SetNumAnim(q.aiAnim[r][t], 3);
            m->m_iBlendLeft = 0;
            // After the animation, since the frame is checked against its length.
            relevos_SetFrame(r, t, static_cast<float>(q.aiCuadro[r][t]));
            // A posed runner must not move by himself; the next recorded frame places him.
            m->m_fSpeed = 0.0f;
            if (std::isfinite(q.afX[r][t])) m->m_fPos[0] = q.afX[r][t];
            if (std::isfinite(q.afZ[r][t])) m->m_fPos[2] = q.afZ[r][t];
            if (std::isfinite(q.afRumbo[r][t])) m->m_fRot[1] = q.afRumbo[r][t];
            m->m_bVisible = q.aiVisible[r][t] ? 1 : 0;
        }
        // The current leg may differ from the frame shown before, in either direction, so the
        // baton is given again each time.
        relevos_PasaTestigo(t);
    }
}
