#pragma once
// Screenshots "screenshots\scr<stamp>_<number>.tga", one per drawn frame
// while Insert is held. The stamp is fixed by the first shot of the run; the
// build may number them otherwise (engine/app/Q7Build.h).
#include <ctime>
#include <string>

// The game's last number; the build's is g_Q7Build.screenshotLast.
constexpr int kScreenshotLastNumber = 999998;

// "%02d%02d%02d_%02d%s%02d": year in the century, month, day, day again,
// month abbreviation ("Ago" for August), year again.
std::string Q7Shot_Stamp(const std::tm& localTime);
std::string Q7Shot_Name(const std::string& stamp, int number);
// The first number from `from` on whose file does not exist; -1 when every
// number up to the build's last (g_Q7Build.screenshotLast) is taken.
int Q7Shot_FreeNumber(const std::string& stamp, int from);
// Starts the numbering again with a new stamp at the next shot (tests).
void Q7Shot_Reset();

// Saves the frame buffer (back buffer, after the swap) as the next shot.
void Screenshot();
