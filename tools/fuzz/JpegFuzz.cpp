// JPEG pictures through the library, baseline and progressive.
#include "engine/pictures/Q7Bitmap.h"
#include "tools/fixtures/JpegWriter.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    Bytes pixels(24 * 16 * 3);
    // The cast wraps at 256, so byte 20 holds 260 - 256 = 4 and the picture varies throughout.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 13);
    seeds->push_back({"colour", fixtures::MakeJpeg(24, 16, 3, pixels)});
    seeds->push_back({"progressive", fixtures::MakeJpeg(24, 16, 3, pixels, true)});
    const uint8_t grey[1] = {90};
    seeds->push_back({"grey", fixtures::MakeFlatJpeg(8, 8, 1, grey)});
}

// The decoder's result is not examined: a refused picture is as good an outcome as a decoded one.
void Run(const uint8_t* data, size_t size) {
    Bitmap picture;
    picture.DecodeJPEG(data, size);
}

}  // namespace q7fuzz
