/*
 * Holds the list of harness screens that static registration objects fill, finds a screen by name,
 * and gathers a report's lines in memory until Save writes them.
 */
#include "tests/game/harness/Harness.h"

#include <cstdarg>
#include <cstdio>

#include "platform/files.h"

namespace {

// Built on first use, so registrations in other source files work in any initialisation order.
std::vector<HarnessScreen>& Registry() {
    static std::vector<HarnessScreen> screens;
    return screens;
}

}  // namespace

HarnessRegistration::HarnessRegistration(const char* name, PFNINIT init, const char* about) {
    Registry().push_back({name, init, about});
}

const std::vector<HarnessScreen>& HarnessScreens() { return Registry(); }

const HarnessScreen* FindHarnessScreen(const std::string& name) {
    for (const HarnessScreen& s : Registry())
        if (s.name == name) return &s;
    return nullptr;
}

void HarnessReport::Line(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    // Text past 511 characters is cut.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    m_text += line;
    m_text += '\n';
}

bool HarnessReport::Save() const {
    const std::string path = "harness_" + m_name + ".txt";
    return platform::ReplaceFile(path.c_str(), m_text.data(), m_text.size());
}
