/*
 * Reads BMP entries from the pack, either decoded into a Bitmap or as a raw or converted block.
 * The file's bytes are freed here once decoded or converted.
 */
#include <cstring>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/pictures/Q7BmpReader.h"
#include "engine/files/Q7Pack.h"

bool CQ7Pack::ReadBMP(const char* name, Bitmap* picture) {
    if (!picture) return false;
    uint32_t size = 0;
    uint8_t* data = ReadFile(name, &size);
    bool ok = data && Q7Bmp_DecodePacked24(data, size, picture);
    delete[] data;
    // The decoder leaves the picture unnamed, so the name is set here, and only on success.
    if (ok) picture->SetName(name);
    return ok;
}

uint8_t* CQ7Pack::ConvertBMP(const uint8_t* bmp, size_t size) {
    return Q7Bmp_ConvertPacked24(bmp, size, nullptr);
}

// The caller frees the result with delete[]. Null means a failed read or a refused conversion.
uint8_t* CQ7Pack::ReadImage(const char* name) {
    uint32_t size = 0;
    uint8_t* data = ReadFile(name, &size);
    size_t len = name ? std::strlen(name) : 0;
    // Only a name ending in capital "BMP" is converted; "x.bmp" comes back raw.
    if (!data || len < 3 || std::strcmp(name + len - 3, "BMP") != 0) return data;
    uint8_t* converted = ConvertBMP(data, size);
    delete[] data;
    return converted;
}
