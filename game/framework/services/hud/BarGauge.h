#pragma once
// A framed vertical bar ("angulo1.bmp" with "barrita.bmp" inside it) in the
// 2D overlay list that fills from the bottom by a value 0-1.

class CBitmap2D;
class CQ7Image;
class CQ7Pack;

class CBarGauge {
public:
    // Destroy, then the frame at (x, y) and the bar at (x + 12, y + 38), the
    // bar hidden until the first Update.
    void Create(int x, int y, CQ7Pack* archive);
    // Clamped to 0-1 (not a number: 0).
    void SetValue(float v);
    // Cuts the bar's top by (1 - value) of its height and shows it.
    void Update();
    void Show(bool flag);
    // Both pictures deleted and freed (safe after the list was emptied);
    // value 0.
    void Destroy();

    float Value() const { return m_fValue; }
    const CBitmap2D* Bar() const { return m_pBar; }
    const CBitmap2D* Frame() const { return m_pFrame; }

private:
    bool m_bCreated = false;
    bool m_bShown = true;
    CQ7Image* m_pFrameImage = nullptr;
    CQ7Image* m_pBarImage = nullptr;
    CBitmap2D* m_pFrame = nullptr;
    CBitmap2D* m_pBar = nullptr;
    float m_fValue = 0.0f;
};
