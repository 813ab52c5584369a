#pragma once
// The hammer (event 12): Initmartillo builds the venue, the cage, the
// athlete with its turns, the hammer in the hands and in flight (each with
// its own library), the official, HUD, sounds and tuning; Loopmartillo plays
// three attempts (turns with the power meter, the release window with the
// direction arrow, the release by letting go of the angle control or the
// automatic one at frame 356, the flight with the sector and the cage, the
// measurement) and the replay viewer; Endmartillo frees what the Init built.
#include <cstddef>
#include <cstdint>

class CAnimLib;
class CComplex2;
class CQ7Pack;

// One recorded tick (72 bytes, little-endian, as stored in replay files).
struct MartilloFrame {
    int16_t anim;        // athlete animation
    int16_t frame;       // athlete frame, rounded up
    float x, z;          // athlete position
    int32_t state;
    int32_t camMode;     // the official's view (43) is stored as the chase (21)
    float pose[6];       // the shown hammer: x, y, z, rotation x, y, z
    float modelFrame;    // its frame, rounded up
    int32_t modelAnim;   // its animation
    int32_t which;       // 0 in the hands, 1 flying
    float camX, camZ;    // the camera point
    float markX, markZ;  // the mark point
};
static_assert(sizeof(MartilloFrame) == 72, "a hammer replay frame is 72 bytes");
static_assert(offsetof(MartilloFrame, state) == 12 && offsetof(MartilloFrame, camMode) == 16 &&
                  offsetof(MartilloFrame, pose) == 20 && offsetof(MartilloFrame, modelFrame) == 44 &&
                  offsetof(MartilloFrame, which) == 52 && offsetof(MartilloFrame, camX) == 56 &&
                  offsetof(MartilloFrame, markX) == 64,
              "hammer replay frame layout");

constexpr int kMartilloFrames = 3500;

extern CQ7Pack* g_pPackMartillo;
extern int g_iEstadoMartillo;  // 0 start, 2 preparation, 3 turns, 4 release window, 5 flight, 6 measuring, 7 win/lose
extern CComplex2* g_pMartilloMano;
extern CComplex2* g_pMartilloVuelo;
extern CAnimLib* g_pMartilloManoAnims;
extern CAnimLib* g_pMartilloVueloAnims;
extern MartilloFrame g_aReplayMartillo[kMartilloFrames];

bool Initmartillo();
bool Loopmartillo();
void Endmartillo();
bool martillo_LoadIni();
void martillo_Inicializa();
void martillo_Angulo();
void martillo_Vuelo();
void martillo_PasoVuelo(float step);
void martillo_Jaula();
void martillo_PonMarcaArena();

void martillo_GrabaCuadro(int i);
void martillo_AplicaCuadro(int i);
bool martillo_CompruebaCuadro(void* frame);
