#pragma once
// Globals shared by the game framework's subsystems (declarations; each is
// defined beside its owner).
#include <cstdint>

#include "game/framework/data/AthleteRecord.h"

class CQ7Pack;
class CDirectInput;
class CNetSession;
class CFileIni;
class CMWindow;
class CAutoHelp;

// Game data archives and the language texts (GameData.cpp).
extern CQ7Pack* g_pDataDat;      // "data.dat"
extern CQ7Pack* g_pVariosDat;    // "sonidos\varios.dat"
extern CQ7Pack* g_pLanguageDat;  // "language.dat"
extern CFileIni* g_pIniIdioma;   // "spanish.ini" of data.dat, values trimmed

// The running game, read by the services and events as well as set by the
// screens (GameData.cpp): the game mode of the main menu (0 competition,
// 1 career, ...) and its hidden mode of a changed athlete field; the team
// screen's difficulty (0, 1, 2), sex (0 men, 1 women) and player's country
// (0-9 in the database's order).
extern int g_iModoJuego;
extern int g_iTrucoAtletas;
extern int g_iHandicap;
extern int g_iSexo;
extern int g_iPaisJugador;
// (GameData.cpp until the launcher and career screens own them.)
extern int g_iPrueba;            // running event; 32 the women's steeplechase while it runs
extern int g_iTipoCompeticion;   // 0 practice, 1 competition
extern int g_iPaisJugador2;      // player two's country in split-screen games
extern int g_iTurnoSplit;        // turn of a split-screen event: 0 player one, 1 player two
extern int g_bSplit;             // two players on one screen
// The career athlete's characteristics as the events and the computer
// rivals read them in career mode: views of the career record g_Manager
// (game/career/CareerState.cpp). Strength (fFuerza), jump (fSalto),
// acceleration, speed and stamina.
extern float& g_fNivelFuerza;
extern float& g_fNivelSalto;
extern float& g_fCarreraLanzamiento;
extern float& g_fCarreraSalto;
extern float& g_fCarreraAceleracion;
extern float& g_fCarreraVelocidad;
extern float& g_fCarreraResistencia;

// Athlete database (PlayersDb.cpp). Built tables are ordered by country and
// athlete: record (country c, athlete k), both 0-based, is at
// c x g_nJugadoresPais + k. The fat tables exist only when built from the ini files.
constexpr int kMaxPaises = 32;
constexpr int kMaxJugadoresPais = 63;
constexpr int kMaxPielesPais = 32;
constexpr int kMaxModelosLista = 64;  // HOMBRES_GORDOS; the other lists hold 32
extern AthleteRecord* g_pAtletasH;
extern AthleteRecord* g_pAtletasM;
extern AthleteRecord* g_pAtletasHGordos;
extern AthleteRecord* g_pAtletasMGordas;
extern int g_nAtletasH;
extern int g_nAtletasM;
extern int g_nPaises;
extern int g_nJugadoresPais;
extern char g_aszNombrePais[kMaxPaises][16];  // by country index (country number - 1)
extern char g_aszInicialesPais[kMaxPaises][4];

struct ModelList {
    int nModelos;
    char aszModelo[kMaxModelosLista][32];
};
extern ModelList g_ModelosH;        // models.ini HOMBRES
extern ModelList g_ModelosM;        // MUJERES
extern ModelList g_ModelosHGordos;  // HOMBRES_GORDOS
extern ModelList g_ModelosMGordas;  // MUJERES_GORDAS

// Per-country tuning of the key-mashing meters (ReadCountryTuning).
extern float g_fIncTeclaOk;
extern float g_fIncPulsaVerde;
extern float g_fDecPulsaRojo;
extern float g_fDecTemporal;
extern float g_fResistencia;

// Records tables, 31 marks each by event index (Records.cpp).
extern float g_afHWRec[31];
extern float g_afMWRec[31];
extern float g_afHORec[31];
extern float g_afMORec[31];

// Layout scale: screen width / 640 and screen height / 480.
extern float g_fEscalaX;
extern float g_fEscalaY;

// Input devices (DirectInput.cpp).
extern CDirectInput* g_pInput;
extern uint8_t g_abTeclas[256];     // key state of this tick by key code, non-zero while down
extern uint8_t g_abTeclasAnt[256];  // the same at the previous Update
// The players' five keys, key codes into g_abTeclas: [0] and [1] the running
// keys, [2] and [3] the action keys, [4] the middle action. Player one
// defaults to D, G, C, B, V; player two to Left, Right, keypad 4, 6, 5.
constexpr int kTeclasJugador = 5;
extern int g_aiTeclasOne[kTeclasJugador];
extern int g_aiTeclasTwo[kTeclasJugador];

// The game block: per-event flags and marks and the ten countries of the
// running game (services/venue/GameBlock.cpp).
extern PartidaData MiVPartida;
// Venue and competitors of the running event (services/venue/Venue.cpp):
// slot i's athlete record (inside MiVPartida), the competitor count (1-8),
// player one's and player two's slots, the loaded venue (0-14), its dome
// (drawn first by the 3D pass, kept out of the 3D list), its maps, the
// scoreboard archive "marcador.dat" open while the venue is, and the
// per-lane assistants flag.
class CComplex2;
class CLevelMap;
extern AthleteRecord* g_pJugadores[8];
extern int g_iNumJugadores;
extern int g_iJugadorActual;
extern int g_iJugador2;
extern int g_estadio;
extern CComplex2* g_pCupula;
extern CLevelMap* g_pMapaInterior;
extern CLevelMap* g_pMapaSombras;
extern CQ7Pack* g_pMarcadorDat;
extern int g_bAyudantes;
// Stadium of a competition's track and field events: 0 random 1-9, 1 stadium
// 1, 2 stadium 8, 3 stadium 9, else 3; the main menu's hidden pig mode and the
// network lobby set it under its other name.
extern int g_iModoEstadio;
extern int& g_iTrucoCerdos;

// Event cameras (services/cameras/CameraDirector.cpp): player one's, player
// two's in split view, and the venue's four TV camera points.
class CCamara;
extern CCamara g_Camara;
extern CCamara g_Camara2;
extern float g_vTvCam[4][3];
// Camera director state, kept between calls: point A (chase position, mode 4
// orbit offset), point C (second chase camera), point B (mode 6 orbit
// offset, smoothed position of 20 and 40), the model positions the chases
// saw last, the mouse orbit and the drift shot's point.
extern float g_fCamX, g_fCamZ;
extern float g_fCam2X, g_fCam2Z;
extern float g_fCamOrbX, g_fCamOrbZ;
extern float g_fCamPrevX, g_fCamPrevZ;
extern float g_fCam2PrevX, g_fCam2PrevZ;
extern float g_fCamOrbAngle;
extern float g_fCamOrbDist;  // 250 at start; mode 4 keeps it in 200-1200
extern float g_fCamDriftX, g_fCamDriftY, g_fCamDriftZ;
// Camera parameters the events set before they select a mode.
extern float g_fCamAltura;                         // height of the jump and throw views
extern float g_fCamDollyX, g_fCamDollyZ;           // dolly start (mode 13)
extern int g_iCamDollyCnt;                         // dolly counter (modes 13, 14)
extern float g_fCamDriftD;                         // drift x offset (mode 16)
extern float g_fCamParamA, g_fCamParamB, g_fCamParamC;  // arc angle and height, offsets, or x, z, y (mode 32)
extern float g_fCamSplineT;                        // fly-by fraction (mode 17)
extern int g_iCamSplineSeg;                        // fly-by segment; below 0 the camera stays
extern float g_fCamFocusX, g_fCamFocusY, g_fCamFocusZ, g_fCamFocusBlend;  // throw focus (26, 28, 32)
extern float g_fCamHighX, g_fCamHighZ;             // high shot base (mode 43)
extern float g_fCamThrowX, g_fCamThrowZ;           // throw follow point (23, 24)
extern float g_fCamOffX, g_fCamOffY, g_fCamOffZ;   // mode 24 offsets
extern float g_fCamZoom, g_fCamZoomStep, g_fCamZoomLimit;  // mode 30
// The throw events' names for the same parameters (their camera point at the
// release is g_fCamParamA, g_fCamParamC, g_fCamParamB as x, y, z).
extern float& g_fSueltaX;
extern float& g_fSueltaY;
extern float& g_fSueltaZ;
extern float& g_fMezclaCamara;
extern float& g_fZoomPaso;
extern float& g_fZoomObjetivo;
extern float& g_fMarcaX;
extern float& g_fMarcaZ;

// HUD (services/hud): the loading bar in the loading-screen list, and the
// two shared HUD panels the events fill (cleared by Start3DEngine).
class CBitmap2D;
class Marcador;
extern CBitmap2D* g_pLoadBar;
extern Marcador g_MarcadorHud;
extern Marcador g_MarcadorResultados;

// Key-mashing meters (services/gauges/MashMeter.cpp): each slot's speed, the
// top speed of the running race, the computer-play flag (the tutorial's
// demonstration), the alternate-keys scheme, which alternate key is due for
// players one and two, and the players' first-press locks (speed held at
// 0.001 until the action is released with a speed above 0).
extern float g_afVelocidad[8];
extern float g_fMaxVelocidad;
extern int g_bUseCpu;
extern int g_bControl;
extern int g_bTeclaAlterna;
extern int g_bTeclaAlterna2;
extern int g_bPrimeraPulsacion1;
extern int g_bPrimeraPulsacion2;
// The meters' names for the same flags.
extern int& g_bAlternaTeclas;
extern int& g_bAlternaP1;
extern int& g_bAlternaP2;
extern int& g_bVelBloqueadaP1;
extern int& g_bVelBloqueadaP2;

// Race clock in ms and its split (services/RaceClock.cpp).
extern float g_fCrono;
extern int g_iCronoMin, g_iCronoSeg, g_iCronoCent;
extern int g_iCronoMil;  // tenths of a millisecond within the hundredth
// Runners that crossed the line (a finisher's place is the value + 1); the
// races also count with it the runners that finished a start step.
extern int g_iCntArrive;

// Network session (NetSession.cpp).
extern CNetSession* g_pRed;

// Screen slots (GameFrame.cpp). Init and Loop return false to end; a null
// Init means: quit.
typedef bool (*PFNINIT)();
typedef bool (*PFNLOOP)();
typedef void (*PFNEND)();
extern PFNINIT g_pfnInit;
extern PFNLOOP g_pfnLoop;
extern PFNEND g_pfnEnd;
extern PFNINIT g_pfnRetorno;       // screen to return to after an event
extern PFNLOOP g_pfnLoopRestore;   // modal dialogs
extern PFNEND g_pfnEndYes;
extern PFNINIT g_pfnInitYes;
extern PFNLOOP g_pfnLoopOpciones;  // options popup

// Fixed-tick frame (GameFrame.cpp).
extern uint8_t g_bSalir;           // quit: the message loop ends after this pass
extern int32_t g_iTickMs;          // logic period in ms
extern uint32_t g_iNextTick;       // GetTimeMs time of the next tick; 0 before the first pass
extern int32_t g_iDeltaMs;         // ms between the starts of the last two passes
extern uint32_t g_iLastFrameMs;    // GetTimeMs at the start of the previous pass
extern uint8_t g_b3DEngine;        // between Start3DEngine and End3DEngine
extern int32_t g_iFramesDrawn;     // passes that drew, for diagnostics

// Start-up (VelmApp.cpp).
extern char g_aszResoluciones[5][32];
extern int32_t g_nResoluciones;
extern int32_t g_iResolucion;
extern uint8_t g_bCortina;         // the curtain's texture is ready
// Base FUERZA, VELOCIDAD, SALTO, RESISTENCIA of countries 0-9 (-1: missing).
extern int32_t g_aPaisBase[10][4];

// Menu system (MenuSystem.cpp). The mouse is in 640 x 480 layout units,
// clamped to the area (bounds included); buttons 1 left, 2 right, 4 middle;
// a new press is buttons now and none the tick before.
extern CMWindow* g_pMenuWindow;    // root window; null while the menu system is closed
extern CAutoHelp* g_pAutoHelp;     // the tooltip
extern int g_bMenuOpen;
extern int g_iNMenu;               // current menu level
extern int g_iMouseX, g_iMouseY;
extern int g_iMouseButtons, g_iMouseButtonsAnt;
extern int g_iMouseAreaX0, g_iMouseAreaY0, g_iMouseAreaX1, g_iMouseAreaY1;
extern uint8_t g_bCursor;          // cursor drawn, buttons react; 0 while a text field edits
extern uint8_t g_bHelpBoxOpen;     // a help or message box freezes the widgets
extern int g_iSndBoton, g_iSndBeep, g_iSndBSimple;  // hover, press, simple click sounds

// Menu screens (screens/). What the options popup and the save dialog
// offer: 1 load, 2 save; a game was just loaded; competitors of an event
// (4-8) (MConfiguracion.cpp). The save dialog opens to load (saves/Grabar.cpp);
// the kind of save slots (the bit of value 1: career, else competition) and
// the slot names (saves/SaveSlots.cpp).
extern int g_iLoadSaveOptions;
extern int g_bPartidaCargada;
extern int g_iParticipantes;
extern int g_bModoCargar;
extern int g_iTipoSlots;
extern char g_aszNombresSlots[8][32];
// Main menu (MainMenu.cpp): the hidden modes' flags (an athlete field
// changed, animal models, every event open) and the career creator's
// keep-data flag; the career boost, set by the main menu, is the career's
// (game/career/CareerState.cpp).
extern int g_iTrucoAnimales;
extern int g_iTrucoPruebas;
extern int g_iTrucoCarrera;
extern int g_bCreadorEnCurso;
// Team screen (competition/TeamMenu.cpp): the next events menu starts in
// qualifying mode.
extern int g_bResetModalidad;

// Options of "setup.ini" (SetupIni.cpp): DETALLE 0-2, MUSICA, SONIDO, LOD
// (0 high .. 2 low), SOMBRAS, SESTADIO, FIGURANTES, MOBILIARION (0/1),
// VOLUMEN and VMUSICA (0-100), CONEXION (always 1), CONTROL (0 mouse,
// 1 keyboard), CORTINAS, VISIONADO, SILENCIO, and four kept floats. The
// Prueba copies are the extras and furniture in force for the running event.
extern int g_iDetalle;
extern int g_iMusica;
extern int g_iSonido;
extern int g_iLod;
extern int g_iSombras;
extern int g_iSEstadio;
extern int g_iFigurantes;
extern int g_iFigurantesPrueba;
extern int g_iMobiliarion;
extern int g_iMobiliarionPrueba;
extern int g_iVolumen;
extern int g_iVMusica;
extern int g_iConexion;
extern int g_iControl;
extern int g_iCortinas;
extern int g_iVisionado;
extern int g_iSilencio;
extern float g_fShadLvl;
extern float g_fLevel1;
extern float g_fLevel2;
extern float g_fLevel3;

// Event sound banks: VLMSound handles, 0 = not loaded (EventSounds.cpp).
extern int g_iSndJumps[21];
extern int g_iSndJumpSamples[6];
extern int g_iSndThrows[11];
extern int g_iSndThrowSamples[6];
extern int g_iSndSpeed[24];
extern int g_iSndSpeedSamples[6];
extern int g_iSndDistance[18];
extern int g_iSndDistanceSamples[4];

// Network match (net/MatchState.cpp): a network game is running, its human
// players (slots 0 .. g_iNumHum - 1, g_aiHumano[slot] 1), this machine's
// arrivals not yet handed to a barrier (the others' are counted by the
// session), waiting for the go, the abort and continue flags, the
// attempt-marks table of the results (three per slot, -1 not received) with
// its counter, the received signals' flags (codes 0-99) and the counts of
// codes 51, 52 and 53, and the tutorial's demonstration flag.
extern int g_bRed;
extern int g_iNumHum;
extern int g_aiHumano[8];
extern int g_iLlegadas;
extern int g_iLlegadas2;
extern int g_bEsperaSalida;
extern int juego_abortado;
extern int g_bContinuar;
extern float g_afMarcas[8][3];
extern int g_iMarcasRecibidas;
extern uint8_t g_abSenales[100];
extern int g_aiSenales[3];
extern int g_bTutorialEvento;

// Models of the running event or ceremony (ceremonies/Ceremony.cpp): its
// animation library, the competitors' models by slot and the relay runners
// by team and leg (all owned by the 3D list, the library by its creator).
class CAnimLib;
extern CAnimLib* g_pAnimLibPrueba;
extern CComplex2* g_apModeloAtleta[8];
extern CComplex2* g_apModeloRelevo[8][4];

// Event globals shared by the field events and the races
// (services/EventGlobals.cpp): the attempt is a foul (races: a false start
// is pending), the frame count of the replay in hand, the event's title.
extern int g_bFalta;
extern int16_t g_iCntFrame;
extern char g_szTitulo[64];

// Replays (replays/Replay.cpp): the event plays a saved replay, and the
// number of its file "rep\rep%05d.sav".
extern int g_bRepeticion;
extern int g_iRepeticion;

// Event launcher (launcher/LauncherGlobals.cpp): the message the events menu
// shows next (0 none, 1-5 medals), the player left the event, the bar
// heights (cm) and weights (kg) on offer, the podium's slots (first to
// third, -1 none), a loading picture pending, and the one on screen.
class CQ7Image;
extern int g_iMensaje;
extern int g_bSalirPrueba;
extern float g_afBarHeights[3];
extern int g_aiBarWeights[3];
extern int g_aiPodio[3];
extern uint8_t g_bShowLoadingPicture;
extern CQ7Image* g_pLoadingImage;
extern CBitmap2D* g_pLoadingBitmap;
