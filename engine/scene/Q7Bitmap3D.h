#pragma once
// A textured rectangle standing in the 3D scene (render object of kind 6):
// up to 64 pictures shown one at a time as a flipbook. Without the rotation
// flag it stands upright in the plane x = position x (width along +z, height
// along +y); with it, it is turned by three angles and placed by a matrix.
// The constructors append it to g_RenderList3D.
#include <cstdint>

#include "engine/math/Q7Matrix.h"
#include "engine/scene/Q7RenderObject.h"

class CQ7Image;
class CQ7Pack;

struct Bitmap3DFrame {
    const char* name;  // null ends a list
    CQ7Pack* pack;
    int32_t flags;     // 0x100 additive, 0x1000 multiplicative (lists: 0x100/0x200 alpha test)
};

class CBitmap3D : public CRenderObject {
public:
    static const int kMaxFrames = 64;
    static const int kRotate = 0x800;

    CBitmap3D(float width, float height, Bitmap3DFrame* picture, int flags);
    // Frames until the entry whose name is null (at most 64).
    CBitmap3D(float width, float height, Bitmap3DFrame* pictures, int flags, bool list);
    ~CBitmap3D() override;

    void Render() override;
    void Update() override;
    int GetType() const override { return 6; }

    void SetPos(float x, float y, float z);
    void SetAngles(float x, float y, float z);
    void SetSpeed(float s) { m_fSpeed = s; }
    void SetDuration(float t);
    void SetFrame(float f);
    void SetVisible(uint8_t v) { m_bVisible = v; }
    uint8_t IsVisible() const { return m_bVisible; }
    void MoveForward(float d);
    void MoveForward3D(float d);
    void StepFrame();
    void Draw() { Render(); }
    void SetOption(int) {}
    void SetOption2(uint32_t) {}
    void SetOptions(float, float, float, float) {}

    // The four corners A, B, C, D in world space (as drawn).
    void GetCorners(float out[4][3]) const;
    float GetFrame() const { return m_fFrame; }
    int GetNumFrames() const { return m_iNumFrames; }
    const float* GetRect() const { return m_fRect; }
    CQ7Image* GetPicture(int i) const;

    float m_fPos[3] = {0, 0, 0};
    float m_fAngles[3] = {0, 0, 0};

private:
    void Init(float width, float height, int flags);
    void LoadFrame(const Bitmap3DFrame& f, bool list);
    void Advance();

    float m_fWidth = 0, m_fHeight = 0;
    int32_t m_iFlags = 0;
    float m_fSpeed = 1.0f;
    float m_fFrame = 0.0f;
    CQ7Image* m_pFrames = nullptr;
    int32_t m_iNumFrames = 0;
    float m_fRect[4] = {0, 0, 0, 0};  // x0, y0, x1, y1
    uint8_t m_bVisible = 1;
    CQ7Matrix m_mMatrix;
};

// Corners (x0, y0, x1, y1) of a w x h rectangle for the anchor bits of flags.
void Q7Bitmap3D_Anchor(float w, float h, int flags, float rect[4]);
