// The NV path as decision logic only: extension flags injected through the
// engine's probe (no display), every NV entry point a counting stub and the
// state cache on the counting GL table. The path-1 choices are made, the
// texture-shader and register-combiner texts are "not available", and no NV
// entry point or NV capability is ever touched.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

#include "quillon/BenchGL.h"
#include "quillon/render/GpuPrograms.h"
#include "quillon/render/LightPasses.h"
#include "quillon/render/ShaderManager.h"
#include "quillon/render/ShaderParser.h"
#include "engine/gl/Q7GLExt.h"
#include "tests/quillon/BenchTestSupport.h"
#include "tests/engine/gl/CountingGLTable.h"
#include "tests/support/TestSupport.h"
#include "tools/quillondata/SceneData.h"
#include "tools/fixtures/ProgramFileWriter.h"
#include "platform/files.h"

namespace {

int g_stubCalls = 0;
void Stub() { ++g_stubCalls; }
Q7GLProcLookup AnyEntry(const char*) { return reinterpret_cast<Q7GLProcLookup>(&Stub); }

class NvPathTest : public BenchBuildTest {
protected:
    void SetUp() override {
        BenchBuildTest::SetUp();
        OGL_GetProcsFrom("GL_NV_texture_shader GL_NV_register_combiners GL_NV_register_combiners2 "
                         "GL_ARB_texture_cube_map",
                         "", true, AnyEntry);
        g_stubCalls = 0;
        ASSERT_TRUE(platform::MakeDirectory("data2"));
        testsupport::WriteFile("data2/q7gldl.prgc", fixtures::MakeProgramFile(quillondata::ProgramSectionsDL()));
    }
    void TearDown() override {
        Q7Shader_FreeAll();
        OGL_GetProcsFrom("", "", false, nullptr);
        BenchBuildTest::TearDown();
    }
    testsupport::ScopedTempDir dir;
    countinggl::ScopedCountingTable table;
};

TEST_F(NvPathTest, ThePathOneChoicesAreMadeAndNothingNVRuns) {
    ASSERT_TRUE(g_bGL_NV_texture_shader && g_bGL_NV_register_combiners);
    const BenchGpuChoice three = Bench_ChooseGpuPath(3, false, g_bGL_NV_texture_shader != 0, true);
    EXPECT_EQ(three.detail, 2);
    EXPECT_EQ(three.path, 1);
    const BenchGpuChoice two = Bench_ChooseGpuPath(2, false, true, true);
    EXPECT_EQ(two.path, 1);

    g_iShaderDetail = 2;
    g_iGpuPath = 1;
    g_Config.FXPostPerturb = 1;
    OGL_BuildPrograms();
    const CQ7ProgramSet& p = g_Programs;
    for (uint32_t list : {p.tsParticle2FX, p.rcBumpNoFog, p.tsBump, p.rcFogPass, p.rcAltLighting2T1}) EXPECT_EQ(list, 0u);
    EXPECT_EQ(p.fpTextShadOffset2D.name, 0u);  // the NV path asks for its texture shader instead
    EXPECT_EQ(p.fpFogPass.name, 0u);
    uint32_t list = 9;
    EXPECT_FALSE(OGLParse("!!RC1.0\nout.rgb = tex0;\n", &list));
    EXPECT_EQ(list, 0u);

    testsupport::WriteFile("nv.shd", std::string("BUMP\r\n{\r\nHIGHDETAIL\r\n{\r\nPASS\r\n{\r\n"
                                                 "SHADERMATERIAL BUMPDIFFUSE\r\n}\r\n}\r\n}\r\n"));
    ASSERT_TRUE(Q7Shader_ParseFile("nv.shd"));
    CQ7Shader* bump = Q7Shader_Find("BUMP", false);
    ASSERT_NE(bump->chosen, nullptr);
    EXPECT_NE(dynamic_cast<CQ7BumpPassNV*>(bump->chosen->passes[0]), nullptr);
    OGL_ReleasePrograms();

    EXPECT_EQ(g_stubCalls, 0);
    for (unsigned cap : {GL_TEXTURE_SHADER_NV, GL_REGISTER_COMBINERS_NV}) {
        char enable[40];
        std::snprintf(enable, sizeof enable, "Enable 0x%04X", cap);
        EXPECT_EQ(countinggl::Count(enable), 0) << enable;
    }
    EXPECT_EQ(countinggl::Count("GenLists"), 0);
}

}  // namespace
