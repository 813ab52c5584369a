// The material registry and queue without a display: render order, item
// insertion, billboard quads and their limits, flares; program files.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <string>

#include "quillon/render/GpuPrograms.h"
#include "quillon/render/ShaderManager.h"
#include "quillon/render/ShaderPasses.h"
#include "quillon/scene/Lights.h"
#include "quillon/scene/SubMesh.h"
#include "engine/pictures/Q7Textura.h"
#include "tests/quillon/BenchTestSupport.h"
#include "tools/fixtures/ProgramFileWriter.h"

namespace {

// A shader whose chosen level holds `passes` standard passes.
CQ7Shader* MakeShader(const char* name, int passes = 1) {
    // The new level goes into both levels[0] and chosen, so a test that edits chosen->passes edits
    // level 0 as well. With passes = 0 the level would exist but hold no pass, and GiveTexture,
    // which writes to passes[0], could not be used on it.
    CQ7Shader* s = new CQ7Shader;
    s->name = name;
    s->levels[0] = s->chosen = new CQ7ShaderLevel;
    for (int i = 0; i < passes; ++i) s->chosen->AddPass(new CQ7StdPass);
    return s;
}

// The shader list, the item and quad counts, the flares and g_Config are global, so the fixture
// puts them in a known state before each test and empties the queue again after it.
class QueueTest : public BenchBuildTest {
protected:
    void SetUp() override {
        BenchBuildTest::SetUp();
        // Set after the base SetUp so that these values are the ones the test runs with. The test
        // of the quad limits switches UseOcclFlares on again for itself.
        g_Config.UseARBVBO = 0;
        g_Config.UseOcclFlares = 0;
        Q7Shader_FreeAll();
        Q7Shader_InitQueue();
        Q7Flare_Reset();
    }
    void TearDown() override {
        // The fake textures belong to the fixture, so the passes must let go of them before they
        // are deleted below and before the shaders are freed. The walk covers stage 0 because
        // GiveTexture fills no other stage, and it reaches just the shaders that were added to the
        // manager. A shader such as EMPTY has no chosen level, hence the null check.
        for (CQ7Shader* s = g_ShaderManager.head; s; s = s->next)
            if (s->chosen)
                for (int i = 0; i < s->chosen->passCount; ++i) s->chosen->passes[i]->stages[0].frames.clear();
        for (CQ7Textura* t : textures) {
            // The destructor must find no name here, as these textures were never loaded under
            // one.
            t->m_pszName = nullptr;
            delete t;
        }
        // Resetting clears the items and quad counts kept in the shaders, so it has to run while
        // the shaders still exist.
        Q7Shader_ResetQueue();
        Q7Shader_FreeAll();
        BenchBuildTest::TearDown();
    }
    // A fake loaded texture of a GL name and size as stage 0's frame.
    void GiveTexture(CQ7Shader* s, int glName, int w = 8, int h = 8) {
        CQ7Textura* t = new CQ7Textura(GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_TEXTURE_2D);
        t->m_iGLName = glName;
        t->m_iWidth = w;
        t->m_iHeight = h;
        textures.push_back(t);
        // The shader needs a chosen level with at least one pass before this is called.
        CQ7ShaderPass* p = s->chosen->passes[0];
        p->stages[0].name = "T";
        p->stages[0].frames = {t};
        p->texturesLoaded = 1;
    }
    // Names in list order from the head, which after Q7Shader_SortAll is the render order.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (CQ7Shader* s = g_ShaderManager.head; s; s = s->next) names.push_back(s->name);
        return names;
    }
    // A billboard shader with a points submesh of `count` points.
    CQ7SubMesh* Points(int count) {
        // The fixture keeps ownership because draw items hold plain pointers to the submesh.
        // Members of the fixture are destroyed after TearDown, so the submesh outlives the queue
        // reset there.
        CQ7SubMesh* sub = new CQ7SubMesh;
        submeshes.emplace_back(sub);
        sub->Create(true, 0, 7);
        // Four floats a point: x is the index, y and z stay 0, and the fourth is the size, 2.
        // SetData takes bytes, so 260 points make 4160.
        std::vector<float> p(static_cast<size_t>(count) * 4);
        for (int i = 0; i < count; ++i) {
            p[static_cast<size_t>(i) * 4] = static_cast<float>(i);
            p[static_cast<size_t>(i) * 4 + 3] = 2.0f;
        }
        sub->vertices.SetData(static_cast<int>(p.size() * sizeof(float)), p.data());
        sub->vertices.count = count;
        return sub;
    }
    std::vector<CQ7Textura*> textures;
    std::vector<std::unique_ptr<CQ7SubMesh>> submeshes;
    // Empty submeshes that serve by their addresses alone, to tell queued items apart.
    CQ7SubMesh meshes[3];
};

TEST_F(QueueTest, RenderOrderStepByStep) {
    // The shaders are added in an order unlike the expected one, and most differ from a neighbour
    // in one property, so that each comparison tests one step of the sort.
    CQ7Shader* none = MakeShader("NONE");
    none->chosen->drawNone = 1;
    CQ7Shader* empty = new CQ7Shader;
    empty->name = "EMPTY";
    CQ7Shader* board = MakeShader("BOARD");
    board->billboard = 1;
    CQ7Shader* last = MakeShader("LAST");
    last->chosen->passes[0]->sortClass = 4;
    CQ7Shader* terr = MakeShader("TERR");
    terr->chosen->passes[0]->sortClass = 1;
    CQ7Shader* tex9 = MakeShader("TEX9");
    GiveTexture(tex9, 9);
    CQ7Shader* tex3 = MakeShader("TEX3");
    GiveTexture(tex3, 3);
    CQ7Shader* tex3b = MakeShader("TEX3B");
    GiveTexture(tex3b, 3);
    // TEX3B has two passes and must still come before TEX9 with one: the texture is compared
    // before the pass count.
    tex3b->chosen->AddPass(new CQ7StdPass);
    CQ7Shader* two = MakeShader("TWO", 2);
    CQ7Shader* blend = MakeShader("BLEND");
    blend->chosen->passes[0]->state.blendDestination = GL_ONE;
    blend->chosen->passes[0]->state.lighting = 0;
    CQ7Shader* lit = MakeShader("LIT");
    CQ7Shader* unlit = MakeShader("UNLIT");
    unlit->chosen->passes[0]->state.lighting = 0;
    CQ7Shader* tested = MakeShader("TESTED");
    tested->chosen->passes[0]->state.alphaTest = 1;
    CQ7Shader* blendLit = MakeShader("BLENDLIT");
    blendLit->chosen->passes[0]->state.blendDestination = GL_ONE;
    for (CQ7Shader* s : {none, empty, board, last, terr, tex9, tex3, tex3b, two, blend, lit, unlit, tested, blendLit})
        Q7Shader_Add(s);
    Q7Shader_SortAll();
    const std::vector<std::string> order = Order();
    // A name that is not in the list gives order.size(), the place after the last.
    auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_LT(at("TERR"), at("TEX3"));
    EXPECT_LT(at("TEX3"), at("TEX3B"));   // one texture: fewer passes first
    EXPECT_LT(at("TEX3B"), at("TEX9"));   // textures by GL name
    EXPECT_LT(at("TEX9"), at("UNLIT"));   // a texture before none
    EXPECT_LT(at("UNLIT"), at("LIT"));
    EXPECT_LT(at("LIT"), at("TESTED"));
    // TESTED is lit and alpha tested, BLEND is neither, yet TESTED comes first: the blend
    // destination outweighs both.
    EXPECT_LT(at("TESTED"), at("BLEND"));  // a GL_ZERO destination first
    EXPECT_LT(at("BLEND"), at("BLENDLIT"));
    // TWO does not blend but has two passes, so the pass count outweighs the blend destination. In
    // the same way sortClass 4 puts LAST behind TWO, and the billboard flag puts BOARD behind
    // LAST.
    EXPECT_LT(at("BLENDLIT"), at("TWO"));
    EXPECT_LT(at("TWO"), at("LAST"));
    EXPECT_LT(at("LAST"), at("BOARD"));
    EXPECT_GT(at("NONE"), at("BOARD"));
    EXPECT_GT(at("EMPTY"), at("BOARD"));
    // Shaders that draw nothing compare equal both ways, so their order among themselves is left
    // open and the checks above place them against BOARD only.
    EXPECT_EQ(Q7Shader_CompareOrder(none, empty), 0);
    EXPECT_EQ(Q7Shader_CompareOrder(empty, none), 0);
    // With true, a failed search falls back to the head of the list; with false it gives null. The
    // search ignores case, as "tex9" finds TEX9.
    EXPECT_EQ(Q7Shader_Find("nothing", true), g_ShaderManager.head);
    EXPECT_EQ(Q7Shader_Find("nothing", false), nullptr);
    EXPECT_EQ(Q7Shader_Find("tex9", false), tex9);
}

TEST_F(QueueTest, ItemsOfOneSubmeshStandTogetherNewestFirst) {
    CQ7Shader* s = MakeShader("S");
    Q7Shader_Add(s);
    CQ7Matrix m;
    const int order[5] = {1, 0, 2, 1, 0};
    // The colour carries the number of the call, 1 to 5. Submesh 0 is queued by calls 2 and 5, so
    // its items must read 5, 2. The groups follow the place of the submeshes in the array, not
    // their arrival: submesh 1 came first but stands second.
    for (int i = 0; i < 5; ++i) s->AddDrawItem(&meshes[order[i]], m, m, static_cast<uint32_t>(i + 1), nullptr, 0, false);
    std::vector<std::pair<const CQ7SubMesh*, uint32_t>> items;
    for (CQ7DrawItem* it = s->items; it; it = it->next) items.push_back({it->submesh, it->colour});
    const std::vector<std::pair<const CQ7SubMesh*, uint32_t>> expected = {
        {&meshes[0], 5}, {&meshes[0], 2}, {&meshes[1], 4}, {&meshes[1], 1}, {&meshes[2], 3}};
    EXPECT_EQ(items, expected);
    // Shaders that draw nothing queue nothing.
    CQ7Shader* none = MakeShader("NONE");
    none->chosen->drawNone = 1;
    Q7Shader_Add(none);
    none->AddDrawItem(&meshes[0], m, m, 0, nullptr, 0, false);
    CQ7Shader bare;
    bare.AddDrawItem(&meshes[0], m, m, 0, nullptr, 0, false);
    EXPECT_EQ(none->items, nullptr);
    EXPECT_EQ(bare.items, nullptr);
    // The two refused calls took no item from the pool, so the count is still that of the five
    // above.
    EXPECT_EQ(g_ShaderManager.itemCount, 5);
    Q7Shader_ResetQueue();
    EXPECT_EQ(s->items, nullptr);
    EXPECT_EQ(g_ShaderManager.itemCount, 0);
}

TEST_F(QueueTest, ThePoolHolds2400ItemsAFrame) {
    CQ7Shader* s = MakeShader("S");
    Q7Shader_Add(s);
    CQ7Matrix m;
    // The five calls past the limit are dropped quietly. Both the count and the length of the list
    // are checked, so a surplus item may be neither counted nor linked.
    for (int i = 0; i < Q7_QUEUE_ITEMS + 5; ++i) s->AddDrawItem(&meshes[0], m, m, 0, nullptr, 0, false);
    EXPECT_EQ(g_ShaderManager.itemCount, Q7_QUEUE_ITEMS);
    int n = 0;
    for (CQ7DrawItem* it = s->items; it; it = it->next) ++n;
    EXPECT_EQ(n, Q7_QUEUE_ITEMS);
}

TEST_F(QueueTest, BillboardQuadsCornersIndicesAndLimits) {
    CQ7Shader* glow = MakeShader("GLOW");
    glow->billboard = 1;
    GiveTexture(glow, 5, 16, 8);
    Q7Shader_Add(glow);
    glow->AddBillboard(Vec3(10, 20, 30), 2.0f, 0xFFFFFFFFu);
    ASSERT_EQ(g_ShaderManager.quadVertexCount, 4);
    // The 16 by 8 texture gives the aspect 2, so x is 10 plus or minus 4 and y is 20 plus or minus
    // 2.
    const CQ7QuadVertex* v = g_ShaderManager.quadVertices;
    // Aspect 2: half width 4, half height 2.
    const float expected[4][5] = {{14, 18, 30, 1, 1}, {14, 22, 30, 1, 0}, {6, 22, 30, 0, 0}, {6, 18, 30, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].u, expected[i][3]) << i;
        EXPECT_FLOAT_EQ(v[i].v, expected[i][4]) << i;
    }
    // Two triangles, 0 1 3 and 3 1 2, share the diagonal from corner 1 to corner 3.
    const std::vector<uint16_t> first(glow->quadIndices.begin(), glow->quadIndices.begin() + 6);
    EXPECT_EQ(first, (std::vector<uint16_t>{0, 1, 3, 3, 1, 2}));
    // A points submesh with BILLBOARDY quads turning about y.
    CQ7Shader* tall = MakeShader("TALL");
    tall->billboard = 2;
    Q7Shader_Add(tall);
    CQ7Matrix identity;
    tall->AddDrawItem(Points(1), identity, identity, 0, nullptr, 0, false);
    ASSERT_EQ(tall->quadCount, 1);
    // The vertex array is shared by the shaders of a frame: GLOW used vertices 0 to 3, so this
    // quad starts at 4, and its indices count from the start of the shared array.
    EXPECT_FLOAT_EQ(g_ShaderManager.quadVertices[4].y, -2.1f);
    EXPECT_FLOAT_EQ(g_ShaderManager.quadVertices[5].y, 2.1f);
    EXPECT_FLOAT_EQ(g_ShaderManager.quadVertices[4].x, 2.0f);
    EXPECT_EQ(tall->quadIndices[0], 4);
}

TEST_F(QueueTest, The250thQuadOfAShaderAndQuadsPastTheArrayAreDropped) {
    g_Config.UseOcclFlares = 1;
    CQ7Shader* a = MakeShader("A");
    a->billboard = 1;
    a->flareKind = 1;
    Q7Shader_Add(a);
    CQ7Matrix m;
    // Of 260 points 249 become quads, and each of those adds a flare.
    a->AddDrawItem(Points(260), m, m, 0, nullptr, 0, false);
    EXPECT_EQ(a->quadCount, Q7_SHADER_QUADS);
    EXPECT_EQ(Q7Flare_Count(), Q7_SHADER_QUADS);
    // Two more shaders fill the 499 quads of the frame; the flares of the
    // quads past the array are still added.
    CQ7Shader* b = MakeShader("B");
    b->billboard = 1;
    b->flareKind = 0;
    Q7Shader_Add(b);
    b->AddDrawItem(Points(249), m, m, 0, nullptr, 0, false);
    CQ7Shader* c = MakeShader("C");
    c->billboard = 1;
    c->flareKind = 2;
    Q7Shader_Add(c);
    c->AddDrawItem(Points(10), m, m, 0, nullptr, 0, false);
    EXPECT_EQ(g_ShaderManager.quadVertexCount, Q7_QUEUE_QUAD_VERTICES);
    EXPECT_EQ(b->quadCount, 249);
    // 499 less 249 for A and 249 for B leaves room for one of C's ten quads.
    EXPECT_EQ(c->quadCount, 1);
    // A's 249 flares and C's ten would make 259, which is cut to 256. Had C's dropped quads added
    // no flare, the sum would be 250.
    EXPECT_EQ(Q7Flare_Count(), 256);  // the flare list holds 256
    Q7Shader_ResetQueue();
    EXPECT_EQ(a->quadCount, 0);
    EXPECT_EQ(g_ShaderManager.quadVertexCount, 0);
    EXPECT_EQ(Q7Flare_Count(), 0);
}

TEST(ProgramFiles, SectionsRestoreAndTheirLimitsHold) {
    const std::string arb = "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n";
    std::vector<uint8_t> file = fixtures::MakeProgramFile({{"FP_FogPass", arb}, {"GLSL_X", "void main() {}\n"}});
    CQ7ProgText text;
    Q7ProgText_Parse(file.data(), file.size(), &text);
    ASSERT_EQ(text.size(), 2u);
    const CQ7ProgSection* fog = Q7ProgText_Find(text, "fp_fogpass");
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog->text, arb);
    EXPECT_EQ(fog->lineCount, 3);
    EXPECT_EQ(Q7ProgText_Find(text, "GLSL_X")->text, "void main() {}\n");
    // Another counter start restores nothing readable; a cut record ends the file.
    text.clear();
    const std::vector<uint8_t> wrong = fixtures::MakeProgramRecords({"[*A]", "text", "[*END]"}, 0x3E);
    Q7ProgText_Parse(wrong.data(), wrong.size(), &text);
    EXPECT_TRUE(text.empty());
    // The three missing bytes spoil the end of the last section, so FP_FogPass survives and GLSL_X
    // does not.
    file.resize(file.size() - 3);
    Q7ProgText_Parse(file.data(), file.size(), &text);
    ASSERT_EQ(text.size(), 1u);
    // A section over 256 KiB is dropped, the next one kept.
    std::string big;
    // 1100 lines of 251 bytes are 276100 bytes, above the limit of 262144.
    for (int i = 0; i < 1100; ++i) big += std::string(250, 'x') + "\n";
    text.clear();
    file = fixtures::MakeProgramFile({{"BIG", big}, {"SMALL", "ok\n"}});
    Q7ProgText_Parse(file.data(), file.size(), &text);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].name, "SMALL");
    // Starts at 7 so that the 0 below proves the failed call wrote to it.
    uint32_t list = 7;
    EXPECT_FALSE(OGLParse("!!TS1.0\ntexture_2d();\nEND", &list));
    EXPECT_EQ(list, 0u);
    EXPECT_FALSE(OGLParse("!!", &list));
    EXPECT_FALSE(OGLParse(nullptr, &list));
}

}  // namespace
