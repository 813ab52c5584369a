#pragma once
// The results screens after an event (races: place, lane, name, country,
// time and reaction; attempts: place, name, country and three marks), the
// combined-events standings, and in network matches the exchange of marks
// and the step on together. Menu screens at 60 ticks per second; each
// leads back to the screen that launched the event.
#include "game/framework/VelmGlobals.h"

bool Init_ResCarreras();
bool Loop_ResCarreras();
void End_ResCarreras();
bool Init_ResCarrerasHelp();
bool Loop_ResCarrerasHelp();
void End_ResCarrerasHelp();

bool Init_ResSaltos();
bool Loop_ResSaltos();
void End_ResSaltos();
bool Init_ResSaltosHelp();
bool Loop_ResSaltosHelp();
void End_ResSaltosHelp();

// Network attempt results: places from g_afMarcas (rows with a first mark),
// then the received rows' texts.
void coloca_tabla_res();
void FillResSaltosTable();
// Every human's first mark has arrived.
bool AllMarksIn();

bool Init_ResDecathlon();
bool Loop_ResDecathlon();
void End_ResDecathlon();

// The career screens the standings lead to (the competition runner by
// default, the athlete screen set by the career screens; both given by the
// game's top layer, game/app); while null
// the refusal screen stands in (and play goes back to the main menu).
extern PFNINIT g_pfnInitAtletas;
extern PFNINIT g_pfnInitCompeticion;
