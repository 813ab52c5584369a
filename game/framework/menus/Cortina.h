#pragma once
// The screen curtain: the last picture of a screen that ends, drawn over the
// next one for a third of a second as a sheet that turns and slides away to
// the right, with its sound. Needs rectangle textures; runs only while the
// CORTINAS option is on.
#include <cstdint>

class CQ7GLTextrRect;

class CCortina {
public:
    static constexpr float kSpeed = 3.0f;  // t = elapsed seconds x 3; over at t > 1

    CCortina() = default;
    ~CCortina() { Destroy(); }
    CCortina(const CCortina&) = delete;
    CCortina& operator=(const CCortina&) = delete;

    // The sound (once per run) and a screen-sized texture; false when the
    // texture cannot be made.
    bool Initialize();
    // Copies the frame buffer being drawn (the frame draws the ending
    // screen's picture into it first) and starts the animation; with
    // CORTINAS off it frees the texture instead.
    void Capture();
    // The sheet over everything drawn this frame, while the animation runs.
    void Draw();
    void Destroy();
    // The quad's four corners (top-left, bottom-left, bottom-right,
    // top-right) in screen pixels at animation time t.
    static void Corners(float t, int width, int height, float out[4][2]);

    CQ7GLTextrRect* m_pCortinaBack = nullptr;
    float m_fStart = 0.0f;
    uint8_t m_bRunning = 0;
    uint8_t m_bReady = 0;
};

extern CCortina g_Cortina;
