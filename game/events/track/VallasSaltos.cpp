// Clearing and knocking hurdles, the players' speed and jump input and the
// refresh of speeds in the hurdle races.
#include <algorithm>
#include <cmath>

#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/sound/VLMSound.h"
#include "game/events/track/Carrera.h"
#include "game/events/track/CarreraCarga.h"
#include "game/events/track/Vallas.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/net/Match.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/services/RaceClock.h"
#include "game/framework/services/gauges/MashMeter.h"
#include "game/framework/services/gauges/Radar.h"
#include "platform/random.h"

namespace {

int Corredores() { return g_iNumJugadores < kMaxCorredores ? g_iNumJugadores : kMaxCorredores; }

CComplex2* Runner(int i) { return i >= 0 && i < Corredores() ? g_Carrera.apCorredor[i] : nullptr; }

bool Evento3() { return g_Carrera.pDef->iPrueba == 3; }

// For callers that need only the window's result; the hurdle and its x are dropped.
int Ventana(int i) {
    int h;
    float x;
    return Evento3() ? vallas_VentanaSalto110(i, &h, &x) : vallas_VentanaSalto400(i, &h, &x);
}

// The signed distance of slot i from the plane of hurdle h of its row.
float Plano(int i, int h, bool withY) {
    const int k = vallas_Fila(i);
    const CComplex2* r = Runner(i);
    const CComplex2* v = g_Vallas.apValla[h][k];
    // With a model missing the distance is huge: the window and collision tests then find nothing
    // near, while vallas_SiguienteValla takes the hurdle as passed and goes on to the next.
    if (!r || !v) return 1.0e9f;
    const EstadoVallas& g = g_Vallas;
    // The offset from hurdle to runner projected on the plane's normal. With the normal (1, 0, 0),
    // a runner at x 100 and a hurdle at x 130 give -30, so negative is before the hurdle and
    // positive beyond it.
    float d = (r->m_fPos[2] - v->m_fPos[2]) * g.afNormalZ[h][k] + (r->m_fPos[0] - v->m_fPos[0]) * g.afNormalX[h][k];
    if (withY) d += (r->m_fPos[1] - v->m_fPos[1]) * g.afNormalY[h][k];
    return d;
}

// Leaving the running state is what carries a runner over: vallas_Corriendo, which holds the
// collision test, is meant for running, and vallas_OtroEstado handles the jump until it ends.
void Salta(int i) {
    Corredor_PonAnim(i, 5, 3);
    g_Carrera.aiEstado[i] = CORREDOR_SALTANDO;
}

// Only player one's slot counts, so the counter rises once per tick however many runners there
// are. Loopvallas uses it to pace the computer runners.
void Cuenta(int i) {
    if (Carrera_EsJugador1(i)) g_Carrera.iCntRefresco += 1;
}

// One player's input: speed by the gauge or the alternate keys, then the
// jump while there are hurdles ahead.
void Entrada(int jugador) {
    EstadoCarrera& c = g_Carrera;
    const int slot = jugador == 0 ? g_iJugadorActual : g_iJugador2;
    // There may be no second player, and the slot indexes aiEstado below, so it is checked first.
    if (slot < 0 || slot >= Corredores()) return;
    const bool joystick = g_pInput && g_pInput->m_bJoystick;
    const bool ctrl = g_pInput && (g_pInput->m_iAcciones & ACCION_CTRL);
    bool salto;
    if (jugador == 0) {
        MashMeter_UpdateP1(c.iFase, FASE_CARRERA, c.apRadar[0]);
        // With g_iControl set, player one jumps with a key of the first table, or with the Ctrl
        // action if a joystick is in use; without it, the Ctrl action alone counts. Player two
        // uses the second table's key in the first case and a key of the first table in the other.
        salto = g_iControl ? Key_Held(g_aiTeclasOne[4]) || (joystick && ctrl) : ctrl;
    } else {
        MashMeter_UpdateP2(c.iFase, FASE_CARRERA, c.apRadar[1]);
        salto = g_iControl ? Key_Held(g_aiTeclasTwo[4]) : Key_Held(g_aiTeclasOne[3]);
    }
    const bool activo = jugador == 0 ? g_Vallas.bSaltoP1 : g_Vallas.bSaltoP2;
    // A jump needs the player's flag, the running state and a window other than 1. Result 0 passes
    // too, so a player may jump with no hurdle near; only the blocked bands refuse the key.
    if (activo && salto && c.aiEstado[slot] == CORREDOR_CORRIENDO && Ventana(slot) != 1) Salta(slot);
    vallas_BarrasVelocidad();
}

void Sonidos(bool caida) {
    if (g_iTipoCompeticion == 0) return;
    if (caida) {
        Carrera_Sonido(platform::Rand() % 2 ? "010403.wav" : "010404.wav");
        return;
    }
    // A stumble first stops the four collision sounds so they do not pile up; a fall plays over
    // whatever is sounding. Outside a competition both are silent.
    for (const char* s : {"010401.wav", "010402.wav", "010403.wav", "010404.wav"}) Carrera_ParaSonido(s);
    Carrera_Sonido(platform::Rand() % 2 ? "010401.wav" : "010402.wav");
}

}  // namespace

int vallas_VentanaSalto110(int i, int* hurdle, float* x) {
    const CComplex2* r = Runner(i);
    if (!r) return 0;
    const float rx = r->m_fPos[0];
    for (int h = 0; h < kVallas; ++h) {
        const float e = vallas_X(h);
        // Only a hurdle less than 750 units ahead counts. The hurdles are 850 or 914 apart, so at
        // most one can pass this test.
        if (!(std::fabs(rx - e) < 750.0f && rx < e)) continue;
        // For a hurdle at x 0: -205 is blocked, -150 is the take-off band, -40 is blocked again
        // and -500 gives 0. The blocked bands must be tested first, because the last 80 units also
        // satisfy the take-off test below.
        if ((rx >= e - 210.0f && rx <= e - 200.0f) || rx >= e - 80.0f) {
            *hurdle = h;
            *x = e;
            return 1;
        }
        if (rx > e - 200.0f) return 2;
    }
    return 0;
}

int vallas_VentanaSalto400(int i, int* hurdle, float* x) {
    // Event 4 looks only at the slot's next hurdle, so vallas_SiguienteValla has to keep the
    // counter up to date.
    const int h = std::min(g_Vallas.aiSiguienteValla[i], kVallas - 1);
    const float m = std::fabs(Plano(i, h, true));
    // Blocked from 240 to 200 units and from 80 down to 0; between 80 and 200 is the take-off
    // band, and beyond 240 the result is 0. The distance is absolute, so a runner just past the
    // plane is judged the same way.
    if ((m >= 200.0f && m <= 240.0f) || m <= 80.0f) {
        *hurdle = h;
        const CComplex2* v = g_Vallas.apValla[h][vallas_Fila(i)];
        *x = v ? v->m_fPos[0] : 0.0f;
        return 1;
    }
    return m < 200.0f ? 2 : 0;
}

int vallas_ChoqueValla110(int i, int* hurdle) {
    const CComplex2* r = Runner(i);
    // Done before the null test and for both players whichever slot is asked about. It clears the
    // flag ahead of the input step in vallas_Corriendo, so past the last hurdle the key is dead on
    // that same tick.
    if (!g_Carrera.iUseCpu) {
        const CComplex2* p1 = Runner(g_iJugadorActual);
        if (p1 && p1->m_fPos[0] >= vallas_UltimaX()) g_Vallas.bSaltoP1 = false;
        const CComplex2* p2 = Runner(g_iJugador2);
        if (g_bSplit && p2 && p2->m_fPos[0] >= vallas_UltimaX()) g_Vallas.bSaltoP2 = false;
    }
    if (!r) return 0;
    const int k = vallas_Fila(i);
    for (int h = 0; h < kVallas; ++h) {
        const float e = vallas_X(h);
        // A knocked hurdle lies flat: it is not hit again.
        if (r->m_fPos[0] >= e - 50.0f && r->m_fPos[0] <= e + 50.0f && !g_Vallas.aiVallaCaida[h][k]) {
            *hurdle = h;
            return 1;
        }
    }
    return 0;
}

int vallas_ChoqueValla400(int i, int* hurdle) {
    if (!Carrera_EsHumano(i)) return 0;
    const int h = std::min(g_Vallas.aiSiguienteValla[i], kVallas - 1);
    if (g_Vallas.aiVallaCaida[h][vallas_Fila(i)]) return 0;
    // A band of 100 units either side of the plane counts as a hit. Computer runners were turned
    // away above, so they never knock a hurdle in this test.
    if (std::fabs(Plano(i, h, false)) < 100.0f) {
        *hurdle = h;
        return 1;
    }
    return 0;
}

void vallas_SiguienteValla() {
    if (Evento3()) return;
    for (int i = 0; i < Corredores(); ++i) {
        int& h = g_Vallas.aiSiguienteValla[i];
        // Zero or less means the plane is not yet crossed. A slot moves on by at most one hurdle
        // per call.
        if (Plano(i, std::min(h, kVallas - 1), true) <= 0.0f) continue;
        h += 1;
        if (h < kVallas) continue;
        if (!g_Carrera.iUseCpu && Carrera_EsJugador1(i)) g_Vallas.bSaltoP1 = false;
        if (Carrera_EsJugador2(i)) g_Vallas.bSaltoP2 = false;
        // The counter is held on the last hurdle. A runner beyond it gets here again on each call,
        // which clears the jump flag anew after vallas_Corriendo has set it.
        h = kVallas - 1;
    }
}

void vallas_EntradaP1() { Entrada(0); }

void vallas_EntradaP2() { Entrada(1); }

void vallas_BarrasVelocidad() { MashMeter_Bars(0, g_Carrera.hud.pBarra1, g_Carrera.hud.pBarra2); }

void vallas_Derriba(int h, int k) {
    EstadoVallas& g = g_Vallas;
    if (h < 0 || h >= kVallas || k < 0 || k >= kFilasVallas) return;
    if (g.apVallaPie[h][k]) g.apVallaPie[h][k]->m_bVisible = 0;
    CComplex2* caida = g.apVallaCaida[h][k];
    // Without a fallen model the standing one is still hidden and the hurdle still marked as
    // knocked, so it cannot be hit again; apValla then keeps pointing to the hidden model.
    if (caida) {
        caida->m_bVisible = 1;
        caida->m_fFrame = 0.0f;
        caida->m_iBlendLeft = 0;
        // Speed 1 plays the fall from frame 0, until vallas_Caidas stops it.
        caida->m_fSpeed = 1.0f;
        g.apValla[h][k] = caida;
    }
    g.aiVallaCaida[h][k] = 1;
}

void vallas_Corriendo(int i) {
    EstadoCarrera& c = g_Carrera;
    if (!Carrera_EsHumano(i)) {
        // Computer runners jump as soon as they are in the take-off band and have no collision
        // test.
        if (Ventana(i) == 2) Salta(i);
    } else {
        int h = 0;
        const int hit = Evento3() ? vallas_ChoqueValla110(i, &h) : vallas_ChoqueValla400(i, &h);
        if (hit) {
            g_Vallas.aiVallaTocada[i] = h;
            // A fall needs a roll below 10 out of 100 and one of the first six hurdles (0 to 5); a
            // roll of 4 at hurdle 6 is still a stumble. All other hits are stumbles.
            if (platform::Rand() % 100 >= 10 || h >= 6) {
                Corredor_PonAnim(i, 6, 3);
                Corredor_PonCuadro(i, 5.0f);
                c.aiEstado[i] = CORREDOR_TROPIEZO;
                Sonidos(false);
            } else {
                Corredor_PonAnim(i, 7, 3);
                c.aiEstado[i] = CORREDOR_CAIDA;
                Sonidos(true);
            }
            vallas_Derriba(h, vallas_Fila(i));
            if (g_bRed) env_valla(i, h);  // the slot's row follows its lane everywhere
            Q7_Log("race: hurdle %d knocked by slot %d\n", h, i);
        }
        // Input runs even after a hit, so the speed gauge is still read, but the state is no
        // longer running and Entrada starts no jump.
        if (Carrera_EsJugador1(i)) vallas_EntradaP1();
        if (Carrera_EsJugador2(i)) vallas_EntradaP2();
        // The flags are set after the input, so they take effect on the next tick. In between, the
        // end-of-course checks can clear them again.
        if (Carrera_EsJugador1(i)) g_Vallas.bSaltoP1 = true;
        if (Carrera_EsJugador2(i)) g_Vallas.bSaltoP2 = true;
    }
    // The timer is tied to player one's slot, so it goes down once per tick rather than once per
    // runner, and the props of all slots vanish together.
    if (Carrera_EsJugador1(i) && c.fTiempoAtrezo > 0.0f) {
        c.fTiempoAtrezo -= static_cast<float>(g_iTickMs);
        if (c.fTiempoAtrezo <= 0.0f)
            for (int k = 0; k < kMaxCorredores; ++k) {
                if (c.apTacos[k]) c.apTacos[k]->m_bVisible = 0;
                if (c.apAyudante[k] && g_iFigurantesPrueba) c.apAyudante[k]->m_bVisible = 0;
            }
    }
    if (!c.iUseCpu) Cuenta(i);
    Carrera_GiraAguja(i);
    if (!g_bFalta) RaceClock_Split();
}

// Carries a jump, stumble or fall to its last frame and then returns the runner to running. The
// frame number alone decides when, so changing an animation's length means changing the limits
// here.
void vallas_OtroEstado(int i) {
    EstadoCarrera& c = g_Carrera;
    const CComplex2* r = Runner(i);
    if (!r) return;
    const int frame = r->GetFrame();
    switch (c.aiEstado[i]) {
    case CORREDOR_SALTANDO:
        if (!c.iUseCpu) Cuenta(i);
        Carrera_GiraAguja(i);
        if (frame > 11) {
            c.aiEstado[i] = CORREDOR_CORRIENDO;
            Corredor_PonAnim(i, ANIM_CORRER, 3);
        }
        break;
    case CORREDOR_TROPIEZO:
        Cuenta(i);
        Carrera_GiraAguja(i);
        if (frame > 23) {
            c.aiEstado[i] = CORREDOR_CORRIENDO;
            Corredor_PonAnim(i, ANIM_CORRER, 3);
            // The speed is cut only as the stumble ends, by 0.2; a fall costs 0.5 and lasts until
            // frame 76 instead of 24. During a fall neither the gauge needle nor the refresh
            // counter is touched.
            g_afVelocidad[i] = Carrera_NoNegativo(g_afVelocidad[i] - 0.2f);
        }
        break;
    case CORREDOR_CAIDA:
        if (frame >= 76) {
            c.aiEstado[i] = CORREDOR_CORRIENDO;
            Corredor_PonAnim(i, ANIM_CORRER, 3);
            g_afVelocidad[i] = Carrera_NoNegativo(g_afVelocidad[i] - 0.5f);
        }
        break;
    default:
        // States other than the three above leave here, before the clock split.
        return;
    }
    if (!g_bFalta) RaceClock_Split();
}

void vallas_Caidas() {
    for (int h = 0; h < kVallas; ++h)
        for (int k = 0; k < kFilasVallas; ++k) {
            CComplex2* v = g_Vallas.apValla[h][k];
            // The fall ends lying flat after frame 23; with speed 0 the model stays in that pose
            // instead of playing on. apValla already points to the fallen model by then.
            if (g_Vallas.aiVallaCaida[h][k] && v && v->GetFrame() > 23) v->m_fSpeed = 0.0f;
        }
}
