#pragma once
// The loading and freeing every race's Init and End share. Each loader
// logs why it failed; the Init then refuses the race with Carrera_Rechaza.
#include "game/events/track/TrackGlobals.h"

// g_Carrera and g_Vallas cleared, the race's row set, the false-start and
// network race-over flags and the arrival counter cleared.
void Carrera_Reset(const CarreraDef* def);
// The event archive; false when it holds no "basicos.ini".
bool Carrera_AbreArchivo();
// "basicos.ini" and the country tuning (the sprints scale them by the
// career athlete's acceleration when `carrera`), then the computer runners'
// draw. False when a top speed, IMPULSO or VEL_VELOCIMETRO is missing, not
// finite or not above 0; USE_CPU missing reads 0; per-country values below 0
// or not finite become 0.
bool Carrera_LeeAjustes(bool carrera);
// Each slot's top speed, acceleration and reaction from its athlete.
void Carrera_Sorteo();
// rand() % trunc(spread); a spread below 1 or not finite adds 0 (rand() is
// still called).
int Carrera_Dispersion(float spread);
// v, or 0 when v is below 0 or not finite.
float Carrera_NoNegativo(float v);
// Over the network: the session pumped between long loads (a silent peer
// is dropped). Nothing alone.
void Carrera_Escucha();
// The library in the race's order; false when one is missing or shorter
// than the frames the race waits for.
bool Carrera_CargaAnimaciones();
// Lane path `lane` into apCalle[index]; false when missing, with fewer
// points than the race needs, or (straight races) not reaching past the line.
bool Carrera_CargaCalle(int index, int lane);
// Slot i's athlete archive and runner model (by the LOD option), skin, bib,
// library and flag; false without the archive or the model's BASE.
bool Carrera_CargaCorredor(int i, CQ7Pack* skins);
// Another runner model of slot i's athlete (its archive already open), with
// skin, bib and library; null (logged) without the model's BASE.
CComplex2* Carrera_ModeloCorredor(int i, CQ7Pack* skins);
// A prop model of the archive (shadow by the SOMBRAS option).
CComplex2* Carrera_Modelo(const char* name, CQ7Pack* pack);
void Carrera_CargaSonidos();
void Carrera_CreaRadares();
// Everything the loaders built, the venue and the sound bank.
void Carrera_Libera();
// Logs the reason, frees what was built, leaves 3D and installs the
// refusal screen; false (the race was not built). The race's Init then
// returns Carrera_ResultadoRechazo(), the refusal screen's own Init result.
bool Carrera_Rechaza(const char* why);
bool Carrera_ResultadoRechazo();
