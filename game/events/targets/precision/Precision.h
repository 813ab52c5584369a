#pragma once
// Precision shooting (event 30): archery's way of play with a pistol: the
// tension is built once per attempt, before the first of its three shots,
// each shot aimed with the two cursors and scored by ring; smoke at each
// shot; no tutorial. State: g_Precision and g_Diana.
class CQ7Pack;
struct FramePrecision;

bool Inittiroprecision();
bool Looptiroprecision();
void Endtiroprecision();

// Archery's tuning reader on "precisi.dat" (no computer play).
bool tiroprecision_LoadIni(CQ7Pack* archive);
void tiroprecision_Inicializa();
void tiroprecision_Textos();

// The shared operations under precision shooting's names.
void tiroprecision_Tension();
void tiroprecision_Teclas();
void tiroprecision_Resultados();
void tiroprecision_Panel();
bool tiroprecision_LeeReplay(int number);
bool tiroprecision_GrabaReplay();

// The shot's offsets from the aim: (aim - start) x 256 / 99, truncated.
void tiroprecision_Desvios(int x, int y, int* vertical, int* horizontal);
// A frame as it is recorded (the shot's offsets only while it is shot),
// and applied by the viewer (indices clamped, non-finite positions skipped).
void tiroprecision_GrabaCuadro(FramePrecision* frame);
void tiroprecision_AplicaCuadro(const FramePrecision& frame);
