/*
 * Puts a message naming the file in place of a screen or popup whose archive cannot be opened.
 * Both entry points return false when the archive is there and the caller should carry on, and
 * true once the message has taken over and the caller should return. They share g_Missing, from
 * which the screen's Loop learns where to go back to and whether it must draw the text itself.
 */
#include "game/framework/screens/MissingArchive.h"

#include <cstdio>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/draw2d/Q7Text.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/screens/ScreenKit.h"
#include "platform/files.h"

namespace {

constexpr const char* kMessageArchive = "manager\\mensaje.dat";

struct MissingArchive {
    // The fixed words take 19 characters and the terminator one more, which the extra 32 cover; a
    // longer path is cut short.
    char text[CQ7Pack::kFolderSize + 32] = "";
    PFNINIT back = nullptr;
    bool boxed = false;  // the message box shows the text
};

MissingArchive g_Missing;

// Opening is the test, so a file that exists but cannot be opened counts as missing too.
bool Found(const char* archive) {
    FILE* f = platform::OpenDataFile(archive, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

void SetText(const char* archive) {
    std::snprintf(g_Missing.text, sizeof g_Missing.text, "Missing data file: %s", archive);
    Q7_Log("screen: Init_MissingArchive: %s\n", archive);
}

void Centred(int y, const char* text) {
    const int width = Q7Text_GetWidth(text, &g_fntCourier20);
    Q7Text_Print((static_cast<int>(g_iScrWd) - width) / 2, y, text, 0xFFFFFFFFu, &g_fntCourier20);
}

}  // namespace

bool Screen_MissingArchive(const char* archive, PFNINIT back) {
    if (!archive || Found(archive)) return false;
    SetText(archive);
    g_Missing.back = back;
    Screen_Begin("Init_MissingArchive", nullptr, Loop_MissingArchive, End_MissingArchive);
    // The comparison comes first: when the box's own archive is the one reported, there is no
    // point in looking for it again.
    g_Missing.boxed = std::strcmp(archive, kMessageArchive) != 0 && Found(kMessageArchive);
    if (g_Missing.boxed) MessageBox_Open(g_Missing.text, nullptr);
    g_pfnLoop = Loop_MissingArchive;  // the box shows; this screen's Loop closes it
    GCloseMenu();
    return true;
}

bool Overlay_MissingArchive(const char* archive, PFNLOOP back) {
    if (!archive || Found(archive)) return false;
    SetText(archive);
    MessageBox_Open(g_Missing.text, back);
    return true;
}

bool Loop_MissingArchive() {
    GUpdateMenu();
    if (Menu_KeyPressed(KEY_ESCAPE) || Menu_KeyPressed(KEY_ENTER) || Menu_NewPress()) {
        g_pfnInit = g_Missing.back;
        return false;
    }
    // The box's rows on the layout's 480 lines, else the middle of the screen.
    const int height = static_cast<int>(g_iScrHg);
    // On a 600-line screen the hint lands at 600 * 270 / 480 = 337 under the box, or at 310
    // without it.
    const int below = g_Missing.boxed ? height * 270 / 480 : height / 2 + 10;
    if (!g_Missing.boxed) Centred(height / 2 - 30, g_Missing.text);
    Centred(below, g_Missing.back ? "Escape: back" : "Escape: quit");
    return true;
}

void End_MissingArchive() {
    MessageBox_End();
    GDeleteMenu();
    g_Missing.boxed = false;
    g_Missing.text[0] = '\0';
}

const char* MissingArchive_Text() { return g_Missing.text; }
