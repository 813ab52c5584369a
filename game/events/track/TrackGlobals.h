#pragma once
// Shared state of the track races: the one race state g_Carrera (runner
// slots, start procedure, arrivals, photo finish, cameras, replay position),
// the hurdles' state g_Vallas, the lane tables and the table of each race's
// numbers. Every race's Init resets what it uses; nothing survives a race.
#include <cstdint>

class CAnimLib;
class CBitmap2D;
class CComplex2;
class CPath;
class CQ7Image;
class CQ7Pack;
class CRadar;
class CText2D;

constexpr int kMaxCorredores = 8;
constexpr int kMaxCuadrosRepe = 5000;  // replay frames a race keeps
constexpr float kMetaX = 2273.0f;      // the finish plane x = 2273, crossed going up

// Lane of each slot: the first two slots run in the middle lanes.
extern const int aiCalleDeSlot[kMaxCorredores];
// For n runners (1-8), the slots in lane order, lane 1 first.
extern const int aaiOrdenPresentacion[kMaxCorredores + 1][kMaxCorredores];

// Race phases shared by the races (the other races number their own).
enum FaseCarrera {
    FASE_PRESENTACION = 1,
    FASE_HACIA_TACOS = 2,
    FASE_ENTRANDO = 3,
    FASE_EN_TACOS = 4,
    FASE_LISTOS = 6,  // network races: all set, waiting for the gun
    FASE_LLEGADOS = 11,
    FASE_FINAL = 12,
    FASE_CARRERA = 13,
};

// Runner states of the start and the run.
enum EstadoCorredor {
    CORREDOR_ESPERA = 2,
    CORREDOR_ENTRANDO = 3,
    CORREDOR_EN_TACOS = 4,
    CORREDOR_LEVANTANDO = 5,
    CORREDOR_LISTO = 6,
    CORREDOR_SALIENDO = 7,
    CORREDOR_CORRIENDO = 8,
    CORREDOR_SALTANDO = 14,   // hurdles: clearing
    CORREDOR_TROPIEZO = 15,   // hurdles: stumble
    CORREDOR_CAIDA = 16,      // hurdles: fall
};

// One race's numbers: everything in which the races built on the shared
// machinery differ. Each race's row lives in CarreraDefs.cpp.
struct CarreraDef {
    int iPrueba;                   // event index
    const char* szArchivo;         // event archive
    const char* szCamino;          // lane path pattern, %d the lane
    const char* szTitulo;          // language section of the title (men)
    const char* szTituloMujer;     // the women's
    const char* szAjuste;          // section of the country tuning files
    const char* szVelocidadH;      // tuning key of the top speed (men)
    const char* szVelocidadM;      // (women)
    const float (*afTacos)[2];     // where each slot stands in the blocks (x, z)
    float fTacosXMujer;            // added to the blocks' x in women's races
    int iCamara, iCamaraMujer;     // view one's camera mode at the start
    int iPuntosMin;                // lane paths need at least this many points
    bool bVueltaCerrada;           // closed-lap paths (else a straight past the line)
    float fEscalaBase;             // root-motion scale = base + speed
    bool bReiniciaReloj;           // restarting the speeds restarts the engine clock
    int iRefresco;                 // ticks (counted) between speed refreshes
    int iFinEntrada;               // antesala frame, rounded up, that ends the walk-in
    int iFinListo;                 // ... that makes the runner set
    int iFinSalida;                // ... that ends the leaving of the blocks
    int iMezclaEntrada;            // blend of the walk-in animation
    int iAnimAnda;                 // walk after the finish
    int iAnimFinalV, iAnimFinalD;  // end animations of the winner and the others
    int iNumAnims;                 // animations the library holds
    int iEstadoRetirada;           // state of the false starter during the recall
    float fTarjeta;                // recall ms left when the card falls (0: at the end)
    int iTamCuadro;                // replay frame bytes
    const char* const* aszAnims;   // the library's files, in order
    const int* aiMinCuadros;       // frames each animation needs at least
};

enum { ANIM_ESTATICO, ANIM_ANTESALA, ANIM_CORRER, ANIM_LLEGADA, ANIM_PREP };

// The row of event 0-4, or null.
const CarreraDef* Carrera_Def(int event);

struct FotoCorredor {
    float fX, fY, fZ, fAnim, fCuadro;
};

// What the race HUD puts in the 2D list (owned there) and its text buffers.
struct HudCarrera {
    CText2D* pTitulo;
    CText2D* pNombre1;
    CText2D* pTiempo1;
    CText2D* pNombre2;
    CText2D* pTiempo2;
    CText2D* pPresNombre;
    CText2D* pPresLinea;
    CText2D* pWR;
    CText2D* pRecordMundial;
    CText2D* pOR;
    CText2D* pRecordOlimpico;
    CText2D* pAviso;  // "PHOTO-FINISH", the record replay's line
    CBitmap2D* pPresPanel;
    CBitmap2D* pPresBandera;
    CBitmap2D* pBandera1;
    CBitmap2D* pBandera2;
    CBitmap2D* pMensaje;
    CBitmap2D* pTarjeta;
    CBitmap2D* pMarco1;     // gauge frames
    CBitmap2D* pMarco2;
    CBitmap2D* pBarra1;     // speed bars
    CBitmap2D* pBarra2;
    CBitmap2D* pSeparador;
    CQ7Image* apMensajes[4];  // "1.bmp", "2.bmp", "3.bmp", "falta.bmp"
    CQ7Image* pFinal;         // "finalcar.bmp"
    // Buffers the texts show; sized for 63-character names.
    char szNombre1[160], szNombre2[160], szTiempo1[32], szTiempo2[32];
    char szPresNombre[160], szPresLinea[8];
    char szRecordMundial[32], szRecordOlimpico[32], szAviso[48];
};

// The replay viewer's pictures and state.
struct VisorCarrera {
    CBitmap2D* pBarra;
    CBitmap2D* pPausa;
    CBitmap2D* pCursor;
    CBitmap2D* pR;
    int iCursorX, iCursorY;
    bool bPausado;
    int iParpadeo;        // ticks since the R last changed
    int iEsperaSuelta;    // a one-shot button waits for the release
    float fTiempoCamara;  // ms since the camera button last acted
    int iCicloCamara;     // index into the camera cycle 46, 1, 2, 47
};

// A race's own steps, which the shared start and run call.
struct ReglasCarrera {
    void (*pfnEntrada)(int jugador);  // one tick of player one's (0) or two's (1) input
    void (*pfnCorriendo)(int i);      // a runner in state 8
    void (*pfnOtroEstado)(int i);     // a state of the race's own
    void (*pfnReinicia)();            // the restart after a false start
    void (*pfnGrabaExtra)(uint8_t* frame);        // the race's part of a replay frame
    void (*pfnPoneExtra)(const uint8_t* frame);
    bool bComentaSalida;              // commentary on each human's start
    void (*pfnTextos)(int i) = nullptr;  // the race's own result texts over the shared ones
    // The walk-up waits when the presentation ends (else every runner in
    // state 2 with 2000 + rand() % 1000 ms).
    void (*pfnEspera)() = nullptr;
};

struct EstadoCarrera {
    const CarreraDef* pDef;
    ReglasCarrera reglas;
    CQ7Pack* pPack;        // the event archive
    CAnimLib* pAnimLib;
    CComplex2* apCorredor[kMaxCorredores];
    CQ7Pack* apPackAtleta[kMaxCorredores];
    CPath* apCalle[kMaxCorredores];  // by slot (sprints) or by lane - 1 (hurdles)
    CComplex2* apTacos[kMaxCorredores];
    CComplex2* apAyudante[kMaxCorredores];
    CQ7Image* apBandera[kMaxCorredores];
    CComplex2* apAtrezo[4];  // cones, their bases, decoration
    CRadar* apRadar[2];
    int iSndBip, iSndPistola;

    int aiEstado[kMaxCorredores];
    float afTiempo[kMaxCorredores];
    int aiPasosTacos[kMaxCorredores];
    float afAjusteTacos[kMaxCorredores][2];
    int aiSalidasNulas[kMaxCorredores];
    int abLlegado[kMaxCorredores];
    int aiAnimFinal[kMaxCorredores];
    float afVelMax[kMaxCorredores];
    float afImpulsoBase[kMaxCorredores];
    float afImpulso[kMaxCorredores];
    float afReaccion[kMaxCorredores];
    FotoCorredor aFoto[kMaxCorredores];
    int16_t aiLlegadaMin[kMaxCorredores], aiLlegadaSeg[kMaxCorredores];
    int16_t aiLlegadaCent[kMaxCorredores], aiLlegadaDiezmil[kMaxCorredores];
    char aszResultado[kMaxCorredores][5][160];  // place, name, time, reaction, lane

    int iFase;
    float fTiempoFase;
    int iGanador;
    int iOfensor;  // the false starter of the pending false start
    bool bFotoFinish;
    bool bRecordMundial;
    bool bRepeRecord;
    bool bSegundoDisparo;
    bool bGrabando;
    bool bFotoMostrada;
    bool bAnimFinal;
    bool bAnimDecidida;  // phase 12 chose player one's animation (or none)
    bool bGrabado;       // the race was saved as a replay
    bool bTerminada;     // RetornaPrueba was called
    int iCamaraAnimFinal;
    float fTiempoAtrezo;
    int iPresentado;
    int iModoCamara1, iModoCamara2;
    bool bCamaraElegida1, bCamaraElegida2;
    int iSeguido1, iSeguido2;
    float fAgujaP1, fAgujaP2;
    bool bEnJuego;
    bool bDesdeFichero;  // the viewer plays a replay file
    int16_t iCuadroRepe;
    int iCntRefresco;
    int iReinicios;      // restarts after false starts, so a runner pass stops at one
    float fPausaTutorial;

    // Settings of this race.
    float fVelCpuBase;
    float fImpulso;
    float fVelVelocimetro;
    int iUseCpu;

    HudCarrera hud;
    VisorCarrera visor;
};
extern EstadoCarrera g_Carrera;

// The network race-over flag: set by a race's receive handler, cleared by
// every race's Init.
extern int g_bFinCarreraRed;

// The hurdles' own state.
constexpr int kVallas = 10;
constexpr int kFilasVallas = 8;
struct EstadoVallas {
    CComplex2* apValla[kVallas][kFilasVallas];
    CComplex2* apVallaPie[kVallas][kFilasVallas];
    CComplex2* apVallaCaida[kVallas][kFilasVallas];
    int aiVallaCaida[kVallas][kFilasVallas];
    float afNormalX[kVallas][kFilasVallas];
    float afNormalY[kVallas][kFilasVallas];
    float afNormalZ[kVallas][kFilasVallas];
    int aiSiguienteValla[kMaxCorredores];
    int aiVallaTocada[kMaxCorredores];
    bool bSaltoP1, bSaltoP2;
};
extern EstadoVallas g_Vallas;
