// The benchmark's data (Quillon, tools/quillondata): its own pictures, loose
// beside the game's. Its fonts, cursor and GUI pictures are the engine's
// default resources, which the fonts area writes into the one "vlmtdata.zrd".
#include "tools/quillondata/BenchData.h"
#include "tools/datakit/Areas.h"
#include "tools/datakit/Kit.h"

namespace datakit {

void BuildBench(Kit& kit) {
    for (quillondata::DataFile& f : quillondata::Files(false)) {
        if (f.engineDefault) continue;
        if (f.inArchive)
            kit.Zip("vlmtdata.zrd").Add(f.path, std::move(f.bytes));
        else
            kit.File(f.path, std::move(f.bytes));
    }
}

}  // namespace datakit
