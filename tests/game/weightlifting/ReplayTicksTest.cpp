// Replay files of the four events on the sample data kit: a record lift
// and a leading archery attempt written in a competition and shown again;
// damaged files refused with nothing installed; frames with hostile fields
// shown without harm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "game/events/field/FieldGlobals.h"
#include "game/events/common/EventCommon.h"
#include "game/events/common/SwimWeightsTargetsGlobals.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/AthleteRecord.h"
#include "game/framework/replays/Replay.h"
#include "platform/files.h"
#include "tests/game/targets/EventTicks.h"

namespace swttest {
namespace {

int Key(int i) { return g_aiTeclasOne[i]; }

// The frames start at this offset, after the header and the saved game block, so a file's size is
// this plus frame count times frame size.
constexpr size_t kFileHead = sizeof(ReplayHeader) + static_cast<size_t>(kArcadeStateSize);

// The read's result is not checked here; callers find a failed read through the size or the header
// fields they compare.
std::string Bytes(int number) {
    char name[32];
    Replay_FileName(number, name, sizeof name);
    std::string bytes;
    platform::ReadWholeFile(name, &bytes);
    return bytes;
}

// The folder is made first because a test may put a file before any replay has been written. A
// failed assertion leaves only this function, not the test that called it.
void Put(int number, const std::string& bytes) {
    char name[32];
    Replay_FileName(number, name, sizeof name);
    platform::MakeDirectory("rep");
    ASSERT_TRUE(platform::ReplaceFile(name, bytes.data(), bytes.size()));
}

// The bytes are copied out because a string's buffer need not be aligned for the struct. Input
// shorter than a header gives all zeros, so a frame count of 0 then fails the caller's check.
ReplayHeader HeaderOf(const std::string& bytes) {
    ReplayHeader h{};
    if (bytes.size() >= sizeof h) std::memcpy(&h, bytes.data(), sizeof h);
    return h;
}

class ReplayTicks : public EventTicks {
public:
    void StartCompetition() {
        TickOptions competition;
        competition.competition = 1;
        Prepare(competition);
    }
    // Launches the event showing replay file `number`.
    bool LaunchReplay(int event, int number) {
        // The replay globals are set in the callback handed to Launch, not before it, and the
        // number is captured by value so the callback holds no reference to this call.
        return Launch(event, [number] {
            g_bRepeticion = 1;
            g_iRepeticion = number;
        });
    }
    // A file of the event's own writer with `count` frames of `frame`
    // (repeated), as bytes; the file is removed again.
    std::string Made(int event, const void* frame, int frameSize, int count) {
        std::vector<uint8_t> frames(static_cast<size_t>(frameSize) * static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) std::memcpy(&frames[static_cast<size_t>(i) * frameSize], frame, frameSize);
        char name[32];
        Replay_FileName(0, name, sizeof name);
        // An old file is removed first, so the bytes returned can only come from the save below.
        platform::RemoveFile(name);
        // Replay_Save is given the frame size but no count, so the header with the count has to be
        // set before it.
        Replay_SetHeader(count, 0, event, "made");
        EXPECT_TRUE(Replay_Save(frames.data(), frameSize));
        std::string bytes = Bytes(0);
        platform::RemoveFile(name);
        return bytes;
    }
};

TEST_F(ReplayTicks, RecordLiftWrittenAndShownAgain) {
    StartCompetition();
    ASSERT_TRUE(Launch(27, [] {
        // The rivals' marks are far below the 290 kg to be lifted, so none of them is ahead and
        // the lift is one whose replay is written.
        for (int c = 1; c < 8; ++c)
            for (float& m : MiVPartida.e[c].fIntento) m = 150.0f;
    }));
    RunUntil([] { return g_aiBarWeights[0] == 290; }, [] { return std::vector<int>{Key(0)}; }, 200);
    Tick({Key(3)});
    int n = 0;
    // The two lifting keys alternate tick by tick while Key(4) goes out on every one, so the phase
    // command is already there when a landmark is reached. Running out of the 3000 ticks shows in
    // the next assertion.
    RunUntil([] { return g_Halte.estado != HALTE_ALZADA; },
             [&] { return std::vector<int>{++n % 2 ? Key(2) : Key(3), Key(4)}; }, 3000);
    ASSERT_EQ(g_Halte.estado, HALTE_MOVIOLA);
    const std::string file = Bytes(0);
    const ReplayHeader header = HeaderOf(file);
    const int frames = header.iFrames;
    ASSERT_GT(frames, 100);
    ASSERT_LE(frames, g_Halte.nReplay);
    // The frames are copied because the second half of the test launches the event again and fills
    // the same buffer from the file.
    const std::vector<float> recorded(g_Halte.afReplay, g_Halte.afReplay + frames);
    EXPECT_EQ(file.size(), kFileHead + static_cast<size_t>(frames) * 4);
    EXPECT_EQ(header.iPrueba, 27);
    EXPECT_EQ(std::memcmp(file.data() + kFileHead, recorded.data(), recorded.size() * 4), 0);
    // The text may fill its field without a terminator, so its length is bounded by the field's
    // size.
    const std::string text(header.szTexto, strnlen(header.szTexto, sizeof header.szTexto));
    EXPECT_LE(text.size(), 49u);
    EXPECT_NE(text.find("/290Kg"), std::string::npos) << text;
    for (int i = 1; i < frames; ++i) EXPECT_GE(recorded[i], 0.0f);
    // A value equals its own ceiling only if it is whole, so the last recorded frame has to be a
    // whole one: 320.0 passes, 319.4 does not.
    EXPECT_FLOAT_EQ(recorded.back(), std::ceil(recorded.back()));
    Tick({kEscape});
    // The fixture is taken down and set up by hand so that the replay is shown from a fresh start,
    // with only the file carried over.
    TearDown();
    SetUp();

    StartCompetition();
    ASSERT_TRUE(LaunchReplay(27, 0));
    EXPECT_EQ(g_Halte.estado, HALTE_MOVIOLA);
    ASSERT_EQ(g_Halte.nReplay, frames);
    // The comparison is exact, as the frames go to the file and back as raw floats.
    for (int i = 0; i < frames; ++i) ASSERT_EQ(g_Halte.afReplay[i], recorded[i]) << i;
    for (int i = 0; i < 20; ++i) Tick();
    EXPECT_TRUE(Logged("replay: frame 0 of " + std::to_string(frames)));
    Tick({kEscape});
    EXPECT_FALSE(running);
    EXPECT_TRUE(g_bSalirPrueba);
}

TEST_F(ReplayTicks, LeadingArcheryAttemptWrittenAndShownAgain) {
    StartCompetition();
    ASSERT_TRUE(Launch(28, [] {
        // This leaves no terminator in the name, so the code that builds the replay text has to
        // stop at the field's end by itself.
        for (int c = 1; c < 8; ++c)
            for (float& m : MiVPartida.e[c].fIntento) m = 1.0f;
        // A long country name makes title, country and points pass 52 bytes.
        std::memset(MiVPartida.e[0].szPais, 'W', sizeof MiVPartida.e[0].szPais);
    }));
    int n = 0, wait = 0;
    RunUntil([] { return g_iIntento == 2; },
             [&]() -> std::vector<int> {
                 const int s = g_Arco.estado;
                 // Drawing the bow needs alternating keys, so `n` advances only in these two
                 // states.
                 if (s == ARCO_TENSION0 || s == ARCO_TENSION) return {++n % 2 ? Key(2) : Key(3)};
                 if (s == ARCO_APUNTA) return {Key(4)};
                 // The key is sent on every second tick of this state, so each press is followed
                 // by a release and counts as a new one.
                 if (s == ARCO_FIN && ++wait % 2 == 0) return {Key(2)};
                 return {};
             },
             5000);
    ASSERT_EQ(g_iIntento, 2);
    const std::string file = Bytes(0);
    const ReplayHeader header = HeaderOf(file);
    ASSERT_EQ(header.iPrueba, 28);
    ASSERT_GT(header.iFrames, 0);
    EXPECT_EQ(file.size(), kFileHead + static_cast<size_t>(header.iFrames) * sizeof(FrameArco));
    const std::string text(header.szTexto, strnlen(header.szTexto, sizeof header.szTexto));
    char expected[160];
    // The precision in %.32s stops the read at 32 characters, which the unterminated name needs.
    std::snprintf(expected, sizeof expected, "%s/%.32s/%d Punti", g_szTitulo, MiVPartida.e[0].szPais,
                  static_cast<int>(MiVPartida.e[0].fIntento[0]));
    // The full text is built first and then cut to 49 characters, so the title and country keep
    // their place and the points lose their end.
    EXPECT_EQ(text, std::string(expected).substr(0, 49));
    Tick({kEscape});
    TearDown();
    SetUp();

    StartCompetition();
    ASSERT_TRUE(LaunchReplay(28, 0));
    EXPECT_EQ(g_iCntFrame, header.iFrames);
    EXPECT_FALSE(g_bEnJuego);
    for (int i = 0; i < 10; ++i) Tick();
    Tick({kEscape});
    EXPECT_FALSE(running);
}

TEST_F(ReplayTicks, HeaderTextCutToTheHeader) {
    StartCompetition();
    std::memset(MiVPartida.e[0].szPais, 'W', sizeof MiVPartida.e[0].szPais);
    const float frames[3] = {1, 2, 3};
    ASSERT_TRUE(Swt_WriteReplay(frames, 3, 10, 4, "TIRO CON ARCO", 0, "123 Punti"));
    const ReplayHeader header = HeaderOf(Bytes(0));
    const std::string text(header.szTexto, strnlen(header.szTexto, sizeof header.szTexto));
    // Title, slash, 32 letters and slash take 13 + 1 + 32 + 1 = 47 of the 49 characters, which
    // leaves two for the points: "123 Punti" becomes "12".
    EXPECT_EQ(text, "TIRO CON ARCO/" + std::string(32, 'W') + "/12");
    EXPECT_EQ(header.iFrames, 3);
}

// Damaged files: nothing is installed, the refusal screen shows, and the
// event's frame block keeps what it held.
TEST_F(ReplayTicks, DamagedFilesRefused) {
    StartCompetition();
    const float frame = 120.0f;
    const std::string good = Made(27, &frame, 4, 10);
    ASSERT_EQ(good.size(), kFileHead + 40);
    // Each helper patches one field in a copy of the good file, so everything else in that case
    // stays valid and the refusal can be put down to that field.
    auto withCount = [&](int32_t count) {
        std::string b = good;
        std::memcpy(&b[offsetof(ReplayHeader, iFrames)], &count, 4);
        return b;
    };
    auto withEvent = [&](int32_t event) {
        std::string b = good;
        std::memcpy(&b[offsetof(ReplayHeader, iPrueba)], &event, 4);
        return b;
    };
    // The file holds 10 frames, so counts of 11 and 9 disagree with its size by one frame either
    // way. The next two are a byte short and a byte long, then comes another event's number, and
    // last a file that ends before its first frame.
    const std::string cases[] = {withCount(0), withCount(-3), withCount(5001), withCount(11), withCount(9),
                                 good.substr(0, good.size() - 1), good + "x", withEvent(28), good.substr(0, 40)};
    int i = 0;
    for (const std::string& bytes : cases) {
        if (i > 0) StartCompetition();
        Put(3, bytes);
        // The marker is planted before the launch; finding it afterwards shows that no frame of
        // the refused file reached the buffer.
        g_Halte.afReplay[0] = 12345.0f;
        g_Halte.nReplay = 77;
        // The launch succeeds even for a bad file, because the refusal screen runs in the event's
        // place; the log lines below tell which of the two it was.
        ASSERT_TRUE(LaunchReplay(27, 3));
        EXPECT_TRUE(Logged("#! Inithalterofilia: replay")) << "case " << i;
        EXPECT_TRUE(Logged("screen: Init_PruebaNoDisponible")) << "case " << i;
        EXPECT_EQ(g_Halte.afReplay[0], 12345.0f) << "case " << i;
        Tick();
        Tick({kEscape});
        EXPECT_FALSE(running);
        TearDown();
        SetUp();
        ++i;
    }
}

// Frames whose indices and positions are out of range are shown clamped.
TEST_F(ReplayTicks, HostileFramesShownClamped) {
    // NaN is false in every comparison, so a clamp that only asks whether a value is below or
    // above a limit lets it through. Infinity covers the other case, a value beyond any limit.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    FrameArco arco{};
    arco.iAnim = 9;
    arco.iFrame = -300;
    arco.afPos[0] = nan;
    arco.iEstado = 77;
    arco.iCamara = -5;
    arco.iFlecha = 1000;
    arco.aafFlecha[2][1] = inf;
    arco.iArcoFrame = 32000;
    FramePrecision prec{};
    prec.iAnim = -4;
    prec.iFrame = 32767;
    prec.iHumoFrame = 99;
    prec.afHumo[1] = nan;
    prec.iDisparo = -9;
    FramePlato plato{};
    plato.fFrame = nan;
    plato.fRotacion = inf;
    plato.aPlatos[0].iRotura = 4000;
    plato.aPlatos[1].iRotura = -77;
    plato.aPlatos[1].afPos[2] = nan;
    const float lift = inf;
    struct Case {
        int event;
        const void* frame;
        int size;
    } cases[] = {{27, &lift, 4}, {28, &arco, 96}, {29, &plato, 48}, {30, &prec, 68}};
    for (const Case& c : cases) {
        StartCompetition();
        // The count, event and size of these files are right, so they pass the checks that refuse
        // a file and the bad values get as far as the drawing.
        Put(0, Made(c.event, c.frame, c.size, 5));
        ASSERT_TRUE(LaunchReplay(c.event, 0)) << c.event;
        ASSERT_FALSE(Logged("screen: Init_PruebaNoDisponible")) << c.event;
        input->mouse.buttons = 1;  // presses on the replay bar
        for (int i = 0; i < 15 && running; ++i) Tick();
        input->mouse.buttons = 0;
        if (c.event == 28) {
            // 1000 is brought down to 2, the last of the three arrows.
            EXPECT_EQ(g_Arco.flecha, 2);
        }
        if (c.event == 30) {
            // -9 is brought up to the first index.
            EXPECT_EQ(g_Diana.disparo, 0);
        }
        Tick();
        Tick({kEscape});
        EXPECT_FALSE(running) << c.event;
        TearDown();
        // After the last case this leaves a fixture that is set up, which the framework's own
        // TearDown then takes down.
        SetUp();
    }
}

}  // namespace
}  // namespace swttest
