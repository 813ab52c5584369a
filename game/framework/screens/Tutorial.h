#pragma once
// The tutorial: a picker of ten events, each then run in tutorial mode
// (g_bTutorial) with timed caption boxes. The captions are a service the
// events call: prepara_cuadro_texto loads their section of "spatut.ini",
// actualiza_cuadro_texto shows the latest started caption every tick and
// pauses the event (g_bPausa) as each new one starts; the timeline runs only
// while the event is not paused.
class CBitmap2D;
class CFileIni;

bool Init_TutorialMenu();
bool Loop_TutorialMenu();
void End_TutorialMenu();
bool Init_TutorialMenuHelp();
bool Loop_TutorialMenuHelp();
void End_TutorialMenuHelp();

void prepara_cuadro_texto(const char* section);
void actualiza_cuadro_texto();
void reinicia_cuadro_texto();

constexpr int kMaxCaptions = 10;
constexpr int kCaptionTextSize = 1024;
struct TutorialCaption {
    char text[kCaptionTextSize];
    int x, y;
    float t;  // start, seconds
};
extern int g_bTutorial;
extern int g_nCaptions;
extern char g_szTituloTutorial[32];
extern TutorialCaption g_aCaptions[kMaxCaptions];
extern int g_iCaption;          // shown last, -1 none
extern float g_fCaptionTime;    // ms of the timeline
extern float g_fCaptionPause;   // ms of the current pause (the events count it)
extern CBitmap2D* g_pCaptionPanel;

// The section's timeline from the ini: NUM clamped to 0-10, TITULO cut to
// 31 characters, a missing text "" (tests, and prepara_cuadro_texto).
void Tutorial_LoadCaptions(const CFileIni& ini, const char* section);
