#pragma once
// What the long and the triple jump share: the scene (runway board, judge
// with his flags, take-off zone strip, landing mark, sand splash, extras
// and furniture), the refusals of their Inits, the run-up sound, the
// camera keys and the viewer's camera cycle, the release test, the jump
// factors, the crowd sounds, the landing and the end of an attempt.
#include <cstdint>

class CAnimLib;
class CBitmap3D;
class CComplex2;
class CQ7Pack;

// Animations of the athlete's library.
enum { SALTO_BASE = 0, SALTO_ANTESAL = 1, SALTO_CARRERA = 2, SALTO_CICLO = 3, SALTO_SALTO = 4, SALTO_NULO = 5 };

// Sounds of the jump bank (EventSounds.cpp order) and its samples.
enum {
    SND_SALTO_INTENTO1 = 0,
    SND_SALTO_DESPEGUE = 3,
    SND_SALTO_NULO1 = 4,
    SND_SALTO_030401 = 9,
    SND_SALTO_030402 = 10,
    SND_SALTO_030403 = 11,
    SND_SALTO_030404 = 12,
    SND_SALTO_030301 = 14,
    SND_SALTO_030302 = 15,
    SND_SALTO_030303 = 16,
};
enum { MUESTRA_SALTO_PUBLICO = 0, MUESTRA_SALTO_AMBIENTE = 1, MUESTRA_CARRERA = 2, MUESTRA_PISADA = 4,
       MUESTRA_SALTO_ESFUERZO = 5 };

// One sprite as the replay frames keep it.
struct SpriteFrame {
    int16_t visible;
    int16_t frame;
    float x, z;
};

// What a jump's Init and frame differ in.
struct JumpDef {
    bool triple;
    float board;        // the board line x
    float foulLine;     // a take-off beyond it is a foul
    float runUp;        // the start lies runUp before the board
    const char* archive;
    const char* failMove;   // "saltonul.o3d" or "saltomal.o3d"
    const char* furniture;  // "long678.o3d" or "long15-7.o3d"
    int minFrames[6];       // per animation of the library
};
const JumpDef& Jump_Def(bool triple);

extern CQ7Pack* g_pPackSalto;
extern CComplex2* g_pListon;        // the take-off board
extern CBitmap3D* g_pZonaSalto;     // the take-off zone strip
extern CBitmap3D* g_pMarcaSalto;    // the landing mark
extern CBitmap3D* g_pArenaSalto;    // the landing splash
extern int g_iEstadoSalto;          // the running jump's attempt state
extern int g_bCamaraElegida1;       // a camera key chose the camera
extern int g_iCarreraPeriodo, g_iCarreraTiempo;  // run-up sound, ms
extern int g_iCamaraTiempo, g_iCamaraCiclo;      // the viewer's camera button

// The Init's loading between the archives and the athlete: the judge's and
// the athlete's libraries (frame counts and the runs' forward root motion
// checked), "carena.wav"; then the scene. The member refused, or null.
const char* Jump_LoadLibraries(const JumpDef& def);
void Jump_LoadScene(const JumpDef& def);
void Jump_LoadSprites(const JumpDef& def);
// LEN_JUMP must lie above 0 and below the run-up; false (logged) otherwise.
bool Jump_CheckZone(const JumpDef& def);
// The End's steps the two share (after the HUD's).
void Jump_Free();

// The attempt start's placing: the athlete at the start facing +x, the
// judge by the board.
void Jump_Place(const JumpDef& def);

// max(0.35, sin(angle) x power x share); 0.35 when not finite.
float Jump_Factor(float angle, float power, float share);
// The release test of the angle input (gauge or keys, player one or two).
bool Jump_Released();
// F1-F4 choose cameras 46, 1, 2, 47.
void Jump_CameraKeys();
void Jump_CameraUnlessChosen(int mode);
// The viewer: the camera button cycles 46, 1, 2, 47 at most every 500 ms.
void Jump_ViewerCamera(bool pressed);
// The run-up sound quickens along the run; played while `running`.
void Jump_RunUpSound(bool running);
void Jump_Play(int handle, int loop = 0);
bool Jump_Stadium();
// The crowd after a failed jump (one of five, the last twice as likely).
void Jump_FoulCrowd();
// The crowd after a landing by the whole metres of the mark, from `base`.
void Jump_LandingCrowd(float mark, int base);
// The live distance in the attempt's mark line.
void Jump_LiveMark(float x, float board);
// A foul: foul text, banner, mark 0, cell invalid, the judge's red flag.
void Jump_Foul();
// The valid signal: cell valid, the judge's white flag.
void Jump_Valid();
// The landing at x: the mark ((x - board) / 100, 0 or less at or behind the
// board), the splash, the crowd, the landing mark beyond `markFrom`, the HUD
// lines. True when the jump passed the board.
bool Jump_Land(const JumpDef& def, float markFrom);
// Sprites hidden once past frame 17.
void Jump_HideSprite(CBitmap3D* s);
// The board and win/lose decision at the end of the motion (not in the
// tutorial): true when the win/lose animation began.
bool Jump_EndOfMotion();
// The go-on of an ended attempt, the record check and the record replay
// with `text`: false while it waits.
bool Jump_AttemptOver(bool winLose, const void* frames, const char* text);

// A jump's own steps for the tick the two share.
struct JumpTick {
    void (*step)();         // the attempt's state machine
    bool (*attemptOver)();  // the end of an attempt: false once the event handed over
    void (*record)(int);    // replay frame i from the scene, and back
    void (*apply)(int);
    int ended, final;       // the attempt's ended and win/lose states
};
// After the camera keys, the panels and the pause: the camera, the runners,
// the live tick (run-up sound, state step, needle, root motion, the end of an
// attempt, recording) or the viewer's, the gauge following the athlete and
// the run-up's power decay. False once the event handed over; `viewerLeft`
// is called when the viewer goes back to live play.
bool Jump_Tick(const JumpTick& t, void (*viewerLeft)());

SpriteFrame Jump_SpriteFrame(const CBitmap3D* s);
void Jump_ApplySprite(CBitmap3D* s, const SpriteFrame& f);
bool Jump_SpriteFrameValid(const SpriteFrame& f);
