#pragma once
// The field events' shared state: one block of globals that every field
// event (long and triple jump, high jump, pole vault, shot put, javelin,
// discus, hammer) uses; only one event runs at a time and each Init and
// attempt start sets what it uses. Defined in FieldGlobals.cpp.
#include <cstdint>

class CAnimLib;
class CBitmap2D;
class CBitmap3D;
class CComplex2;
class CQ7Image;
class CQ7Pack;
class CRadar;
class CText2D;
struct FieldEventInfo;

// The running field event's row of the constants table (FieldEvents.h).
extern const FieldEventInfo* g_pCampo;

// Attempt and turn.
extern int g_iIntento;           // attempt 1-3 of the human; 4 ends the event
extern int g_bEnJuego;           // 1 live, 0 the replay viewer shows recorded frames
extern uint8_t g_bRepeRecord;    // this attempt set a world record: its replay plays at once
extern int g_bGrabando;          // frames of the attempt are being recorded
extern int16_t g_iCuadroRepe;    // next frame to record (live) or the frame shown (viewer)
extern int g_iModoCamara1;       // camera director mode of player one's view
extern float g_fTiempoFase;      // ms of the after-landing phase
extern int g_iCamaraAnimFinal;   // non-zero while the win/lose animation runs
extern int g_bResultadosVistos;  // the results board of this attempt was built

// Power and angle meters.
extern float g_fFuerza;
extern float g_fMaxFuerza;
extern float g_fMaxFuerzaCpu;
extern int g_bTeclaFuerza;       // the power input was held this tick
extern float g_fAngulo;          // radians
extern int g_bTeclaAngulo;       // the angle input was held this tick
extern int g_bAnguloJoystick;    // the joystick drives the angle
extern int g_bOcultarRadar;      // hide the gauge at the first angle press (jumps)
extern char g_szAngulo[8];       // "%02d"
extern CRadar* g_pRadar;
extern float g_fAgujaRadar;      // the gauge needle's angle

// Tuning ("basicos.ini" [BASE]) and the computer's targets.
extern float g_fLenJump;
extern float g_fAngInit;
extern float g_fAngVelocidad;
extern float g_fVelVelocimetro;
extern float g_fCpuFactorAngulo;
extern float g_fCpuFactorDis;
extern float g_fCpuFuerza;
extern float g_fCpuAngulo;
extern float g_fCpuObjetivo;

// The event's world-record bar: the record table's entry at the Init,
// raised with the table in memory by every record attempt; shown as WR.
// The finals screen saves the table.
extern float g_fRecordPrueba;

// Throws: release, flight and landing (each throw sets them at its release).
extern int g_bLanzado;           // released in time by the angle control
extern int g_bAnguloHecho;       // javelin: the angle is set and released
extern float g_fAnguloSalida;
extern float g_fVelSalida;       // x 0.01 in the physics
extern float g_fTiempoVuelo;     // ms since the release (restarted at the landing)
extern int g_iTicksVuelo;        // ticks since the release; a flight lands by 1800
extern float g_fDireccion;       // flight heading (hammer: the head's at the release)
extern float g_fInclinacion;     // the athlete's rotation x at the release
extern float g_fSalidaX, g_fSalidaY, g_fSalidaZ;  // release point
extern int g_bBajando;
extern int g_bAterrizado;
extern int g_bJaula;             // hammer: hit the cage
extern float g_fDistancia;       // x-z distance from the athlete
extern int g_bDerivaCamara;      // the camera point drifts while the official walks

// Models shared by the field events (owned by the 3D list; the libraries by
// the event, freed in its End).
extern CComplex2* g_pAtleta;
extern CAnimLib* g_pAtletaAnims;
extern CComplex2* g_pJuez;       // the measuring official
extern CAnimLib* g_pJuezAnims;
extern CBitmap3D* g_pDiana;      // ground marker (hammer: the direction arrow)
extern CComplex2* g_pZonaLanzamiento;  // the throwing area: runway or cage
extern CBitmap3D* g_pArena1;     // sand splashes
extern CBitmap3D* g_pArena2;
extern int g_iHuesoCabeza;       // the athlete's "CABEZA" and "MANOD"
extern int g_iHuesoMano;

// HUD texts (buffers shown by text objects of the 2D overlay list; the
// title g_szTitulo, shared with the races, is in VelmGlobals.h).
constexpr int kCampoTexto = 64;
extern char g_szNombre1[kCampoTexto];       // initials and name of slot 0
extern char g_szLineaIntento[kCampoTexto];
extern char g_szRecordWR[16];
extern char g_szRecordOR[16];
extern char g_szIntento1[16];
extern char g_szIntento2[16];
extern char g_szIntento3[16];
extern char g_szFalta[10];                  // the event's foul text
extern char g_aszNombreRes[8][32];          // results board rows
extern char g_aszMarcaRes1[8][10];
extern char g_aszMarcaRes2[8][10];
extern char g_aszMarcaRes3[8][10];
extern char g_szRecordTexto[32];
extern CText2D* g_pTxtAngulo;
extern CText2D* g_pTxtRecord;

// HUD sprites and pictures (null when absent; every use skips a null).
extern CBitmap2D* g_pBmpBandera;
extern CBitmap2D* g_pBmpGauge1;
extern CBitmap2D* g_pBmpMarcoAngulo;
extern CBitmap2D* g_pBmpBarraFuerza;
extern CBitmap2D* g_pBmpFaltaIntento;
extern CBitmap2D* g_pBmpR;
extern CBitmap2D* g_pBmpIntento1;
extern CBitmap2D* g_pBmpIntento2;
extern CBitmap2D* g_pBmpIntento3;
extern CBitmap2D* g_pBmpCelda1;
extern CBitmap2D* g_pBmpCelda2;
extern CBitmap2D* g_pBmpCelda3;
extern CBitmap2D* g_pBmpMoviola;
extern CBitmap2D* g_pBmpPause;
extern CBitmap2D* g_pBmpCursor;
extern CBitmap2D* g_pBmpResultados;
extern CQ7Image* g_pImgResultados;
extern CQ7Image* g_pImgValido;
extern CQ7Image* g_pImgInvalido;
extern CQ7Image* g_pImgVacio;
extern CQ7Pack* g_pPackCeldas;              // the event's "marcador.dat"

// Replay viewer.
extern int g_iCursorX, g_iCursorY;
extern int g_iParpadeo;                     // ticks since the "r" mark changed
extern int g_bParpadeo;                     // the mark is hidden
extern int g_bReproduciendo;                // playing (0 paused)
extern int g_iBotonSoltar;                  // a once-per-press button waits for its release

// The country tuning as it was before the event read and scaled it; the
// End puts it back.
extern float g_afTuningPais[4];
