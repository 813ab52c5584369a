// Sound shaders and emitters (the sound system stays off) and ambient light
// sets: their files, clamps and choices.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "quillon/scene/Ambient.h"
#include "quillon/scene/SoundShaders.h"
#include "tests/quillon/BenchTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/ZipWriter.h"

namespace {

// Sound shader tests write small text files, read them back through one fixture shader or the
// global managers, and compare the fields, shared references and archive choice. Ambient tests
// build set files from a key template, load them into the global list, then apply a set at a time
// and look at which key became the target. Both halves work on global state, so each fixture frees
// it in TearDown. The two managers must be emptied emitters first, because emitters hold counted
// references to shaders.
class SoundShaderTest : public BenchBuildTest {
protected:
    void TearDown() override {
        g_SoundEmitters.FreeAll();
        g_SoundShaders.FreeAll();
        BenchBuildTest::TearDown();
    }
    // Returns a reference to the fixture's one shader, so a later call overwrites what an earlier
    // result shows. The load result goes to `read`, and `end` set to false leaves out the closing
    // *END.
    const CQ7SoundShader& Read(const std::string& body, bool end = true) {
        testsupport::WriteFile("s.sndshd", body + (end ? "*END\r\n" : ""));
        // Starts from defaults again, so a key that the new text leaves out cannot keep its value
        // from the call before.
        shader = CQ7SoundShader();
        read = shader.Read(nullptr, "s.sndshd");
        return shader;
    }
    CQ7SoundShader shader;
    bool read = false;
    testsupport::ScopedTempDir dir;
};

TEST_F(SoundShaderTest, KeysAndTheirClamps) {
    // Key names are matched without regard to case, and the unknown key does not fail the load.
    // MaxDist AUTO gives 40, four times the minimum distance after its own clamp from 5 to 10.
    const CQ7SoundShader& s = Read("Desc \"a hum\"\r\nFILE \"hum.wav\"\r\ngain 0\r\nZoomFX -1\r\nDirectional 0\r\n"
                                   "MinDist 5\r\nMaxDist AUTO\r\nDopplerFactor 12\r\nOcclusion YES\r\nLoop 3\r\n"
                                   "VolumeOnKey\r\nPreload\r\nUnknown 4\r\n");
    EXPECT_TRUE(read);
    ASSERT_EQ(s.files.size(), 1u);
    EXPECT_EQ(s.files[0], "Sound\\hum.wav");
    EXPECT_FLOAT_EQ(s.gain, 0.1f);
    EXPECT_FLOAT_EQ(s.zoomFX, 0.1f);
    EXPECT_FLOAT_EQ(s.directional, 10.0f);
    EXPECT_FLOAT_EQ(s.minDist, 10.0f);
    EXPECT_FLOAT_EQ(s.maxDist, 40.0f);
    EXPECT_FLOAT_EQ(s.dopplerFactor, 10.0f);
    EXPECT_EQ(s.occlusion, 1);
    EXPECT_EQ(s.loop, 3);
    EXPECT_EQ(s.startMode, 3u);
    EXPECT_EQ(s.LoadFlags(), 32u);
    ASSERT_EQ(s.sounds.size(), 1u);
    EXPECT_EQ(s.sounds[0], nullptr);  // the sound system is not started
    // The limits are not plain clamps. Gain 0 above became 0.1, yet 0.05 stays as it is; ZoomFX -1
    // became 0.1, yet 0 stays. A minimum of 500 above a maximum of 200 gives up both numbers, for
    // 10 and 100.
    struct Case {
        const char* body;
        float CQ7SoundShader::*field;
        float expected;
    } cases[] = {
        {"Gain 0.05\r\n", &CQ7SoundShader::gain, 0.05f},   {"Gain 4\r\n", &CQ7SoundShader::gain, 1.0f},
        {"ZoomFX 0\r\n", &CQ7SoundShader::zoomFX, 0.0f},   {"Directional 720\r\n", &CQ7SoundShader::directional, 360.0f},
        {"MinDist 500\r\nMaxDist 200\r\n", &CQ7SoundShader::minDist, 10.0f},
        {"MinDist 500\r\nMaxDist 200\r\n", &CQ7SoundShader::maxDist, 100.0f},
        {"MinDist 2000\r\n", &CQ7SoundShader::minDist, 1000.0f},
        {"DopplerFactor -2\r\n", &CQ7SoundShader::dopplerFactor, 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Read(c.body).*c.field, c.expected) << c.body;
    EXPECT_EQ(Read("Sound2D\r\n").LoadFlags(), 17u);
    EXPECT_EQ(Read("").LoadFlags(), 33u);
}

TEST_F(SoundShaderTest, AFileWithoutItsEndOrPastThirtyTwoFiles) {
    std::string many;
    // Forty names are offered, and those past the limit are dropped without failing the rest; the
    // sound slots match the files kept.
    for (int i = 0; i < 40; ++i) many += "File \"f" + std::to_string(i) + ".wav\"\r\n";
    EXPECT_EQ(Read(many).files.size(), static_cast<size_t>(Q7_SOUND_SHADER_FILES));
    EXPECT_EQ(shader.sounds.size(), static_cast<size_t>(Q7_SOUND_SHADER_FILES));
    const CQ7SoundShader& open = Read("Gain 0.5\r\nFile \"a.wav\"\r\n", false);
    // Without *END the read reports failure, but the gain parsed before the end of the text stays
    // in the shader, and no sound slots are made.
    EXPECT_FALSE(read);
    EXPECT_FLOAT_EQ(open.gain, 0.5f);
    EXPECT_TRUE(open.sounds.empty());
}

TEST_F(SoundShaderTest, EmittersShareShadersByNameAndChangeState) {
    testsupport::WriteFile("HUM.sndshd", std::string("Loop 1\r\n*END\r\n"));
    CQ7SoundEmitter* a = g_SoundEmitters.Create("HUM.sndshd");
    // Differs from the first name only in case, so it must find the same shader and raise its
    // count to 2.
    CQ7SoundEmitter* b = g_SoundEmitters.Create("hum.SNDSHD");
    // A missing file still gives an emitter, whose shader holds the defaults, such as a minimum
    // distance of 100.
    CQ7SoundEmitter* c = g_SoundEmitters.Create("missing.sndshd");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(a->shader, b->shader);
    EXPECT_EQ(a->shader->refCount, 2u);
    EXPECT_EQ(a->shader->loop, 1);
    EXPECT_EQ(c->shader->minDist, 100.0f);
    EXPECT_EQ(g_SoundShaders.Count(), 2);
    EXPECT_EQ(a->state, 0u);
    a->SetState(1);
    EXPECT_EQ(a->state, 1u);
    g_SoundEmitters.Update();
    g_SoundEmitters.Release(a);
    EXPECT_EQ(b->shader->refCount, 1u);
    // Drops the last reference to the hum shader, which leaves the manager; the shader and emitter
    // of the missing file remain.
    g_SoundEmitters.Release(b);
    EXPECT_EQ(g_SoundShaders.Count(), 1);
    EXPECT_EQ(g_SoundEmitters.Count(), 1);
}

// Shaders are read under the engine's first archive name, not the one the
// program set for the rest of its data (a loose file wins over both).
TEST_F(SoundShaderTest, ShadersComeFromTheEnginesFirstArchive) {
    fixtures::ZipWriter first, program;
    first.AddText("sndshd\\A.sndshd", "Gain 0.5\r\n*END\r\n");
    program.AddText("sndshd\\B.sndshd", "Gain 0.5\r\n*END\r\n");
    std::filesystem::create_directories(dir.Path() + "/DATA");
    ASSERT_TRUE(first.Save(dir.Path() + "/DATA/ZRT1DAT1.ZRD"));
    ASSERT_TRUE(program.Save(dir.Path() + "/VLMTDATA.ZRD"));
    // The archive name is global, so it is put back right after the two lookups. The assertions
    // that can leave the test early come before the change.
    const char* const saved = g_pszResArchive;
    g_pszResArchive = "VLMTDATA.ZRD";
    const CQ7SoundShader* a = g_SoundShaders.Get("sndshd\\A.sndshd");
    const CQ7SoundShader* b = g_SoundShaders.Get("sndshd\\B.sndshd");
    g_pszResArchive = saved;
    EXPECT_FLOAT_EQ(a->gain, 0.5f);
    EXPECT_FLOAT_EQ(b->gain, 1.0f);  // only in the program's archive: defaults
}

class AmbientTest : public ::testing::Test {
protected:
    void TearDown() override { Q7Ambient_FreeAll(); }
    // Builds the lines of one key in the order the loader expects. The last line, `timing`, holds
    // the duration and then the value read as `further`.
    static std::string Key(const char* name, const char* direction, const char* timing) {
        return std::string(name) + "\r\n1,0,0\r\n0,1,0\r\n0,0,1\r\n0.5,0.5,0.5\r\n" + direction +
               "\r\n1,1,1\r\n1,2,3\r\n4,5\r\n" + timing + "\r\n";
    }
    testsupport::ScopedTempDir dir;
};

TEST_F(AmbientTest, SetsKeysAndTheKeyOfATime) {
    testsupport::WriteFile("amb.info", "default\r\n" + Key("noon", "0,0,2", "5,1") + Key("dusk", "0,0,0", "30,2") +
                                           "END\r\nforever\r\n" + Key("still", "0,3,4", "-1,0") + "END\r\n*END\r\n");
    ASSERT_TRUE(Q7Ambient_Load("amb.info"));
    EXPECT_EQ(Q7Ambient_Count(), 2);
    CQ7AmbientSet* set = Q7Ambient_Find("DEFAULT");
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->keys.size(), 2u);
    const CQ7AmbientKey& noon = *set->keys[0];
    // The file says 5, which is raised to 20; the second key therefore starts at 20 and the total
    // is 20 + 30 = 50. A duration of -1 is kept as it is.
    EXPECT_FLOAT_EQ(noon.duration, 20.0f);
    EXPECT_FLOAT_EQ(noon.direction[2], 1.0f);
    EXPECT_FLOAT_EQ(noon.colour4[3], 1.0f);
    EXPECT_FLOAT_EQ(noon.three[2], 3.0f);
    EXPECT_FLOAT_EQ(noon.two[1], 5.0f);
    EXPECT_FLOAT_EQ(noon.further, 1.0f);
    // A zero direction stays zero instead of being divided by its length.
    EXPECT_FLOAT_EQ(set->keys[1]->direction[2], 0.0f);
    EXPECT_FLOAT_EQ(set->keys[1]->startTime, 20.0f);
    EXPECT_FLOAT_EQ(set->total, 50.0f);
    EXPECT_FLOAT_EQ(Q7Ambient_Find("forever")->keys[0]->duration, -1.0f);
    // An unknown name falls back to the default set.
    EXPECT_EQ(Q7Ambient_Find("unknown"), set);

    struct Case {
        float time;
        const char* key;
    } cases[] = {{60, "noon"}, {45, "dusk"}, {0, "noon"}, {1.0e9f, "noon"}, {1.0e9f + 4096.0f, "dusk"}};
    // Times wrap by the total of 50: 60 becomes 10, inside noon, while 1e9 is a whole number of
    // rounds. Adding 4096 leaves 46, which is past 20 and so in dusk.
    for (const Case& c : cases) {
        Q7Ambient_Apply(set, c.time, true);
        ASSERT_NE(set->current, nullptr);
        EXPECT_EQ(set->current->name, c.key) << c.time;
        EXPECT_EQ(g_AmbientState.target.name, c.key);
    }
    // Time 0 without `immediate`: the blend starts from the previous target.
    Q7Ambient_Apply(set, 45, true);
    Q7Ambient_Apply(set, 0, false);
    EXPECT_EQ(g_AmbientState.start.name, "dusk");
    EXPECT_EQ(g_AmbientState.target.name, "noon");
    Q7Ambient_ApplyByName("forever", 99, true);
    EXPECT_EQ(g_AmbientState.target.name, "still");
}

// A later key that holds for ever ends every walk past the keys before it:
// the time is never taken round by the total.
TEST_F(AmbientTest, AKeyThatHoldsForEverEndsTheWalk) {
    testsupport::WriteFile("amb.info", "day\r\n" + Key("morning", "0,1,0", "20,0") + Key("night", "0,1,0", "-1,0") +
                                           "END\r\n*END\r\n");
    ASSERT_TRUE(Q7Ambient_Load("amb.info"));
    CQ7AmbientSet* set = Q7Ambient_Find("day");
    ASSERT_NE(set, nullptr);
    // Morning covers the times before 20, so 10 falls in it, while 50 and 1000 stay in night.
    for (float time : {10.0f, 50.0f, 1000.0f}) {
        Q7Ambient_Apply(set, time, true);
        EXPECT_EQ(g_AmbientState.target.name, time < 20.0f ? "morning" : "night") << time;
        EXPECT_FLOAT_EQ(g_AmbientState.time, time);
    }
}

TEST_F(AmbientTest, EmptyCutAndMissingFiles) {
    // The text stops inside key "two", which is dropped, while "one" and its set are kept. The set
    // with no keys still counts.
    testsupport::WriteFile("cut.info", "empty\r\nEND\r\nhalf\r\n" + Key("one", "0,1,0", "25,0") + "two\r\n1,1,1\r\n");
    ASSERT_TRUE(Q7Ambient_Load("cut.info"));
    EXPECT_EQ(Q7Ambient_Count(), 2);
    EXPECT_EQ(Q7Ambient_Find("half")->keys.size(), 1u);
    // Clears what earlier tests may have applied, so the null check below shows that applying an
    // empty set selects nothing.
    g_AmbientState = CQ7AmbientState();
    Q7Ambient_ApplyByName("empty", 3, true);
    EXPECT_EQ(g_AmbientState.set, nullptr);
    // A failed load also discards the sets loaded before, so the last call has to cope with an
    // empty list.
    EXPECT_FALSE(Q7Ambient_Load("nothing.info"));
    EXPECT_EQ(Q7Ambient_Count(), 0);
    Q7Ambient_ApplyByName("empty", 3, true);
}

}  // namespace
