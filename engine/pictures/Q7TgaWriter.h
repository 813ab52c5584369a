#pragma once
// Uncompressed TGA writer (the screenshots' format).
#include <cstdint>

// Writes width x height pixels of the given depth, rows of width x depth / 8
// bytes back to back in `pixels`, to the file `name` (replaced atomically).
// 8 bits give image type 3 (grey), 24 and 32 bits type 2 (true colour);
// rowOrder writes the rows in memory order, else the last row first (8-bit
// pictures always last row first). Any other depth writes only the 18-byte
// header with image type 0 and fails. False when the file cannot be written.
bool Q7Tga_Write(const char* name, uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                 const uint8_t* pixels, bool rowOrder);
