// RIFF wave files: chunks, format, data and the sampler loop, read whole,
// in pieces and after seeks.
#include "engine/sound/Q7WaveFile.h"
#include "tools/fixtures/WavWriter.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    fixtures::WavLayout plain;
    seeds->push_back({"mono16", fixtures::MakeWav(plain, fixtures::IndexedSamples(40, 1, 16))});
    fixtures::WavLayout looped;
    looped.channels = 2;
    looped.bits = 8;
    looped.fmtSize = 18;
    looped.listChunk = true;
    looped.smplChunk = true;
    // The loop from 4 to 30 lies within the 40 frames of samples made below.
    looped.loops = {{4, 30, 0}};
    seeds->push_back({"stereo8_loop", fixtures::MakeWav(looped, fixtures::IndexedSamples(40, 2, 8))});
}

void Run(const uint8_t* data, size_t size) {
    WriteFile("s.wav", data, size);
    CQ7WaveFile wave;
    if (!wave.OpenRead("s.wav", CQ7WaveFile::kRiff)) return;
    Q7LoopInfo loop;
    wave.ReadLoopInfo(&loop);
    uint8_t buffer[4096];
    uint32_t got = 0;
    // At most 64 reads of 4096 bytes, 262144 in total, so one input cannot hold the fuzzer for
    // long; a read that yields nothing ends the loop sooner.
    for (int i = 0; i < 64; ++i) {
        wave.Read(buffer, sizeof buffer, &got);
        if (got == 0) break;
    }
    wave.SeekData(loop.start);
    wave.Read(buffer, 100, &got);
    // The reset comes after the seek and the short read, so the last read starts from a position
    // that was moved before.
    wave.ResetFile();
    wave.Read(buffer, sizeof buffer, &got);
}

}  // namespace q7fuzz
