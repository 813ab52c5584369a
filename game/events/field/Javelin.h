#pragma once
// The javelin (event 10): InitJabalina builds the venue, athlete, javelins,
// official, HUD, sounds and tuning; Loopjabalina plays three attempts (run-up
// with the power meter, the throw window, the release at the run-up's frame
// 275, the flight, the measurement) and the replay viewer; Endjabalina frees
// what the Init built.
#include <cstddef>
#include <cstdint>

class CComplex2;
class CQ7Pack;

// One recorded tick (72 bytes, little-endian, as stored in replay files).
struct JabalinaFrame {
    int16_t anim;        // athlete animation
    int16_t frame;       // athlete frame, rounded up
    float x, z, rotY;    // athlete position and heading
    int32_t state;
    int32_t camMode;
    float pose[6];       // the shown javelin: x, y, z, rotation x, y, z
    float modelFrame;    // its frame, rounded up
    int32_t modelAnim;   // its animation (unused when shown)
    int32_t which;       // 0 flying, 1 in the hand, 2 stuck
    float camX, camY, camZ;  // the camera point
};
static_assert(sizeof(JabalinaFrame) == 72, "a javelin replay frame is 72 bytes");
static_assert(offsetof(JabalinaFrame, x) == 4 && offsetof(JabalinaFrame, state) == 16 &&
                  offsetof(JabalinaFrame, pose) == 24 && offsetof(JabalinaFrame, modelFrame) == 48 &&
                  offsetof(JabalinaFrame, which) == 56 && offsetof(JabalinaFrame, camX) == 60,
              "javelin replay frame layout");

constexpr int kJabalinaFrames = 3500;

// The javelin's module state (models belong to the 3D list).
extern CQ7Pack* g_pPackJabalina;
extern int g_iEstadoJabalina;  // 0 start, 2 preparation, 3 run-up, 4 throw window, 5 flight, 6 measuring, 7 win/lose
extern CComplex2* g_pJabalinaMano;
extern CComplex2* g_pJabalinaVuelo;
extern CComplex2* g_pJabalinaClavada;
extern JabalinaFrame g_aReplayJabalina[kJabalinaFrames];

bool InitJabalina();
bool Loopjabalina();
void Endjabalina();
// The tuning reader; false (logged) when a key refuses the event.
bool jabalina_LoadIni();
void jabalina_Inicializa();
void jabalina_Angulo();
void jabalina_Vuelo();
void jabalina_PasoVuelo(float step);
void jabalina_PonMarcaArena();

// Replay frames: the current tick into frame i, frame i onto the models,
// and the check of a frame read from a file (finite values, a known model).
void jabalina_GrabaCuadro(int i);
void jabalina_AplicaCuadro(int i);
bool jabalina_CompruebaCuadro(void* frame);
