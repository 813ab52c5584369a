// Every file the game's screens and services name is in the kit, found by
// the game's case-insensitive lookup, and loads with the engine's readers
// without an error or warning line.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/Q7Config.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/files/Q7Pack.h"
#include "engine/files/Q7ResFile.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7VertexBuffer.h"
#include "engine/pictures/Q7Bitmap.h"
#include "engine/pictures/Q7TextureList.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7LevelMap.h"
#include "engine/sound/Q7OggFile.h"
#include "engine/sound/Q7WaveFile.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/PlayersDb.h"
#include "game/framework/services/Path.h"
#include "platform/files.h"
#include "platform/gl_window.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

// The log sink is a plain function with no object to write to, so the lines it picks out land in
// this global. SetUp and ExpectQuiet empty it, which keeps one test's lines out of the next.
std::vector<std::string> g_problems;

// Picks error and warning lines out of the engine's log by their opening bytes, after stepping
// over one leading byte 0x08. A line is kept when it starts with #! or with # and the byte 0xA1.
// The cast matters because a signed char holds 0xA1 as -95 and would not compare equal. The text
// is copied into the list, so the line need not outlive the call.
void Watch(const char* line) {
    const char* p = line[0] == 0x08 ? line + 1 : line;
    if ((p[0] == '#' && p[1] == '!') || (p[0] == '#' && static_cast<uint8_t>(p[1]) == 0xA1)) g_problems.push_back(p);
}

// Gives each test its own folder with the kit linked in, a small GL window and a log sink that
// collects problem lines. The engine keeps state in globals, so SetUp brings it to a known start
// and TearDown undoes what would outlast the window. A test has to call ExpectQuiet itself, since
// TearDown does not look at the collected lines.
class KitLoad : public ::testing::Test {
protected:
    // The order counts. The member dir has already made the new folder current when this runs, so
    // the empty folder name links the kit there. The window comes before the extension list and
    // the GL state because GL calls need a context. The sink goes in last, so lines logged by the
    // set-up itself are not held against the test.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
        window = platform::OpenTestGLWindow(64, 48);
        // Without a display the test is skipped, not failed. GoogleTest still runs TearDown after
        // a skip or a failed assertion in SetUp, so TearDown has to work with a null window and no
        // sink set.
        if (!window) GTEST_SKIP() << "no display";
        OGL_ListExtensions();
        g_Config.SetDefaults();
        g_bGLReady = 1;
        g_GLState.SetDefaults();
        Q7VB_ResetBindings();
        g_problems.clear();
        Q7_SetLogSink(Watch);
    }
    // Takes the sink away first, so what the clean-up logs is not collected. Members are destroyed
    // after TearDown, so the window still exists here: the bindings are reset and g_bGLReady is
    // lowered before its context goes, and the next test does not start from bindings that
    // belonged to it.
    void TearDown() override {
        Q7_SetLogSink(nullptr);
        Q7VB_ResetBindings();
        g_bGLReady = 0;
    }
    // Turns each collected line into a failure of its own, headed by the given text, and then
    // empties the list. ADD_FAILURE does not stop the test, so one call reports the whole list,
    // and a second call in the same test would report just the lines logged since the first.
    void ExpectQuiet(const std::string& what) {
        for (const std::string& p : g_problems) ADD_FAILURE() << what << ": " << p;
        g_problems.clear();
    }

    // Declared before window and so destroyed after it: the working folder lasts until the window
    // has gone.
    testsupport::ScopedTempDir dir;
    std::unique_ptr<platform::GLWindow> window;
};

// Pictures, by archive.
const std::vector<std::pair<const char*, std::vector<const char*>>> kPictures = {
    {"manager\\abort.dat", {"base.bmp", "exit.bmp", "si.bmp", "no.bmp"}},
    {"manager\\base.dat", {"ayuda.bmp"}},
    {"manager\\Configu.dat",
     {"base.bmp", "ico1.bmp", "ico2.bmp", "ico3.bmp", "ico4.bmp", "izqp.bmp", "derp.bmp", "izqg.bmp", "derg.bmp",
      "tcp.bmp", "raton.bmp", "teclado.bmp", "barra.bmp"}},
    {"manager\\mensaje.dat", {"base.bmp"}},
    {"MODELS\\SKINS.DAT", {"h0101.BMP", "h0810.BMP", "m0405.BMP", "mhuk_02.BMP", "mhesp_11.BMP", "mmjap_12.BMP"}},
    {"manager\\menup.dat",
     {"fondopri.bmp", "opc_izq.bmp", "opc_der.bmp", "bola.bmp", "xsalir.bmp", "txt1.bmp", "txt8.bmp", "opc1.bmp",
      "opc8.bmp", "oculta1.bmp", "oculta8.bmp"}},
    {"manager\\Configp.dat",
     {"base.bmp", "ico3.bmp", "cargar.bmp", "salvar.bmp", "cargar0.bmp", "salvar0.bmp", "redefine.bmp", "izqg.bmp",
      "derg.bmp", "barra.bmp", "baset.bmp"}},
    {"manager\\creditos.dat", {"base.bmp", "creditos.bmp", "xsalir.bmp"}},
    {"manager\\freepla1.dat", {"base.bmp", "ico1.bmp", "ico4.bmp", "h1.bmp", "h10.bmp", "m1.bmp", "m10.bmp"}},
    {"manager\\freepla2.dat", {"base.bmp", "ico5.bmp", "opc1.bmp", "opc31.bmp", "opc32.bmp", "opc33.bmp", "izq.bmp", "der.bmp"}},
    {"manager\\menue.dat",
     {"fondoe.bmp", "ico5.bmp", "bv1.bmp", "bv4.bmp", "barra.bmp", "botmeizq.bmp", "botmeder.bmp", "f1.bmp",
      "f10.bmp", "n1.bmp", "n10.bmp"}},
    {"manager\\menupru.dat",
     {"fondopru.bmp", "ico5.bmp", "bv1.bmp", "bv2.bmp", "medailum.bmp", "botmeizq.bmp", "1.bmp", "33.bmp",
      "cerrada.bmp"}},
    {"manager\\medaller.dat", {"base.bmp"}},
    {"manager\\mcorrect.dat", {"fondocor.bmp", "ico1.bmp", "ico5.bmp"}},
    {"manager\\repetic.dat", {"replays.bmp", "ico5.bmp", "borra.bmp", "arriba.bmp", "abajo.bmp"}},
    {"manager\\tutorial.dat",
     {"base.bmp", "ico3.bmp", "lanza2.bmp", "salta1.bmp", "salta2.bmp", "fondo.bmp", "veloz.bmp", "relevos.bmp",
      "tiro.bmp", "natacion.bmp", "haltero.bmp", "plato.bmp"}},
    {"manager\\grabar.dat", {"cargarg.bmp", "grabarg.bmp", "cargar.bmp", "grabar.bmp", "salir.bmp", "slot1.bmp", "slot8.bmp"}},
    {"manager\\resultad.dat", {"veloci1.bmp", "resalto.bmp", "barratr.bmp", "ico1.bmp", "ico5.bmp", "ico1a.bmp", "ico5a.bmp"}},
    {"manager\\deca.dat", {"base.bmp", "ico5.bmp"}},
    {"manager\\mcreador.dat",
     {"base.bmp", "ico1.bmp", "ico3.bmp", "ico5.bmp", "1b.bmp", "10b.bmp", "1.bmp", "10.bmp", "barra.bmp", "mas.bmp",
      "menos.bmp", "flechai.bmp", "flechad.bmp", "izqg.bmp", "derg.bmp"}},
    {"manager\\mmanager.dat", {"ico1.bmp", "ico2.bmp", "brojo1.bmp", "brojo4.bmp", "btn1.bmp", "btn3.bmp", "bocata.bmp", "base.bmp", "va.bmp", "menu.bmp", "vr.bmp", "x.bmp"}},
    {"manager\\matleta.dat", {"ico1.bmp", "ico2.bmp", "brojo1.bmp", "brojo4.bmp", "btn1.bmp", "btn3.bmp", "bocata.bmp", "base.bmp", "base2.bmp", "barra.bmp", "v.bmp"}},
    {"manager\\mentrena.dat",
     {"ico1.bmp", "ico2.bmp", "brojo1.bmp", "brojo4.bmp", "btn1.bmp", "btn3.bmp", "bocata.bmp", "base.bmp", "base2.bmp", "barra.bmp", "mas.bmp", "menos.bmp", "maneja.bmp", "flecha.bmp", "100m.bmp",
      "200m.bmp", "400m.bmp", "100mv.bmp", "110mv.bmp", "800m.bmp", "1500m.bmp", "jabalina.bmp", "peso.bmp",
      "disco.bmp", "longitud.bmp", "altura.bmp", "pertiga.bmp"}},
    {"manager\\mmedico.dat", {"ico1.bmp", "ico2.bmp", "brojo1.bmp", "brojo4.bmp", "btn1.bmp", "btn3.bmp", "bocata.bmp", "base.bmp", "barra.bmp", "mas.bmp", "menos.bmp"}},
    {"tutorial.dat", {"ayudatu.bmp"}},
    {"data.dat", {"pres1.bmp", "pres2.bmp", "pres3.bmp", "pres4.bmp", "d0.bmp", "d1.bmp", "d2.bmp"}},
    {"marcador.dat",
     {"barload.bmp", "Valido.bmp", "Invalido.bmp", "Vacio.bmp", "f1.bmp", "f10.bmp", "rinter.bmp"}},
    {"language.dat",
     {"pant100.bmp",  "pant200m.bmp", "pant400.bmp",  "pant110v.bmp", "pant100v.bmp", "pant400v.bmp", "pantlong.bmp",
      "panttrip.bmp", "pantalt.bmp",  "pantpert.bmp", "pantpeso.bmp", "pantjava.bmp", "pantdisc.bmp", "pantmart.bmp",
      "pant800.bmp",  "pant1500.bmp", "pant30-O.bmp", "pant3000.bmp", "pant5000.bmp", "pantrev1.bmp", "pantrev2.bmp",
      "pant50nl.bmp", "pant10nl.bmp", "pant50ne.bmp", "pant10ne.bmp", "pant50nb.bmp", "pant10nb.bmp", "pant50nm.bmp",
      "pant10nm.bmp", "panthalt.bmp", "pantarco.bmp", "pantplat.bmp", "pantprec.bmp"}},
    {"disco.dat", {"angulo1.bmp", "barrita.bmp", "moviola.bmp", "pause.bmp", "cursor.bmp", "r.bmp"}},
    {"jabalina.dat",
     {"angulo1.bmp", "angulo2.bmp", "barrita.bmp", "moviola.bmp", "Pause.bmp", "cursor.bmp", "r.bmp", "arena02.bmp",
      "arena19.bmp", "blanco.bmp", "jabalina.bmp", "pista.bmp"}},
    {"martillo.dat",
     {"angulo1.bmp", "angulo2.bmp", "barrita.bmp", "moviola.bmp", "Pause.bmp", "cursor.bmp", "r.bmp", "arena02.bmp",
      "arena19.bmp", "_flecha.bmp", "martillo.bmp", "red.bmp"}},
    {"language.dat", {"falta.bmp", "1intento.bmp", "2intento.bmp", "3intento.bmp"}},
    {"altura.dat",
     {"angulo1.bmp", "angulo2.bmp", "barrita.bmp", "moviola.bmp", "Pause.bmp", "cursor.bmp", "r.bmp", "liston.bmp",
      "soporte.bmp", "colchon.bmp"}},
    {"pertiga.dat",
     {"angulo1.bmp", "angulo2.bmp", "barrita.bmp", "moviola.bmp", "Pause.bmp", "cursor.bmp", "r.bmp", "liston.bmp",
      "soporte.bmp", "colchon.bmp", "pertiga.bmp"}},
    {"data.dat", {"d31.bmp"}},
    {"figurant.dat", {"juez.bmp", "dorsal.bmp", "gente.bmp"}},
    {"disco.dat", {"angulo2.bmp", "arena02.bmp", "arena19.bmp", "_flecha.bmp", "disco.bmp", "red.bmp"}},
    {"lanzpeso.dat",
     {"angulo1.bmp", "angulo2.bmp", "barrita.bmp", "moviola.bmp", "Pause.bmp", "cursor.bmp", "r.bmp", "arena02.bmp",
      "arena19.bmp", "blanco.bmp", "bola.bmp"}},
    {"longjump.dat",
     {"angulo1.bmp", "angulo2.bmp", "barrita.bmp", "moviola.bmp", "Pause.bmp", "cursor.bmp", "r.bmp", "arena02.bmp",
      "arena19.bmp", "cuadro.bmp", "marca.bmp", "juez.bmp", "bandera.bmp", "liston.bmp", "metros6.bmp"}},
    {"trilong.dat",
     {"angulo1.bmp", "angulo2.bmp", "barrita.bmp", "moviola.bmp", "Pause.bmp", "cursor.bmp", "r.bmp", "arena02.bmp",
      "arena19.bmp", "cuadro.bmp", "marca.bmp", "juez.bmp", "bandera.bmp", "liston.bmp", "metros17.bmp"}},
    {"natacion.dat",
     {"angulo1.bmp", "barrita.bmp", "moviola.bmp", "Pause.bmp", "cursor.bmp", "r.bmp", "respirar.bmp", "#chp0025.bmp",
      "#chp0040.bmp", "#est0007.bmp", "#est0022.bmp", "#fin0000.bmp", "#fin0025.bmp", "#end0000.bmp", "#end0035.bmp",
      "#esp0010.bmp", "#esp0029.bmp"}},
};

// Opens each row's archive and reads its pictures one by one. An archive may stand in several rows
// and is then opened again. Where pictures form a numbered run the table names a few of them, such
// as f1.bmp and f10.bmp. The checks are EXPECTs, so one run lists all the pictures that fail, and
// ExpectQuiet then adds what the readers logged on the way.
TEST_F(KitLoad, EveryPictureOfTheMenusAndHudReadsAsA24BitBmp) {
    for (const auto& [archive, names] : kPictures) {
        CQ7Pack pack(archive);
        EXPECT_GT(pack.GetCount(), 0) << archive;
        for (const char* name : names) {
            Bitmap b;
            EXPECT_TRUE(pack.ReadBMP(name, &b)) << archive << " " << name;
        }
    }
    ExpectQuiet("pictures");
}

// Buttons whose picture shows only under the mouse rest drawn on the box
// beneath them, and look otherwise under the mouse.
TEST_F(KitLoad, ButtonsShownOnlyUnderTheMouseRestOnTheirBoxAndLightUp) {
    // One button and the picture it lies on, both from the same archive. The place is counted from
    // the box's top-left corner, not from the screen's.
    struct Button {
        const char *archive, *box, *button;
        int x, y;  // the button's place in the box
    };
    // The places are written as the button's screen point less the box's: 240 - 181 and 258 - 178
    // put the first button at (59, 80) in its box. The cargar and salvar rows of configp.dat use
    // (0, 0) because there the resting picture is a picture of its own and not a larger box.
    const Button kButtons[] = {
        {"manager\\abort.dat", "base.bmp", "si.bmp", 240 - 181, 258 - 178},
        {"manager\\abort.dat", "base.bmp", "no.bmp", 358 - 181, 258 - 178},
        {"manager\\abort.dat", "exit.bmp", "si.bmp", 242 - 181, 259 - 178},
        {"manager\\abort.dat", "exit.bmp", "no.bmp", 360 - 181, 259 - 178},
        {"manager\\configp.dat", "base.bmp", "redefine.bmp", 255 - 134, 302 - 77},
        {"manager\\configp.dat", "base.bmp", "ico3.bmp", 442 - 134, 347 - 77},
        {"manager\\configp.dat", "cargar0.bmp", "cargar.bmp", 0, 0},
        {"manager\\configp.dat", "salvar0.bmp", "salvar.bmp", 0, 0},
        {"manager\\grabar.dat", "cargarg.bmp", "cargar.bmp", 231 - 172, 345 - 88},
        {"manager\\grabar.dat", "grabarg.bmp", "grabar.bmp", 231 - 172, 345 - 88},
        {"manager\\grabar.dat", "grabarg.bmp", "salir.bmp", 319 - 172, 345 - 88},
    };
    for (const Button& b : kButtons) {
        CQ7Pack pack(b.archive);
        Bitmap box, button;
        // These are ASSERTs because the code below reads the pixels of both pictures straight from
        // memory.
        ASSERT_TRUE(pack.ReadBMP(b.box, &box)) << b.box;
        ASSERT_TRUE(pack.ReadBMP(b.button, &button)) << b.button;
        const int w = static_cast<int>(button.m_uWidth), h = static_cast<int>(button.m_uHeight);
        // The button must lie wholly inside the box before the pixels are compared. The at
        // function checks no bounds, so a button reaching over the right edge would be compared
        // with pixels of the next row.
        ASSERT_LE(b.x + w, static_cast<int>(box.m_uWidth)) << b.button << " inside " << b.box;
        ASSERT_LE(b.y + h, static_cast<int>(box.m_uHeight)) << b.button << " inside " << b.box;
        // Gives a pixel as 0xRRGGBB from three bytes stored blue, green, red, with no padding
        // between rows. In a picture 10 wide, the pixel (2, 1) starts at byte (10 + 2) * 3 = 36.
        auto at = [](const Bitmap& p, int x, int y) {
            const uint8_t* px = p.m_pPixels + (static_cast<size_t>(y) * p.m_uWidth + x) * 3;
            return static_cast<uint32_t>(px[2]) << 16 | static_cast<uint32_t>(px[1]) << 8 | px[0];
        };
        // differ counts the pixels that change when the button's picture is laid over the box.
        // restingEdge counts the pixels of the box, over the button's whole area, that are not
        // pure black.
        int differ = 0, restingEdge = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t rest = at(box, b.x + x, b.y + y);
                // A comparison adds 1 when true and 0 when false.
                differ += rest != at(button, x, y);
                restingEdge += rest != 0;
            }
        // Both limits grow with the button's area. A button of 60 x 24 has 1440 pixels, so more
        // than 480 must change under the mouse and more than 720 must show something at rest. A
        // box left black where the button belongs fails the second check even though the first one
        // passes.
        EXPECT_GT(differ, w * h / 3) << b.button << ": the look under the mouse stands out on " << b.box;
        EXPECT_GT(restingEdge, w * h / 2) << b.button << ": drawn at rest on " << b.box;
    }
}

// Pictures drawn at fixed layout points (640 x 480, scaled alike at every
// resolution) stay inside the screen and the boxes they belong to: the
// replay bar at (140, 408) holds its eight 46-wide buttons from x 156, and
// the full reaction bar at x 524 of a results row ends inside that row, and
// so does its foot.
TEST_F(KitLoad, ReplayBarsAndTheReactionBarFitTheirPlaces) {
    for (const char* archive : {"100m.dat", "200m.dat", "400m.dat", "110v.dat", "400v.dat", "rel100.dat", "rel400.dat",
                                "800m.dat", "1500m.dat", "3000mo.dat", "5000m.dat", "natacion.dat", "jabalina.dat",
                                "martillo.dat", "disco.dat", "lanzpeso.dat", "altura.dat", "pertiga.dat",
                                "longjump.dat", "trilong.dat"}) {
        CQ7Pack pack(archive);
        Bitmap bar;
        // An archive without the bar stops the test here, since the sizes below would mean
        // nothing.
        ASSERT_TRUE(pack.ReadBMP("moviola.bmp", &bar)) << archive;
        const int w = static_cast<int>(bar.m_uWidth), h = static_cast<int>(bar.m_uHeight);
        // The eight buttons end at 156 + 368 = 524, so the bar has to be at least 384 wide. The
        // two checks below cap it at 500 wide and 72 high, which is what is left of the screen
        // from (140, 408).
        EXPECT_GE(140 + w, 156 + 46 * 8) << archive << ": the last button cut by the bar's right edge";
        EXPECT_LE(140 + w, 640) << archive;
        EXPECT_LE(408 + h, 480) << archive;
    }
    CQ7Pack results("manager\\resultad.dat");
    Bitmap back, reaction;
    ASSERT_TRUE(results.ReadBMP("veloci1.bmp", &back));
    ASSERT_TRUE(results.ReadBMP("barratr.bmp", &reaction));
    // The background has to be exactly as wide as the layout, because the sample points below are
    // layout points used directly as pixel positions.
    ASSERT_EQ(back.m_uWidth, 640u);
    // Reads the background as 0xRRGGBB. It captures back by reference and checks no bounds, so the
    // caller keeps the point inside the picture.
    auto at = [&back](int x, int y) {
        const uint8_t* px = back.m_pPixels + (static_cast<size_t>(y) * back.m_uWidth + x) * 3;
        return static_cast<uint32_t>(px[2]) << 16 | static_cast<uint32_t>(px[1]) << 8 | px[0];
    };
    // The first column past a full bar drawn from x 524: a bar 100 wide gives 624.
    const int right = 524 + static_cast<int>(reaction.m_uWidth);
    ASSERT_LT(right, 640);
    // Compares two colours channel by channel and lets each differ by up to 6, so a soft shade
    // within a band still counts as the same band. 0x505050 and 0x565656 are alike; 0x505050 and
    // 0x575757 are not, and neither are two colours that differ by 7 in one channel alone.
    auto alike = [](uint32_t a, uint32_t b) {
        bool near = true;
        for (int shift : {0, 8, 16}) near = near && std::abs(int(a >> shift & 255) - int(b >> shift & 255)) <= 6;
        return near;
    };
    // The bar is not painted into the background, so the test samples the background around the
    // place where the bar will be drawn. If the points beyond its end and under its foot have the
    // colour found at its start, the row's band reaches past the bar on both sides.
    for (int r = 0; r < 8; ++r) {
        // Rows are 36 apart from y 104 and the bar hangs 13 below its row's top, so the bars start
        // at 117 in row 0 and at 369 in row 7. y runs through the middle of the bar.
        const int top = 104 + 36 * r + 13, y = top + static_cast<int>(reaction.m_uHeight) / 2;
        const uint32_t end = at(right + 1, y), band = at(524, y);
        EXPECT_TRUE(alike(end, band)) << "row " << r << ": the full bar ends past its row's band (" << std::hex << end
                                      << " not " << band << ")";
        // The first line under the bar. If it had another colour, the bar would fill its band down
        // to the edge or hang out of it.
        const uint32_t below = at(524, top + static_cast<int>(reaction.m_uHeight));
        EXPECT_TRUE(alike(below, band)) << "row " << r << ": the bar reaches its row's foot (" << std::hex << below
                                        << " not " << band << ")";
    }
}

// The track's pictures repeat along the lanes every few metres: their
// first and last columns meet without a step, or each repeat draws a seam
// across the track.
TEST_F(KitLoad, TrackPicturesRepeatAlongTheLanesWithoutASeam) {
    for (const char* archive : {"eentrena.dat", "estadio.dat", "estadio5.dat", "estadio9.dat", "exterior.dat"}) {
        CQ7Pack pack(archive);
        for (const char* name : {"pista.bmp", "borde.bmp"}) {
            Bitmap b;
            // A missing picture stops the test, because the loops below index its pixels directly.
            ASSERT_TRUE(pack.ReadBMP(name, &b)) << archive << " " << name;
            const size_t w = b.m_uWidth;
            // Holds the largest difference found between the first and the last pixel of a row,
            // over the picture's rows and the three colour bytes. With a width of 64, row 2
            // compares pixels 128 and 191. One bad row is enough to fail, since the maximum is
            // kept and not an average.
            int worst = 0;
            for (size_t y = 0; y < b.m_uHeight; ++y)
                for (size_t k = 0; k < 3; ++k)
                    worst = std::max(worst, std::abs(int(b.m_pPixels[(y * w) * 3 + k]) -
                                                     int(b.m_pPixels[(y * w + w - 1) * 3 + k])));
            // A difference of up to 2 steps out of 255 is let through as too small to show as a
            // seam.
            EXPECT_LE(worst, 2) << archive << " " << name;
        }
    }
}

// Checks two kinds of font. The .tga fonts are loaded by name and tried with one letter. The
// strips are pictures holding glyphs side by side, which the engine cuts up by a string naming
// their characters in order, so each strip is tested with such a string: first that every
// character gets a width, then that no glyph's ink runs into its neighbour.
TEST_F(KitLoad, FontsLoadAndStripsHoldEveryGlyphOfTheirOrder) {
    for (const char* f : {"Curfont\\courier20.tga", "Curfont\\Tahoma8_zr.tga", "Curfont\\Tahoma7_zr.tga",
                          "Curfont\\Stop15_zr.tga", "Curfont\\Zurich10_zr.tga", "Curfont\\Tahoma0875_zr.tga",
                          "Curfont\\Tahoma1100_zr.tga", "Curfont\\Tahoma1400_zr.tga"}) {
        CQ7Font font;
        EXPECT_TRUE(font.Load(f)) << f;
        // A font can load and still hold no usable glyphs, so one letter's width is looked at as
        // well.
        EXPECT_GT(font.Glyph('A').width, 0.0f) << f;
    }
    // The two textures are checked with EXPECT, so the test goes on when one is missing; that is
    // why the releases below ask for a null pointer first.
    CQ7Textura* cursor = Q7Txtr_Load("CurFont\\cur_arrow2.tga", GL_NEAREST, GL_NEAREST, false, GL_CLAMP, GL_TEXTURE_2D);
    EXPECT_NE(cursor, nullptr);
    CQ7Textura* gui = Q7Txtr_Load("Graphics\\BOTONES.TGA", GL_LINEAR, GL_LINEAR, false, GL_CLAMP, GL_TEXTURE_2D);
    EXPECT_NE(gui, nullptr);
    if (cursor) Q7Txtr_Release(cursor);
    if (gui) Q7Txtr_Release(gui);

    const std::string digits = "0123456789";
    // The strings hold one byte per character in Windows-1252, so accented letters are written as
    // hex escapes. An escape swallows all the hex digits that follow it: a digit or a letter from
    // A to F right after one must start a new string literal, or it becomes part of the code.
    const std::string orderA = "0123456789@\xA1,.-;:_!'$%&/()=?\xBF+`\xE7\xBA\xAA<>abcdefghijklmnopqrstuvwxyz"
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xE1\xE9\xED\xF3\xFA\xC1\xC9\xCD\xD3\xDA\xF1\xD1";
    // Not just orderA without its accents. Here 0xB4 stands after the 9 where orderA has @, and @
    // stands after the exclamation mark where orderA has an apostrophe. Using the wrong one would
    // give those places to the wrong characters.
    const std::string orderB = "0123456789\xB4\xA1,.-;:_!@$%&/()=?\xBF+`\xE7\xBA\xAA<>abcdefghijklmnopqrstuvwxyz"
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // orderB lacks the accented letters altogether, so both groups are added, 12 and then 11.
    const std::string accents = orderB + "\xE1\xE9\xED\xF3\xFA\xC1\xC9\xCD\xD3\xDA\xF1\xD1\xE4\xEB\xEF\xF6\xFC\xC4\xCB\xCF\xD6\xDC\xC7";
    // orderA already ends in the first 12 accented letters, so just the other 11 are added.
    const std::string arroyo = orderA + "\xE4\xEB\xEF\xF6\xFC\xC4\xCB\xCF\xD6\xDC\xC7";
    // One font strip with the characters it is cut into. The same picture name may stand in
    // several archives and with another spacing, as hf16mw.bmp does with -2 in data.dat and -3 in
    // resultad.dat, so each pairing has a row of its own.
    struct Strip {
        const char* archive;
        const char* name;
        std::string order;
        int spacing;  // what the game adds to each glyph's width
    };
    const Strip strips[] = {
        {"data.dat", "swi16mw.bmp", orderA, -2},
        {"data.dat", "swi16ma.bmp", orderB, -2},
        {"data.dat", "hf16mw.bmp", orderB, -2},
        {"data.dat", "fontang.bmp", digits, 2},
        {"data.dat", "hf12.bmp", orderB, -2},
        {"manager\\mcorrect.dat", "arroyo32.bmp", arroyo, 0},
        {"manager\\menupru.dat", "brod28-a.bmp", "0123456789.:ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 1},
        {"manager\\menupru.dat", "swis16_v.bmp", "0123456789.", 1},
        {"manager\\mensaje.dat", "ARIALB.bmp", accents, 0},
        {"manager\\grabar.dat", "swis9.bmp", accents, 0},
        {"manager\\Configp.dat", "swis11.bmp", orderA, 0},
        {"manager\\resultad.dat", "hf16mw.bmp", orderB, -3},
        {"manager\\deca.dat", "hf16mw.bmp", orderB, -3},
        {"manager\\mcreador.dat", "arialb.bmp", accents, 0},
        {"manager\\mcreador.dat", "sw12b.bmp", accents, 0},
        {"manager\\mcreador.dat", "arialba.bmp", "0123456789.:+-", 0},
        {"manager\\mcreador.dat", "arialbv.bmp", "0123456789.:+-", 0},
        {"manager\\mcreador.dat", "swis32.bmp", digits, 0},
        {"manager\\mmanager.dat", "swis9.bmp", accents, 0},
        {"manager\\mmanager.dat", "arroyo14.bmp", accents, 0},
        {"manager\\mmedico.dat", "arial14.bmp", digits, 0},
        {"manager\\matleta.dat", "swis12.bmp", digits, 0},
        {"manager\\matleta.dat", "arial12.bmp", "0123456789.:", 0},
        {"manager\\matleta.dat", "swis16_v.bmp", digits, 1},
        {"manager\\mentrena.dat", "swis32.bmp", digits, 0},
        {"manager\\mmedico.dat", "arroyo10.bmp", accents, 0},
    };
    for (const Strip& s : strips) {
        CQ7Pack pack(s.archive);
        CQ7Font font;
        // The first pass goes through the call that takes the archive and builds the font in one
        // go. The second pass below lays out the same strip again but keeps the atlas in memory,
        // where its pixels can be examined.
        Q7Font_Generate(s.name, &pack, s.order.c_str(), s.spacing, &font);
        // The cast to uint8_t turns a character such as 0xE1 into 225; where char is signed it
        // would otherwise be a negative glyph number.
        for (char c : s.order)
            EXPECT_GT(font.Glyph(static_cast<uint8_t>(c)).width, 0.0f) << s.archive << " " << s.name << " glyph " << static_cast<int>(static_cast<uint8_t>(c));
        font.Unload();
        // Laid out with the game's spacing, no glyph's ink reaches the next
        // glyph's place: the ink ends within the glyph's advance.
        Bitmap strip, atlas;
        ASSERT_TRUE(pack.ReadBMP(s.name, &strip)) << s.name;
        CQ7Font laid;
        // A failed layout stops the test, because the loop below reads the atlas through the glyph
        // positions it returns.
        ASSERT_TRUE(Q7Font_LayoutStrip(strip, s.order.c_str(), s.spacing, &laid, &atlas)) << s.name;
        for (char c : s.order) {
            const Q7Glyph& g = laid.Glyph(static_cast<uint8_t>(c));
            // Becomes the number of columns up to and including the last one with ink, and stays 0
            // for an empty glyph. Take a glyph 10 wide with an advance of 8: ink in columns 0 to 7
            // gives 8 and passes, while a single inked pixel in column 8 gives 9 and would touch
            // the next glyph.
            int inkEnd = 0;
            for (int x = 0; x < static_cast<int>(g.width); ++x)
                for (int y = 0; y < laid.m_iLineHeight; ++y) {
                    // The glyph's corner in the atlas is added to the position inside the glyph.
                    // The atlas has four bytes per pixel and the last of them is tested: anything
                    // but fully transparent counts as ink.
                    const size_t at = (static_cast<size_t>(g.y) + y) * atlas.m_uWidth + static_cast<size_t>(g.x) + x;
                    if (atlas.m_pPixels[at * 4 + 3]) inkEnd = x + 1;
                }
            EXPECT_LE(inkEnd, static_cast<int>(g.advance))
                << s.archive << " " << s.name << " '" << c << "' spacing " << s.spacing;
        }
        atlas.Free();
        strip.Free();
    }
    ExpectQuiet("fonts");
}

// Loads figures and props in two groups. The figures are moved by named parts, so each one is also
// asked for a fixed list of part names; for the props it is enough that the model holds at least
// one object.
TEST_F(KitLoad, AthletesCeremonyFiguresAndPropsLoadWithTheirNamedParts) {
    const char* const kBones[] = {"BASE", "CABEZA", "MANOD", "MANOI", "TALONI", "TALOND", "PANTORRILLAD", "PANTORRILLAI", "DEDOD3A"};
    // The list is put together from products of archives and model names, so that each body
    // archive is tried in its four variants. The names are std::string here because they come from
    // loop variables, and c_str is taken when the model is loaded.
    std::vector<std::pair<std::string, std::string>> bodies;
    for (const char* a : {"models\\h01.dat", "models\\h04.dat", "models\\m01.dat", "models\\hg01.dat", "models\\mg02.dat",
                          "models2\\nadador.dat", "models2\\nadadora.dat", "models\\cerdo.dat"})
        for (const char* lod : {"alta.o3d", "media.o3d", "baja.o3d", "rebaja.o3d"}) bodies.emplace_back(a, lod);
    for (const char* a : {"arco.dat", "plato.dat", "precisi.dat"})
        for (const char* m : {"podio1.o3d", "podio3.o3d", "podia1.o3d", "podia3.o3d"}) bodies.emplace_back(a, m);
    for (const char* m : {"foto1.o3d", "foto4.o3d"}) bodies.emplace_back("finales.dat", m);
    bodies.emplace_back("figurant.dat", "jqmide.o3d");
    bodies.emplace_back("longjump.dat", "fajuez.o3d");
    bodies.emplace_back("trilong.dat", "fajuez.o3d");
    for (const auto& [archive, name] : bodies) {
        CQ7Pack pack(archive.c_str());
        CComplex2 model(name.c_str(), &pack, 10);
        // A model with no objects stops the test with its name, before the part lookups add a
        // failure for each bone.
        ASSERT_GT(model.GetNumObjects(), 0) << archive << " " << name;
        // BASE may be the first object, so index 0 is enough for it, while the other parts must
        // come after the first and need 1 or more. The bone is compared as a std::string because
        // comparing the two char pointers would compare addresses.
        for (const char* bone : kBones) EXPECT_GT(model.get_subobj_index(bone), bone == std::string("BASE") ? -1 : 0) << name << " " << bone;
    }
    const std::vector<std::pair<const char*, const char*>> props = {
        {"figurant.dat", "podio.o3d"}, {"figurant.dat", "podioa.o3d"}, {"figurant.dat", "podiop.o3d"},
        {"figurant.dat", "podiopr.o3d"}, {"figurant.dat", "podioh.o3d"}, {"figurant.dat", "podion.o3d"},
        {"data.dat", "radar.o3d"}, {"data.dat", "radar_m.o3d"}, {"exterior.dat", "cupula.o3d"},
        {"jabalina.dat", "jabalina.o3d"}, {"jabalina.dat", "jabalin3.o3d"}, {"jabalina.dat", "clavada.o3d"},
        {"jabalina.dat", "lanzja.o3d"}, {"martillo.dat", "martillo.o3d"}, {"martillo.dat", "martcaes.o3d"},
        {"martillo.dat", "lanzdis.o3d"}, {"figurant.dat", "pistjaba.o3d"}, {"figurant.dat", "pistjab2.o3d"},
        {"figurant.dat", "pistmart.o3d"}, {"disco.dat", "disco3.o3d"}, {"disco.dat", "disco2.o3d"},
        {"disco.dat", "lanzdis.o3d"}, {"lanzpeso.dat", "bola.o3d"}, {"lanzpeso.dat", "lanzpes.o3d"},
        {"longjump.dat", "liston.o3d"}, {"longjump.dat", "long678.o3d"}, {"trilong.dat", "long15-7.o3d"},
        {"figurant.dat", "redtios.o3d"}, {"figurant.dat", "pistpeso.o3d"}, {"figurant.dat", "figuand0.o3d"},
        {"figurant.dat", "figuand5.o3d"}, {"figurant.dat", "pistsalt.o3d"},
        {"altura.dat", "liston.o3d"}, {"altura.dat", "soporte.o3d"}, {"altura.dat", "Colchon.o3d"},
        {"altura.dat", "Colchani.o3d"}, {"pertiga.dat", "liston.o3d"}, {"pertiga.dat", "soporte.o3d"},
        {"pertiga.dat", "colchon.o3d"}, {"pertiga.dat", "colchon2.o3d"}, {"pertiga.dat", "pertiga.o3d"},
        {"pertiga.dat", "error.o3d"}, {"pertiga.dat", "animaper.o3d"}, {"pertiga.dat", "aniperma.o3d"},
        {"figurant.dat", "pistal.o3d"}, {"figurant.dat", "pistper.o3d"}};
    for (const auto& [archive, name] : props) {
        CQ7Pack pack(archive);
        CComplex2 model(name, &pack, 9);
        // An EXPECT, so one run names all the props that are missing or empty.
        EXPECT_GT(model.GetNumObjects(), 0) << archive << " " << name;
    }
    ExpectQuiet("models");
}

TEST_F(KitLoad, AnimationsHaveTheFramesTheScreensWaitFor) {
    // frames is the least number the animation may have. A longer one passes, a shorter one fails.
    struct Anim {
        const char* archive;
        const char* name;
        int frames;
    };
    const Anim anims[] = {{"400m.dat", "estatico.o3d", 1},   {"400m.dat", "correr.o3d", 24},
                          {"figurant.dat", "podio1.o3d", 595}, {"figurant.dat", "podio6.o3d", 595},
                          {"finales.dat", "record.o3d", 439},  {"finales.dat", "fotoani1.o3d", 439},
                          {"finales.dat", "fotoani4.o3d", 439}, {"finales.dat", "ganar1.o3d", 158},
                          {"finales.dat", "ganar1d.o3d", 158}, {"finales.dat", "perder1.o3d", 141},
                          {"finales.dat", "perder1c.o3d", 141}, {"finales.dat", "perder2.o3d", 310},
                          {"finales.dat", "perder2b.o3d", 310}, {"altura.dat", "altura.o3d", 425},
                          {"altura.dat", "autoani.o3d", 425},  {"pertiga.dat", "animatio.o3d", 501},
                          {"pertiga.dat", "autoani.o3d", 475}, {"pertiga.dat", "anitioma.o3d", 472},
                          {"rel100.dat", "relevoda.o3d", 218}, {"rel400.dat", "relevoco.o3d", 191}};
    for (const Anim& a : anims) {
        CQ7Pack pack(a.archive);
        // A new library for each animation, so the first one added must get index 0. The ASSERT
        // below guards the GetAnim(0) calls, which are used without a null check.
        CAnimLib lib;
        const int n = lib.add_anim(a.name, &pack, 1);
        ASSERT_EQ(n, 0) << a.name;
        EXPECT_GE(lib.GetAnim(0)->frameCount, a.frames) << a.name;
        // The library works out a base height from what was added, and zero or less counts as a
        // failure.
        EXPECT_GT(lib.GetBaseHeight(), 0.0f) << a.name;
    }
    // The run cycle moves the base forward (toward -z at heading 0).
    CQ7Pack runners("400m.dat");
    CAnimLib lib;
    lib.add_anim("correr.o3d", &runners, 1);
    // Looks at key 5 of the base object, a few frames into the run. A cycle that ran on the spot
    // would leave tz at 0 and fail, and so would one facing the other way.
    EXPECT_LT(lib.GetAnim(0)->keys[lib.GetBaseObject()][5].tz, 0.0f);
    ExpectQuiet("animations");
}

// Goes through what a venue archive must bring: the dome, a map, its shadows and four television
// cameras. After the venues come the two paths in data.dat and the eight lane paths of 400m.dat,
// whose point counts are checked exactly and not as a minimum.
TEST_F(KitLoad, VenuesMapsAndPathsLoad) {
    for (const char* venue : {"eentrena.dat", "estadio.dat", "estadio2.dat", "estadio3.dat", "estadio4.dat",
                              "estadio5.dat", "estadio6.dat", "estadio7.dat", "estadio8.dat", "estadio9.dat",
                              "piscina.dat", "ehaltero.dat", "earco.dat", "eplato.dat", "epreci.dat", "exterior.dat"}) {
        CQ7Pack pack(venue);
        CComplex2 dome("cupula.o3d", &pack, 9);
        EXPECT_GT(dome.GetNumObjects(), 0) << venue;
        // exterior.dat names its two maps differently from the other venues, so the same checks
        // are made with other file names.
        const bool intro = std::string(venue) == "exterior.dat";
        CLevelMap inside(intro ? "exterior.map" : "interior.map", &pack);
        EXPECT_GT(inside.GetNumVertices(), 0) << venue;
        CLevelMap shadows(intro ? "sombrase.map" : "sombras.map", &pack);
        EXPECT_GT(shadows.GetNumVertices(), 0) << venue;
        CFileIni cams;
        // The load itself is not checked here; the keys asked for below are what counts.
        cams.LoadFromPack("camaras.ini", &pack);
        for (int k = 1; k <= 4; ++k)
            EXPECT_NE(cams.get_value_char(("TV_CAM" + std::to_string(k)).c_str(), "CORZ"), nullptr) << venue;
    }
    CQ7Pack data("data.dat");
    // This path and the next must both have exactly 640 points, so a change of length in the kit
    // has to be made to the two together.
    EXPECT_EQ(CPath("camara.o3d", &data).GetCount(), 640);
    EXPECT_EQ(CPath("objetivo.o3d", &data).GetCount(), 640);
    CQ7Pack runners("400m.dat");
    // The lane number becomes part of the name, from cam400-1.o3d to cam400-8.o3d. The string
    // built for it lives until the end of the whole expression, which is long enough for the
    // constructor to use its c_str.
    for (int lane = 1; lane <= 8; ++lane)
        EXPECT_EQ(CPath(("cam400-" + std::to_string(lane) + ".o3d").c_str(), &runners).GetCount(), 500) << lane;
    ExpectQuiet("venues");
}

// Opens effects and anthems with the wave reader and the music with the Ogg reader. Each is also
// checked for length, so a file with a proper header and next to no sound behind it fails too.
TEST_F(KitLoad, SoundsAndMusicOpenWithTheEngineReaders) {
    std::vector<std::string> waves = {"manager\\sonidos\\boton.wav", "manager\\sonidos\\beep.wav",
                                      "manager\\sonidos\\bsimple.wav", "manager\\sonidos\\pasapan.wav",
                                      "sonidos\\samples\\02_2.wav", "sonidos\\samples\\08_1.wav",
                                      "sonidos\\samples\\bellring.wav", "sonidos\\saltos\\040302.wav",
                                      "sonidos\\lanza\\050402.wav", "sonidos\\vel\\89_BIS.wav",
                                      "sonidos\\fondo\\020505.wav"};
    // The anthems share one folder, so just their file names are listed and the folder is put in
    // front before they join the other waves.
    for (const char* a : {"espa.wav", "alemania.wav", "brasil.wav", "cuba.wav", "usa.wav", "francia.wav",
                          "reinouni.wav", "kenia.wav", "italia.wav", "japon.wav"})
        waves.push_back(std::string("sonidos\\himnos\\") + a);
    for (const std::string& w : waves) {
        CQ7WaveFile f;
        EXPECT_TRUE(f.OpenRiff(w.c_str())) << w;
        // Checked after an EXPECT, so a file that did not open is normally reported twice, once
        // for opening and once for its size.
        EXPECT_GT(f.GetSize(), 1000u) << w;
    }
    for (const char* m : {"musica\\menus.ogg", "musica\\freeplay.ogg", "musica\\creditos.ogg", "musica\\manager.ogg"}) {
        CQ7OggFile ogg;
        EXPECT_TRUE(ogg.OpenFile(m)) << m;
        EXPECT_GT(ogg.PcmFrames(), 22050) << m;
    }
    ExpectQuiet("sounds");
}

// Asks each text file for the keys that belong to one section and expects an answer for each. What
// the text says is not compared, so translations and wording may change freely while the key names
// may not. One number is checked by value at the end, to show that a value also comes through as a
// float.
TEST_F(KitLoad, TextsHoldEveryKeyTheScreensRead) {
    // One section of one .ini entry with the keys wanted from it.
    struct Keys {
        const char* archive;
        const char* entry;
        const char* section;
        std::vector<const char*> keys;
    };
    // A section may stand in more than one row, as BASE of longjump.dat does; the rows add up and
    // none replaces another. Numbered keys are given by a few of their run, such as M1 and M12 for
    // the months. A key the game starts to read belongs in this table, or its absence from the kit
    // would go unnoticed here.
    const Keys sets[] = {
        {"manager\\abort.dat", "spanish.ini", "GLOBAL", {"OPC_SI", "OPC_NO", "OPC_SIR", "OPC_NOR"}},
        {"manager\\Configu.dat", "spanish.ini", "GLOBAL",
         {"OPC_AYUDA", "OPC_OPCIONES", "OPC_SALIDA", "OPC_PANTERIOR", "OPC_RESOLUCION", "OPC_NDETALLE", "OPC_SONIDO",
          "OPC_VMUSICA", "OPC_VSONIDO", "OPC_COMPLEX", "OPC_SOMATLE", "OPC_SOMESTA", "OPC_FIGURANTES", "OPC_MOBILIAR",
          "OPC_CONTROL", "OPC_CONEXION", "BAJO", "MEDIO", "ALTO", "SILENCIO", "ACTIVO", "SI", "NO"}},
        {"manager\\Configu.dat", "spanish.ini", "AYUDA", {"LINEAS", "L1"}},
        {"manager\\Configp.dat", "spanish.ini", "GLOBAL",
         {"OPC_SALIDA", "OPC_CARGAR", "OPC_SALVAR", "OPC_SONIDO", "OPC_VMUSICA", "OPC_VSONIDO", "OPC_CORTINAS",
          "OPC_NDETALLE", "OPC_PARTICIP", "BAJO", "MEDIO", "ALTO", "SILENCIO", "ACTIVO", "SI", "NO"}},
        {"manager\\mensaje.dat", "spanish.ini", "MENSAJES", {"M1", "M2", "M3", "M4", "M5"}},
        {"manager\\menue.dat", "spanish.ini", "HANDICAP", {"BAJO", "MEDIO", "ALTO"}},
        {"manager\\menue.dat", "spanish.ini", "INTEGRANTES", {"HOMBRES", "MUJERES"}},
        {"manager\\menupru.dat", "spanish.ini", "MODALIDAD", {"COMPETIR", "CLASIFICARSE"}},
        {"manager\\resultad.dat", "spanish.ini", "GLOBAL",
         {"OPC_POSICION", "OPC_CALLE", "OPC_NOMBRE", "OPC_PAIS", "OPC_TIEMPO", "OPC_DISTANCIA", "OPC_BARRA",
          "OPC_PORCENTAJE", "OPC_AYUDA", "OPC_PSIGUIENTE", "NULO"}},
        {"manager\\base.dat", "pruebas.ini", "GLOBAL", {"PRUEBA1", "PRUEBA31", "PRUEBA32", "PRUEBA33"}},
        {"manager\\base.dat", "manager.ini", "PAIS9", {"FUERZA", "VELOCIDAD", "SALTO", "RESISTENCIA"}},
        {"manager\\base.dat", "marcatio.ini", "TIROPRECISION", {"DIS"}},
        {"manager\\base.dat", "marcatia.ini", "100M", {"MIN", "SEG", "DEC"}},
        {"manager\\mcreador.dat", "manager.ini", "PUNTOS_CLASE", {"AHOMBRES", "BHOMBRES", "AMUJERES", "BMUJERES"}},
        {"manager\\mcreador.dat", "manager.ini", "MANUL", {"FATIGA_COMP", "FATIGA_ENTRENA"}},
        {"manager\\mcreador.dat", "manager.ini", "TIEMPO", {"TIEMPO"}},
        {"manager\\mcreador.dat", "meses.ini", "MESES", {"M1", "M12"}},
        {"manager\\mcreador.dat", "compet.ini", "12", {"NUMERO", "NOMBRE1", "DIA1", "CLASE1", "MINIMOH1", "MINIMOM1"}},
        {"manager\\mcreador.dat", "marcad2.ini", "PERTIGA", {"DIS"}},
        {"manager\\mcreador.dat", "marcah0.ini", "400M", {"MIN", "SEG", "DEC"}},
        {"manager\\mmanager.dat", "mensajes.ini", "M6", {"LINEAS", "L1"}},
        {"manager\\mentrena.dat", "mensajes.ini", "M4", {"LINEAS", "L1"}},
        {"manager\\mmedico.dat", "mensajes.ini", "M5", {"LINEAS", "L1"}},
        {"manager\\matleta.dat", "mensajes.ini", "M1", {"LINEAS", "L1"}},
        {"manager\\mcreador.dat", "spanish.ini", "GLOBAL",
         {"OPC_AYUDA", "OPC_OPCIONES", "OPC_MMENU", "OPC_GO", "OPC_FUERZA", "OPC_VELOCIDAD", "OPC_ACELERACION",
          "OPC_SALTO", "OPC_RESITENCIA", "OPC_REFLEJOS", "OPC_FATIGA", "OPC_PUNTOS", "OPC_ESPECIALIDAD", "OPC_SEXO",
          "OPC_NOMBRE", "OPC_PAIS"}},
        {"manager\\mcreador.dat", "spanish.ini", "TEXTOS",
         {"HOMBRE", "MUJER", "VELOCIDAD", "FONDO", "LANZAMIENTO", "SALTO"}},
        {"manager\\mmanager.dat", "spanish.ini", "GLOBAL",
         {"OPC_AYUDA", "OPC_ATLETA", "OPC_MEDICO", "OPC_ENTRENADOR", "OPC_MANAGER", "OPC_FECHA", "OPC_NOMBRE",
          "OPC_NIVEL", "OPC_PRESENTAR", "OPC_MES", "NEGACION"}},
        {"manager\\mmanager.dat", "spanish.ini", "E1", {"LINEAS", "L1"}},
        {"manager\\matleta.dat", "spanish.ini", "GLOBAL",
         {"OPC_AYUDA", "OPC_ATLETA", "OPC_CARACTER", "OPC_EFECTIVI", "OPC_MMAXIMA", "OPC_MMINIMA", "OPC_CLASIFICADO"}},
        {"manager\\mentrena.dat", "spanish.ini", "GLOBAL",
         {"OPC_AYUDA", "OPC_MANAGER", "OPC_NPLANIFICA", "OPC_SPLANIFICA", "OPC_BPLANIFICA", "OPC_PPLANIFICA",
          "OPC_DPASADOS", "OPC_DQUEDAN", "OPC_VARIAI", "OPC_VARIAF", "OPC_COMPETIR"}},
        {"manager\\mmedico.dat", "spanish.ini", "GLOBAL",
         {"OPC_AYUDA", "OPC_MEDICO", "OPC_NCUIDADOS", "OPC_SCUIDADOS", "OPC_BCUIDADOS", "OPC_NLESION", "OPC_PCUIDADOS",
          "OPC_DPASADOS", "OPC_DQUEDAN"}},
        {"manager\\mmedico.dat", "spanish.ini", "NIVELES", {"L0", "L1", "L2", "L3", "L4"}},
        {"manager\\mmedico.dat", "spanish.ini", "E3", {"LINEAS", "L1", "L2"}},
        {"data.dat", "spanish.ini", "LONGITUD", {"FALTA"}},
        {"data.dat", "spatut.ini", "TIROPLATO", {"NUM", "TITULO", "texto1", "x1", "y1", "t1"}},
        {"longjump.dat", "basicos.ini", "BASE", {"MAX_FUERZA_TIOS", "MAX_FUERZA_TIAS", "CPU_ANGULO", "CPU_MAXDIS"}},
        {"martillo.dat", "basicos.ini", "BASE", {"MAX_FUERZA_TIOS", "MAX_FUERZA_TIAS", "CPU_ANGULO"}},
        {"disco.dat", "basicos.ini", "BASE", {"ANG_INIT", "ANG_VELOCIDAD", "VEL_VELOCIMETRO", "LEN_JUMP"}},
        {"lanzpeso.dat", "basicos.ini", "BASE", {"ANG_INIT", "ANG_VELOCIDAD", "VEL_VELOCIMETRO", "LEN_JUMP"}},
        {"trilong.dat", "basicos.ini", "BASE", {"ANG_INIT", "ANG_VELOCIDAD", "VEL_VELOCIMETRO", "LEN_JUMP"}},
        {"longjump.dat", "basicos.ini", "BASE", {"ANG_INIT", "ANG_VELOCIDAD", "VEL_VELOCIMETRO", "LEN_JUMP"}},
        {"jabalina.dat", "basicos.ini", "BASE",
         {"ANG_INIT", "ANG_VELOCIDAD", "VEL_VELOCIMETRO", "MAX_FUERZA_TIOS", "MAX_FUERZA_TIAS", "CPU_ANGULO",
          "CPU_MAXDIS", "LEN_JUMP", "USE_TECLADO", "REPLAY"}},
        {"martillo.dat", "basicos.ini", "BASE", {"ANG_INIT", "ANG_VELOCIDAD", "VEL_VELOCIMETRO", "CPU_MAXDIS"}},
        {"data.dat", "spanish.ini", "JABALINA", {"TITULO", "FALTA"}},
        {"data.dat", "spanish.ini", "ALTURA", {"TITULO", "FALTA"}},
        {"data.dat", "spanish.ini", "PERTIGA", {"TITULO", "FALTA"}},
        {"data.dat", "spatut.ini", "SALTO2", {"NUM", "TITULO", "texto1"}},
        {"altura.dat", "basicos.ini", "BASE",
         {"ANG_INIT", "ANG_VELOCIDAD", "VEL_VELOCIMETRO", "MAX_FUERZA_TIOS", "MAX_FUERZA_TIAS", "CPU_ANGULO",
          "CPU_MAXDIS", "LEN_JUMP", "USE_TECLADO", "REPLAY"}},
        {"pertiga.dat", "basicos.ini", "BASE",
         {"ANG_INIT", "ANG_VELOCIDAD", "VEL_VELOCIMETRO", "MAX_FUERZA_TIOS", "MAX_FUERZA_TIAS", "CPU_ANGULO",
          "CPU_MAXDIS", "LEN_JUMP", "USE_TECLADO", "REPLAY"}},
        {"data.dat", "spanish.ini", "MARTILLO", {"TITULO", "FALTA"}},
        {"data.dat", "spanish.ini", "LONGJUMP", {"INTENTO"}},
        {"data.dat", "spanish.ini", "TRIPLEJUMP", {"TITULO", "FALTA", "INTENTO"}},
        {"data.dat", "spanish.ini", "DISCO", {"TITULO", "FALTA"}},
        {"data.dat", "spanish.ini", "PESO", {"TITULO", "FALTA"}},
        {"data.dat", "spatut.ini", "LANZAMIENTO", {"NUM", "TITULO"}},
        {"data.dat", "spatut.ini", "SALTO", {"NUM", "TITULO"}},
        {"data.dat", "cub.ini", "LONGITUD", {"INC_TECLA_OK", "INC_PULSA_VERDE", "DEC_PULSA_ROJO", "DEC_TEMPORAL"}},
        {"data.dat", "usa.ini", "TRIPLE", {"INC_TECLA_OK", "INC_PULSA_VERDE", "DEC_PULSA_ROJO", "DEC_TEMPORAL"}},
        {"data.dat", "ale.ini", "PESO", {"INC_TECLA_OK", "INC_PULSA_VERDE", "DEC_PULSA_ROJO", "DEC_TEMPORAL"}},
        {"data.dat", "ken.ini", "DISCO", {"INC_TECLA_OK", "INC_PULSA_VERDE", "DEC_PULSA_ROJO", "DEC_TEMPORAL"}},
        {"data.dat", "esp.ini", "JAVALINA", {"INC_TECLA_OK", "INC_PULSA_VERDE", "DEC_PULSA_ROJO", "DEC_TEMPORAL"}},
        {"data.dat", "jap.ini", "MARTILLO", {"INC_TECLA_OK", "INC_PULSA_VERDE", "DEC_PULSA_ROJO", "DEC_TEMPORAL"}},
    };
    for (const Keys& k : sets) {
        CQ7Pack pack(k.archive);
        CFileIni ini;
        // Each row loads its entry afresh into a new CFileIni, so keys found for one row cannot
        // satisfy the next.
        ini.LoadFromPack(k.entry, &pack);
        for (const char* key : k.keys)
            EXPECT_NE(ini.get_value_char(k.section, key), nullptr) << k.archive << " " << k.entry << " [" << k.section << "] " << key;
    }
    CQ7Pack base("manager\\base.dat");
    CFileIni marks;
    marks.LoadFromPack("marcatio.ini", &base);
    // The comparison allows for float rounding but not for another mark: the high jump entry has
    // to read as 2.0.
    EXPECT_FLOAT_EQ(marks.get_value_float("ALTURA", "DIS"), 2.0f);
}

// Builds the athlete tables from the kit and follows the names in them: each man's record names a
// model archive and a skin picture, and both must exist. The tables and the archive pointer are
// globals, so the test sets them up and takes them down itself.
TEST_F(KitLoad, TheAthleteDatabaseHasTenCountriesWithNamesModelsAndSkins) {
    // The global archive is set before CreateDatFile runs and stays open until the tables have
    // been freed.
    g_pDataDat = new CQ7Pack("data.dat");
    CreateDatFile();
    // 10 countries with 14 athletes each make the 140 that the women's table is checked for below.
    EXPECT_EQ(g_nPaises, 10);
    EXPECT_EQ(g_nJugadoresPais, 14);
    // Index 6 is the seventh country, and its name must match to the letter.
    EXPECT_STREQ(g_aszNombrePais[6], "GRAN BRETAGNA");
    for (int i = 0; i < g_nAtletasH; ++i) {
        const AthleteRecord& a = g_pAtletasH[i];
        EXPECT_GT(std::strlen(a.szNombre), 3u);
        // The model field holds an archive name, so it is opened as an archive and must have
        // entries in it. The skin field is the name of a picture inside SKINS.DAT and is read from
        // there.
        CQ7Pack body(a.szModelo);
        EXPECT_GT(body.GetCount(), 0) << a.szModelo;
        CQ7Pack skins("MODELS\\SKINS.DAT");
        Bitmap b;
        EXPECT_TRUE(skins.ReadBMP(a.szPiel, &b)) << a.szPiel;
        // The three values together must stay below 95: 30, 30 and 34 make 94 and pass, while 30,
        // 30 and 35 fail.
        EXPECT_LT(a.afValores[0] + a.afValores[3] + a.afValores[8], 95.0f);
    }
    EXPECT_EQ(g_nAtletasM, 140);
    PlayersDb_Free();
    delete g_pDataDat;
    // The pointer is cleared after the delete, so a test that runs later in the same process does
    // not find the address of a deleted archive.
    g_pDataDat = nullptr;
    ExpectQuiet("athletes");
}

}  // namespace
