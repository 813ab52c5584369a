// EAX 4.0 against a fake EAXSet that records every call.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sound/Q7Sound.h"
#include "engine/sound/Q7SndSource.h"
#include "engine/sound/Q7SoundSystem.h"
#include "tests/engine/sound/SoundTestEnv.h"
#include "tools/fixtures/WavWriter.h"

using namespace soundtest;

namespace {

// One recorded call. The payload is copied, so a test can still read it after the sender's buffer
// is gone.
struct EAXCall {
    Q7Guid set;
    ALuint property;
    ALuint source;
    std::vector<uint8_t> data;
};

// Kept in call order, since the tests check the order as well as the content.
std::vector<EAXCall> g_calls;
// What the fakes report to the sound system. It is read while the system starts, so a change takes
// effect only at the next SoundTest::SetUp.
std::string g_extension = "EAX4.0";
bool g_withGet = true;

// A null value is recorded as empty data whatever size says, which keeps the copy from reading
// through a null pointer.
ALenum FakeEAXSet(const Q7Guid* set, ALuint property, ALuint source, ALvoid* value, ALuint size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(value);
    g_calls.push_back({*set, property, source, std::vector<uint8_t>(bytes, bytes + (value ? size : 0))});
    return 0;
}

// Exists only to be found by the lookup; it leaves the caller's value untouched.
ALenum FakeEAXGet(const Q7Guid*, ALuint, ALuint, ALvoid*, ALuint) { return 0; }

// The whole name must match, so "EAX4.0Emulated" does not also count as "EAX4.0" and a test offers
// one extension at a time.
bool FakeExtension(const char* name) { return g_extension == name; }

// Only EAXGet can be hidden. That gives a driver with the extension but half of its entry points.
void* FakeProc(const char* name) {
    if (std::strcmp(name, "EAXSet") == 0) return reinterpret_cast<void*>(FakeEAXSet);
    if (std::strcmp(name, "EAXGet") == 0 && g_withGet) return reinterpret_cast<void*>(FakeEAXGet);
    return nullptr;
}

// The bytes are copied out with memcpy because the vector's storage is not a T object. The size
// check catches a call that sent another type, such as a 16-byte GUID read as a float.
template <typename T>
T As(const EAXCall& call) {
    T value;
    EXPECT_EQ(call.data.size(), sizeof value);
    std::memcpy(&value, call.data.data(), sizeof value);
    return value;
}

class EAXTest : public SoundTest {
protected:
    void SetUp() override {
        // Static because the lookup is handed over by address and must outlive SetUp.
        static const Q7EAXLookup lookup = {FakeExtension, FakeProc};
        Q7EAX_SetLookup(&lookup);
        // Cleared before the base SetUp, which starts the sound system, so the start-up calls stay
        // in the list for the first test.
        g_calls.clear();
        SoundTest::SetUp();
    }
    void TearDown() override {
        // The system shuts down while the fakes are still installed. The globals are then put
        // back, because they outlive the fixture and would leak into the next test.
        SoundTest::TearDown();
        Q7EAX_SetLookup(nullptr);
        g_extension = "EAX4.0";
        g_withGet = true;
    }
    CQ7SndSource* PlayEffect() {
        WriteIndexedWav("fx.wav", 1000);
        CQ7Sound* sound = g_SoundSystem.LoadSound("fx.wav", CQ7Sound::kGroupGain);
        // Drops what loading may have sent, so the list holds only the calls made by PlaySound.
        g_calls.clear();
        return g_SoundSystem.PlaySound(sound, 1.0f, 0, 1.0f);
    }
};

}  // namespace

TEST_F(EAXTest, StartSendsTheGenericReverbToSlotsZeroAndTwo) {
    ASSERT_TRUE(g_SoundSystem.m_bEAXReady);
    ASSERT_EQ(g_calls.size(), 6u);
    const struct {
        const Q7Guid& set;
        ALuint property;
        size_t size;
    } expected[] = {{kEAX40_FXSlot[0], 1, 112}, {kEAX40_Context, 2, 16}, {kEAX40_Context, 3, 4},
                    {kEAX40_FXSlot[2], 0x10004, 4}, {kEAX40_FXSlot[2], 0x10002, 16},
                    {kEAX40_FXSlot[2], 1, 112}};
    // The source is 0 in all six calls because they address a slot or the context, not a playing
    // source.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(g_calls[i].set, expected[i].set) << i;
        EXPECT_EQ(g_calls[i].property, expected[i].property) << i;
        EXPECT_EQ(g_calls[i].source, 0u) << i;
        EXPECT_EQ(g_calls[i].data.size(), expected[i].size) << i;
    }
    const auto reverb = As<Q7EAXReverb>(g_calls[0]);
    EXPECT_EQ(reverb.lRoom, -1000);
    EXPECT_FLOAT_EQ(reverb.flDecayTime, 1.49f);
    EXPECT_EQ(reverb.lReflections, -2602);
    EXPECT_EQ(reverb.ulFlags, 0x3Fu);
    EXPECT_EQ(As<Q7Guid>(g_calls[1]), kEAX40_FXSlot[0]);
    EXPECT_EQ(As<float>(g_calls[2]), 1.0f);
    EXPECT_EQ(As<int32_t>(g_calls[3]), 1);
    EXPECT_EQ(As<Q7Guid>(g_calls[4]), kEAX_ReverbEffect);
    // Both slots get the same reverb, byte for byte.
    EXPECT_EQ(g_calls[5].data, g_calls[0].data);

    g_calls.clear();
    g_SoundSystem.Update(5.0f);
    g_SoundSystem.Update(5.005f);  // within 0.01 s: nothing
    // The count covers both updates: the first sends one call and the second, 0.005 s later, adds
    // none.
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].set, kEAX40_Context);
    EXPECT_EQ(g_calls[0].property, 0u);
    EXPECT_TRUE(g_calls[0].data.empty());
}

TEST_F(EAXTest, EffectsPlayDryWithoutSlots) {
    for (bool velocity : {false, true}) {
        // Both passes share one running system. PlayEffect empties the list each time, so the
        // counts do not add up across passes.
        g_SoundSystem.m_b3DVelocity = velocity;
        CQ7SndSource* source = PlayEffect();
        ASSERT_NE(source, nullptr);
        ASSERT_EQ(g_calls.size(), velocity ? 4u : 3u);
        for (const EAXCall& call : g_calls) {
            EXPECT_EQ(call.set, kEAX40_Source);
            EXPECT_EQ(call.source, source->m_uSource);
        }
        EXPECT_EQ(g_calls[0].property, 9u);
        EXPECT_EQ(As<int32_t>(g_calls[0]), 0);
        EXPECT_EQ(g_calls[1].property, 7u);
        EXPECT_EQ(As<int32_t>(g_calls[1]), -10000);
        EXPECT_EQ(g_calls[2].property, 27u);
        // 32 bytes is the size of two GUIDs, one for each slot a source can request.
        EXPECT_EQ(g_calls[2].data, std::vector<uint8_t>(32, 0));
        if (velocity) {
            EXPECT_EQ(g_calls[3].property, 18u);
            EXPECT_EQ(As<float>(g_calls[3]), 0.0f);
        }
    }
}

// The position of a request matters in these rows: 1 in first place selects slot 1, but 1 in
// second place selects slot 2. A first request of -1 sends the null GUID.
TEST_F(EAXTest, EffectSlotRequests) {
    CQ7SndSource& source = g_SoundSystem.m_pEffectSources[0];
    const struct {
        int a, b;
        const Q7Guid &first, &second;
    } cases[] = {{4, 1, kEAX40_FXSlot[0], kEAX40_FXSlot[2]},
                 {-1, 3, kEAX_NullGuid, kEAX40_FXSlot[3]},
                 {1, 0, kEAX40_FXSlot[1], kEAX40_FXSlot[0]}};
    for (const auto& c : cases) {
        g_calls.clear();
        source.SetEffectSlots(c.a, c.b);
        // Both GUIDs travel in one call, so the pair changes together.
        ASSERT_EQ(g_calls.size(), 1u);
        Q7Guid sent[2];
        std::memcpy(sent, g_calls[0].data.data(), sizeof sent);
        EXPECT_EQ(sent[0], c.first) << c.a;
        EXPECT_EQ(sent[1], c.second) << c.b;
        EXPECT_EQ(source.m_aEffectSlots[0], c.first);
    }
}

TEST_F(EAXTest, EmulatedEAXSkipsSlotRequests) {
    // Calls the base TearDown, not the fixture's own, which would remove the lookup and reset the
    // extension name before the restart.
    SoundTest::TearDown();
    g_extension = "EAX4.0Emulated";
    SoundTest::SetUp();
    EXPECT_TRUE(g_SoundSystem.m_bEAXEmulated);
    g_SoundSystem.m_b3DVelocity = true;
    PlayEffect();
    // With velocity on, real EAX gets four calls per effect; here the slot request is left out and
    // the Doppler call moves up to third place.
    ASSERT_EQ(g_calls.size(), 3u);  // obstruction, room and Doppler; no slots
    EXPECT_EQ(g_calls[1].property, 7u);
    EXPECT_EQ(g_calls[2].property, 18u);
}

TEST_F(EAXTest, MissingEntryPointsOrExtensionLeaveEAXOff) {
    // Variant 0 has the extension but lacks EAXGet. Variant 1 has both functions but no matching
    // extension. Either gap alone must turn EAX off.
    for (int variant = 0; variant < 2; ++variant) {
        SoundTest::TearDown();
        g_withGet = variant != 0;
        g_extension = variant == 0 ? "EAX4.0" : "none";
        g_calls.clear();
        SoundTest::SetUp();
        EXPECT_FALSE(g_SoundSystem.m_bEAXPresent);
        EXPECT_FALSE(g_SoundSystem.m_bEAXReady);
        // Without EAX the effect still gets a source and plays.
        EXPECT_NE(PlayEffect(), nullptr);
        g_SoundSystem.Update(9.0f);
        EXPECT_TRUE(g_calls.empty());
    }
}
