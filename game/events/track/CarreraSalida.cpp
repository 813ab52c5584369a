// The start procedure every race shares: the presentation, the walk into
// the blocks, set, the gun, leaving the blocks, false starts and the recall.
#include <cmath>

#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "engine/sound/VLMSound.h"
#include "game/events/track/Carrera.h"
#include "game/events/track/CarreraRed.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/EventSounds.h"
#include "game/framework/services/RaceClock.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/gauges/Radar.h"
#include "platform/random.h"

namespace {

float Tick() { return static_cast<float>(g_iTickMs); }

bool EnCompeticion() { return g_iTipoCompeticion != 0; }

int Corredores() { return g_iNumJugadores < kMaxCorredores ? g_iNumJugadores : kMaxCorredores; }

// Null for an index out of range as well as for an empty slot, so callers need a single test.
CComplex2* Runner(int i) { return i >= 0 && i < Corredores() ? g_Carrera.apCorredor[i] : nullptr; }

// One more runner has finished the current step; true when all have. In a
// network race the step is the slot's own (the network frame steps).
bool Cuenta(int i, int paso) {
    if (g_bRed) {
        CarreraRed_Paso(i, paso);
        return false;
    }
    // The three steps share g_iCntArrive, so each runner may report a step just once. With 8
    // runners the first seven calls return false; the eighth sets the counter back to 0 for the
    // next step and returns true.
    if (++g_iCntArrive < Corredores()) return false;
    g_iCntArrive = 0;
    return true;
}

void Bip() {
    g_Sounds.StopSound(g_Carrera.iSndBip);
    g_Sounds.PlaySound(g_Carrera.iSndBip, 0);
}

void Pistola() { Carrera_Pistola(); }

}  // namespace

void Carrera_Pistola() {
    g_Sounds.StopSound(g_Carrera.iSndPistola);
    g_Sounds.PlaySound(g_Carrera.iSndPistola, 0);
}

void Carrera_TodosAndando() {
    Bip();
    CarreraHud_Mensaje(0);
    if (EnCompeticion() || g_bRed) Carrera_Sonido("89_BIS.wav");
    g_Carrera.iFase = FASE_ENTRANDO;
}

void Carrera_TodosEnTacos() {
    EstadoCarrera& c = g_Carrera;
    Bip();
    CarreraHud_Mensaje(1);
    if (EnCompeticion() || g_bRed) Carrera_Sonido("90.wav");
    // A camera that the player has picked himself is kept.
    if (!c.bCamaraElegida1) c.iModoCamara1 = 1;
    if (!c.bCamaraElegida2) c.iModoCamara2 = 39;
    CarreraHud_Jugadores(true);
    CarreraHud_Marcos(true);
    if (g_bSplit) Q7Render_SetSplitScreen(1, 1);
    c.iFase = FASE_EN_TACOS;
}

namespace {

// Every runner is set: the gauges, the time to the gun, the computers' false starts.
void TodosListos() {
    EstadoCarrera& c = g_Carrera;
    const bool gauge = (g_iControl == 0 && !c.iUseCpu) || g_bTutorial;
    CarreraHud_Radares(gauge, gauge && g_bSplit);
    c.fTiempoFase = 2000.0f;
    for (int i = 0; i < Corredores(); ++i) {
        c.aiEstado[i] = CORREDOR_LISTO;
        // Both countdowns lose the same ticks, so a computer with a reaction of 150 starts at 2150
        // and has 150 ms left when the gun goes. For humans Carrera_CuentaDisparo replaces this
        // value at the gun.
        c.afTiempo[i] = c.afReaccion[i] + 2000.0f;
    }
    // Must come after the loop: a false start gives runners new states, which the loop would set
    // back to CORREDOR_LISTO.
    Carrera_NulasCpu();
}

}  // namespace

// Turns the needle of each human player's gauge back by one step. The remainder keeps the angle
// within one turn and keeps its sign: -6.2 less 0.2 is -6.4, which becomes about -0.117.
void Carrera_GiraAguja(int i) {
    EstadoCarrera& c = g_Carrera;
    const float v = c.fVelVelocimetro;
    if (Carrera_EsJugador1(i) && !c.iUseCpu) c.fAgujaP1 = std::fmod(c.fAgujaP1 - v, 6.2831998f);
    if (Carrera_EsJugador2(i)) c.fAgujaP2 = std::fmod(c.fAgujaP2 - v, 6.2831998f);
}

namespace {

// The speed input of a human runner (player one 0, player two 1).
void EntradaHumano(int i) {
    // A race without an input function takes no speed input; a computer-run player one is skipped
    // as well.
    if (!g_Carrera.reglas.pfnEntrada) return;
    if (Carrera_EsJugador1(i) && !g_Carrera.iUseCpu) g_Carrera.reglas.pfnEntrada(0);
    if (Carrera_EsJugador2(i)) g_Carrera.reglas.pfnEntrada(1);
}

// The commentary on a human's start by the countdown left after the gun.
void ComentaSalida(float left) {
    // The limits are exclusive. A press 300 ms after the gun leaves 1700, which is not above 1700,
    // so it gets the line for 1600 to 1700.
    const char* s = left > 1750.0f   ? "01030102.wav"
                    : left > 1700.0f ? "01030103.wav"
                    : left > 1600.0f ? "01030101.wav"
                    : left > 1500.0f ? "01030201.wav"
                                     : "01030202.wav";
    Carrera_Sonido(s);
}

// The computer-run player one set in his blocks: he runs the clock to the
// gun and never false-starts; at the gun he leaves at once with his drawn
// reaction, in the tutorial when his countdown runs out, with 900 ms.
void ListoCpu(int i) {
    EstadoCarrera& c = g_Carrera;
    if (c.iFase != FASE_CARRERA) {
        if (!g_bRed) Carrera_CuentaDisparo();  // the network frame fires the gun
        return;
    }
    if (g_bTutorial) {
        // Carrera_CuentaDisparo set this countdown to his reaction plus 2000 ms at the gun.
        c.afTiempo[i] -= Tick();
        if (c.afTiempo[i] <= 0.0f) Carrera_DejaTacos(i, 900.0f);
        return;
    }
    g_afVelocidad[i] = 1.0f;
    Carrera_DejaTacos(i, c.afReaccion[i]);
}

// A human set in his blocks: a press before the gun is a false start, the
// first after it his start; without one for 2000 ms he leaves with 900 ms.
void ListoJugador(int i) {
    EstadoCarrera& c = g_Carrera;
    const bool uno = Carrera_EsJugador1(i);
    if (uno && c.iUseCpu) {
        ListoCpu(i);
        return;
    }
    const bool comenta = uno && c.reglas.bComentaSalida && EnCompeticion();
    // The input has to run before g_afVelocidad is read below, or a press would be noticed one
    // tick late.
    EntradaHumano(i);
    if (g_bRed && c.iFase != FASE_CARRERA) {
        // No false starts over the network: a press before the gun only
        // takes the speed back to 0.
        g_afVelocidad[i] = 0.0f;
        return;
    }
    const float v = g_afVelocidad[i];
    // During a false start presses are ignored, so no second one can be called and the runner just
    // waits out his countdown.
    if (!(v > 0.0f) || g_bFalta) {
        if (c.iFase != FASE_CARRERA) {
            // Only player one runs the clock to the gun; if player two did so too, fTiempoFase
            // would fall twice per tick.
            if (uno) Carrera_CuentaDisparo();
            return;
        }
        c.afTiempo[i] -= Tick();
        if (c.afTiempo[i] > 0.0f) return;
        if (comenta && !g_bFalta) Carrera_Sonido("01030202.wav");
        Carrera_DejaTacos(i, 900.0f);
        return;
    }
    if (c.iFase != FASE_CARRERA) {
        Carrera_SalidaNula(i);
        return;
    }
    if (comenta) ComentaSalida(c.afTiempo[i]);
    // The recorded reaction is half the time since the gun: a press with 1700 left gives (2000 -
    // 1700) * 0.5 = 150.
    Carrera_DejaTacos(i, (2000.0f - c.afTiempo[i]) * 0.5f);
}

// The false starter during the recall; false when the race ended.
bool Retirada(int i) {
    EstadoCarrera& c = g_Carrera;
    c.fTiempoFase -= Tick();
    c.afTiempo[i] -= Tick();
    // The countdown starts at 4000, so the recall shot comes once more than 700 ms have passed.
    // The flag keeps it to a single shot.
    if (c.afTiempo[i] < 3300.0f && !c.bSegundoDisparo) {
        c.bSegundoDisparo = true;
        Pistola();
    }
    // After 800 ms the followed runner of the offender's side becomes the offender.
    if (c.afTiempo[i] < 3200.0f) {
        if (Carrera_EsJugador2(i))
            c.iSeguido2 = i;
        else
            c.iSeguido1 = i;
    }
    // Runners past frame 114 are frozen there while the recall goes on.
    for (int k = 0; k < Corredores(); ++k)
        if (CComplex2* r = Runner(k))
            if (r->GetFrame() > 114) r->m_fSpeed = 0.0f;
    if (c.afTiempo[i] > c.pDef->fTarjeta) return true;
    c.aiSalidasNulas[i] += 1;
    // The second false start ends the race, except in split screen, where the offender gets
    // another start however many he has.
    if (c.aiSalidasNulas[i] >= 2 && !g_bSplit) {
        g_iCntArrive = Corredores();
        CarreraHud_Tarjeta(true);
        Carrera_Sale(true);
        return false;
    }
    if (!g_bSplit && Carrera_EsJugador1(i) && !c.iUseCpu) CarreraHud_Tarjeta(false);
    // The offender's state is left as it is here, so taking the runners back to the start is up to
    // pfnReinicia.
    if (c.reglas.pfnReinicia) c.reglas.pfnReinicia();
    return true;
}

}  // namespace

int Carrera_HandleSonido(const char* name) {
    // The distance races load their own bank, which holds the same commentary.
    const int h = EventSounds_SpeedHandle(name);
    // A handle of 0 means that the first bank does not have the sound.
    return h ? h : EventSounds_DistanceHandle(name);
}

void Carrera_Sonido(const char* name, bool loop) { g_Sounds.PlaySound(Carrera_HandleSonido(name), loop ? 1 : 0); }

void Carrera_ParaSonido(const char* name) { g_Sounds.StopSound(Carrera_HandleSonido(name)); }

void Carrera_Play(int handle) { g_Sounds.PlaySound(handle, 0); }

// Runs the clock to the gun by one tick and returns true on the tick it reaches 0. fTiempoFase is
// not set again here, so it must not be called once the phase is FASE_CARRERA; the callers above
// test that first.
bool Carrera_CuentaDisparo() {
    EstadoCarrera& c = g_Carrera;
    c.fTiempoFase -= Tick();
    if (c.fTiempoFase > 0.0f) return false;
    c.iFase = FASE_CARRERA;
    Q7_Log("race: gun after %d drawn frames\n", static_cast<int>(g_iFramesDrawn));
    for (int i = 0; i < Corredores(); ++i) {
        // Gives humans 2000 ms to press. The tutorial line has to follow, since it replaces this
        // value for player one.
        if (Carrera_EsHumano(i)) c.afTiempo[i] = 2000.0f;
        if (Carrera_EsJugador1(i) && g_bTutorial) c.afTiempo[i] = c.afReaccion[i] + 2000.0f;
    }
    // After a false start the phase still changes, but without the shot, the message or the crowd
    // of race sounds.
    if (!g_bFalta) {
        Pistola();
        CarreraHud_Mensaje(2);
        if (EnCompeticion()) {
            Carrera_ParaSonido("01_1.wav");
            Carrera_Sonido("02_2.wav", true);
        }
    }
    return true;
}

// Sends a runner out of the blocks and stores his reaction. A negative one leaves the stored value
// alone, which is how the computers call it. The first runner to leave also turns recording on.
void Carrera_DejaTacos(int i, float reaccion) {
    EstadoCarrera& c = g_Carrera;
    c.aiEstado[i] = CORREDOR_SALIENDO;
    if (reaccion >= 0.0f) MiVPartida.e[i].fReaccion = reaccion;
    c.afTiempo[i] = 0.0f;
    c.bGrabando = true;
    Corredor_PonVelAnim(i, 1.0f);
}

// Gives each computer a 2 in 100 chance of a false start. Carrera_SalidaNula sets g_bFalta, so the
// rest of the loop passes over the others and one start has at most one offender from here. A
// computer that already has a false start is not drawn again.
void Carrera_NulasCpu() {
    EstadoCarrera& c = g_Carrera;
    for (int i = 0; i < Corredores(); ++i) {
        if (Carrera_EsHumano(i) || g_bFalta || g_bTutorial || c.aiSalidasNulas[i] != 0) continue;
        if (platform::Rand() % 100 < 2) Carrera_SalidaNula(i);
    }
}

void Carrera_SalidaNula(int i) {
    EstadoCarrera& c = g_Carrera;
    const bool humano = Carrera_EsHumano(i);
    const bool todos = c.pDef->iEstadoRetirada != 14;  // the hurdles send the offender off too
    c.iOfensor = i;
    CarreraHud_Mensaje(3);
    if (EnCompeticion()) {
        Carrera_Sonido("92.wav");
        // aiSalidasNulas goes up only later, in Retirada, so a value above 0 here means that this
        // is the human's second.
        Carrera_Sonido(humano && c.aiSalidasNulas[i] > 0 ? "01020102.wav" : "01020101.wav");
    }
    for (int k = 0; k < Corredores(); ++k) {
        if (Carrera_EsHumano(k) || (k == i && !todos)) continue;
        c.afTiempo[k] = c.afReaccion[k];
        Corredor_PonAnim(k, ANIM_LLEGADA, 3);
        // A random frame from 0 to 29 keeps the computers from moving in step.
        Corredor_PonCuadro(k, static_cast<float>(platform::Rand() % 30));
        Corredor_PonVelAnim(k, 1.0f);
        c.aiEstado[k] = CORREDOR_CORRIENDO;
    }
    // Set after the loop, which may just have marked the offender as CORREDOR_CORRIENDO. The 4000
    // ms are the countdown that Retirada times the recall by.
    c.aiEstado[i] = c.pDef->iEstadoRetirada;
    c.afTiempo[i] = 4000.0f;
    Corredor_PonAnim(i, ANIM_LLEGADA, 3);
    Corredor_PonVelAnim(i, 1.0f);
    Pistola();
    if (humano && Carrera_EsJugador1(i) && c.apRadar[0]) c.apRadar[0]->Show(false);
    if (humano && Carrera_EsJugador2(i) && c.apRadar[1]) c.apRadar[1]->Show(false);
    // Rearms the recall shot for Retirada.
    c.bSegundoDisparo = false;
    g_bFalta = 1;
}

void Carrera_Entrada(int i) { EntradaHumano(i); }

// Moves one runner through the start by one tick: waiting, walking in, in the blocks, rising, set,
// leaving, running. Cuenta holds the shared steps until the last runner is there. Returns false
// only when Retirada has ended the race; an empty slot returns true.
bool Carrera_PasoSalida(int i) {
    EstadoCarrera& c = g_Carrera;
    CComplex2* r = Runner(i);
    if (!r) return true;
    const CarreraDef& d = *c.pDef;
    switch (c.aiEstado[i]) {
    case CORREDOR_ESPERA: {
        c.afTiempo[i] -= Tick();
        if (c.afTiempo[i] > 0.0f) break;
        c.aiEstado[i] = CORREDOR_ENTRANDO;
        Corredor_PonAnim(i, ANIM_ANTESALA, d.iMezclaEntrada);
        Corredor_PonVelAnim(i, 1.0f);
        float px, pz;
        // Measures where the walk animation would bring him, then spreads the gap to his blocks
        // over 150 ticks. If the walk ends at x 7 and the blocks are at 10, each tick adds 3 / 150
        // = 0.02.
        Corredor_MideAvance(i, d.iFinEntrada - 1, &px, &pz);
        const float tx = d.afTacos[i][0] + (g_iSexo ? d.fTacosXMujer : 0.0f), tz = d.afTacos[i][1];
        c.afAjusteTacos[i][0] = (tx - px) / 150.0f;
        c.afAjusteTacos[i][1] = (tz - pz) / 150.0f;
        c.aiPasosTacos[i] = 150;
        if (Cuenta(i, 1)) Carrera_TodosAndando();
        break;
    }
    case CORREDOR_ENTRANDO:
        // The correction is applied only in this state, so the walk must last at least 150 ticks
        // for him to end up exactly in his blocks.
        if (c.aiPasosTacos[i] > 0) {
            r->m_fPos[0] += c.afAjusteTacos[i][0];
            r->m_fPos[2] += c.afAjusteTacos[i][1];
            c.aiPasosTacos[i] -= 1;
        }
        if (r->GetFrame() < d.iFinEntrada) break;
        c.aiEstado[i] = CORREDOR_EN_TACOS;
        // A random wait of 1000 to 1999 ms, so that the runners do not all rise together.
        c.afTiempo[i] = 1000.0f + static_cast<float>(platform::Rand() % 1000);
        Corredor_PonVelAnim(i, 0.0f);
        if (Cuenta(i, 2)) Carrera_TodosEnTacos();
        break;
    case CORREDOR_EN_TACOS:
        c.afTiempo[i] -= Tick();
        if (c.afTiempo[i] > 0.0f) break;
        c.aiEstado[i] = CORREDOR_LEVANTANDO;
        Corredor_PonVelAnim(i, 1.0f);
        break;
    case CORREDOR_LEVANTANDO:
        // Counted once: the set runner freezes.
        if (r->GetFrame() < d.iFinListo || r->m_fSpeed == 0.0f) break;
        Corredor_PonVelAnim(i, 0.0f);
        if (g_bRed) {
            // Held exactly at the set frame.
            r->SetFrame(static_cast<float>(d.iFinListo));
            r->m_iBlendLeft = 0;
        }
        c.afTiempo[i] = 5000.0f;
        if (Cuenta(i, 3)) TodosListos();
        break;
    case CORREDOR_LISTO:
        if (Carrera_EsJugador1(i) || Carrera_EsJugador2(i)) {
            ListoJugador(i);
        } else {
            c.afTiempo[i] -= Tick();
            // Computers do not wait for the gun itself: their countdown already includes the time
            // up to it.
            if (c.afTiempo[i] <= 0.0f) Carrera_DejaTacos(i, -1.0f);
        }
        break;
    case CORREDOR_SALIENDO:
        EntradaHumano(i);
        Carrera_GiraAguja(i);
        if (d.iRefresco > 1 && Carrera_EsJugador1(i)) c.iCntRefresco += 1;
        RaceClock_Split();
        if (r->GetFrame() < d.iFinSalida) break;
        CarreraHud_Mensaje(-1);
        c.aiEstado[i] = CORREDOR_CORRIENDO;
        Corredor_PonAnim(i, ANIM_CORRER, 3);
        break;
    case CORREDOR_CORRIENDO:
        if (c.reglas.pfnCorriendo) c.reglas.pfnCorriendo(i);
        break;
    default:
        // The recall state is a value of the race definition and cannot be a case label. It is
        // tested before the race's own handler sees the state.
        if (c.aiEstado[i] == d.iEstadoRetirada) return Retirada(i);
        if (c.reglas.pfnOtroEstado) c.reglas.pfnOtroEstado(i);
        break;
    }
    return true;
}

bool Carrera_Presentacion() {
    EstadoCarrera& c = g_Carrera;
    const int n = Corredores();
    CarreraHud_Radares(false, false);
    c.fTiempoFase += Tick();
    if (!EnCompeticion()) {
        // Outside a competition the count goes straight to its end value, so the presentation is
        // over on its first tick.
        c.iPresentado = n + 1;
    } else if (c.fTiempoFase >= 5000.0f) {
        c.fTiempoFase = 0.0f;
        Carrera_PresentaSiguiente();
    } else {
        OrbitCamera_Update();
    }
    // The end is n + 1, not n: with 8 runners the last one raises the count to 8, and it takes
    // another 5000 ms to reach 9, so he gets his full time too.
    if (c.iPresentado < n + 1 && !Carrera_CortaPresentacion()) return false;
    Carrera_FinPresentacion();
    return true;
}

void Carrera_PresentaSiguiente() {
    EstadoCarrera& c = g_Carrera;
    const int n = Corredores();
    if (c.iPresentado < n) {
        // The order has its own row for each number of runners.
        const int slot = aaiOrdenPresentacion[n][c.iPresentado];
        if (CComplex2* r = Runner(slot)) OrbitCamera_Start(r->m_fPos[0], r->m_fPos[1], r->m_fPos[2], r->m_fRot[1]);
        CarreraHud_Presentado(slot);
    }
    // Goes up even when nobody is left to present, which is what lets Carrera_Presentacion finish.
    c.iPresentado += 1;
}

bool Carrera_CortaPresentacion() {
    const bool joystick = g_pInput && g_pInput->m_bJoystick;
    // The mouse counts only on the tick the button goes down, so one still held from before does
    // not cut the presentation.
    return (g_pInput && (g_pInput->m_iMouseButtons & 1) && !(g_pInput->m_iMouseButtonsAnt & 1)) ||
           Key_Pressed(g_aiTeclasOne[2]) || Key_Pressed(g_aiTeclasOne[4]) || Key_Pressed(g_aiTeclasTwo[4]) ||
           (joystick && g_pInput->m_bJoyAbajo);
}

// An even choice between two comments: a draw of 149 leaves 49 and takes the first, 150 leaves 50
// and takes the second.
const char* Carrera_ComentarioPresentacion(int draw) { return draw % 100 < 50 ? "010101.wav" : "010102.wav"; }

void Carrera_FinPresentacion() {
    EstadoCarrera& c = g_Carrera;
    // A race with its own waiting setup replaces the shared one. The time and the phase are set
    // after either, so neither can change them.
    if (c.reglas.pfnEspera)
        c.reglas.pfnEspera();
    else
        Carrera_InicioEspera();
    c.fTiempoFase = 0.0f;
    c.iFase = FASE_HACIA_TACOS;
    g_RenderList2D.DeleteText(&c.hud.pPresNombre);
    g_RenderList2D.DeleteText(&c.hud.pPresLinea);
    // The texts are deleted, while the panel and the flag are only hidden and remain in the list.
    if (c.hud.pPresPanel) c.hud.pPresPanel->m_bVisible = 0;
    if (c.hud.pPresBandera) c.hud.pPresBandera->m_bVisible = 0;
    c.fAgujaP1 = c.fAgujaP2 = 0.0f;
    // Races numbered 3 and up start with every hurdle marked as standing.
    if (c.pDef->iPrueba >= 3)
        for (auto& row : g_Vallas.aiVallaCaida)
            for (int& k : row) k = 0;
    if (EnCompeticion()) {
        Carrera_ParaSonido("010103.wav");
        Carrera_ParaSonido("010104.wav");
        Carrera_Sonido(Carrera_ComentarioPresentacion(platform::Rand()));
    }
}
