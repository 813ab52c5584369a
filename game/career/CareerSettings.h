#pragma once
// The career's tuning from "manager.ini" and the month names of "meses.ini"
// (archive "manager\mcreador.dat"). A missing key reads -1.

// Reads the runtime values (bonuses of new targets and medals, promotion
// thresholds of both sexes, fatigue of a competition and of training, month
// names); with `saved` also the values a career body keeps
// (characteristics, effectiveness, points and caps, day length, daily
// factors, check-up period, joints, wear ratios, specialty bonuses).
void CareerSettings_Read(bool saved);
// Length of a career day in ms: TIEMPO, or 1000 when it is missing, not
// finite or below 1.
float CareerSettings_DayLength();
// Days between scheduled check-ups: CHEQUEO truncated, or -1 (none) when it
// is missing, not finite or below 1.
int CareerSettings_CheckupDays();
