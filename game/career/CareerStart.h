#pragma once
// Starting a career: the new record the creator fills, and the steps that
// take it to the athlete screen. Over the state, the calendar and the
// career's settings.
#include "game/career/CareerState.h"

// A new career: slot names, cleared state, coach name (the user's, cut at
// 63; "ATLETA" when empty), manager.ini's values, month names, the start
// values; iCara := rand() % 2 + 1, its only draw. Sex, country, the game
// block and the calendar are left to the creator.
void NuevoManager();
// The creator's leaving steps for a career going to the athlete screen: a
// new game block for g_iSexo and g_iPaisJugador (a just-loaded block kept),
// the calendar and class targets, career points 0 (90000 and characteristics
// 100 in the career-boost mode), the coach's name on the player's athlete.
void Career_Begin(bool gameJustLoaded);
