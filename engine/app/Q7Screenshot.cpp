/*
 * Saves the frame buffer as a numbered TGA file, with the frame's recorded texts beside it when
 * recording is on. Screenshot reads the pixels, NextNumber finds a free number under the current
 * stamp, and Q7Shot_Name joins the two. Stamp and number are kept between shots.
 */
#include "engine/app/Q7Screenshot.h"

#include <cstdio>
#include <vector>

#include "engine/app/Q7Build.h"
#include "engine/draw2d/Q7TextRecord.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7OGL.h"
#include "engine/pictures/Q7TgaWriter.h"
#include "platform/files.h"

namespace {

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Ago", "Sep", "Oct", "Nov", "Dec"};
const char kFolder[] = "screenshots";

bool g_firstShot = true;
std::string g_stamp;
int g_number = 0;

// The next number to write: probed for a free file every time, so that no
// existing screenshot is overwritten.
int NextNumber() {
    // The reset makes this shot take a new stamp and search from 0 again.
    if (g_Q7Build.screenshotSearchEveryShot) Q7Shot_Reset();
    if (g_firstShot) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        g_stamp = Q7Shot_Stamp(local);
        g_firstShot = false;
        g_number = Q7Shot_FreeNumber(g_stamp, 0);
        return g_number;
    }
    // Once the numbers have run out, it stays so until Q7Shot_Reset.
    if (g_number < 0) return -1;
    g_number = Q7Shot_FreeNumber(g_stamp, g_number + 1);
    return g_number;
}

}  // namespace

std::string Q7Shot_Stamp(const std::tm& t) {
    char text[32];
    // tm_year counts from 1900, so 124 gives 24; 5 August 2024 becomes "240805_05Ago24".
    const int year = t.tm_year % 100;
    const int month = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
    std::snprintf(text, sizeof text, "%02d%02d%02d_%02d%s%02d", year, month + 1, t.tm_mday,
                  t.tm_mday, kMonths[month], year);
    return text;
}

std::string Q7Shot_Name(const std::string& stamp, int number) {
    char text[64];
    // The build's format must take a string and then an int.
    std::snprintf(text, sizeof text, g_Q7Build.screenshotName, stamp.c_str(), number);
    return text;
}

int Q7Shot_FreeNumber(const std::string& stamp, int from) {
    // A start beyond the last number skips the loop and gives -1.
    for (int n = from; n <= g_Q7Build.screenshotLast; ++n)
        if (!platform::FileExists(Q7Shot_Name(stamp, n).c_str())) return n;
    return -1;
}

void Q7Shot_Reset() {
    g_firstShot = true;
    g_stamp.clear();
    g_number = 0;
}

void Screenshot() {
    const uint32_t width = g_iScrWd, height = g_iScrHg;
    // Four bytes per pixel, as GL_BGRA with GL_UNSIGNED_BYTE delivers; the cast comes first so
    // that the product is computed in size_t.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glFlush();
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                 GL_UNSIGNED_BYTE, pixels.data());
    platform::MakeDirectory(kFolder);
    const int number = NextNumber();
    if (number < 0) return;
    const std::string name = Q7Shot_Name(g_stamp, number);
    Q7Tga_Write(name.c_str(), width, height, 32, pixels.data(), true);
    if (Q7TextRecord_Enabled() && name.size() > 4) {
        // The frame's texts beside the picture, written whole.
        const std::string text = Q7TextRecord_Text();
        // The last four characters are taken as the extension, so a name ending in ".tga" gets
        // ".txt" instead.
        const std::string path = name.substr(0, name.size() - 4) + ".txt";
        platform::ReplaceFile(path.c_str(), text.data(), text.size());
    }
}
