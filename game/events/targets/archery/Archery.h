#pragma once
// Archery (event 28): three attempts of three arrows; each arrow builds
// tension while the archer draws, is aimed with the two sweeping cursors and
// scores by ring; an attempt's mark is the running total. The tutorial
// plays the third attempt by the computer. State: g_Arco and g_Diana
// (SwimWeightsTargetsGlobals.h) with the field events' power and HUD.
class CQ7Pack;
struct FrameArco;

bool Inittiroarco();
bool Looptiroarco();
void Endtiroarco();

// "basicos.ini" [BASE] of the archive and the country tuning ("LONGITUD");
// false (logged) when VEL_VELOCIMETRO (above 0) or the sex's MAX_FUERZA
// (above 0, at most 1000) is missing or out of range.
bool tiroarco_LoadIni(CQ7Pack* archive);
void tiroarco_Inicializa();
void tiroarco_Textos();

// The shared operations under archery's names.
void tiroarco_Tension();
void tiroarco_Teclas();
void tiroarco_Resultados();
void tiroarco_Panel();
bool tiroarco_LeeReplay(int number);
bool tiroarco_GrabaReplay();

// The arrow's end point offsets from the aim (vertical, horizontal).
void tiroarco_Desvios(int x, int y, float* vertical, float* horizontal);
// One tick of the flying arrow toward the target (x 4952); true on the
// tick it hits.
bool tiroarco_VueloPaso(float pos[3], float vertical, float horizontal);
// A frame as it is recorded, and applied in the replay viewer (indices
// clamped, positions that are not finite skipped).
void tiroarco_GrabaCuadro(FrameArco* frame);
void tiroarco_AplicaCuadro(const FrameArco& frame);
