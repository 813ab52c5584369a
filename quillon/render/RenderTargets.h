#pragma once
// The screen copy the post-effect particles distort: one rectangle texture
// made at GL set-up (FXPostPerturb on), filled from the frame buffer once a
// frame and deleted at teardown; and the pbuffer record, which nothing
// creates here.
#include <cstdint>

struct CQ7ScreenCopy {
    uint32_t texture = 0;   // 0: none
    int32_t width = 0, height = 0;
    uint32_t target = 0;
    int32_t internalFormat = 0;
    int32_t value = 0;
};
extern CQ7ScreenCopy g_ScreenCopy;

struct CQ7Pbuffer {
    void* pbuffer = nullptr;
    void* dc = nullptr;
    void* context = nullptr;
    uint8_t shared = 0;
    uint32_t textures[2] = {0, 0};
};
extern CQ7Pbuffer g_Pbuffer;

// A rectangle texture of the size (clamped to the largest rectangle the
// driver takes); nothing without rectangle textures.
void OGL_CreateScreenCopy(int width, int height, int value, int internalFormat);
// Copies the lower-left width x height of the frame buffer (the copy's own,
// clamped size) into the copy; false when there is no copy.
bool OGL_GrabScreen();
void OGL_FreeScreenCopy();
// Frees the pbuffer record's textures and pbuffer when it holds any.
void OGL_ReleasePbuffer(CQ7Pbuffer* pbuffer);
