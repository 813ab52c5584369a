// The distance races' rules as plain functions.
#include "game/events/track/FondoModelo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Q7KeyStore.h"
#include "game/framework/services/Path.h"

// Holds the arithmetic of the distance races as functions that keep no state of their own: the
// caller passes in the rhythm, stamina, positions and barrier index and gets them back changed.
// For a human, one of the two rhythm functions applies the input first, then Fondo_Zonas trades
// stamina against velocity from the rhythm it left. The barrier tests share one table and clamp
// the index into it, so an index of 4, past the last barrier, still reads a valid row. The tuning
// check belongs before any of this, because the rhythm leak divides by the cap.
void Fondo_RitmoRadar(const AjustesFondo& a, float& ritmo, bool pulsada, bool acierto) {
    if (!pulsada) return;
    if (acierto && ritmo < a.fMaxVelocidad)
        ritmo = std::min(ritmo + a.fIncPulsaVerde, a.fMaxVelocidad);
    else
        ritmo = std::max(ritmo - a.fDecPulsaRojo, 0.0f);
}

void Fondo_RitmoTeclas(const AjustesFondo& a, float& ritmo, int& alterna, bool primera, bool segunda) {
    // At the cap the first key is refused and the turn stays with it, so neither key acts until
    // the rhythm has leaked below the cap. If both keys arrive in one tick, just the one that is
    // due counts.
    if (primera && alterna == 0 && ritmo < a.fMaxVelocidad) {
        ritmo = std::min(ritmo + a.fIncTeclaOk, a.fMaxVelocidad);
        alterna = 1;
    } else if (segunda && alterna == 1 && ritmo > 0.0f) {
        ritmo = std::min(ritmo + a.fIncTeclaOk, a.fMaxVelocidad);
        alterna = 0;
    }
}

void Fondo_Zonas(const AjustesFondo& a, RitmoFondo& r, bool corriendo) {
    // With a cap of 10 and fractions 0.8 and 0.5, a rhythm of 9 is 1 over the zone and a rhythm of
    // 4 is 1 under it.
    const float sup = a.fZonaSup * a.fMaxVelocidad, inf = a.fZonaInf * a.fMaxVelocidad;
    const float ritmo = r.fRitmo;
    if (ritmo > sup) {
        const float exceso = ritmo - sup;
        r.fResistencia -= exceso * a.fFactorBajRes;
        // Velocity rises only if stamina is left after paying, so the tick that empties it gives
        // no gain.
        if (r.fResistencia < 0.0f)
            r.fResistencia = 0.0f;
        else if (r.fResistencia > 0.0f)
            r.fVelocidad = std::min(r.fVelocidad + exceso * a.fFactorSubVel, 1.0f);
    }
    if (ritmo < inf) {
        const float falta = inf - ritmo;
        r.fResistencia = std::min(r.fResistencia + falta * a.fFactorSubRes, a.fResistenciaMax);
        r.fVelocidad = std::max(r.fVelocidad - falta * a.fFactorBajVel, 0.0f);
    }
    // The rhythm leaks in proportion, DEC_TEMPORAL a tick at the cap: a
    // steady cadence settles on its own level of the bar (a flat loss sent
    // any cadence but one to the bottom or the cap).
    if (corriendo) r.fRitmo = std::max(r.fRitmo - a.fDecTemporal * r.fRitmo / a.fMaxVelocidad, 0.0f);
    // Tested after the recovery above, so a slow rhythm that regains stamina in this call escapes
    // the loss. Otherwise 0.005 a tick takes a full velocity to 0 in about 200 ticks.
    if (r.fResistencia <= 0.0f) r.fVelocidad = std::max(r.fVelocidad - 0.005f, 0.0f);
}

float Fondo_GiraAguja(float aguja, float velocidad, float paso) {
    return std::fmod(aguja - (velocidad * 0.1f + paso), 6.2832f);
}

int Fondo_CorteBarra(int h, float f) {
    // This must come before the clamp, which would let a NaN through to the integer cast.
    if (!std::isfinite(f)) f = 0.0f;
    f = std::clamp(f, 0.0f, 1.0f);
    // For h = 100, a fraction of 0.5 hides 51 rows and 1 hides 1 row; 0 would give 101, hence the
    // limit to h.
    return std::min(h, static_cast<int>(h - h * f + 1.0f));
}

float Fondo_ZancadaCpu(float& velocidad, float impulso, float velMax, bool soloCpu) {
    velocidad = std::min(velocidad + impulso, velMax);
    return velocidad + (soloCpu ? 1.0f : 0.5f);
}

bool Fondo_CruzaMeta(float x0, float x1) {
    constexpr float kLinea = 2273.0f;
    // The strict and inclusive sides make a stop exactly on the line count once: 2270 to 2273
    // crosses, 2273 to 2280 does not.
    return x0 < kLinea && x1 >= kLinea;
}

namespace {

float Distancia(const PosFondo& a, const PosFondo& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

bool Fondo_CercanoEn(const PosFondo* p, int n, int slot, int kind, int* otro) {
    *otro = -1;
    const PosFondo& s = p[slot];
    if (kind == CERCANO_DELANTE) {
        float mejor = kDistCercano;
        for (int c = 0; c < n; ++c) {
            if (c == slot || !p[c].activo || p[c].calle != s.calle) continue;
            const float a = p[c].yaw;
            // Projects the offset on the other runner's forward vector (sin yaw, -cos yaw); at yaw
            // 0 he is ahead if his z is smaller. Zero, exactly abreast, is not ahead.
            if (-std::cos(a) * (p[c].z - s.z) + std::sin(a) * (p[c].x - s.x) <= 0.0f) continue;
            const float d = Distancia(p[c], s);
            if (d < mejor) {
                mejor = d;
                *otro = c;
            }
        }
        return *otro >= 0;
    }
    const int calle = kind == CERCANO_DENTRO ? s.calle - 1 : s.calle + 1;
    if (calle < 1 || calle > 8) return true;
    for (int c = 0; c < n; ++c) {
        if (c == slot || !p[c].activo || p[c].calle != calle) continue;
        if (Distancia(p[c], s) < kDistCercano) {
            *otro = c;
            return true;
        }
    }
    return false;
}

int Fondo_PuntoCercano(const CPath* path, float x, float y, float z) {
    float mejor = 10000000.0f;
    int indice = 0;
    for (int i = 0; i <= 498; ++i) {
        float px, py, pz;
        path->GetPoint(i, &px, &py, &pz);
        const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y) + (pz - z) * (pz - z));
        // The strict test keeps the lowest index on a tie.
        if (d < mejor) {
            mejor = d;
            indice = i;
        }
    }
    return indice;
}

bool Fondo_PasaCorte(int anterior, int actual, int corte) {
    // Stays true for every tick spent on the break index, not just the first.
    if (actual == corte) return true;
    // Indices only grow on the first lap; a leap from below to above the
    // break passes it.
    return anterior < corte && actual > corte;
}

// The normals have a length of about 1 and point the way the runners go, so a dot product with
// them is a distance, negative before the barrier and positive after it.
const ObstaculoFondo kObstaculosFondo[kObstaculos] = {
    {5098.44f, 10.0f, -3119.95f, -0.7853982f, 0.7071f, 0.0f, 0.7071f},
    {5098.21f, 10.0f, 2577.54f, 0.7853982f, -0.7071f, 0.0f, 0.7071f},
    {-4911.91f, 10.0f, 3721.84f, 1.5707964f, -1.0f, 0.0f, 0.0f},
    {-4911.72f, 10.0f, -4287.32f, 1.5707964f, 1.0f, 0.0f, 0.0f},
};

float Fondo_DistObstaculo(int n, float x, float y, float z) {
    const ObstaculoFondo& o = kObstaculosFondo[std::clamp(n, 0, kObstaculos - 1)];
    return (z - o.z) * o.nz + (y - o.y) * o.ny + (x - o.x) * o.nx;
}

void Fondo_PasaObstaculo(int& sig, float x, float y, float z) {
    // Once the index reaches 4 it stays there until the caller resets it.
    if (sig >= 0 && sig < kObstaculos && Fondo_DistObstaculo(sig, x, y, z) > 0.0f) ++sig;
}

bool Fondo_Choque(int sig, int caida, float x, float y, float z, int* obstaculo) {
    const int n = std::clamp(sig, 0, kObstaculos - 1);
    *obstaculo = n;
    if (n == caida) return false;
    if (n < 2) {
        const ObstaculoFondo& o = kObstaculosFondo[n];
        (void)y;
        return std::fabs((z - o.z) * o.nz + (x - o.x) * o.nx) < 130.0f;
    }
    // The window is 25 either side of the barrier's x. As z is not tested, only the index tells
    // barriers 2 and 3 apart.
    return x >= -4936.91f && x <= -4886.91f;
}

int Fondo_SaltoCpu(int sig, float x, float y, float z, int* obstaculo, float* ox) {
    const int n = std::clamp(sig, 0, kObstaculos - 1);
    *obstaculo = n;
    *ox = kObstaculosFondo[n].x;
    if (n >= 2) return x >= -5061.91f && x <= -4761.91f ? 2 : 0;
    const float d = std::fabs(Fondo_DistObstaculo(n, x, y, z));
    if (d > 240.0f) return 0;
    // The distance is unsigned: 150 gives 2, while 60 and 220 both give 1.
    if (d > 80.0f && d < 200.0f) return 2;
    return 1;
}

float Fondo_AvanceClip(const Q7KeyStore* anim, int base, int from, int to) {
    if (!anim || base < 0 || base >= kO3DMaxObjects || !anim->keys[base]) return 0.0f;
    const int frames = static_cast<int>(anim->frameCount);
    float sum = 0.0f;
    for (int f = std::max(from, 0); f <= to && f < frames; ++f) {
        const CAnimKey& k = anim->keys[base][f];
        // Adds the length of each step, so a curved or returning motion counts in full, not as net
        // displacement.
        sum += std::hypot(k.tx, k.tz);
    }
    return sum;
}

bool Fondo_AvisoSalto(int sig, int caida, float x, float y, float z, float yaw, float alcance, float paso) {
    const int n = std::clamp(sig, 0, kObstaculos - 1);
    int dentro = 0;
    // Passing -1 turns off the fallen exemption, already handled by the first test, so that only
    // the fall window is checked.
    if (n == caida || Fondo_Choque(n, -1, x, y, z, &dentro)) return false;
    const float antes = -Fondo_DistObstaculo(n, x, y, z);
    const ObstaculoFondo& o = kObstaculosFondo[n];
    // Along the plane's normal the jump carries him cos(heading, normal) of its reach.
    const float c = std::sin(yaw) * o.nx - std::cos(yaw) * o.nz;
    // The 0.3 limit drops headings more than about 72 degrees off the normal. With a reach of 300,
    // a step of 20 and c = 0.5, the sign shows within 140 of the plane.
    return antes > 0.0f && c > 0.3f && antes < (alcance - paso) * c;
}

bool Fondo_CompruebaAjustes(AjustesFondo& a, const char** clave, bool* resistencia) {
    *clave = nullptr;
    *resistencia = false;
    auto malo = [](float v) { return !std::isfinite(v) || v < 0.0f; };
    // The lower zone limit is checked before the upper one, which is compared against it.
    if (!std::isfinite(a.fMaxVelocidad) || a.fMaxVelocidad <= 0.0f) {
        *clave = "MAX_VELOCIDAD";
    } else if (malo(a.fZonaInf) || a.fZonaInf > 1.0f) {
        *clave = "ZONA_RITMO_INF";
    } else if (malo(a.fZonaSup) || a.fZonaSup > 1.0f || a.fZonaSup < a.fZonaInf) {
        *clave = "ZONA_RITMO_SUP";
    } else {
        const struct {
            float v;
            const char* key;
        } factores[] = {{a.fFactorBajRes, "FACTOR_BAJ_RES"},
                        {a.fFactorSubRes, "FACTOR_SUB_RES"},
                        {a.fFactorBajVel, "FACTOR_BAJ_VEL"},
                        {a.fFactorSubVel, "FACTOR_SUB_VEL"}};
        for (const auto& f : factores)
            if (malo(f.v)) {
                *clave = f.key;
                break;
            }
    }
    // A rejected tuning returns before the stamina cap is looked at, leaving it as read.
    if (*clave) return false;
    if (!std::isfinite(a.fResistenciaMax) || a.fResistenciaMax <= 0.0f) {
        a.fResistenciaMax = 1.0f;
        *resistencia = true;
    }
    return true;
}
