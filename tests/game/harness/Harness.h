#pragma once
// The test harness program: the game's own start-up and frame (VelmMain)
// with a harness screen as its first screen, chosen by `--harness <name>`
// or VELMORA_HARNESS. A harness screen is one source file in this folder
// that defines its Init (which installs its Loop and End, as every screen)
// and registers it with one line:
//   static HarnessRegistration reg("name", Init_Something, "what it shows");
#include <string>
#include <vector>

#include "game/framework/VelmGlobals.h"

struct HarnessScreen {
    std::string name;
    PFNINIT init;
    std::string about;
};

struct HarnessRegistration {
    HarnessRegistration(const char* name, PFNINIT init, const char* about);
};

const std::vector<HarnessScreen>& HarnessScreens();
const HarnessScreen* FindHarnessScreen(const std::string& name);

// A text report a harness screen writes into the current folder as
// "harness_<name>.txt"; lines are kept in order and written whole.
class HarnessReport {
public:
    explicit HarnessReport(std::string name) : m_name(std::move(name)) {}
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool Save() const;

private:
    std::string m_name;
    std::string m_text;
};
