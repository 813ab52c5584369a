// Material scripts: headers, levels by detail, pass and stage keywords,
// waves, limits and damaged scripts, and the pass factory's choices.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "tests/quillon/BenchTestSupport.h"
#include "quillon/render/LightPasses.h"
#include "quillon/render/ShaderManager.h"
#include "quillon/render/ShaderParser.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/ZipWriter.h"

namespace {

// Feeds small material scripts to the shader parser through real files and checks the shader,
// level, pass and stage records that come out. ParsePass wraps pass lines in a shader called P and
// hands them to Parse, which joins them for ParseText; Find and FirstPass then read the results
// back by name. Parsed shaders stay in a global registry, so a test that uses a name again calls
// Q7Shader_FreeAll first and looks its pointers up afresh. The GPU path, the alternative lighting
// switch and the detail level are globals too, and have to be set before the script is parsed.
class ShaderParserTest : public BenchBuildTest {
protected:
    // Path 2 with alternative lighting off is the common starting point; the factory test changes
    // both for each of its cases. The registry is emptied so that names from an earlier test
    // cannot be found here.
    void SetUp() override {
        BenchBuildTest::SetUp();
        g_iGpuPath = 2;
        g_Config.AltLighting = 0;
        Q7Shader_FreeAll();
    }
    // Undoes SetUp in reverse order: the shaders go before the base fixture takes down what it set
    // up.
    void TearDown() override {
        Q7Shader_FreeAll();
        BenchBuildTest::TearDown();
    }
    // Parses `lines` joined by CR LF (each line ended by one).
    void Parse(const std::vector<std::string>& lines) {
        std::string text;
        // The last line gets its CR LF as well, because the parser ignores a final line that no
        // line end closes. An entry may itself hold several lines joined by CR LF, as the factory
        // cases do.
        for (const std::string& l : lines) text += l + "\r\n";
        ParseText(text);
    }
    void ParseText(const std::string& text) {
        // A failed ASSERT leaves only this helper, not the calling test, so tests still have to
        // check what Find and FirstPass return.
        ASSERT_TRUE(testsupport::WriteFile("script.shd", text));
        ASSERT_TRUE(Q7Shader_ParseFile("script.shd"));
    }
    static CQ7Shader* Find(const char* name) { return Q7Shader_Find(name, false); }
    // Gives null for an unknown name, for a shader without a chosen level and for a level without
    // passes, so one ASSERT_NE in a test covers all three.
    static CQ7ShaderPass* FirstPass(const char* name) {
        CQ7Shader* s = Find(name);
        return s && s->chosen && s->chosen->passCount > 0 ? s->chosen->passes[0] : nullptr;
    }
    // A shader with one LOWDETAIL pass made of `body` lines.
    void ParsePass(const std::vector<std::string>& body) {
        std::vector<std::string> lines = {"P", "{", "LOWDETAIL", "{", "PASS", "{"};
        lines.insert(lines.end(), body.begin(), body.end());
        // The three braces close the pass, the level and the shader, in that order. The body must
        // balance its own braces, as a TXTR block does.
        lines.insert(lines.end(), {"}", "}", "}"});
        Parse(lines);
    }
    testsupport::ScopedTempDir dir;
};

// A STDMAT header needs no braces: the one line gives a shader with a single pass in level 0.
// Names are stored in upper case and looked up without regard to case, so "floor" finds "FLOOR".
TEST_F(ShaderParserTest, AHeaderWithStdMatIsAWholeShaderInUpperCase) {
    // The quotes keep "Tex\wall a" together as one token although it holds a space.
    Parse({"Floor STDMAT SHINYMETAL floor", "Wall STDMAT DECAL \"Tex\\wall a\""});
    CQ7Shader* floor = Find("floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->name, "FLOOR");
    ASSERT_EQ(floor->chosen, floor->levels[0]);
    ASSERT_EQ(floor->chosen->passCount, 1);
    const CQ7ShaderPass* p = floor->chosen->passes[0];
    EXPECT_EQ(p->state.material.specular[0], 1.0f);
    EXPECT_EQ(p->state.material.shininess, 26.0f);
    EXPECT_EQ(p->stages[0].name, "FLOOR");
    const CQ7ShaderPass* wall = FirstPass("WALL");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->stages[0].name, "TEX\\WALL A");
    // DECAL brings its own state: no lighting, no depth writes, and blending by one minus the
    // source alpha.
    EXPECT_FALSE(wall->state.lighting);
    EXPECT_FALSE(wall->state.depthWrite);
    EXPECT_EQ(wall->state.blendDestination, GL_ONE_MINUS_SRC_ALPHA);
}

// LOWDETAIL, MEDIUMDETAIL and HIGHDETAIL fill levels 0, 1 and 2. Levels above g_iShaderDetail are
// dropped, and the highest one left becomes `chosen`.
TEST_F(ShaderParserTest, LevelsAboveTheDetailGoAndTheHighestLeftIsDrawn) {
    const std::vector<std::string> lowHigh = {"A", "{", "LOWDETAIL", "{", "PASS", "{", "}", "}", "HIGHDETAIL",
                                              "{",  "PASS", "{", "}", "PASS", "{", "}", "}", "}"};
    g_iShaderDetail = 1;
    Parse(lowHigh);
    CQ7Shader* a = Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->levels[2], nullptr);
    EXPECT_EQ(a->chosen, a->levels[0]);
    Q7Shader_FreeAll();
    g_iShaderDetail = 3;
    Parse(lowHigh);
    // The low level has one pass and the high level two, so the count of 2 shows that the high
    // level was chosen.
    EXPECT_EQ(Find("A")->chosen->passCount, 2);
    Q7Shader_FreeAll();
    Parse({"M", "{", "MEDIUMDETAIL", "{", "PASS", "{", "}", "}", "}"});
    EXPECT_EQ(Find("M")->chosen, Find("M")->levels[1]);
    Q7Shader_FreeAll();
    // At detail 0 the only level is dropped. The shader is still registered under its name, but
    // `chosen` is null and it is not drawable, so code that draws must allow for that.
    g_iShaderDetail = 0;
    Parse({"H", "{", "HIGHDETAIL", "{", "PASS", "{", "}", "}", "}"});
    EXPECT_EQ(Find("H")->chosen, nullptr);
    EXPECT_FALSE(Find("H")->Drawable());
}

TEST_F(ShaderParserTest, PassKeywordsSetTheStateBlock) {
    // TEXTURES and UNKNOWNWORD change nothing that is checked here and do not make the parse fail;
    // the lines before them keep their effect.
    ParsePass({"CULLFACE NO", "LIGHTING NO", "MATERIAL WATER", "LOCALVIEWER YES", "BLENDFUNC ONE SRC_ALPHA",
               "ALPHATEST GE 0.3", "ZWRITE NO", "SORT LAST", "TEXTURES whatever", "UNKNOWNWORD 1 2"});
    const CQ7ShaderPass* p = FirstPass("P");
    ASSERT_NE(p, nullptr);
    const CQ7PassState& s = p->state;
    EXPECT_FALSE(s.culling);
    EXPECT_FALSE(s.lighting);
    EXPECT_FLOAT_EQ(s.material.ambient[2], 0.8f);
    EXPECT_TRUE(s.localViewer);
    // No keyword switches blending on by itself; BLENDFUNC does it along with setting the two
    // factors.
    EXPECT_TRUE(s.blending);
    EXPECT_EQ(s.blendSource, GL_ONE);
    EXPECT_EQ(s.blendDestination, GL_SRC_ALPHA);
    EXPECT_TRUE(s.alphaTest);
    EXPECT_EQ(s.alphaFunction, GL_GEQUAL);
    EXPECT_FLOAT_EQ(s.alphaReference, 0.3f);
    EXPECT_FALSE(s.depthWrite);
    EXPECT_EQ(p->sortClass, 4);
    Q7Shader_FreeAll();
    // ALPHATEST NO only switches the test off: the function and the 0.7 of the line before remain,
    // and the 0.9 is not stored. An unknown blend factor becomes GL_ZERO while the second factor
    // is still read, and an unknown SORT word leaves class 2.
    ParsePass({"ALPHATEST L 0.7", "ALPHATEST NO 0.9", "BLENDFUNC SOMETHING ONE_MINUS_DST_ALPHA", "SORT MAYBE"});
    const CQ7PassState& t = FirstPass("P")->state;
    EXPECT_FALSE(t.alphaTest);
    EXPECT_EQ(t.alphaFunction, GL_LESS);
    EXPECT_FLOAT_EQ(t.alphaReference, 0.7f);
    EXPECT_EQ(t.blendSource, GL_ZERO);
    EXPECT_EQ(t.blendDestination, GL_ONE_MINUS_DST_ALPHA);
    EXPECT_EQ(FirstPass("P")->sortClass, 2);
}

TEST_F(ShaderParserTest, WavesAndTheConstantColour) {
    struct Case {
        const char* text;
        uint32_t type;
        float minimum, maximum, phase, frequency;
    } cases[] = {
        {"K 0.25", 1, 0.25f, 0, 0, 0},          {"K -0.5", 1, -0.5f, 0, 0, 0},
        {"-0.5", 0, 0, 0, 0, 0},                {"0.75", 1, 0.75f, 0, 0, 0},
        {"SIN 1 2 3 4", 2, 1, 2, 3, 4},         {"CUADRO 0 1 0.5 2", 6, 0, 1, 0.5f, 2},
        {"SIERRA 0 1 X 2", 4, 0, 1, 0, 2},      {"WOBBLE 1 2", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The nines show that the parser writes every field, even for text it does not recognise.
        CQ7Wave w{9, 9, 9, 9, 9};
        int at = 0;
        Q7Shader_ParseWave(&w, c.text, &at);
        EXPECT_EQ(w.type, c.type) << c.text;
        EXPECT_FLOAT_EQ(w.minimum, c.minimum) << c.text;
        EXPECT_FLOAT_EQ(w.maximum, c.maximum) << c.text;
        EXPECT_FLOAT_EQ(w.phase, c.phase) << c.text;
        EXPECT_FLOAT_EQ(w.frequency, c.frequency) << c.text;
    }
    // KCOLOR0 takes four waves, for red, green, blue and alpha. When all four are constant they
    // are packed into `color` during the parse.
    ParsePass({"KCOLOR0 K 1 K 0.5 K 0 K 1"});
    EXPECT_EQ(FirstPass("P")->state.color, Q7GL_PackColor(1.0f, 0.5f, 0.0f, 1.0f));
    Q7Shader_FreeAll();
    ParsePass({"KCOLOR0 SIN 0 1 0 2 K 1 K 1 K 1"});
    const CQ7PassState& s = FirstPass("P")->state;
    // One moving wave is enough to leave the packed colour at 0. All four waves are then kept, the
    // constant ones too, which is why the alpha wave has type 1.
    EXPECT_EQ(s.color, 0u);
    EXPECT_EQ(s.colorWaves[0].type, 2u);
    EXPECT_EQ(s.colorWaves[0].frequency, 2.0f);
    EXPECT_EQ(s.colorWaves[3].type, 1u);
}

TEST_F(ShaderParserTest, StagesModifiersAndTheShaderWideKeywords) {
    // The script mixes three scopes: vertex modifiers belong to the pass, billboard and flare
    // settings to the whole shader, and the lines inside a TXTR block to the stage with that
    // number. Stages 0 and 2 are not named in it.
    ParsePass({"TEXCOORDSHADER TCROTATE K 1", "VERTEXSHADER VEXPAND K 1 SIN 1 2 0 3 K 2", "VSHAPE_ELECTR 4.5",
               "VXPRG whatever", "VERTEXSHADER VROTATE 0 1 0 K 0.5", "BILLBOARDY 7.5", "OCCLFLARE 1 0.5 -3",
               "TXTR1", "{", "NAME \"Ring\"", "ANIMATION 4 2", "WRAPMODE CLAMP", "NORMALMAP",
               "TEXCOORDSHADER TCSHIFT K 0.5 SIN 0 1 0 1", "TEXCOORDSHADER TCGENERATE REFLECTION",
               "TEXCOORDSHADER TCEXPAND K 2 K 3", "TEXCOORDSHADER TCROTATE K 1", "TEXCOORDSHADER TCROTATE K 2",
               "}", "TXTR3", "{", "NAME plain", "HEIGHTMAP", "CUBEMAP", "ANIMATION 0 -1", "}"});
    CQ7Shader* shader = Find("P");
    const CQ7ShaderPass* p = FirstPass("P");
    ASSERT_NE(p, nullptr);
    // The pass-level TEXCOORDSHADER is outside a stage: ignored. The fifth
    // vertex modifier is dropped.
    EXPECT_TRUE(p->stages[0].modifiers.empty());
    // The list keeps script order, as the kinds 7, 10, 11 and 6 show. The order of the lines in a
    // script therefore matters.
    ASSERT_EQ(p->vertexModifiers.size(), 4u);
    EXPECT_EQ(p->vertexModifiers[0].kind, 7);
    // VEXPAND reads three waves from its line, K 1, SIN 1 2 0 3 and K 2, so the sine lands in
    // waves[1].
    EXPECT_EQ(p->vertexModifiers[0].waves[1].type, 2u);
    EXPECT_EQ(p->vertexModifiers[1].kind, 10);
    // VSHAPE_ELECTR has a plain number instead of a wave; it is stored as the maximum of the first
    // wave.
    EXPECT_EQ(p->vertexModifiers[1].waves[0].maximum, 4.5f);
    EXPECT_EQ(p->vertexModifiers[2].kind, 11);
    EXPECT_EQ(p->vertexModifiers[3].kind, 6);
    EXPECT_EQ(p->vertexModifiers[3].axis[1], 1.0f);
    EXPECT_EQ(shader->billboard, 2);
    EXPECT_EQ(shader->billboardSize, 7.5f);
    EXPECT_EQ(shader->flareKind, 1);
    EXPECT_EQ(shader->flareNumber, 0.5f);
    // The negative -3 of OCCLFLARE ends up as 0.
    EXPECT_EQ(shader->flareInt, 0);
    const CQ7TextureStage& ring = p->stages[1];
    EXPECT_EQ(ring.name, "RING");
    EXPECT_EQ(ring.frameCount, 4);
    EXPECT_EQ(ring.frameRate, 2.0f);
    EXPECT_EQ(ring.mapKind, 2);
    EXPECT_EQ(ring.wrap, GL_CLAMP);  // no context: no edge-clamp extension
    // The stage lists five coordinate modifiers and keeps the first four. The second TCROTATE is
    // the one that is dropped.
    ASSERT_EQ(ring.modifiers.size(), 4u);
    const int kinds[4] = {2, 4, 3, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ring.modifiers[static_cast<size_t>(i)].kind, kinds[i]);
    const CQ7TextureStage& plain = p->stages[3];
    EXPECT_EQ(plain.mapKind, 1);
    EXPECT_EQ(plain.cubeMap, 1);
    // ANIMATION 0 -1 still leaves one frame, and FrameAt gives frame 0 for it at any time tried,
    // so the frame index stays within the list.
    EXPECT_EQ(plain.frameCount, 1);
    EXPECT_EQ(plain.FrameAt(12.3f), 0);
    EXPECT_EQ(plain.TextureKind(), GL_TEXTURE_CUBE_MAP_ARB);
}

// The frame is the whole part of time times rate, modulo the frame count. At a rate of 2 each
// frame lasts 0.5 seconds: 1.75 * 2 = 3.5 gives frame 3, and 2.0 * 2 = 4 wraps to frame 0.
TEST_F(ShaderParserTest, AnimatedStagesShowTheirFramesInTurn) {
    CQ7TextureStage s;
    s.frameCount = 4;
    s.frameRate = 2.0f;
    // FrameAt only works out an index, so null textures will do.
    s.frames.assign(4, nullptr);
    const int expected[] = {0, 0, 1, 1, 2, 2, 3, 3, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(s.FrameAt(0.25f * static_cast<float>(i)), expected[i]) << i;
    // A negative rate does not run backwards; it holds frame 0.
    s.frameRate = -2.0f;
    EXPECT_EQ(s.FrameAt(1.3f), 0);
    s.frames.clear();
}

// Texture-coordinate modifiers move the coordinates in list order: a shift,
// a turn by the wave's whole turns about the centre (0.5, 0.5), a scale by
// the waves' inverses about the centre (at least 0.005 each).
TEST_F(ShaderParserTest, TextureMatricesTurnAndScaleAboutTheCentre) {
    // The same form that the parser gives to a K wave: type 1 with the value in `minimum`. It does
    // not change with time, so building at time 0 is enough.
    const auto constant = [](float v) { return CQ7Wave{1, v, 0.0f, 0.0f, 0.0f}; };
    const auto modifier = [&](int kind, float a, float b) {
        CQ7ShaderModifier m;
        m.kind = kind;
        m.waves[0] = constant(a);
        m.waves[1] = constant(b);
        return m;
    };
    // The half turn takes (1, 0.5) to (0, 0.5). Shifting first gives 1.25, which the turn takes to
    // -0.25; turning first gives 0, which the shift takes to 0.25. Scaling by waves 2 and 4 leaves
    // half and a quarter of the distance to the centre, so (1, 1) becomes (0.75, 0.625). In the
    // last case the 0 is raised to 0.005: 0.01 / 0.005 + 0.5 = 2.5.
    const struct {
        std::vector<CQ7ShaderModifier> modifiers;
        Vec3 point, expected;
    } cases[] = {
        {{modifier(1, 0.5f, 0)}, Vec3(1, 0.5f, 0), Vec3(0, 0.5f, 0)},
        {{modifier(2, 0.25f, 0), modifier(1, 0.5f, 0)}, Vec3(1, 0.5f, 0), Vec3(-0.25f, 0.5f, 0)},
        {{modifier(1, 0.5f, 0), modifier(2, 0.25f, 0)}, Vec3(1, 0.5f, 0), Vec3(0.25f, 0.5f, 0)},
        {{modifier(3, 2, 4)}, Vec3(1, 1, 0), Vec3(0.75f, 0.625f, 0)},
        {{modifier(3, 0, 1)}, Vec3(0.51f, 0.5f, 0), Vec3(2.5f, 0.5f, 0)},
    };
    for (const auto& c : cases) {
        CQ7TextureStage stage;
        stage.modifiers = c.modifiers;
        CQ7Matrix m;
        ASSERT_TRUE(stage.BuildTexMatrix(0.0f, &m));
        Vec3 out;
        m.TransformPoint(c.point, &out);
        EXPECT_NEAR(out.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(out.y, c.expected.y, 1e-4f);
    }
    CQ7TextureStage reflecting;
    reflecting.modifiers = {modifier(4, 1, 1)};
    CQ7Matrix m;
    // A stage with generated reflection coordinates (kind 4) has no matrix of its own. False tells
    // the caller not to use `m`.
    EXPECT_FALSE(reflecting.BuildTexMatrix(0.0f, &m));
}

TEST_F(ShaderParserTest, BracesAndTheEndOfTheFile) {
    // A stray closing brace at depth 0 is ignored; a header without its
    // block ends the file, keeping what was read.
    Parse({"}", "A", "{", "LOWDETAIL STDMAT MATTE a", "}", "B", "LOWDETAIL", "C", "{", "}"});
    // Inside a shader block, STDMAT after the level word makes that level in one line, without a
    // block of its own.
    EXPECT_NE(Find("A"), nullptr);
    EXPECT_NE(Find("A")->chosen, nullptr);
    // B is registered as soon as its header is read. Since no brace follows it, reading stops
    // there and C is never seen, yet the parse still reports success.
    EXPECT_NE(Find("B"), nullptr);
    EXPECT_EQ(Find("C"), nullptr);
    Q7Shader_FreeAll();
    // The last line counts only when a line end closes it.
    ParseText("D\r\n{\r\nLOWDETAIL STDMAT MATTE d\r\n}\r\n");
    EXPECT_NE(Find("D")->chosen, nullptr);
    Q7Shader_FreeAll();
    ParseText("E\r\n{\r\nLOWDETAIL STDMAT MATTE e\r\n}");
    ASSERT_NE(Find("E"), nullptr);
    // The closing brace of E has no line end and is not counted, so the shader block never closes.
    // The chosen level is set at that brace and therefore stays null.
    EXPECT_EQ(Find("E")->chosen, nullptr);
    Q7Shader_FreeAll();
    // The script exists only as a member of the archive, so a successful parse shows that the
    // resource archive is searched too.
    fixtures::ZipWriter zip;
    zip.AddText("shaders\\member.shd", "F\r\n{\r\nLOWDETAIL STDMAT MATTE f\r\n}\r\n");
    ASSERT_TRUE(zip.Save(dir.Path() + "/VLMTDATA.ZRD"));
    // The name is changed to the exact case of the saved file, because a file system may tell
    // upper from lower case. It is put back before the next ASSERT, which could leave the test
    // early and pass the changed name on to later tests.
    g_pszResArchive = "VLMTDATA.ZRD";
    EXPECT_TRUE(Q7Shader_ParseFile("shaders\\member.shd"));
    g_pszResArchive = "vlmtdata.zrd";
    ASSERT_NE(Find("F"), nullptr);
    EXPECT_NE(Find("F")->chosen, nullptr);
    EXPECT_FALSE(Q7Shader_ParseFile("missing.shd"));
}

TEST_F(ShaderParserTest, LimitsAndMisplacedKeywordsAreIgnored) {
    // The first PASS stands outside a level and is skipped with its whole block. Of the seven
    // passes after it the level keeps six.
    std::vector<std::string> lines = {"S", "{", "PASS", "{", "LIGHTING NO", "}", "LOWDETAIL", "{"};
    for (int i = 0; i < 7; ++i) lines.insert(lines.end(), {"PASS", "{", "SORT YES", "}"});
    // CULLFACE and NAME come after the last pass has closed, so they must not touch any pass. The
    // second MEDIUMDETAIL block replaces the first rather than adding to it: the level ends with 2
    // passes, not 1 or 3.
    lines.insert(lines.end(), {"CULLFACE NO", "NAME after", "}", "MEDIUMDETAIL", "{", "PASS", "{", "}", "}",
                               "MEDIUMDETAIL", "{", "PASS", "{", "}", "PASS", "{", "}", "}", "}",
                               std::string(200, 'x'), "{", "LOWDETAIL", "{", "PASS", "{",
                               "TXTR0", "{", "NAME " + std::string(200, 'n'), "}", "}", "}", "}"});
    Parse(lines);
    CQ7Shader* s = Find("S");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->levels[0], nullptr);
    EXPECT_EQ(s->levels[0]->passCount, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(s->levels[0]->passes[i]->sortClass, 3);
        EXPECT_TRUE(s->levels[0]->passes[i]->state.culling);
        EXPECT_TRUE(s->levels[0]->passes[i]->stages[0].name.empty());
    }
    ASSERT_NE(s->levels[1], nullptr);
    EXPECT_EQ(s->levels[1]->passCount, 2);
    EXPECT_EQ(s->chosen, s->levels[1]);
    // Tokens of 127 characters at most.
    CQ7Shader* t = Find(std::string(127, 'X').c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(FirstPass(t->name.c_str())->stages[0].name, std::string(127, 'N'));
}

// Reading stops at the *end line, so three.shd is not loaded although the file exists. A list that
// cannot be found leaves the shaders already loaded in place.
TEST_F(ShaderParserTest, TheListNamesTheScriptsUpToItsEnd) {
    testsupport::WriteFile("one.shd", std::string("ONE STDMAT MATTE a\r\n"));
    testsupport::WriteFile("two.shd", std::string("TWO STDMAT MATTE b\r\n"));
    testsupport::WriteFile("three.shd", std::string("THREE STDMAT MATTE c\r\n"));
    testsupport::WriteFile("list.info", std::string("one.shd\r\ntwo.shd\r\n*end\r\nthree.shd\r\n"));
    Q7Shader_LoadList("list.info");
    EXPECT_EQ(g_ShaderManager.count, 2);
    EXPECT_NE(Find("TWO"), nullptr);
    EXPECT_EQ(Find("THREE"), nullptr);
    Q7Shader_LoadList("nothing.info");
    EXPECT_EQ(g_ShaderManager.count, 2);
}

// The alternative class needs path 2, the switch on, lighting on, no alpha test and no reflection
// stage. Blending and METAL are each allowed alone, but together they give the standard class. The
// bump materials go to the ARB class on path 2 and to the NV class on paths 1 and 0, with the
// switch off.
TEST_F(ShaderParserTest, TheFactoryChoosesThePassClassByStateAndPath) {
    enum Class { kStd, kAlt, kBumpARB, kBumpNV };
    struct Case {
        const char* body;
        int path;
        int altLighting;
        Class expected;
    } cases[] = {
        {"LIGHTING YES", 2, 1, kAlt},
        {"LIGHTING YES", 2, 0, kStd},
        {"LIGHTING YES", 0, 1, kStd},
        {"LIGHTING NO", 2, 1, kStd},
        {"ALPHATEST GE 0.5", 2, 1, kStd},
        {"BLENDFUNC ONE ONE", 2, 1, kAlt},
        {"MATERIAL METAL\r\nBLENDFUNC ONE ONE", 2, 1, kStd},
        {"MATERIAL METAL", 2, 1, kAlt},
        {"TXTR0\r\n{\r\nTEXCOORDSHADER TCGENERATE REFLECTION\r\n}", 2, 1, kStd},
        {"TXTR0\r\n{\r\nTEXCOORDSHADER TCROTATE K 1\r\n}", 2, 1, kAlt},
        {"SHADERMATERIAL BUMPDIFFUSE", 2, 0, kBumpARB},
        {"PIXELSHADER BUMPSPECULARALPHA", 2, 0, kBumpARB},
        {"SHADERMATERIAL BUMPDIFFUSE", 1, 0, kBumpNV},
        {"SHADERMATERIAL BUMPDIFFUSE", 0, 0, kBumpNV},
        {"SHADERMATERIAL CRISTAL", 2, 1, kStd},
        {"SHADERMATERIAL GLASS\r\nLIGHTING NO", 2, 1, kStd},
    };
    for (const Case& c : cases) {
        // The pass class is picked while the script is parsed, so both globals must be set before
        // ParsePass.
        g_iGpuPath = c.path;
        g_Config.AltLighting = static_cast<uint8_t>(c.altLighting);
        ParsePass({c.body});
        CQ7ShaderPass* p = FirstPass("P");
        ASSERT_NE(p, nullptr) << c.body;
        Class got = kStd;
        // The first cast that succeeds decides, so a class derived from another listed here has to
        // be tested before its base.
        if (dynamic_cast<CQ7BumpPassARB*>(p))
            got = kBumpARB;
        else if (dynamic_cast<CQ7AltLightPass*>(p))
            got = kAlt;
        else if (dynamic_cast<CQ7BumpPassNV*>(p))
            got = kBumpNV;
        else
            EXPECT_NE(dynamic_cast<CQ7StdPass*>(p), nullptr) << c.body;
        EXPECT_EQ(got, c.expected) << c.body << " path " << c.path;
        // The flag is expected for the two bump keywords and for CRISTAL, but not for GLASS, nor
        // for scripts that name no shader material.
        EXPECT_EQ(Find("P")->shaderMaterial, std::string(c.body).find("SHADERMATERIAL B") != std::string::npos ||
                                                 std::string(c.body).find("PIXELSHADER") != std::string::npos ||
                                                 std::string(c.body).find("CRISTAL") != std::string::npos)
            << c.body;
        Q7Shader_FreeAll();
    }
}

}  // namespace
