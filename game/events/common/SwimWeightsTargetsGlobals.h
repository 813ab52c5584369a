#pragma once
// The shared state of the swimming, weightlifting and target events: one
// block per event (one event runs at a time; each Init sets what it uses),
// the aim state the two target events share, and the replay frames of each
// event as they are stored in replay files (little-endian, fixed layouts).
// Defined in SwimWeightsTargetsGlobals.cpp.
#include <cstddef>
#include <cstdint>

class CBitmap2D;
class CBitmap3D;
class CText2D;

// --- weightlifting ------------------------------------------------------------

// Frames of the lift move: the approach to 80, phase 0 to 170, phase 1 to
// 235, phase 2 to 317; the bar is at the top from 313.
extern const int g_aiMarcasAlzada[4];
constexpr int kAlzadaCima = 313;
constexpr int kAlzadaEsfuerzo = 115;  // first effort sound
constexpr int kAlzadaChoque = 330;    // the bar lands
constexpr int kAlzadaFrames = 332;    // the lift move needs at least these frames
constexpr int kHalteReplayFrames = 5000;

enum EstadoHalte {
    HALTE_PAUSA,        // 0 paused
    HALTE_DEMO,         // 1 tutorial demonstration
    HALTE_ALZADA,       // 2 lifting
    HALTE_VENTANA,      // 3 attempts window
    HALTE_MOVIOLA,      // 4 replay bar
    HALTE_FIN,          // 5 end of the event
    HALTE_FIN_TUTORIAL, // 6 end of the tutorial
    HALTE_ANIM_FINAL,   // 7 closing animation
};
enum PasoAlzada { PASO_PESO, PASO_APROXIMACION, PASO_ALZADA, PASO_FALTA, PASO_EXITO };

struct EstadoHalterofilia {
    int estado = HALTE_ALZADA;
    int estadoGuardado = HALTE_ALZADA;
    int paso = PASO_PESO;
    int intento = 0;        // 0-2
    int competidor = 0;
    int competidores = 0;   // g_iNumJugadores at the attempt's start
    float frame = 0.0f;     // position in the lift move
    int dibujado = 0;       // the frame drawn this tick, jitter included, rounded up
    float potencia = 0.0f;  // 0-1, frames added per tick
    int fase = 0;           // 0-2
    int ticksCima = 0;      // consecutive ticks at the top
    int idleMs = 0;         // since the last good press
    int limiteSeg = 0;      // TIEMPO_PRUEBA at the attempt's start
    int tiempoAlzada = 0;   // TIEMPO_ALZADA: ticks at the top for a valid lift
    int eligiendo = 1;
    char szAviso[17] = {};  // "SELEZIONARE PESO" while choosing
    int esfuerzo = 0;       // "esfuer1.wav" played in this attempt
    int temblor = 0;        // held at a phase end: the drawn frame jitters
    int records = 0;        // a competition neither split-screen nor networked
    int ultimoFrame = 0;    // frames of the lift move - 1
    int esperaDemo = 20;    // the demonstration's hold at each landmark
    int pausaTutorialMs = 0;
    float recordMundial = 0.0f;  // the world record as this event has raised it
    int nReplay = 0;        // frames recorded
    int iReplay = 0;        // frame shown by the replay bar
    int reproduciendo = 0;  // the replay bar plays
    CText2D* pTextoRecord = nullptr;
    float afReplay[kHalteReplayFrames] = {};
};
extern EstadoHalterofilia g_Halte;

// --- the target events' aim (archery, precision shooting) ---------------------

constexpr int kAimX0 = 515, kAimX1 = 614;  // the horizontal cursor's travel, drawn at y 465
constexpr int kAimY0 = 353, kAimY1 = 452;  // the vertical cursor's travel, drawn at x 629
constexpr int kDianaX = 564, kDianaY = 403;  // ring centre

struct EstadoDiana {
    int x = kAimX0;          // horizontal aim
    int y = kAimY0;          // vertical aim
    int vertical = 0;        // the vertical cursor sweeps
    int direccion = 0;       // 0 towards the far end, 1 back
    int paso = 9;            // sweep step, 3-9 pixels a tick
    int tiempoMs = 0;        // aim time of the vertical phase
    int disparo = 0;         // shot 0-2 of the attempt
    CBitmap2D* pCursorH = nullptr;
    CBitmap2D* pCursorV = nullptr;
    CBitmap2D* pDiana = nullptr;
    CBitmap2D* apImpacto[3] = {};
};
extern EstadoDiana g_Diana;

// --- archery --------------------------------------------------------------------

struct FrameArco {
    int16_t iAnim;
    int16_t iFrame;
    float afPos[3];
    int32_t iEstado;
    int32_t iCamara;
    int32_t iFlecha;
    float aafFlecha[3][3];
    int32_t aiFlechaVisible[3];
    float afArco[3];
    int16_t iArcoAnim;
    int16_t iArcoFrame;
    int32_t iArcoVisible;
};
static_assert(sizeof(FrameArco) == 96, "an archery replay frame is 96 bytes");
static_assert(offsetof(FrameArco, iEstado) == 16 && offsetof(FrameArco, aafFlecha) == 28, "archery frame layout");
static_assert(offsetof(FrameArco, aiFlechaVisible) == 64 && offsetof(FrameArco, afArco) == 76, "archery frame layout");
static_assert(offsetof(FrameArco, iArcoAnim) == 88 && offsetof(FrameArco, iArcoVisible) == 92, "archery frame layout");
constexpr int kArcoReplayFrames = 4500;

enum EstadoArco {
    ARCO_INICIO = 0,
    ARCO_CARGA = 2,      // draw
    ARCO_TENSION0 = 3,   // start of tension
    ARCO_TENSION = 4,
    ARCO_APUNTA = 5,
    ARCO_SUELTA = 6,     // release and flight
    ARCO_FIN = 7,        // attempt over
    ARCO_ANIM_FINAL = 9,
};

struct EstadoTiroArco {
    int estado = ARCO_INICIO;
    int camara = 50;
    int flecha = 0;          // arrow 0-2 of the attempt
    int vuelo = 0;           // the arrow flies or is stuck
    int impacto = 0;         // it has reached the target
    int impactoMs = 0;
    float desvioV = 0.0f, desvioH = 0.0f;  // the end point's offsets from the aim
    int animFinal = 0;       // WinLoseAnim_Camera's last result
    int pausaMs = 0;         // tutorial pause
    FrameArco aFrames[kArcoReplayFrames] = {};
};
extern EstadoTiroArco g_Arco;

// --- precision shooting -------------------------------------------------------

struct FramePrecision {
    int16_t iAnim;
    int16_t iFrame;
    float afPos[3];
    int32_t iEstado;
    int32_t iCamara;
    int16_t iHumoVisible;
    int16_t iHumoFrame;
    float afHumo[3];
    int32_t iDisparo;
    int32_t aaiDesvio[3][2];
};
static_assert(sizeof(FramePrecision) == 68, "a precision replay frame is 68 bytes");
static_assert(offsetof(FramePrecision, iHumoVisible) == 24 && offsetof(FramePrecision, afHumo) == 28,
              "precision frame layout");
static_assert(offsetof(FramePrecision, iDisparo) == 40 && offsetof(FramePrecision, aaiDesvio) == 44,
              "precision frame layout");
constexpr int kPrecisionReplayFrames = 1800;
constexpr int kHumoFrames = 18;

enum EstadoPrecisionN {
    PREC_INICIO = 0,
    PREC_CARGA = 2,      // raise
    PREC_TENSION0 = 3,
    PREC_TENSION = 4,
    PREC_APUNTA = 5,
    PREC_DISPARO = 6,
    PREC_FIN = 7,
    PREC_ANIM_FINAL = 9,
};

struct EstadoPrecision {
    int estado = PREC_INICIO;
    int camara = 55;
    int desvioV = 0, desvioH = 0;  // this shot's offsets
    int animFinal = 0;
    int finIntento = 0;      // the attempt-over work is done; the wait runs
    CBitmap3D* pHumo = nullptr;
    FramePrecision aFrames[kPrecisionReplayFrames] = {};
};
extern EstadoPrecision g_Precision;

// --- clay-pigeon shooting -------------------------------------------------------

struct FramePlato {
    float fRotacion;
    float fFrame;
    struct Plato {
        float afPos[3];
        int32_t iRotura;    // break frame, -1 whole or inactive
        uint8_t bInactivo;
        uint8_t abRelleno[3];
    } aPlatos[2];
};
static_assert(sizeof(FramePlato) == 48, "a clay replay frame is 48 bytes");
static_assert(offsetof(FramePlato, aPlatos) == 8 && sizeof(FramePlato::Plato) == 20, "clay frame layout");
constexpr int kPlatoReplayFrames = 5000;

enum EstadoPlatoN {
    PLATO_RONDA,        // 0 a round
    PLATO_VENTANA,      // 1 attempts window
    PLATO_MOVIOLA,      // 2 replay bar
    PLATO_FIN,          // 3 end of the event
    PLATO_PAUSA,        // 4 paused
    PLATO_DEMO,         // 5 tutorial round
    PLATO_FIN_TUTORIAL, // 6 end of the tutorial
    PLATO_ANIM_FINAL,   // 7 closing animation
};

struct EstadoPlato {
    int estado = PLATO_RONDA;
    int estadoGuardado = PLATO_RONDA;
    int paso = 0;            // 0 gun rising, 1 clays flying, 2 round over
    int ronda = 0;           // 0-2
    int competidor = 0;
    int aciertos = 0;        // clays broken in the round
    float punteria = 0.0f;   // the aim command's timing, 0-8
    int objetivoPrevio = -1; // clay targeted in the previous tick (-1 none)
    int cuentaDemo = 0;
    int apuntaDemo = 0;
    int records = 0;
    int pausaTutorialMs = 0;
    int nReplay = 0, iReplay = 0, reproduciendo = 0;
    FramePlato aFrames[kPlatoReplayFrames] = {};
};
extern EstadoPlato g_Plato;
