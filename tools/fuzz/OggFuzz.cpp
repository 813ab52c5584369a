// Ogg Vorbis sounds: decoded from the file and from a preloaded block, as far
// as 1 MB of samples.
#include "engine/sound/Q7BlkData.h"
#include "engine/sound/Q7MemOgg.h"
#include "engine/sound/Q7WaveFile.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    seeds->push_back({"mono", fixtures::MakeOggVorbis(1, 22050, 3000)});
    seeds->push_back({"stereo", fixtures::MakeOggVorbis(2, 44100, 500)});
}

namespace {

// Reads to the end and once past it: the memory reader starts the sound
// again after a short read, and opening a stream is the costly part, so a
// short sound is not decoded over and over up to the 1 MB cap.
template <typename Read>
void Drain(Read read) {
    static uint8_t buffer[16384];
    uint32_t total = 0, got = 0;
    int shortReads = 0;
    do {
        read(buffer, sizeof buffer, &got);
        total += got;
        if (got < sizeof buffer) ++shortReads;
    } while (got > 0 && shortReads < 2 && total < (1u << 20));
}

}  // namespace

void Run(const uint8_t* data, size_t size) {
    WriteFile("S.OGG", data, size);
    {
        CQ7WaveFile file;
        if (file.OpenRead("S.OGG", CQ7WaveFile::kOgg)) {
            file.GetSize();
            Drain([&](void* d, uint32_t n, uint32_t* got) { file.Read(d, n, got); });
            file.ResetFile();
            Drain([&](void* d, uint32_t n, uint32_t* got) { file.Read(d, n, got); });
        }
    }
    CQ7BlkData* block = Q7Ogg_Preload("S.OGG");
    if (!block) return;
    {
        CQ7MemOgg reader(block);
        Drain([&](void* d, uint32_t n, uint32_t* got) { reader.Read(d, n, got); });
    }
    Q7Ogg_ReleasePreload(block);
}

}  // namespace q7fuzz
