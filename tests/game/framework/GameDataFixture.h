/*
 * Lets a test install its own archive as the global data pack, and afterwards frees the athlete
 * tables and resets the mode and handicap, so that nothing carries over into the next test.
 */
#pragma once
// A scratch data folder whose "data.dat" is open as g_pDataDat.
#include <gtest/gtest.h>

#include "engine/files/Q7Pack.h"
#include "game/framework/data/PlayersDb.h"
#include "game/framework/VelmGlobals.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/PackWriter.h"

class GameDataTest : public ::testing::Test {
protected:
    void OpenData(const fixtures::PackWriter& data) {
        ASSERT_TRUE(data.Save("data.dat"));
        // A test may call this repeatedly; the previous pack is released first.
        delete g_pDataDat;
        g_pDataDat = new CQ7Pack("data.dat");
    }
    void TearDown() override {
        delete g_pDataDat;
        g_pDataDat = nullptr;
        PlayersDb_Free();
        g_iModoJuego = 0;
        g_iHandicap = 0;
    }

    testsupport::ScopedTempDir dir;
};
