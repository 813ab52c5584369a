#pragma once
// A career competition day: a decathlon (men) or heptathlon (women) played
// discipline by discipline through the event launcher, with the combined
// standings between them; medals raise the effectiveness of the event's
// family and pay bonuses. Init_Competicion is a screen that draws nothing.

constexpr int kDecathlon[10] = {0, 5, 9, 7, 2, 3, 11, 8, 10, 14};
constexpr int kHeptathlon[7] = {3, 7, 9, 1, 5, 10, 13};

// Dresses country records 0-7: kind 0 national rivals of the player's
// country, 1 international rivals, any other kind only the player's kit;
// then each record's first athlete is copied over the other thirteen. The
// player's country is record 0's first athlete's (1-10), else
// g_iPaisJugador + 1.
void pon_equipamiento(int kind);

// The manager screen's step on a competition day: the flag consumed, one
// FATIGA_COMP, the field dressed (international from class 2) and
// Init_Competicion installed as the next screen.
void Career_StartCompetitionDay();

bool Init_Competicion();
bool Loop_Competicion();
void End_Competicion();
