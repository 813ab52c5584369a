#pragma once
// Readers of 24-bit BMP files held in memory, as archives hand them out.
#include <cstddef>
#include <cstdint>

class Bitmap;

// An empty picture gets width x height x 3 bytes, the file's first row last
// (the top of a normal BMP first), format 2. False for anything but a 24-bit
// "BM" file with positive sizes whose rows are all present; the picture is
// not named here.
bool Q7Bmp_DecodePacked24(const uint8_t* data, size_t size, Bitmap* picture);

// A new block: 16-bit width, 16-bit height, then the rows in file order
// (bottom first), 3 bytes a pixel, padding dropped. Null when refused.
uint8_t* Q7Bmp_ConvertPacked24(const uint8_t* data, size_t size, size_t* outSize);
