// Settings: the engine's "system.cfg", only when the folder has none (the
// player's own is kept). No "setup.ini": the game's defaults cover it.
// Anisotropic filtering stays off as the benchmark leaves it for a machine it
// has not measured (it buys it at 90 frames a second); MaxAnisotropic is the
// level it writes.
#include <string>

#include "tools/datakit/Areas.h"
#include "tools/datakit/Kit.h"

namespace datakit {

void BuildSettings(Kit& kit) {
    const std::string cfg =
        "** Velmora engine settings (sample data kit)\n"
        "FullScreen: 0\nScrWd: 800\nScrHg: 600\nScrBPP: 32\nAntialising: 0\nWaitVBlank: 1\n"
        "UseHWLights: 1\nLocalViewer: 0\nUseOcclFlares: 1\nUseARBVBO: 1\n"
        "UseCubeMapping: 1\nTrilinearFilter: 1\nAnisotropicFilter: 0\nMaxAnisotropic: 8\n"
        "UseTxtrCompression: 1\nUseSGISGenerateMipmap: 1\nUseDBGMipmaps: 0\nUseTxtrRectangle: 1\n"
        "SndDevice: 1\n"
        "END\n";
    kit.FileIfAbsent("system.cfg", Bytes(cfg.begin(), cfg.end()));
}

}  // namespace datakit
