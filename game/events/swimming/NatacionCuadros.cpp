// The check of a swimming replay file's frames (no graphics: the fuzz
// target links this file alone).
#include <cmath>
#include <cstddef>
#include <cstring>

#include "game/events/swimming/Natacion.h"

bool Natacion_CuadrosValidos(const uint8_t* frames, int n) {
    if (!frames || n < 1) return false;
    for (int f = 0; f < n; ++f) {
        const uint8_t* q = frames + static_cast<size_t>(f) * sizeof(CuadroNatacion);
        for (size_t off = offsetof(CuadroNatacion, afX); off < sizeof(CuadroNatacion); off += 4) {
            if (off >= offsetof(CuadroNatacion, aaiVisibleEf) && off < offsetof(CuadroNatacion, aafPosEf)) continue;
            float v;
            std::memcpy(&v, q + off, sizeof v);
            if (!std::isfinite(v)) return false;
        }
    }
    return true;
}
