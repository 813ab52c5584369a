#pragma once
// The distance races' rules as plain functions over values: the rhythm,
// stamina and velocity model of a human runner, the gauge's needle, the HUD
// bars, the strides, the lane proximity tests, the break point, the
// steeplechase barriers and the finish line. The race frames apply them to
// g_Carrera and g_Fondo.
class CPath;
struct Q7KeyStore;

// A player's tuning: rhythm cap, the zone as fractions of it, the factors,
// the country's gains and losses and the stamina cap.
struct AjustesFondo {
    float fMaxVelocidad;
    float fZonaSup, fZonaInf;
    float fFactorBajRes, fFactorSubRes, fFactorBajVel, fFactorSubVel;
    float fIncTeclaOk, fIncPulsaVerde, fDecPulsaRojo, fDecTemporal;
    float fResistenciaMax;
};

// A human runner's model: rhythm 0 - max, stamina 0 - fResistenciaMax,
// velocity level 0 - 1.
struct RitmoFondo {
    float fRitmo;
    float fResistencia;
    float fVelocidad;
};

// Gauge mode: with the rhythm key held, a hit below the cap gains
// INC_PULSA_VERDE (capped), anything else loses DEC_PULSA_ROJO (floored).
void Fondo_RitmoRadar(const AjustesFondo& a, float& ritmo, bool pulsada, bool acierto);
// Keys mode: a new press of the key that is due (0 the first, 1 the
// second) gains INC_TECLA_OK (capped) and hands the turn over; the first
// only below the cap, the second only above 0.
void Fondo_RitmoTeclas(const AjustesFondo& a, float& ritmo, int& alterna, bool primera, bool segunda);
// The zones (against the rhythm as the input left it; a rhythm on a limit
// changes nothing), the decay while the runner leaves or runs (`corriendo`:
// DEC_TEMPORAL x rhythm / cap, so a steady cadence holds a steady rhythm)
// and exhaustion.
void Fondo_Zonas(const AjustesFondo& a, RitmoFondo& r, bool corriendo);

// The needle's turn: fmod(a - (velocity x 0.1 + step), 6.2832).
float Fondo_GiraAguja(float aguja, float velocidad, float paso);
// Rows a bar of height h hides from its top for a fraction f (clamped to
// 0 - 1; not finite reads 0): h - h f + 1, truncated, at most h.
int Fondo_CorteBarra(int h, float f);

// A computer runner's stride: its speed term gains the acceleration up to
// its cap; the scale is that + 0.5, or + 1.0 in a computer-only race.
float Fondo_ZancadaCpu(float& velocidad, float impulso, float velMax, bool soloCpu);
// A human runner's stride scale.
inline float Fondo_ZancadaHumano(float nivel) { return nivel + 0.5f; }

// The finish plane x = 2273 crossed going up: before < 2273 <= after.
bool Fondo_CruzaMeta(float x0, float x1);

// Runners as the proximity tests see them.
struct PosFondo {
    float x, y, z, yaw;
    int calle;    // 1-8
    bool activo;  // slot in the race
};
enum { CERCANO_DELANTE = 0, CERCANO_DENTRO = 2, CERCANO_FUERA = 3 };
constexpr float kDistCercano = 130.0f;
// Kind 0: the nearest runner of the same lane ahead of `slot` by that
// runner's own heading, nearer than 130. Kind 2 (3): lane 1 (8) is blocked
// (other -1), else the first runner of the inner (outer) lane nearer than 130.
bool Fondo_CercanoEn(const PosFondo* p, int n, int slot, int kind, int* otro);
// The first nearest of points 0-498 of a lane path to (x, y, z).
int Fondo_PuntoCercano(const CPath* path, float x, float y, float z);
// The 800 m break: the look-ahead index reached or passed the break point
// while on the first lap (an index that leaps over it still counts).
bool Fondo_PasaCorte(int anterior, int actual, int corte);

// The steeplechase barriers: position, heading and the normal of the
// plane a runner passes.
struct ObstaculoFondo {
    float x, y, z, yaw;
    float nx, ny, nz;
};
constexpr int kObstaculos = 4;
extern const ObstaculoFondo kObstaculosFondo[kObstaculos];
// The signed distance of (x, y, z) past barrier n's plane (4 or more as 3).
float Fondo_DistObstaculo(int n, float x, float y, float z);
// Next barrier after a runner at (x, y, z): passes at most one per call.
void Fondo_PasaObstaculo(int& sig, float x, float y, float z);
// A human reached barrier `sig` (4 or more as 3) without jumping: 0 and 1
// within 130 of its plane (x and z), 2 and 3 inside their x window. A
// barrier fallen at (`caida`) is not fallen at again before it is passed.
bool Fondo_Choque(int sig, int caida, float x, float y, float z, int* obstaculo);
// A computer runner's jump: 2 to jump now (80 < d < 200, or the x window
// of 2 and 3), 1 near, 0 far.
int Fondo_SaltoCpu(int sig, float x, float y, float z, int* obstaculo, float* ox);

// The ground a clip's base object covers over frames `from` to `to` (its
// keys' x and z steps, at scale 1); 0 without the clip.
float Fondo_AvanceClip(const Q7KeyStore* anim, int base, int from, int to);
// The jump sign of a human runner at (x, y, z) heading `yaw`, bound for
// barrier `sig` (4 or more as 3) that he has not fallen at (`caida`): he is
// short of its fall window and a jump now carries him past its plane.
// `alcance` is the jump's reach and `paso` a running step (the press comes
// a tick after the sign), both along his heading.
bool Fondo_AvisoSalto(int sig, int caida, float x, float y, float z, float yaw, float alcance, float paso);

// Checks the tuning as read (a missing key reads -1): the rhythm cap above
// 0, 0 <= ZONA_RITMO_INF <= ZONA_RITMO_SUP <= 1, the factors finite and not
// below 0; false with *clave the first bad key. A stamina cap not above 0
// or not finite becomes 1.0 (*resistencia set).
bool Fondo_CompruebaAjustes(AjustesFondo& a, const char** clave, bool* resistencia);
