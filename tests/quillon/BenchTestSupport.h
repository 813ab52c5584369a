#pragma once
// The benchmark's build of the engine for the scope of a test: the build
// record, the far plane and the settings record as a fresh start leaves
// them; the game's build again afterwards.
#include <gtest/gtest.h>

#include "quillon/BenchBuild.h"
#include "quillon/BenchGlobals.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"

class BenchBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        Bench_UseBuild();
        g_Config.SetDefaults();
        g_Config.FXPostPerturb = 1;
        g_iShaderDetail = 3;
        g_bUseDepthBoundTest = 1;
        g_bUseScissorInLights = 1;
    }
    void TearDown() override {
        g_Q7Build = Q7BuildVariant();
        g_fFarPlane = 64000.0f;
    }
};
