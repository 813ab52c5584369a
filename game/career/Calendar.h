#pragma once
// The career calendar: the year of competitions of "compet.ini" with the
// player's class lists by month, the class targets of "marcad%d.ini" (men)
// and "marcah%d.ini" (women), the month's end and the next entered
// competition. Dates count 365-day years that wrap after year 99.
#include "game/career/CareerState.h"

// Days in month 1-12 (no leap years); 0 outside.
int Calendar_DiasMes(int mes);
// A date with month 1-12, day within it and year 0-99.
bool Calendar_FechaValida(const Fecha& f);
bool Calendar_FechaVacia(const Fecha& f);
// Days from a to b, negative when b is earlier; across the wrap after year
// 99 the short way round the 100-year circle.
int DiasEntreFechas(const Fecha* a, const Fecha* b);

// Rebuilds the calendar, the class lists and the class targets from
// g_iSexo, iClase and Hoy (months before Hoy's are dated next year); clears
// the target-met flags; copies the targets into the bests in the
// career-boost mode. Extra competitions of a month (over 12, or over 4 of
// the class) and days outside their month are logged and left out.
void PonCompeticiones();
// Ends the current month: its class list is rebuilt (held competitions
// return, dated next year), and Hoy moves to day 1 of the next month
// (December's end to January of the next year).
void CambiaMes();
// Prox, iProxClase, iProxMinimo and szProxNombre := the first entered class
// competition after today, months from today's on (slot order within a
// month), or none: (0, 0, 0), 0, "" and iClase.
void BuscaProximaCompeticion();
