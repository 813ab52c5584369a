#pragma once
// The keys of one animation: a frame count and one key array per object.
#include <cstdint>

#include "engine/scene/Q7O3D.h"

struct Q7KeyStore {
    float frameCount = 0.0f;
    CAnimKey* keys[kO3DMaxObjects] = {};
    int32_t count = 0;
};
