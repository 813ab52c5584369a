#pragma once
// The records tables (four tables of 31 marks, declared in VelmGlobals.h) and
// their file "record.dat": 496 bytes, the tables in the order HW, MW, HO, MO.

class CFileIni;

constexpr int kNumPruebas = 31;
constexpr int kRecordDatSize = 4 * kNumPruebas * 4;

// The tables from "record.dat"; when it is missing or short they are rebuilt
// from the four records ini files of "data.dat", and the file is written only
// when all four were read.
void Records_Load();
// 0 when "record.dat" was replaced, -1 when it could not be written.
int Records_Save();
// Fills `table` from the records ini `name` of "data.dat"; a missing key
// reads as -1. False when the ini was found nowhere.
bool ReadRecordsIni(const char* name, float* table);
// Marks of the 31 events from an ini whose sections are the event keys:
// MIN, SEG and DEC (minutes, seconds, hundredths, summed into ms) for the
// timed events, DIS for the others. A missing key reads -1 and enters the sum.
void ReadEventMarks(const CFileIni& ini, float* table);
