/*
 * Works on raw picture bytes to make normal maps, smaller levels and slope maps. Q7Img_Heights
 * pulls one byte per pixel out of a picture, and Q7Img_ReduceHeights, Q7Img_HeightToNormalMap and
 * Q7Img_Slopes take that packed form; Q7Img_ReduceNormalMap instead halves finished normals. The
 * functions keep no state and write into buffers that the caller has sized.
 */
#include "quillon/render/ImageTransforms.h"

#include <cmath>

#include "engine/math/Q7Vec3.h"

namespace {

size_t At(int x, int y, int width) { return static_cast<size_t>(y) * width + x; }

// C++ keeps the sign of the remainder, so n is added once: for n = 4, -1 gives -1 + 4 = 3.
int Wrap(int v, int n) { return ((v % n) + n) % n; }

// Unit vector from a pixel to a neighbour one step along (dx, dy) whose
// height differs by dh.
Vec3 Towards(float dx, float dy, float dh) {
    Vec3 v(dx, dy, dh);
    v.Normalize();
    return v;
}

uint8_t NormalByte(float c) { return static_cast<uint8_t>((c + 1.0f) * 127.5f); }

// Byte 127 reads as 0 and 254 as 1, a slightly different scale from NormalByte: its 255 reads as
// about 1.008, which the renormalising in Q7Img_ReduceNormalMap evens out.
Vec3 ReadNormal(const uint8_t* p) { return Vec3(p[0] / 127.0f - 1.0f, p[1] / 127.0f - 1.0f, p[2] / 127.0f - 1.0f); }

}  // namespace

void Q7Img_Heights(const uint8_t* pixels, int width, int height, int bytesPerPixel, uint8_t* out) {
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) out[i] = pixels[i * bytesPerPixel];
}

int Q7Img_LevelSize(int side, int n) {
    const int s = side >> n;
    return s < 1 ? 1 : s;
}

void Q7Img_ReduceHeights(const uint8_t* heights, int width, int height, int n, uint8_t* out) {
    const int w = Q7Img_LevelSize(width, n), h = Q7Img_LevelSize(height, n), block = 1 << n;
    for (int oy = 0; oy < h; ++oy) {
        for (int ox = 0; ox < w; ++ox) {
            unsigned sum = 0, count = 0;
            // The sum is divided by the pixels really met: 4 x 2 heights at n = 2 give one output
            // from 8 pixels, not 16.
            for (int y = oy * block; y < oy * block + block && y < height; ++y)
                for (int x = ox * block; x < ox * block + block && x < width; ++x, ++count)
                    sum += heights[At(x, y, width)];
            out[At(ox, oy, w)] = static_cast<uint8_t>(count ? sum / count : 0);
        }
    }
}

void Q7Img_HeightToNormalMap(const uint8_t* heights, int width, int height, float scale, uint8_t* out) {
    const float k = scale / 255.0f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float h = heights[At(x, y, width)] * k;
            auto rise = [&](int nx, int ny) { return heights[At(Wrap(nx, width), Wrap(ny, height), width)] * k - h; };
            // Round the pixel: down the rows, along the row, up, back.
            const Vec3 round[4] = {Towards(0, 1, rise(x, y + 1)), Towards(1, 0, rise(x + 1, y)),
                                   Towards(0, -1, rise(x, y - 1)), Towards(-1, 0, rise(x - 1, y))};
            Vec3 n;
            // Each product has a positive z, so the sum cannot vanish. On a flat map the four add
            // up to (0, 0, 4) and the pixel becomes 127, 127, 255.
            for (int i = 0; i < 4; ++i) n = n + round[(i + 1) % 4].Cross(round[i]);
            n.Normalize();
            uint8_t* p = out + At(x, y, width) * 4;
            p[0] = NormalByte(n.x);
            p[1] = NormalByte(-n.y);
            p[2] = NormalByte(n.z);
            p[3] = heights[At(x, y, width)];
        }
    }
}

void Q7Img_ReduceNormalMap(const uint8_t* in, int width, int height, int bpp, uint8_t* out, int outWidth,
                           int outHeight) {
    for (int j = 0; j < outHeight; ++j) {
        for (int i = 0; i < outWidth; ++i) {
            // Wrapping lets a side of 1 be halved again: column 0 is then read twice and there are
            // still four samples, which the alpha / 4 below relies on.
            const int xs[2] = {Wrap(2 * i, width), Wrap(2 * i + 1, width)};
            const int ys[2] = {Wrap(2 * j, height), Wrap(2 * j + 1, height)};
            Vec3 sum;
            unsigned alpha = 0;
            for (int y : ys) {
                for (int x : xs) {
                    const uint8_t* p = in + At(x, y, width) * bpp;
                    sum = sum + ReadNormal(p);
                    if (bpp == 4) alpha += p[3];
                }
            }
            const float length = sum.Length();
            const Vec3 n = length > 0.0f ? sum * (1.0f / length) : Vec3(1.0f, 0.0f, 0.0f);
            uint8_t* o = out + At(i, j, outWidth) * bpp;
            o[0] = static_cast<uint8_t>((n.x + 1.0f) * 127.0f);
            o[1] = static_cast<uint8_t>((n.y + 1.0f) * 127.0f);
            o[2] = static_cast<uint8_t>((n.z + 1.0f) * 127.0f);
            if (bpp == 4) o[3] = static_cast<uint8_t>(alpha / 4);
        }
    }
}

void Q7Img_Slopes(const uint8_t* heights, int width, int height, bool withHeight, int8_t* out) {
    const int size = withHeight ? 3 : 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int h = heights[At(x, y, width)];
            const bool edge = x == width - 1 || y == height - 1;
            int8_t* o = out + At(x, y, width) * size;
            // Halving brings differences of -255 to 255 into -127 to 127, which a signed byte
            // holds: heights 200 and 60 give 70. The edge test also keeps x + 1 and y + 1 inside
            // the picture.
            o[0] = static_cast<int8_t>(edge ? 0 : (h - heights[At(x + 1, y, width)]) / 2);
            o[1] = static_cast<int8_t>(edge ? 0 : (h - heights[At(x, y + 1, width)]) / 2);
            // Heights above 127 keep their bits but read as negative here: 200 is stored as -56.
            if (withHeight) o[2] = static_cast<int8_t>(h);
        }
    }
}
