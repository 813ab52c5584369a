#pragma once
// A small live OpenGL context with the engine's state cache set up, and
// pixel helpers, for the 3D drawing tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gl_window.h"

class GL3DTest : public ::testing::Test {
protected:
    static const int kWidth = 64;
    static const int kHeight = 48;

    void SetUp() override;
    void TearDown() override;
    // Buffer objects on or off (UseARBVBO), as the settings would choose.
    void UseBufferObjects(bool on);
    // Clears to black, depth to 1, identity projection and view.
    void BeginFrame();
    // RGB of pixel (x, y), y from the bottom.
    uint32_t Pixel(int x, int y);
    std::vector<uint8_t> ReadAll();

    std::unique_ptr<platform::GLWindow> window;
};

// A solid-colour 4 x 4 BMP (red, green, blue bytes).
std::vector<uint8_t> SolidBmp(uint8_t r, uint8_t g, uint8_t b);
// Strong white light 0 so that lit faces toward +z show their texture colour.
void SaturateLight();
