/*
 * Plays one event at a time with nothing drawn: fake devices feed the game's own input object, and
 * the fixture calls the event's Init, Loop and End through the global function pointers. SetUp
 * comes first, then Prepare, Launch and Tick or RunUntil; TearDown resets the shared globals. Log
 * lines reach the fixture through a file-level pointer, because the sink is a plain function with
 * no object of its own.
 */
#include "tests/game/swimming_weights_targets/EventTicks.h"

#include <memory>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/venue/GameBlock.h"
#include "platform/random.h"
#include "platform/test_mode.h"
#include "tests/support/TestKit.h"
#include "tools/fixtures/IniWriter.h"

namespace swttest {
namespace {

std::vector<std::string>* g_pLog = nullptr;
void Catch(const char* line) {
    if (g_pLog) g_pLog->push_back(line);
}

}  // namespace

bool Init_TicksReturn() { return true; }

platform::InputRead ManualInput::ReadKeyboard(uint8_t out[256]) {
    for (int i = 0; i < 256; ++i) out[i] = 0;
    for (int k : keys)
        if (k >= 0 && k < 256) out[k] = 0x80;
    return platform::InputRead::Ok;
}

platform::InputRead ManualInput::ReadMouse(platform::MouseInput* m) {
    *m = mouse;
    // Movement is handed over once and then cleared, while the buttons stay as the test set them
    // until it changes them.
    mouse.dx = mouse.dy = 0;
    return platform::InputRead::Ok;
}

platform::InputRead ManualInput::ReadJoystick(platform::JoystickInput* j) {
    *j = platform::JoystickInput{};
    return platform::InputRead::Ok;
}

void EventTicks::SetUp() {
    g_pLog = &log;
    Q7_SetLogSink(Catch);
}

void EventTicks::TearDown() {
    // Tick has already ended an event whose Loop handed over, so End runs here only when a test
    // stops midway.
    if (running) {
        if (g_pfnEnd) g_pfnEnd();
        End3DEngine();
        running = false;
    }
    GEndMenu();
    FinalizeSys();
    // The input object owns the ManualInput, so `input` must not be used again until the next
    // Prepare.
    delete g_pInput;
    g_pInput = nullptr;
    Q7_SetLogSink(nullptr);
    g_pLog = nullptr;
    g_bRepeticion = g_bRed = juego_abortado = g_bSalirPrueba = g_bSplit = g_iTurnoSplit = 0;
    g_bTutorial = 0;
    g_bPausa = 0;
    g_iModoJuego = 0;
    g_pfnInit = nullptr;
    g_pfnLoop = nullptr;
    g_pfnEnd = nullptr;
}

void EventTicks::Prepare(const TickOptions& o) {
    fixtures::IniWriter setup;
    setup.Section("GLOBAL").Key("CONTROL", o.control).Key("LOD", 0).Key("SOMBRAS", 0).Key("SONIDO", 0).Key("MUSICA", 0);
    ASSERT_TRUE(setup.Save("setup.ini"));
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    platform::EnableTestMode();
    g_bGLReady = 0;
    g_fEscalaX = g_fEscalaY = 1.0f;
    g_pInput = new CDirectInput;
    input = new ManualInput;
    g_pInput->Init(std::unique_ptr<platform::InputDevices>(input));
    InitSys();
    platform::SeedRand(o.seed);
    g_iSexo = o.sex;
    g_iPaisJugador = 0;
    // The tutorial wins over a competition when both options are set.
    g_iModoJuego = o.tutorial ? 4 : (o.competition ? 0 : 2);
    g_iHandicap = 0;
    Arcade_Genera_Partida();
    g_iTipoCompeticion = o.competition;
    g_bTutorial = o.tutorial;
}

bool EventTicks::Launch(int event, const std::function<void()>& prepared) {
    g_iPrueba = event;
    PonPrueba(Init_TicksReturn);
    // Runs before Init so that Init already sees the globals changed here.
    if (prepared) prepared();
    if (!g_pfnInit || !g_pfnInit()) return false;
    running = true;
    ticks = 0;
    return true;
}

bool EventTicks::Tick(const std::vector<int>& keys) {
    if (!running) return false;
    input->keys = keys;
    g_pInput->Update();
    g_iDeltaMs = g_iTickMs;
    const bool more = g_pfnLoop();
    ++ticks;
    if (!more) {
        // Read before End runs, while the pointer still holds the Init that the Loop left there.
        next = g_pfnInit;
        if (g_pfnEnd) g_pfnEnd();
        End3DEngine();
        running = false;
        return false;
    }
    g_RenderList3D.Update();
    g_RenderList2D.Update();
    return true;
}

int EventTicks::RunUntil(const std::function<bool()>& done, const std::function<std::vector<int>()>& keys, int limit) {
    int n = 0;
    // Without `keys` nothing is held. The count includes the tick in which the Loop hands over.
    while (running && n < limit && !done()) {
        Tick(keys ? keys() : std::vector<int>{});
        ++n;
    }
    return n;
}

bool EventTicks::Logged(const std::string& part) const {
    for (const std::string& line : log)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace swttest
