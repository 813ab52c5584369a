// Career save slots: a career saved, loaded and saved again gives the same
// file; damaged, unused or blocked slots leave the career as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/career/CareerBody.h"
#include "game/career/CareerStart.h"
#include "game/career/DailySim.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/screens/saves/SaveSlots.h"
#include "tests/game/career/CareerTestSupport.h"

namespace careertest {
namespace {

// Writes known career values to a slot file, reads them back and compares bytes, through globals
// that the save and load calls share. SetUp fills those globals and names slot 3 before each test;
// GrabaSlot then writes the sav/manag file of the given number and CargaSlot reads it back.
// Refused loads are judged by two Career snapshots, one taken before the call and one after.
// TearDown puts the slot kind back to 0 before the base class cleans up.
class CareerSlots : public CareerTest {
protected:
    void SetUp() override {
        CareerTest::SetUp();
        // Kind 1 makes slot 3 sav/manag003.sav; the arcad files belong to the other set.
        g_iTipoSlots = 1;
        g_iPaisJugador = 3;
        Enter(2, 0);
        g_Manager.Hoy = Fecha{12, 1, 4};
        g_Manager.fSalto = 77.5f;
        PonMensajeMedico(2);
        LeeNombresSlots();
        std::strcpy(g_aszNombresSlots[3], "MY CAREER");
    }
    void TearDown() override {
        g_iTipoSlots = 0;
        CareerTest::TearDown();
    }
    // Raw bytes of both structs, one after the other, so a change in any field shows without
    // comparing fields one by one.
    static std::vector<uint8_t> Career() {
        std::vector<uint8_t> s(sizeof g_Manager + sizeof MiVPartida);
        std::memcpy(s.data(), &g_Manager, sizeof g_Manager);
        std::memcpy(s.data() + sizeof g_Manager, &MiVPartida, sizeof MiVPartida);
        return s;
    }
};

TEST_F(CareerSlots, SaveLoadSaveGivesTheSameFile) {
    ASSERT_TRUE(GrabaSlot(3));
    const std::vector<uint8_t> first = testsupport::ReadFile("sav/manag003.sav");
    // The 36 bytes ahead of the body are the name, from byte 0, and a 4-byte used flag at byte 32.
    ASSERT_EQ(first.size(), 36u + kCareerBodySize);
    NuevoManager();
    // Moved off 3 so that the 3 expected after the load can only come from the file.
    g_iPaisJugador = 0;
    ASSERT_EQ(CargaSlot(3), 1);
    EXPECT_STREQ(g_aszNombresSlots[3], "MY CAREER");
    EXPECT_FLOAT_EQ(g_Manager.fSalto, 77.5f);
    EXPECT_EQ(g_iPaisJugador, 3);
    EXPECT_EQ(g_Manager.Prox.mes, 2);
    // The name is part of the file, so slot 5 needs the same one for the bytes to match.
    std::strcpy(g_aszNombresSlots[5], "MY CAREER");
    ASSERT_TRUE(GrabaSlot(5));
    EXPECT_EQ(testsupport::ReadFile("sav/manag005.sav"), first);
    EXPECT_EQ(testsupport::ReadFile("sav/arcad003.sav").size(), 36u) << "the competition set is not touched";
}

TEST_F(CareerSlots, DamagedOrUnusedSlotsChangeNothing) {
    ASSERT_TRUE(GrabaSlot(3));
    const std::vector<uint8_t> good = testsupport::ReadFile("sav/manag003.sav");
    const struct {
        const char* what;
        size_t size;
        // Counted from the start of the file, hence 36 + the place in the body; 0 means cut to
        // size only, with nothing overwritten.
        size_t at;
        int32_t value;
        const char* name;  // listed after the failed load
    } cases[] = {{"a body cut short", 36 + 20000, 0, 0, kSlotDamagedName},
                 {"a body 4 bytes short of the shortest layout", 36 + 31545, 0, 0, kSlotDamagedName},
                 {"used 0", good.size(), 32, 0, "MY CAREER"},
                 {"used 2", good.size(), 32, 2, kSlotDamagedName},
                 {"today in month 0", good.size(), 36 + 28388, 0, kSlotDamagedName},
                 {"a queue of 100", good.size(), 36 + 28832, 100, kSlotDamagedName}};
    for (const auto& c : cases) {
        std::vector<uint8_t> bad(good.begin(), good.begin() + static_cast<long>(c.size));
        if (c.at) std::memcpy(&bad[c.at], &c.value, 4);
        ASSERT_TRUE(testsupport::WriteFile("sav/manag006.sav", bad));
        // The career in memory must differ from the saved one, or a load that wrongly went through
        // could still compare equal.
        NuevoManager();
        const std::vector<uint8_t> before = Career();
        EXPECT_EQ(CargaSlot(6), 0) << c.what;
        EXPECT_EQ(Career(), before) << c.what;
        EXPECT_STREQ(g_aszNombresSlots[6], c.name) << c.what;
    }
    std::vector<uint8_t> nan = good;
    const float v = std::nanf("");
    // Byte 30237 is not a multiple of 4, so the float is copied in, not assigned through a
    // pointer. NaN makes every < and > false, so a check that only rejects values outside a range
    // would let it pass.
    std::memcpy(&nan[36 + 30201], &v, 4);
    ASSERT_TRUE(testsupport::WriteFile("sav/manag006.sav", nan));
    EXPECT_EQ(CargaSlot(6), 0) << "a fatigue that is not a number";
}

TEST_F(CareerSlots, BlockedSavesAndNames) {
    ASSERT_EQ(std::remove("sav/manag004.sav"), 0);
    ASSERT_TRUE(GrabaSlot(4)) << "a missing slot file is created";
    ASSERT_EQ(std::remove("sav/manag004.sav"), 0);
    ASSERT_EQ(::mkdir("sav/manag004.sav", 0700), 0);
    // With a file inside, the folder cannot be removed by a plain remove, which does delete an
    // empty one.
    ASSERT_TRUE(testsupport::WriteFile("sav/manag004.sav/blocker", std::string("x")));
    EXPECT_FALSE(GrabaSlot(4)) << "a folder stands where the slot file goes";

    ASSERT_TRUE(GrabaSlot(3));
    const std::vector<uint8_t> saved = testsupport::ReadFile("sav/manag003.sav");
    std::strcpy(g_aszNombresSlots[3], "RENAMED");
    // One blocked slot makes the whole call return false, yet slot 3 still gets its new name on
    // disk.
    EXPECT_FALSE(GrabaNombresSlots()) << "slot 4 cannot be renamed";
    const std::vector<uint8_t> renamed = testsupport::ReadFile("sav/manag003.sav");
    // Equal sizes also keep the comparison from byte 32 inside both buffers.
    ASSERT_EQ(renamed.size(), saved.size());
    EXPECT_STREQ(reinterpret_cast<const char*>(renamed.data()), "RENAMED");
    EXPECT_TRUE(std::equal(saved.begin() + 32, saved.end(), renamed.begin() + 32)) << "flag and body kept";
}

}  // namespace
}  // namespace careertest
