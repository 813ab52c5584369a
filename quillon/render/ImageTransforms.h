#pragma once
// Picture transforms of the benchmark's texture kinds, over bytes: normal
// maps made from heights, normal maps halved by averaging their normals,
// and the slope offsets of perturbation maps. Pictures are rows of pixels
// without padding; "down" means the next row.
#include <cstddef>
#include <cstdint>

// The first byte of each pixel of a picture of `bytesPerPixel`.
void Q7Img_Heights(const uint8_t* pixels, int width, int height, int bytesPerPixel, uint8_t* out);

// Size of level n of a side: side >> n, at least 1.
int Q7Img_LevelSize(int side, int n);

// Heights of level n: the integer mean of each 2^n x 2^n block (clipped to
// the picture); out holds LevelSize(width, n) x LevelSize(height, n) bytes.
void Q7Img_ReduceHeights(const uint8_t* heights, int width, int height, int n, uint8_t* out);

// The normal map of heights (scaled by scale / 255), four bytes a pixel:
// (x + 1) x 127.5, (1 - y) x 127.5, (z + 1) x 127.5 of the unit normal,
// truncated, and the height. The normal is the normalised sum of the cross
// products of the unit vectors to the neighbours round the pixel (rows and
// columns wrap); x runs along a row, y towards the next row, and a flat map
// faces +z.
void Q7Img_HeightToNormalMap(const uint8_t* heights, int width, int height, float scale, uint8_t* out);

// A normal map of bytesPerPixel 3 or 4 halved to outWidth x outHeight: each
// output normal the normalised sum of the four input normals at (2i, 2j),
// (2i + 1, 2j), (2i, 2j + 1), (2i + 1, 2j + 1) (indices wrap), component
// c = byte / 127 - 1 read and (c + 1) x 127 written; (1, 0, 0) for a zero
// sum. A fourth byte is averaged.
void Q7Img_ReduceNormalMap(const uint8_t* in, int width, int height, int bytesPerPixel, uint8_t* out,
                           int outWidth, int outHeight);

// Slopes of an 8-bit height picture: ds = (h(x, y) - h(x + 1, y)) / 2 and
// dt = (h(x, y) - h(x, y + 1)) / 2 as signed bytes, both 0 in the last
// column and in the last row; two bytes a pixel (ds, dt), or three with the
// height as the third.
void Q7Img_Slopes(const uint8_t* heights, int width, int height, bool withHeight, int8_t* out);
