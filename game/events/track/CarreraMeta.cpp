// Movement along the lanes, the finish line, arrivals, photo finish and the
// post-race sequence every race shares.
#include <cmath>
#include <cstdio>

#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/track/Carrera.h"
#include "game/events/track/CarreraCarga.h"
#include "game/events/track/CarreraReplay.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/Path.h"
#include "game/framework/services/RaceClock.h"
#include "game/framework/services/gauges/Radar.h"
#include "platform/random.h"

namespace {

// Takes the runners from the lanes over the line and through the closing sequence.
// Carrera_MueveCorredor moves a runner and calls Carrera_Llegada when he crosses, which records
// place, time and end animation; the last arrival switches the phase, and Carrera_PasoFinal then
// runs the win or lose animation, photo finish, record replay and exit. Carrera_PasoFase chooses
// the step by phase, and its false result means the race is over. The phase, arrival flags and
// finish snapshot live in g_Carrera, while speeds, clock and arrival count are globals.
float Tick() { return static_cast<float>(g_iTickMs); }

// Caps the global count at the array size, so loops over runners stay inside the per-slot arrays.
int Corredores() { return g_iNumJugadores < kMaxCorredores ? g_iNumJugadores : kMaxCorredores; }

CComplex2* Runner(int i) { return i >= 0 && i < Corredores() ? g_Carrera.apCorredor[i] : nullptr; }

bool EnCompeticion() { return g_iTipoCompeticion != 0; }

// Player one alone on the screen and running his own race.
bool UnJugador() { return !g_bSplit && !g_Carrera.iUseCpu && !g_bRed; }

// Points into the global record table for the current sex and event, so a write through it changes
// the record.
float* RecordMundial() {
    const int e = g_Carrera.pDef->iPrueba;
    return g_iSexo ? &g_afMWRec[e] : &g_afHWRec[e];
}

// Taken once, when the winner crosses, and used for both the photo-finish distance and the
// picture. Animation and frame are stored as floats and cast back on use.
void Foto() {
    EstadoCarrera& c = g_Carrera;
    for (int k = 0; k < Corredores(); ++k) {
        CComplex2* r = Runner(k);
        if (!r) continue;
        c.aFoto[k] = {r->m_fPos[0], r->m_fPos[1], r->m_fPos[2], static_cast<float>(r->m_iAnim),
                      static_cast<float>(r->GetFrame())};
    }
}


// The photo finish: every runner at his snapshot, the winner near x = 2185.
void MuestraFoto() {
    EstadoCarrera& c = g_Carrera;
    const bool vallas = c.pDef->iPrueba >= 3;
    // One shift moves everybody, so the gaps between runners are kept. A winner caught at 2200
    // gives 15, and he is placed at 2185. Flat races drop the fraction: 2200.75 also gives 15 and
    // leaves him at 2185.75.
    float dx = c.aFoto[c.iGanador].fX - 2185.0f;
    if (!vallas) dx = std::trunc(dx);
    for (int k = 0; k < Corredores(); ++k) {
        CComplex2* r = Runner(k);
        if (!r) continue;
        const FotoCorredor& f = c.aFoto[k];
        r->SetPosition(f.fX - dx, f.fY, f.fZ);
        r->SetNumAnim(static_cast<int>(f.fAnim), 0);
        r->SetRotation(0.0f, 1.5707964f, 0.0f);
        // Ends any running blend, so the snapshot pose isn't mixed with the previous animation.
        r->m_iBlendLeft = 0;
        if (static_cast<int>(f.fAnim) == ANIM_LLEGADA) {
            const bool half = vallas ? platform::Rand() % 10 < 5 : platform::Rand() % 2 == 0;
            // In the dip the winner gets frame 14, and the others get 12 or 13 at random, so he
            // leans furthest along the animation.
            r->SetFrame(k == c.iGanador ? 14.0f : half ? 13.0f : 12.0f);
        } else {
            r->SetFrame(f.fCuadro);
        }
    }
    c.iModoCamara1 = 48;
    c.iSeguido1 = c.iGanador;
    std::snprintf(c.hud.szAviso, sizeof c.hud.szAviso, "PHOTO-FINISH");
    if (!c.hud.pAviso) c.hud.pAviso = g_RenderList2D.AddText(308, 30, c.hud.szAviso, 1, 8);
    c.bFotoMostrada = true;
    // The pause freezes the picture, and together with bFotoMostrada it makes Carrera_Teclas wait
    // for a key to leave.
    g_bPausa = 1;
}

}  // namespace

// Needs the slot's place, times and reaction already set. The event's own hook runs last, so it
// can replace any of these texts.
void Carrera_TextosResultado(int i) {
    EstadoCarrera& c = g_Carrera;
    const AthleteRecord* a = g_pJugadores[i];
    char(&t)[5][160] = c.aszResultado[i];
    std::snprintf(t[0], sizeof t[0], "%d", MiVPartida.e[i].nPuesto);
    std::snprintf(t[1], sizeof t[1], "%.3s   %.63s", a ? a->szIniciales : "", a ? a->szNombre : "");
    FormatTimeParts(t[2], c.aiLlegadaMin[i], c.aiLlegadaSeg[i], c.aiLlegadaCent[i]);
    std::snprintf(t[3], sizeof t[3], "%.3f", MiVPartida.e[i].fReaccion * 0.001f);
    std::snprintf(t[4], sizeof t[4], "%d", aiCalleDeSlot[i]);
    if (c.reglas.pfnTextos) c.reglas.pfnTextos(i);
}

// An abandoned race raises the global exit flag, plus the abort flag in split screen. The race is
// marked finished before control goes back to the framework.
void Carrera_Sale(bool abandonada) {
    if (abandonada) {
        g_bSalirPrueba = 1;
        if (g_bSplit) juego_abortado = 1;
    }
    g_bPausa = 0;
    g_Carrera.bTerminada = true;
    RetornaPrueba();
}

bool Carrera_ComentaLlegada(int i) { return Carrera_EsHumano(i) && EnCompeticion() && !g_bRed; }

void Carrera_Llegada(int i) {
    EstadoCarrera& c = g_Carrera;
    const int n = Corredores();
    c.abLlegado[i] = 1;
    // Read before the counter goes up, because the snapshot, record and end animation below depend
    // on it.
    const bool primero = g_iCntArrive == 0;
    if (primero) {
        c.iGanador = i;
        Foto();
    }
    // Tested for the second arrival alone. The distance comes from the snapshot, so it is how far
    // he trailed when the winner crossed: 120 units behind makes a photo finish, 150 doesn't.
    if (g_iCntArrive == 1 && EnCompeticion() && UnJugador() && n > 1 &&
        std::fabs(c.aFoto[i].fX - c.aFoto[c.iGanador].fX) < 150.0f)
        c.bFotoFinish = true;
    c.aiLlegadaMin[i] = static_cast<int16_t>(g_iCronoMin);
    c.aiLlegadaSeg[i] = static_cast<int16_t>(g_iCronoSeg);
    c.aiLlegadaCent[i] = static_cast<int16_t>(g_iCronoCent);
    c.aiLlegadaDiezmil[i] = static_cast<int16_t>(g_iCronoMil);
    CountryRecord& rec = MiVPartida.e[i];
    // The result is in ten-thousandths of a second: 9 seconds, 87 hundredths and 12 more units
    // give 98712. Multiplied by 0.1 below, that is 9871.2 milliseconds.
    rec.fResultado = static_cast<float>(((g_iCronoMin * 60 + g_iCronoSeg) * 100 + g_iCronoCent) * 100 + g_iCronoMil);
    // Places follow the order of calls, so two runners crossing in the same step are ranked by
    // which slot is moved first.
    rec.nPuesto = g_iCntArrive + 1;
    rec.nCalle = aiCalleDeSlot[i];
    if (Carrera_ComentaLlegada(i)) {
        const int p = rec.nPuesto;
        Carrera_Sonido(p == 1 ? "01060101.wav" : p <= 3 ? "01060201.wav" : "01060202.wav");
    }
    if (primero && Carrera_EsJugador1(i) && UnJugador() && !g_bTutorial) {
        float* wr = RecordMundial();
        const float ms = rec.fResultado * 0.1f;
        // Equalling the record counts as a new one. The table is written at once, before the race
        // has ended.
        if (ms <= *wr) {
            *wr = ms;
            c.bRecordMundial = true;
            FormatTime(c.hud.szRecordMundial, ms);
        }
    }
    Carrera_TextosResultado(i);
    g_iCntArrive += 1;
    // Recounts the arrival flags so that the counter, which decides when the race is over, agrees
    // with them.
    int llegados = 0;
    for (int k = 0; k < n; ++k) llegados += c.abLlegado[k] ? 1 : 0;
    if (g_iCntArrive != llegados) g_iCntArrive = llegados;
    c.aiAnimFinal[i] = primero ? c.pDef->iAnimFinalV : c.pDef->iAnimFinalD;
    if (g_iCntArrive >= n) {
        c.fTiempoFase = 5000.0f;
        c.iFase = FASE_LLEGADOS;
    }
}

void Carrera_MueveLocal() {
    for (int i = 0; i < Corredores(); ++i) Carrera_MueveCorredor(i);
}

// Steers along the lane, advances, then checks the line and the animation changes in that order.
// The distance to the line is taken before and after the move, so a crossing is seen even when a
// step jumps over it.
void Carrera_MueveCorredor(int i) {
    EstadoCarrera& c = g_Carrera;
    const CarreraDef& d = *c.pDef;
    {
        CComplex2* r = Runner(i);
        if (!r) return;
        const int anim = r->m_iAnim;
        // A stored 0 means no end animation has been chosen; without that test, the standing
        // animation, number 0, would match it.
        const bool final = c.aiAnimFinal[i] != 0 && anim == c.aiAnimFinal[i];
        // Finishers who dip, walk or pose are no longer steered, except after a false start, when
        // everybody keeps to the lane.
        if (g_bFalta || !(anim == ANIM_LLEGADA || anim == d.iAnimAnda || final)) {
            if (CPath* path = Carrera_CalleDe(i)) {
                float px, py, pz;
                path->GetPoint(path->Advance(r->m_fPos[0], r->m_fPos[1], r->m_fPos[2]), &px, &py, &pz);
                r->TurnTo(px, py, pz, 1.0f);
            }
        }
        const float d0 = kMetaX - r->m_fPos[0];
        r->Advance(0.0f);
        const float d1 = kMetaX - r->m_fPos[0];
        if (c.aiEstado[i] != CORREDOR_CORRIENDO) return;
        // The arrival flag stops a runner from being counted twice.
        if (!c.abLlegado[i] && Carrera_CruzaMeta(d0, d1)) Carrera_Llegada(i);
        // The dip begins on the step that passes 600 units before the line, for example from 605
        // to 598.
        if (d0 > 600.0f && d1 <= 600.0f && anim != ANIM_LLEGADA && anim != d.iAnimFinalV && anim != d.iAnimFinalD)
            Corredor_PonAnim(i, ANIM_LLEGADA, 3);
        // Read again because the dip may just have replaced the animation held in anim.
        const int now = r->m_iAnim, frame = r->GetFrame();
        if (now == ANIM_LLEGADA && frame >= 95 && !g_bFalta) {
            Corredor_PonAnim(i, d.iAnimAnda, 3);
            Corredor_PonVelAnim(i, 1.0f);
        } else if (now == d.iAnimAnda && frame == 29 && c.abLlegado[i]) {
            // At frame 29 of the walk there is an even chance of going to the end animation;
            // otherwise he walks on and may draw again. This keeps the runners from stopping
            // together.
            if (platform::Rand() % 100 >= 50) Corredor_PonAnim(i, c.aiAnimFinal[i], 3);
        } else if ((now == d.iAnimFinalV || now == d.iAnimFinalD) && frame >= 355) {
            // Speed 0 holds the end pose from frame 355 on.
            Corredor_PonVelAnim(i, 0.0f);
        }
    }
}

namespace {

// A race player one won alone on the screen in competition is kept as a
// replay (once), and a world record in it is replayed at once.
void GuardaGanada() {
    EstadoCarrera& c = g_Carrera;
    if (!EnCompeticion() || !UnJugador() || g_bTutorial || c.bGrabado) return;
    if (MiVPartida.e[g_iJugadorActual].nPuesto != 1) return;
    // Set before writing, because both Carrera_Termina and Carrera_PasoFinal come through here.
    c.bGrabado = true;
    CarreraReplay_Escribe();
    if (c.bRecordMundial) c.bRepeRecord = true;
}

}  // namespace

void Carrera_Termina() {
    GuardaGanada();
    Carrera_Sale(false);
}

// The first call after the last arrival just sets up the 6000 millisecond wait. Later calls count
// it down, and false is returned once the race has been left.
bool Carrera_PasoFinal() {
    EstadoCarrera& c = g_Carrera;
    if (c.iFase == FASE_LLEGADOS) {
        RaceClock_Split();
        g_iCntFrame = static_cast<int16_t>(c.iCuadroRepe + 1);
        c.fTiempoFase = 6000.0f;
        c.iFase = FASE_FINAL;
        return true;
    }
    if (c.iFase != FASE_FINAL || c.bFotoMostrada) return true;
    c.fTiempoFase -= Tick();
    const int p1 = g_iJugadorActual;
    // Decided once, about three seconds into the wait, for a lone player in competition.
    if (UnJugador() && !g_bTutorial && EnCompeticion() && c.fTiempoFase <= 3000.0f && !c.bAnimDecidida) {
        // Only the winner and the last start an animation; any other place ends here.
        c.bAnimDecidida = true;
        c.fTiempoFase = 0.0f;
        const int puesto = MiVPartida.e[p1].nPuesto;
        // Among 8 runners, place 1 gives 0, place 8 gives 1 and place 4 gives -1. With -1 the
        // zeroed timer ends the wait in this same call.
        const int resultado = puesto == 1 ? 0 : puesto == Corredores() ? 1 : -1;
        if (resultado >= 0 && Runner(p1)) {
            WinLoseAnim_Start(c.pAnimLib, Runner(p1), c.pDef->iNumAnims, resultado, 130.0f, 130.0f, 0, 0);
            c.bAnimFinal = true;
            if (c.apRadar[0]) c.apRadar[0]->Show(false);
        }
    }
    if (c.bAnimFinal) c.iCamaraAnimFinal = WinLoseAnim_Camera(Runner(p1));
    // With an animation running, its camera returning 0 marks the end; otherwise the timer does.
    const bool fin = c.bAnimFinal ? c.iCamaraAnimFinal == 0 : c.fTiempoFase <= 0.0f;
    if (!fin) return true;
    c.bAnimFinal = false;
    GuardaGanada();
    // The photo finish comes before the record replay and ends this sequence: later calls return
    // early while it is shown.
    if (c.bFotoFinish) {
        MuestraFoto();
        return true;
    }
    if (c.bRepeRecord) {
        Carrera_RepeRecord();
        return true;
    }
    Carrera_Sale(false);
    return false;
}

// A runner's text stops changing once he has arrived, which leaves his final time on screen. With
// the computer running, the first line keeps going.
void Carrera_Reloj() {
    EstadoCarrera& c = g_Carrera;
    if (c.iFase != FASE_CARRERA || g_bFalta || g_bTutorial) return;
    g_fCrono += Tick();
    const int p1 = g_iJugadorActual, p2 = g_iJugador2;
    if (c.iUseCpu || !c.abLlegado[p1]) FormatClock(c.hud.szTiempo1, sizeof c.hud.szTiempo1);
    if (g_bSplit && p2 >= 0 && p2 < kMaxCorredores && !c.abLlegado[p2]) FormatClock(c.hud.szTiempo2, sizeof c.hud.szTiempo2);
}

void Carrera_Agujas() {
    EstadoCarrera& c = g_Carrera;
    const int slots[2] = {g_iJugadorActual, g_iJugador2};
    const float agujas[2] = {c.fAgujaP1, c.fAgujaP2};
    for (int k = 0; k < 2; ++k) {
        if (k == 1 && !g_bSplit) break;
        CRadar* radar = c.apRadar[k];
        CComplex2* r = Runner(slots[k]);
        if (!radar || !r) continue;
        radar->SetAngle(agujas[k]);
        // The gauge turns with the runner, a quarter turn from his heading.
        radar->SetBaseAngle(r->m_fRot[1] - 1.5708f);
        radar->SetPosition(r->m_fPos[0], r->m_fPos[1] + 8.0f, r->m_fPos[2]);
    }
}

void Carrera_Decaimiento() {
    if (g_Carrera.iUseCpu && !g_bSplit) return;
    const int slots[2] = {g_iJugadorActual, g_iJugador2};
    for (int k = 0; k < 2; ++k) {
        if (k == 0 && g_Carrera.iUseCpu) continue;
        if (k == 1 && !g_bSplit) break;
        const int s = slots[k];
        if (s < 0 || s >= kMaxCorredores) continue;
        // Subtracts just while the speed is above the decrement, so it can't fall to zero or
        // below: with 0.2, a speed of 0.5 goes to 0.3, then 0.1, and stays.
        if (g_afVelocidad[s] > g_fDecTemporal) g_afVelocidad[s] -= g_fDecTemporal;
    }
}

// Computer runners gain their impulse up to their drawn top speed: 95 plus 8 with a limit of 100
// gives 100. The current player has his own step, and any other human just has his existing speed
// applied.
void Carrera_AceleraCpu() {
    EstadoCarrera& c = g_Carrera;
    for (int i = 0; i < Corredores(); ++i) {
        if (c.iUseCpu || !Carrera_EsHumano(i)) {
            float v = g_afVelocidad[i] + c.afImpulso[i];
            if (v > c.afVelMax[i]) v = c.afVelMax[i];
            g_afVelocidad[i] = Carrera_NoNegativo(v);
            Corredor_Escala(i, g_afVelocidad[i]);
        } else if (i == g_iJugadorActual) {
            Corredor_PasoJugador();
        } else {
            Corredor_Escala(i, g_afVelocidad[i]);
        }
    }
}

bool Carrera_PasoFase() {
    EstadoCarrera& c = g_Carrera;
    switch (c.iFase) {
    case FASE_PRESENTACION: Carrera_Presentacion(); return true;
    case FASE_LLEGADOS:
    case FASE_FINAL: return Carrera_PasoFinal();
    default: break;
    }
    // A runner's step can restart the race. The loop stops when the restart count changes, so the
    // remaining slots aren't stepped with the state of the old start.
    const int reinicios = c.iReinicios;
    for (int i = 0; i < Corredores() && c.iReinicios == reinicios; ++i)
        if (!Carrera_PasoSalida(i)) return false;
    return true;
}
