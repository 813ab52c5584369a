// The swimmers: the start phases with the gun, reactions and false starts,
// the dive, swimming with the speeds and breathing, the turn, the finish and
// touch, and the water effects.
#include <cmath>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "engine/sound/VLMSound.h"
#include "game/events/swimming/Natacion.h"
#include "game/events/track/Carrera.h"
#include "game/events/track/CarreraCarga.h"
#include "game/events/track/CarreraRed.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/net/Match.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/Path.h"
#include "game/framework/services/RaceClock.h"
#include "game/framework/services/gauges/MashMeter.h"
#include "game/framework/services/gauges/Radar.h"
#include "platform/random.h"

namespace {

constexpr float kPi = 3.14159265f;

float Tick() { return static_cast<float>(g_iTickMs); }

bool EnCompeticion() { return g_iTipoCompeticion != 0; }

int Nadadores() { return g_iNumJugadores < kMaxCorredores ? g_iNumJugadores : kMaxCorredores; }

CComplex2* Nadador(int i) { return i >= 0 && i < Nadadores() ? g_Carrera.apCorredor[i] : nullptr; }

bool Demo() { return g_Carrera.iUseCpu != 0; }

// 0 for player one, 1 for player two (split screen), -1 for a computer.
int Humano(int i) {
    // In a demo player one's slot falls through to -1 and is treated as a computer. The result
    // also indexes the arrays kept per human, such as afRespira, so it must be tested for -1
    // first.
    if (Carrera_EsJugador1(i) && !Demo()) return 0;
    if (Carrera_EsJugador2(i)) return 1;
    return -1;
}

// One more swimmer finished start step `paso`; true when all have. Over the
// network the step is the slot's own (the network frame takes the steps).
bool Cuenta(int i, int paso) {
    if (g_bRed) {
        CarreraRed_Paso(i, paso);
        return false;
    }
    // Each swimmer must count just once per step. With 8 swimmers the first seven calls return
    // false; the eighth sets the counter back to 0 for the next step and returns true, and its
    // caller then moves the whole race on.
    if (++g_iCntArrive < Nadadores()) return false;
    g_iCntArrive = 0;
    return true;
}

// Stopped first, so that a beep still sounding starts again from its beginning.
void Bip() {
    g_Sounds.StopSound(g_Carrera.iSndBip);
    g_Sounds.PlaySound(g_Carrera.iSndBip, 0);
}

void Pistola() {
    g_Sounds.StopSound(g_Carrera.iSndPistola);
    g_Sounds.PlaySound(g_Carrera.iSndPistola, 0);
}

float Cuadro(const CComplex2* r) { return r ? r->m_fFrame : 0.0f; }

// Levels the body, sets the heading and puts the height at 0. It follows a change of animation, so
// that no tilt or height left by the dive or the turn is carried into the swimming.
void SalePoseAgua(CComplex2* r, float rumbo) {
    r->m_fRot[0] = r->m_fRot[2] = 0.0f;
    r->m_fRot[1] = rumbo;
    r->m_fPos[1] = 0.0f;
}

void TodosAndando() {
    Bip();
    CarreraHud_Mensaje(0);
    if (EnCompeticion()) Carrera_Sonido("89_BIS.wav");
    g_Carrera.iFase = FASE_ENTRANDO;
}

}  // namespace

// Reached by the last swimmer's step 2 on one computer and through the network rules otherwise, so
// it must not rely on a particular slot. A camera the player chose himself is left alone.
void natacion_TodosEnTacos() {
    EstadoCarrera& c = g_Carrera;
    Bip();
    CarreraHud_Mensaje(1);
    if (EnCompeticion()) Carrera_Sonido("90.wav");
    if (!c.bCamaraElegida1) c.iModoCamara1 = 56;
    if (!c.bCamaraElegida2) c.iModoCamara2 = 56;
    CarreraHud_Jugadores(!g_bTutorial);
    CarreraHud_Marcos(true);
    if (g_bSplit) Q7Render_SetSplitScreen(1, 1);
    c.iFase = FASE_EN_TACOS;
}

namespace {

void TodosListos() {
    EstadoCarrera& c = g_Carrera;
    // The gauges belong to control type 0. The tutorial shows player one's whatever the control,
    // and player two's needs a split screen as well.
    const bool gauge = (g_iControl == 0 && !Demo()) || g_bTutorial;
    CarreraHud_Radares(gauge, (g_iControl == 0 && !Demo()) && g_bSplit);
    c.fTiempoFase = 2000.0f;
    g_iCntArrive = 0;
    for (int i = 0; i < Nadadores(); ++i) {
        c.aiEstado[i] = CORREDOR_LISTO;
        // A computer's timer runs from this moment: with a reaction of 150 it dives 2150 ms from
        // now. A human's timer is not counted down until the race phase.
        c.afTiempo[i] = c.afReaccion[i] + 2000.0f;
    }
}

// Slot i leaves the block by its own start: the dive runs, recording on.
void Sale(int i, float reaccion) {
    EstadoCarrera& c = g_Carrera;
    c.aiEstado[i] = CORREDOR_SALIENDO;
    // A negative value means "keep the reaction already stored"; the computers pass -1 because
    // theirs was set beforehand.
    if (reaccion >= 0.0f) MiVPartida.e[i].fReaccion = reaccion;
    c.afTiempo[i] = 0.0f;
    // Recording begins with the first swimmer to leave; later ones only set the flag again.
    c.bGrabando = true;
    Corredor_PonVelAnim(i, 1.0f);
    const int h = Humano(i);
    if (h == 0) c.iModoCamara1 = 1;
    if (h == 1) c.iModoCamara2 = 1;
}

// Takes the full time since the gun in ms, not the halved reaction that is stored. The limits are
// exclusive: 250 already gets the second phrase and 500 the last.
void ComentaSalida(float t) {
    const char* s = t < 250.0f   ? "01030102.wav"
                    : t < 300.0f ? "01030103.wav"
                    : t < 400.0f ? "01030101.wav"
                    : t < 500.0f ? "01030201.wav"
                                 : "01030202.wav";
    Carrera_Sonido(s);
}

// The false start of the human of slot i before the gun.
void SalidaNula(int i) {
    EstadoCarrera& c = g_Carrera;
    const int h = Humano(i);
    c.iOfensor = i;
    CarreraHud_Mensaje(3);
    if (EnCompeticion()) {
        Carrera_Sonido("92.wav");
        // The count is raised only at the end of the recall in Retirada, so a value above 0 here
        // means this is at least the second false start of this slot.
        Carrera_Sonido(c.aiSalidasNulas[i] > 0 ? "01020102.wav" : "01020101.wav");
    }
    // The others are drawn along into the dive. Each begins 0 to 17 frames past the set frame, so
    // they do not leap in step.
    const float listo = g_Natacion.k.fListo;
    for (int k = 0; k < Nadadores(); ++k) {
        if (k == i) continue;
        // Player two keeps his block; after his false start player one does too.
        if (Carrera_EsJugador2(k) || (h == 1 && Carrera_EsJugador1(k) && !Demo())) continue;
        c.afTiempo[k] = c.afReaccion[k];
        c.aiEstado[k] = CORREDOR_SALIENDO;
        Corredor_PonVelAnim(k, 1.0f);
        natacion_PonFrame(k, listo + static_cast<float>(platform::Rand() % 18));
    }
    c.aiEstado[i] = NADADOR_RETIRADA;
    CarreraHud_Radares(false, false);
    Pistola();
    // The recall lasts 4000 ms and Retirada counts it down. Clearing bRetiroDisparo lets the
    // second shot sound, and g_bFalta holds the clock and makes ListoHumano ignore further presses
    // as starts.
    c.afTiempo[i] = 4000.0f;
    Corredor_PonVelAnim(i, 1.0f);
    g_bFalta = 1;
    g_Natacion.bRetiroDisparo = false;
    if (h == 1)
        c.iModoCamara2 = 39;
    else
        c.iModoCamara1 = 1;
}

// Lets the mash meter of human h update his speed; with -1 it does nothing. In ListoHumano it must
// run before the speed is read, or the press would be seen a tick late.
void Entrada(int h) {
    EstadoCarrera& c = g_Carrera;
    if (h == 0) MashMeter_UpdateP1(c.iFase, FASE_CARRERA, c.apRadar[0]);
    if (h == 1) MashMeter_UpdateP2(c.iFase, FASE_CARRERA, c.apRadar[1]);
}

// Phase 6 of a human: the press before the gun is a false start, the first
// after it the start; none within 2000 ms leaves with 900 ms.
void ListoHumano(int i, int h) {
    EstadoCarrera& c = g_Carrera;
    Entrada(h);
    if (g_bRed && c.iFase != FASE_CARRERA) {
        // No false starts over the network: an early press only loses its speed.
        g_afVelocidad[i] = 0.0f;
        return;
    }
    // Any speed above 0 counts as the press, so the slot must stand at 0 when the wait begins.
    const float v = g_afVelocidad[i];
    const bool comenta = h == 0 && EnCompeticion();
    if (!(v > 0.0f) || g_bFalta) {
        if (c.iFase == FASE_CARRERA) {
            // Counts only once the gun has gone, so the time left tells how long the swimmer has
            // hesitated.
            c.afTiempo[i] -= Tick();
            if (c.afTiempo[i] <= 0.0f) {
                if (comenta && !g_bFalta) Carrera_Sonido("01030202.wav");
                Sale(i, 900.0f);
            }
        }
    } else if (c.iFase == FASE_CARRERA) {
        // With 1700 left on the timer, t is 300: the comment chosen is the one for under 400 and
        // the stored reaction is 150. The test for t above 0 matters, since Sale would take a
        // negative value as "keep the old reaction".
        const float t = 2000.0f - c.afTiempo[i];
        if (comenta && !g_bFalta) ComentaSalida(t);
        Sale(i, t > 0.0f ? t * 0.5f : 0.0f);
        if (g_bRed && !CarreraRed_Host()) g_afVelocidad[i] = 0.0f;  // a client dives from 0
    } else {
        SalidaNula(i);
    }
}

// The recall of the false starter; false when the race ended.
bool Retirada(int i) {
    EstadoCarrera& c = g_Carrera;
    c.fTiempoFase -= Tick();
    c.afTiempo[i] -= Tick();
    // The second shot sounds once, about 700 ms into the recall (4000 down to 3300). The camera
    // turns to the offender 100 ms later.
    if (c.afTiempo[i] < 3300.0f && !g_Natacion.bRetiroDisparo) {
        g_Natacion.bRetiroDisparo = true;
        Pistola();
    }
    if (c.afTiempo[i] < 3200.0f) {
        if (Carrera_EsJugador2(i))
            c.iSeguido2 = i;
        else
            c.iSeguido1 = i;
    }
    // Stops a dive at its last useful frame. The false starter needs this most: in his state
    // nothing switches him to the swimming animation, so his dive would run on past it.
    for (int k = 0; k < Nadadores(); ++k) {
        CComplex2* r = Nadador(k);
        if (r && r->m_iAnim == NAT_SALIDA && Cuadro(r) >= g_Natacion.k.fFinSalto) r->m_fSpeed = 0.0f;
    }
    if (c.afTiempo[i] > 0.0f) return true;
    c.aiSalidasNulas[i] += 1;
    // A second false start ends the race, and the false returned here travels through
    // natacion_Paso to Loopnatacion. On a split screen the race is restarted however many there
    // were.
    if (c.aiSalidasNulas[i] >= 2 && !g_bSplit) {
        g_iCntArrive = Nadadores();
        Carrera_Sale(true);
        return false;
    }
    natacion_Reinicia();
    return true;
}

void Respira(int i, int h) {
    EstadoNatacion& n = g_Natacion;
    CComplex2* r = Nadador(i);
    // The breath timer runs only in the swimming animation, so dive, turn and touch cost no air.
    if (!r || r->m_iAnim != NAT_NADO) return;
    n.afRespira[h] += Tick();
    // The flag makes the sign appear once when the breath falls due; it stays until the player
    // breathes.
    if (Natacion_RespiraDebida(n.afRespira[h]) && !n.abRespiraDebida[h]) {
        n.abRespiraDebida[h] = true;
        if (n.apRespira[h]) n.apRespira[h]->m_bVisible = 1;
    }
    bool pulsa;
    const bool joystick = g_pInput && g_pInput->m_bJoystick && g_pInput->m_bJoyAbajo;
    // With control type 0 player two breathes with a key from the first table. With the other
    // types each player has his own table, and player one may also use the joystick.
    if (h == 0)
        pulsa = g_iControl == 0 ? (g_pInput && (g_pInput->m_iAcciones & ACCION_CTRL))
                                : (Key_Pressed(g_aiTeclasOne[4]) || joystick);
    else
        pulsa = g_iControl == 0 ? Key_Pressed(g_aiTeclasOne[3]) : Key_Pressed(g_aiTeclasTwo[4]);
    if (!pulsa) return;
    if (n.abRespiraDebida[h]) {
        n.abRespiraDebida[h] = false;
        n.afRespira[h] = 0.0f;
        if (n.apRespira[h]) n.apRespira[h]->m_bVisible = 0;
    } else if (n.afRespira[h] > 1000.0f) {
        g_afVelocidad[i] *= 0.5f;
    }
}

void SonidoBrazada(int i) {
    CComplex2* r = Nadador(i);
    if (!r || r->m_iAnim != NAT_NADO || r->m_fSpeed == 0.0f) return;
    const int f = r->GetFrame();
    bool toca;
    switch (g_Natacion.iEstilo) {
    // Freestyle sounds at frames 0, 15, 30 and so on, backstroke at 0 and 23, the other styles at
    // the single frame from their constants.
    case ESTILO_LIBRE: toca = f % 15 == 0; break;
    case ESTILO_ESPALDA: toca = f == 23 || f == 0; break;
    default: toca = f == static_cast<int>(g_Natacion.k.fSonido); break;
    }
    // Once per frame reached (the frame holds over a tick only when paused).
    if (toca && std::floor(r->m_fFrame) == r->m_fFrame) g_Sounds.PlaySound(g_Natacion.aiSndBrazada[i], 0);
}

}  // namespace

// Steps one slot through its states, once per tick. The start steps end in Cuenta, so the race
// phase changes only when the last swimmer has arrived. False comes only from Retirada, when the
// race is over; a slot without a model is passed over.
bool natacion_Paso(int i) {
    EstadoCarrera& c = g_Carrera;
    EstadoNatacion& n = g_Natacion;
    CComplex2* r = Nadador(i);
    if (!r) return true;
    const ConstantesNatacion& k = n.k;
    switch (c.aiEstado[i]) {
    case CORREDOR_ESPERA:
        c.afTiempo[i] -= Tick();
        if (c.afTiempo[i] > 0.0f) break;
        c.aiEstado[i] = CORREDOR_ENTRANDO;
        r->SetNumAnim(NAT_SALIDA, 0);
        r->m_iBlendLeft = 0;
        r->SetRotation(0.0f, kRumboIda, 0.0f);
        r->m_fPos[1] = 0.0f;
        r->m_fSpeed = 1.0f;
        if (Cuenta(i, 1)) TodosAndando();
        break;
    case CORREDOR_ENTRANDO:
        // Past frame 34 of the walk the swimmer is put on the z of his lane path's first point, so
        // he stands in the middle of his own lane when he reaches the block.
        if (Cuadro(r) > 34.0f) {
            float px, py, pz;
            if (CPath* p = Carrera_CalleDe(i)) {
                p->GetPoint(0, &px, &py, &pz);
                r->m_fPos[2] = pz;
            }
        }
        if (Cuadro(r) < k.fTaco) break;
        c.aiEstado[i] = CORREDOR_EN_TACOS;
        // A wait of 1000 to 1999 ms, drawn for each swimmer, so they do not all rise together.
        c.afTiempo[i] = 1000.0f + static_cast<float>(platform::Rand() % 1000);
        r->m_fSpeed = 0.0f;
        if (Cuenta(i, 2)) natacion_TodosEnTacos();
        break;
    case CORREDOR_EN_TACOS:
        c.afTiempo[i] -= Tick();
        if (c.afTiempo[i] > 0.0f) break;
        c.aiEstado[i] = CORREDOR_LEVANTANDO;
        r->m_fSpeed = 1.0f;
        break;
    case CORREDOR_LEVANTANDO:
        if (Cuadro(r) < k.fListo || r->m_fSpeed == 0.0f) break;
        c.afTiempo[i] = 5000.0f;
        r->m_fSpeed = 0.0f;
        if (g_bRed) {
            // Held just short of the set frame until the host's set.
            r->SetFrame(k.fListo - 1.0f);
            r->m_iBlendLeft = 0;
        }
        if (Cuenta(i, 3)) TodosListos();
        break;
    case CORREDOR_LISTO: {
        const int h = Humano(i);
        if (h >= 0) {
            ListoHumano(i, h);
        } else if (Carrera_EsJugador1(i) && Demo()) {
            // The computer swims player one's race: away at the gun.
            if (c.iFase == FASE_CARRERA) {
                g_afVelocidad[i] = 1.0f;
                Sale(i, c.afReaccion[i]);
            }
        } else {
            c.afTiempo[i] -= Tick();
            if (c.afTiempo[i] <= 0.0f) Sale(i, -1.0f);
        }
        // Player one's branch runs the gun: after his press, so a press in
        // the gun's tick is a false start.
        if (Carrera_EsJugador1(i) && c.iFase != FASE_CARRERA && c.aiEstado[i] != NADADOR_RETIRADA && !g_bRed)
            Carrera_CuentaDisparo();  // the network frame fires its own gun
        break;
    }
    case CORREDOR_SALIENDO: {
        const int h = Humano(i);
        if (h >= 0) Entrada(h);
        Carrera_GiraAguja(i);
        // Raised by player one alone, so it grows by one per tick however many swimmers there are;
        // Loopnatacion renews the strides from it.
        if (Carrera_EsJugador1(i)) c.iCntRefresco += 1;
        RaceClock_Split();
        const float f = Cuadro(r);
        // A window one frame wide: with the dive moving one frame per tick it is met once, so the
        // splash sounds once.
        if (r->m_iAnim == NAT_SALIDA && f >= k.fEntrada && f < k.fEntrada + 1.0f)
            g_Sounds.PlaySound(n.aiSndChapuzon[i], 0);
        if (r->m_iAnim != NAT_SALIDA || f < k.fFinSalto) break;
        CarreraHud_Mensaje(-1);
        c.aiEstado[i] = CORREDOR_CORRIENDO;
        r->SetNumAnim(NAT_NADO, 3);
        SalePoseAgua(r, n.abVuelta[i] ? kRumboVuelta : kRumboIda);
        // Wraps to 0 when the last swimmer is in the water (8 % 8 with eight), leaving the counter
        // clear for whatever counts next. Over the network it is not used.
        if (!g_bRed) g_iCntArrive = (g_iCntArrive + 1) % (Nadadores() > 0 ? Nadadores() : 1);
        break;
    }
    case CORREDOR_CORRIENDO: {
        const int h = Humano(i);
        if (h >= 0) Entrada(h);
        Carrera_GiraAguja(i);
        if (Carrera_EsJugador1(i)) {
            c.iCntRefresco += 1;
            // The helpers by the pool disappear once, when this time runs out; afterwards the
            // value is no longer above 0 and the block is skipped.
            if (c.fTiempoAtrezo > 0.0f) {
                c.fTiempoAtrezo -= Tick();
                if (c.fTiempoAtrezo <= 0.0f && g_iFigurantesPrueba)
                    for (CComplex2* a : c.apAyudante)
                        if (a) a->m_bVisible = 0;
            }
        }
        if (!g_bFalta) RaceClock_Split();
        if (h >= 0) Respira(i, h);
        SonidoBrazada(i);
        break;
    }
    case NADADOR_RETIRADA:
        return Retirada(i);
    default:
        break;
    }
    return true;
}

void natacion_Brazada() {
    EstadoCarrera& c = g_Carrera;
    EstadoNatacion& n = g_Natacion;
    for (int i = 0; i < Nadadores(); ++i) {
        CComplex2* r = Nadador(i);
        // Over the network only the slots driven by this machine get a new stride; the others take
        // theirs from the received state.
        if (!r || (g_bRed && !CarreraRed_Conduce(i))) continue;
        const int h = Humano(i);
        if (h < 0) {
            // Only computers gain speed here, up to their own top speed: 8 plus an impulse of 3
            // with a limit of 10 gives 10. A human's speed comes from his mash meter.
            float v = g_afVelocidad[i] + c.afImpulso[i];
            if (v > c.afVelMax[i]) v = c.afVelMax[i];
            g_afVelocidad[i] = Carrera_NoNegativo(v);
        }
        // After 7500 ms of swimming without a breath a human is out of air, which is passed on to
        // the stride. Computers never are.
        const bool ahogado = h >= 0 && n.afRespira[h] >= 7500.0f;
        const float z = Natacion_Zancada(g_afVelocidad[i], r->m_iAnim, ahogado);
        // The stride is carried by the model's two horizontal scales; the height stays at 1, so
        // the body does not grow with the speed.
        r->m_fScale[0] = r->m_fScale[2] = z;
        r->m_fScale[1] = 1.0f;
    }
}

void natacion_Mueve() {
    for (int i = 0; i < Nadadores(); ++i) natacion_MueveNadador(i);
}

void natacion_MueveNadador(int i) {
    EstadoCarrera& c = g_Carrera;
    EstadoNatacion& n = g_Natacion;
    const ConstantesNatacion& k = n.k;
    {
        CComplex2* r = Nadador(i);
        if (!r) return;
        // Taken before the step and used for both distances, so d0 and d1 are measured the same
        // way even if the turn is completed further down.
        const bool segundo = n.bCien && n.abVuelta[i];
        const float d0 = Natacion_Distancia(r->m_fPos[0], segundo);
        r->Advance(0.0f);
        const float d1 = Natacion_Distancia(r->m_fPos[0], segundo);
        // The line is tested against the distances before and after the step, so a step that jumps
        // over it is not missed. The test of the animation keeps the touch from starting again.
        if (!n.bCien && r->m_iAnim != NAT_LLEGADA && Natacion_Cruza(d0, -k.fLlegada, d1)) {
            r->SetNumAnim(NAT_LLEGADA, 3);
            SalePoseAgua(r, kRumboIda);
        }
        // On the way back the distance falls: the mirrored crossing.
        if (segundo && r->m_iAnim != NAT_LLEGADA && Natacion_Cruza(-d0, -k.fLlegada, -d1)) {
            r->SetNumAnim(NAT_LLEGADA, 3);
            SalePoseAgua(r, kRumboVuelta);
        }
        // The turn exists only on the first length of the hundred; abVuelta shuts it off for the
        // way back.
        if (n.bCien && !n.abVuelta[i] && r->m_iAnim != NAT_VUELTA && Natacion_Cruza(d0, -k.fVuelta, d1)) {
            r->SetNumAnim(NAT_VUELTA, 3);
            r->SetRotation(0.0f, kRumboIda, 0.0f);
            r->m_fPos[1] = 0.0f;
        }
        // At the last frame (59 of 60) the second length begins. The flag, the animation and the
        // heading change together, because distance, gauge and wake all take the direction from
        // abVuelta.
        if (r->m_iAnim == NAT_VUELTA && r->m_iNumFrames > 0 && r->GetFrame() >= r->m_iNumFrames - 1) {
            n.abVuelta[i] = 1;
            r->SetNumAnim(NAT_NADO, 3);
            SalePoseAgua(r, kRumboVuelta);
            r->m_fSpeed = 1.0f;
        }
        if (c.aiEstado[i] != CORREDOR_CORRIENDO || r->m_iAnim != NAT_LLEGADA) return;
        // Holds the pose one frame before the last: with 40 frames, reaching 39 puts him back to
        // 38 at speed 0, where this test no longer fires.
        if (r->m_iNumFrames > 1 && r->m_fFrame >= static_cast<float>(r->m_iNumFrames - 1)) {
            r->m_fSpeed = 0.0f;
            r->SetFrame(static_cast<float>(r->m_iNumFrames - 2));
            r->m_iBlendLeft = 0;
        }
        const bool vuelta = !n.bCien || n.abVuelta[i];
        // Rounding up catches fractional frames: a touch frame of 14 is met by anything above 13
        // up to 14. abLlegado keeps the arrival from being reported twice, and in the hundred it
        // needs the turn done.
        if (!c.abLlegado[i] && vuelta && std::ceil(r->m_fFrame) == k.fToque) Carrera_Llegada(i);
    }
}

namespace {

// A swimmer another machine drives took its state: in the water unless on
// the block, and the phase and turn its effects follow.
void Remoto(int i) {
    EstadoCarrera& c = g_Carrera;
    CComplex2* r = Nadador(i);
    if (!r) return;
    const int anim = r->m_iAnim;
    if (anim != NAT_PREP) r->m_fPos[1] = 0.0f;  // only the block stands above the water
    // The phase and turn the effects follow, from what the state shows.
    if (anim == NAT_NADO || anim == NAT_VUELTA || anim == NAT_LLEGADA)
        c.aiEstado[i] = CORREDOR_CORRIENDO;
    else if (anim == NAT_SALIDA && r->m_fFrame >= g_Natacion.k.fListo)
        c.aiEstado[i] = CORREDOR_SALIENDO;
    // Set as soon as the turn is seen, while a slot moved on this machine gets the flag at the
    // turn's end.
    if (g_Natacion.bCien && anim == NAT_VUELTA) g_Natacion.abVuelta[i] = 1;
}

}  // namespace

void natacion_MueveRed() {
    for (int i = 0; i < Nadadores(); ++i) {
        if (CarreraRed_Conduce(i)) {
            natacion_MueveNadador(i);
        } else {
            // The order matters: the local animation is stopped first, then the received state is
            // laid over it, and only then can Remoto read phase and turn from the result.
            Corredor_PonVelAnim(i, 0.0f);
            aplica_estado_remoto(i);
            Remoto(i);
        }
    }
}

void natacion_Efectos() {
    EstadoCarrera& c = g_Carrera;
    EstadoNatacion& n = g_Natacion;
    const ConstantesNatacion& k = n.k;
    for (int i = 0; i < Nadadores(); ++i) {
        CComplex2* r = Nadador(i);
        CBitmap3D* const* e = n.apEfecto[i];
        // All five effects must exist, as the code below uses them without further tests.
        if (!r || !e[EF_ENTRADA] || !e[EF_ESTELA] || !e[EF_ESPUMA] || !e[EF_VUELTA] || !e[EF_LLEGADA]) continue;
        const float x = r->m_fPos[0], z = r->m_fPos[2];
        const int fase = c.aiEstado[i], anim = r->m_iAnim;
        const bool atras = n.bCien && n.abVuelta[i];
        if (n.iEstilo == ESTILO_ESPALDA) {
            // Backstroke swimmers wait in the water, so foam surrounds them from the start until
            // they leave; in the other styles it appears only at the touch.
            if (fase == CORREDOR_ESPERA || fase == CORREDOR_ENTRANDO) {
                e[EF_ESPUMA]->SetVisible(1);
                e[EF_ESTELA]->SetVisible(0);
            } else if (fase > CORREDOR_LISTO && anim != NAT_LLEGADA) {
                e[EF_ESPUMA]->SetVisible(0);
            }
        } else {
            if (anim != NAT_LLEGADA) e[EF_ESPUMA]->SetVisible(0);
            if (fase < CORREDOR_SALIENDO) e[EF_ESTELA]->SetVisible(0);
        }
        if (anim == NAT_VUELTA) {
            e[EF_ESTELA]->SetVisible(0);
            const float f = e[EF_VUELTA]->GetFrame();
            // Starts the turn splash only when both the swimmer and the effect are at frame 0.
            // Once played, the effect stays at 24 or later and so does not start again within the
            // same turn.
            if (r->GetFrame() == 0 && f == 0.0f) {
                e[EF_VUELTA]->SetVisible(1);
                e[EF_VUELTA]->SetSpeed(0.2f);
                e[EF_VUELTA]->SetPos(x + 90.0f, 270.0f, z);
                e[EF_VUELTA]->SetAngles(-kPi / 2, 0.0f, kPi / 2);
            }
            if (f >= 24.0f) {
                e[EF_VUELTA]->SetVisible(0);
                e[EF_VUELTA]->SetSpeed(0.0f);
            }
        } else if (anim == NAT_LLEGADA) {
            e[EF_ESTELA]->SetVisible(0);
            const float f = e[EF_LLEGADA]->GetFrame();
            if (r->GetFrame() == 0 && f == 0.0f) {
                e[EF_LLEGADA]->SetVisible(1);
                e[EF_LLEGADA]->SetSpeed(0.5f);
                // The hundred ends at the side it started from, so the splash lies 90 units the
                // other way and is turned by half a circle (3/2 pi against 1/2 pi).
                if (n.bCien) {
                    e[EF_LLEGADA]->SetPos(x - 90.0f, 270.0f, z);
                    e[EF_LLEGADA]->SetAngles(-kPi / 2, 0.0f, 3 * kPi / 2);
                } else {
                    e[EF_LLEGADA]->SetPos(x + 90.0f, 270.0f, z);
                    e[EF_LLEGADA]->SetAngles(-kPi / 2, 0.0f, kPi / 2);
                }
            }
            // The foam comes up before the splash ends at 34, so there is no gap between them. It
            // then stays, since the resets above leave it alone during the touch animation.
            if (f >= 27.0f) e[EF_ESPUMA]->SetVisible(1);
            if (f >= 34.0f) {
                e[EF_LLEGADA]->SetVisible(0);
                e[EF_LLEGADA]->SetSpeed(0.0f);
            }
        } else {
            e[EF_VUELTA]->SetVisible(0);
            e[EF_LLEGADA]->SetVisible(0);
        }
        // The entry splash, from the entry frame until done.
        CBitmap3D* entrada = e[EF_ENTRADA];
        const bool saltando = fase == CORREDOR_SALIENDO || fase == NADADOR_RETIRADA;
        if (saltando && anim == NAT_SALIDA && !n.abSalpicado[i] && r->m_fFrame >= k.fEntrada) {
            entrada->SetVisible(1);
            entrada->SetSpeed(1.0f);
            // Placed only while the effect is at frame 0, so the splash stays where the swimmer
            // went in while he glides on. At frame 15 abSalpicado closes it for this dive.
            if (entrada->GetFrame() == 0.0f) entrada->SetPos(x, 270.0f, z);
            if (entrada->GetFrame() >= 15.0f) {
                entrada->SetVisible(0);
                n.abSalpicado[i] = 1;
            }
        }
        // The wake begins at frame 6 of the entry splash, still within the dive, and goes on
        // through the swimming. Turn and touch have splashes of their own and hide it.
        const bool estela = (fase == CORREDOR_CORRIENDO ||
                             (saltando && entrada->GetFrame() >= 6.0f && !n.abSalpicado[i])) &&
                            anim != NAT_VUELTA && anim != NAT_LLEGADA;
        if (estela) {
            e[EF_ESTELA]->SetVisible(1);
            if (atras) {
                e[EF_ESTELA]->SetPos(x - 90.0f, 270.0f, z);
                e[EF_ESTELA]->SetAngles(-kPi / 2, 0.0f, 3 * kPi / 2);
            } else {
                e[EF_ESTELA]->SetPos(x + 90.0f, 270.0f, z);
            }
        }
        // Moved even while hidden, so the foam is in place when it is shown.
        e[EF_ESPUMA]->SetPos(x, 283.0f, z);
    }
}

void natacion_GrabaEfectos(uint8_t* frame) {
    CuadroNatacion q;
    // The frame is raw bytes, so it is copied into a real structure and back instead of being
    // cast. Copying it in first keeps the fields not written here, among them those of a missing
    // effect.
    std::memcpy(&q, frame, sizeof q);
    for (int i = 0; i < Nadadores(); ++i)
        for (int e = 0; e < kEfectos; ++e) {
            const CBitmap3D* b = g_Natacion.apEfecto[i][e];
            if (!b) continue;
            q.aafCuadroEf[e][i] = b->GetFrame();
            q.aaiVisibleEf[e][i] = b->IsVisible() ? 1 : 0;
            for (int a = 0; a < 3; ++a) {
                q.aafPosEf[e][i][a] = b->m_fPos[a];
                q.aafAngEf[e][i][a] = b->m_fAngles[a];
            }
        }
    std::memcpy(frame, &q, sizeof q);
}

void natacion_PoneEfectos(const uint8_t* frame) {
    CuadroNatacion q;
    std::memcpy(&q, frame, sizeof q);
    for (int i = 0; i < Nadadores(); ++i) {
        // The swimmers are put at height 0 here, not at a height read from the frame.
        if (CComplex2* r = Nadador(i)) r->m_fPos[1] = 0.0f;
        for (int e = 0; e < kEfectos; ++e) {
            CBitmap3D* b = g_Natacion.apEfecto[i][e];
            if (!b) continue;
            // Values that are not finite are skipped one group at a time, so a bad position leaves
            // the effect where it was but still lets its frame and visibility through.
            if (std::isfinite(q.aafCuadroEf[e][i])) b->SetFrame(q.aafCuadroEf[e][i]);
            // Speed 0 keeps the effect on the recorded frame; otherwise its own animation would
            // run on between replay frames and while paused.
            b->SetSpeed(0.0f);
            b->SetVisible(q.aaiVisibleEf[e][i] ? 1 : 0);
            const float* p = q.aafPosEf[e][i];
            if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) b->SetPos(p[0], p[1], p[2]);
            // The entry splash keeps its own angles; the others take the third.
            const float a = q.aafAngEf[e][i][2];
            if (e != EF_ENTRADA && std::isfinite(a)) b->SetAngles(b->m_fAngles[0], b->m_fAngles[1], a);
        }
    }
}
