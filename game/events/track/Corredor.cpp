// Runner helpers, speeds and the sprints' lane placement.
#include <cmath>

#include "engine/app/Q7Clock.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/track/Carrera.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/services/Path.h"
#include "platform/random.h"

// Sets up and drives the runner models that the races share through g_Carrera. Helpers that take a
// slot number look the model up and leave things alone when the slot is empty or out of range, so
// callers may loop over slots freely. Placement reads the lane path: point 0 gives the start,
// point 1 the blocks' heading. Paths and models must be in g_Carrera before Carrera_ColocaCorredor
// runs.
EstadoCarrera g_Carrera;
EstadoVallas g_Vallas;
int g_bFinCarreraRed = 0;

namespace {

CComplex2* Runner(int i) {
    return i >= 0 && i < kMaxCorredores && i < g_iNumJugadores ? g_Carrera.apCorredor[i] : nullptr;
}

}  // namespace

void Corredor_PonAnim(int i, int n, int blend) {
    if (CComplex2* r = Runner(i)) r->SetNumAnim(n, blend);
}

void Corredor_PonCuadro(int i, float f) {
    if (CComplex2* r = Runner(i)) r->SetFrame(f);
}

void Corredor_PonVelAnim(int i, float speed) {
    if (CComplex2* r = Runner(i)) r->m_fSpeed = speed;
}

// Dry run of m frames: x and z come back as the position reached, not the distance covered, and
// the runner is then put back on his old place and frame. An empty slot yields 0, 0.
void Corredor_MideAvance(int i, int m, float* x, float* z) {
    CComplex2* r = Runner(i);
    if (!r) {
        *x = *z = 0.0f;
        return;
    }
    const float x0 = r->m_fPos[0], y0 = r->m_fPos[1], z0 = r->m_fPos[2];
    const float f0 = static_cast<float>(r->GetFrame());
    const float frames = static_cast<float>(r->m_iNumFrames > 0 ? r->m_iNumFrames : 1);
    for (int k = 1; k <= m; ++k) {
        // The clip wraps: from frame 10 of 12, four steps play 11, 0, 1 and 2. The divisor is at
        // least 1, since fmod by zero gives NaN.
        r->m_fFrame = std::fmod(f0 + static_cast<float>(k), frames);
        r->m_iBlendLeft = 0;
        r->Advance(0.0f);
    }
    *x = r->m_fPos[0];
    *z = r->m_fPos[2];
    r->SetPosition(x0, y0, z0);
    r->m_fFrame = f0 < frames ? f0 : 0.0f;
}

void Corredor_Escala(int i, float speed) {
    CComplex2* r = Runner(i);
    if (!r) return;
    const float base = g_Carrera.pDef ? g_Carrera.pDef->fEscalaBase : 1.0f;
    // Ground speed comes from stretching the model along x and z, which lengthens the stride;
    // height stays 1. Base 1.0 and speed 0.3 give 1.3.
    r->m_fScale[0] = r->m_fScale[2] = base + speed;
    r->m_fScale[1] = 1.0f;
}

void Corredor_PasoJugador() {
    const int p = g_iJugadorActual;
    if (p >= 0 && p < kMaxCorredores) Corredor_Escala(p, g_afVelocidad[p]);
}

void Carrera_ReiniciaVelocidades() {
    for (int i = 0; i < kMaxCorredores; ++i) {
        g_Carrera.afImpulso[i] = g_Carrera.afImpulsoBase[i];
        g_afVelocidad[i] = 0.0f;
    }
    g_iCronoMin = g_iCronoSeg = g_iCronoCent = g_iCronoMil = 0;
    if (!g_Carrera.pDef || g_Carrera.pDef->bReiniciaReloj) Q7App_ResetClock();
}

bool Carrera_EsJugador1(int i) { return i == g_iJugadorActual; }

bool Carrera_EsJugador2(int i) { return g_bSplit && i == g_iJugador2 && i != g_iJugadorActual; }

// iUseCpu hands over player one's slot alone; player two in split screen still counts as human.
bool Carrera_EsHumano(int i) { return (Carrera_EsJugador1(i) && !g_Carrera.iUseCpu) || Carrera_EsJugador2(i); }

CPath* Carrera_CalleDe(int i) {
    if (i < 0 || i >= kMaxCorredores) return nullptr;
    // The hurdles keep their paths by lane.
    if (g_Carrera.pDef && g_Carrera.pDef->iPrueba >= 3) return g_Carrera.apCalle[aiCalleDeSlot[i] - 1];
    return g_Carrera.apCalle[i];
}

void Carrera_FrameEspera(int i, bool reinicio) {
    CComplex2* r = Runner(i);
    if (!r) return;
    // Four poses shared by slot modulo 4, so slot 5 takes entry 1. A 0 leaves the frame as it is.
    const int kFrames[4] = {0, reinicio && g_Carrera.pDef && g_Carrera.pDef->iPrueba >= 3 ? 60 : 532, 150, 272};
    const int f = kFrames[i % 4];
    if (f > 0 && r->m_iNumFrames > f) r->SetFrame(static_cast<float>(f));
}

void Carrera_ColocaCorredor(int i, bool reinicio) {
    CComplex2* r = Runner(i);
    CPath* path = Carrera_CalleDe(i);
    if (!r || !path) return;
    float x, y, z;
    path->GetPoint(0, &x, &y, &z);
    r->SetPosition(x, y, z);
    r->m_fScale[0] = r->m_fScale[1] = r->m_fScale[2] = 1.0f;
    if (CComplex2* blocks = g_Carrera.apTacos[i]) {
        blocks->SetPosition(x, 0.0f, reinicio ? z + 5.0f : z);
        float px, py, pz;
        path->GetPoint(1, &px, &py, &pz);
        blocks->TurnTo(px, py, pz, 1.0f);
        blocks->Advance(88.0f);
    }
    // The clip goes in before Carrera_FrameEspera, which checks its frame against the current
    // clip's length.
    Corredor_PonAnim(i, ANIM_PREP, 3);
    Carrera_FrameEspera(i, reinicio);
    if (CComplex2* helper = g_Carrera.apAyudante[i]) {
        if (g_Carrera.pDef && !g_Carrera.pDef->bVueltaCerrada) {
            helper->SetPosition(x - 500.0f, y, z);
            helper->SetRotation(0.0f, 1.5708f, 0.0f);
        } else {
            float ax, ay, az;
            path->GetPoint(path->GetCount() - 2, &ax, &ay, &az);
            helper->SetPosition(ax, ay, az);
            helper->TurnTo(x, y, z, 1.0f);
        }
        helper->m_bVisible = g_iFigurantes ? 1 : 0;
    }
}

void Carrera_InicioEspera() {
    for (int i = 0; i < g_iNumJugadores && i < kMaxCorredores; ++i) {
        g_Carrera.aiEstado[i] = CORREDOR_ESPERA;
        g_Carrera.afTiempo[i] = 2000.0f + static_cast<float>(platform::Rand() % 1000);
    }
}
