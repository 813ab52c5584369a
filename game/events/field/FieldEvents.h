#pragma once
// The constants of the eight field events in one table: archives, ini
// sections, meters, replay frames and the win/lose animation. The shared
// helpers (FieldCore.h) read the running event's row, g_pCampo.

enum CampoForma { FORMA_NINGUNA, FORMA_LANZAMIENTO, FORMA_SALTO };

struct FieldEventInfo {
    int event;                   // g_iPrueba (5-12)
    const char* initName;        // for the logs: "InitJabalina"
    const char* archive;         // event archive with "basicos.ini"
    const char* tuningSection;   // per-country tuning section
    const char* langSection;     // language section: TITULO, FALTA
    const char* attemptSection;  // language section of INTENTO
    int cpuInTutorial;           // the tutorial plays the attempts
    CampoForma career;           // career form that scales the power
    int throwValue;              // targets use B_LANZAMIENTO (else B_SALTO)
    float angleCap;              // FieldEvent_AngleKeys cap (radians)
    float angleScale;            // display units per radian
    int angleJoystick;           // the joystick may drive the angle
    const char* emptyMark;       // mark lines at the Init
    int tutorialBranch;          // the HUD shows the tutorial's title instead
    int frameSize;               // replay frame bytes
    int capacity;                // replay frames
    int firstViewerFrame;
    int titleReadAgain;          // the replay header reads [S] TITULO again
    int winLose;                 // has a win/lose decision
    int winSlot;                 // WinLoseAnim_Start arguments
    float winLookAt;
    float winOffset;
    int winLowering;
    int winSet;
};

constexpr int kPrimerCampo = 5;
constexpr int kNumCampos = 8;
constexpr int kJabalina = 10;
constexpr int kMartillo = 12;

// The row of field event 5-12; null for any other index.
const FieldEventInfo* FieldEvent_Info(int event);
