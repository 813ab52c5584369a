/*
 * Runs a field event one tick at a time inside a test, without drawing. Prepare must come first,
 * as it creates the input devices and the game block; Launch then runs the event's Init, and Tick
 * feeds the keys, calls the Loop and updates the render lists. The `running` flag ties these
 * together: Launch sets it after a good Init, and whichever of Tick or TearDown ends the event
 * clears it, so the End runs once per launch.
 */
#include "tests/game/field/FieldTicks.h"

#include <strings.h>

#include <cstdio>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/math/Q7Matrix.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/net/NetSession.h"
#include "game/events/field/FieldGlobals.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/venue/GameBlock.h"
#include "platform/random.h"
#include "platform/test_mode.h"
#include "tests/support/TestKit.h"
#include "tools/fixtures/IniWriter.h"
#include "tools/fixtures/PackWriter.h"

namespace fieldtest {
namespace {

// The log sink is a plain function without a context argument, so it finds the current test's log
// through this pointer; while it is null, lines are dropped.
std::vector<std::string>* g_pLog = nullptr;
void Catch(const char* line) {
    if (g_pLog) g_pLog->push_back(line);
}

}  // namespace

bool Init_FieldTestReturn() { return true; }

void RewriteArchive(const std::string& name, const std::string& drop,
                    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& replace) {
    // Removing the name first makes the read below start from the kit's archive, not from a copy
    // left by an earlier call.
    std::remove(name.c_str());
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    const std::vector<uint8_t> bytes = testsupport::ReadFile(name);
    ASSERT_GE(bytes.size(), 8u);
    uint32_t count;
    std::memcpy(&count, bytes.data() + 4, 4);
    fixtures::PackWriter pack;
    {
        CQ7Pack original(name.c_str());
        // The entry table starts at byte 8 with 28 bytes an entry, the name in the first 16. The
        // second condition stops at the last whole entry whatever the count says: 64 bytes hold
        // two, as 8 + 28 * 2 = 64.
        for (uint32_t i = 0; i < count && 8 + 28 * (i + 1) <= bytes.size(); ++i) {
            char entry[17] = {};
            std::memcpy(entry, bytes.data() + 8 + 28 * i, 16);
            if (strcasecmp(entry, drop.c_str()) == 0) continue;
            uint32_t size = 0;
            uint8_t* data = original.ReadFile(entry, &size);
            std::vector<uint8_t> content(data, data + size);
            delete[] data;
            for (const auto& r : replace)
                if (strcasecmp(entry, r.first.c_str()) == 0) content = r.second;
            pack.Add(entry, content, true);
        }
    }
    std::remove(name.c_str());
    ASSERT_TRUE(pack.Save(name));
}


platform::InputRead ManualInput::ReadKeyboard(uint8_t keys_[256]) {
    for (int i = 0; i < 256; ++i) keys_[i] = 0;
    for (int k : keys)
        if (k >= 0 && k < 256) keys_[k] = 0x80;
    return platform::InputRead::Ok;
}

platform::InputRead ManualInput::ReadMouse(platform::MouseInput* m) {
    *m = mouse;
    // Movement is relative, so one read uses it up; the rest of `mouse` stays as the test set it.
    mouse.dx = mouse.dy = 0;
    return platform::InputRead::Ok;
}

platform::InputRead ManualInput::ReadJoystick(platform::JoystickInput* j) {
    *j = platform::JoystickInput{};
    return platform::InputRead::Ok;
}

void FieldTicks::SetUp() {
    g_pLog = &log;
    Q7_SetLogSink(Catch);
}

void FieldTicks::TearDown() {
    if (running) {
        if (g_pfnEnd) g_pfnEnd();
        End3DEngine();
        running = false;
    }
    GEndMenu();
    FinalizeSys();
    delete g_pInput;
    g_pInput = nullptr;
    Q7_SetLogSink(nullptr);
    g_pLog = nullptr;
    g_bRepeticion = g_bRed = juego_abortado = g_bSalirPrueba = 0;
    g_bPausa = 0;
    g_iModoJuego = 0;
    g_pfnInit = nullptr;
    g_pfnLoop = nullptr;
    g_pfnEnd = nullptr;
}

void FieldTicks::Prepare(const TickOptions& o) {
    fixtures::IniWriter setup;
    setup.Section("GLOBAL")
        .Key("FIGURANTES", o.figurantes)
        .Key("CONTROL", o.control)
        .Key("LOD", 0)
        .Key("SOMBRAS", 0)
        .Key("SONIDO", 0)
        .Key("MUSICA", 0);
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
    // Seeded after InitSys and just before the game block is made, so numbers drawn during
    // start-up do not shift what a seed produces.
    platform::SeedRand(o.seed);
    g_iSexo = o.sex;
    g_iPaisJugador = 0;
    g_iModoJuego = o.competition ? 0 : 2;
    g_iHandicap = 0;
    Arcade_Genera_Partida();
    g_iTipoCompeticion = o.competition;
}

bool FieldTicks::Launch(int event, const std::function<void()>& prepared) {
    g_iPrueba = event;
    PonPrueba(Init_FieldTestReturn);
    // The callback runs between PonPrueba and the Init, so the Init sees its changes. When the
    // Init fails, `running` stays false and Tick refuses to run.
    if (prepared) prepared();
    if (!g_pfnInit || !g_pfnInit()) return false;
    running = true;
    ticks = 0;
    return true;
}

bool FieldTicks::Tick(const std::vector<int>& keys) {
    if (!running) return false;
    input->keys = keys;
    if (g_pRed) g_pRed->ReceiveMessages();
    g_pInput->Update();
    // A jittered frame time (when asked) that the events must not count.
    g_iDeltaMs = jitter ? g_iTickMs + (ticks * 7 % 5 - 2) * jitter : g_iTickMs;
    // The jitter factor ticks * 7 % 5 - 2 goes -2, 0, 2, -1, 1 and repeats, so over five ticks the
    // frame times still add up to five times g_iTickMs.
    const bool more = g_pfnLoop();
    ++ticks;
    if (!more) {
        // The next Init is noted before the End runs, so nothing the End does to g_pfnInit can
        // change it.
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

int FieldTicks::RunUntil(const std::function<bool()>& done, const std::function<std::vector<int>()>& keys,
                         int limit) {
    int n = 0;
    while (running && n < limit && !done()) {
        Tick(keys ? keys() : std::vector<int>{});
        ++n;
    }
    // A result equal to `limit` does not prove that `done` failed, as it may have come true on the
    // last tick; callers should check the condition itself.
    return n;
}

bool InCameraView(int mode, float x, float y, float z) {
    CameraDirector_Update(&g_Camara, mode, g_pAtleta);
    g_Camara.Apply();
    Vec3 eye;
    g_mView.TransformPoint(Vec3(x, y, z), &eye);
    // The frame's projection: 15 x 11.25 at 30 ahead (the eye looks down -z).
    const float ahead = -eye.z;
    // The slopes 0.5 and 0.375 make 15 and 11.25 half extents: at 100 ahead a point may lie up to
    // 50 sideways and 37.5 up or down, edges excluded.
    return ahead > 30.0f && std::fabs(eye.x) < ahead * 0.5f && std::fabs(eye.y) < ahead * 0.375f;
}

}  // namespace fieldtest
