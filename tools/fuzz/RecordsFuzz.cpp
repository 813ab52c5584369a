// The records table "record.dat" (and its rebuild when the file is short).
#include <array>

#include "game/framework/data/Records.h"
#include "tools/fixtures/GameDataWriter.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    fixtures::RecordTable t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = 10.0f + static_cast<float>(i);
    seeds->push_back({"records", fixtures::BuildRecordDat(t, t, t, t)});
}

void Run(const uint8_t* data, size_t size) {
    WriteFile("record.dat", data, size);
    Records_Load();
}

}  // namespace q7fuzz
