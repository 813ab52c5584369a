#pragma once
// Sound tests run on OpenAL's loopback device (rendering only when asked),
// the test clock and manual timer passes.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace soundtest {

// Makes CQ7SoundSystem open the loopback device (44100 Hz, 16-bit stereo).
void InstallLoopback();
void RemoveLoopback();

// Mixes `frames` output frames, which moves every playing source on.
void Render(uint32_t frames);

float SourceGain(uint32_t source);
float ListenerGain();
int SourceState(uint32_t source);

void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes);
// A 16-bit mono wave at 22050 Hz of `frames` self-indexing frames.
void WriteIndexedWav(const std::string& name, uint32_t frames);

// An initialised sound system on the loopback device, the engine clock at
// 1 s on the test clock and no timer thread, inside a fresh temporary data folder.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Moves the test clock on and runs one timer pass.
    void Pass(uint32_t ms);

    testsupport::ScopedTempDir m_dir;
    uint32_t m_memoryMB = 512;
};

}  // namespace soundtest
